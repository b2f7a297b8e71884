/*
 * Holds the parameter store and status word of one simulated controller and sends every read, bus
 * write and scenario change through its type's Behaviour. The constructor builds the mnemonic
 * index and fills the table defaults. It then lets the behaviour initialise and recompute its
 * status bits. AdvanceTo steps the behaviour in slices of at most a second. A bus write goes first
 * to the behaviour's own Write, then to the generic number rule, and each accepted change is
 * followed by a zero-length Advance so the status bits match the new values. Free helpers parse
 * and format the ">hhhh" words and the decimal numbers that replies carry.
 */
#include "SimDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "SimModels.h"
#include "tables/EditRules.h"
#include "link/Codec.h"

namespace tarvo::sim {

namespace {

// Digit 4 bit 8. RaiseReread and FrontKeyChange set it, and an SW write that has it clear
// acknowledges it.
constexpr unsigned RereadBit = StatusBit(4, 8);
// The keyboard lock. An SW write can always set or clear it, and while it is set FrontKeyChange
// changes nothing.
constexpr unsigned KeyLockBit = StatusBit(4, 4);
// Largest value text between STX and ETX, mnemonic included.
constexpr size_t ReplyTextLimit = 12;

double Pow10(int d) { return std::pow(10.0, d); }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

bool Printable(const std::string& s)
{
    // The printable range here is 0x20 through 0x7A, so '{', '|' and '~' are refused as well.
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7A; });
}

}  // namespace

bool ParseHexWord(const std::string& text, unsigned& out)
{
    // Exactly five characters with a leading '>': ">1A2f" gives 0x1A2F, while ">1A2" and ">1A2F0"
    // fail. On failure `out` is left untouched.
    if (text.size() != 5 || text[0] != '>')
        return false;
    unsigned v = 0;
    for (size_t i = 1; i < 5; ++i) {
        const char c = text[i];
        if (!IsHexDigit(c))
            return false;
        // (c | 0x20) folds 'A'..'F' onto 'a'..'f', so 'C' and 'c' both give 12.
        const unsigned d = c <= '9' ? static_cast<unsigned>(c - '0') : static_cast<unsigned>((c | 0x20) - 'a' + 10);
        v = (v << 4) | d;
    }
    out = v;
    return true;
}

std::string HexWord(unsigned value)
{
    char buf[8];
    // Only the low 16 bits are kept, so 0x12345 becomes ">2345".
    std::snprintf(buf, sizeof buf, ">%04X", value & 0xFFFFu);
    return buf;
}

std::string FormatNumber(double value, int decimals)
{
    // Decimals outside 0..3 are clamped: -1 formats as an integer and 5 formats with three places.
    decimals = std::clamp(decimals, 0, 3);
    const double scale = Pow10(decimals);
    // Rounding can yield negative zero. With -0.04 and one decimal, round(-0.4) is -0, and the
    // check below turns it into 0 so that "%.1f" prints "0.0".
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0)
        rounded = 0;  // no "-0.0"
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    return buf;
}

SimDevice::SimDevice(const DeviceTypeInfo& type, int group, int unit, Rng& rng)
    : type_(type), group_(group), unit_(unit), rng_(rng), slots_(static_cast<size_t>(type.ParamCount))
{
    // Going from the last index down means a duplicate is overwritten by its earlier entry. With
    // "PV" at 3 and at 7, index 7 is stored first and then replaced by 3.
    for (int i = type.ParamCount - 1; i >= 0; --i)  // the first of equal names wins, as in the table
        indexOf_[type.Params[i].Mnemonic] = i;
    // The order matters. The defaults need indexOf_ for DecimalsOf, Init works on top of the
    // defaults, and the zero-length Advance sets the status bits before the first read.
    behaviour_ = MakeModel(type);
    SetDefaults();
    behaviour_->Init(*this);
    behaviour_->Advance(*this, 0);
}

SimDevice::~SimDevice() = default;

std::string SimDevice::Address() const
{
    // One character per digit: group 1 and unit 2 give "12".
    return std::string{static_cast<char>('0' + group_), static_cast<char>('0' + unit_)};
}

