// Port settings dialog: the serial port (COM1 or COM2) and the baud rate that the
// baud-switch command selects after contact.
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

class TfrmKommunikacio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKommunikacio(QWidget* parent = nullptr);

    // Shows the dialog modally for the current values. Returns the chosen values on
    // "OK", nothing on "Cancel" or the close box.
    std::optional<PortSettings> ask(const PortSettings& current);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* lPort;
    QLabel* lBaudRate;
    QComboBox* cbPort;
    QComboBox* cbBaudRate;
    QPushButton* btnOk;
    QPushButton* btnMegsem;
};

} // namespace ctl
