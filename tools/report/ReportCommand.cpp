#include "ReportCommand.h"

#include "CommandLine.h"

#include <QChart>
#include <QCoreApplication>
#include <QSaveFile>
#include <QDateTimeAxis>
#include <QFile>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QPainter>
#include <QPrinter>
#include <QValueAxis>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/Kanal.h"
#include "app/PointSeries.h"
#include "db/DataModule.h"
#include "db/DayTime.h"
#include "db/StoredQuery.h"
#include "dialogs/Strings.h"
#include "reports/ReportRequest.h"
#include "reports/ReportRows.h"
#include "reports/TableReport.h"

namespace tarvo::reportcmd {

namespace {

const QString kTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");
const QString kSpanFormat = QStringLiteral("dd/MM/yyyy HH:mm");

// A failed request: its message, and the exit status.
struct Failure {
    QString message;
    int status = kBadRequest;
};

// What the report shows: the title lines, the span and the left axis of the definition.
struct Request {
    QStringList titleLines;
    double start = 0, end = 0;  // day counts
    int minimum = 0, maximum = 0;
};

bool ReadInt(const QString& text, int* value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value >= 0;
}

// Positions ADOTableIzvestaji (and with it ADOTableKanali) on the requested report.
void FindReport(TDModule& dm, const Options& o)
{
    TTable& reports = dm.ADOTableIzvestaji;
    const bool found = o.reportId >= 0 ? reports.Locate(QStringLiteral("ID_Izvestaja"), o.reportId)
                                       : reports.Locate(QStringLiteral("Naziv"), o.reportName);
    if (!found)
        throw Failure{o.reportId >= 0 ? QStringLiteral("there is no report with ID_Izvestaja %1").arg(o.reportId)
                                      : QStringLiteral("there is no report named \"%1\"").arg(o.reportName)};
}

// The newest row of `query` whose RedniBroj is `number`, or -1.
int FindOrder(TStoredQuery& query, int number)
{
    query.Close();
    query.Open();
    int found = -1;
    for (query.First(); !query.Eof(); query.Next())
        if (query.AsInt(QStringLiteral("RedniBroj")) == number)
            found = query.RecNo();
    return found;
}

Request MakeRequest(TDModule& dm, const Options& o)
{
    FindReport(dm, o);
    const QString name = dm.ADOTableIzvestaji.AsString(QStringLiteral("Naziv"));
    Request r;
    r.maximum = dm.ADOTableIzvestaji.AsInt(QStringLiteral("Maximum"));
    r.minimum = dm.ADOTableIzvestaji.AsInt(QStringLiteral("Minimum"));
    ReportTitles titles;
    if (o.workOrder >= 0) {
        TStoredQuery& orders = dm.ADOStoredProcZavrseniRN;
        const int row = FindOrder(orders, o.workOrder);
        if (row < 0) {
            const bool open = FindOrder(dm.ADOStoredProcNezavrseniRN, o.workOrder) >= 0;
            throw Failure{open ? QStringLiteral("work order %1 is not finished yet").arg(o.workOrder)
                               : QStringLiteral("there is no work order %1").arg(o.workOrder)};
        }
        orders.MoveTo(row);
        titles = TitlesByWorkOrder(name, orders.AsString(QStringLiteral("Naziv")), o.workOrder,
                                   orders.AsString(QStringLiteral("Opis")));
        r.start = orders.AsFloat(QStringLiteral("Start"));
        r.end = orders.AsFloat(QStringLiteral("End"));
    } else {
        titles = TitlesByTime(name);
        r.start = DaysFromDateTime(QDateTime::fromString(o.from, kTimeFormat));
        r.end = DaysFromDateTime(QDateTime::fromString(o.to, kTimeFormat));
    }
    if (r.start >= r.end)
        throw Failure{QStringLiteral("the start (%1) is not before the end (%2)")
                          .arg(DateTimeFromDays(r.start).toString(kTimeFormat),
                               DateTimeFromDays(r.end).toString(kTimeFormat))};
    r.titleLines = {titles.title, titles.subtitle,
                    DateTimeFromDays(r.start).toString(kSpanFormat) + QStringLiteral(" - ") +
                        DateTimeFromDays(r.end).toString(kSpanFormat)};
    return r;
}

// The report's chart with one channel per Kanali row, as the report window builds it.
class ReportChart {
public:
    ReportChart(TDModule& dm, const Request& r, FILE* err)
    {
        auto* time = new QDateTimeAxis;
        time->setFormat(QStringLiteral("h:mm dd/MM/yy"));
        time->setRange(DateTimeFromDays(r.start), DateTimeFromDays(r.end));
        time->setTickCount(9);
        auto* value = new QValueAxis;
        value->setRange(r.minimum, r.maximum);
        value->setTitleText(QStringLiteral("Temperatura(C)"));
        value->setLabelFormat(QStringLiteral("%.0f"));
        chart_.addAxis(time, Qt::AlignBottom);
        chart_.addAxis(value, Qt::AlignLeft);
        QFont title(QStringLiteral("Arial"));
        title.setPixelSize(13);
        title.setBold(true);
        chart_.setTitleFont(title);
        chart_.setTitle(r.titleLines.join(QStringLiteral("<br>")));
        chart_.legend()->setAlignment(Qt::AlignBottom);
        scene_.addItem(&chart_);

        TTable& kanali = dm.ADOTableKanali;
        try {
            for (kanali.First(); !kanali.Eof(); kanali.Next()) {
                const QColor colour = ChartColor(SwapRedBlue(uint32_t(kanali.AsInt(QStringLiteral("ColorValue")))));
                channels_.push_back(std::make_unique<TKanal>(
                    &owner_, QStringLiteral("Report"), colour, kanali.AsString(QStringLiteral("Opis")),
                    DateTimeFromDays(r.start), DateTimeFromDays(r.end), kanali.AsInt(QStringLiteral("ID_Value")),
                    &chart_, QStringLiteral("SelectArhivaMerenja"), dm.ADOConnection1));
                // The points are read; the query's copy of the rows is not needed again.
                channels_.back()->Query()->Close();
            }
        } catch (const std::exception& e) {
            // As the window: a warning, and the report with the channels made so far.
            std::fprintf(err, "tarvo-report: warning: %s\n", e.what());
        }
    }
    ~ReportChart()
    {
        channels_.clear();
        scene_.removeItem(&chart_);
    }

