// Regulator behaviours: KV710/KV720 climate loops, GR220 twin ramped loops with a cycle timer,
// and the single-input process regulators GR310, GR310S, GR210 and the programmer FP320.
#include <algorithm>
#include <cmath>
#include <string>

#include "SimModels.h"
#include "SimProgrammer.h"
#include "link/Codec.h"

namespace tarvo::sim {

namespace {

// Time constant (seconds) and noise amplitude handed to LagStep for temperature inputs; the
// process regulators triple the time constant for FP320's slower second input.
constexpr double TemperatureTau = 90.0;  // seconds
// Time constant and noise used by LagStep for the KV humidity input, which Advance then clamps to
// 0..100.
constexpr double HumidityTau = 60.0;
constexpr double TemperatureNoise = 0.08;
constexpr double HumidityNoise = 0.3;
// Steady-state heating: degrees above ambient per percent of output.
constexpr double DegreesPerPercent = 3.0;

// Error that switches an output on: positive when the output should act.
// function 0 acts below the set point (heating, humidifying), 1 above it (cooling, drying).
double Demand(int function, double sp, double pv) { return function == 0 ? sp - pv : pv - sp; }

// ---------------------------------------------------------------------------------------------
// KV710 / KV720: temperature loop on 1PV and humidity loop on 2PV.

class ClimateRegulator : public Behaviour {
public:
    // With fourOutputs each of the four outputs has its own function and shift, two per loop;
    // otherwise outputs 1 and 2 serve one loop each and output 3 follows "IN".
    explicit ClimateRegulator(bool fourOutputs) : four_(fourOutputs) {}

    // Temperature starts at the room value from Ambient, and humidity at a random 40 to 60 drawn
    // from the device's generator.
    void Init(SimDevice& dev) override
    {
        ambient_.Init(dev.Random());
        dev.SetNum("1PV", ambient_.value);
        dev.SetNum("2PV", std::uniform_real_distribution<double>(40, 60)(dev.Random()));
    }

    // The plant here lags each input straight toward its set point, whatever the outputs do; the
    // outputs only report what the loop would switch. Digit 3 bits 8 and 4 show broken temperature
    // and humidity sensors.
    void Advance(SimDevice& dev, double dt) override
    {
        ambient_.Step(dt, dev.Random());
        const double t = LagStep(dev.Num("1PV"), dev.Num("1SP"), dt, TemperatureTau, TemperatureNoise, dev.Random());
        const double h = LagStep(dev.Num("2PV"), dev.Num("2SP"), dt, HumidityTau, HumidityNoise, dev.Random());
        dev.SetNum("1PV", t);
        dev.SetNum("2PV", std::clamp(h, 0.0, 100.0));
        const bool tOk = !dev.SensorBroken(1);
        const bool hOk = !dev.SensorBroken(2);
        dev.SetStatusBits(StatusBit(3, 8), !tOk);
        dev.SetStatusBits(StatusBit(3, 4), !hOk);

        const double tSp = dev.Num("1SP");
        const double hSp = dev.Num("2SP");
        if (four_) {
            // Outputs 1 and 2 act on temperature and 3 and 4 on humidity, each around its loop's
            // set point plus its own shift. Example: 1SP 25, 2dS -3, 2FO 1 gives demand t - 22,
            // positive once the room is above 22.
            Drive(dev, 0, StatusBit(1, 8), tOk, dev.Num("1FO"), tSp + dev.Num("1dS"), t, dev.Num("1HY"));
            Drive(dev, 1, StatusBit(1, 4), tOk, dev.Num("2FO"), tSp + dev.Num("2dS"), t, dev.Num("2HY"));
            Drive(dev, 2, StatusBit(1, 2), hOk, dev.Num("3FO"), hSp + dev.Num("3dS"), h, dev.Num("3HY"));
            Drive(dev, 3, StatusBit(1, 1), hOk, dev.Num("4FO"), hSp + dev.Num("4dS"), h, dev.Num("4HY"));
            return;
        }
        // Two-output layout: output 1 on temperature and output 2 on humidity, both at the
        // unshifted set point.
        Drive(dev, 0, StatusBit(1, 8), tOk, dev.Num("1FO"), tSp, t, dev.Num("1HY"));
        Drive(dev, 1, StatusBit(1, 4), hOk, dev.Num("2FO"), hSp, h, dev.Num("2HY"));
        // Output 3 serves the loop chosen by "IN"; with "OFF" the program switches it.
        const int loop = static_cast<int>(dev.Num("IN"));
        // IN 0 puts output 3 on temperature and 1 puts it on humidity. Any other value leaves
        // digit 1 bit 2 untouched here; for 2, ProgramBits reports it as switched by the program.
        if (loop == 0)
            Drive(dev, 2, StatusBit(1, 2), tOk, dev.Num("3FO"), tSp + dev.Num("3dS"), t, dev.Num("3HY"));
        else if (loop == 1)
            Drive(dev, 2, StatusBit(1, 2), hOk, dev.Num("3FO"), hSp + dev.Num("3dS"), h, dev.Num("3HY"));
    }

