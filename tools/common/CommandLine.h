// The command line of a tarvo-* tool, read by QCommandLineParser, with what every tool shares:
// --help and -h, --version, and usage errors that name the option ("unknown option --x",
// "--port needs a value", "--stdin takes no value") and end the tool with kUsageExit.
//
// A word that starts with a single dash is a word, not an option: a negative set-point
// ("write 11 1SP -5.0") must reach the tool as it was typed. Only -h is an option.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarvo::tool {

constexpr int kUsageExit = 2;

// argv without the program name, as QStrings.
QStringList Arguments(int argc, char** argv);
// "tarvo-bus 1.0\n": what --version prints.
QString VersionLine(const QString& program);

class CommandLine {
public:
    explicit CommandLine(QString program);  // "tarvo-bus"

    void Flag(const QString& name);   // --name
    void Value(const QString& name);  // --name VALUE, or --name=VALUE

    // Reads `args` (without the program name). False on a usage error, told by Error().
    bool Parse(const QStringList& args);
    // Parses and handles what every tool handles alike. Returns the exit status when the tool
    // is done: --help prints `help` on standard output (0), --version prints VersionLine() (0),
    // a usage error prints "<program>: <error>" and then `hint` (by default `help`) on standard
    // error (kUsageExit). Returns nothing when the tool goes on.
    std::optional<int> Handle(const QStringList& args, const QString& help, const QString& hint = QString());

    bool HelpAsked() const;
    bool VersionAsked() const;
    const QString& Error() const { return error_; }

    bool IsSet(const QString& name) const;
    QString Get(const QString& name) const;  // the last one given
    QStringList All(const QString& name) const;
    QStringList Words() const;  // the other arguments, in order

    // Prints "<program>: <message>\n<hint>" on standard error; returns kUsageExit.
    int Fail(const QString& message, const QString& hint) const;

private:
    QString FirstProblem(const QStringList& args) const;

    QString program_;
    QCommandLineParser parser_;
    QString error_;
    QStringList flags_, valued_;  // the registered names, to tell a refused word's fault
};

}  // namespace tarvo::tool
