/*
 * Shows a report chart's series as a table and prints it. TReportTableModel takes its cell and
 * heading texts from a TReportRows built from the series, and it keeps each series' lowest and
 * highest value so column widths can be fitted without formatting every cell. TTableReportForm
 * puts the model in a QTableView under a two-action menu bar and refreshes its texts from the
 * string table each time it is shown. Printing goes from PrintBtnClick through the replaceable
 * PrinterSetup to Print. Print recomputes the page geometry with PageLayout, which splits the
 * columns into bands that each repeat the time column, and gives every band the same number of
 * pages.
 */
#include "reports/TableReport.h"

#include <QAction>
#include <QDate>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "device/Operator.h"
#include "dialogs/Strings.h"
#include "widgets/Help.h"
#include "widgets/RunModal.h"

namespace tarvo {

namespace {

// The topic passed to OpenHelpTopic when the help-contents shortcut fires.
constexpr int kHelpTopic = 1022;
// The fixed height of every grid row, in screen pixels.
constexpr int kRowHeight = 21;

// The printed fonts, whatever the screen shows.
QFont PrintFont(int points, bool bold = false)
{
    // The size is in points, so the QFontMetricsF that PageLayout builds against the printer gives
    // printer pixels, whatever the resolution.
    QFont font(QStringLiteral("Verdana"), points);
    font.setBold(bold);
    return font;
}

}  // namespace

// ---- model ----------------------------------------------------------------------------------

TReportTableModel::TReportTableModel(const std::vector<ReportSeries>& series, QObject* parent)
    : QAbstractTableModel(parent), rows_(series), timeHeading_(Str(StrSerieVreme))
{
    // One minimum and one maximum per series, in series order; index k belongs to model column k +
    // 1.
    const size_t n = series.size();
    // Starting at +infinity and -infinity means a series with no points keeps lowest above
    // highest, which WidestCell reads as "no values".
    lowest_.assign(n, INFINITY);
    highest_.assign(n, -INFINITY);
    for (size_t k = 0; k < n; ++k) {
        // A series without a point vector keeps its infinite start values and gives an empty
        // widest cell.
        if (!series[k].points)
            continue;
        // Only the y values are scanned, because the x values become the shared time column.
        for (const QPointF& p : *series[k].points) {
            lowest_[k] = std::min(lowest_[k], p.y());
            highest_[k] = std::max(highest_[k], p.y());
        }
    }
}

// Column 0 is the time; every other column is shifted by one into the rows' titles, so column 3
// shows Title(2).
QString TReportTableModel::Heading(int column) const { return column == 0 ? timeHeading_ : rows_.Title(column - 1); }

// FormShow calls this on every show, so the time heading follows the current string table.
void TReportTableModel::SetTimeHeading(const QString& text)
{
    timeHeading_ = text;
    // Only section 0 is announced, because the series titles do not change here.
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

// A valid parent has no children, which keeps the model a flat table.
int TReportTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.RowCount(); }

int TReportTableModel::columnCount(const QModelIndex& parent) const
{
    // One column per series plus the leading time column; three series give four columns.
    return parent.isValid() ? 0 : rows_.SeriesCount() + 1;
}

// Column 0 maps to the row's time text; column c maps to series c - 1 of that row.
QString TReportTableModel::CellText(int row, int column) const
{
    return column == 0 ? rows_.TimeText(row) : rows_.CellText(row, column - 1);
}

QVariant TReportTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Cell texts are made on request, so a long span costs nothing until rows are painted.
    if (role == Qt::DisplayRole)
        return CellText(index.row(), index.column());
    // Time is left-aligned and values centred, the same choice drawCell makes from its left flag
    // when printing.
    if (role == Qt::TextAlignmentRole)
        return int((index.column() == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    return {};
}

// The horizontal header gives the same texts and alignment as the cells below it.
QVariant TReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return Heading(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int((section == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    // Vertical headers and all other roles go to the base class; the grid hides its vertical
    // header anyway.
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString TReportTableModel::WidestCell(int column) const
{
    // All time texts are taken to be as long as the first one; with no rows the column fits its
    // heading alone.
    if (column == 0)
        return rows_.RowCount() ? rows_.TimeText(0) : QString();
    // Model column c reads series c - 1 in the per-series arrays.
    const size_t k = size_t(column - 1);
    // True only when no point was seen, since the infinite start values are never crossed
    // otherwise.
    if (lowest_[k] > highest_[k])
        return QString();
    // Every text has two decimals, so the longest belongs to the largest magnitude or the
    // lowest (signed) value.
    const QString low = ReportValueText(lowest_[k]);
    const QString high = ReportValueText(highest_[k]);
    // With two-decimal texts, lowest -3 and highest 1250 give "-3.00" and "1250.00", so the high
    // text wins; a tie keeps the low one.
    return low.size() >= high.size() ? low : high;
}

// ---- window ---------------------------------------------------------------------------------

TTableReportForm::TTableReportForm(QWidget* owner, const std::vector<ReportSeries>& series,
                                   const QStringList& titleLines)
    : QDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TableReportForm"));
    // The default size is set first because the centring below uses rect().
    resize(567, 435);
    // The window is centred on the primary screen's free area, and stays where it is when there is
    // no primary screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    MainMenu1 = new QMenuBar(this);
    // The action texts stay empty until FormShow fills them from the string table.
    Zatvori1 = MainMenu1->addAction(QString());
    Zatvori1->setObjectName(QStringLiteral("Zatvori1"));
    Stampaj1 = MainMenu1->addAction(QString());
    Stampaj1->setObjectName(QStringLiteral("Stampaj1"));
    connect(Zatvori1, &QAction::triggered, this, &TTableReportForm::Zatvori1Click);
    connect(Stampaj1, &QAction::triggered, this, &TTableReportForm::Stampaj1Click);
    // The standard help key opens the report's help topic and does not depend on the menu.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [] { OpenHelpTopic(kHelpTopic); });

    ReportGrid = new QTableView(this);
    ReportGrid->setObjectName(QStringLiteral("ReportGrid"));
    // The screen grid uses its own font, not the print fonts; FitColumns measures with this font
    // and its bold header copy, so both must be set before it runs.
    QFont font(QStringLiteral("Tahoma"), 8);
    ReportGrid->setFont(font);
    font.setBold(true);
    ReportGrid->horizontalHeader()->setFont(font);
    // The vertical header is hidden but still sets every row to the fixed kRowHeight.
    ReportGrid->verticalHeader()->hide();
    ReportGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ReportGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Interactive sections keep the widths FitColumns sets and still let the user drag them.
    ReportGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ReportGrid->setShowGrid(true);
    ReportGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    ReportGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ReportGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ReportGrid->setWordWrap(false);

    auto* layout = new QVBoxLayout(this);
    // Zero margins let the grid fill the dialog under the menu bar.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(ReportGrid);

    // The default set-up shows the standard print dialog modally over this form and reports true
    // only when it is accepted.
    PrinterSetup = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return RunModal(dialog) == QDialog::Accepted;
    };
    // Print reads the footer date through this clock, so it can be fixed for a predictable page.
    Today = [] { return QDate::currentDate(); };

    // If building the model throws, a warning is shown and the dialog still opens; Model may then
    // be null, which FormShow and PageLayout check, and TitleLines stays empty.
    try {
        Model = new TReportTableModel(series, this);
        ReportGrid->setModel(Model);
        // FitColumns runs only after setModel, because it reads Model without a null check.
        FitColumns();
        TitleLines = titleLines;
    } catch (const std::exception& e) {
        Op().Message(e.what(), {}, BoxIcon::Warning);
    }
    // Called here as well as in showEvent, so the texts exist before the first show.
    FormShow();
}

TTableReportForm::~TTableReportForm() = default;

void TTableReportForm::showEvent(QShowEvent* event)
{
    // The texts are refreshed before the base class shows the window, so it never appears with the
    // old captions.
    FormShow();
    QDialog::showEvent(event);
}

void TTableReportForm::FormShow()
{
    setWindowTitle(Str(StrCaptionTR));
    Zatvori1->setText(Str(StrMZatvoriTR));
    Stampaj1->setText(Str(StrMStampajTR));
    // Skipped when the model could not be built in the constructor.
    if (Model)
        Model->SetTimeHeading(Str(StrSerieVreme));
}

// Every column as wide as its widest text, heading included.
void TTableReportForm::FitColumns()
{
    const QFontMetrics cell(ReportGrid->font());
    const QFontMetrics heading(ReportGrid->horizontalHeader()->font());
    // Screen pixels added to each column; a 60 px heading over a 45 px widest cell gives a 76 px
    // section.
    constexpr int kPadding = 16;
    for (int c = 0; c < Model->columnCount(); ++c) {
        // The heading is measured in the bold header font and the cell in the grid font, and the
        // larger of the two is used.
        const int width =
            std::max(heading.horizontalAdvance(Model->Heading(c)), cell.horizontalAdvance(Model->WidestCell(c)));
        ReportGrid->horizontalHeader()->resizeSection(c, width + kPadding);
    }
}

void TTableReportForm::Zatvori1Click() { close(); }

void TTableReportForm::Stampaj1Click() { PrintBtnClick(); }

void TTableReportForm::PrintBtnClick()
{
    // HighResolution makes PageLayout and Print work at the printer's full device resolution.
    QPrinter printer(QPrinter::HighResolution);
    // A null PrinterSetup, or a cancelled dialog, prints nothing.
    if (!PrinterSetup || !PrinterSetup(printer))
        return;
    // The layout is computed here only to size the progress range; Print computes it again from
    // the same printer settings.
    const int total = PageCount(printer);
    QProgressDialog progress(Str(StrMStampajTR), Str(StrBOtkazi), 0, total, this);
    // Window-modal progress blocks only this form, and appears only if printing takes longer than
    // 500 ms.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    try {
        // Each finished page moves the bar; after Cancel the callback returns false and Print
        // aborts the job.
        Print(printer, [&](int done, int) {
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    } catch (const std::exception& e) {
        // Exceptions from Print, such as a printer that cannot be started, end up here as a
        // warning.
        Op().Message(e.what(), {}, BoxIcon::Warning);
    }
}

// ---- print ----------------------------------------------------------------------------------

// The print's geometry on one printer, in its device pixels.
struct TTableReportForm::Layout {
    // All four fonts come from PrintFont, so the print looks the same whatever the screen grid
    // uses.
    QFont cell = PrintFont(8), heading = PrintFont(8, true), title = PrintFont(16), footer = PrintFont(10);
    QRectF area;
    double titleHeight = 0, rowHeight = 0, footerHeight = 0, padding = 0;
    std::vector<double> widths;            // per column
    std::vector<std::vector<int>> groups;  // the columns of each band of pages; time first
    // pagesPerGroup starts at 0, so a layout returned early with no columns gives Pages() == 0.
    int rowsPerPage = 1, pagesPerGroup = 0;
    // Every band gets the same page count, so total pages are bands times pages per band.
    int Pages() const { return int(groups.size()) * pagesPerGroup; }
};

TTableReportForm::Layout TTableReportForm::PageLayout(QPrinter& printer) const
{
    Layout l;
    // The factor that turns screen-pixel distances into printer pixels; at 600 dpi it is 6.25, so
    // 4 px of padding becomes 25.
    const double scale = printer.resolution() / 96.0;  // screen pixels to the printer's
    // Only the paint area's size is kept and its origin is set to 0,0, because QPainter on a
    // QPrinter paints relative to the paintable area by default.
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    l.area = QRectF(0, 0, paint.width(), paint.height());
    const QFontMetricsF cell(l.cell, &printer), heading(l.heading, &printer), title(l.title, &printer),
        footer(l.footer, &printer);
    l.padding = 4 * scale;
    // Rounded up so that row positions, which are multiples of rowHeight, stay on whole device
    // pixels.
    l.rowHeight = std::ceil(cell.height() + 2 * l.padding);
    // Each title line takes one line spacing, plus a 20-screen-pixel gap that remains even with no
    // title lines.
    l.titleHeight = TitleLines.size() * title.lineSpacing() + 20 * scale;
    l.footerHeight = footer.height() + 8 * scale;

    const int columns = Model ? Model->columnCount() : 0;
    // With no columns there are no bands, so Print draws no page.
    if (columns == 0)
        return l;  // nothing was filled: no page
    // Measured with printer metrics and the print fonts, plus padding on both sides; these widths
    // are independent of the screen grid.
    for (int c = 0; c < columns; ++c)
        l.widths.push_back(
            std::max(heading.horizontalAdvance(Model->Heading(c)), cell.horizontalAdvance(Model->WidestCell(c))) +
            2 * l.padding);
    // Bands of columns that fit the page's width, each repeating the time column.
    std::vector<int> band{0};
    double used = l.widths[0];
    for (int c = 1; c < columns; ++c) {
        // A band is closed only once it holds at least one series column, so an over-wide column
        // still gets a band. With a 1000 px page, a 200 px time column and series widths 500, 400
        // and 300, the bands are {0,1} and {0,2,3}.
        if (band.size() > 1 && used + l.widths[size_t(c)] > l.area.width()) {
            l.groups.push_back(band);
            band = {0};
            used = l.widths[0];
        }
        band.push_back(c);
        used += l.widths[size_t(c)];
    }
    // The last open band is always kept; with only the time column it is {0}.
    l.groups.push_back(band);

    // The height left for data rows once the title, footer and one heading row are taken off.
    const double body = l.area.height() - l.titleHeight - l.footerHeight - l.rowHeight;
    // At least one row per page, even when the page is smaller than its fixed parts; a 5000 px
    // body with 100 px rows gives 50.
    l.rowsPerPage = std::max(1, int(body / l.rowHeight));
    const int rows = Model->rowCount();
    // Rounded-up division: 120 rows at 50 per page give 3 pages per band. With no rows each band
    // still gets one page showing only its headings.
    l.pagesPerGroup = std::max(1, (rows + l.rowsPerPage - 1) / l.rowsPerPage);
    return l;
}

// Runs the whole layout just to count pages, so the result matches what Print lays out for the
// same printer.
int TTableReportForm::PageCount(QPrinter& printer) const { return PageLayout(printer).Pages(); }

int TTableReportForm::Print(QPrinter& printer, const PrintProgress& progress)
{
    const Layout l = PageLayout(printer);
    // The total printed in every footer counts the pages of all bands.
    const int total = l.Pages();
    const QString date = Today().toString(QStringLiteral("dd/MM/yyyy"));
    QPainter painter;
    // Thrown rather than returned, so PrintBtnClick shows the reason as a warning.
    if (!painter.begin(&printer))
        throw std::runtime_error("the printer cannot be started");
    // Width 0 is a cosmetic one-device-pixel pen, so grid lines stay thin at any resolution.
    painter.setPen(QPen(Qt::black, 0));

    // Each cell is painted white and then framed, and its text is inset horizontally by the
    // padding; the time column is left-aligned.
    auto drawCell = [&](const QRectF& r, const QString& text, bool left) {
        painter.fillRect(r, Qt::white);
        painter.drawRect(r);
        const QRectF inner = r.adjusted(l.padding, 0, -l.padding, 0);
        painter.drawText(inner, int((left ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter), text);
    };

    int page = 0;
    const int rows = Model ? Model->rowCount() : 0;
    for (const std::vector<int>& band : l.groups) {
        for (int p = 0; p < l.pagesPerGroup; ++p) {
            // A new page is started before every page except the first, which the printer already
            // provides.
            if (page > 0)
                printer.newPage();
            ++page;
            double y = 0;
            painter.setFont(l.title);
            // Title lines use the same line spacing that PageLayout counted into titleHeight.
            const double line = QFontMetricsF(l.title, &printer).lineSpacing();
            for (const QString& title : TitleLines) {
                painter.drawText(QRectF(0, y, l.area.width(), line), Qt::AlignCenter, title);
                y += line;
            }
            // Restarting from titleHeight leaves the extra gap under the titles, whatever the loop
            // added.
            y = l.titleHeight;
            painter.setFont(l.heading);
            double x = 0;
            // The heading row is repeated on every page, with the time column first in each band.
            for (int c : band) {
                drawCell(QRectF(x, y, l.widths[size_t(c)], l.rowHeight), Model->Heading(c), c == 0);
                x += l.widths[size_t(c)];
            }
            y += l.rowHeight;
            painter.setFont(l.cell);
            // Page p of a band shows rows p*rowsPerPage up to the row count; with 120 rows at 50
            // per page, p = 2 shows rows 100 to 119.
            const int last = std::min(rows, (p + 1) * l.rowsPerPage);
            for (int r = p * l.rowsPerPage; r < last; ++r) {
                x = 0;
                for (int c : band) {
                    drawCell(QRectF(x, y, l.widths[size_t(c)], l.rowHeight), Model->CellText(r, c), c == 0);
                    x += l.widths[size_t(c)];
                }
                y += l.rowHeight;
            }
            painter.setFont(l.footer);
            // The footer band sits at the bottom of the paint area, with the date on the left and
            // the running page number over the total on the right.
            const QRectF foot(0, l.area.height() - l.footerHeight, l.area.width(), l.footerHeight);
            painter.drawText(foot, int(Qt::AlignLeft | Qt::AlignBottom), date);
            painter.drawText(foot, int(Qt::AlignRight | Qt::AlignBottom),
                             QStringLiteral("str. %1/%2").arg(page).arg(total));
            // Cancelling aborts the print job after the current page and returns the pages
            // finished so far, this one included.
            if (progress && !progress(page, total)) {
                printer.abort();
                painter.end();
                return page;
            }
        }
    }
    painter.end();
    // Equals l.Pages() when nothing was cancelled.
    return page;
}

void ShowTableReport(QWidget* owner, const std::vector<ReportSeries>& series, const QStringList& titleLines)
{
    // The form lives on the stack, so it is destroyed as soon as RunModal returns.
    TTableReportForm form(owner, series, titleLines);
    RunModal(form);
}

}  // namespace tarvo