    // Only the two-output layout with IN at 2 hands output 3 to the program; the four-output
    // layout reports no program bits.
    unsigned ProgramBits(const SimDevice& dev) const override
    {
        return !four_ && static_cast<int>(dev.Num("IN")) == 2 ? StatusBit(1, 2) : 0;
    }

    int SensorCount() const override { return 2; }

private:
    // Update is only reached when the sensor is fine and the function is at most 1; otherwise the
    // output reads off and its hysteresis state is not advanced this step.
    void Drive(SimDevice& dev, int n, unsigned bit, bool sensorOk, double function, double sp, double pv, double band)
    {
        const int f = static_cast<int>(function);
        const bool on = sensorOk && f <= 1 && outputs_[static_cast<size_t>(n)].Update(Demand(f, sp, pv), band);
        dev.SetStatusBits(bit, on);
    }

    bool four_;
    Ambient ambient_;
    // One hysteresis state per output, indexed by the output number n that Drive receives.
    OnOffOutput outputs_[4];
};

// ---------------------------------------------------------------------------------------------
// GR220: loops 1 and 2 ramp their set points to 1SL/2SL and hold them for 1TM minutes; loop 3
// works on input 1, input 2 or their difference.

class TwinLoopRegulator : public Behaviour {
public:
    // Both inputs and both set points start at the room value so the first ramp starts from there;
    // 1TE is loaded with the full cycle time 1TM.
    void Init(SimDevice& dev) override
    {
        ambient_.Init(dev.Random());
        for (const char* m : {"1PV", "2PV", "1SP", "2SP"})
            dev.SetNum(m, ambient_.value);
        dev.SetNum("1TE", dev.Num("1TM"));
    }

    void Advance(SimDevice& dev, double dt) override
    {
        ambient_.Step(dt, dev.Random());
        // Only loop 1 reaching its level starts the cycle timer; loop 2 ramps and holds on its
        // own.
        const bool reached = Loop(dev, dt, "1SP", "1SL", "1RS", "1HB", "1PV", StatusBit(2, 8), 1);
        Loop(dev, dt, "2SP", "2SL", "2RS", "2HB", "2PV", StatusBit(2, 4), 2);
        const double pv1 = dev.Num("1PV");
        const double pv2 = dev.Num("2PV");
        const bool ok1 = !dev.SensorBroken(1);
        const bool ok2 = !dev.SensorBroken(2);
        dev.SetStatusBits(StatusBit(3, 8), !ok1);
        dev.SetStatusBits(StatusBit(3, 4), !ok2);

        // Cycle timer: counts down once loop 1 has reached its level; at 0 the cycle has ended
        // until the program starts a new one.
        if (reached && !(dev.Status() & StatusBit(3, 1))) {
            // TE is in minutes and dt in seconds, so a 1.5 s step takes off 0.025. The value stops
            // at 0, and once the end flag is set the timer no longer counts.
            const double te = std::max(0.0, dev.Num("1TE") - dt / 60.0);
            dev.SetNum("1TE", te);
            if (te <= 0)
                dev.SetStatusBits(StatusBit(3, 1), true);
        }

        // All three GR220 outputs use the same fixed band of 1.0.
        const double band = 1.0;
        // Outputs 1 and 2 get the heating error of their own loop; Drive flips its sign for any
        // function other than 0.
        Drive(dev, 0, StatusBit(1, 8), ok1, dev.Num("1FO"), Demand(0, dev.Num("1SP"), pv1), band);
        Drive(dev, 1, StatusBit(1, 4), ok2, dev.Num("2FO"), Demand(0, dev.Num("2SP"), pv2), band);
        // For 3IN 0 or 1, 3SP is a shift added to that loop's set point. For 3IN 2 it is the
        // wanted difference: shift 5 with pv1 80 and pv2 77 gives error 5 - 3 = 2.
        const double shift = dev.Num("3SP");
        switch (static_cast<int>(dev.Num("3IN"))) {
            case 0:
                Drive(dev, 2, StatusBit(1, 2), ok1, dev.Num("3FO"), dev.Num("1SP") + shift - pv1, band);
                break;
            case 1:
                Drive(dev, 2, StatusBit(1, 2), ok2, dev.Num("3FO"), dev.Num("2SP") + shift - pv2, band);
                break;
            case 2:
                Drive(dev, 2, StatusBit(1, 2), ok1 && ok2, dev.Num("3FO"), shift - (pv1 - pv2), band);
                break;
            // Any other 3IN turns output 3 off.
            default:
                dev.SetStatusBits(StatusBit(1, 2), false);
        }
    }