void SimDevice::SetDefaults()
{
    // Parameters that decide the decimals of others come first.
    std::vector<int> order;
    for (int i = 0; i < type_.ParamCount; ++i)
        order.push_back(i);
    // stable_partition moves "SN" and the type's decimals parameter to the front and keeps table
    // order elsewhere. DecimalsOf therefore reads their final values when the ranges of the rest
    // are worked out.
    std::stable_partition(order.begin(), order.end(), [this](int i) {
        const std::string m = type_.Params[i].Mnemonic;
        return m == "SN" || (type_.DecimalsParam && m == type_.DecimalsParam);
    });
    for (int i : order) {
        const ParamDesc& d = type_.Params[i];
        Slot& slot = slots_[static_cast<size_t>(i)];
        if (d.ValueKind == KindNumber) {
            double lo = 0, hi = 0;
            TableRange(i, lo, hi);
            double v = 0;
            // A missing default, or one outside the table range, falls back to zero clamped into
            // the range. A range of 5..50 gives 5.
            if (!PlausibleDefault(type_, d.Mnemonic, v) || v < lo || v > hi)
                v = std::clamp(0.0, lo, hi);
            // Choice parameters hold whole option numbers, so a fractional default is rounded up.
            if (d.HasChoices())
                v = std::ceil(v);
            slot.number = v;
        } else if (d.ValueKind == KindHexWord) {
            // Other text parameters keep an empty string unless II below or the behaviour's Init
            // sets them.
            slot.text = ">0000";
        }
    }
    const int ii = Index("II");
    if (ii >= 0 && type_.IdentCodes[0])
        slots_[static_cast<size_t>(ii)].text = type_.IdentCodes[0];
    // The status word starts at zero; Init and the first Advance build its bits.
    status_ = 0;
}

void SimDevice::AdvanceTo(double now)
{
    // A time at or before the current one changes nothing, so repeated calls are harmless.
    const double dt = now - now_;
    if (dt <= 0)
        return;
    // Steps of at most a second keep ramps, segment ends and alarms accurate; very long gaps
    // use at most a thousand steps.
    const int steps = static_cast<int>(std::min(1000.0, std::ceil(dt)));
    // The gap is split into equal slices. A dt of 2.5 gives 3 steps of about 0.833 s, and a dt of
    // 5000 is capped at 1000 steps of 5 s.
    const double h = dt / steps;
    for (int k = 0; k < steps; ++k) {
        now_ += h;
        behaviour_->Advance(*this, h);
    }
    // now_ is set exactly at the end, so adding up h leaves no rounding drift.
    now_ = now;
}

int SimDevice::Index(const std::string& mnemonic) const
{
    const auto it = indexOf_.find(mnemonic);
    return it == indexOf_.end() ? -1 : it->second;
}

int SimDevice::MatchPrefix(const std::string& text) const
{
    int best = -1;
    size_t bestLen = 0;
    for (int i = 0; i < type_.ParamCount; ++i) {
        const std::string m = type_.Params[i].Mnemonic;
        // Only a strictly longer match replaces the best one. The longest mnemonic that starts the
        // text therefore wins, and among equal lengths the first in the table wins. For "1PV23.4"
        // with both "1P" and "1PV" present, "1PV" is chosen.
        if (m.size() > bestLen && text.compare(0, m.size(), m) == 0) {
            best = i;
            bestLen = m.size();
        }
    }
    return best;
}

// ParamDecimals resolves the type's special decimal rules and can look up other parameters through
// Values.
int SimDevice::DecimalsOf(int index) const { return ParamDecimals(type_, index, Values()); }

ParamValueOf SimDevice::Values() const
{
    // The function captures `this` and reads the live store on each call, so it is valid only
    // while the device exists.
    return [this](const char* mnemonic) { return Num(mnemonic); };
}

void SimDevice::TableRange(int index, double& lo, double& hi) const
{
    const ParamDesc& d = type_.Params[index];
    // A table range of 0..0 means no limits.
    if (d.MinValue == 0 && d.MaxValue == 0) {
        // No limits in the table: anything a four-digit display with its decimals can show.
        lo = -9999;
        hi = 99999;
        return;
    }
    // Some types keep limits in display counts, others in units: a controller takes a value
    // that is inside either reading.
    const double s = Pow10(DecimalsOf(index));
    // Both readings are merged into one range. Limits 50..500 with one decimal give s = 10, lo =
    // min(50, 5) = 5 and hi = max(500, 50) = 500.
    lo = std::min<double>(d.MinValue, d.MinValue / s);
    hi = std::max<double>(d.MaxValue, d.MaxValue / s);
}

