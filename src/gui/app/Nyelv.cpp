/*
 * Runs a modal choice from one fixed table that supplies both the list rows and the returned
 * values. choose() resets the list and the button, runs the dialog and turns the current row back
 * into a table entry. The button's enabled state is what holds the user until an entry is picked.
 */
#include "gui/app/Nyelv.h"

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
// The index here is the list row, and choose() reads the table by that row, so the order of the
// list and of this table must stay the same.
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

TfrmNyelv::TfrmNyelv(QWidget* parent) : QDialog(parent) {
    setObjectName("frmNyelv");
    setModal(true);
    // CustomizeWindowHint switches off the default title bar buttons; only the title itself is
    // asked for again.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    lbNyelvek = new QListWidget(this);
    lbNyelvek->setObjectName("lbNyelvek");
    for (const auto& e : kEntries) lbNyelvek->addItem(QString::fromUtf8(e.caption));
    btnOk = new QPushButton(this);
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    btnOk->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbNyelvek);
    layout->addLayout(buttons);
    setFixedSize(kDesignSize);

    // Follows the selection both ways: clearing it disables the button again.
    connect(lbNyelvek, &QListWidget::itemSelectionChanged, this,
            [this] { btnOk->setEnabled(!lbNyelvek->selectedItems().isEmpty()); });
    // Also covers a click that leaves the selection as it was and so sends no selection signal.
    connect(lbNyelvek, &QListWidget::itemClicked, this, [this] { btnOk->setEnabled(true); });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmNyelv::showEvent(QShowEvent* event) {
    setWindowTitle(qtx(txtLanguage));
    btnOk->setText(qtx(txtOk));
    fitToTexts(*this, kDesignSize);
    QDialog::showEvent(event);
}

// QDialog turns Escape into reject(); with an empty body the dialog stays open.
void TfrmNyelv::reject() {}

// A click on "English (GB)" makes row 2 current and gives Language::English; row 5 is an empty
// entry and gives nothing.
std::optional<Language> TfrmNyelv::choose() {
    lbNyelvek->clearSelection();
    // Forgets the row of an earlier run, which would otherwise still be current.
    lbNyelvek->setCurrentRow(-1);
    btnOk->setEnabled(false);
    exec();
    const int row = lbNyelvek->currentRow();
    if (row < 0 || row >= static_cast<int>(kEntries.size())) return std::nullopt;
    return kEntries[static_cast<std::size_t>(row)].language;
}

} // namespace ctl
