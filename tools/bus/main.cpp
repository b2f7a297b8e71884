// tarvo-bus: talks to the controllers on the bus directly, for technicians commissioning a
// bus. It runs the program's own link (the communication thread, the request queue, the frame
// codec and the traffic log) on the given port.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CommandLine.h"
#include "device/ConfigFile.h"
#include "device/DeviceLog.h"
#include "device/Operator.h"
#include "link/Codec.h"
#include "link/Comm.h"
#include "link/Port.h"
#include "tables/TypeTable.h"

using namespace tarvo;

namespace {

// A command-line tool that sends one command to the controllers on the bus and prints the outcome,
// using the program's own link. main sets up the command line and Parse turns it into Args.
// ParseCommand then checks the command in full before Run opens the port and builds a Session,
// whose Comm thread drains the process-wide queue. Each command queues requests and then collects
// replies by handing Collect the same request bytes. Save and load first identify the controller
// by its "II" reply to pick its type table, then read its parameters and either write a file or
// plan and push writes. Usage holds the help text, which is printed on --help and when no argument
// is given.
const char* const Usage = R"(Usage: tarvo-bus --port PORT [--baud-index N] [--log FILE] COMMAND

Commands:
  scan [FIRST LAST]          ask every address (00 to 99, or FIRST to LAST) for its
                             identification "II"; prints one line per address that answers,
                             e.g. "11 >3201"; a garbled answer shows the failure, e.g.
                             "23 CHESK_SUM"
  read GU MNEMONIC           prints the value text of parameter MNEMONIC at address GU, or
                             the failure (TIME_OUT, CHESK_SUM, MNEMONIK, PROTOKOL, FORMAT)
  write GU MNEMONIC VALUE [--group | --network]
                             sets the parameter; prints ACK, NAK or the failure. With --group
                             every device of group G, with --network every device gets it,
                             and none answers. A value such as ">0008" goes out as given.
  save GU FILE               reads every parameter of the controller at GU (its type comes
                             from its identification) and writes FILE: one value text per
                             line in table order, as the program's "Zapamti" does; the file
                             is written complete or not at all
  load GU FILE               checks the whole FILE first (one line per parameter, line 1 the
                             controller's identification code, a number on every writable
                             line), then writes every writable parameter whose value differs
                             from the controller's, as the program's "Ucitaj" does: all
                             pushed to the front of the queue in table order (the last goes
                             out first), answers printed in table order, e.g. "1SP 31.5 ACK".
                             A bad file writes nothing.

Options:
  --port PORT         "COMn" (/dev/ttyS(n-1)), a device name such as ttyUSB0, or a path
  --baud-index N      speed: 0=1200 1=2400 2=4800 3=9600 (default) 4=14400 5=19200
                      6=28800 7=57600
  --log FILE          traffic log (default: serial_log.txt in the current folder;
                      --log "" for none)
  --help              this text
  --version           the program's version

GU is a two-digit address: group digit and unit digit, 00 to 99.
Exit status: 0 on success (scan: at least one device answered; load: every write
acknowledged), 1 when the bus, the port or the file failed, 2 for a usage error.
)";

// Thrown for anything wrong in the command or its arguments; main catches only this type and
// reports it through the command line's Fail, so any other exception leaves main uncaught.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The command line after its own checks; the defaults here apply when --baud-index or --log is
// absent.
struct Args {
    std::string port;
    int baudIndex = 3;
    std::string logPath = "serial_log.txt";
    // AddressOwn, AddressGroup or AddressNetwork, taken from --group or --network; ParseCommand
    // allows the last two only with write.
    int mode = AddressOwn;
    std::vector<std::string> words;  // command and its arguments
};

// Two decimal digits, each 0 to 9, as ParseAddress produces them.
struct Address {
    uint8_t group = 0;
    uint8_t unit = 0;
};

Address ParseAddress(const std::string& s)
{
    // Exactly two ASCII digits: "7", "123" and "1a" are rejected. The cast to unsigned char keeps
    // isdigit defined for bytes above 0x7F.
    if (s.size() != 2 || !std::isdigit(static_cast<unsigned char>(s[0])) ||
        !std::isdigit(static_cast<unsigned char>(s[1])))
        throw UsageError("bad address '" + s + "': give two digits, 00 to 99");
    // For example, "23" gives group 2 and unit 3.
    return {static_cast<uint8_t>(s[0] - '0'), static_cast<uint8_t>(s[1] - '0')};
}

