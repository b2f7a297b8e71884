/*
 * Shows channel values against time in a Qt chart, with a time axis whose labels are placed by
 * hand and a value axis on round steps. ShowWindow and ReloadChannels set the time window;
 * FitValues then scans the series for the value range before both axes are recomputed, and the
 * axes are recomputed again whenever the plot area changes size. Left clicks on the view are
 * caught by an event filter and turned into a message naming the clicked point or listing the
 * series from the legend. Printing goes through the replaceable PrinterSetup, which shows a print
 * dialog by default.
 */
#include "app/LiveChart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QLegend>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QXYSeries>
#include <algorithm>
#include <cmath>
#include <exception>

#include "db/DayTime.h"
#include "device/Operator.h"
#include "dialogs/Strings.h"
#include "reports/ChartPrint.h"
#include "reports/Kanal.h"
#include "reports/PointSeries.h"

namespace tarvo {

namespace {

constexpr double kMinutesPerDay = 24.0 * 60.0;
// Steps between time labels, in minutes: never closer than five minutes.
constexpr double kTimeSteps[] = {5, 10, 15, 30, 60, 120, 180, 240, 360, 480, 720, 1440, 2 * 1440, 7 * 1440};
const QString kTimeFormat = QStringLiteral("h:mm dd/MM/yy");
constexpr double kLabelGapPx = 24;    // free space beside a time label
constexpr double kValueLabelPx = 50;  // least distance between value labels
constexpr double kClickRadiusPx = 4;  // how near a click must be to a point
constexpr double kEmptyMin = 0;       // value range of a chart without points
constexpr double kEmptyMax = 100;

// The value with one decimal after rounding to 7 significant digits; larger numbers in
// scientific notation.
QString OneDecimal(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (std::fabs(value) >= 1e7)
        return QString::number(value, 'E', 6);
    // Example: 1234.5678 becomes 1234.568 at 7 significant digits, then 1234.6 on tenths.
    const double significant = QString::number(value, 'g', 7).toDouble();
    return QString::number(std::round(significant * 10.0) / 10.0, 'f', 1);
}

// The least step of 1, 2 or 5 times a power of ten (and at least 1) that covers [lo, hi] in
// at most `intervals` steps on multiples of itself.
double ValueStep(double lo, double hi, int intervals)
{
    // The search starts at the power of ten at or below the range per interval, never below 1.
    // Example: lo -0.5, hi 20.5 and 6 intervals give 3.5 per interval and a start of 1; step 1
    // needs 22 steps and 2 needs 12, but 5 needs ceil(4.1) - floor(-0.1) = 6 and is returned.
    double step = std::max(1.0, std::pow(10.0, std::floor(std::log10(std::max((hi - lo) / intervals, 1.0)))));
    for (int i = 0; i < 64; ++i) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double s = step * factor;
            if (std::ceil(hi / s) - std::floor(lo / s) <= intervals)
                return s;
        }
        step *= 10.0;
    }
    // The search is bounded to 64 decades; past that the last power of ten reached is returned.
    return step;
}

}  // namespace

TLiveChart::TLiveChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LiveChart"));
    DBChart2 = new QChart;
    SetUpPlainChart(*DBChart2, QStringLiteral("DBChart2"));
    QFont titleFont = DBChart2->titleFont();
    titleFont.setBold(true);
    DBChart2->setTitleFont(titleFont);
    DBChart2->setTitle(QString());

    AxisTime = new QCategoryAxis;
    AxisTime->setObjectName(QStringLiteral("BottomAxis"));
    // Category labels stand at their own values rather than between them, so each label marks its
    // moment.
    AxisTime->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    AxisValue = new QValueAxis;
    AxisValue->setObjectName(QStringLiteral("LeftAxis"));
    AxisValue->setLineVisible(false);
    AxisValue->setMinorTickCount(2);
    // Dynamic ticks anchored at 0 put the grid lines on multiples of the interval UpdateValueAxis
    // sets.
    AxisValue->setTickType(QValueAxis::TicksDynamic);
    AxisValue->setTickAnchor(0);
    AxisValue->setLabelFormat(QStringLiteral("%.0f"));
    DBChart2->addAxis(AxisTime, Qt::AlignBottom);
    DBChart2->addAxis(AxisValue, Qt::AlignLeft);

    View = new QChartView(DBChart2, this);
    View->setObjectName(QStringLiteral("DBChart2View"));
    View->setRenderHint(QPainter::Antialiasing);
    View->setFrameShape(QFrame::NoFrame);
    View->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(View);

    // PrinterSetup can be replaced; a false return cancels printing.
    PrinterSetup = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };

    // Label spacing depends on the plot's size.
    connect(DBChart2, &QChart::plotAreaChanged, this, [this] {
        UpdateTimeAxis();
        UpdateValueAxis();
    });
    const QDateTime now = QDateTime::currentDateTime();
    ShowWindow(now.addDays(-1), now);
    ApplyTexts();
}

TLiveChart::~TLiveChart() = default;

void TLiveChart::ApplyTexts() { AxisValue->setTitleText(Str(StrDTemp)); }