    // The set points snap to where the inputs stand, so the new ramp starts from the current
    // temperatures instead of the finished level, and 1TE goes back to the full cycle time.
    void StatusWritten(SimDevice& dev, unsigned before, unsigned written) override
    {
        // Clearing the end-of-cycle flag starts a new cycle from where the loops stand.
        if ((before & StatusBit(3, 1)) && !(written & StatusBit(3, 1))) {
            dev.SetStatusBits(StatusBit(3, 1), false);
            dev.SetNum("1TE", dev.Num("1TM"));
            dev.SetNum("1SP", dev.Num("1PV"));
            dev.SetNum("2SP", dev.Num("2PV"));
        }
    }

    int SensorCount() const override { return 2; }

private:
    // Ramps one loop; returns true when its set point stands at its level.
    bool Loop(SimDevice& dev, double dt, const char* sp, const char* level, const char* rate, const char* holdBack,
              const char* pvName, unsigned holdBit, int input)
    {
        double s = dev.Num(sp);
        const double target = dev.Num(level);
        double pv = dev.Num(pvName);
        const double hb = dev.Num(holdBack);
        // Hold-back pauses the ramp while the input trails the set point by more than the band. A
        // band of 0 turns it off, and a set point already at its level never counts as lagging.
        // Example: s 50, pv 45, hb 3 pauses the ramp and sets holdBit.
        const bool lagging = s != target && hb > 0 && std::fabs(pv - s) > hb;
        dev.SetStatusBits(holdBit, lagging);
        if (!lagging)
            s = RampToward(s, target, dev.Num(rate) / 60.0, dt);
        dev.SetNum(sp, s);
        // With the sensor broken the plant drifts toward the room value instead of the set point.
        const double plantTarget = dev.SensorBroken(input) ? ambient_.value : s;
        pv = LagStep(pv, plantTarget, dt, TemperatureTau, TemperatureNoise, dev.Random());
        dev.SetNum(pvName, pv);
        // Reports reached only when the set point equals the level exactly.
        return s == target;
    }

    void Drive(SimDevice& dev, int n, unsigned bit, bool ok, double function, double heatingError, double band)
    {
        // Function 0 acts on the heating error as given; any other value inverts it, so the output
        // acts above the set point.
        const double demand = static_cast<int>(function) == 0 ? heatingError : -heatingError;
        dev.SetStatusBits(bit, ok && outputs_[static_cast<size_t>(n)].Update(demand, band));
    }

