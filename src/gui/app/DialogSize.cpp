#include "gui/app/DialogSize.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QWidget>
#include <algorithm>

namespace ctl {

int titleWidth(const QWidget& window) { return titleWidth(window.windowTitle()); }

int titleWidth(const QString& title) {
    QFont font = QApplication::font(); // title bars use a bold face of about the same size
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtras;
}

void fitToTexts(QWidget& window, QSize designSize) {
    int width = std::max(designSize.width(), titleWidth(window));
    int height = designSize.height();
    if (QLayout* layout = window.layout()) {
        layout->activate();
        // The minimum: what cannot shrink without cutting (a line that does not wrap, a
        // button, a list entry); wrapping lines give way and grow taller instead.
        width = std::max(width, layout->totalMinimumSize().width());
        // Wrapping lines get taller as the width shrinks: measure at the width chosen.
        const int forWidth = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                         : layout->totalSizeHint().height();
        height = std::max(height, forWidth);
    }
    window.setFixedSize(width, height);
}

} // namespace ctl
