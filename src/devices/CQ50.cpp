/*
 * Drives the CQ50 front plate on each ShowValues tick while the panel is Online. Every "PP" ticks
 * it moves to another input, preferring inputs in alarm. The lower read-out then gets that input's
 * value or a broken-sensor text, the upper read-out its name or an alarm label, and the lamps
 * follow bits of status digit 1. The indexes of the "nPV" and "nAC" parameters are looked up once
 * in the constructor. The label alternation state is one static object shared by every CQ50 panel.
 */
#include "devices/CQ50.h"

#include <QAction>
#include <QFrame>

#include <algorithm>
#include <cmath>
#include <exception>

#include "device/Operator.h"
#include "devices/Display.h"
#include "devices/ODioda.h"

namespace tarvo {

namespace {

const char* const kAlarmLabels[] = {"HiAL", "LoAL"};  // alarm bits 1 and 2

// A part of the plate that fails to decode keeps what it showed; the others still update.
template <class Step>
void Skippable(Step step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace

TCQ50::SharedLabels& TCQ50::Labels()
{
    static SharedLabels shared;
    return shared;
}

TCQ50::TCQ50(QWidget* owner, uint8_t group, uint8_t unit) : TDeviceType(owner, group, unit, TypeOf(DeviceKind::CQ50))
{
    UpperDisplay = PlaceDisplay(Plate().displays[0].rect, "init");
    LowerDisplay = PlaceDisplay(Plate().displays[1].rect, "");
    OutputLamps = PlaceOutputLamps();
    ResetAlarma = AddCommand(QStringLiteral("Reset alarma"), [this] { ResetAlarmaClick(); });
    for (int c = 0; c < Channels; ++c) {
        valueIndex_[static_cast<size_t>(c)] = IndexOf(std::to_string(c + 1) + "PV");
        alarmIndex_[static_cast<size_t>(c)] = IndexOf(std::to_string(c + 1) + "AC");
    }
}

void TCQ50::ShowValues()
{
    // While off-line only the upper read-out is reset to "init"; the channel, lower read-out and
    // lamps keep their last state.
    if (State != StateOnline) {
        UpperDisplay->SetText("init");
        return;
    }
    // Each display step runs under Skippable, so a failure in one leaves the others to run; a
    // failure in StepChannel instead reaches this handler and a message box.
    try {
        TDeviceType::ShowValues();
        StepChannel();
        Skippable([this] { ShowMeasuredValue(); });
        Skippable([this] { ShowChannelLabel(); });
        Skippable([this] { ShowOutputLamps({OutputLamps.begin(), OutputLamps.end()}, {4, 2, 1, 8}); });
    } catch (const std::exception& e) {
        Op().Message(e.what());
    }
}

int TCQ50::InputsInUse() const
{
    // An unread or impossible count still leaves input 1 on the plate.
    return static_cast<int>(std::clamp(std::trunc(static_cast<double>(ValueOf("IN"))), 1.0, double(Channels)));
}

int TCQ50::AlarmBits(int channel) const
{
    return StatusWord::Digit(ValueTexts[static_cast<size_t>(alarmIndex_[static_cast<size_t>(channel)])], 3);
}

void TCQ50::StepChannel()
{
    // With "PP" at 3 the input changes every third tick. With "PP" at 0 or below it changes every
    // tick, because the counter is already 1 when compared.
    if (++periodCounter_ < ValueOf("PP"))
        return;
    periodCounter_ = 0;
    // On to the next input in alarm, or to the next input when none is.
    const int inputs = InputsInUse();
    // The loop makes inputs+1 steps, a full turn and one more. If no input has alarm bits 1, 2 or
    // 4 set, channel_ ends one past its old value. Example with 3 inputs from channel 0: 1, 2, 0,
    // 1. A channel_ left beyond a reduced input count wraps to 0.
    for (int k = 0; k <= inputs; ++k) {
        channel_ = channel_ + 1 >= inputs ? 0 : channel_ + 1;
        if (AlarmBits(channel_) & 7)
            break;
    }
}

void TCQ50::ShowMeasuredValue()
{
    // Digit 2 holds inputs 5 to 8 and digit 3 inputs 1 to 4; for example, digit 3 equal to 4 marks
    // input 3 broken.
    const int broken = Digit(2) << 4 | Digit(3);  // bit 0 for input 1
    if (broken & (1 << channel_))
        LowerDisplay->SetText("5nbr");
    else
        LowerDisplay->SetText(ValueTexts[static_cast<size_t>(valueIndex_[static_cast<size_t>(channel_)])]);
}

void TCQ50::ShowChannelLabel()
{
    const int alarms = AlarmBits(channel_) & 3;
    SharedLabels& shared = Labels();
    // A label is shown only if the previous call, from any CQ50 panel, showed an input name, so
    // labels alternate with names. The do-while flips the index at least once and passes over a
    // label whose bit is clear. For example, with only bit 2 active it lands on index 1, "LoAL",
    // every time.
    if (alarms && shared.mayShowLabel) {
        shared.mayShowLabel = false;
        do
            shared.index = shared.index == 0 ? 1 : 0;
        while (!(alarms & (1 << shared.index)));
        UpperDisplay->SetText(kAlarmLabels[shared.index]);
        return;
    }
    shared.mayShowLabel = true;
    UpperDisplay->SetText("ch " + std::to_string(channel_ + 1));
}

void TCQ50::UpdateMenus()
{
    TDeviceType::UpdateMenus();
    ResetAlarma->setEnabled(State == StateOnline);
}

void TCQ50::ResetAlarmaClick() { SetStatusBits(4, 2); }

bool TCQ50::AlarmActive() const
{
    if (!Decodable())
        return false;
    // An input whose alarm parameter was not found (index below 0) is skipped rather than used to
    // index ValueTexts.
    for (int channel = 0; channel < Channels; ++channel)
        if (alarmIndex_[static_cast<size_t>(channel)] >= 0 && (AlarmBits(channel) & 7) != 0)
            return true;
    return false;
}

}  // namespace tarvo
