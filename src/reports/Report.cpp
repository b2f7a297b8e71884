/*
 * Builds and runs the report window, a dialog whose chart plots one series for each channel row of
 * the data module against a date-time axis and a value axis, with a menu to close, print, show a
 * table, write a CSV file and switch the grid and black and white on or off. MakeReportWindow sets
 * the span, the title and the value range before AddChannels adds one TKanal per channel row to
 * the chart. Series() is the one source of points for both the table and the CSV file. The title
 * is always the title, the subtitle and a span line, and the tick spacing is worked out again
 * whenever the plot area or an axis range changes.
 */
#include "reports/Report.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QFileDialog>
#include <QGraphicsLayout>
#include <QFontMetricsF>
#include <QLegend>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "db/DataModule.h"
#include "db/DayTime.h"
#include "widgets/Help.h"
#include "device/Operator.h"
#include "widgets/DialogParts.h"
#include "widgets/RunModal.h"
#include "dialogs/Strings.h"
#include "reports/ChartPrint.h"
#include "reports/Kanal.h"
#include "reports/PointSeries.h"
#include "reports/ReportChartView.h"
#include "reports/ReportRequest.h"
#include "reports/TableReport.h"

namespace tarvo {

namespace {

// Pixel size of the chart area alone; the constructor adds the heights of the menu bar and the
// hints line on top of this.
constexpr QSize kClientArea(891, 634);
const QString kSpanFormat = QStringLiteral("dd/MM/yyyy HH:mm");
const QString kAxisTimeFormat = QStringLiteral("h:mm dd/MM/yy");
// At most one time tick per hundredth of a day, which is 14.4 minutes.
constexpr double kLeastTimeStepDays = 0.01;
// With 0.5, a label 60 pixels wide claims 90 pixels of its axis.
constexpr double kLabelGapShare = 0.5;  // free space between labels, in label sizes

// Black and white: every series in black or grey with a marker shape of its own, large enough
// for the shape to show.
constexpr QScatterSeries::MarkerShape kMonoShapes[] = {
    QScatterSeries::MarkerShapeCircle,   QScatterSeries::MarkerShapeRectangle,
    QScatterSeries::MarkerShapeTriangle, QScatterSeries::MarkerShapeRotatedRectangle,
    QScatterSeries::MarkerShapeStar,     QScatterSeries::MarkerShapePentagon};
constexpr double kMonoMarkerSize = 8;
// Measured in plot item units from the plot's left edge; ApplyColours staggers the series by
// giving each one its own share of this as an offset.
constexpr double kMonoMarkerSpacing = 40;  // pixels between the markers of one series

QDateTime At(double days) { return DateTimeFromDays(days); }

void Warn(const QString& text) { Op().Message(text.toStdString(), {}, BoxIcon::Warning); }

// Returns an empty string when the dialog is cancelled or no file is chosen, and SaveBtnClick then
// writes nothing; the default suffix is added to a name typed without one.
QString AskCsvFileByDialog(QWidget* owner)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setNameFilter(QStringLiteral("Comma-separated values (*.csv)"));
    dialog.selectFile(QStringLiteral("*.csv"));
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

}  // namespace

TReportForm::TReportForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ReportForm"));
    DBChart_Report = new QChart;
    SetUpPlainChart(*DBChart_Report, QStringLiteral("DBChart_Report"));
    DBChart_Report->setPlotAreaBackgroundVisible(false);  // transparent back wall
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(13);
    titleFont.setBold(true);
    DBChart_Report->setTitleFont(titleFont);

