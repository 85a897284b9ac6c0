// First-run language dialog: a fixed list of the five language names; "OK" becomes
// available once any entry was clicked. The dialog has no close box.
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
    // the empty entries was chosen (the caller keeps its language).
    std::optional<Language> choose();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override; // no close box and no cancel: Escape does not close it

private:
    QListWidget* languageList_;
    QPushButton* okButton_;
};

} // namespace ctl
