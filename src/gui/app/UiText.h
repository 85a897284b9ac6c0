// Small helpers shared by the windows of the application shell.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QString>

#include "core/app/Texts.h"

namespace ctl {

// A text of the main table in the current language, ready for a widget.
inline QString qtx(MainText id) { return QString::fromStdString(Tx(id)); }

// The text preceded by one blank, as window captions and status panels show it.
inline QString blankBefore(const QString& text) { return QLatin1Char(' ') + text; }

// A caption label's text: the table text followed by ":".
inline QString withColon(MainText id) { return qtx(id) + QLatin1Char(':'); }

// The label's text in `colour` (blue while working, red on failure).
inline void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace ctl
