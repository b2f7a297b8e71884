/*
 * Parses scenario text for the simulated bus into timed commands and runs them against a SimBus.
 * ParseCommand turns one line into words and checks them against the Specs table. Perform carries
 * a command out; with dry set it makes the same argument checks without touching the bus, which is
 * how LoadText rejects a bad file before queueing any of its commands. Scenario keeps pending_
 * sorted by time, and RunDue takes every command that is due, advances the bus to that command's
 * own time and collects its printed output. Controllers must be on the bus before a scenario is
 * loaded, because the address and parameter checks look them up there.
 */
#include "Scenario.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "SimBus.h"
#include "link/Codec.h"

namespace tarvo::sim {

// Help text for the command language that ParseCommand and Perform accept; it is only text, so a
// change to Specs or Perform must be made here by hand as well.
const char* const ScenarioGrammar =
    "  One command per line; '#' starts a comment line. A line may start with 'at TIME', TIME in\n"
    "  simulated seconds since start (suffix s, m or h allowed: 90, 1.5m, 2h); without it the\n"
    "  command runs at once. GU is a controller's address (two digits, e.g. 11).\n"
    "    set GU MNEMONIC VALUE      set a parameter as the controller itself would (no limits);\n"
    "                               VALUE may be quoted to keep blanks: set 31 TX \"HELLO   \"\n"
    "    get GU MNEMONIC            print \"GU MNEMONIC VALUE\" (the text a read would return)\n"
    "    off GU | on GU             take a controller off the bus (no answers at all) and back\n"
    "    fault GU sensorN [on|off]  break (or mend) sensor input N\n"
    "    alarm GU hi|lo|dev [N]     force an alarm on input N (default 1) until 'alarm GU off [N]'\n"
    "    reread GU                  raise the re-read request (status digit 4 bit 8)\n"
    "    keys GU                    change a parameter at the front keys (and raise the re-read)\n"
    "    faults NAME P              set a fault probability: noanswer, bcc, mnemonic, garbage,\n"
    "                               foreign, ident or frontkeys\n"
    "    list                       print one line per controller: GU MODEL on|off STATUSWORD\n";

namespace {

// Prefixes the message with the command's line number when that number is positive; a line of 0 or
// less gives the bare message.
[[noreturn]] void Fail(const Command& c, const std::string& message)
{
    std::string where = c.line > 0 ? "line " + std::to_string(c.line) + ": " : "";
    throw ScenarioError(where + message);
}

// Splits on blanks; a word in double quotes keeps its blanks.
std::vector<std::string> Words(const std::string& text, const Command& c)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i >= text.size())
            break;
        std::string w;
        // A quote counts only at the start of a word: a"b stays one word with the quote in it.
        // Text right after a closing quote starts a new word, so "ab"cd gives ab and cd, and ""
        // gives an empty word.
        if (text[i] == '"') {
            const size_t end = text.find('"', i + 1);
            if (end == std::string::npos)
                Fail(c, "missing closing quote");
            w = text.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t')
                w.push_back(text[i++]);
        }
        words.push_back(w);
    }
    return words;
}

// One trailing s, m or h sets the unit and is removed before the number is read: 1.5m gives 1.5 ×
// 60 = 90 seconds, 2h gives 7200, and a bare 90 stays 90. Negative and non-finite values are
// refused.
double ParseTime(const std::string& text, const Command& c)
{
    std::string number = text;
    double unit = 1;
    if (!number.empty() && (number.back() == 's' || number.back() == 'm' || number.back() == 'h')) {
        unit = number.back() == 'm' ? 60 : number.back() == 'h' ? 3600 : 1;
        number.pop_back();
    }
    double v = 0;
    if (!ParseDecimal(number, v) || !std::isfinite(v) || v < 0)
        Fail(c, "'" + text + "' is not a time (seconds, or with s, m or h)");
    return v * unit;
}

