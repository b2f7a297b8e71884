/*
 * Drives one controller through Scan, Init, Online and Offline, one polling pass at a time. Every
 * request put on the bus is mirrored in PendingReads or PendingWrites as the request bytes plus
 * one trailing tag byte holding the parameter index. PollDevice completes writes before reads, and
 * only when both queues are empty does it run the idle pass that queues the next round. Answers
 * are taken from the bus by request bytes, stored into ValueTexts, Values and the by-mnemonic
 * maps, and reported to the panel through the On... hooks. Both queues share NoReplyCount, which
 * any answer resets, and ErrorCount, which only a good answer resets.
 */
#include "device/DeviceCore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>

#include "device/ConfigFile.h"
#include "device/DeviceLog.h"
#include "device/Operator.h"
#include "link/Comm.h"

namespace tarvo {

namespace {

// The reference TextOf returns for an unknown mnemonic; it is static so that the reference stays
// valid after the call.
const std::string kEmpty;

// The tag is stored as one byte, so an entry holds only the low eight bits of the index.
Bytes WithTag(const Bytes& request, int tag)
{
    Bytes entry = request;
    entry.push_back(static_cast<uint8_t>(tag));
    return entry;
}

// Strips the tag byte again; every entry carries at least its tag, so the entry is never empty
// here.
Bytes RequestOf(const Bytes& entry) { return Bytes(entry.begin(), entry.end() - 1); }

int TagOf(const Bytes& entry) { return entry.back(); }

// Empty until SetValueClock is given a function; ValueClockMs then uses steady_clock.
MsClock valueClock;

}  // namespace

void SetValueClock(MsClock clock) { valueClock = std::move(clock); }

// The epoch of steady_clock is unspecified, so only the difference between two readings means
// anything, as in FreshValue's age check.
int64_t ValueClockMs()
{
    if (valueClock)
        return valueClock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string FormatWriteValue(double value)
{
    // printf rounds an exact tie (12.25) to even; the controllers expect it rounded away from
    // zero (12.3). Ties are only possible when value * 10 is exact.
    const double tenths = value * 10.0;
    // fma gives the rounding error of value * 10, so zero means tenths is exact. For 12.25, tenths
    // is 122.5 with a fraction of 0.5, and std::round, which rounds halves away from zero, makes
    // it 123, so 12.3 is printed.
    if (std::fma(value, 10.0, -tenths) == 0.0 && std::fabs(tenths - std::trunc(tenths)) == 0.5)
        value = std::round(tenths) / 10.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    std::string s = buf;
    // Small negatives such as -0.04 print as "-0.0"; the controller gets a plain zero instead.
    if (s == "-0.0")
        s = "0.0";
    return s;
}

// Addresses above 9 are ignored and the defaults of 0 kept, so each part stays one digit; group 1,
// unit 2 logs as "12". The identification read goes first on the bus, tagged 0, while State keeps
// its default of Scan.
DeviceCore::DeviceCore(uint8_t group, uint8_t unit, const ParamDesc* params, int count)
    : ValueTexts(static_cast<size_t>(count)), Values(static_cast<size_t>(count), 0.0f), params_(params), count_(count)
{
    CommAttach(ReportThreadError);
    if (group <= 9)
        AddrGroup = group;
    if (unit <= 9)
        AddrUnit = unit;
    qCDebug(lcDevice, "%d%d: Scan, identification asked", AddrGroup, AddrUnit);
    const Bytes ident = IdentificationRequest();
    Bus().PushFront(ident);
    PendingReads.push_front(WithTag(ident, 0));
}

DeviceCore::~DeviceCore() { CommDetach(); }

int DeviceCore::ParamCount() const { return count_; }

const ParamDesc& DeviceCore::GetParamDesc(int index) const { return params_[index]; }

// Without an override no code is accepted, so identification always ends in the operator's
// question.
bool DeviceCore::IsMyIdentity() const { return false; }

Bytes DeviceCore::IdentificationRequest() const { return BuildReadRequest(AddrGroup, AddrUnit, params_[0].Mnemonic); }

// Linear search: the first matching row wins, and -1 marks an unknown mnemonic.
int DeviceCore::IndexOf(const std::string& mnemonic) const
{
    for (int i = 0; i < ParamCount(); ++i)
        if (mnemonic == GetParamDesc(i).Mnemonic)
            return i;
    return -1;
}

const std::string& DeviceCore::TextOf(const std::string& mnemonic) const
{
    const int i = IndexOf(mnemonic);
    return i < 0 ? kEmpty : ValueTexts[static_cast<size_t>(i)];
}

// `value` is left untouched when no fresh number exists.
bool DeviceCore::FreshValue(const std::string& mnemonic, int64_t maxAgeMs, float& value) const
{
    const std::optional<float> fresh = View().FreshValue(mnemonic, maxAgeMs);
    if (!fresh)
        return false;
    value = *fresh;
    return true;
}

// An unknown mnemonic gives 0, which cannot be told from a stored zero.
float DeviceCore::ValueOf(const std::string& mnemonic) const
{
    const int i = IndexOf(mnemonic);
    return i < 0 ? 0.0f : Values[static_cast<size_t>(i)];
}

// Only one queue is worked per pass: outstanding writes hold back reads, and new reads are queued
// only when both queues are empty and the device is in Init or Online. The lamp is switched off
// first and back on only by a good answer in this pass. An exception from any step becomes an
// operator message, and the resume call is made on every pass.
void DeviceCore::PollDevice()
{
    SetCommLed(false);
    try {
        if (!PendingWrites.empty())
            CompleteWrites();
        else if (!PendingReads.empty())
            CompleteReads();
        else if (State == StateInit || State == StateOnline)
            IdlePass();
    } catch (const std::exception& e) {
        Op().Message(e.what(), "ERROR", BoxIcon::Error);
    }
    if (!CommResumeIfSuspended())
        Op().Message("Thread Resume Error", "ERROR", BoxIcon::Error);
}

// An entry whose answer is not there yet: counted, and dropped on the eleventh pass.
// Returns true when it was dropped.
bool DeviceCore::DropWhenNoReply(std::deque<Bytes>& queue)
{
    if (++NoReplyCount <= NoReplyLimit)
        return false;
    NoReplyCount = 0;
    qCDebug(lcDevice, "%d%d: no answer from the communication thread within %d passes, request dropped", AddrGroup,
            AddrUnit, NoReplyLimit);
    // Only the front entry goes; the rest of the queue is tried on the next pass.
    queue.pop_front();
    SetLabel("Comm. thread error", true);
    return true;
}

// Works the write queue front to back and stops at the first entry without an answer, so writes
// complete in queue order. ACK and NAK both count as an answer from the controller; anything else
// is a failed transaction.
void DeviceCore::CompleteWrites()
{
    while (!PendingWrites.empty()) {
        const Bytes entry = PendingWrites.front();
        const Bytes request = RequestOf(entry);
        const int tag = TagOf(entry);
        const Bytes answer = Bus().TakeReply(request);
        if (answer.empty()) {
            DropWhenNoReply(PendingWrites);
            return;
        }
        NoReplyCount = 0;
        PendingWrites.pop_front();
        // Tags beyond the table get an empty caption.
        const char* caption = tag < ParamCount() ? GetParamDesc(tag).Caption : "";
        uint8_t status = LinkOk;
        if (answer[0] == ACK || answer[0] == NAK) {
            ErrorCount = 0;
            SetCommLed(true);
            // Read back what the controller now holds (with any rounding it applied): values
            // that are not read cyclically would otherwise show the old one until the next Init.
            if (answer[0] == ACK && tag != 1 && tag < ParamCount())
                ReadParam(tag);
            // Writes to row 1, the status word (including those IdlePass queues), are neither read
            // back here nor announced.
            if (tag != 1)
                Op().Message(answer[0] == ACK ? "Parametar promenjen!!!" : "Vrednost parametra nije u redu", caption);
        } else {
            status = LinkTimeout;
            // With a budget of 50, failures 1 to 50 are retried at the front and the 51st gives
            // up, so a request is sent at most 51 times. The count is shared with reads and other
            // requests.
            if (++ErrorCount <= RetryBudget) {
                Bus().PushFront(request);
                PendingWrites.push_front(entry);
            } else {
                qCDebug(lcDevice, "%d%d: write of %s failed %d times (status %d), given up", AddrGroup, AddrUnit,
                        tag < ParamCount() ? GetParamDesc(tag).Mnemonic : "?", RetryBudget + 1, answer[0]);
                ErrorCount = 0;
                FallBackToInit();
                Op().Message("Parametar nije promenjen, uredjaj se ne odaziva!!!", caption);
            }
        }
        ShowStatus(status);
    }
}

// Unlike writes, failed reads are retried at the back, behind the rest of the round. In Scan a
// failure is not counted: the identification is simply asked again.
void DeviceCore::CompleteReads()
{
    while (!PendingReads.empty()) {
        const Bytes entry = PendingReads.front();
        const Bytes request = RequestOf(entry);
        const int tag = TagOf(entry);
        const Bytes answer = Bus().TakeReply(request);
        if (answer.empty()) {
            // An identification that got lost must not leave a scanning device silent for ever.
            if (DropWhenNoReply(PendingReads) && tag == 0 && State == StateScan)
                RepeatIdentification();
            return;
        }
        NoReplyCount = 0;
        PendingReads.pop_front();
        const ParamDesc& desc = GetParamDesc(tag);
        // Only the reply's status and, when hasValue is set, its text and number are used below.
        const ReadReply reply =
            ParseReadReply(answer, desc.Mnemonic, desc.ValueKind, desc.MinValue, desc.MaxValue, desc.HasChoices());
        uint8_t status = reply.status;
        if (status == LinkOk) {
            ErrorCount = 0;
            SetCommLed(true);
            // A good reply without a value stores nothing and leaves the previous text and number
            // in place.
            if (reply.hasValue)
                Store(tag, reply.text, reply.number);
            if (tag == 0 && State == StateScan) {
                // Only a code carried by this reply proves the type; an earlier answer's text does not.
                if (reply.hasValue) {
                    status = IdentificationOutcome();
                } else {
                    qCDebug(lcDevice, "%d%d: identification answered without a code, asked again", AddrGroup, AddrUnit);
                    RepeatIdentification();
                }
            }
        } else if (State != StateScan) {
            if (++ErrorCount <= RetryBudget) {
                Bus().PushBack(request);
                PendingReads.push_back(entry);
            } else {
                qCDebug(lcDevice, "%d%d: read of %s failed %d times (%s), given up", AddrGroup, AddrUnit, desc.Mnemonic,
                        RetryBudget + 1, StatusName(status));
                ErrorCount = 0;
                FallBackToInit();
            }
        } else {
            qCDebug(lcDevice, "%d%d: identification not answered (%s), asked again", AddrGroup, AddrUnit,
                    StatusName(status));
            RepeatIdentification();
        }
        // The label shows the outcome of the last answer taken; IdentificationOutcome may have
        // turned it into LinkOffline.
        ShowStatus(status);
    }
}

// Only Online falls back: in Init a given-up read simply drops out. Queuing the reads in Init
// reads every row again.
void DeviceCore::FallBackToInit()
{
    if (State != StateOnline)
        return;
    qCDebug(lcDevice, "%d%d: Online -> Init (the controller stopped answering)", AddrGroup, AddrUnit);
    State = StateInit;
    QueueCyclicReads();
}

// The text is kept for every kind, but the number and its read time only for KindNumber rows, so
// DeviceValues sees numbers only. The number is narrowed to float.
void DeviceCore::Store(int index, const std::string& text, double number)
{
    const ParamDesc& desc = GetParamDesc(index);
    ValueTexts[static_cast<size_t>(index)] = text;
    TextByMnemonic[desc.Mnemonic] = text;
    if (desc.ValueKind == KindNumber) {
        const float v = static_cast<float>(number);
        Values[static_cast<size_t>(index)] = v;
        ValueByMnemonic[desc.Mnemonic] = v;
        ReadAtByMnemonic[desc.Mnemonic] = ValueClockMs();
    }
    OnValueStored(index);
}

// An accepted code moves the device to Init with every row queued. Otherwise the device stays in
// Scan with no identification outstanding, so PollDevice does nothing for it until the operator
// answers.
uint8_t DeviceCore::IdentificationOutcome()
{
    if (IsMyIdentity()) {
        qCDebug(lcDevice, "%d%d: identification \"%s\" accepted, Scan -> Init", AddrGroup, AddrUnit,
                ValueTexts[0].c_str());
        State = StateInit;
        QueueCyclicReads();
        return LinkOk;
    }
    const std::string text = "Identifikacija uredjaja sa adresom " + std::to_string(AddrGroup) + "." +
                             std::to_string(AddrUnit) + " nije odgovarajuca:" + ValueTexts[0] +
                             "; Zelite li da pokusate ponovo ???";
    // Only this device waits for the answer (in Scan, with nothing outstanding); the bus and
    // the other devices go on meanwhile. One question at a time.
    if (awaitingAnswer_)
        return LinkOk;
    qCDebug(lcDevice, "%d%d: identification \"%s\" is not this type's, the operator is asked", AddrGroup, AddrUnit,
            ValueTexts[0].c_str());
    awaitingAnswer_ = true;
    // The callback holds a weak copy of alive_, so an answer that arrives after the device is
    // destroyed never reaches this.
    const std::weak_ptr<char> alive = alive_;
    AskOkCancelLater(text, "", BoxIcon::Warning, [this, alive](Answer answer) {
        if (!alive.expired())
            IdentificationAnswered(answer);
    });
    // Answered at once (outside a tick), Cancel has already taken the device off line.
    return State == StateOffline ? LinkOffline : LinkOk;
}

// If the device left Scan meanwhile, the answer is dropped. Ok asks again at the back of the
// queue; Cancel takes the device Offline and re-enables the Scan item, which leads back through
// Scan1.
void DeviceCore::IdentificationAnswered(Answer answer)
{
    awaitingAnswer_ = false;
    if (State != StateScan)
        return;
    if (answer == Answer::Ok) {
        qCDebug(lcDevice, "%d%d: identification \"%s\" is not this type's, asked again", AddrGroup, AddrUnit,
                ValueTexts[0].c_str());
        RepeatIdentification();
        return;
    }
    qCDebug(lcDevice, "%d%d: identification \"%s\" is not this type's, Scan -> Offline", AddrGroup, AddrUnit,
            ValueTexts[0].c_str());
    State = StateOffline;
    SetScanEnabled(true);
    ShowStatus(LinkOffline);
}

// Asked at the back of the bus, unlike Scan1 and the constructor, so requests already waiting
// there go first.
void DeviceCore::RepeatIdentification()
{
    const Bytes ident = IdentificationRequest();
    Bus().PushBack(ident);
    PendingReads.push_back(WithTag(ident, 0));
}

// Restarts identification at the front of the bus and disables the Scan item until a Cancel
// re-enables it. Entries already queued stay in PendingReads behind it.
void DeviceCore::Scan1()
{
    qCDebug(lcDevice, "%d%d: Scan, identification asked", AddrGroup, AddrUnit);
    State = StateScan;
    const Bytes ident = IdentificationRequest();
    Bus().PushFront(ident);
    PendingReads.push_front(WithTag(ident, 0));
    SetScanEnabled(false);
}

void DeviceCore::IdlePass()
{
    const std::string& word = ValueTexts[1];
    // A status word never read counts as all zero digits, so polling goes on and the next
    // "SW" read repairs it.
    if (StatusWord::Digit(word, 4) & 8) {
        StatusClearMask[3] |= 8;
        StatusWritePending = true;
        if (State == StateOnline)
            qCDebug(lcDevice, "%d%d: Online -> Init (the status word asks for a re-read)", AddrGroup, AddrUnit);
        State = StateInit;
    } else {
        if (State != StateOnline)
            qCDebug(lcDevice, "%d%d: Init -> Online", AddrGroup, AddrUnit);
        State = StateOnline;
    }
    // The new word is composed from the controller's own: without a complete one the write
    // would overwrite bits nobody asked to change, so it waits for the next "SW" read.
    if (StatusWritePending && word.size() >= 5) {
        StatusWritePending = false;
        // The masks are emptied right after composing, so bit commands given later wait for the
        // next write.
        const std::string next = StatusWord::Compose(word, StatusSetMask, StatusClearMask);
        for (int n = 0; n < 4; ++n)
            StatusSetMask[n] = StatusClearMask[n] = 0;
        const Bytes request = BuildWriteRequest(AddrGroup, AddrUnit, AddressOwn, GetParamDesc(1).Mnemonic, next);
        // The status write goes to the front of the bus but to the back of PendingWrites, tagged
        // 1.
        Bus().PushFront(request);
        PendingWrites.push_back(WithTag(request, 1));
    }
    QueueCyclicReads();
}

// Replies are filed under their request, so a read queued twice gets one answer for two
// entries, and the entry left over would hold the device up until the no-answer limit.
bool DeviceCore::ReadPending(const Bytes& request) const
{
    // Matches entries exactly one byte longer than the request, whatever their tag.
    for (const Bytes& entry : PendingReads)
        if (entry.size() == request.size() + 1 && std::equal(request.begin(), request.end(), entry.begin()))
            return true;
    return false;
}

void DeviceCore::QueueCyclicReads()
{
    for (int i = 0; i < ParamCount(); ++i) {
        const ParamDesc& desc = GetParamDesc(i);
        if (!desc.IsCyclic() && State != StateInit)
            continue;
        const Bytes request = BuildReadRequest(AddrGroup, AddrUnit, desc.Mnemonic);
        // A fall-back to Init leaves retries outstanding; they are read in their turn.
        if (ReadPending(request))
            continue;
        Bus().PushBack(request);
        PendingReads.push_back(WithTag(request, i));
    }
}

// Only writes to the device's own address are tracked; with another address mode the request is
// sent and nothing in this class takes its answer. EditIndex is set even by writes that bypass the
// editor, so WriteEditedValue targets the last written row.
void DeviceCore::WriteParam(int index, const std::string& value, int addressMode, bool hexWord, bool atBack)
{
    EditIndex = index;
    const char* mnemonic = GetParamDesc(index).Mnemonic;
    const Bytes request = hexWord ? BuildHexWordWriteRequest(AddrGroup, AddrUnit, addressMode, mnemonic, value)
                                  : BuildWriteRequest(AddrGroup, AddrUnit, addressMode, mnemonic, value);
    if (atBack)
        Bus().PushBack(request);
    else
        Bus().PushFront(request);
    if (addressMode == AddressOwn)
        PendingWrites.push_back(WithTag(request, index));
}

void DeviceCore::ReadParam(int index)
{
    const Bytes request = BuildReadRequest(AddrGroup, AddrUnit, GetParamDesc(index).Mnemonic);
    if (ReadPending(request))
        return;
    Bus().PushBack(request);
    PendingReads.push_back(WithTag(request, index));
}

// Numbers go out through FormatWriteValue: an EditValue of 12.25f becomes "12.3". Hex-word rows
// send hexText unchanged through the hex builder.
void DeviceCore::WriteEditedValue(int addressMode, const std::string& hexText)
{
    const int index = EditIndex;
    if (GetParamDesc(index).ValueKind != KindHexWord)
        WriteParam(index, FormatWriteValue(EditValue), addressMode);
    else
        WriteParam(index, hexText, addressMode, true);
}

std::string DeviceCore::SaveConfiguration(const QString& path) const
{
    const std::string reason = config::Save(path, ValueTexts);
    if (reason.empty())
        return {};
    return "Konfiguracioni fajl " + path.toStdString() + " nije sacuvan: " + reason;
}

std::string DeviceCore::LoadConfiguration(const QString& path)
{
    std::vector<std::string> lines;
    const config::Problem problem = config::Read(path, params_, count_, ValueTexts[0], lines);
    if (problem.kind != config::Problem::None)
        return config::Describe(path, problem);
    std::vector<Bytes> requests;
    for (const config::Write& w : config::PlanWrites(lines, params_, count_, Values)) {
        requests.push_back(BuildWriteRequest(AddrGroup, AddrUnit, AddressOwn, params_[w.index].Mnemonic, w.value));
        PendingWrites.push_back(WithTag(requests.back(), w.index));
    }
    Bus().PushFrontEach(requests);
    return {};
}

void DeviceCore::SetStatusBits(int digit, int bits)
{
    // Digits 1 to 4 map to mask slots 0 to 3. Nothing is sent until IdlePass has a complete status
    // word.
    StatusSetMask[digit - 1] |= static_cast<uint8_t>(bits);
    StatusWritePending = true;
}

void DeviceCore::ClearStatusBits(int digit, int bits)
{
    StatusClearMask[digit - 1] |= static_cast<uint8_t>(bits);
    StatusWritePending = true;
}

// LinkOk hides the label; any other code shows its name.
void DeviceCore::ShowStatus(uint8_t status)
{
    shownStatus_ = status;
    SetLabel(StatusName(status), status != LinkOk);
}

// The fields are updated before the hook, so the accessors already give the new state inside it.
void DeviceCore::SetLabel(const std::string& text, bool visible)
{
    labelText_ = text;
    labelVisible_ = visible;
    OnStatusLabel(text, visible);
}

void DeviceCore::SetCommLed(bool on)
{
    commLed_ = on;
    OnCommLed(on);
}

void DeviceCore::SetScanEnabled(bool enabled)
{
    scanEnabled_ = enabled;
    OnScanEnabled(enabled);
}

}  // namespace tarvo
