// Port settings dialog: the serial port (COM1 or COM2) and the baud rate that the
// baud-switch command selects after contact. A line named directly (a --port line, a
// device path in the settings) is offered as a third entry, so the dialog shows the line
// in use and "OK" alone keeps it.
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;

namespace ctl {

struct PortSettings {
    std::string comPortName;
    std::int32_t baudRate = 0;
};

// What "OK" hands back: the entries chosen, and whether the port is another than shown.
struct PortDialogAnswer {
    PortSettings chosen;
    bool portChanged = false;
};

class PortDialog : public QDialog {
    Q_OBJECT
public:
    explicit PortDialog(QWidget* parent = nullptr);

    // Shows the dialog modally for the current values (the port: the line in use).
    // Returns the chosen values on "OK", nothing on "Cancel" or the close box.
    std::optional<PortDialogAnswer> ask(const PortSettings& current);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPort(const std::string& lineInUse);

    QLabel* portCaption_;
    QLabel* baudRateCaption_;
    QComboBox* portList_;
    QComboBox* baudRateList_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

} // namespace ctl
