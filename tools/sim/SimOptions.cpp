/*
 * Turns the argument list into SimOptions and builds the help text. The CommandLine parser
 * registers two flags and a fixed list of valued options, then reports which were set. Each free
 * word becomes a device through ParseDeviceSpec, and each set option is converted and
 * range-checked by Number, Probability or Integer. Unless help or version was asked, at least one
 * device is required and no two devices may share an address. Every rejection is a
 * std::invalid_argument whose text is written for the user.
 */
#include "SimOptions.h"

#include <cmath>
#include <stdexcept>

#include "CommandLine.h"
#include "Scenario.h"

namespace tarvo::sim {

namespace {

// Joins the Model names of AllTypes in their order with ", ". The result is empty when there are
// no types.
std::string TypeNames()
{
    std::string names;
    for (const DeviceTypeInfo* t : AllTypes())
        names += std::string(names.empty() ? "" : ", ") + t->Model;
    return names;
}

// Rejects text ParseDecimal refuses, and also infinity or NaN, so later range checks only ever
// compare finite numbers.
double Number(const std::string& option, const std::string& text)
{
    double v = 0;
    if (!ParseDecimal(text, v) || !std::isfinite(v))
        throw std::invalid_argument(option + " needs a number, got '" + text + "'");
    return v;
}

// Both ends are accepted: 0 never triggers a fault and 1 always does.
double Probability(const std::string& option, const std::string& text)
{
    const double p = Number(option, text);
    if (p < 0 || p > 1)
        throw std::invalid_argument(option + " needs a probability between 0 and 1, got '" + text + "'");
    return p;
}

// Integral doubles are accepted, so "3.0" gives 3 while "2.5" is rejected. Both bounds are
// inclusive, and the range is checked before the cast.
long Integer(const std::string& option, const std::string& text, long lo, long hi)
{
    const double v = Number(option, text);
    if (v != std::floor(v) || v < lo || v > hi)
        throw std::invalid_argument(option + " needs a whole number from " + std::to_string(lo) + " to " +
                                    std::to_string(hi) + ", got '" + text + "'");
    return static_cast<long>(v);
}

}  // namespace

// Splits at the first '@', so "FP320@11" gives the FP320 type with group 1 and unit 1, and
// "FP320@1@" fails the address check. A null result from TypeByModel means an unknown model.
DeviceSpec ParseDeviceSpec(const std::string& text)
{
    const size_t at = text.find('@');
    if (at == std::string::npos)
        throw std::invalid_argument("'" + text + "' is not TYPE@GU (for example FP320@11)");
    DeviceSpec spec;
    spec.type = TypeByModel(text.substr(0, at));
    if (!spec.type)
        throw std::invalid_argument("unknown controller type '" + text.substr(0, at) + "' (known: " + TypeNames() +
                                    ")");
    const std::string gu = text.substr(at + 1);
    // Exactly two ASCII digits are required, so "FP320@1", "FP320@123" and "FP320@a1" are all
    // rejected.
    if (gu.size() != 2 || gu[0] < '0' || gu[0] > '9' || gu[1] < '0' || gu[1] > '9')
        throw std::invalid_argument("'" + gu + "' in '" + text + "' is not an address of two digits (group, unit)");
    spec.group = gu[0] - '0';
    spec.unit = gu[1] - '0';
    return spec;
}

SimOptions ParseOptions(const std::vector<std::string>& args)
{
    // Every name here is registered with the parser and read back in the loop below. That loop's
    // final else takes any name not matched before it, which here is only "front-keys", so a new
    // name needs its own branch ahead of that else.
    static const char* const Valued[] = {"link",           "baud",           "seed",           "time-scale",
                                         "scenario",       "process-number", "fault-noanswer", "fault-bcc",
                                         "fault-mnemonic", "fault-garbage",  "fault-foreign",  "fault-ident",
                                         "front-keys"};
    tool::CommandLine line(QStringLiteral("tarvo-sim"));
    line.Flag(QStringLiteral("stdin"));
    line.Flag(QStringLiteral("trace"));
    for (const char* name : Valued)
        line.Value(QString::fromLatin1(name));
    QStringList words;
    for (const std::string& a : args)
        words << QString::fromStdString(a);
    // A parse failure is passed on with the parser's own message.
    if (!line.Parse(words))
        throw std::invalid_argument(line.Error().toStdString());

    SimOptions o;
    o.help = line.HelpAsked();
    o.version = line.VersionAsked();
    // Words become devices before help or version is looked at, so a malformed word still throws
    // together with --help.
    for (const QString& w : line.Words())
        o.devices.push_back(ParseDeviceSpec(w.toStdString()));
    o.commandsOnStdin = line.IsSet(QStringLiteral("stdin"));
    o.trace = line.IsSet(QStringLiteral("trace"));
    for (const char* name : Valued) {
        if (!line.IsSet(QString::fromLatin1(name)))
            continue;
        // The "--" form is used both to pick the branch and to name the option in error messages.
        const std::string option = std::string("--") + name;
        const std::string value = line.Get(QString::fromLatin1(name)).toStdString();
        if (option == "--link")
            o.link = value;
        else if (option == "--baud")
            o.baud = static_cast<int>(Integer(option, value, 0, 1000000));
        else if (option == "--seed")
            o.seed = static_cast<uint32_t>(Integer(option, value, 0, 4294967295L));
        else if (option == "--time-scale") {
            // Any finite value above zero is accepted, for example 0.5 runs at half speed. Zero
            // and negative values are rejected.
            o.timeScale = Number(option, value);
            if (o.timeScale <= 0)
                throw std::invalid_argument("--time-scale must be above 0");
        } else if (option == "--scenario")
            o.scenario = value;
        else if (option == "--process-number")
            o.processNumber = static_cast<int>(Integer(option, value, 0, 9999));
        else if (option == "--fault-noanswer")
            o.faults.noAnswer = Probability(option, value);
        else if (option == "--fault-bcc")
            o.faults.badBcc = Probability(option, value);
        else if (option == "--fault-mnemonic")
            o.faults.wrongMnemonic = Probability(option, value);
        else if (option == "--fault-garbage")
            o.faults.garbage = Probability(option, value);
        else if (option == "--fault-foreign")
            o.faults.foreign = Probability(option, value);
        else if (option == "--fault-ident")
            o.faults.wrongIdent = Probability(option, value);
        else
            o.faults.frontKeys = Probability(option, value);
    }
    // Returns before the device checks, so "tarvo-sim --help" works without naming any controller.
    if (o.help || o.version)
        return o;
    if (o.devices.empty())
        throw std::invalid_argument("no controllers given (for example: tarvo-sim FP320@11 KV710@12)");
    // Compares each pair once (j < i). The message gives the address as its two digits, for
    // example "11".
    for (size_t i = 0; i < o.devices.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (o.devices[i].group == o.devices[j].group && o.devices[i].unit == o.devices[j].unit)
                throw std::invalid_argument("two controllers at address " + std::to_string(o.devices[i].group) +
                                            std::to_string(o.devices[i].unit));
    return o;
}

std::string UsageText()
{
    // Starting with std::string lets the following string literals be joined with +. The scenario
    // grammar from Scenario.h comes last.
    return std::string(
               "Usage: tarvo-sim [options] TYPE@GU ...\n"
               "Simulates controllers on a bus behind a pseudo-terminal. TYPE is a model (any case):\n  ") +
           TypeNames() +
           "\nGU is the address: group digit then unit digit (FP320@11 KV710@12).\n"
           "\n"
           "Prints the terminal's path (or the --link path) as the first line of standard output once\n"
           "it is ready, then serves until SIGINT or SIGTERM, or until standard input closes when\n"
           "--stdin is given.\n"
           "\n"
           "Options:\n"
           "  --link PATH           also make PATH a symbolic link to the terminal (a stale link is\n"
           "                        replaced; removed again on exit)\n"
           "  --baud N              pace replies at N baud, 10 bits a character (default 9600; 0 = no pacing)\n"
           "  --seed N              seed of every random part (default 1)\n"
           "  --time-scale X        simulated seconds per real second (default 1; 60 runs an hour a minute)\n"
           "  --scenario FILE       timed events, see below\n"
           "  --stdin               read commands (same grammar) from standard input; answers \"ok\",\n"
           "                        \"error: ...\" or the command's output, one line each\n"
           "  --process-number N    last process number of the programmers (next run gets N+1)\n"
           "  --trace               log every exchange on standard error\n"
           "  --help, --version     this text, the program's version\n"
           "Faults, each a probability 0..1 per answered exchange:\n"
           "  --fault-noanswer P    the controller stays silent\n"
           "  --fault-bcc P         data reply with a wrong block check\n"
           "  --fault-mnemonic P    data reply of another parameter\n"
           "  --fault-garbage P     a stray byte before the reply or a bad character inside it\n"
           "  --fault-foreign P     another station talks on the line after the exchange\n"
           "  --fault-ident P       \"II\" answered with another type's identification code\n"
           "  --front-keys P        someone changes a parameter at the front keys (re-read request)\n"
           "\n"
           "Scenario grammar (file and standard input):\n" +
           ScenarioGrammar;
}

}  // namespace tarvo::sim
