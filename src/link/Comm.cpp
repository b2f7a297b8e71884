#include "link/Comm.h"

#include <climits>
#include <memory>

#include "link/LinkLog.h"

namespace tarvo {

namespace {

// Characters a data reply may carry between STX and ETX.
constexpr int ReplyTextBudget = 12;
constexpr uint8_t FirstPrintable = 0x20;
constexpr uint8_t LastPrintable = 0x7A;
constexpr size_t ListenBytes = 100;

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

}  // namespace

Comm::Comm(SharedBus& bus, PortSlot& port, std::string logPath)
    : bus_(bus), port_(port), logPath_(std::move(logPath)), clock_(LocalNow)
{
}

Comm::~Comm()
{
    if (thread_.joinable()) {
        Terminate();
        WaitFor();
    }
    CloseLog();
}

void Comm::Start()
{
    thread_ = std::thread([this] { ThreadBody(); });
}

bool Comm::Suspended() const
{
    std::lock_guard lock(stateMutex_);
    return suspended_;
}

void Comm::Resume()
{
    std::lock_guard lock(stateMutex_);
    suspended_ = false;
    wake_.notify_all();
}

void Comm::Terminate()
{
    std::lock_guard lock(stateMutex_);
    terminate_ = true;
    wake_.notify_all();
}

void Comm::WaitFor()
{
    if (thread_.joinable())
        thread_.join();
}

bool Comm::TerminateRequested() const
{
    std::lock_guard lock(stateMutex_);
    return terminate_;
}

void Comm::SuspendSelf()
{
    // The terminate test and the suspension are one step under the lock, and Terminate wakes
    // the thread, so a stop that comes in between cannot leave it asleep for good.
    std::unique_lock lock(stateMutex_);
    if (terminate_)
        return;
    suspended_ = true;
    wake_.wait(lock, [this] { return !suspended_ || terminate_; });
    suspended_ = false;
}

void Comm::ThreadBody()
{
    TARVO_LINK_LOG("communication thread started");
    OpenLog();
    while (!TerminateRequested()) {
        if (!RunPass())
            SuspendSelf();
    }
    CloseLog();
    TARVO_LINK_LOG("communication thread ended");
}

bool Comm::RunPass()
{
    const bool queueEmpty = bus_.QueueEmpty();
    if (!port_.Installed())
        return false;
    ++passes_;
    try {
        if (!queueEmpty && lineBusy_ == 0)
            Exchange();
        else
            Listen();
    } catch (...) {
        TARVO_LINK_LOG("communication thread: an exchange failed with an exception");
        if (errorReport_)
            errorReport_();
    }
    return true;
}

void Comm::Exchange()
{
    Bytes request;
    if (!bus_.PopFront(request))
        return;
    port_.Purge(true, true);
    port_.Purge(false, true);
    if (!port_.Write(request.data(), request.size())) {
        TARVO_LINK_LOG("a request could not be sent: the port refused the write");
        ++failedSends_;
        bus_.File(request, Bytes{LinkTimeout});
        LogFailedSend(request, LinkTimeout);
        return;
    }
    LogStamp();
    for (uint8_t b : request)
        LogByte(b);
    LogText(" > ");

    const uint8_t status = ReadReply();
    if (status != LinkOk)
        reply_.assign(1, status);
    bus_.File(request, reply_);
    LogFlush();
    // Whatever is left of a malformed reply is drained (and logged) at once.
    if (status == LinkFormat)
        Listen();
}

bool Comm::ReadByte(uint8_t& b) { return port_.Read(&b, 1) == 1; }

uint8_t Comm::ReadReply()
{
    reply_.clear();
    uint8_t b = 0;
    if (!ReadByte(b))
        return LinkTimeout;
    // Only the first byte loses its top bit.
    b &= 0x7F;
    LogByte(b);
    switch (b) {
        case STX:
            return ReadDataReply();
        case EOT:
        case ACK:
        case NAK:
            reply_.push_back(b);
            return LinkOk;
        default:
            return LinkProtocol;
    }
}

uint8_t Comm::ReadDataReply()
{
    reply_.push_back(STX);
    uint8_t check = 0;
    int budget = ReplyTextBudget;
    uint8_t b = 0;
    for (;;) {
        if (!ReadByte(b))
            return LinkTimeout;
        if (b == ETX) {
            LogByte(b);
            check ^= b;
            reply_.push_back(b);
            if (!ReadByte(b))
                return LinkTimeout;
            LogByte(b, '\r');
            check ^= b;
            if (check != 0)
                return LinkChecksum;
            reply_.push_back(b);
            return LinkOk;
        }
        LogByte(b);
        if (b < FirstPrintable || b > LastPrintable || budget == 0)
            return LinkFormat;
        check ^= b;
        reply_.push_back(b);
        --budget;
    }
}

void Comm::Listen()
{
    lineBusy_ = 0;
    port_.Purge(false, true);
    uint8_t heard[ListenBytes];
    const size_t n = port_.Read(heard, ListenBytes);
    lineBusy_ = static_cast<int>(n);
    if (n > 0) {
        LogStamp();
        for (size_t i = 0; i < n; ++i)
            LogByte(heard[i]);
        LogText("\r");
        LogFlush();
        silentListens_ = 0;
    } else {
        if (silentListens_ < INT_MAX)
            ++silentListens_;
        if (silentListens_ == 4 || silentListens_ == 5)
            lineBusy_ = 1;
    }
}

std::string Comm::PreviousLogPath(const std::string& logPath)
{
    const size_t slash = logPath.find_last_of('/');
    const size_t dot = logPath.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return logPath + ".1";
    return logPath.substr(0, dot) + ".1" + logPath.substr(dot);
}

void Comm::OpenLog()
{
    CloseLog();
    if (logPath_.empty())
        return;
    // The traffic that led to a restart or a network update is still there to be read.
    std::rename(logPath_.c_str(), PreviousLogPath(logPath_).c_str());
    log_ = std::fopen(logPath_.c_str(), "w+");
    if (!log_)
        return;
    const std::tm t = clock_();
    std::fprintf(log_, "LogFile > %d-%.2d-%.2d:", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    std::fflush(log_);
}

void Comm::CloseLog()
{
    if (log_)
        std::fclose(log_);
    log_ = nullptr;
}

void Comm::LogStamp()
{
    if (log_)
        LogStampAt(clock_());
}

void Comm::LogStampAt(const std::tm& t)
{
    if (log_)
        std::fprintf(log_, "\r%.2d:%.2d:%.2d > ", t.tm_hour, t.tm_min, t.tm_sec);
}

namespace {
bool SameSecond(const std::tm& a, const std::tm& b)
{
    return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour && a.tm_mday == b.tm_mday &&
           a.tm_mon == b.tm_mon && a.tm_year == b.tm_year;
}
}  // namespace

// While the port is away every send fails at once: one line a second records the outage
// without flooding the log.
void Comm::LogFailedSend(const Bytes& request, uint8_t code)
{
    if (!log_)
        return;
    const std::tm t = clock_();
    if (failLogged_ && SameSecond(t, lastFailLog_))
        return;
    failLogged_ = true;
    lastFailLog_ = t;
    LogStampAt(t);
    for (uint8_t b : request)
        LogByte(b);
    std::fprintf(log_, " > %d ", code);
    LogFlush();
}

void Comm::LogByte(uint8_t b, char after)
{
    if (log_)
        std::fprintf(log_, "%02X%c", b, after);
}

void Comm::LogText(const char* text)
{
    if (log_)
        std::fputs(text, log_);
}

// Each line is flushed as it ends, so the log can be followed while the program runs and
// nothing is lost if the program dies.
void Comm::LogFlush()
{
    if (!log_)
        return;
    std::fflush(log_);
    RotateLogIfFull();
}

// An unattended station must not fill its disk with traffic (the database could then no longer
// write measurements): past the limit the log moves aside and a new one begins, at a line end.
void Comm::RotateLogIfFull()
{
    if (log_ && std::ftell(log_) > logLimit_)
        OpenLog();
}

namespace {

std::mutex attachMutex;
int attachedPanels = 0;
std::unique_ptr<Comm> theComm;

}  // namespace

void CommAttach(Comm::ErrorReport report)
{
    std::lock_guard lock(attachMutex);
    if (attachedPanels++ == 0) {
        theComm = std::make_unique<Comm>(Bus(), PortHandle());
        theComm->SetErrorReport(std::move(report));
        theComm->Start();
    }
}

void CommDetach()
{
    std::lock_guard lock(attachMutex);
    if (attachedPanels == 0 || --attachedPanels > 0)
        return;
    theComm->Terminate();
    while (theComm->Suspended())
        theComm->Resume();
    theComm->WaitFor();
    theComm.reset();
}

Comm* TheComm() { return theComm.get(); }

bool CommResumeIfSuspended()
{
    Comm* comm = TheComm();
    if (!comm)
        return false;
    if (comm->Suspended())
        comm->Resume();
    return true;
}

}  // namespace tarvo
