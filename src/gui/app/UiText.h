// Small helpers shared by the windows of the application shell.
#pragma once

#include <QString>

#include "core/app/Texts.h"

namespace ctl {

// A text of the main table in the current language, ready for a widget.
inline QString qtx(MainText id) { return QString::fromStdString(Tx(id)); }

// The text preceded by one blank, as window captions and status panels show it.
inline QString blankBefore(const QString& text) { return QLatin1Char(' ') + text; }

// A caption label's text: the table text followed by ":".
inline QString withColon(MainText id) { return qtx(id) + QLatin1Char(':'); }

} // namespace ctl
