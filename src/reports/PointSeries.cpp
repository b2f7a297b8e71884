#include "reports/PointSeries.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QGraphicsObject>
#include <QLegend>
#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionGraphicsItem>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvo {

namespace {

// A dot covering more device pixels than this across is drawn in its shape (a printout, or a
// large marker); smaller ones are filled squares of whole pixels, which is what a circle that
// small is on a screen, and fast enough for hundreds of thousands of dots.
constexpr double kShapeAbovePx = 3;
// More points than this per device pixel column on average are thinned out for drawing.
constexpr double kThinAbovePerColumn = 4;
// With spaced markers, the points between them are dots of this size.
constexpr double kSpacedDotSize = 2;

bool ByX(const QPointF& a, const QPointF& b) { return a.x() < b.x(); }

// The outline of a marker of the given size centred on the origin.
QPolygonF MarkerOutline(QScatterSeries::MarkerShape shape, double size)
{
    const double r = size / 2;
    const double pi = std::acos(-1.0);
    auto star = [&](int corners, double inner) {
        QPolygonF outline;
        const int n = inner > 0 ? 2 * corners : corners;
        for (int i = 0; i < n; ++i) {
            const double radius = (inner > 0 && i % 2) ? r * inner : r;
            const double angle = -pi / 2 + 2 * pi * i / n;
            outline << QPointF(radius * std::cos(angle), radius * std::sin(angle));
        }
        return outline;
    };
    switch (shape) {
        case QScatterSeries::MarkerShapeRectangle:
            return QPolygonF(QRectF(-r, -r, size, size));
        case QScatterSeries::MarkerShapeRotatedRectangle:
            return QPolygonF({QPointF(0, -r), QPointF(r, 0), QPointF(0, r), QPointF(-r, 0)});
        case QScatterSeries::MarkerShapeTriangle:
            return star(3, 0);
        case QScatterSeries::MarkerShapeStar:
            return star(5, 0.45);
        case QScatterSeries::MarkerShapePentagon:
            return star(5, 0);
        default:
            return {};  // a circle
    }
}

// A marker of a size and shape as a painter draws it: small ones as filled squares of whole
// pixels, larger ones in their shape.
struct Marker {
    Marker(QScatterSeries::MarkerShape shape, double size, double deviceScale)
        : size(size),
          shaped(deviceScale * size > kShapeAbovePx),
          outline(shaped ? MarkerOutline(shape, size) : QPolygonF())
    {
    }
    void Draw(QPainter& painter, const QPointF& centre, const QColor& colour) const
    {
        if (!shaped)
            painter.fillRect(QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size), colour);
        else if (outline.isEmpty())
            painter.drawEllipse(centre, size / 2, size / 2);
        else
            painter.drawPolygon(outline.translated(centre));
    }
    double size;
    bool shaped;
    QPolygonF outline;  // empty for a circle
};

}  // namespace

// Paints every point of its series over the chart's plot area. Where the visible points are
// far more than the device pixel columns of the plot (a long span on the screen), only the
// lowest and the highest point of each column are drawn: the picture keeps every column's
// extent, and zooming in brings back every point as the columns thin out.
class TPointSeries::Dots : public QGraphicsObject {
public:
    Dots(TPointSeries* series, QChart* chart) : QGraphicsObject(chart), series_(series), chart_(chart)
    {
        setFlag(ItemUsesExtendedStyleOption);  // for the exposed rectangle
        // Above the grid, the axes and the series' own (empty) item; below the legend.
        setZValue(chart->legend()->zValue() - 0.5);
        setVisible(series->isVisible());
        connect(series, &QAbstractSeries::visibleChanged, this, [this] { setVisible(series_->isVisible()); });
        connect(series, &QScatterSeries::colorChanged, this, [this] { update(); });
        connect(series, &QScatterSeries::markerSizeChanged, this, [this] { update(); });
        connect(series, &QScatterSeries::markerShapeChanged, this, [this] { update(); });
        connect(chart, &QChart::plotAreaChanged, this, [this] { prepareGeometryChange(); });
        for (QAbstractAxis* axis : series->attachedAxes()) {
            if (auto* values = qobject_cast<QValueAxis*>(axis))
                connect(values, &QValueAxis::rangeChanged, this, [this] { update(); });
            else if (auto* times = qobject_cast<QDateTimeAxis*>(axis))
                connect(times, &QDateTimeAxis::rangeChanged, this, [this] { update(); });
            connect(axis, &QAbstractAxis::reverseChanged, this, [this] { update(); });
        }
    }