void TLiveChart::ShowWindow(const QDateTime& start, const QDateTime& end)
{
    windowStart_ = start;
    windowEnd_ = end;
    // FitValues runs first because the value axis is built from the range it finds.
    FitValues();
    UpdateTimeAxis();
    UpdateValueAxis();
}

void TLiveChart::ReloadChannels(const std::vector<TKanal*>& channels, const std::function<QDateTime()>& now)
{
    QDateTime moment = now();
    std::exception_ptr error;
    for (size_t i = 0; i < channels.size(); ++i) {
        // Each channel after the first takes a fresh moment, so its day ends when its own reload
        // begins.
        if (i > 0)
            moment = now();
        try {
            channels[i]->Reload(moment.addDays(-1), moment);
        } catch (...) {
            // The first failure skips the remaining channels; the window still moves to the last
            // moment taken, and the error is rethrown after that.
            error = std::current_exception();
            break;
        }
    }
    ShowWindow(moment.addDays(-1), moment);
    if (error)
        std::rethrow_exception(error);
}

void TLiveChart::FitValues()
{
    haveValues_ = false;
    for (QAbstractSeries* abstract : DBChart2->series()) {
        auto* series = qobject_cast<QXYSeries*>(abstract);
        if (!series)
            continue;
        for (const QPointF& p : TPointSeries::PointsOf(series)) {
            // Non-finite values are left out; with no finite point haveValues_ stays false and the
            // value axis falls back to 0 to 100.
            if (!std::isfinite(p.y()))
                continue;
            if (!haveValues_) {
                minValue_ = maxValue_ = p.y();
                haveValues_ = true;
            }
            minValue_ = std::min(minValue_, p.y());
            maxValue_ = std::max(maxValue_, p.y());
        }
    }
}

// The bottom axis spans the window; its labels stand at round moments (multiples of the step
// from midnight) as close as the labels' width allows.
void TLiveChart::UpdateTimeAxis()
{
    double lo = DaysFromDateTime(windowStart_);
    double hi = DaysFromDateTime(windowEnd_);
    if (lo > hi)
        std::swap(lo, hi);
    // A window shorter than the least step of five minutes is widened to it.
    if (hi - lo < kTimeSteps[0] / kMinutesPerDay)
        hi = lo + kTimeSteps[0] / kMinutesPerDay;

    const QRectF plot = DBChart2->plotArea();
    // Before the chart is laid out the plot has no width, so 600 pixels are assumed.
    const double width = plot.width() > 1 ? plot.width() : 600.0;
    const QFontMetricsF metrics(AxisTime->labelsFont());
    const double textWidth = metrics.horizontalAdvance(QStringLiteral("00:00 00/00/00"));
    const double labelWidth = textWidth + kLabelGapPx;
    // A label centred nearer the right end than half its width would be cut off.
    const double rightSpace = plot.width() > 1 ? DBChart2->size().width() - plot.right() : 0.0;
    // The time of the rightmost label centre whose label still fits, counting the free space right
    // of the plot; a label centred past it would be cut off at the chart's edge.
    const double lastLabel =
        ChartTime(lo) + (width + rightSpace - textWidth / 2) / width * (ChartTime(hi) - ChartTime(lo));
    // Example: a 600-pixel plot with labels 90 pixels wide plus the 24-pixel gap fits 5 intervals;
    // a one-day window rejects 240 minutes (6 intervals) and takes 360, one label every six hours.
    const double intervals = std::max(1.0, std::floor(width / labelWidth));
    double step = kTimeSteps[std::size(kTimeSteps) - 1] / kMinutesPerDay;
    for (const double minutes : kTimeSteps) {
        if ((hi - lo) / (minutes / kMinutesPerDay) <= intervals) {
            step = minutes / kMinutesPerDay;
            break;
        }
    }
    // Windows too long even for seven-day steps keep doubling the step until the labels fit.
    while ((hi - lo) / step > intervals)
        step *= 2;

    for (const QString& label : AxisTime->categoriesLabels())
        AxisTime->remove(label);
    AxisTime->setRange(ChartTime(lo), ChartTime(hi));
    AxisTime->setStartValue(ChartTime(lo));
    // Whole minutes from the day's start, so that rounding never skips or doubles a label.
    const double stepMinutes = std::round(step * kMinutesPerDay);
    // The first label is the first step multiple at or after the window's start.
    for (double m = std::ceil(lo * kMinutesPerDay / stepMinutes) * stepMinutes; m <= hi * kMinutesPerDay;
         m += stepMinutes) {
        const double days = m / kMinutesPerDay;
        if (ChartTime(days) > lastLabel)
            break;
        AxisTime->append(DateTimeFromDays(days).toString(kTimeFormat), ChartTime(days));
    }
}