    Ambient ambient_;
    OnOffOutput outputs_[3];
};

// ---------------------------------------------------------------------------------------------
// GR310, GR310S, GR210, FP320: one loop on "PV" with "SP" from "SL", a ramp or a program.

struct RegulatorLayout {
    // The fields below are filled positionally by LayoutOf, in this order.
    bool programmer;      // PC/PN/TE and the stored programs
    bool processStatus;   // PR and PI (FP320)
    bool secondInput;     // 2PV (FP320)
    bool manual;          // manual mode in digit 3 bit 8 (GR310, GR310S)
    bool rampedSetPoint;  // SP ramps to SL at RS, TE counts the cycle (GR210)
    bool latchedBit8;     // digit 2 bit 8 means "alarm latched" (FP320), else "alarm present"
    // Status bit raised when input 1 is broken.
    unsigned break1;
    // Status bit for a broken input 2; 0 means the kind has none.
    unsigned break2;
    // Status bit that shows the main control output.
    unsigned controlBit;
};

// GR210, and only it among the listed kinds, falls through to the last return: a ramped set point,
// no programmer and no manual mode.
RegulatorLayout LayoutOf(RegulatorKind kind)
{
    switch (kind) {
        case RegulatorKind::FP320:
            return {true, true, true, false, false, true, StatusBit(3, 8), StatusBit(3, 4), StatusBit(1, 8)};
        case RegulatorKind::GR310:
        case RegulatorKind::GR310S:
            return {true, false, false, true, false, false, StatusBit(1, 8), 0, StatusBit(1, 4)};
        case RegulatorKind::GR210:
            break;
    }
    return {false, false, false, false, true, false, StatusBit(1, 8), 0, StatusBit(1, 4)};
}

// Alarm indications sit in status digit 2 and the manual-mode flag in digit 3 bit 8.
constexpr unsigned AlarmHighBit = StatusBit(2, 4);
constexpr unsigned AlarmLowBit = StatusBit(2, 2);
constexpr unsigned AlarmDevBit = StatusBit(2, 1);
constexpr unsigned AlarmFlagBit = StatusBit(2, 8);
constexpr unsigned ManualBit = StatusBit(3, 8);

class ProcessRegulator : public Behaviour {
public:
    // The layout is fixed at construction, so every later branch on layout_ sees one kind's
    // features.
    explicit ProcessRegulator(RegulatorKind kind) : kind_(kind), layout_(LayoutOf(kind)) {}

    // FP320 starts with its set point at the rounded room value; the other kinds start at SL.
    // GR210's cycle time TE is capped at 100 minutes.
    void Init(SimDevice& dev) override
    {
        ambient_.Init(dev.Random());
        dev.SetNum("PV", ambient_.value);
        dev.SetNum("2PV", ambient_.value);
        // A regulator starts at its set point; the programmer idles with its outputs off.
        dev.SetNum("SP", kind_ == RegulatorKind::FP320 ? std::round(ambient_.value) : dev.Num("SL"));
        if (kind_ == RegulatorKind::GR210)
            dev.SetNum("TE", std::min(100.0, dev.Num("TM")));
        if (layout_.programmer)
            programmer_.Init(dev);
        if (layout_.processStatus)
            programmer_.SetProcessNumber(static_cast<int>(dev.Num("PI")));
        Publish(dev);
    }

    // Per step the set point source is chosen first (program, ramp or SL), then the plant, the
    // output level, the break bits, the alarms and the outputs, and last the programmer state is
    // mirrored.
    void Advance(SimDevice& dev, double dt) override
    {
        ambient_.Step(dt, dev.Random());
        double pv = dev.Num("PV");
        const bool ok1 = !dev.SensorBroken(1);
        if (layout_.programmer && programmer_.Running()) {
            // Hold-back limits come from HL/HH where the device has them, else from the single
            // band Hb.
            const double low = Num(dev, "HL", "Hb");
            const double high = Num(dev, "HH", "Hb");
            programmer_.Advance(dt, pv, low, high);
            // The program may finish during its own Advance; SP then keeps its last value.
            if (programmer_.Running())
                dev.SetNum("SP", programmer_.SetPoint());
        } else if (layout_.rampedSetPoint) {
            AdvanceRamp(dev, dt, pv);
        } else if (kind_ != RegulatorKind::FP320) {
            dev.SetNum("SP", dev.Num("SL"));
        }
        const double sp = dev.Num("SP");
        // Withdrawing permission through MA also drops the manual status bit, so manual mode
        // cannot outlive it.
        if (layout_.manual && dev.Num("MA") == 0)
            dev.SetStatusBits(ManualBit, false);  // manual mode no longer allowed
        const bool manual = Manual(dev);
        // FP320 regulates only while a program runs; the others regulate whenever the sensor is
        // fine and manual mode is off.
        const bool regulating = ok1 && !manual && (kind_ != RegulatorKind::FP320 || programmer_.Running());

        // Plant: the loop holds PV at SP; in manual mode the output level sets where it settles;
        // without regulation it cools to the room.
        double target = ambient_.value;
        // In manual mode the input settles DegreesPerPercent per percent above the room: room 20
        // with OP 10 settles at 50.
        if (manual)
            target = ambient_.value + DegreesPerPercent * dev.Num("OP");
        else if (regulating)
            target = sp;
        pv = LagStep(pv, target, dt, TemperatureTau, TemperatureNoise, dev.Random());
        dev.SetNum("PV", pv);
        if (layout_.secondInput)  // a load probe that lags behind the first input
            dev.SetNum("2PV", LagStep(dev.Num("2PV"), pv, dt, 3 * TemperatureTau, TemperatureNoise, dev.Random()));
        if (!manual) {
            // The output is the steady level that holds SP plus a proportional term over band XP,
            // floored at 0.1. Example: SP 80 and room 20 give 20 %; PV 78 with XP 10 adds 20, for
            // 40 %. It is capped at HP or 100 and rounded.
            const double hold = (sp - ambient_.value) / DegreesPerPercent;
            const double op = regulating ? hold + (sp - pv) / std::max(0.1, dev.Num("XP")) * 100.0 : 0.0;
            dev.SetNum("OP", std::round(std::clamp(op, 0.0, dev.Has("HP") ? dev.Num("HP") : 100.0)));
        }

        // The second break bit is set only when sensor 2 is broken and S2 is nonzero.
        dev.SetStatusBits(layout_.break1, !ok1);
        if (layout_.break2)
            dev.SetStatusBits(layout_.break2, dev.SensorBroken(2) && dev.Num("S2") != 0);
        UpdateAlarms(dev, pv, sp, regulating);
        UpdateOutputs(dev, pv, sp, regulating, manual, ok1);
        Publish(dev);
    }

