/*
 * Gives a dialog its name, modality and window buttons and creates two bold labels for it. The
 * labels are children of the dialog, which deletes them, but they have no place until the caller
 * adds them to a layout.
 */
#include "gui/link/LinkDialogLines.h"

#include <QDialog>
#include <QLabel>

namespace ctl {

LinkDialogLines setUpLinkDialog(QDialog& dialog, const char* objectName) {
    dialog.setObjectName(objectName);
    dialog.setWindowModality(Qt::ApplicationModal);
    // Replaces all window flags and hides a visible widget, so it belongs before the first show.
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    LinkDialogLines lines{new QLabel(&dialog), new QLabel(&dialog)};
    lines.first->setObjectName("lSzov1");
    lines.second->setObjectName("lSzov2");
    QFont bold = lines.first->font();
    bold.setBold(true);
    for (QLabel* line : {lines.first, lines.second}) {
        line->setAlignment(Qt::AlignCenter);
        line->setFont(bold);
        line->setWordWrap(true); // a long line of a language wraps instead of being cut
    }
    return lines;
}

} // namespace ctl
