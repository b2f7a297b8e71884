// tarvo-dbinit: makes a new measurement database, or prints the simulated bus arguments of one.
//
//   tarvo-dbinit FILE [--demo] [--force]   new database (with the demo network); an existing
//                                          FILE is replaced only with --force
//   tarvo-dbinit FILE --sim-args           "FP320@11 KV710@12 ..." for tarvo-sim
//   tarvo-dbinit FILE --seed-hours N       a plausible history of every recorded value: one
//                                          row a minute over the last N hours (for demos)
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "CommandLine.h"
#include "db/DbError.h"
#include "db/DbInit.h"

namespace {

const char* const Usage =
    "usage: tarvo-dbinit FILE [--demo] [--force]\n"
    "       tarvo-dbinit FILE --sim-args\n"
    "       tarvo-dbinit FILE --seed-hours N\n";
const char* const Help =
    "Makes a new measurement database FILE (with --demo the demo network; an existing FILE is\n"
    "replaced only with --force), prints the simulated bus arguments of one (--sim-args), or\n"
    "writes a plausible history of every recorded value, a row a minute over the last N hours.\n";

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tarvo::tool::CommandLine line(QStringLiteral("tarvo-dbinit"));
    line.Flag(QStringLiteral("demo"));
    line.Flag(QStringLiteral("force"));
    line.Flag(QStringLiteral("sim-args"));
    line.Value(QStringLiteral("seed-hours"));
    if (const auto done = line.Handle(app.arguments().mid(1), QString::fromLatin1(Usage) + QString::fromLatin1(Help),
                                      QString::fromLatin1(Usage)))
        return *done;
    const QStringList words = line.Words();
    const bool demo = line.IsSet(QStringLiteral("demo")), force = line.IsSet(QStringLiteral("force"));
    const bool simArgs = line.IsSet(QStringLiteral("sim-args"));
    int seedHours = 0;
    if (line.IsSet(QStringLiteral("seed-hours"))) {
        bool ok = false;
        seedHours = line.Get(QStringLiteral("seed-hours")).toInt(&ok);
        if (!ok || seedHours < 1 || seedHours > 24 * 366)
            return line.Fail(QStringLiteral("--seed-hours needs a number of hours, 1 to %1").arg(24 * 366), Usage);
    }
    if (words.size() != 1 || words[0].startsWith(u'-'))
        return line.Fail(words.isEmpty() ? QStringLiteral("no FILE given") : QStringLiteral("give one FILE"), Usage);
    if ((simArgs && (demo || force)) || (seedHours && (simArgs || demo || force)))
        return line.Fail(QStringLiteral("--sim-args and --seed-hours go alone"), Usage);
    const QString file = words[0];

    try {
        if (seedHours) {
            const int rows = tarvo::dbinit::SeedHistory(file, seedHours);
            std::printf("%s: %d history rows\n", file.toLocal8Bit().constData(), rows);
        } else if (simArgs) {
            std::printf("%s\n", tarvo::dbinit::SimArgs(file).toLocal8Bit().constData());
        } else {
            tarvo::dbinit::CreateDatabase(file, demo, force);
            std::printf("%s: new database%s\n", file.toLocal8Bit().constData(), demo ? " with the demo network" : "");
        }
    } catch (const tarvo::DbError& e) {
        std::fprintf(stderr, "tarvo-dbinit: %s\n", e.what());
        return 1;
    }
    return 0;
}
