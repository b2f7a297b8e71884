// Photographs the report generation dialog on a fresh demo database with two finished work
// orders added: as it opens when the network has a programmer (the work-order list), or with
// --by-time ticked (the time span of the last 24 hours).
//   tarvo-reportdialogshot [--by-time] OUTPUT.png
// Run under xvfb-run (or with QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

#include "CommandLine.h"
#include "db/DataModule.h"
#include "db/DayTime.h"
#include "db/DbError.h"
#include "db/DbInit.h"
#include "reports/GenIzvestaj.h"

using namespace tarvo;

namespace {

// Two runs of the programmer, the last one ended yesterday.
void AddFinishedOrders(TDModule& dm)
{
    const double now = DaysNow();
    struct Order {
        int number;
        const char* name;
        const char* description;
        double start;
        double end;
    };
    const Order orders[] = {
        {11, "Serija B", "Susenje hrasta", now - 6.4, now - 4.1},
        {12, "Serija A", "Susenje bukve", now - 3.2, now - 1.05},
    };
    QSqlQuery q(dm.Database());
    q.prepare(
        QStringLiteral("INSERT INTO RadniNalog (RedniBroj, Naziv, Opis, Program, Start, \"End\", Zavrsen) "
                       "VALUES (?, ?, ?, 1, ?, ?, 1)"));
    for (const Order& o : orders) {
        q.addBindValue(o.number);
        q.addBindValue(QString::fromUtf8(o.name));
        q.addBindValue(QString::fromUtf8(o.description));
        q.addBindValue(o.start);
        q.addBindValue(o.end);
        if (!q.exec())
            throw DbError(q.lastError().text());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString usage = QStringLiteral("usage: tarvo-reportdialogshot [--by-time] OUTPUT.png\n");
    const QString helpText = usage + QStringLiteral(
                                         "Photographs the report dialog on a fresh demo database with two finished "
                                         "work\norders; --by-time chooses the time span. Run under xvfb-run.\n");
    tool::CommandLine line(QStringLiteral("tarvo-reportdialogshot"));
    line.Flag(QStringLiteral("by-time"));
    if (const auto done = line.Handle(app.arguments().mid(1), helpText, usage))
        return *done;
    if (line.Words().size() != 1)
        return line.Fail(QStringLiteral("give one OUTPUT.png"), usage);
    const bool byTime = line.IsSet(QStringLiteral("by-time"));
    const QString output = QFileInfo(line.Words()[0]).absoluteFilePath();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dudured.ido"));
    TDModule dm;
    try {
        dbinit::CreateDatabase(path, true, false);
        QDir::setCurrent(dir.path());
        dm.Connect(path);
        AddFinishedOrders(dm);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Text()));
        return 1;
    }

    TGenIzvestajForm dialog(dm, true);  // the demo network has a programmer
    dialog.SelectReportSourceCheckBox->setChecked(byTime);
    dialog.show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();

    if (!dialog.grab().save(output, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s\n", qPrintable(output));
    return 0;
}
