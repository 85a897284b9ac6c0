// Test helper: answers the modal dialogs that a window opens, one scripted step per
// dialog, so tests that run the start-up or a command never wait for a person.
// A dialog that appears when no step is left is closed and recorded, so a test fails
// instead of hanging. Also the working folder of a test and small file helpers.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

namespace testing_gui {

class ModalDriver : public QObject {
public:
    using Step = std::function<void(QDialog*)>;

    ModalDriver() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }

    // Adds the answer to the next dialog that appears.
    ModalDriver& then(Step step) {
        steps_.push_back(std::move(step));
        return *this;
    }

    // Object names of the dialogs answered, in order.
    const QStringList& seen() const { return seen_; }
    // Dialogs that appeared with no step left for them.
    const QStringList& unexpected() const { return unexpected_; }
    bool done() const { return steps_.empty(); }

private:
    void poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        if (steps_.empty()) {
            unexpected_ << dialog->objectName();
            dialog->done(QDialog::Rejected);
            return;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        seen_ << dialog->objectName();
        step(dialog);
    }

    QTimer timer_;
    std::deque<Step> steps_;
    QStringList seen_;
    QStringList unexpected_;
};

// Clicks the dialog's button with this object name.
inline ModalDriver::Step clickButton(const char* name) {
    return [name](QDialog* d) {
        auto* button = d->findChild<QAbstractButton*>(name);
        QVERIFY2(button, name);
        QVERIFY2(button->isEnabled(), name);
        button->click();
    };
}

// Clicks a row of the language dialog's list, then "OK".
inline ModalDriver::Step chooseLanguageRow(int row) {
    return [row](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("lbNyelvek");
        auto* ok = d->findChild<QAbstractButton*>("btnOk");
        QVERIFY(list && ok);
        QVERIFY(!ok->isEnabled());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QVERIFY(ok->isEnabled());
        ok->click();
    };
}

// Makes a fresh temporary folder the working folder and restores the old one after.
class WorkingFolder {
public:
    WorkingFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~WorkingFolder() { QDir::setCurrent(previous_); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Writes a test file (the settings file, a data file); fails the test when it cannot.
inline void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A file's text; empty when it cannot be read.
inline QString readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace testing_gui
