// The start page's logo pages: one page per distributor brand, in distributor-table
// order, each showing the brand's lettering.
#pragma once

class QStackedWidget;
class QWidget;

namespace ctl {

// Builds the tab-less page control nbLogo with its eight pages named "Vostrel",
// "Sarnoth", "KRV", "PMZ", "9PINE", "Quarnel", "Vellar", "ORTA".
QStackedWidget* buildLogoPages(QWidget* parent);

} // namespace ctl