    AxisTime = new QDateTimeAxis;
    AxisTime->setObjectName(QStringLiteral("BottomAxis"));
    AxisTime->setFormat(kAxisTimeFormat);
    AxisValue = new QValueAxis;
    AxisValue->setObjectName(QStringLiteral("LeftAxis"));
    AxisValue->setLineVisible(false);
    AxisValue->setMinorTickCount(2);
    // Dynamic ticks anchored at 0 put the value labels on whole multiples of the interval that
    // UpdateValueTicks sets.
    AxisValue->setTickType(QValueAxis::TicksDynamic);
    AxisValue->setTickAnchor(0);
    AxisValue->setLabelFormat(QStringLiteral("%.0f"));
    AxisValue->setTitleText(QStringLiteral("Temperatura(C)"));  // fixed, not from the string table
    DBChart_Report->addAxis(AxisTime, Qt::AlignBottom);
    DBChart_Report->addAxis(AxisValue, Qt::AlignLeft);

    View = new TReportChartView(DBChart_Report, this);
    View->setObjectName(QStringLiteral("DBChart_ReportView"));
    View->setRenderHint(QPainter::Antialiasing);
    View->setFrameShape(QFrame::NoFrame);
    Hints = new QStatusBar(this);
    Hints->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildMenu();
    layout->addWidget(View, 1);
    layout->addWidget(Hints);

    // The chart fills the client area; the menu bar and the hints line come on top of it.
    const QSize frame(0, layout->menuBar()->sizeHint().height() + Hints->sizeHint().height());
    // Fixes the window at the chart size plus the menu bar and the hints line, so the chart gets
    // exactly kClientArea.
    FixClientArea(*this, kClientArea + frame);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    // The print, file and progress steps are held as replaceable functions; the click handlers
    // call them only when they are set and treat an unset one as a cancel.
    PrinterSetup = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return RunModal(dialog) == QDialog::Accepted;
    };
    AskCsvFile = [this] { return AskCsvFileByDialog(this); };
    // Given the number of rows, returns a callback that moves the bar forward and returns false
    // once the user cancels; the shared pointer keeps the dialog alive for as long as any copy of
    // the callback exists, and std::max keeps the range non-empty when there are no rows.
    MakeCsvProgress = [this](int total) -> CsvProgress {
        // Shown once the write looks like taking more than half a second.
        auto dialog =
            std::make_shared<QProgressDialog>(Str(StrMUpisiUFajl), Str(StrBOtkazi), 0, std::max(total, 1), this);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setMinimumDuration(500);
        return [dialog](int done, int) {
            dialog->setValue(done);
            return !dialog->wasCanceled();
        };
    };

    connect(View, &TReportChartView::Zoomed, this, &TReportForm::DBChart_ReportZoom);
    connect(View, &TReportChartView::UndoZoom, this, &TReportForm::DBChart_ReportUndoZoom);
    // Tick spacing depends on the plot's pixel size as well as the axis ranges, so a resize
    // recomputes both axes.
    connect(DBChart_Report, &QChart::plotAreaChanged, this, [this] {
        UpdateTimeTicks();
        UpdateValueTicks();
    });
    connect(AxisTime, &QDateTimeAxis::rangeChanged, this, [this] { UpdateTimeTicks(); });
    connect(AxisValue, &QValueAxis::rangeChanged, this, [this] { UpdateValueTicks(); });
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [] { OpenHelpTopic(HelpContext); });

    // Until a caller calls SetSpan, the axis shows the last day up to now.
    const double now = DaysNow();
    SetSpan(now - 1, now);
    SetValueRange(maximum_, minimum_);
}

TReportForm::~TReportForm() { FormClose(); }

