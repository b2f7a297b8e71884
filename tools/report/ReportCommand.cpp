/*
 * Writes one report definition's data without an interactive window. ParseArgs fills Options and
 * checks which options go together. Run opens the database, and MakeRequest finds the definition
 * and the time span, either from a finished work order or from --from/--to. MakeChart builds the
 * chart form from the request, and Run then writes the outputs in a fixed order: CSV, chart PDF,
 * table PDF, table PNG. Any check or write fails by throwing Failure with a message and an exit
 * status; Run catches it and prints it to `err`, so a bad request stops before anything is
 * written, while a write failure keeps the outputs written before it.
 */
#include "ReportCommand.h"

#include "CommandLine.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QFile>
#include <QPrinter>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "db/DataModule.h"
#include "db/DayTime.h"
#include "db/StoredQuery.h"
#include "dialogs/Strings.h"
#include "reports/Report.h"
#include "reports/ReportRequest.h"
#include "reports/ReportRows.h"
#include "reports/TableReport.h"

namespace tarvo::reportcmd {

namespace {

// Parses --from/--to and is also used to echo the span in error messages; the title line uses
// kSpanFormat, which drops the seconds.
const QString kTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");
const QString kSpanFormat = QStringLiteral("dd/MM/yyyy HH:mm");

// A failed request: its message, and the exit status.
struct Failure {
    QString message;
    // Request errors keep the default kBadRequest; only the writers pass kWriteFailed.
    int status = kBadRequest;
};

// What the report shows: the title lines, the span and the left axis of the definition.
struct Request {
    QStringList titleLines;
    double start = 0, end = 0;  // day counts
    int minimum = 0, maximum = 0;
};

// Rejects negatives as well as non-numbers, because -1 marks an unset --report-id or --work-order;
// for example "-3" gives false.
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
    // ParseArgs has already made sure exactly one of the id and the name is given, so reportId >=
    // 0 alone picks the lookup field.
    const bool found = o.reportId >= 0 ? reports.Locate(QStringLiteral("ID_Izvestaja"), o.reportId)
                                       : reports.Locate(QStringLiteral("Naziv"), o.reportName);
    if (!found)
        throw Failure{o.reportId >= 0 ? QStringLiteral("there is no report with ID_Izvestaja %1").arg(o.reportId)
                                      : QStringLiteral("there is no report named \"%1\"").arg(o.reportName)};
}

// The newest row of `query` whose RedniBroj is `number`, or -1.
int FindOrder(TStoredQuery& query, int number)
{
    // Close then Open runs the query again, so its rows reflect the database as it is now.
    query.Close();
    query.Open();
    int found = -1;
    // The scan does not stop at a hit, so when several rows share the number, the last one in
    // query order wins.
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
        // The unfinished list is searched only to choose between two messages; either way the
        // request fails.
        if (row < 0) {
            const bool open = FindOrder(dm.ADOStoredProcNezavrseniRN, o.workOrder) >= 0;
            throw Failure{open ? QStringLiteral("work order %1 is not finished yet").arg(o.workOrder)
                               : QStringLiteral("there is no work order %1").arg(o.workOrder)};
        }
        // FindOrder left the cursor at Eof, so it must move back to the found row before its
        // fields are read.
        orders.MoveTo(row);
        titles = TitlesByWorkOrder(name, orders.AsString(QStringLiteral("Naziv")), o.workOrder,
                                   orders.AsString(QStringLiteral("Opis")));
        r.start = orders.AsFloat(QStringLiteral("Start"));
        r.end = orders.AsFloat(QStringLiteral("End"));
    } else {
        titles = TitlesByTime(name);
        // ParseArgs has already checked both strings against kTimeFormat, so these conversions get
        // valid times.
        r.start = DaysFromDateTime(QDateTime::fromString(o.from, kTimeFormat));
        r.end = DaysFromDateTime(QDateTime::fromString(o.to, kTimeFormat));
    }
    // Also catches a work order whose End is not after its Start; for example --from "01/02/2024
    // 10:00:00" --to "01/02/2024 09:00:00" fails here.
    if (r.start >= r.end)
        throw Failure{
            QStringLiteral("the start (%1) is not before the end (%2)")
                .arg(DateTimeFromDays(r.start).toString(kTimeFormat), DateTimeFromDays(r.end).toString(kTimeFormat))};
    // Three lines: the title, the subtitle and the span, such as "01/02/2024 09:00 - 01/02/2024
    // 17:30".
    r.titleLines = {titles.title, titles.subtitle,
                    DateTimeFromDays(r.start).toString(kSpanFormat) + QStringLiteral(" - ") +
                        DateTimeFromDays(r.end).toString(kSpanFormat)};
    return r;
}

// The report's chart, made as the report window makes it; the window is never shown. A channel
// that cannot be made is a warning through the operator interface, and the report keeps the
// channels made before it.
std::unique_ptr<TReportForm> MakeChart(TDModule& dm, const Request& r)
{
    auto chart = std::make_unique<TReportForm>();
    chart->SetSpan(r.start, r.end);
    chart->SetTitle(r.titleLines.value(0), r.titleLines.value(1));
    // Takes the maximum first and then the minimum.
    chart->SetValueRange(r.maximum, r.minimum);
    // Reads the channels from the tables that FindReport positioned, so MakeRequest must have run
    // before this.
    chart->AddChannels(dm);
    return chart;
}

