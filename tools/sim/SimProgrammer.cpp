/*
 * Runs a setpoint programmer for a simulated device: rise to l1, hold for t1 minutes, move to l2,
 * hold for t2 minutes, then chain to another program or stop. Each program number has its own
 * profile, and the profile shown on the device's parameters is copied in and out by Load and Save.
 * Init must run before the other calls. Command starts, holds and stops the run, Advance moves sp_
 * through segments 0 to 3, and RemainingMinutes and StatusText report on the run.
 */
#include "SimProgrammer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "SimDevice.h"

namespace tarvo::sim {

namespace {

// The program parameters in the store and their profile fields.
struct Field {
    const char* mnemonic;
    // A member pointer lets the one Fields table drive both Load and Save.
    double ProgramProfile::*value;
};
const Field Fields[] = {{"r1", &ProgramProfile::r1}, {"l1", &ProgramProfile::l1}, {"t1", &ProgramProfile::t1},
                        {"r2", &ProgramProfile::r2}, {"l2", &ProgramProfile::l2}, {"t2", &ProgramProfile::t2}};

// The cast truncates and the clamp keeps the index valid: PN 0 gives 1, 2.7 gives 2, and 12 gives
// 8.
int ProgramNumber(const SimDevice& dev) { return std::clamp(static_cast<int>(dev.Num("PN")), 1, 8); }

void Load(SimDevice& dev, const ProgramProfile& p)
{
    for (const Field& f : Fields)
        dev.SetNum(f.mnemonic, p.*f.value);
    dev.SetNum("EN", p.end);
}

void Save(const SimDevice& dev, ProgramProfile& p)
{
    for (const Field& f : Fields)
        p.*f.value = dev.Num(f.mnemonic);
    p.end = static_cast<int>(dev.Num("EN"));
}

// Only the low four bits are used, so 10 gives 'A' and 17 gives '1'.
char Hex(int v) { return "0123456789ABCDEF"[v & 0xF]; }

}  // namespace

// If program 1 holds l1 = 60 and t1 = 10, then program 3 (n = 2) gets l1 = 80, l2 = 100 and t1 =
// 20.
void Programmer::Init(SimDevice& dev)
{
    // Program 1 comes from the store's starting values; the others climb higher and hold longer.
    Save(dev, programs_[0]);
    for (size_t n = 1; n < programs_.size(); ++n) {
        ProgramProfile& p = programs_[n];
        p = programs_[0];
        p.l1 = programs_[0].l1 + 10.0 * static_cast<double>(n);
        p.l2 = p.l1 + 20.0;
        p.t1 = programs_[0].t1 + 5.0 * static_cast<double>(n);
    }
    program_ = shown_ = ProgramNumber(dev);
    Load(dev, programs_[static_cast<size_t>(shown_ - 1)]);
    sp_ = dev.Num("SP");
}

void Programmer::StoreEdited(SimDevice& dev) { Save(dev, programs_[static_cast<size_t>(shown_ - 1)]); }

// Saves into the old slot before PN is read again, so edits to the program that was shown are kept
// when the selection moves.
void Programmer::Select(SimDevice& dev)
{
    Save(dev, programs_[static_cast<size_t>(shown_ - 1)]);
    shown_ = ProgramNumber(dev);
    Load(dev, programs_[static_cast<size_t>(shown_ - 1)]);
}

// Run from Idle starts a new process: it saves edits, takes the selected program, counts up the
// process number and ramps from pv. Run in any other state only resumes. Returns false for unknown
// codes and for a hold while idle.
bool Programmer::Command(SimDevice& dev, int pc, double pv)
{
    switch (pc) {
        case Idle:
            state_ = Idle;
            return true;
        case Run:
            if (state_ == Idle) {
                StoreEdited(dev);
                program_ = ProgramNumber(dev);
                // Counts up and wraps from 9999 back to 1.
                processNumber_ = processNumber_ >= 9999 ? 1 : processNumber_ + 1;
                sp_ = pv;  // the profile starts from the measured value
                StartSegment(0);
            }
            state_ = Run;
            autoHoldBack_ = false;
            return true;
        case Hold:
        case HoldBack:
        case Pause:
            if (state_ == Idle)
                return false;  // nothing runs that could be held
            // Takes the command code as the state, so the codes and the State values must agree.
            state_ = static_cast<State>(pc);
            autoHoldBack_ = false;
            return true;
        default:
            return false;
    }
}

// Applies only during the two holds. A negative entry becomes 0, and minutes are stored as
// seconds.
void Programmer::SetRemainingMinutes(double minutes)
{
    if (state_ != Idle && (segment_ == 1 || segment_ == 3))
        remaining_ = std::max(0.0, minutes) * 60.0;
}

// Holds count their minutes down in seconds. Ramps keep 0, because their time follows from the
// rate.
void Programmer::StartSegment(int segment)
{
    segment_ = segment;
    const ProgramProfile& p = Running_();
    if (segment == 1)
        remaining_ = p.t1 * 60.0;
    else if (segment == 3)
        remaining_ = p.t2 * 60.0;
    else
        remaining_ = 0;
}

void Programmer::Advance(double dt, double pv, double holdLow, double holdHigh)
{
    // A HoldBack set by a command stays until another command, while one set automatically clears
    // once the value catches up.
    if (state_ == Idle || state_ == Hold || state_ == Pause || (state_ == HoldBack && !autoHoldBack_))
        return;
    // Hold-back: the profile waits while the measured value lags too far behind it.
    const bool lagging = (holdLow > 0 && pv < sp_ - holdLow) || (holdHigh > 0 && pv > sp_ + holdHigh);
    if (lagging) {
        state_ = HoldBack;
        autoHoldBack_ = true;
        return;
    }
    if (state_ == HoldBack) {
        state_ = Run;
        autoHoldBack_ = false;
    }
    // Leftover time carries across segment ends, so one large dt can pass several segments in one
    // call.
    while (dt > 0 && state_ == Run) {
        const ProgramProfile& p = Running_();
        if (segment_ == 0 || segment_ == 2) {
            const double level = segment_ == 0 ? p.l1 : p.l2;
            const double rate = (segment_ == 0 ? p.r1 : p.r2) / 60.0;
            // Rates are per minute. With sp_ at 20, l1 at 60 and r1 at 2, the ramp needs 40 /
            // (2/60) = 1200 s. A rate of 0 or less jumps to the level at once.
            const double need = rate > 0 ? std::fabs(level - sp_) / rate : 0.0;
            if (need > dt) {
                sp_ += (level > sp_ ? 1 : -1) * rate * dt;
                return;
            }
            sp_ = level;
            dt -= need;
            StartSegment(segment_ + 1);
        } else {
            if (remaining_ > dt) {
                remaining_ -= dt;
                return;
            }
            dt -= remaining_;
            remaining_ = 0;
            if (segment_ == 1) {
                StartSegment(2);
            } else if (p.end >= 1 && p.end <= 8) {
                program_ = p.end;  // chained: the same process goes on with another program
                StartSegment(0);
            } else {
                state_ = Idle;
            }
        }
    }
}

int Programmer::RemainingMinutes() const
{
    if (state_ == Idle)
        return 0;
    double seconds = remaining_;
    if (segment_ == 0 || segment_ == 2) {
        const ProgramProfile& p = Running_();
        const double level = segment_ == 0 ? p.l1 : p.l2;
        const double rate = (segment_ == 0 ? p.r1 : p.r2) / 60.0;
        seconds = rate > 0 ? std::fabs(level - sp_) / rate : 0.0;
    }
    // The 1e-6 keeps exactly 120 s at 2 minutes, while 121 s shows 3. The result is capped at
    // 9999.
    return std::min(9999, static_cast<int>(std::ceil(seconds / 60.0 - 1e-6)));
}

// Builds ">0" followed by three hex digits. When idle these are '0', the selected program and '0',
// so program 3 gives ">0030". When running they are the segment, the running program and the state
// value.
std::string Programmer::StatusText(int selectedProgram) const
{
    std::string s = ">0";
    if (state_ == Idle) {
        s += '0';
        s += Hex(selectedProgram);
        s += '0';
    } else {
        s += Hex(segment_);
        s += Hex(program_);
        s += Hex(state_);
    }
    return s;
}

}  // namespace tarvo::sim