std::string SimDevice::ReadText(int index) const
{
    const ParamDesc& d = type_.Params[index];
    std::string text;
    // SW is always read from status_, never from its slot.
    if (std::string(d.Mnemonic) == "SW")
        text = StatusText();
    else if (d.ValueKind == KindNumber)
        text = FormatNumber(NumAt(index), DecimalsOf(index));
    else
        text = slots_[static_cast<size_t>(index)].text;
    // Mnemonic and value share 12 characters, so a two-letter mnemonic leaves 10. The min() makes
    // a mnemonic of 12 or more characters leave 0 instead of wrapping the unsigned subtraction.
    const size_t room = ReplyTextLimit - std::min(ReplyTextLimit, std::string(d.Mnemonic).size());
    if (text.size() > room)
        text.resize(room);
    return text;
}

bool SimDevice::Write(int index, const std::string& value)
{
    // A bad index returns false here, whereas Force throws.
    if (index < 0 || index >= type_.ParamCount)
        return false;
    const ParamDesc& d = type_.Params[index];
    if (std::string(d.Mnemonic) == "SW")
        return WriteStatus(value);
    // The behaviour judges the write first. Refused ends the write without the generic rule.
    const WriteOutcome special = behaviour_->Write(*this, index, value);
    bool accepted = special == WriteOutcome::Accepted;
    if (special == WriteOutcome::Unhandled)
        accepted = d.IsWritable() && d.ValueKind == KindNumber && WriteNumber(index, value);
    if (accepted)
        behaviour_->Advance(*this, 0);  // status bits follow at once
    return accepted;
}

bool SimDevice::WriteNumber(int index, const std::string& value)
{
    const ParamDesc& d = type_.Params[index];
    double v = 0;
    // Infinities and NaN are refused even when they parse.
    if (!ParseDecimal(value, v) || !std::isfinite(v))
        return false;
    // The limits come from the panels' editing rules, evaluated against this device's current
    // values.
    if (!AcceptsNumber(type_, index, v, Values()))
        return false;
    // Parameters with choices are stored as given. Others are rounded to what the display shows:
    // 23.456 with one decimal becomes 23.5.
    if (!d.HasChoices()) {
        const double s = Pow10(DecimalsOf(index));
        v = std::round(v * s) / s;  // the controller keeps what its display can show
    }
    SetNumAt(index, v);
    // Written runs before the Advance(0) in Write, so the behaviour can move its plant before the
    // status bits are recomputed.
    behaviour_->Written(*this, index);
    return true;
}

bool SimDevice::WriteStatus(const std::string& value)
{
    unsigned written = 0;
    if (!ParseHexWord(value, written))
        return false;
    const unsigned before = status_;
    // Only the keyboard lock and the behaviour's program bits take the written value. Every other
    // bit keeps its state.
    const unsigned programMask = KeyLockBit | behaviour_->ProgramBits(*this);
    status_ = (status_ & ~programMask) | (written & programMask);
    // Writing the re-read bit as 1 leaves it unchanged, and writing it as 0 clears it.
    if (!(written & RereadBit))
        status_ &= ~RereadBit;  // the re-read request is acknowledged
    // StatusWritten gets the old status and the raw written word. It can therefore react to
    // command bits, such as an alarm reset, that are not stored.
    behaviour_->StatusWritten(*this, before, written);
    behaviour_->Advance(*this, 0);
    return true;
}

void SimDevice::Force(int index, const std::string& value)
{
    // Scenario errors throw with a reason in the message, whereas bus writes only return false.
    if (index < 0 || index >= type_.ParamCount)
        throw std::invalid_argument("no such parameter");
    const ParamDesc& d = type_.Params[index];
    const std::string mnemonic = d.Mnemonic;
    if (mnemonic == "SW") {
        unsigned w = 0;
        if (!ParseHexWord(value, w))
            throw std::invalid_argument("status word must be '>' and four hex digits");
        // The whole word is replaced, including bits the behaviour owns. The Advance that follows
        // may recompute those.
        status_ = w;
        behaviour_->Advance(*this, 0);
        return;
    }
    if (d.ValueKind == KindNumber) {
        double v = 0;
        // There are no range or choice checks and no rounding to decimals. The value only has to
        // be finite and below 1e6 in magnitude.
        if (!ParseDecimal(value, v) || !std::isfinite(v) || std::fabs(v) >= 1e6)
            throw std::invalid_argument("'" + value + "' is not a number for " + mnemonic);
        SetNumAt(index, v);
        behaviour_->Written(*this, index);
        behaviour_->Advance(*this, 0);
        return;
    }
    if (d.ValueKind == KindHexWord) {
        // Hex word parameters get only a shape check: '>' followed by four printable characters,
        // which need not be hex digits.
        if (value.size() != 5 || value[0] != '>' || !Printable(value))
            throw std::invalid_argument(mnemonic + " takes '>' and four characters");
    } else if (value.size() + mnemonic.size() > ReplyTextLimit || !Printable(value)) {
        throw std::invalid_argument("text for " + mnemonic + " is too long or not printable");
    }
    slots_[static_cast<size_t>(index)].text = value;
    behaviour_->Written(*this, index);
    behaviour_->Advance(*this, 0);
}

