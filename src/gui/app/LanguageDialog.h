// First-run language dialog: a fixed list of the five language names; "OK" becomes
// available once any entry was clicked. The dialog asks for no close box; where a
// window manager draws one anyway, it (and Escape) closes the dialog as an empty entry
// does: nothing is chosen and the caller keeps its language.
#pragma once

#include <QDialog>
#include <optional>

#include "core/common/Language.h"

class QListWidget;
class QPushButton;

namespace ctl {

class LanguageDialog : public QDialog {
    Q_OBJECT
public:
    explicit LanguageDialog(QWidget* parent = nullptr);

    // Shows the dialog modally. Returns the chosen language, or nothing when one of
    // the empty entries was chosen or the dialog was closed (the caller keeps its
    // language).
    std::optional<Language> choose();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QListWidget* languageList_;
    QPushButton* okButton_;
};

} // namespace ctl
