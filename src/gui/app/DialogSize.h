// Sizes a dialog to its texts: every dialog keeps the size of its design, and grows
// where a language's texts (or a long line name) need more, so that no caption, title
// or line is cut. The user still cannot resize it.
#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace ctl {

// Room a title bar takes beside the title: icon, close box and margins of common
// window managers.
inline constexpr int kTitleBarExtras = 100;

// The window's width for its title in the title bar.
int titleWidth(const QWidget& window);
// The same for a title the window will show.
int titleWidth(const QString& title);

// Fixes `window` at its design size, or wider and taller where its title and the
// contents of its layout (with the texts it shows now) need it. Call it after the
// texts are set.
void fitToTexts(QWidget& window, QSize designSize);

} // namespace ctl
