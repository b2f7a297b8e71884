/*
 * Supplies a plausible starting value for each parameter mnemonic of a controller type, picks the
 * behaviour object that simulates each type, and offers three small helpers: a room temperature
 * that wanders around a randomly drawn base, the mapping of an alarm-type choice to an alarm mode,
 * and the local wall-clock time in seconds. PlausibleDefault searches the Defaults table in two
 * passes, first the rows of the requested kind and then the shared rows, and within a pass the
 * first matching row wins, so row order decides between overlapping rows.
 */
#include "SimModels.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

namespace tarvo::sim {

namespace {

// Starting values; a row without a kind applies to every type, '#' in a mnemonic matches any digit.
// Values outside a parameter's limits are ignored (the generic rule then picks one inside).
struct DefaultValue {
    // An empty kind marks a shared row, which is consulted only in the second pass, after every
    // row of the requested kind.
    std::optional<DeviceKind> kind;
    // Compared as a whole string, and each '#' stands for exactly one decimal digit.
    const char* mnemonic;
    double value;
};

// Overlaps are settled by order inside a pass. For CQ50, "1SP" first meets the CQ50 row "#SP" and
// gets 20.0, while any other type reaches the shared "1SP" row and gets 25.0.
const DefaultValue Defaults[] = {
    // KV710 / KV720: a drying or climate chamber.
    {DeviceKind::KV710, "IN", 2},
    {DeviceKind::KV710, "3FO", 1},
    {DeviceKind::KV710, "3dS", 2.0},
    {DeviceKind::KV720, "2FO", 1},
    {DeviceKind::KV720, "2dS", 2.0},
    {DeviceKind::KV720, "3FO", 0},
    {DeviceKind::KV720, "4FO", 1},
    {DeviceKind::KV720, "4dS", 5.0},
    {{}, "1SP", 25.0},
    {{}, "2SP", 55.0},
    {{}, "1HY", 0.5},
    {{}, "2HY", 2.0},
    {{}, "3HY", 1.0},
    {{}, "4HY", 2.0},
    {{}, "HY", 1.0},
    {{}, "1HS", 80.0},
    {{}, "1BH", 100.0},
    {{}, "2BH", 100.0},
    {DeviceKind::KV710, "3ON", 10},
    {DeviceKind::KV710, "3OF", 20},
    {DeviceKind::KV720, "2ON", 10},
    {DeviceKind::KV720, "3OF", 20},
    {DeviceKind::KV720, "4ON", 10},
    {DeviceKind::KV720, "4OF", 20},
    // GR220: two ramped loops and a hold timer.
    {DeviceKind::GR220, "1SL", 60.0},
    {DeviceKind::GR220, "2SL", 40.0},
    {DeviceKind::GR220, "3SP", 5.0},
    {DeviceKind::GR220, "3IN", 2},
    {DeviceKind::GR220, "3FO", 1},
    {DeviceKind::GR220, "1HS", 200.0},
    {DeviceKind::GR220, "2HS", 200.0},
    {DeviceKind::GR220, "1TM", 30},
    {DeviceKind::GR220, "1RS", 2.0},
    {DeviceKind::GR220, "2RS", 1.0},
    {DeviceKind::GR220, "1HB", 5.0},
    {DeviceKind::GR220, "2HB", 5.0},
    {DeviceKind::GR220, "1TE", 30},
    // GR310, GR310S, GR210, FP320.
    {{}, "SL", 60.0},
    {{}, "HS", 300.0},
    {{}, "LS", 0.0},
    {{}, "BH", 500.0},
    {{}, "BL", -50.0},
    {{}, "MA", 1},
    {DeviceKind::GR310, "O2", 1},
    {{}, "R3", 1},
    {{}, "TI", 240},
    {{}, "TD", 60},
    {{}, "HC", 10},
    {{}, "CC", 10},
    {{}, "TP", 10},
    {{}, "dS", 2.0},
    {{}, "CX", 5.0},
    {{}, "HB", 10.0},
    {{}, "LB", 10.0},
    {{}, "HP", 100},
    {{}, "Ho", 2},
    {{}, "Lo", 2},
    {{}, "do", 0},
    {{}, "HA", 150},
    {{}, "LA", 5},
    {{}, "Hd", 10},
    {{}, "Ld", 10},
    {{}, "Hb", 5.0},
    {{}, "HL", 5.0},
    {{}, "HH", 5.0},
    {{}, "r1", 2.0},
    {{}, "l1", 60.0},
    {{}, "t1", 10},
    {{}, "r2", 1.0},
    {{}, "l2", 80.0},
    {{}, "t2", 10},
    {{}, "PN", 1},
    {{}, "PI", 100},
    {DeviceKind::GR310S, "O3", 2},
    {DeviceKind::GR310S, "TT", 60},
    {DeviceKind::GR310S, "VT", 2},
    {DeviceKind::GR210, "2FO", 2},
    {DeviceKind::GR210, "3FO", 3},
    {DeviceKind::GR210, "3OC", 1},
    {DeviceKind::GR210, "TM", 30},
    {DeviceKind::GR210, "RS", 2.0},
    {DeviceKind::GR210, "HB", 5.0},
    {DeviceKind::GR210, "2dS", 5.0},
    {DeviceKind::GR210, "3dS", 10.0},
    {DeviceKind::FP320, "S2", 1},
    // LX410i: alarm types are "Lecovan", "Nelecovan", "Iskljucen" there.
    {DeviceKind::LX410i, "Ho", 1},
    {DeviceKind::LX410i, "Lo", 1},
    {DeviceKind::LX410i, "HA", 40},
    {DeviceKind::LX410i, "LA", 0},
    {DeviceKind::LX410i, "OC", 1},
    // CQ50: eight inputs, four outputs.
    {DeviceKind::CQ50, "IN", 8},
    {DeviceKind::CQ50, "ON", 3},
    {DeviceKind::CQ50, "PP", 3},
    {DeviceKind::CQ50, "#SP", 20.0},
    {DeviceKind::CQ50, "#HT", 2},
    {DeviceKind::CQ50, "#HO", 0},
    {DeviceKind::CQ50, "#HA", 30.0},
    {DeviceKind::CQ50, "#Hh", 0.5},
    {DeviceKind::CQ50, "#LT", 2},
    {DeviceKind::CQ50, "#LO", 1},
    {DeviceKind::CQ50, "#LA", 5.0},
    {DeviceKind::CQ50, "#Lh", 0.5},
    {DeviceKind::CQ50, "#DT", 0},
    {DeviceKind::CQ50, "#DO", 2},
    {DeviceKind::CQ50, "#DH", 5.0},
    {DeviceKind::CQ50, "#DL", 5.0},
    {DeviceKind::CQ50, "#Dh", 0.5},
    {DeviceKind::CQ50, "#OT", 1},
    {DeviceKind::CQ50, "#OD", 5},
    // SVB, SVB16: calibration points.
    {{}, "S1", 0},
    {DeviceKind::SVB, "S2", 100},
    {DeviceKind::SVB16, "S2", 100},
    // RMV_Disp: seconds each page stays on the display.
    {{}, "1DI", 3},
    {{}, "2DI", 2},
    {{}, "3DI", 3},
    {{}, "4DI", 2},
    {{}, "5DI", 3},
    // Shared by many types.
    {{}, "VO", 12},
    {{}, "V0", 12},
    {{}, "FT", 2},
    {{}, "SN", 6},
    {{}, "DP", 1},
    {{}, "SH", 1},
    {{}, "1XP", 5.0},
    {{}, "2XP", 10.0},
    {{}, "3XP", 10.0},
    {{}, "XP", 5.0},
    {{}, "1IT", 120},
    {{}, "2IT", 120},
    {{}, "3IT", 120},
    {{}, "1TP", 10},
    {{}, "2TP", 10},
    {{}, "3TP", 10},
    {{}, "1HP", 100},
    {{}, "2HP", 100},
    {{}, "i2", 100.0},
    {{}, "d2", 100.0},
    {{}, "1d2", 100.0},
    {{}, "2d2", 100.0},
};

// Walks pattern and mnemonic in step and fails at the first position that differs, where a '#'
// accepts any digit.
bool Matches(const char* pattern, const char* mnemonic)
{
    for (; *pattern && *mnemonic; ++pattern, ++mnemonic) {
        // The cast keeps std::isdigit defined for characters with the high bit set.
        if (*pattern == '#' ? !std::isdigit(static_cast<unsigned char>(*mnemonic)) : *pattern != *mnemonic)
            return false;
    }
    // Both strings must end together, so "HY" matches neither "1HY" nor "HYS", and "#SP" matches
    // "1SP" but not "10SP".
    return *pattern == 0 && *mnemonic == 0;
}

}  // namespace

// Leaves value untouched when it returns false. Rows of any other kind are never used.
bool PlausibleDefault(const DeviceTypeInfo& type, const char* mnemonic, double& value)
{
    // The type's own entries win over the shared ones.
    for (int pass = 0; pass < 2; ++pass) {
        for (const DefaultValue& d : Defaults) {
            // For GR220, "1HS" is found in the first pass and gives 200.0. For KV710, the first
            // pass finds no "1HS" row, so the second pass gives the shared 80.0.
            if ((pass == 0 ? d.kind == type.Kind : !d.kind) && Matches(d.mnemonic, mnemonic)) {
                value = d.value;
                return true;
            }
        }
    }
    return false;
}

// KV710 and KV720 share one climate factory that differs only by its flag. SVB and SVB16 share the
// channel scanner, with 8 and 16 channels.
std::unique_ptr<Behaviour> MakeModel(const DeviceTypeInfo& type)
{
    switch (type.Kind) {
        case DeviceKind::KV710:
            return MakeClimateRegulator(false);
        case DeviceKind::KV720:
            return MakeClimateRegulator(true);
        case DeviceKind::GR220:
            return MakeTwinLoopRegulator();
        case DeviceKind::GR310:
            return MakeProcessRegulator(RegulatorKind::GR310);
        case DeviceKind::GR310S:
            return MakeProcessRegulator(RegulatorKind::GR310S);
        case DeviceKind::GR210:
            return MakeProcessRegulator(RegulatorKind::GR210);
        case DeviceKind::FP320:
            return MakeProcessRegulator(RegulatorKind::FP320);
        case DeviceKind::LX410i:
            return MakeIndicator(IndicatorKind::LX410i);
        case DeviceKind::CQ50:
            return MakeAlarmScanner();
        case DeviceKind::SVB:
            return MakeChannelScanner(8);
        case DeviceKind::SVB16:
            return MakeChannelScanner(16);
        case DeviceKind::RMV_Disp:
            return MakeClockDisplay();
        default:  // HW600, and a type without a behaviour of its own: a plain indicator
            return MakeIndicator(IndicatorKind::HW600);
    }
}

// Draws the base uniformly from [low, high) and starts the value on it, so the first step begins
// at the base.
void Ambient::Init(Rng& rng, double low, double high)
{
    base = std::uniform_real_distribution<double>(low, high)(rng);
    value = base;
}

double Ambient::Step(double dt, Rng& rng)
{
    // The result replaces value, so each step continues from the previous one.
    value = LagStep(value, base, dt, 1800.0, 0.4, rng);
    return value;
}

AlarmMode AlarmModeOf(double choice)
{
    // The choice is truncated toward zero, so 1.9 gives Latched. Any value other than 1 or 2, such
    // as 0, 3 or -1, gives Off.
    switch (static_cast<int>(choice)) {
        case 1:
            return AlarmMode::Latched;
        case 2:
            return AlarmMode::Plain;
        default:
            return AlarmMode::Off;
    }
}

// Adds the local offset east of UTC to the UTC epoch seconds, so at UTC+2 the result is 7200
// seconds above std::time. localtime_r and tm_gmtoff are POSIX and BSD facilities, not standard
// C++.
double LocalClockNow()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<double>(t + local.tm_gmtoff);
}

}  // namespace tarvo::sim
