/*
 * Draws front plates from a PlateLayout and caches them as pixmaps. DrawFrontPlate paints in
 * layers: ground, name strip, profile line, display windows, lamps, printed texts, then keys.
 * Later layers cover earlier ones. Layout coordinates carry an offset of kPlateOffset, which
 * ToPlate removes before drawing. FrontPlatePicture keys the cache by lower-case model name and
 * falls back to PlainPlateLayout when FindPlateLayout gives null. It empties the cache when the
 * application shuts down.
 */
#include "devices/FrontPlate.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>
#include <QPolygonF>
#include <QString>

#include <map>

#include "devices/Display.h"

namespace tarvo {

namespace {

const QColor kRed(kPlateRed);  // the lamps' ground too

const QColor kGround(64, 66, 68);
const QColor kGroundEdge(30, 31, 32);
const QColor kStrip(214, 214, 206);
const QColor kStripText(34, 34, 34);
const QColor kPrint(214, 214, 214);
const QColor kBezel(14, 14, 14);
const QColor kSocket(28, 28, 28);

// Drawing.

QFont PrintFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Layout positions include kPlateOffset on both axes, so a point at (kPlateOffset + 10,
// kPlateOffset + 5) lands at (10, 5) in the image.
QRectF ToPlate(const QRect& r) { return QRectF(r.translated(-kPlateOffset, -kPlateOffset)); }

QPointF ToPlate(const QPoint& p) { return QPointF(p - QPoint(kPlateOffset, kPlateOffset)); }

void DrawGround(QPainter& p, const QSize& size)
{
    // The half-pixel inset puts the 1-pixel border on pixel centres inside the image.
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    p.setPen(QPen(kGroundEdge, 1.0));
    p.setBrush(kGround);
    p.drawRoundedRect(r, 4, 4);
    p.setPen(QPen(kGround.lighter(130), 1.0));
    p.drawLine(QPointF(4, 1.5), QPointF(size.width() - 4, 1.5));
}

void DrawStrip(QPainter& p, const PlateLayout& l)
{
    // With no strip the model name is not drawn either.
    if (l.strip.isEmpty())
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(kStrip);
    p.drawRect(ToPlate(l.strip));
    if (l.nameRect.isEmpty())
        return;
    // A name box outside the strip gets its own rounded ground in the strip colour; inside the
    // strip the strip already serves as its ground.
    if (!l.nameRect.intersects(l.strip)) {
        p.drawRoundedRect(ToPlate(l.nameRect), 2, 2);
    }
    p.setPen(kStripText);
    p.setFont(PrintFont(12, true));
    p.drawText(ToPlate(l.nameRect), Qt::AlignCenter, QString::fromStdString(l.model));
}

void DrawWindows(QPainter& p, const PlateLayout& l)
{
    p.setFont(PrintFont(8, true));
    for (const PlateWindow& w : l.windows) {
        const QRectF r = ToPlate(w.rect);
        p.setPen(Qt::NoPen);
        p.setBrush(kBezel);
        // The bezel reaches w.bezel beyond each side, and the fill then covers its inside.
        p.drawRoundedRect(r.adjusted(-w.bezel, -w.bezel, w.bezel, w.bezel), 2, 2);
        p.setBrush(QColor(w.fill));
        p.drawRect(r);
        if (!w.label.empty()) {
            p.setPen(kPrint);
            p.drawText(r.adjusted(4, 0, 0, -3), Qt::AlignLeft | Qt::AlignBottom, QString::fromStdString(w.label));
        }
    }
}

void DrawProfile(QPainter& p, const PlateLayout& l)
{
    if (l.profile.empty())
        return;
    QPolygonF line;
    for (const QPoint& pt : l.profile)
        line << ToPlate(pt);
    p.setPen(QPen(kPrint, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(line);
}

void DrawLamps(QPainter& p, const PlateLayout& l)
{
    p.setFont(PrintFont(8, false));
    for (const PlateLamp& lamp : l.lamps) {
        // lamp.pos is the top-left corner of a square of lamp.size; the dark socket ring is 2
        // pixels wider all round.
        const QRectF r(ToPlate(lamp.pos), QSizeF(lamp.size, lamp.size));
        p.setPen(Qt::NoPen);
        p.setBrush(kSocket);
        p.drawEllipse(r.adjusted(-2, -2, 2, 2));
        p.setBrush(kRed);
        p.drawEllipse(r);
        if (lamp.side == LabelSide::None || lamp.label.empty())
            continue;
        const QString text = QString::fromStdString(lamp.label);
        p.setPen(kPrint);
        switch (lamp.side) {
            case LabelSide::Right:
                // Label boxes are 40 wide and extend 4 pixels above and below the lamp, 3 pixels
                // from its edge.
                p.drawText(QRectF(r.right() + 3, r.top() - 4, 40, r.height() + 8), Qt::AlignLeft | Qt::AlignVCenter,
                           text);
                break;
            case LabelSide::Left:
                p.drawText(QRectF(r.left() - 43, r.top() - 4, 40, r.height() + 8), Qt::AlignRight | Qt::AlignVCenter,
                           text);
                break;
            case LabelSide::Below:
                p.drawText(QRectF(r.center().x() - 20, r.bottom() + 2, 40, 10), Qt::AlignHCenter | Qt::AlignTop, text);
                break;
            case LabelSide::None:
                break;
        }
    }
}

void DrawTexts(QPainter& p, const PlateLayout& l)
{
    p.setFont(PrintFont(9, true));
    p.setPen(kPrint);
    for (const PlateText& t : l.texts)
        p.drawText(ToPlate(t.pos), QString::fromStdString(t.text));
}

// Down and up arrow keys, a yellow and a red key.
void DrawKeys(QPainter& p, const QRect& keys)
{
    if (keys.isEmpty())
        return;
    const QRectF area = ToPlate(keys);
    // Four keys with three gaps of 8% of the width between them; for 100 pixels the gap is 8 and
    // each key is (100 - 24) / 4 = 19.
    const double gap = area.width() * 0.08;
    const double w = (area.width() - 3 * gap) / 4;
    const QColor faces[] = {QColor(150, 152, 156), QColor(150, 152, 156), QColor(232, 196, 40), QColor(204, 40, 36)};
    for (int i = 0; i < 4; ++i) {
        const QRectF key(area.left() + i * (w + gap), area.top(), w, area.height());
        p.setPen(QPen(QColor(20, 20, 20), 1.0));
        p.setBrush(faces[i]);
        p.drawRoundedRect(key, 2.5, 2.5);
        p.setPen(QPen(faces[i].lighter(135), 1.0));
        p.drawLine(key.topLeft() + QPointF(2, 1.5), key.topRight() + QPointF(-2, 1.5));
        // Only the two grey keys get arrows.
        if (i >= 2)
            continue;
        const double s = std::min(key.width(), key.height()) * 0.28;
        const QPointF c = key.center();
        QPolygonF arrow;
        // Key 0's tip lies below the centre, so its arrow points down; key 1's points up.
        if (i == 0)
            arrow << QPointF(c.x() - s, c.y() - s * 0.6) << QPointF(c.x() + s, c.y() - s * 0.6)
                  << QPointF(c.x(), c.y() + s * 0.8);
        else
            arrow << QPointF(c.x() - s, c.y() + s * 0.6) << QPointF(c.x() + s, c.y() + s * 0.6)
                  << QPointF(c.x(), c.y() - s * 0.8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30));
        p.drawPolygon(arrow);
    }
}

// Built plates by lower-case model name.
std::map<std::string, QPixmap>& Cache()
{
    static std::map<std::string, QPixmap> cache;
    return cache;
}

void ClearCache() { Cache().clear(); }

std::string Lower(const std::string& s) { return QString::fromStdString(s).toLower().toStdString(); }

}  // namespace

QImage DrawFrontPlate(const PlateLayout& l)
{
    // A transparent start leaves the corners outside the rounded ground clear.
    QImage image(l.PlateSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DrawGround(p, l.PlateSize());
    DrawStrip(p, l);
    DrawProfile(p, l);
    DrawWindows(p, l);
    DrawLamps(p, l);
    DrawTexts(p, l);
    DrawKeys(p, l.keys);
    return image;
}

QPixmap FrontPlatePicture(const std::string& model)
{
    // Names that differ only in case share one pixmap, while the layout lookup still gets the name
    // as given.
    const std::string key = Lower(model);
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Pixmaps must not outlive the application: empty the cache when it goes.
        if (cache.empty())
            qAddPostRoutine(ClearCache);
        const PlateLayout* layout = FindPlateLayout(model);
        const QImage image = DrawFrontPlate(layout ? *layout : PlainPlateLayout(model));
        it = cache.emplace(key, QPixmap::fromImage(image)).first;
    }
    return it->second;
}

QPixmap FrontPlatePictureByIndex(int picture)
{
    // A negative or unmatched index falls back to the picture for an empty model name.
    for (const PlateLayout& l : PlateLayouts())
        if (l.picture == picture && picture >= 0)
            return FrontPlatePicture(l.model);
    return FrontPlatePicture(std::string());
}

}  // namespace tarvo
