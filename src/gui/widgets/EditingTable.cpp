/*
 * Finds the editor through the current index, so callers must commit before moving it.
 */
#include "gui/widgets/EditingTable.h"

namespace ctl {

bool EditingTable::commitOpenEditor() {
    QWidget* editor = indexWidget(currentIndex());
    if (!editor) return false;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

} // namespace ctl