void TReportForm::BuildMenu()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Adds a menu bar action with empty text, which FormShow fills in; the window shortcut context
    // makes the key work anywhere in the window, not just while the menu bar has focus.
    auto entry = [&](const char* name, const QKeySequence& keys, void (TReportForm::*handler)()) {
        auto* action = bar->addAction(QString());
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // Blank entries that do nothing stand between the others.
    auto spacer = [&] {
        auto* blank = bar->addAction(QStringLiteral("   "));
        blank->setEnabled(false);
    };
    Zatvori1 = entry("Zatvori1", QKeySequence(Qt::CTRL | Qt::Key_F4), &TReportForm::Zatvori1Click);
    spacer();
    Stampaj1 = entry("Stampaj1", QKeySequence(Qt::CTRL | Qt::Key_P), &TReportForm::Button1Click);
    spacer();
    Tabelarniprikaz1 = entry("Tabelarniprikaz1", {}, &TReportForm::TableBtnClick);
    spacer();
    Upisiufajl2 = entry("Upisiufajl2", QKeySequence(Qt::CTRL | Qt::Key_S), &TReportForm::SaveBtnClick);
    spacer();
    auto* options = bar->addMenu(QString());
    Opcije1 = options->menuAction();
    Opcije1->setObjectName(QStringLiteral("Opcije1"));
    Prikazigrid1 = options->addAction(QString());
    Prikazigrid1->setObjectName(QStringLiteral("Prikazigrid1"));
    Prikazigrid1->setCheckable(true);
    Prikazigrid1->setChecked(true);
    // The handlers flip the ticks themselves, so the action's own flip is taken back first.
    connect(Prikazigrid1, &QAction::triggered, this, [this] {
        Prikazigrid1->setChecked(!Prikazigrid1->isChecked());
        Prikazigrid1Click();
    });
    Crnobelo1 = options->addAction(QString());
    Crnobelo1->setObjectName(QStringLiteral("Crnobelo1"));
    Crnobelo1->setCheckable(true);
    connect(Crnobelo1, &QAction::triggered, this, [this] {
        Crnobelo1->setChecked(!Crnobelo1->isChecked());
        Crnobelo1Click();
    });
    layout()->setMenuBar(bar);
}

// Sets only the stored span and the axis; the span line in the title is written by SetTitle or
// SetSpanLine.
void TReportForm::SetSpan(double start, double end)
{
    ReportStart = start;
    ReportEnd = end;
    AxisTime->setRange(At(start), At(end));
}

// Title and subtitle become the first two title lines, and SetSpanLine appends the span as the
// third.
void TReportForm::SetTitle(const QString& title, const QString& subtitle)
{
    titleLines_.clear();
    titleLines_ << title << subtitle;
    SetSpanLine(ReportStart, ReportEnd);
}

// Stores the range for RestoreRanges; for example, a maximum of 10 with a minimum of 10, or a
// maximum of 5 with a minimum of 10, gives an axis running from the minimum to the minimum plus 1.
void TReportForm::SetValueRange(int maximum, int minimum)
{
    maximum_ = maximum;
    minimum_ = minimum;
    // An empty or upside-down range would leave no plot to draw in.
    AxisValue->setRange(minimum, maximum > minimum ? maximum : minimum + 1);
}

// Each row of the channel table becomes one TKanal drawn on the chart, with the stored colour's
// red and blue swapped before ChartColor; the first exception stops the loop and shows a warning,
// and the channels already added stay on the chart.
void TReportForm::AddChannels(TDModule& dm)
{
    TDataSet& kanali = dm.ADOTableKanali;
    try {
        const WaitCursor wait;  // a long span takes a while to read
        for (kanali.First(); !kanali.Eof(); kanali.Next()) {
            const int valueId = kanali.AsInt(QStringLiteral("ID_Value"));
            const QString title = kanali.AsString(QStringLiteral("Opis"));
            const auto rgb = uint32_t(kanali.AsInt(QStringLiteral("ColorValue")));
            Channels.push_back(std::make_unique<TKanal>(this, QStringLiteral("Report"), ChartColor(SwapRedBlue(rgb)),
                                                        title, At(ReportStart), At(ReportEnd), valueId, DBChart_Report,
                                                        QStringLiteral("SelectArhivaMerenja"), dm.ADOConnection1));
            // The points are read and the report never reads again: the query's copy of the
            // rows would only hold memory (a year of 8 channels: about 230 MB).
            Channels.back()->Query()->Close();
        }
    } catch (const std::exception& e) {
        Warn(QString::fromStdString(e.what()));
    }
    // Series added while black and white is on get the grey looks as well, and their colour looks
    // are saved for when the mode is switched off.
    if (Crnobelo1->isChecked())
        ApplyColours();
}