    std::vector<ReportSeries> Series() const
    {
        std::vector<ReportSeries> series;
        for (const auto& k : channels_)
            series.push_back({k->Series()->name(), &k->Series()->Points()});
        return series;
    }

    // One page holding the whole chart, margins 1 % of the paper.
    void Print(QPrinter& printer)
    {
        QPageLayout page = printer.pageLayout();
        const QRectF paper = page.fullRectPoints();
        page.setUnits(QPageLayout::Point);
        page.setMargins(QMarginsF(paper.width() * 0.01, paper.height() * 0.01, paper.width() * 0.01,
                                  paper.height() * 0.01));
        printer.setPageLayout(page);
        QPainter painter;
        if (!painter.begin(&printer))
            throw std::runtime_error("the printer cannot be started");
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect target = printer.pageLayout().paintRectPixels(printer.resolution());
        const QSizeF size(1100, 1100.0 * target.height() / target.width());
        chart_.resize(size);
        if (chart_.layout())
            chart_.layout()->activate();
        scene_.render(&painter, QRectF(0, 0, target.width(), target.height()), QRectF(QPointF(0, 0), size),
                      Qt::IgnoreAspectRatio);
        painter.end();
    }

private:
    QGraphicsScene scene_;
    QChart chart_;
    QObject owner_;
    std::vector<std::unique_ptr<TKanal>> channels_;
};

// Prints into a file beside `path` and puts it in place only when complete, so that a failure
// leaves no half-written PDF and an older file stays until then.
template <class Print>
void PrintPdf(const QString& path, QPageLayout::Orientation orientation, Print print)
{
    const QString part = path + QStringLiteral(".part");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(part);
        printer.setPageOrientation(orientation);
        try {
            print(printer);
        } catch (const std::exception& e) {
            QFile::remove(part);
            throw Failure{QStringLiteral("%1 cannot be written: %2").arg(path, QString::fromUtf8(e.what())),
                          kWriteFailed};
        }
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(part);
        throw Failure{QStringLiteral("%1 cannot be written").arg(path), kWriteFailed};
    }
}

// The window as it opens on the screen.
void SavePicture(QWidget& window, const QString& path)
{
    window.show();
    QCoreApplication::processEvents();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !window.grab().save(&file, "PNG") || !file.commit())
        throw Failure{QStringLiteral("%1 cannot be written").arg(path), kWriteFailed};
}

void WriteCsv(const TReportRows& rows, const QString& target, FILE* out)
{
    QString error;
    bool ok;
    if (target == QLatin1String("-")) {
        QFile stdoutFile;
        ok = stdoutFile.open(out, QIODevice::WriteOnly) &&
             WriteReportCsv(stdoutFile, Str(StrSerieVreme), rows, &error) && stdoutFile.flush();
        if (!ok && error.isEmpty())
            error = stdoutFile.errorString();
    } else {
        ok = WriteReportCsv(target, Str(StrSerieVreme), rows, &error);
    }
    if (!ok)
        throw Failure{error, kWriteFailed};
}

}  // namespace