// Only characters a controller can carry in a frame; control characters would break it.
void CheckText(const std::string& s, const char* what, char lowest)
{
    // The upper bound 0x7A ('z') excludes '{', '|', '}', '~' and DEL. A byte above 0x7F fails
    // either way: it is below `lowest` when char is signed, and above 0x7A when char is unsigned.
    if (s.empty())
        throw UsageError(std::string("empty ") + what);
    for (char c : s)
        if (c < lowest || c > 0x7A)
            throw UsageError(std::string("bad character in ") + what + " '" + s + "'");
}

// Help, version and the options' own faults are the command line's; this checks the rest.
Args Parse(const tool::CommandLine& line)
{
    Args a;
    // Words are the positional arguments: the command name first, then its arguments.
    for (const QString& w : line.Words())
        a.words.push_back(w.toStdString());
    a.port = line.Get("port").toStdString();
    if (line.IsSet("log"))
        a.logPath = line.Get("log").toStdString();
    if (line.IsSet("baud-index")) {
        const std::string v = line.Get("baud-index").toStdString();
        // Only a single digit 0 to 7 is accepted, so "03" and "8" are usage errors.
        if (v.size() != 1 || v[0] < '0' || v[0] > '7')
            throw UsageError("bad baud index '" + v + "': give 0 to 7");
        a.baudIndex = v[0] - '0';
    }
    const bool group = line.IsSet("group"), network = line.IsSet("network");
    if (a.port.empty())
        throw UsageError("--port is missing");
    if (a.words.empty())
        throw UsageError("a command is missing");
    if (group && network)
        throw UsageError("--group and --network exclude each other");
    // Both flags together were rejected above, so the order of this choice never matters.
    a.mode = network ? AddressNetwork : group ? AddressGroup : AddressOwn;
    return a;
}

// What to do, checked in full before the port is touched.
struct Command {
    // The defaults give a scan over the whole range 00 to 99 when scan has no arguments.
    enum Kind { Scan, Read, Write, Save, Load } kind = Scan;
    int first = 0, last = 99;  // scan range
    Address at;
    std::string mnemonic, value;
    std::string file;  // save, load
};

void ExpectArgs(const Args& a, size_t from, size_t to, const char* form)
{
    // n counts the arguments after the command name; Parse has already ensured that words is not
    // empty, so the subtraction cannot wrap.
    const size_t n = a.words.size() - 1;
    if (n < from || n > to)
        throw UsageError(std::string(n < from ? "missing" : "too many") + " arguments: " + form);
}

// Maps an address to 0..99, e.g. group 2, unit 3 becomes 23.
int Number(const Address& a) { return a.group * 10 + a.unit; }

Command ParseCommand(const Args& a)
{
    Command c;
    const std::string& name = a.words[0];
    if (name == "scan") {
        ExpectArgs(a, 0, 2, "scan [FIRST LAST]");
        // ExpectArgs allows 0 to 2 arguments, so a lone FIRST without LAST is rejected here.
        if (a.words.size() == 2)
            throw UsageError("missing arguments: scan [FIRST LAST]");
        if (a.words.size() == 3) {
            // For example, "scan 10 19" asks the ten addresses 10 through 19; "scan 05 05" asks a
            // single one.
            c.first = Number(ParseAddress(a.words[1]));
            c.last = Number(ParseAddress(a.words[2]));
            if (c.first > c.last)
                throw UsageError("FIRST is above LAST");
        }
    } else if (name == "read") {
        ExpectArgs(a, 2, 2, "read GU MNEMONIC");
        c.kind = Command::Read;
    } else if (name == "write") {
        ExpectArgs(a, 3, 3, "write GU MNEMONIC VALUE [--group | --network]");
        c.kind = Command::Write;
        c.value = a.words[3];
        // The lowest allowed character is 0x20, so a value may contain spaces.
        CheckText(c.value, "value", 0x20);
    } else if (name == "save" || name == "load") {
        ExpectArgs(a, 2, 2, name == "save" ? "save GU FILE" : "load GU FILE");
        c.kind = name == "save" ? Command::Save : Command::Load;
        c.at = ParseAddress(a.words[1]);
        c.file = a.words[2];
    } else {
        throw UsageError("unknown command '" + name + "'");
    }
    // Read and write share the parsing of address and mnemonic, done once the kind is known.
    if (c.kind == Command::Read || c.kind == Command::Write) {
        c.at = ParseAddress(a.words[1]);
        c.mnemonic = a.words[2];
        // The lowest allowed character is 0x21, so a mnemonic may not contain a space.
        CheckText(c.mnemonic, "mnemonic", 0x21);
    }
    if (a.mode != AddressOwn && c.kind != Command::Write)
        throw UsageError("--group and --network go with write only");
    return c;
}

