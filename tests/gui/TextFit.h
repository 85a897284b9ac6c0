// Test helper: finds the texts of a window that do not fit their widgets, and captions
// left empty, so that a test shows them in any language instead of a person noticing.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWidget>

namespace testing_gui {

// Room a title bar takes beside the title: icon, close box and margins of common
// window managers.
inline constexpr int kTitleBarExtras = 100;

// What may be cut, one entry per widget: "objectName: text".
inline QStringList cutTexts(QWidget& window) {
    QStringList cut;
    auto note = [&](const QWidget* w, const QString& text) {
        cut << (w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName()) + ": " + text;
    };
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    if (QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + kTitleBarExtras > window.width())
        note(&window, "title " + window.windowTitle());

    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) continue;
        const QSize room = label->size();
        const bool fits = label->wordWrap() ? label->heightForWidth(room.width()) <= room.height()
                                            : label->sizeHint().width() <= room.width() &&
                                                  label->sizeHint().height() <= room.height();
        if (!fits) note(label, label->text());
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty() && button->sizeHint().width() > button->width())
            note(button, button->text());
    }
    for (QComboBox* combo : window.findChildren<QComboBox*>()) {
        // The current entry beside the arrow, measured as the style lays a combo out (to
        // within the pixel the combo's own measure rounds off).
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const QSize text(combo->fontMetrics().horizontalAdvance(combo->currentText()), combo->fontMetrics().height());
        const int needed = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, combo).width() - 1;
        if (combo->isVisible() && needed > combo->width()) note(combo, combo->currentText());
    }
    for (QListWidget* list : window.findChildren<QListWidget*>()) {
        for (int i = 0; i < list->count(); ++i) {
            const QRect row = list->visualItemRect(list->item(i));
            const int needed = list->fontMetrics().horizontalAdvance(list->item(i)->text()) + 8;
            if (list->isVisible() && needed > list->viewport()->width() - row.left()) note(list, list->item(i)->text());
        }
    }
    // A menu bar puts the entries that do not fit behind an extension button. A hidden
    // bar (of a window not shown now) lays nothing out.
    for (QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        if (!bar->isVisible()) continue;
        for (QAction* action : bar->actions()) {
            const QRect place = bar->actionGeometry(action);
            if (action->isVisible() && (place.isEmpty() || place.right() >= bar->width()))
                note(bar, action->text());
        }
    }
    return cut;
}

// Captions that are empty, one entry per widget: a window title, a push button, an
// entry of the menu bar (a caption a language leaves empty must show the English one).
inline QStringList missingCaptions(QWidget& window) {
    QStringList missing;
    if (window.windowTitle().trimmed().isEmpty()) missing << window.objectName() + ": title";
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text().trimmed().isEmpty() && button->icon().isNull())
            missing << button->objectName();
    }
    for (QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        for (QAction* action : bar->actions()) {
            if (!action->isSeparator() && action->text().trimmed().isEmpty()) missing << action->objectName();
        }
    }
    return missing;
}

// What a window may take of a 1366 x 768 screen: the frame's borders, a title bar and a
// task bar take the rest.
inline const QSize kSmallScreenRoom(1366 - 10, 768 - 30 - 40);

// "width x height" when the window, as shown or at its least size, is larger than that
// room; empty when it fits.
inline QString tooLargeForSmallScreen(const QWidget& window) {
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    const QSize shown = window.size();
    const QSize room = kSmallScreenRoom;
    if (least.width() <= room.width() && least.height() <= room.height() && shown.width() <= room.width() &&
        shown.height() <= room.height())
        return {};
    return QString("%1: %2 x %3 (least %4 x %5)")
        .arg(window.objectName())
        .arg(shown.width())
        .arg(shown.height())
        .arg(least.width())
        .arg(least.height());
}

// The same as a list to add to cutTexts(): one entry, or none when the window fits.
inline QStringList tooLargeForSmallScreenList(const QWidget& window) {
    const QString tooLarge = tooLargeForSmallScreen(window);
    return tooLarge.isEmpty() ? QStringList() : QStringList(tooLarge);
}

// Saves a picture of the window to CONTROLLER_SCREENSHOTS/<name>, when that is set.
inline void saveScreenshotIfAsked(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("CONTROLLER_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QTest::qWait(50);
    window.grab().save(folder + "/" + name);
}

} // namespace testing_gui