// The argument counts leave out the command word itself; ParseCommand finds an entry by exact
// name.
struct Spec {
    const char* name;
    size_t minArgs;
    size_t maxArgs;
};
// Each range must agree with what Perform reads from words: fault and alarm allow an optional
// third argument, so Perform reads words[3] for them only when it is present.
const Spec Specs[] = {{"set", 3, 3},   {"get", 2, 2},    {"off", 1, 1},  {"on", 1, 1},     {"fault", 2, 3},
                      {"alarm", 2, 3}, {"reread", 1, 1}, {"keys", 1, 1}, {"faults", 2, 2}, {"list", 0, 0}};

// Two characters, group digit then unit digit, so 31 means group 3, unit 1. Both the form and the
// presence of a controller there are checked. Every command except list and faults comes here.
SimDevice& Device(SimBus& bus, const Command& c)
{
    const std::string& a = c.words[1];
    if (a.size() != 2 || a[0] < '0' || a[0] > '9' || a[1] < '0' || a[1] > '9')
        Fail(c, "'" + a + "' is not an address (two digits, group then unit)");
    SimDevice* d = bus.Find(a[0] - '0', a[1] - '0');
    if (!d)
        Fail(c, "no simulated controller at address " + a);
    return *d;
}

int ParamIndex(SimDevice& d, const Command& c)
{
    const int i = d.Index(c.words[2]);
    if (i < 0)
        Fail(c, std::string(d.Type().Model) + " has no parameter " + c.words[2]);
    return i;
}

