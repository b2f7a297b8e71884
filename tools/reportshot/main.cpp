// Photographs the report chart window on the demo database: every recorded value gets a
// history of one row a minute over the last N hours (default 48), archived, and the demo's
// report is opened over those hours, zoomed once into the middle half of the span (as a mouse
// rectangle does). Optionally in black and white, and printed into a PDF file as the print
// menu does. Prints the resident memory when done.
//   tarvo-reportshot [--hours N] [--bw] [--pdf FILE.pdf] OUTPUT.png
// Run under xvfb-run (or with QT_QPA_PLATFORM=offscreen).
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "CommandLine.h"
#include "db/DataModule.h"
#include "db/DayTime.h"
#include "db/DbError.h"
#include "db/DbInit.h"
#include "reports/Report.h"
#include "reports/ReportRequest.h"

using namespace tarvo;

namespace {

long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

void Settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString usage = QStringLiteral("usage: tarvo-reportshot [--hours N] [--bw] [--pdf FILE.pdf] OUTPUT.png\n");
    const QString helpText =
        usage + QStringLiteral(
                    "Photographs the report chart window on the demo database with N hours of history (default\n"
                    "48), zoomed into the middle half of the span; --bw in black and white, --pdf also prints it\n"
                    "as the print menu does. Run under xvfb-run.\n");
    tool::CommandLine line(QStringLiteral("tarvo-reportshot"));
    line.Value(QStringLiteral("hours"));
    line.Flag(QStringLiteral("bw"));
    line.Value(QStringLiteral("pdf"));
    if (const auto done = line.Handle(app.arguments().mid(1), helpText, usage))
        return *done;
    if (line.Words().size() != 1)
        return line.Fail(QStringLiteral("give one OUTPUT.png"), usage);
    const QString output = QFileInfo(line.Words()[0]).absoluteFilePath();
    const int hours =
        line.IsSet(QStringLiteral("hours")) ? std::clamp(line.Get(QStringLiteral("hours")).toInt(), 1, 24 * 366) : 48;
    const bool mono = line.IsSet(QStringLiteral("bw"));
    const QString pdf =
        line.IsSet(QStringLiteral("pdf")) ? QFileInfo(line.Get(QStringLiteral("pdf"))).absoluteFilePath() : QString();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dudured.ido"));
    TDModule dm;
    try {
        dbinit::CreateDatabase(path, true, false);
        dbinit::SeedHistory(path, hours);
        dm.Connect(path);
        dm.ADOArhiviraj.ExecSQL();
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Text()));
        return 1;
    }
    QDir::setCurrent(dir.path());

    // The request the generation dialog leaves for a report by time over the history.
    const double now = DaysNow();
    dm.ADOTableIzvestaji.First();
    const ReportTitles titles = TitlesByTime(dm.ADOTableIzvestaji.AsString(QStringLiteral("Naziv")));
    ReportTitle = titles.title;
    ReportSubtitle = titles.subtitle;
    ReportStart = now - hours / 24.0;
    ReportEnd = now;

    const auto form = MakeReportWindow(nullptr, dm);
    form->show();
    Settle();
    // One zoom: the middle half of the span, the lower half of the value range where the
    // demo's temperatures lie.
    const QRectF plot = form->DBChart_Report->plotArea();
    form->DBChart_Report->zoomIn(QRectF(plot.left() + plot.width() * 0.25, plot.top() + plot.height() * 0.45,
                                        plot.width() * 0.5, plot.height() * 0.5));
    form->DBChart_ReportZoom();
    if (mono)
        form->Crnobelo1->trigger();
    Settle();

    if (!form->grab().save(output, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    if (!pdf.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageOrientation(QPageLayout::Landscape);
        form->Print(printer);
    }
    std::printf("%zu channels, resident %ld MB\n", form->Channels.size(), ResidentKb() / 1024);
    return 0;
}
