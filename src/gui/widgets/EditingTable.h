// A table whose open cell editor a window can take from outside. A window that moves
// the current cell itself (a slider picking its channel's column, a range that ends a
// list sending the focus elsewhere) first takes what is being typed, so that leaving a
// cell always commits it and no editor is left open on a cell that is no longer current.
#pragma once

#include <QTableWidget>

namespace ctl {

class EditingTable : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;

    // Puts the open editor's text into its cell and closes the editor; false when no
    // editor was open.
    bool commitOpenEditor();
};

} // namespace ctl