QString Usage()
{
    return QStringLiteral(
        "usage: tarvo-report DB (--report NAME | --report-id N)\n"
        "                    (--from \"dd/mm/yyyy hh:nn:ss\" --to \"dd/mm/yyyy hh:nn:ss\" | --work-order N)\n"
        "                    [--csv FILE] [--pdf FILE] [--table-pdf FILE] [--table-png FILE]\n"
        "Writes the report as a CSV file (\"-\": standard output, the default without any output),\n"
        "the chart and the table as PDF files, and the table window as a PNG picture.\n");
}

bool ParseArgs(const QStringList& args, Options& o, QString* error)
{
    auto fail = [&](const QString& why) {
        *error = why;
        return false;
    };
    tool::CommandLine line(QStringLiteral("tarvo-report"));
    for (const char* name : {"report", "report-id", "work-order", "from", "to", "csv", "pdf", "table-pdf", "table-png"})
        line.Value(QString::fromLatin1(name));
    if (!line.Parse(args))
        return fail(line.Error());
    o.help = line.HelpAsked();
    o.version = line.VersionAsked();
    if (o.help || o.version)
        return true;
    const QStringList words = line.Words();
    if (words.size() > 1)
        return fail(QStringLiteral("unexpected argument \"%1\"").arg(words[1]));
    o.db = words.value(0);
    auto text = [&](const char* name, QString& to) {
        if (line.IsSet(QString::fromLatin1(name)))
            to = line.Get(QString::fromLatin1(name));
    };
    auto number = [&](const char* name, int& to) {
        QString given;
        text(name, given);
        return given.isNull() || ReadInt(given, &to) ||
               fail(QStringLiteral("--%1 needs a number, not \"%2\"").arg(QLatin1String(name), given));
    };
    auto time = [&](const char* name, QString& to) {
        text(name, to);
        return to.isNull() || QDateTime::fromString(to, kTimeFormat).isValid() ||
               fail(QStringLiteral("--%1 needs a time \"dd/mm/yyyy hh:nn:ss\", not \"%2\"").arg(QLatin1String(name), to));
    };
    text("report", o.reportName);
    text("csv", o.csv);
    text("pdf", o.pdf);
    text("table-pdf", o.tablePdf);
    text("table-png", o.tablePng);
    if (!number("report-id", o.reportId) || !number("work-order", o.workOrder) || !time("from", o.from) ||
        !time("to", o.to))
        return false;
    if (o.db.isEmpty())
        return fail(QStringLiteral("no database named"));
    if (o.reportName.isEmpty() == (o.reportId < 0))
        return fail(QStringLiteral("name the report with one of --report and --report-id"));
    const bool byTime = !o.from.isEmpty() || !o.to.isEmpty();
    if (byTime == (o.workOrder >= 0))
        return fail(QStringLiteral("give either --from and --to or --work-order"));
    if (byTime && (o.from.isEmpty() || o.to.isEmpty()))
        return fail(QStringLiteral("--from and --to go together"));
    if (o.csv.isEmpty() && o.pdf.isEmpty() && o.tablePdf.isEmpty() && o.tablePng.isEmpty())
        o.csv = QStringLiteral("-");
    return true;
}

int Run(const Options& o, FILE* out, FILE* err)
{
    try {
        if (!QFile::exists(o.db))
            throw Failure{QStringLiteral("%1: no such file").arg(o.db)};
        TDModule dm;
        try {
            dm.Connect(o.db);
        } catch (const std::exception& e) {
            throw Failure{QString::fromUtf8(e.what())};
        }
        const Request request = MakeRequest(dm, o);
        ReportChart chart(dm, request, err);
        const TReportRows rows(chart.Series());
        if (!o.csv.isEmpty())
            WriteCsv(rows, o.csv, out);
        if (!o.pdf.isEmpty())
            PrintPdf(o.pdf, QPageLayout::Landscape, [&](QPrinter& printer) { chart.Print(printer); });
        if (!o.tablePdf.isEmpty() || !o.tablePng.isEmpty()) {
            TTableReportForm table(nullptr, chart.Series(), request.titleLines);
            if (!o.tablePdf.isEmpty())
                PrintPdf(o.tablePdf, QPageLayout::Portrait, [&](QPrinter& printer) { table.Print(printer); });
            if (!o.tablePng.isEmpty())
                SavePicture(table, o.tablePng);
        }
        return kOk;
    } catch (const Failure& f) {
        std::fprintf(err, "tarvo-report: %s\n", f.message.toLocal8Bit().constData());
        return f.status;
    } catch (const std::exception& e) {
        std::fprintf(err, "tarvo-report: %s\n", e.what());
        return kWriteFailed;
    }
}

}  // namespace tarvo::reportcmd