    // PC must parse as a whole number within the parameter's limits and be accepted by the
    // programmer; OP is writable only in manual mode; everything else returns Unhandled.
    WriteOutcome Write(SimDevice& dev, int index, const std::string& value) override
    {
        const std::string m = dev.Type().Params[index].Mnemonic;
        if (m == "PC" && layout_.programmer) {
            double v = 0;
            const ParamDesc& d = dev.Type().Params[index];
            if (!ParseDecimal(value, v) || v != std::floor(v) || v < d.MinValue || v > d.MaxValue)
                return WriteOutcome::Refused;
            if (!programmer_.Command(dev, static_cast<int>(v), dev.Num("PV")))
                return WriteOutcome::Refused;
            Publish(dev);
            return WriteOutcome::Accepted;
        }
        if (m == "OP" && !Manual(dev))
            return WriteOutcome::Refused;  // the loop sets the output level itself
        return WriteOutcome::Unhandled;
    }

    // Kinds without a programmer ignore these. Any mnemonic not listed, and SP while no program
    // runs, is passed to StoreEdited.
    void Written(SimDevice& dev, int index) override
    {
        const std::string m = dev.Type().Params[index].Mnemonic;
        if (!layout_.programmer)
            return;
        if (m == "PC")  // started or stopped at the front keys (a scenario's "set")
            programmer_.Command(dev, static_cast<int>(dev.Num("PC")), dev.Num("PV"));
        else if (m == "PN")
            programmer_.Select(dev);
        else if (m == "TE")
            programmer_.SetRemainingMinutes(dev.Num("TE"));
        else if (m == "PI")
            programmer_.SetProcessNumber(static_cast<int>(dev.Num("PI")));
        else if (m == "SP" && programmer_.Running())
            programmer_.SetSetPoint(dev.Num("SP"));
        else
            programmer_.StoreEdited(dev);
        Publish(dev);
    }

    // Manual permission via MA lists the manual bit. GR310 with O2 8 and GR210 with 2FO 3 list
    // output 2 as program-switched, matching UpdateOutputs leaving that bit alone.
    unsigned ProgramBits(const SimDevice& dev) const override
    {
        unsigned bits = 0;
        if (layout_.manual && dev.Num("MA") != 0)
            bits |= ManualBit;
        if ((kind_ == RegulatorKind::GR310 && static_cast<int>(dev.Num("O2")) == 8) ||
            (kind_ == RegulatorKind::GR210 && static_cast<int>(dev.Num("2FO")) == 3))
            bits |= StatusBit(1, 2);  // second output switched from the program
        return bits;
    }

    void StatusWritten(SimDevice&, unsigned before, unsigned written) override
    {
        // "Reset alarma" clears digit 2 bit 8: latched alarms whose cause has gone clear.
        if ((before & AlarmFlagBit) && !(written & AlarmFlagBit)) {
            high_.Reset();
            low_.Reset();
            deviation_.Reset();
        }
    }

    // FP320 reports two sensors because it carries the second input; every other kind reports one.
    int SensorCount() const override { return layout_.secondInput ? 2 : 1; }
    int AlarmInputs() const override { return 1; }