// Accepts sensor followed by one or two digits. The length cap of 8 keeps std::stoi in range, and
// the 1..SensorCount check then rejects sensor0.
int Sensor(SimDevice& d, const Command& c)
{
    const std::string& w = c.words[2];
    int n = 0;
    if (w.compare(0, 6, "sensor") != 0 || w.size() == 6 || w.size() > 8 ||
        !std::all_of(w.begin() + 6, w.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        Fail(c, "expected sensorN, got '" + w + "'");
    n = std::stoi(w.substr(6));
    if (n < 1 || n > d.SensorCount())
        Fail(c, std::string(d.Type().Model) + " has " + std::to_string(d.SensorCount()) + " sensor input(s)");
    return n;
}

// A missing word counts as on, so 'fault 31 sensor2' breaks the sensor and only an explicit off
// mends it.
bool OnOff(const Command& c, size_t i)
{
    if (c.words.size() <= i || c.words[i] == "on")
        return true;
    if (c.words[i] == "off")
        return false;
    Fail(c, "expected on or off, got '" + c.words[i] + "'");
}

// Returns 0 for off. Perform ORs the other kinds into the input's forced flags, so 0 is the only
// value that clears them.
unsigned AlarmKind(const Command& c)
{
    const std::string& k = c.words[2];
    if (k == "hi")
        return ForceHigh;
    if (k == "lo")
        return ForceLow;
    if (k == "dev")
        return ForceDeviation;
    if (k == "off")
        return 0;
    Fail(c, "expected hi, lo, dev or off, got '" + k + "'");
}

// The input defaults to 1 and may have at most two digits before std::stoi. A device without alarm
// inputs fails here even for 'alarm GU off'.
int AlarmInput(SimDevice& d, const Command& c)
{
    if (d.AlarmInputs() == 0)
        Fail(c, std::string(d.Type().Model) + " has no alarms");
    int n = 1;
    if (c.words.size() > 3) {
        const std::string& w = c.words[3];
        if (w.empty() || w.size() > 2 ||
            !std::all_of(w.begin(), w.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            Fail(c, "'" + w + "' is not an input number");
        n = std::stoi(w);
    }
    if (n < 1 || n > d.AlarmInputs())
        Fail(c, std::string(d.Type().Model) + " has alarms on input(s) 1.." + std::to_string(d.AlarmInputs()));
    return n;
}

// Returns a pointer into the bus's FaultRates, so that a dry run checks the name and only a real
// run writes the probability.
double* FaultRate(SimBus& bus, const Command& c)
{
    FaultRates& f = bus.Faults();
    const std::string& n = c.words[1];
    if (n == "noanswer")
        return &f.noAnswer;
    if (n == "bcc")
        return &f.badBcc;
    if (n == "mnemonic")
        return &f.wrongMnemonic;
    if (n == "garbage")
        return &f.garbage;
    if (n == "foreign")
        return &f.foreign;
    if (n == "ident")
        return &f.wrongIdent;
    if (n == "frontkeys")
        return &f.frontKeys;
    Fail(c, "unknown fault '" + n + "' (noanswer, bcc, mnemonic, garbage, foreign, ident, frontkeys)");
}

// Both bounds are allowed: 0 turns the fault off and 1 makes it happen on every exchange (see
// SimBus::Chance).
double Probability(const Command& c)
{
    double p = 0;
    if (!ParseDecimal(c.words[2], p) || p < 0 || p > 1)
        Fail(c, "'" + c.words[2] + "' is not a probability between 0 and 1");
    return p;
}

// Runs (or, with dry set, only checks) a command.
std::string Perform(SimBus& bus, const Command& c, bool dry)
{
    const std::string& name = c.words[0];
    // list and faults act on the whole bus and take no address, so they are handled before Device
    // reads words[1], which a bare list does not have.
    if (name == "list") {
        std::string out;
        for (const auto& d : bus.Devices())
            out += d->Address() + " " + d->Type().Model + " " + (d->OnBus() ? "on " : "off ") + d->StatusText() + "\n";
        // Drops the final newline, giving one line per controller.
        if (!out.empty())
            out.pop_back();
        return dry ? "" : out;
    }
    if (name == "faults") {
        double* rate = FaultRate(bus, c);
        const double p = Probability(c);
        if (!dry)
            *rate = p;
        return "";
    }
    SimDevice& d = Device(bus, c);
    if (name == "set") {
        const int i = ParamIndex(d, c);
        const ParamDesc& desc = d.Type().Params[i];
        double v = 0;
        // In a dry run only the form of the value is checked; objections from Force
        // (std::invalid_argument) appear only when the command runs, and they are then turned into
        // a ScenarioError.
        if (desc.ValueKind == KindNumber && !ParseDecimal(c.words[3], v))
            Fail(c, "'" + c.words[3] + "' is not a number for " + c.words[2]);
        if (desc.ValueKind == KindHexWord && (c.words[3].size() != 5 || c.words[3][0] != '>'))
            Fail(c, c.words[2] + " takes '>' and four characters, e.g. >0008");
        if (!dry) {
            try {
                d.Force(i, c.words[3]);
            } catch (const std::invalid_argument& e) {
                Fail(c, e.what());
            }
        }
    } else if (name == "get") {
        const int i = ParamIndex(d, c);
        return dry ? "" : d.Address() + " " + c.words[2] + " " + d.ReadText(i);
    } else if (name == "off" || name == "on") {
        if (!dry)
            d.SetOnBus(name == "on");
    } else if (name == "fault") {
        const int n = Sensor(d, c);
        const bool on = OnOff(c, 3);
        if (!dry)
            d.SetSensorBroken(n, on);
    } else if (name == "alarm") {
        const unsigned kind = AlarmKind(c);
        const int n = AlarmInput(d, c);
        // A kind is ORed into the input's current flags, so 'alarm 31 hi' followed by 'alarm 31
        // lo' leaves both forced; off (kind 0) clears every kind on that input at once.
        if (!dry)
            d.SetForcedAlarms(n, kind ? (d.ForcedAlarms(n) | kind) : 0);
    } else if (name == "reread") {
        if (!dry)
            d.RaiseReread();
    } else if (name == "keys") {
        // Nothing is checked in a dry run; a negative result from FrontKeyChange fails the command
        // only when it runs.
        if (!dry && d.FrontKeyChange() < 0)
            Fail(c, "the front keys of " + d.Address() + " are locked or it has nothing to change");
    }
    return "";
}

}  // namespace

// A blank line, or one whose first non-blank character is '#', gives a Command with no words,
// which the callers treat as nothing to do; a '#' further along is an ordinary word. Trailing CR
// and LF are removed, so CRLF files parse the same.
Command ParseCommand(const std::string& text, int line)
{
    Command c;
    c.line = line;
    std::string body = text;
    while (!body.empty() && (body.back() == '\r' || body.back() == '\n'))
        body.pop_back();
    const size_t first = body.find_first_not_of(" \t");
    if (first == std::string::npos || body[first] == '#')
        return c;
    std::vector<std::string> words = Words(body, c);
    // words is not empty here, because the line has a non-blank character. Requiring three words
    // makes sure a command follows 'at TIME' once those two words are removed.
    if (words[0] == "at") {
        if (words.size() < 3)
            Fail(c, "'at' needs a time and a command");
        c.at = ParseTime(words[1], c);
        words.erase(words.begin(), words.begin() + 2);
    }
    const Spec* spec = nullptr;
    for (const Spec& s : Specs)
        if (words[0] == s.name)
            spec = &s;
    if (!spec)
        Fail(c, "unknown command '" + words[0] + "'");
    const size_t args = words.size() - 1;
    if (args < spec->minArgs || args > spec->maxArgs)
        Fail(c, "'" + words[0] + "' takes " + std::to_string(spec->minArgs) +
                    (spec->maxArgs != spec->minArgs ? " to " + std::to_string(spec->maxArgs) : "") + " argument(s)");
    c.words = std::move(words);
    return c;
}

// Makes every lookup and argument check, including whether the addressed controller exists on this
// bus, without changing anything.
void CheckCommand(SimBus& bus, const Command& command)
{
    if (!command.words.empty())
        Perform(bus, command, true);
}

std::string RunCommand(SimBus& bus, const Command& command)
{
    if (command.words.empty())
        return "";
    return Perform(bus, command, false);
}

// Reads the whole file and passes the path as origin, so errors read 'path: line N: message'.
void Scenario::LoadFile(const std::string& path, SimBus& bus)
{
    std::ifstream in(path);
    if (!in)
        throw ScenarioError("cannot read scenario file " + path);
    std::stringstream text;
    text << in.rdbuf();
    LoadText(text.str(), bus, path);
}

// Every line is parsed and dry-checked before any command is queued, so an error anywhere in the
// text leaves pending_ as it was.
void Scenario::LoadText(const std::string& text, SimBus& bus, const std::string& origin)
{
    std::istringstream in(text);
    std::string lineText;
    int line = 0;
    std::vector<Command> parsed;
    while (std::getline(in, lineText)) {
        ++line;
        try {
            Command c = ParseCommand(lineText, line);
            CheckCommand(bus, c);
            if (!c.words.empty())
                parsed.push_back(c);
        } catch (const ScenarioError& e) {
            throw ScenarioError(origin + ": " + e.what());
        }
    }
    for (Command& c : parsed) {
        if (c.at < 0)
            c.at = 0;  // a file's untimed lines run at the start
        Add(c);
    }
}

// upper_bound places the command after any pending ones with the same time, so commands due
// together run in the order they were added: with 0, 5, 5, 10 pending, a new 5 goes just before
// 10.
void Scenario::Add(const Command& command)
{
    const auto pos = std::upper_bound(pending_.begin(), pending_.end(), command.at,
                                      [](double t, const Command& c) { return t < c.at; });
    pending_.insert(pos, command);
}

// The front command is copied before erase, since erase would invalidate a reference to it. The
// bus is advanced to the command's own time, not to now, so a command due at 30 s that runs when
// now is 45 acts on the state at 30 s. Commands with empty output add nothing.
std::vector<std::string> Scenario::RunDue(SimBus& bus, double now)
{
    std::vector<std::string> outputs;
    while (!pending_.empty() && pending_.front().at <= now) {
        const Command c = pending_.front();
        pending_.erase(pending_.begin());
        bus.Advance(c.at);
        std::string out = RunCommand(bus, c);
        if (!out.empty())
            outputs.push_back(out);
    }
    return outputs;
}

// Infinity when nothing is pending; it compares later than any finite time.
double Scenario::NextTime() const
{
    return pending_.empty() ? std::numeric_limits<double>::infinity() : pending_.front().at;
}

}  // namespace tarvo::sim
