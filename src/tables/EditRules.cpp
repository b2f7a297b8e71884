#include "tables/EditRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

namespace tarvo {

namespace {

bool Is(const ParamDesc& desc, const char* mnemonic) { return std::strcmp(desc.Mnemonic, mnemonic) == 0; }

bool IsAnyOf(const ParamDesc& desc, std::initializer_list<const char*> mnemonics)
{
    for (const char* m : mnemonics)
        if (Is(desc, m))
            return true;
    return false;
}

double Scale(int decimals) { return std::pow(10.0, decimals); }

// Positions of another parameter's value at the range's scale, plus an offset in positions
// (added before truncating).
long long CountsOf(const ParamValueOf& valueOf, const char* mnemonic, const EditRange& r, double offset = 0)
{
    return EditCounts(Scale(r.decimals) * valueOf(mnemonic) + offset);
}

void SensorLimits(const DeviceTypeInfo& type, const ParamValueOf& valueOf, EditRange& r)
{
    if (const SensorRange* row = SensorRowOf(type, valueOf)) {
        r.lo = row->Min;
        r.hi = row->Max;
    }
}

// A writable number without limits in its table: anything the four-digit display shows.
constexpr long long kDisplayLo = -999;
constexpr long long kDisplayHi = 9999;

// KV limits that follow another parameter's current value: the set point stays under the
// maximum set point, each sensor's upper break above its lower break.
struct CoupledLimit {
    const char* param;
    const char* source;
    bool upper;  // the source gives the upper limit (else the lower)
};
const CoupledLimit kKVCoupled[] = {
    {"1SP", "1HS", true}, {"1BH", "1BL", false}, {"1BL", "1BH", true}, {"2BH", "2BL", false}, {"2BL", "2BH", true},
};

// Whole units of a value as a limit, rounded inward so that the limit is never crossed
// (an upper limit of 80.5 allows 80, a lower limit of 5.5 requires 6). Representation error
// of single precision does not count as a fraction.
long long WholeUnits(double value, bool upper)
{
    const double nearest = std::round(value);
    if (std::fabs(value - nearest) < 1e-4)
        return static_cast<long long>(nearest);
    return static_cast<long long>(upper ? std::floor(value) : std::ceil(value));
}

// The high and low alarm limits "1HA".."8HA", "1LA".."8LA".
bool IsCQ50AlarmLimit(const ParamDesc& desc)
{
    const std::string m = desc.Mnemonic;
    return m.size() == 3 && m[0] >= '1' && m[0] <= '8' && (m.compare(1, 2, "HA") == 0 || m.compare(1, 2, "LA") == 0);
}

}  // namespace

long long EditCounts(double scaled)
{
    if (std::isnan(scaled))
        return 0;
    return static_cast<long long>(std::clamp(TruncCounts(scaled), -1e9, 1e9));
}

const SensorRange* SensorRowOf(const DeviceTypeInfo& type, const ParamValueOf& valueOf)
{
    if (!type.Sensors || type.SensorCount <= 0)
        return nullptr;
    const int sn = std::clamp(static_cast<int>(valueOf("SN")), 0, type.SensorCount - 1);
    return &type.Sensors[sn];
}

int ParamDecimals(const DeviceTypeInfo& type, int index, const ParamValueOf& valueOf)
{
    int d = type.Params[index].Decimals;
    switch (type.Decimals) {
        case DecimalsRule::Plain:
            break;
        case DecimalsRule::SensorTableFor3:
            if (d == 3)
                if (const SensorRange* row = SensorRowOf(type, valueOf))
                    d = row->Decimals;
            break;
        case DecimalsRule::ParamForNonZero:
            if (d != 0)
                d = static_cast<int>(std::clamp(std::trunc(valueOf(type.DecimalsParam)), 0.0, 3.0));
            break;
        case DecimalsRule::ParamForMinus1:
            if (d == -1)
                d = static_cast<int>(std::clamp(std::trunc(valueOf(type.DecimalsParam)), 0.0, 3.0));
            break;
    }
    return std::clamp(d, 0, 3);
}

EditRange ParamEditRange(const DeviceTypeInfo& type, int index, const ParamValueOf& valueOf)
{
    const ParamDesc& desc = type.Params[index];
    EditRange r{ParamDecimals(type, index, valueOf), static_cast<long long>(std::trunc(desc.MinValue)),
                static_cast<long long>(std::trunc(desc.MaxValue))};
    if (type.RangeRule)
        type.RangeRule(type, desc, valueOf, r);
    return r;
}

bool AcceptsNumber(const DeviceTypeInfo& type, int index, double value, const ParamValueOf& valueOf)
{
    const ParamDesc& desc = type.Params[index];
    if (!std::isfinite(value))
        return false;
    if (desc.HasChoices())
        return value == std::floor(value) && value >= desc.MinValue && value <= desc.MaxValue;
    const EditRange r = ParamEditRange(type, index, valueOf);
    const double counts = std::round(value * Scale(r.decimals));  // the display's resolution
    return counts >= static_cast<double>(r.lo) && counts <= static_cast<double>(r.hi);
}

namespace rules {

void KV(const DeviceTypeInfo&, const ParamDesc& desc, const ParamValueOf& valueOf, EditRange& r)
{
    // Limits are whole units; a coupled limit replaces its end of the table's range, and one that
    // crosses the other end leaves nothing to accept.
    long long lo = r.lo, hi = r.hi;
    for (const CoupledLimit& c : kKVCoupled) {
        if (!Is(desc, c.param))
            continue;
        const double source = valueOf(c.source);
        if (!std::isfinite(source) || std::fabs(source) > 1e6)
            break;  // no usable limit: the table's own
        (c.upper ? hi : lo) = WholeUnits(source, c.upper);
    }
    const int s = desc.Decimals != 0 ? 10 : 1;
    r = {desc.Decimals, s * lo, s * hi};
}

void GR220(const DeviceTypeInfo& type, const ParamDesc& desc, const ParamValueOf& valueOf, EditRange& r)
{
    // Per loop: the set point between the minimum and the maximum set point, the maximum at
    // least a count above the minimum; all of them inside the sensor's range, which a sensor
    // change can move under limits set before.
    const SensorRange* row = SensorRowOf(type, valueOf);
    for (const char loop : {'1', '2'}) {
        const std::string n(1, loop);
        const std::string low = n + "LS", high = n + "HS";
        if (Is(desc, (n + "SL").c_str())) {
            r.lo = std::max(CountsOf(valueOf, low.c_str(), r), static_cast<long long>(row->Min));
            r.hi = std::min(CountsOf(valueOf, high.c_str(), r), static_cast<long long>(row->Max));
        } else if (Is(desc, high.c_str())) {
            r.lo = std::max(CountsOf(valueOf, low.c_str(), r, 1), static_cast<long long>(row->Min));
            r.hi = row->Max;
        } else if (Is(desc, low.c_str())) {
            r.lo = row->Min;
            r.hi = std::min(CountsOf(valueOf, high.c_str(), r, -1), static_cast<long long>(row->Max));
        }
    }
}

void FP320(const DeviceTypeInfo& type, const ParamDesc& desc, const ParamValueOf& valueOf, EditRange& r)
{
    if (Is(desc, "BH"))
        r.lo = CountsOf(valueOf, "BL", r);
    else if (Is(desc, "BL"))
        r.hi = CountsOf(valueOf, "BH", r);
    else if (IsAnyOf(desc, {"l1", "l2", "HA", "LA"}))
        SensorLimits(type, valueOf, r);
}

void CQ50(const DeviceTypeInfo& type, const ParamDesc& desc, const ParamValueOf& valueOf, EditRange& r)
{
    if (IsCQ50AlarmLimit(desc))
        SensorLimits(type, valueOf, r);
}

void GRRegulator(const DeviceTypeInfo& type, const ParamDesc& desc, const ParamValueOf& valueOf, EditRange& r)
{
    // The sensor limits first; the coupled limits below may replace one end.
    if (IsAnyOf(desc, {"HS", "LS", "l1", "l2", "HA", "LA"}))
        SensorLimits(type, valueOf, r);
    if (Is(desc, "BH")) {
        r.lo = CountsOf(valueOf, "BL", r, 1);  // above "SB low"
    } else if (Is(desc, "BL")) {
        r.hi = CountsOf(valueOf, "BH", r, -1);  // below "SB high"
    } else if (Is(desc, "HS")) {
        r.lo = CountsOf(valueOf, "LS", r, 1);  // above the lowest set point
    } else if (Is(desc, "LS")) {
        r.hi = CountsOf(valueOf, "HS", r, -1);  // below the highest set point
    } else if (Is(desc, "SL")) {
        r.lo = CountsOf(valueOf, "LS", r);
        r.hi = CountsOf(valueOf, "HS", r);
    } else if (Is(desc, "dS")) {
        r.lo = kDisplayLo;
        r.hi = kDisplayHi;
    }
}

}  // namespace rules

}  // namespace tarvo