    // PI, HS, LS, BH and BL are refused as front-key parameters; every other parameter is
    // accepted.
    bool FrontKeyParam(const SimDevice& dev, int index) const override
    {
        const std::string m = dev.Type().Params[index].Mnemonic;
        return m != "PI" && m != "HS" && m != "LS" && m != "BH" && m != "BL";
    }

private:
    // Reads parameter a if the device has it, else parameter b.
    static double Num(const SimDevice& dev, const char* a, const char* b)
    {
        return dev.Has(a) ? dev.Num(a) : dev.Num(b);
    }

    // Manual needs the kind to support it, permission in MA and the status bit set.
    bool Manual(const SimDevice& dev) const
    {
        return layout_.manual && dev.Num("MA") != 0 && (dev.Status() & ManualBit);
    }

    // GR210: the set point ramps to SL at RS per minute; TE counts the cycle time after that.
    void AdvanceRamp(SimDevice& dev, double dt, double pv)
    {
        const double target = dev.Num("SL");
        double sp = dev.Num("SP");
        const double hb = dev.Num("HB");
        // Same hold-back as the GR220 loops. TE reloads to min(100, TM) while the set point is
        // still moving and only counts down once it stands at SL.
        if (!(sp != target && hb > 0 && std::fabs(pv - sp) > hb))
            sp = RampToward(sp, target, dev.Num("RS") / 60.0, dt);
        dev.SetNum("SP", sp);
        if (sp == target)
            dev.SetNum("TE", std::max(0.0, dev.Num("TE") - dt / 60.0));
        else
            dev.SetNum("TE", std::min(100.0, dev.Num("TM")));
    }

    void UpdateAlarms(SimDevice& dev, double pv, double sp, bool regulating)
    {
        // Forced alarms raise their condition and are also set active after Update, so they show
        // whatever the alarm mode does.
        const unsigned forced = dev.ForcedAlarms(1);
        high_.Update(AlarmModeOf(dev.Num("Ho")), pv > dev.Num("HA") || (forced & ForceHigh));
        low_.Update(AlarmModeOf(dev.Num("Lo")), pv < dev.Num("LA") || (forced & ForceLow));
        // Deviation is judged only while regulating, with separate upper (Hd) and lower (Ld)
        // margins around SP.
        const bool off = regulating && (pv > sp + dev.Num("Hd") || pv < sp - dev.Num("Ld"));
        deviation_.Update(AlarmModeOf(dev.Num("do")), off || (forced & ForceDeviation));
        if (forced & ForceHigh)
            high_.active = true;
        if (forced & ForceLow)
            low_.active = true;
        if (forced & ForceDeviation)
            deviation_.active = true;
        dev.SetStatusBits(AlarmHighBit, high_.Shown());
        dev.SetStatusBits(AlarmLowBit, low_.Shown());
        dev.SetStatusBits(AlarmDevBit, deviation_.Shown());
        // FP320's bit 8 follows the latched state; the other kinds show any alarm currently
        // present.
        const bool flag = layout_.latchedBit8 ? (high_.latched || low_.latched || deviation_.latched)
                                              : (high_.Shown() || low_.Shown() || deviation_.Shown());
        dev.SetStatusBits(AlarmFlagBit, flag);
    }

    bool AnyAlarm() const { return high_.Shown() || low_.Shown() || deviation_.Shown(); }