    QRectF boundingRect() const override { return chart_->plotArea(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override
    {
        if (!series_ || series_->chart() != chart_)
            return;  // taken off the chart
        const QList<QPointF>& points = series_->Points();
        const QRectF plot = chart_->plotArea();
        const QRectF area = plot & option->exposedRect;
        if (points.isEmpty() || area.isEmpty())
            return;
        const double scale = std::fabs(painter->transform().m11());
        const double size = series_->markerSize();
        const double spacing = series_->MarkerSpacing();
        const Marker marker(series_->markerShape(), size, scale);
        const Marker dot = spacing > 0 ? Marker(QScatterSeries::MarkerShapeCircle, kSpacedDotSize, scale) : marker;
        const QColor colour = series_->color();
        const Mapping map(*chart_, *series_);
        const double columns = scale * plot.width();
        const auto [first, last] = Within(points, plot.adjusted(-size, 0, size, 0));
        const bool thin = double(last - first) > kThinAbovePerColumn * columns;
        // Calls `draw` with the item position of every point to be drawn, in order of x.
        const auto visit = [&](const auto& draw) {
            const auto at = [&](const QPointF& point) {
                const QPointF centre = map(point);
                if (std::isfinite(centre.x()) && std::isfinite(centre.y()) && centre.x() >= area.left() - size &&
                    centre.x() <= area.right() + size)
                    draw(centre);
            };
            if (thin) {
                for (const int i : Thinned(points, first, last, map, columns))
                    at(points[i]);
            } else {
                for (auto it = first; it != last; ++it)
                    at(*it);
            }
        };

        painter->save();
        painter->setClipRect(area, Qt::IntersectClip);  // dots stay inside the plot
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        painter->setRenderHint(QPainter::Antialiasing, dot.shaped);
        visit([&](const QPointF& centre) { dot.Draw(*painter, centre, colour); });
        if (spacing > 0) {
            // One marker in each stretch of `spacing` across, on the first point drawn there.
            painter->setRenderHint(QPainter::Antialiasing, marker.shaped);
            double lastStretch = std::nan("");
            visit([&](const QPointF& centre) {
                const double stretch = std::floor((centre.x() - plot.left() - series_->MarkerOffset()) / spacing);
                if (stretch == lastStretch)
                    return;
                lastStretch = stretch;
                marker.Draw(*painter, centre, colour);
            });
        }
        painter->restore();
    }

private:
    // Value to item position, as the chart maps it, in two multiplications: axes are linear.
    struct Mapping {
        Mapping(QChart& chart, QAbstractSeries& series)
        {
            const QRectF plot = chart.plotArea();
            const QPointF a = chart.mapToValue(plot.topLeft(), &series);
            const QPointF b = chart.mapToValue(plot.bottomRight(), &series);
            origin = plot.topLeft();
            value = a;
            scaleX = b.x() != a.x() ? plot.width() / (b.x() - a.x()) : 0;
            scaleY = b.y() != a.y() ? plot.height() / (b.y() - a.y()) : 0;
        }
        QPointF operator()(const QPointF& p) const
        {
            return {origin.x() + (p.x() - value.x()) * scaleX, origin.y() + (p.y() - value.y()) * scaleY};
        }
        QPointF origin;
        QPointF value;
        double scaleX = 0;
        double scaleY = 0;
    };

    // Indices of the lowest and the highest point of every device pixel column of the plot,
    // kept while the points, the axes and the plot stay as they were.
    const std::vector<int>& Thinned(const QList<QPointF>& points, QList<QPointF>::const_iterator first,
                                    QList<QPointF>::const_iterator last, const Mapping& map, double columns)
    {
        const ThinKey key{series_->Version(), map.value, map.scaleX, map.scaleY, chart_->plotArea(), columns};
        if (key == thinKey_)
            return thinned_;
        thinKey_ = key;
        thinned_.clear();
        const QRectF plot = chart_->plotArea();
        const double perItemUnit = columns / plot.width();
        const int count = int(std::ceil(columns)) + 1;
        const size_t n = size_t(count);
        std::vector<int> low(n, -1);
        std::vector<int> high(n, -1);
        std::vector<double> lowY(n);
        std::vector<double> highY(n);
        for (auto it = first; it != last; ++it) {
            const QPointF at = map(*it);
            if (!std::isfinite(at.y()))
                continue;
            const int c = std::clamp(int((at.x() - plot.left()) * perItemUnit), 0, count - 1);
            const int i = int(it - points.cbegin());
            if (low[size_t(c)] < 0) {
                low[size_t(c)] = high[size_t(c)] = i;
                lowY[size_t(c)] = highY[size_t(c)] = at.y();
            } else if (at.y() < lowY[size_t(c)]) {
                low[size_t(c)] = i;
                lowY[size_t(c)] = at.y();
            } else if (at.y() > highY[size_t(c)]) {
                high[size_t(c)] = i;
                highY[size_t(c)] = at.y();
            }
        }
        for (size_t c = 0; c < n; ++c) {
            if (low[c] < 0)
                continue;
            thinned_.push_back(low[c]);
            if (high[c] != low[c])
                thinned_.push_back(high[c]);
        }
        return thinned_;
    }

    // The run of points whose x falls within the horizontal extent of `rect`.
    std::pair<QList<QPointF>::const_iterator, QList<QPointF>::const_iterator> Within(const QList<QPointF>& points,
                                                                                     const QRectF& rect) const
    {
        double lo = chart_->mapToValue(rect.topLeft(), series_).x();
        double hi = chart_->mapToValue(rect.topRight(), series_).x();
        if (lo > hi)
            std::swap(lo, hi);  // a reversed axis
        const auto first = std::lower_bound(points.cbegin(), points.cend(), QPointF(lo, 0), ByX);
        return {first, std::upper_bound(first, points.cend(), QPointF(hi, 0), ByX)};
    }

    struct ThinKey {
        quint64 version = ~quint64(0);
        QPointF value;
        double scaleX = 0;
        double scaleY = 0;
        QRectF plot;
        double columns = 0;
        bool operator==(const ThinKey& o) const
        {
            return version == o.version && value == o.value && scaleX == o.scaleX && scaleY == o.scaleY &&
                   plot == o.plot && columns == o.columns;
        }
    };

    QPointer<TPointSeries> series_;  // deletes this item when it goes
    QChart* chart_;                  // the parent item
    ThinKey thinKey_;
    std::vector<int> thinned_;
};

TPointSeries::TPointSeries(QObject* parent) : QScatterSeries(parent) {}

TPointSeries::~TPointSeries() { delete dots_.data(); }

void TPointSeries::AddTo(QChart* chart)
{
    chart->addSeries(this);
    for (QAbstractAxis* axis : chart->axes())
        attachAxis(axis);
    delete dots_.data();
    dots_ = new Dots(this, chart);
}

void TPointSeries::SetMarkerSpacing(double spacing, double offset)
{
    spacing_ = spacing;
    offset_ = offset;
    if (dots_)
        dots_->update();
}

void TPointSeries::SetPoints(QList<QPointF> points)
{
    if (!std::is_sorted(points.cbegin(), points.cend(), ByX))
        std::stable_sort(points.begin(), points.end(), ByX);
    points_ = std::move(points);
    ++version_;
    if (dots_)
        dots_->update();
}

QList<QPointF> TPointSeries::PointsOf(const QXYSeries* series)
{
    if (const auto* own = qobject_cast<const TPointSeries*>(series))
        return own->Points();
    return series->points();
}

}  // namespace tarvo
