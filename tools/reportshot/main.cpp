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
    QString output;
    QString pdf;
    int hours = 48;
    bool mono = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--hours") && i + 1 < args.size())
            hours = std::clamp(args[++i].toInt(), 1, 24 * 366);
        else if (args[i] == QLatin1String("--bw"))
            mono = true;
        else if (args[i] == QLatin1String("--pdf") && i + 1 < args.size())
            pdf = QFileInfo(args[++i]).absoluteFilePath();
        else
            output = QFileInfo(args[i]).absoluteFilePath();
    }
    if (output.isEmpty()) {
        std::fprintf(stderr, "usage: tarvo-reportshot [--hours N] [--bw] [--pdf FILE.pdf] OUTPUT.png\n");
        return 2;
    }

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