    void UpdateOutputs(SimDevice& dev, double pv, double sp, bool regulating, bool manual, bool ok)
    {
        const double band = 1.0;
        // GR210 takes the action of output 1 from 1FO, the others from CA. In manual mode output 1
        // is on whenever OP is above 0.
        const int action = static_cast<int>(dev.Num(kind_ == RegulatorKind::GR210 ? "1FO" : "CA"));
        bool control = false;
        if (manual)
            control = dev.Num("OP") > 0;
        else if (regulating)
            control = outputs_[0].Update(Demand(action, sp, pv), band);
        dev.SetStatusBits(layout_.controlBit, ok && control);

        switch (kind_) {
            case RegulatorKind::GR310: {
                // O2 1 is a second output acting above SP + dS. O2 2-3, 4-5 and 6-7 follow the
                // high, low and deviation alarms. O2 8 is left to the program, and any other value
                // turns the output off.
                const int f = static_cast<int>(dev.Num("O2"));
                bool on = false;
                if (f == 1)
                    on = regulating && outputs_[1].Update(Demand(1, sp + dev.Num("dS"), pv), band);
                else if (f >= 2 && f <= 7)
                    on = (f <= 3 ? high_ : f <= 5 ? low_ : deviation_).Shown();
                if (f != 8)
                    dev.SetStatusBits(StatusBit(1, 2), on);
                dev.SetStatusBits(StatusBit(1, 1), AnyAlarm());  // relay 3 is the alarm relay
                break;
            }
            case RegulatorKind::GR310S: {
                // Servo: output 1 opens the valve, output 2 closes it, output 3 per "O3".
                dev.SetStatusBits(StatusBit(1, 4), ok && regulating && sp - pv > band);
                dev.SetStatusBits(StatusBit(1, 2), ok && regulating && pv - sp > band);
                const int f = static_cast<int>(dev.Num("O3"));
                // O3 2 follows any alarm; 0 acts below SP + dS and any other value above it, both
                // with hysteresis HY.
                const bool on =
                    f == 2 ? AnyAlarm()
                           : regulating && outputs_[2].Update(Demand(f, sp + dev.Num("dS"), pv), dev.Num("HY"));
                dev.SetStatusBits(StatusBit(1, 1), on);
                break;
            }
            case RegulatorKind::GR210: {
                const int f2 = static_cast<int>(dev.Num("2FO"));
                // 2FO 3 leaves output 2 to the program. 0 or 1 drive it around SP + 2dS, and other
                // values turn it off. For output 3, 3FO 3 follows any alarm.
                if (f2 != 3)
                    dev.SetStatusBits(
                        StatusBit(1, 2),
                        regulating && f2 <= 1 && outputs_[1].Update(Demand(f2, sp + dev.Num("2dS"), pv), band));
                const int f3 = static_cast<int>(dev.Num("3FO"));
                const bool on3 = f3 == 3 ? AnyAlarm()
                                         : regulating && f3 <= 1 &&
                                               outputs_[2].Update(Demand(f3, sp + dev.Num("3dS"), pv), dev.Num("3HY"));
                dev.SetStatusBits(StatusBit(1, 1), on3);
                break;
            }
            case RegulatorKind::FP320: {
                // Output 2 marks a running program; output 3 per "O3": alarm, run/stop, remote set point.
                const bool running = programmer_.Running();
                // Output 2 is on exactly while a program runs; output 3 shows any alarm for O3 0,
                // the run state for O3 1, and is off otherwise.
                dev.SetStatusBits(StatusBit(1, 4), running);
                const int f = static_cast<int>(dev.Num("O3"));
                dev.SetStatusBits(StatusBit(1, 2), f == 0 ? AnyAlarm() : f == 1 && running);
                break;
            }
        }
    }

    // Mirrors the programmer into PC, TE, PR and PI.
    void Publish(SimDevice& dev)
    {
        // Without a programmer none of PC, TE, PR or PI is touched. TE shows 0 whenever no program
        // runs.
        if (!layout_.programmer)
            return;
        dev.SetNum("PC", programmer_.state());
        if (programmer_.Running())
            dev.SetNum("TE", programmer_.RemainingMinutes());
        else
            dev.SetNum("TE", 0);
        if (layout_.processStatus) {
            // PR shows the programmer's text for the program selected in PN.
            dev.SetText("PR", programmer_.StatusText(static_cast<int>(dev.Num("PN"))));
            dev.SetNum("PI", programmer_.ProcessNumber());
        }
    }

    RegulatorKind kind_;
    RegulatorLayout layout_;
    Ambient ambient_;
    Programmer programmer_;
    OnOffOutput outputs_[3];
    AlarmPoint high_, low_, deviation_;
};

}  // namespace

// Factory for the KV710/KV720 climate regulator; fourOutputs picks the four-output layout.
std::unique_ptr<Behaviour> MakeClimateRegulator(bool fourOutputs)
{
    return std::make_unique<ClimateRegulator>(fourOutputs);
}

std::unique_ptr<Behaviour> MakeTwinLoopRegulator() { return std::make_unique<TwinLoopRegulator>(); }

// The kind fixes the layout and the output wiring for the object's whole lifetime.
std::unique_ptr<Behaviour> MakeProcessRegulator(RegulatorKind kind) { return std::make_unique<ProcessRegulator>(kind); }

}  // namespace tarvo::sim