// Prints into a file beside `path` and puts it in place only when complete, so that a failure
// leaves no half-written PDF and an older file stays until then.
template <class Print>
void PrintPdf(const QString& path, QPageLayout::Orientation orientation, Print print)
{
    // The partial file sits beside the target, in the same folder, so the rename below only
    // renames it there.
    const QString part = path + QStringLiteral(".part");
    {
        // The printer lives only in this block, so it is destroyed before the file is renamed.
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
    // Whether the rename or the print fails, the partial file is removed and the failure carries
    // kWriteFailed.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(part);
        throw Failure{QStringLiteral("%1 cannot be written").arg(path), kWriteFailed};
    }
}

// The window as it opens on the screen.
void SavePicture(QWidget& window, const QString& path)
{
    // Showing the window and processing events lays it out and paints it before the grab;
    // QSaveFile replaces the target only on commit, so a failed save leaves any older file as it
    // was.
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
    // "-" wraps the `out` stream in a QFile; the explicit flush makes a failed write to that
    // stream show as a failure here.
    if (target == QLatin1String("-")) {
        QFile stdoutFile;
        ok = stdoutFile.open(out, QIODevice::WriteOnly) &&
             WriteReportCsv(stdoutFile, Str(StrSerieVreme), rows, &error) && stdoutFile.flush();
        // Used when the writer failed without giving a reason, so the message is never empty.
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
    // Stores the reason and returns false, so it can end the || chains below.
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
    // Help and version skip every check, including the database name.
    if (o.help || o.version)
        return true;
    const QStringList words = line.Words();
    // Only one positional word, the database, is accepted.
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
        // An option that is not given leaves `given` null and passes; "--work-order x" fails with
        // "--work-order needs a number, not "x"".
        return given.isNull() || ReadInt(given, &to) ||
               fail(QStringLiteral("--%1 needs a number, not \"%2\"").arg(QLatin1String(name), given));
    };
    auto time = [&](const char* name, QString& to) {
        text(name, to);
        // Only the format is checked here; whether the start comes before the end is checked in
        // MakeRequest.
        return to.isNull() || QDateTime::fromString(to, kTimeFormat).isValid() ||
               fail(QStringLiteral("--%1 needs a time \"dd/mm/yyyy hh:nn:ss\", not \"%2\"")
                        .arg(QLatin1String(name), to));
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
    // An empty name and an unset id agree when both or neither are given, and both cases are
    // rejected.
    if (o.reportName.isEmpty() == (o.reportId < 0))
        return fail(QStringLiteral("name the report with one of --report and --report-id"));
    // Either time switches to the time mode, and the next check then requires the other time as
    // well.
    const bool byTime = !o.from.isEmpty() || !o.to.isEmpty();
    if (byTime == (o.workOrder >= 0))
        return fail(QStringLiteral("give either --from and --to or --work-order"));
    if (byTime && (o.from.isEmpty() || o.to.isEmpty()))
        return fail(QStringLiteral("--from and --to go together"));
    // With no output named, the CSV goes to standard output.
    if (o.csv.isEmpty() && o.pdf.isEmpty() && o.tablePdf.isEmpty() && o.tablePng.isEmpty())
        o.csv = QStringLiteral("-");
    return true;
}

int Run(const Options& o, FILE* out, FILE* err)
{
    try {
        // A missing file is reported before Connect is tried, with the status kBadRequest.
        if (!QFile::exists(o.db))
            throw Failure{QStringLiteral("%1: no such file").arg(o.db)};
        TDModule dm;
        try {
            dm.Connect(o.db);
        } catch (const std::exception& e) {
            throw Failure{QString::fromUtf8(e.what())};
        }
        const Request request = MakeRequest(dm, o);
        const std::unique_ptr<TReportForm> chart = MakeChart(dm, request);
        const TReportRows rows(chart->Series());
        // Outputs are written one after another, so a failure in a later one leaves the earlier
        // files in place.
        if (!o.csv.isEmpty())
            WriteCsv(rows, o.csv, out);
        if (!o.pdf.isEmpty())
            PrintPdf(o.pdf, QPageLayout::Landscape, [&](QPrinter& printer) { chart->Print(printer); });
        if (!o.tablePdf.isEmpty() || !o.tablePng.isEmpty()) {
            // One table form serves both the PDF and the PNG.
            TTableReportForm table(nullptr, chart->Series(), chart->TitleLines());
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

void StderrOperator::Message(const std::string& text, const std::string&, BoxIcon)
{
    // The caption and the icon are dropped; only the text is printed, one warning per line.
    std::fprintf(err_, "tarvo-report: warning: %s\n", text.c_str());
}

// Answering Cancel means no prompt can wait for input in a run that has no window.
Answer StderrOperator::AskOkCancel(const std::string&, const std::string&, BoxIcon) { return Answer::Cancel; }

Answer StderrOperator::AskYesNoCancel(const std::string&, const std::string&, BoxIcon) { return Answer::Cancel; }

}  // namespace tarvo::reportcmd