// Message boxes from the link (there is only the thread's error box) go to stderr.
class ConsoleOperator : public Operator {
public:
    void Message(const std::string& text, const std::string& caption, BoxIcon) override
    {
        std::fprintf(stderr, "tarvo-bus: %s: %s\n", caption.c_str(), text.c_str());
    }
    // There is nobody to ask on the console, so every question is answered Cancel.
    Answer AskOkCancel(const std::string&, const std::string&, BoxIcon) override { return Answer::Cancel; }
    Answer AskYesNoCancel(const std::string&, const std::string&, BoxIcon) override { return Answer::Cancel; }
};

// The link for one run: the thread on the process-wide queue and port.
class Session {
public:
    // Comm runs on the process-wide queue and port handle, so the port must already be open; Run
    // opens it before constructing a Session.
    explicit Session(const std::string& logPath) : comm_(Bus(), PortHandle(), logPath) { comm_.Start(); }
    // Stops the thread, resumes it for as long as it reports itself suspended, then waits for it.
    // This runs on every return from Run's switch.
    ~Session()
    {
        comm_.Terminate();
        while (comm_.Suspended())
            comm_.Resume();
        comm_.WaitFor();
    }

    // Appended at the back, so requests go out in the order they were queued.
    void Queue(const Bytes& request) { Bus().PushBack(request); }
    // All at once at the front, the last one first (a configuration load).
    void QueueFrontEach(const std::vector<Bytes>& requests) { Bus().PushFrontEach(requests); }
    // The thread files a reply for every request it takes, within a few seconds at most.
    Bytes Collect(const Bytes& request)
    {
        // Polls every 2 ms for up to 30 s. With no reply by then it returns the single byte
        // LinkTimeout, the same form as a status byte filed by the thread, so callers need only
        // one check.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            Bytes reply = Bus().TakeReply(request);
            if (!reply.empty() || std::chrono::steady_clock::now() > deadline)
                return reply.empty() ? Bytes{LinkTimeout} : reply;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Queue then Collect; used for single requests. Batches queue every request first and collect
    // afterwards.
    Bytes Ask(const Bytes& request)
    {
        Queue(request);
        return Collect(request);
    }
    // A running count from the thread; Write compares it before and after a broadcast.
    unsigned long FailedSends() const { return comm_.FailedSends(); }

private:
    Comm comm_;
};

// For example, address 23 builds an "II" read for group 2, unit 3.
Bytes IdentityRequest(int addr)
{
    return BuildReadRequest(static_cast<uint8_t>(addr / 10), static_cast<uint8_t>(addr % 10), "II");
}

int Scan(Session& s, const Command& c)
{
    // All at once: the thread sends queued requests back to back.
    for (int addr = c.first; addr <= c.last; ++addr)
        s.Queue(IdentityRequest(addr));
    int found = 0;
    for (int addr = c.first; addr <= c.last; ++addr) {
        // The request is rebuilt with the same address so Collect can find its reply. The "II"
        // answer is parsed as a hex word with no range check.
        const ReadReply r = ParseReadReply(s.Collect(IdentityRequest(addr)), "II", KindHexWord, 0, 0, false);
        // A silent address prints nothing; only timeouts are skipped.
        if (r.status == LinkTimeout)
            continue;
        if (r.status == LinkOk && r.hasValue) {
            ++found;
            std::printf("%02d %s\n", addr, r.text.c_str());
        } else {
            // LinkOk without a value is the controller's EOT; any other status is printed by its
            // name.
            std::printf("%02d %s\n", addr, r.status == LinkOk ? "EOT (nothing to report)" : StatusName(r.status));
        }
        // Flushed per address so each line appears as soon as its reply is collected, even when
        // stdout is a pipe.
        std::fflush(stdout);
    }
    if (found == 0)
        std::fprintf(stderr, "tarvo-bus: no device answered\n");
    return found > 0 ? 0 : 1;
}

int Read(Session& s, const Command& c)
{
    // Free text: the value is shown as the controller sends it, hex words included.
    const Bytes reply = s.Ask(BuildReadRequest(c.at.group, c.at.unit, c.mnemonic));
    // KindText with no bounds, so the reply text is printed unjudged.
    const ReadReply r = ParseReadReply(reply, c.mnemonic, KindText, 0, 0, false);
    if (r.status == LinkOk && r.hasValue) {
        std::printf("%s\n", r.text.c_str());
        return 0;
    }
    std::printf("%s\n", r.status == LinkOk ? "EOT (nothing to report)" : StatusName(r.status));
    return 1;
}

// The answer to a write to one device: "ACK", "NAK", or the failure's label (a status byte of
// the thread, or PROTOKOL for an answer that is no answer to a write).
const char* WriteOutcome(const Bytes& reply)
{
    if (reply == Bytes{ACK})
        return "ACK";
    if (reply == Bytes{NAK})
        return "NAK";
    // Only a one-byte reply inside the LinkChecksum..LinkFormat range is shown by its own name;
    // any other reply, such as a multi-byte read answer, is labelled LinkProtocol.
    const bool statusByte = reply.size() == 1 && reply[0] >= LinkChecksum && reply[0] <= LinkFormat;
    return StatusName(statusByte ? reply[0] : static_cast<uint8_t>(LinkProtocol));
}

int Write(Session& s, const Command& c, int mode)
{
    // Taken before the request is queued, so any change afterwards belongs to this write.
    const unsigned long failedBefore = s.FailedSends();
    // Ask waits for the reply the thread files even for a broadcast, so FailedSends is read only
    // after the request has been handled.
    const Bytes reply = s.Ask(BuildWriteRequest(c.at.group, c.at.unit, mode, c.mnemonic, c.value));
    if (mode != AddressOwn) {
        // Nobody answers a group or network write; only a request that never went out fails.
        if (s.FailedSends() != failedBefore) {
            std::printf("%s (the request could not be sent)\n", StatusName(LinkTimeout));
            return 1;
        }
        std::printf("sent (no answer expected)\n");
        return 0;
    }
    std::printf("%s\n", WriteOutcome(reply));
    // Only ACK succeeds; NAK, timeouts and garbled answers all exit with 1.
    return reply == Bytes{ACK} ? 0 : 1;
}

// Configuration files ------------------------------------------------------------------------

// Prints a failure on standard error; returns 1.
int Fail(const std::string& text)
{
    std::fprintf(stderr, "tarvo-bus: %s\n", text.c_str());
    return 1;
}

// The controller at `at` by its identification: its type and code, or a failure text.
const DeviceTypeInfo* Identify(Session& s, const Address& at, std::string& code, std::string& failure)
{
    const Bytes reply = s.Ask(BuildReadRequest(at.group, at.unit, "II"));
    const ReadReply r = ParseReadReply(reply, "II", KindHexWord, 0, 0, false);
    // Group 2, unit 3 gives "23" for the messages.
    const std::string gu = std::to_string(at.group) + std::to_string(at.unit);
    if (r.status != LinkOk || !r.hasValue) {
        failure = gu + " II: " + (r.status == LinkOk ? "EOT (nothing to report)" : StatusName(r.status));
        return nullptr;
    }
    code = r.text;
    // The first type in AllTypes whose IsIdentity accepts the code wins, so their order decides
    // any overlap.
    for (const DeviceTypeInfo* type : AllTypes())
        if (type->IsIdentity(code))
            return type;
    failure = gu + " identifies as \"" + code + "\", no known controller type";
    return nullptr;
}

// Reads the parameters `wanted` (all when empty) of a type, all queued at once and collected
// in table order, judged as the panel judges them. False with a failure text when one fails.
bool ReadParams(Session& s, const Address& at, const DeviceTypeInfo& type, std::vector<std::string>& texts,
                std::vector<float>& values, const std::vector<bool>& wanted, std::string& failure)
{
    // Every slot is reset, so a parameter that is skipped, or that answered EOT, stays "" with 0.
    texts.assign(static_cast<size_t>(type.ParamCount), std::string());
    values.assign(static_cast<size_t>(type.ParamCount), 0.0f);
    // A non-empty `wanted` needs one entry per parameter.
    auto asked = [&](int i) { return wanted.empty() || wanted[static_cast<size_t>(i)]; };
    for (int i = 0; i < type.ParamCount; ++i)
        if (asked(i))
            s.Queue(BuildReadRequest(at.group, at.unit, type.Param(i).Mnemonic));
    bool ok = true;
    for (int i = 0; i < type.ParamCount; ++i) {
        if (!asked(i))
            continue;
        const ParamDesc& d = type.Param(i);
        const ReadReply r = ParseReadReply(s.Collect(BuildReadRequest(at.group, at.unit, d.Mnemonic)), d.Mnemonic,
                                           d.ValueKind, d.MinValue, d.MaxValue, d.HasChoices());
        if (r.status != LinkOk) {
            // Only the first failure's text is kept, but the loop still collects every remaining
            // reply.
            if (ok)
                failure = std::string(d.Mnemonic) + ": " + StatusName(r.status);
            ok = false;
            continue;
        }
        if (!r.hasValue)
            continue;  // EOT: nothing stored, as on the panel
        texts[static_cast<size_t>(i)] = r.text;
        // Only numeric parameters get a value; PlanWrites compares against these.
        if (d.ValueKind == KindNumber)
            values[static_cast<size_t>(i)] = static_cast<float>(r.number);
    }
    return ok;
}

// Turns a config::Read problem into one message. None gives an empty text, though callers only ask
// when there is a problem.
std::string ProblemText(const std::string& file, const config::Problem& p, const DeviceTypeInfo& type)
{
    switch (p.kind) {
        case config::Problem::None:
            break;
        case config::Problem::Unreadable:
            return "cannot read " + file + ": " + p.found;
        case config::Problem::LineCount:
            return file + " has " + p.found + " lines, expected " + p.expected + " (one per parameter of " +
                   type.Model + ")";
        case config::Problem::Identity:
            return file + " line 1 (II) holds \"" + p.found + "\", expected \"" + p.expected +
                   "\", the controller's identification (a file of another type)";
        case config::Problem::NotNumber:
            return file + " line " + std::to_string(p.line) + " (" + p.mnemonic + ") holds \"" + p.found +
                   "\", expected a number";
    }
    return {};
}

int SaveConfig(Session& s, const Command& c)
{
    std::string code, failure;
    const DeviceTypeInfo* type = Identify(s, c.at, code, failure);
    // Nothing is read or written without a known type, since the type decides which parameters
    // exist.
    if (!type)
        return Fail(failure + "; nothing saved");
    std::vector<std::string> texts;
    std::vector<float> values;
    // An empty `wanted` reads every parameter, so the file has one line per parameter.
    if (!ReadParams(s, c.at, *type, texts, values, {}, failure))
        return Fail(failure + "; nothing saved");
    // config::Save reports failure as a non-empty text; an empty text means the file was written.
    const std::string error = config::Save(QString::fromStdString(c.file), texts);
    if (!error.empty())
        return Fail("cannot write " + c.file + ": " + error);
    std::printf("%s at %d%d: %d parameters saved to %s\n", type->Model, c.at.group, c.at.unit, type->ParamCount,
                c.file.c_str());
    return 0;
}

int LoadConfig(Session& s, const Command& c)
{
    std::string code, failure;
    const DeviceTypeInfo* type = Identify(s, c.at, code, failure);
    if (!type)
        return Fail(failure + "; nothing written");
    std::vector<std::string> lines;
    // The file is checked in full against the type and identification before anything is sent, so
    // a bad file leaves the controller untouched.
    const config::Problem problem =
        config::Read(QString::fromStdString(c.file), type->Params, type->ParamCount, code, lines);
    if (problem.kind != config::Problem::None)
        return Fail(ProblemText(c.file, problem, *type) + "; nothing written");
    // The current values of the writable parameters decide what differs.
    std::vector<bool> writable(static_cast<size_t>(type->ParamCount));
    // Read-only parameters are not fetched: they are never written, so their current values are
    // not needed.
    for (int i = 0; i < type->ParamCount; ++i)
        writable[static_cast<size_t>(i)] = type->Param(i).IsWritable();
    std::vector<std::string> texts;
    std::vector<float> values;
    if (!ReadParams(s, c.at, *type, texts, values, writable, failure))
        return Fail(failure + "; nothing written");
    // Each planned write carries the parameter index and the value text from the file, and only
    // parameters whose value differs get one.
    const std::vector<config::Write> writes = config::PlanWrites(lines, type->Params, type->ParamCount, values);
    if (writes.empty()) {
        std::printf("nothing to write: %s at %d%d already holds every value\n", type->Model, c.at.group, c.at.unit);
        return 0;
    }
    std::vector<Bytes> requests;
    for (const config::Write& w : writes)
        requests.push_back(
            BuildWriteRequest(c.at.group, c.at.unit, AddressOwn, type->Param(w.index).Mnemonic, w.value));
    // All requests are pushed at once. Since Collect matches replies by request, the answers are
    // still taken and printed in table order, whatever order they went out in.
    s.QueueFrontEach(requests);
    int refused = 0;
    for (size_t n = 0; n < writes.size(); ++n) {
        const Bytes reply = s.Collect(requests[n]);
        // Anything but ACK counts as refused, timeouts and garbled answers included.
        refused += reply != Bytes{ACK};
        std::printf("%s %s %s\n", type->Param(writes[n].index).Mnemonic, writes[n].value.c_str(), WriteOutcome(reply));
    }
    std::fflush(stdout);
    return refused == 0 ? 0 : 1;
}

int Run(const Args& a)
{
    // Parsed first, so a usage error exits 2 without touching the port.
    const Command c = ParseCommand(a);
    // OpenPort works from these globals, so they must be set before it is called.
    PortName = a.port;
    SpeedIndex = a.baudIndex;
    if (OpenPort() != 0) {
        std::fprintf(stderr, "tarvo-bus: cannot open port %s\n", PortError().c_str());
        return 1;
    }
    // Built only after the port opened; its destructor stops the thread whichever command returns.
    Session session(a.logPath);
    switch (c.kind) {
        case Command::Scan:
            return Scan(session, c);
        case Command::Read:
            return Read(session, c);
        case Command::Write:
            return Write(session, c, a.mode);
        case Command::Save:
            return SaveConfig(session, c);
        case Command::Load:
            return LoadConfig(session, c);
    }
    // Reached only with a kind outside the enum.
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // With no argument at all, the full usage text goes to stderr and the exit status is 2.
    if (argc < 2) {
        std::fputs(Usage, stderr);
        return 2;
    }
    InstallLinkLog();
    tool::CommandLine line("tarvo-bus");
    line.Value("port");
    line.Value("baud-index");
    line.Value("log");
    line.Flag("group");
    line.Flag("network");
    const QString hint = "Try 'tarvo-bus --help'.\n";
    // Handle returns an exit status when it has finished the run itself (help, version, a faulty
    // option); otherwise it returns nothing and the run goes on.
    if (const auto done = line.Handle(tool::Arguments(argc, argv), Usage, hint))
        return *done;
    ConsoleOperator console;
    // Link message boxes reach stderr through `console`; the registration is cleared before
    // `console` goes out of scope.
    SetOperator(&console);
    // Stays the usage exit code only if Run never returns; a UsageError overwrites it with
    // line.Fail's result.
    int rc = tool::kUsageExit;
    try {
        rc = Run(Parse(line));
    } catch (const UsageError& e) {
        rc = line.Fail(e.what(), hint);
    }
    SetOperator(nullptr);
    return rc;
}
