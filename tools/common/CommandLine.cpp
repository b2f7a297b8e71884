/*
 * Wraps QCommandLineParser so that every tool shares help, version and usage-error handling. Parse
 * first marks each single-dash word with a leading NUL, so the parser takes it as a word; Get, All
 * and Words strip the mark again when reading back. When parsing fails, FirstProblem rescans the
 * raw words against the names given to Flag and Value to word the error, and falls back to the
 * parser's own text. Options must be registered before Parse or Handle.
 */
#include "CommandLine.h"

#include <cstdio>

#include "link/Version.h"

namespace tarvo::tool {

namespace {

// QCommandLineParser reads every word that starts with a dash as an option; a word marked by a
// leading NUL, which no real argument can hold, is left alone and unmarked again when read.
const QChar kMark(u'\0');

// Example: "-5.0" and "-x" are marked as words, while "-", "--port" and "-h" are not, so -h still
// reaches the parser as the help option.
bool IsSingleDashWord(const QString& a)
{
    return a.size() > 1 && a.startsWith(u'-') && !a.startsWith(QLatin1String("--")) && a != QLatin1String("-h");
}

QString Unmarked(const QString& s) { return s.startsWith(kMark) ? s.mid(1) : s; }

QStringList Unmarked(const QStringList& list)
{
    QStringList out;
    for (const QString& s : list)
        out << Unmarked(s);
    return out;
}

void Print(FILE* to, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

}  // namespace

QStringList Arguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

QString VersionLine(const QString& program) { return program + u' ' + QLatin1String(kVersion) + u'\n'; }

CommandLine::CommandLine(QString program) : program_(std::move(program))
{
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Help and version also go into flags_, so that FirstProblem accepts "--help" and "--version"
    // instead of calling them unknown.
    parser_.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    parser_.addOption(QCommandLineOption(QStringLiteral("version")));
    flags_ << QStringLiteral("help") << QStringLiteral("version");
}

void CommandLine::Flag(const QString& name)
{
    parser_.addOption(QCommandLineOption(name));
    flags_ << name;
}

void CommandLine::Value(const QString& name)
{
    parser_.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    valued_ << name;
}

bool CommandLine::Parse(const QStringList& args)
{
    // The parser expects the program name first, so it is put in front of the words, which come
    // without it.
    QStringList marked{program_};
    for (const QString& a : args)
        marked << (IsSingleDashWord(a) ? kMark + a : a);
    // Cleared first so that Error() after a good parse never shows an earlier message.
    error_.clear();
    if (parser_.parse(marked))
        return true;
    // FirstProblem reads the unmarked words, but it only judges those starting with "--", so the
    // marks make no difference to it.
    error_ = FirstProblem(args);
    if (error_.isEmpty())
        error_ = parser_.errorText();
    return false;
}

// The first word the parser refused, told as the tools always told it.
QString CommandLine::FirstProblem(const QStringList& args) const
{
    // Trace with "pdf" registered by Value: ["--pdf"] gives "--pdf needs a value"; ["--pdf", "x"]
    // skips "x" through ++i; a flag given as "--demo=1" gives "--demo takes no value". The scan
    // stops at "--".
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--"))
            break;
        if (!a.startsWith(QLatin1String("--")))
            continue;
        const int eq = a.indexOf(u'=');
        // With "--pdf=a", eq is 5, so the name is the 3 characters "pdf"; without '=' it is
        // everything after the dashes.
        const QString name = a.mid(2, eq < 0 ? -1 : eq - 2);
        const bool valued = valued_.contains(name);
        if (!valued && !flags_.contains(name))
            return QStringLiteral("unknown option %1").arg(a);
        if (valued && eq < 0) {
            if (i + 1 >= args.size())
                return QStringLiteral("--%1 needs a value").arg(name);
            ++i;
        } else if (!valued && eq >= 0) {
            return QStringLiteral("--%1 takes no value").arg(name);
        }
    }
    // Empty when no word is recognised as the fault; Parse then uses the parser's own error text.
    return QString();
}

std::optional<int> CommandLine::Handle(const QStringList& args, const QString& help, const QString& hint)
{
    // A null hint means the full help follows the error message.
    if (!Parse(args))
        return Fail(error_, hint.isNull() ? help : hint);
    // Help is tested before version, so "--help --version" prints only the help.
    if (HelpAsked()) {
        Print(stdout, help);
        return 0;
    }
    if (VersionAsked()) {
        Print(stdout, VersionLine(program_));
        return 0;
    }
    return std::nullopt;
}

bool CommandLine::HelpAsked() const { return parser_.isSet(QStringLiteral("help")); }

bool CommandLine::VersionAsked() const { return parser_.isSet(QStringLiteral("version")); }

bool CommandLine::IsSet(const QString& name) const { return parser_.isSet(name); }

// A marked value such as "--every -5" comes back as "-5".
QString CommandLine::Get(const QString& name) const { return Unmarked(parser_.value(name)); }

QStringList CommandLine::All(const QString& name) const { return Unmarked(parser_.values(name)); }

QStringList CommandLine::Words() const { return Unmarked(parser_.positionalArguments()); }

int CommandLine::Fail(const QString& message, const QString& hint) const
{
    Print(stderr, program_ + QStringLiteral(": ") + message + u'\n' + hint);
    return kUsageExit;
}

}  // namespace tarvo::tool