double SimDevice::Num(const char* mnemonic) const
{
    const int i = Index(mnemonic);
    return i >= 0 ? NumAt(i) : 0.0;
}

void SimDevice::SetNum(const char* mnemonic, double value)
{
    const int i = Index(mnemonic);
    if (i >= 0)
        SetNumAt(i, value);
}

std::string SimDevice::Text(const char* mnemonic) const
{
    const int i = Index(mnemonic);
    if (i < 0)
        return {};
    // SW text comes from status_, as in ReadText, but only when the type has an SW parameter.
    if (std::string(mnemonic) == "SW")
        return StatusText();
    return slots_[static_cast<size_t>(i)].text;
}

void SimDevice::SetText(const char* mnemonic, const std::string& text)
{
    const int i = Index(mnemonic);
    if (i >= 0)
        slots_[static_cast<size_t>(i)].text = text;
}

std::string SimDevice::StatusText() const { return HexWord(status_); }

void SimDevice::SetStatusBits(unsigned mask, bool on)
{
    if (on)
        status_ |= mask;
    else
        status_ &= ~mask;
}

void SimDevice::RaiseReread() { status_ |= RereadBit; }

int SimDevice::FrontKeyChange()
{
    if (status_ & KeyLockBit)
        return -1;  // the front keys are locked
    std::vector<int> candidates;
    for (int i = 0; i < type_.ParamCount; ++i) {
        const ParamDesc& d = type_.Params[i];
        // The candidates are writable plain numbers without choices or cyclic meaning that the
        // behaviour also allows.
        if (d.IsWritable() && d.ValueKind == KindNumber && !d.HasChoices() && !d.IsCyclic() &&
            behaviour_->FrontKeyParam(*this, i))
            candidates.push_back(i);
    }
    if (candidates.empty())
        return -1;
    // rng_ is the same generator the plant draws from, so each call shifts the plant's later
    // random numbers.
    const int i = candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(rng_)];
    const double s = Pow10(DecimalsOf(i));
    double lo = 0, hi = 0;
    TableRange(i, lo, hi);
    const int counts = std::uniform_int_distribution<int>(1, 10)(rng_);
    // The step is 1 to 10 display counts: with one decimal and counts 3, the step is 0.3.
    const double step = counts / s;
    double v = NumAt(i) + (std::bernoulli_distribution(0.5)(rng_) ? step : -step);
    // A step that leaves the range is mirrored to the other side. 49.8 in 0..50 plus 0.5 gives
    // 50.3, so 49.3 is used instead, and the clamp catches a step too big for either side.
    if (v > hi || v < lo)
        v = NumAt(i) - (v - NumAt(i));
    SetNumAt(i, std::clamp(v, lo, hi));
    behaviour_->Written(*this, i);
    RaiseReread();
    return i;
}

bool SimDevice::SensorBroken(int input) const
{
    // Inputs are 1-based. Input 0 and anything past 16 read as unbroken.
    return input >= 1 && input < static_cast<int>(broken_.size()) && broken_[static_cast<size_t>(input)];
}

void SimDevice::SetSensorBroken(int input, bool broken)
{
    if (input >= 1 && input < static_cast<int>(broken_.size()))
        broken_[static_cast<size_t>(input)] = broken;
    // The recompute runs even when the input was out of range and nothing changed.
    behaviour_->Advance(*this, 0);
}

unsigned SimDevice::ForcedAlarms(int input) const
{
    // Out-of-range inputs read as no forced alarms.
    return input >= 1 && input < static_cast<int>(forced_.size()) ? forced_[static_cast<size_t>(input)] : 0;
}

void SimDevice::SetForcedAlarms(int input, unsigned bits)
{
    if (input >= 1 && input < static_cast<int>(forced_.size()))
        forced_[static_cast<size_t>(input)] = bits;
    behaviour_->Advance(*this, 0);
}

}  // namespace tarvo::sim