// Only TPointSeries are collected, in the chart's series order; each entry points into its series'
// own point list rather than holding a copy.
std::vector<ReportSeries> TReportForm::Series() const
{
    std::vector<ReportSeries> series;
    for (QAbstractSeries* abstract : DBChart_Report->series()) {
        if (const auto* points = qobject_cast<TPointSeries*>(abstract))
            series.push_back({points->name(), &points->Points()});
    }
    return series;
}

void TReportForm::showEvent(QShowEvent* event)
{
    // FormShow runs first, so the menu texts are in place before the window first appears.
    FormShow();
    QDialog::showEvent(event);
}

bool TReportForm::event(QEvent* event)
{
    // Status tips from the menu go to the hints line, and the event is taken here so it goes no
    // further.
    if (event->type() == QEvent::StatusTip) {
        Hints->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

void TReportForm::FormShow()
{
    setWindowTitle(Str(StrCaptionReport));
    Zatvori1->setText(Str(StrMZatvori));
    Zatvori1->setStatusTip(Str(StrMHZatvori));
    Stampaj1->setText(Str(StrMStampaj));
    Stampaj1->setStatusTip(Str(StrMHStampaj));
    Tabelarniprikaz1->setText(Str(StrMTabela));
    Tabelarniprikaz1->setStatusTip(Str(StrMHTabela));
    Upisiufajl2->setText(Str(StrMUpisiUFajl));
    Upisiufajl2->setStatusTip(Str(StrMHUpisiUFajl));
    Opcije1->setText(Str(StrMOpcije));
    Prikazigrid1->setText(Str(StrMPrikaziGrid));
    Crnobelo1->setText(Str(StrMCrnoBelo));
}

void TReportForm::Zatvori1Click() { close(); }

void TReportForm::Button1Click()
{
    // HighResolution printing uses the printer's full resolution; nothing is printed when there is
    // no setup function or the setup is cancelled.
    QPrinter printer(QPrinter::HighResolution);
    if (!PrinterSetup || !PrinterSetup(printer))
        return;
    try {
        Print(printer);
    } catch (const std::exception& e) {
        Warn(QString::fromStdString(e.what()));
    }
}

void TReportForm::Print(QPrinter& printer) { PrintChart(*DBChart_Report, printer); }

void TReportForm::TableBtnClick() { ShowTableReport(this, Series(), TitleLines()); }

void TReportForm::SaveBtnClick()
{
    const QString path = AskCsvFile ? AskCsvFile() : QString();
    if (!path.isEmpty())
        WriteCsv(path);
}

// Returns whether the file was written; a failure without an error text shows no warning, and the
// progress callback is sized to the row count of the same series the file is written from.
bool TReportForm::WriteCsv(const QString& path)
{
    QString error;
    bool written = false;
    try {
        const TReportRows rows(Series());
        written = WriteReportCsv(path, Str(StrSerieVreme), rows, &error,
                                 MakeCsvProgress ? MakeCsvProgress(rows.RowCount()) : CsvProgress());
    } catch (const std::exception& e) {
        error = QString::fromStdString(e.what());
    }
    if (!written && !error.isEmpty())
        Warn(error);
    return written;
}

void TReportForm::Prikazigrid1Click()
{
    // Flips the check itself, which is why the menu connection first takes back the action's own
    // flip; the major and minor grid lines of both axes follow the check.
    Prikazigrid1->setChecked(!Prikazigrid1->isChecked());
    const bool on = Prikazigrid1->isChecked();
    AxisTime->setGridLineVisible(on);
    AxisTime->setMinorGridLineVisible(on);
    AxisValue->setGridLineVisible(on);
    AxisValue->setMinorGridLineVisible(on);
}

void TReportForm::Crnobelo1Click()
{
    Crnobelo1->setChecked(!Crnobelo1->isChecked());
    ApplyColours();
}

// Black and white keeps the series' own looks aside and gives them back when switched off.
void TReportForm::ApplyColours()
{
    const bool mono = Crnobelo1->isChecked();
    const QList<QAbstractSeries*> all = DBChart_Report->series();
    // In colour the legend shows each colour as a square; in black and white, each shape.
    DBChart_Report->legend()->setMarkerShape(mono ? QLegend::MarkerShapeFromSeries : QLegend::MarkerShapeRectangle);
    // Switching back restores each series from the look saved at the same index, so this relies on
    // the chart's series order not having changed; a spacing of 0 draws every point as a marker
    // again, and clearing the saved looks lets the next switch to black and white save them
    // afresh.
    if (!mono) {
        for (int k = 0; k < all.size() && size_t(k) < colourLooks_.size(); ++k) {
            auto* series = qobject_cast<QScatterSeries*>(all[k]);
            if (!series)
                continue;
            const Look& look = colourLooks_[size_t(k)];
            series->setColor(look.colour);
            series->setBorderColor(look.colour);
            series->setMarkerShape(QScatterSeries::MarkerShape(look.shape));
            series->setMarkerSize(look.size);
            if (auto* own = qobject_cast<TPointSeries*>(series))
                own->SetMarkerSpacing(0);
        }
        colourLooks_.clear();
        return;
    }
    for (int k = 0; k < all.size(); ++k) {
        auto* series = qobject_cast<QScatterSeries*>(all[k]);
        if (!series)
            continue;
        // A look is saved only for a series that has none yet, so running this again, as
        // AddChannels does, keeps the colour look rather than saving the grey one over it.
        if (size_t(k) >= colourLooks_.size())
            colourLooks_.push_back({series->color(), int(series->markerShape()), series->markerSize()});
        // Black and grey take turns, and so do the shapes, a pair of both for each of the
        // first twelve series.
        constexpr int shapes = int(std::size(kMonoShapes));
        const QColor ink = k % 2 ? QColor(128, 128, 128) : QColor(Qt::black);
        series->setColor(ink);
        series->setBorderColor(ink);
        // With six shapes, series 0 to 5 get shapes 0 to 5, and series 6 gets (6 + 1) % 6 = 1, a
        // black rectangle, which differs from series 1's grey rectangle.
        series->setMarkerShape(kMonoShapes[(k + k / shapes) % shapes]);
        series->setMarkerSize(kMonoMarkerSize);
        // The markers of the series take turns along the time axis.
        if (auto* own = qobject_cast<TPointSeries*>(series))
            own->SetMarkerSpacing(kMonoMarkerSpacing, kMonoMarkerSpacing * k / double(all.size()));
    }
}

void TReportForm::DBChart_ReportZoom()
{
    // After a zoom, the span line shows the axis range actually visible rather than the requested
    // span.
    SetSpanLine(DaysFromDateTime(AxisTime->min()), DaysFromDateTime(AxisTime->max()));
}

void TReportForm::DBChart_ReportUndoZoom()
{
    RestoreRanges();
    SetSpanLine(ReportStart, ReportEnd);
}

void TReportForm::RestoreRanges()
{
    // The ranges are set explicitly after zoomReset, so the axes end up on the requested span and
    // value range.
    DBChart_Report->zoomReset();
    AxisTime->setRange(At(ReportStart), At(ReportEnd));
    SetValueRange(maximum_, minimum_);
}

void TReportForm::SetSpanLine(double startDays, double endDays)
{
    // Keeps exactly two lines ahead of the span line: a previous span line is dropped, and missing
    // title lines are padded with empty ones.
    while (titleLines_.size() > 2)
        titleLines_.removeLast();
    while (titleLines_.size() < 2)
        titleLines_ << QString();
    titleLines_ << At(startDays).toString(kSpanFormat) + QStringLiteral(" - ") + At(endDays).toString(kSpanFormat);
    UpdateTitle();
}

// The title lines in a framed box.
void TReportForm::UpdateTitle()
{
    // Escaping makes text such as "<" or "&" in a channel title show literally in the rich-text
    // title; the lines go into one bordered cell separated by line breaks.
    QStringList lines;
    for (const QString& line : titleLines_)
        lines << line.toHtmlEscaped();
    DBChart_Report->setTitle(
        QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-style: solid\">"
                       "<tr><td align=\"center\">%1</td></tr></table>")
            .arg(lines.join(QStringLiteral("<br>"))));
}

// Evenly spread time labels, as many as fit with half a label's width between them, never
// closer than a hundredth of a day.
void TReportForm::UpdateTimeTicks()
{
    // Falls back to 800 pixels before the plot area has been laid out.
    const double width = DBChart_Report->plotArea().width() > 1 ? DBChart_Report->plotArea().width() : 800.0;
    const QFontMetricsF metrics(AxisTime->labelsFont());
    const double label = metrics.horizontalAdvance(QStringLiteral("00:00 00/00/00")) * (1 + kLabelGapShare);
    const double spanDays = DaysFromDateTime(AxisTime->max()) - DaysFromDateTime(AxisTime->min());
    const double byWidth = std::floor(width / label);
    const double bySpan = std::floor(spanDays / kLeastTimeStepDays);
    // With a plot 800 wide and labels taking 100, byWidth is 8, and a one-day span gives bySpan
    // 100, so the axis gets 8 + 1 = 9 ticks; the tick count is the number of intervals plus one.
    AxisTime->setTickCount(int(std::clamp(std::min(byWidth, bySpan), 1.0, 50.0)) + 1);
}

// Value labels on whole multiples of the least step of 1, 2 or 5 times a power of ten that
// keeps half a label's height between them.
void TReportForm::UpdateValueTicks()
{
    // Falls back to 500 pixels before the plot area has been laid out.
    const double height = DBChart_Report->plotArea().height() > 1 ? DBChart_Report->plotArea().height() : 500.0;
    const double label = QFontMetricsF(AxisValue->labelsFont()).height() * (1 + kLabelGapShare);
    const double range = AxisValue->max() - AxisValue->min();
    double step = 1;
    // With a 500-pixel plot, a 24-pixel label slot and a range of 100, step 1 needs 2400 pixels
    // and step 2 needs 1200, so step 5 is chosen because it needs only 480.
    for (int i = 0; i < 30 && range / step * label > height; ++i)
        step *= (i % 3 == 1) ? 2.5 : 2;  // 1, 2, 5, 10, 20, 50, ...
    AxisValue->setTickInterval(step);
}

void TReportForm::done(int result)
{
    // Channels are released here as well as in the destructor, so a closed dialog holds no points;
    // clearing an already empty list does nothing.
    FormClose();
    QDialog::done(result);
}

void TReportForm::FormClose() { Channels.clear(); }

// When the report's value range cannot be read, a warning is shown and the form comes back with no
// channels.
std::unique_ptr<TReportForm> MakeReportWindow(QWidget* owner, TDModule& dm)
{
    auto form = std::make_unique<TReportForm>(owner);
    form->SetSpan(ReportStart, ReportEnd);
    form->SetTitle(ReportTitle, ReportSubtitle);
    try {
        form->SetValueRange(dm.ADOTableIzvestaji.AsInt(QStringLiteral("Maximum")),
                            dm.ADOTableIzvestaji.AsInt(QStringLiteral("Minimum")));
    } catch (const std::exception& e) {
        Warn(QString::fromStdString(e.what()));
        return form;
    }
    form->AddChannels(dm);
    return form;
}

void ShowReportWindow(QWidget* owner, TDModule& dm)
{
    const std::unique_ptr<TReportForm> form = MakeReportWindow(owner, dm);
    // Runs modally, and the form is destroyed when this function returns.
    RunModal(*form);
}

}  // namespace tarvo
