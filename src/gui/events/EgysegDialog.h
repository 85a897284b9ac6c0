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

class TfrmEsemTamOut1Egyseg : public EventDialog {
    Q_OBJECT
public:
    explicit TfrmEsemTamOut1Egyseg(QWidget* parent = nullptr);

protected:
    void activate() override;
    void commitPendingEdits() override;

private:
    void fillRoleLists();
    void channelCountLeft();
    void namesLeft();

    QSpinBox* seCsatSzam;
    std::array<QLineEdit*, kShowMaxChannels> eCsatNev{};
    // cbCyan, cbMagenta, cbYellow, cbDimmer, cbSpeed, cbLamp
    std::array<std::pair<UnitRole, QComboBox*>, 6> roleLists_{};
    QSpinBox* seLampBe;
    QSpinBox* seLampKi;
    QLabel* lCsatSzam;
    QLabel* lCsatSzam2;
    QLabel* lCsatNevek;
    QLabel* lSpecialis;
    QLabel* lBeLampOn;
    QLabel* lKiLampOn;
};

} // namespace ctl
