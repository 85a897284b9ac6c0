// Unit and channel settings: channel count, the 32 channel names, the six role
// channels and the lamp's on and off values.
#pragma once

#include <array>

#include "core/events/UnitEditing.h"
#include "gui/events/EventDialog.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace ctl {

class UnitDialog : public EventDialog {
    Q_OBJECT
public:
    explicit UnitDialog(QWidget* parent = nullptr);

protected:
    void activate() override;
    void commitPendingEdits() override;

private:
    void fillRoleLists();
    void channelCountLeft();
    void namesLeft();

    QSpinBox* channelCount_;
    std::array<QLineEdit*, kShowMaxChannels> nameEdits_{};
    // cbCyan, cbMagenta, cbYellow, cbDimmer, cbSpeed, cbLamp
    std::array<std::pair<UnitRole, QComboBox*>, 6> roleLists_{};
    QSpinBox* lampOn_;
    QSpinBox* lampOff_;
    QLabel* countLabel_;
    QLabel* namesHeading_;
    QLabel* rolesHeading_;
    QLabel* lampOnLabel_;
    QLabel* lampOffLabel_;
};

} // namespace ctl
