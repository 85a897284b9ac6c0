/*
 * Builds a stack with one label per distributor, added in row order so that the page index equals
 * the distributor row. The logos are rich text made from the brand name and coloured by a style
 * table, without image files. Choosing the visible page is left to the caller.
 */
#include "gui/app/LogoPages.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <array>

#include "core/link/DeviceTypes.h"

namespace ctl {
namespace {

struct LogoStyle {
    // Used as the widget's object name only; the visible text comes from the distributor table.
    const char* pageName;
    const char* foreground;
    const char* background;
};

// One style per distributor row; the lettering itself is the brand name.
constexpr std::array<LogoStyle, kDistributorCount> kLogos = {{
    {"Vostrel", "#ffffff", "#1d4f91"},
    {"Sarnoth", "#222222", "#f2c744"},
    {"KRV", "#ffffff", "#a01818"},
    {"PMZ", "#ffffff", "#2b6e3f"},
    {"9PINE", "#1b3a2a", "#cfe8d5"},
    {"Quarnel", "#0c2f5a", "#e6eef8"},
    {"Vellar", "#ffffff", "#5b2a86"},
    {"ORTA", "#ffffff", "#333333"},
}};

// The brand's lettering: its first word large, the rest in small capitals below.
QString lettering(std::string_view brand) {
    const QString name = QString::fromUtf8(brand.data(), static_cast<qsizetype>(brand.size()));
    // Only the first blank splits: "Abc light systems" gives "Abc" above "LIGHT SYSTEMS". A name
    // without a blank is shown large as a whole.
    const auto space = name.indexOf(QLatin1Char(' '));
    const QString main = space < 0 ? name : name.left(space);
    const QString rest = space < 0 ? QString() : name.mid(space + 1).toUpper();
    QString html = QString("<div style='font-size:38px; font-weight:bold;'>%1</div>").arg(main.toHtmlEscaped());
    if (!rest.isEmpty())
        html += QString("<div style='font-size:15px; font-weight:bold;'>%1</div>").arg(rest.toHtmlEscaped());
    return html;
}

QWidget* makeLogoPage(int row, QWidget* parent) {
    // The row is not checked here; it must be from 0 to kDistributorCount - 1, as the loop in
    // buildLogoPages ensures.
    const LogoStyle& style = kLogos[static_cast<std::size_t>(row)];
    auto* page = new QLabel(parent);
    page->setObjectName(style.pageName);
    page->setAlignment(Qt::AlignCenter);
    page->setTextFormat(Qt::RichText);
    page->setText(lettering(distributor(row).brand));
    page->setStyleSheet(QString("QLabel { color: %1; background: %2; border: 2px solid %1; }")
                            .arg(style.foreground, style.background));
    return page;
}

} // namespace

QStackedWidget* buildLogoPages(QWidget* parent) {
    auto* pages = new QStackedWidget(parent);
    pages->setObjectName("nbLogo");
    for (int row = 0; row < kDistributorCount; ++row) pages->addWidget(makeLogoPage(row, pages));
    return pages;
}

} // namespace ctl
