/*
 * Builds the common parts of a wizard dialog in two steps, between which the caller makes its own
 * pages. createWizardFrame() supplies the heading, hint box and page stack; layOutWizardFrame()
 * then fills the stack, creates the buttons and arranges everything. The button pointers stay null
 * until that second step, so signals can be connected only after it. The hint box works out its
 * own height from its text, and the page stack takes the height that is left.
 */
#include "gui/transfer/WizardFrame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "gui/app/UiText.h"

namespace ctl {
namespace {

// The hint box: as tall as its text needs at the width it has (at least three lines),
// so that no language's hint hides behind a scroll bar; the page above gives way.
class HintBox final : public QPlainTextEdit {
public:
    explicit HintBox(QWidget* parent) : QPlainTextEdit(parent) {
        setReadOnly(true);
        // Fixed height plus height-for-width makes the layout ask heightForWidth() and keep to the
        // answer. New text changes that answer, hence the updateGeometry() below.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        connect(this, &QPlainTextEdit::textChanged, this, [this] { updateGeometry(); });
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const QMargins around = contentsMargins();
        const int margin = static_cast<int>(2 * document()->documentMargin());
        const int chrome = 2 * frameWidth() + margin + around.top() + around.bottom();
        const qreal lineWidth = width - 2 * frameWidth() - margin - around.left() - around.right();
        QTextOption option = document()->defaultTextOption();
        option.setWrapMode(wordWrapMode());
        qreal height = 0;
        // An empty paragraph still yields one line, so blank lines in the hint count towards the
        // height.
        for (const QString& paragraph : toPlainText().split('\n')) {
            QTextLayout layout(paragraph, font());
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // The width must be set before the height is read: it decides how much text the
                // line takes and where the next one starts.
                line.setLineWidth(lineWidth);
                height += line.height();
            }
            layout.endLayout();
        }
        return std::max(kMinimumLines * fontMetrics().lineSpacing(), static_cast<int>(std::ceil(height))) + chrome;
    }
    QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), heightForWidth(width())}; }
    // Equal to the size hint, so a cramped dialog cannot squeeze the hint below its text.
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    static constexpr int kMinimumLines = 3;
};

} // namespace

void setUpWizardDialog(QDialog& dialog, const char* objectName) {
    dialog.setObjectName(objectName);
    dialog.setWindowModality(Qt::ApplicationModal);
    // Replaces all window flags, and Qt hides a visible window when they change, so this belongs
    // before the dialog is shown.
    dialog.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

WizardFrame createWizardFrame(QDialog& dialog) {
    WizardFrame frame;
    frame.heading = namedLabel(&dialog, "lVezerSzov");
    QFont bold = frame.heading->font();
    bold.setBold(true);
    frame.heading->setFont(bold);
    frame.hint = new HintBox(&dialog);
    frame.hint->setObjectName("mListaMagyarazat");
    frame.pages = new QStackedWidget(&dialog);
    frame.pages->setObjectName("Notebook1");
    return frame;
}

QVBoxLayout* layOutWizardFrame(QDialog& dialog, WizardFrame& frame, std::initializer_list<QWidget*> pages) {
    // The position in the list becomes the page's index in the stack.
    for (QWidget* page : pages) frame.pages->addWidget(page);
    // Made after the pages so that Tab reaches the buttons last.
    frame.back = namedButton(&dialog, "btnVissza");
    frame.next = namedButton(&dialog, "btnTovabb");
    frame.cancel = namedButton(&dialog, "btnMegsem");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(frame.back);
    buttons->addStretch();
    if (frame.extra) buttons->addWidget(frame.extra);
    buttons->addWidget(frame.next);
    buttons->addWidget(frame.cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(frame.heading);
    // The only stretch in the column, so extra height goes to the pages.
    layout->addWidget(frame.pages, 1);
    layout->addWidget(frame.hint);
    layout->addLayout(buttons);
    return layout;
}

QLabel* namedLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QPushButton* namedButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    return button;
}

QString nextText() { return qtx(txtNext) + " >>"; }
QString previousText() { return "<< " + qtx(txtPrevious); }

} // namespace ctl
