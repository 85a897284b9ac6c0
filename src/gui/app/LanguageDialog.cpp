#include "gui/app/LanguageDialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "gui/app/DialogSize.h"
#include "gui/app/UiText.h"

namespace ctl {
namespace {

// The list in display order; the two empty entries choose nothing.
struct Entry {
    const char* caption;
    std::optional<Language> language;
};
const std::array<Entry, 7> kEntries = {{
    {"Deutsch (D)", Language::German},
    {"Dutch (NL)", Language::Dutch},
    {"English (GB)", Language::English},
    {"French (FR)", Language::French},
    {"Magyar (HU)", Language::Hungarian},
    {"", std::nullopt},
    {"", std::nullopt},
}};
constexpr QSize kDesignSize(220, 230);

} // namespace

LanguageDialog::LanguageDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmNyelv");
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    languageList_ = new QListWidget(this);
    languageList_->setObjectName("lbNyelvek");
    for (const auto& e : kEntries) languageList_->addItem(QString::fromUtf8(e.caption));
    okButton_ = new QPushButton(this);
    okButton_->setObjectName("btnOk");
    okButton_->setDefault(true);
    okButton_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(languageList_);
    layout->addLayout(buttons);
    setFixedSize(kDesignSize);

    connect(languageList_, &QListWidget::itemSelectionChanged, this,
            [this] { okButton_->setEnabled(!languageList_->selectedItems().isEmpty()); });
    connect(languageList_, &QListWidget::itemClicked, this, [this] { okButton_->setEnabled(true); });
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}

void LanguageDialog::showEvent(QShowEvent* event) {
    setWindowTitle(qtx(txtLanguage));
    okButton_->setText(qtx(txtOk));
    fitToTexts(*this, kDesignSize);
    QDialog::showEvent(event);
}

std::optional<Language> LanguageDialog::choose() {
    languageList_->clearSelection();
    languageList_->setCurrentRow(-1);
    okButton_->setEnabled(false);
    if (exec() != QDialog::Accepted) return std::nullopt;
    const int row = languageList_->currentRow();
    if (row < 0 || row >= static_cast<int>(kEntries.size())) return std::nullopt;
    return kEntries[static_cast<std::size_t>(row)].language;
}

} // namespace ctl