// The left axis covers every point with a small margin, on whole multiples of a step of at
// least 1 whose labels stand at least 50 pixels apart.
void TLiveChart::UpdateValueAxis()
{
    double lo = kEmptyMin;
    double hi = kEmptyMax;
    if (haveValues_) {
        // The margin is 5% of the range but at least 0.5, so a flat series at 20 spans 19.5 to
        // 20.5.
        const double margin = std::max((maxValue_ - minValue_) * 0.05, 0.5);
        lo = minValue_ - margin;
        hi = maxValue_ + margin;
    }
    const double height = DBChart2->plotArea().height() > 1 ? DBChart2->plotArea().height() : 300.0;
    // A 300-pixel plot allows 6 intervals, keeping labels at least 50 pixels apart.
    const int intervals = std::max(1, int(height / kValueLabelPx));
    const double step = ValueStep(lo, hi, intervals);
    AxisValue->setTickInterval(step);
    // The range is widened outwards to whole steps so both ends carry a label: lo -0.5, hi 20.5
    // and step 5 become -5 to 25.
    AxisValue->setRange(std::floor(lo / step) * step, std::ceil(hi / step) * step);
}

void TLiveChart::DBChart2ClickSeries(QXYSeries* series, const QPointF& point)
{
    // Point x values are read as milliseconds since the epoch.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(std::llround(point.x()));
    Op().Message(PointText(series->name(), time, point.y()).toStdString(), {}, BoxIcon::Information);
}

void TLiveChart::DBChart2ClickLegend()
{
    QStringList titles;
    for (const QAbstractSeries* series : DBChart2->series())
        titles << series->name();
    Op().Message(LegendText(titles).toStdString());
}

QString TLiveChart::PointText(const QString& title, const QDateTime& time, double value)
{
    return Str(StrParametar) + QStringLiteral(":\n") + title + QLatin1Char('\n') + Str(StrTacka) +
           QStringLiteral(": ") + time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" , ") + OneDecimal(value);
}

QString TLiveChart::LegendText(const QStringList& titles)
{
    return Str(StrSpisSvihPar) + titles.join(QStringLiteral(", "));
}

void TLiveChart::Izvestajsadiska1Click()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!PrinterSetup || !PrinterSetup(printer))
        return;
    Print(printer);
    DBChart2->setTitle(QString());
}

void TLiveChart::Print(QPrinter& printer) { PrintChart(*DBChart2, printer); }

void TLiveChart::Render(QPainter& painter, const QRectF& target) { RenderChart(*DBChart2, painter, target); }

bool TLiveChart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == View->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left press that hits the legend or a point is consumed; any other press goes on
        // to the view.
        if (mouse->button() == Qt::LeftButton && HandleClick(mouse->position()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TLiveChart::HandleClick(const QPointF& viewPos)
{
    // The press is in viewport pixels; it is mapped through the scene into the chart's
    // coordinates, where the legend and plot area are measured.
    const QPointF chartPos = DBChart2->mapFromScene(View->mapToScene(viewPos.toPoint()));
    if (DBChart2->legend()->isVisible() && DBChart2->legend()->geometry().contains(chartPos)) {
        DBChart2ClickLegend();
        return true;
    }
    QXYSeries* series = nullptr;
    QPointF point;
    if (!PointAt(chartPos, &series, &point))
        return false;
    DBChart2ClickSeries(series, point);
    return true;
}

// Points are in time order, so only those within the click radius in time are measured. The
// nearest wins; between equally near ones, the series drawn last (on top).
bool TLiveChart::PointAt(const QPointF& chartPos, QXYSeries** series, QPointF* point) const
{
    const QRectF plot = DBChart2->plotArea();
    // The plot area is widened by the click radius so points on its border can still be hit.
    if (!plot.adjusted(-kClickRadiusPx, -kClickRadiusPx, kClickRadiusPx, kClickRadiusPx).contains(chartPos))
        return false;
    const double span = AxisTime->max() - AxisTime->min();
    if (plot.width() <= 0 || span <= 0)
        return false;
    // The click radius in axis units: an axis spanning 86,400,000 over a 600-pixel plot gives a
    // reach of 576,000.
    const double reach = kClickRadiusPx * span / plot.width();
    // best starts at the squared radius, so only points within 4 pixels are accepted.
    double best = kClickRadiusPx * kClickRadiusPx;
    bool found = false;
    for (QAbstractSeries* abstract : DBChart2->series()) {
        auto* xy = qobject_cast<QXYSeries*>(abstract);
        if (!xy || !xy->isVisible())
            continue;
        const double x = DBChart2->mapToValue(chartPos, xy).x();
        const QList<QPointF> points = TPointSeries::PointsOf(xy);
        // The binary search needs each series' points in increasing x.
        auto it = std::lower_bound(points.cbegin(), points.cend(), x - reach,
                                   [](const QPointF& p, double v) { return p.x() < v; });
        for (; it != points.cend() && it->x() <= x + reach; ++it) {
            const QPointF d = DBChart2->mapToPosition(*it, xy) - chartPos;
            const double distance = d.x() * d.x() + d.y() * d.y();
            // With <=, a later series in the chart's list replaces an equally near point of an
            // earlier one.
            if (distance <= best) {
                best = distance;
                *series = xy;
                *point = *it;
                found = true;
            }
        }
    }
    return found;
}

}  // namespace tarvo
