// Chart channels on a real database file: the rows a channel draws for its window, reloads,
// object names and clashes, destruction in any order, and the colour conversion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "app/LiveChart.h"
#include "db/DataModule.h"
#include "db/DayTime.h"
#include "db/DbError.h"
#include "reports/Kanal.h"
#include "reports/PointSeries.h"
#include "support/TempDatabase.h"

using namespace tarvo;
using tarvo::test::TempDatabase;

namespace {

// The stored query a live channel reads. Report channels pass SelectArhivaMerenja instead.
const QString kLive = QStringLiteral("SelectMerenja");
constexpr double kDay = 45000;  // 15/03/2023
// One minute as a fraction of a day, which is the unit Vreme is stored in.
constexpr double kMinute = 1.0 / 1440;

QDateTime At(double days) { return DateTimeFromDays(days); }

class KanalTest : public ::testing::Test {
protected:
    // Each test gets its own temporary database file, so rows inserted by one test never reach
    // another.
    void SetUp() override { db.Connect(file.Path()); }

    // A measurement row at a chosen day count; a null value when `value` is empty.
    void InsertAt(int idValue, double when, const QVariant& value, bool temporary = false)
    {
        // Times and values are written with 17 significant digits so that each double survives the
        // trip through the SQL text unchanged. This lets the expected points be compared exactly.
        file.Exec(QStringLiteral("INSERT INTO Merenja (ID_Value, Vreme, Vrednost, Status, Privremen) "
                                 "VALUES (%1, %2, %3, 0, %4)")
                      .arg(idValue)
                      .arg(when, 0, 'g', 17)
                      .arg(value.isNull() ? QStringLiteral("NULL") : QString::number(value.toDouble(), 'g', 17))
                      .arg(temporary ? 1 : 0));
    }

    // Builds a channel kept alive by the fixture, by default under owner with the Dnevni prefix
    // and the live query. If the constructor throws, nothing is added to channels.
    TKanal* Make(int idValue, double start, double end, const QString& prefix = QStringLiteral("Dnevni"),
                 const QString& query = kLive, QObject* on = nullptr)
    {
        channels.push_back(std::make_unique<TKanal>(on ? on : &owner, prefix, QColor(Qt::red),
                                                    QStringLiteral("Value %1").arg(idValue), At(start), At(end),
                                                    idValue, chart->Chart(), query, db.ADOConnection1));
        return channels.back().get();
    }

    // Copies the series' points into a vector so that gtest can compare and print them against an
    // expected list.
    static std::vector<QPointF> Points(const TKanal& k)
    {
        const QList<QPointF> points = k.Series()->Points();
        return {points.begin(), points.end()};
    }
    // Expected x values pass through ChartTime, the conversion the drawn points match, so the
    // comparisons need no tolerance.
    static QPointF Point(double days, double value) { return {ChartTime(days), value}; }

    // Members are destroyed in reverse order: channels first, then the chart, the owner, the
    // database module and finally the file.
    TempDatabase file;
    TDModule db;
    QObject owner;
    std::unique_ptr<TLiveChart> chart = std::make_unique<TLiveChart>();
    std::vector<std::unique_ptr<TKanal>> channels;  // destroyed before the chart and the owner
};

TEST_F(KanalTest, DrawsExactlyTheRowsOfItsWindowInTimeOrder)
{
    // The window runs from a quarter to half of kDay, that is 06:00 to 12:00.
    const double start = kDay + 0.25;
    const double end = kDay + 0.5;
    // Written out of time order; both ends of the window belong to it.
    InsertAt(1, start + 30 * kMinute, 22.5);
    InsertAt(1, end, 23.0, true);
    InsertAt(1, start, 21.0);
    InsertAt(1, start + 10 * kMinute, 21.5, true);
    InsertAt(1, start + 20 * kMinute, QVariant());  // no value: no point
    // The rows a minute outside each end, and the row of another value, carry 99 so that any leak
    // into the series is obvious.
    InsertAt(1, start - kMinute, 99.0);
    InsertAt(1, end + kMinute, 99.0);
    InsertAt(2, start + 5 * kMinute, 99.0);

    TKanal* k = Make(1, start, end);

    // Expected in time order: 21.0, 21.5, 22.5 and 23.0. The temporary flag changes nothing, and
    // the row without a value adds no point.
    const std::vector<QPointF> expected{Point(start, 21.0), Point(start + 10 * kMinute, 21.5),
                                        Point(start + 30 * kMinute, 22.5), Point(end, 23.0)};
    EXPECT_EQ(Points(*k), expected);
    EXPECT_EQ(k->ValueId(), 1);
    QScatterSeries* s = k->Series();
    EXPECT_EQ(s->name(), "Value 1");
    EXPECT_EQ(s->color(), QColor(Qt::red));
    EXPECT_EQ(s->markerShape(), QScatterSeries::MarkerShapeCircle);
    EXPECT_EQ(s->markerSize(), 2);
    EXPECT_EQ(s->pen().style(), Qt::NoPen);
    EXPECT_FALSE(s->pointLabelsVisible());
    EXPECT_EQ(s->chart(), chart->Chart());
    // The series shares the chart's axes.
    EXPECT_EQ(s->attachedAxes().size(), 2);
    EXPECT_TRUE(s->attachedAxes().contains(chart->AxisTime));
    EXPECT_TRUE(s->attachedAxes().contains(chart->AxisValue));
}

TEST_F(KanalTest, EmptyWindowGivesAnEmptySeriesWithItsLegendEntry)
{
    InsertAt(1, kDay + 0.3, 20.0);
    // The reversed window yields no points and no error, even though the row at 0.3 lies between
    // its two bounds.
    TKanal* reversed = Make(1, kDay + 0.5, kDay + 0.1);  // start after end
    TKanal* noRows = Make(2, kDay, kDay + 1);
    chart->show();  // the legend lays its markers out when shown
    QApplication::processEvents();
    for (TKanal* k : {reversed, noRows}) {
        EXPECT_EQ(k->Series()->Points().size(), 0);
        const QList<QLegendMarker*> markers = chart->Chart()->legend()->markers(k->Series());
        ASSERT_EQ(markers.size(), 1);
        EXPECT_TRUE(markers[0]->isVisible());
        // The legend still lists the empty series under its name.
        EXPECT_EQ(markers[0]->label(), k->Series()->name());
    }
}

TEST_F(KanalTest, ReloadTakesTheRowsOfTheNewWindow)
{
    InsertAt(3, kDay + 0.1, 10.0);
    InsertAt(3, kDay + 0.6, 60.0);
    TKanal* k = Make(3, kDay, kDay + 0.5);
    // Only the 10.0 row at 0.1 lies in the window from kDay to kDay + 0.5. The 60.0 row at 0.6 is
    // outside it.
    ASSERT_EQ(Points(*k), (std::vector<QPointF>{Point(kDay + 0.1, 10.0)}));

    // Rows written after the query was opened appear only after a reload.
    InsertAt(3, kDay + 0.7, 70.0, true);
    EXPECT_EQ(k->Series()->Points().size(), 1);
    // Reloading to the window from 0.5 to 1 picks up the 0.6 row and the newly written 0.7 row,
    // while the 0.1 row drops out.
    k->Reload(At(kDay + 0.5), At(kDay + 1));
    EXPECT_EQ(Points(*k), (std::vector<QPointF>{Point(kDay + 0.6, 60.0), Point(kDay + 0.7, 70.0)}));
    // A window with no rows empties the series.
    k->Reload(At(kDay + 2), At(kDay + 3));
    EXPECT_EQ(k->Series()->Points().size(), 0);
    EXPECT_TRUE(k->Query()->IsOpen());  // stays open between reloads
}

TEST_F(KanalTest, ObjectNamesAndTheOwner)
{
    TKanal* live = Make(7, kDay, kDay + 1);
    TKanal* report = Make(7, kDay, kDay + 1, QStringLiteral("Report"), QStringLiteral("SelectArhivaMerenja"));
    // The query's name is ADOStoredProc, then the prefix, the value ID and a 0. The series' name
    // is Series, the prefix and the value ID, so value 7 gives ADOStoredProcDnevni70 and
    // SeriesDnevni7.
    EXPECT_EQ(live->Query()->objectName(), "ADOStoredProcDnevni70");
    EXPECT_EQ(live->Series()->objectName(), "SeriesDnevni7");
    EXPECT_EQ(report->Query()->objectName(), "ADOStoredProcReport70");
    EXPECT_EQ(report->Series()->objectName(), "SeriesReport7");
    EXPECT_EQ(live->Query()->parent(), &owner);
    EXPECT_EQ(live->Query()->QueryName(), kLive);
    EXPECT_EQ(report->Query()->QueryName(), "SelectArhivaMerenja");
}

TEST_F(KanalTest, SecondChannelOfTheSameValueFailsAndLeavesNothingBehind)
{
    InsertAt(4, kDay + 0.5, 40.0);
    TKanal* first = Make(4, kDay, kDay + 1);
    // Counted after the first channel so that the failed attempts below can be shown to add
    // nothing.
    const int children = int(owner.children().size());
    const int series = int(chart->Chart()->series().size());

    try {
        Make(4, kDay, kDay + 1);
        FAIL() << "a second channel with the same names was built";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the name ADOStoredProcDnevni40 is already taken");
    }
    // Another object of the owner with the series' name also blocks the channel.
    QObject stray(&owner);
    // The lower-case seriesdnevni5 still blocks SeriesDnevni5, so names clash regardless of case.
    stray.setObjectName(QStringLiteral("seriesdnevni5"));
    EXPECT_THROW(Make(5, kDay, kDay + 1), std::runtime_error);
    // Detached so that the child count below compares equal to the count taken before stray was
    // added.
    stray.setParent(nullptr);

    EXPECT_EQ(int(owner.children().size()), children);
    EXPECT_EQ(int(chart->Chart()->series().size()), series);
    EXPECT_EQ(Points(*first), (std::vector<QPointF>{Point(kDay + 0.5, 40.0)}));

    // The same value under another owner is another channel.
    QObject window;
    EXPECT_NO_THROW(Make(4, kDay, kDay + 1, QStringLiteral("Dnevni"), kLive, &window));
}

TEST_F(KanalTest, FailingQueryLeavesNothingBehind)
{
    const int children = int(owner.children().size());
    // An unknown stored query throws DbError. Neither a child of the owner nor a series is left
    // behind.
    EXPECT_THROW(Make(1, kDay, kDay + 1, QStringLiteral("Dnevni"), QStringLiteral("NoSuchQuery")), DbError);
    EXPECT_EQ(int(owner.children().size()), children);
    EXPECT_TRUE(chart->Chart()->series().isEmpty());
    // Its names are free again.
    EXPECT_NO_THROW(Make(1, kDay, kDay + 1));
}

TEST_F(KanalTest, DestructionRemovesTheSeriesAndTheQuery)
{
    TKanal* a = Make(1, kDay, kDay + 1);
    Make(2, kDay, kDay + 1);
    const QPointer<QScatterSeries> series = a->Series();
    const QPointer<TStoredQuery> query = a->Query();
    // Erasing the first unique_ptr destroys channel a only. Each QPointer becomes null once the
    // object it watches is deleted.
    channels.erase(channels.begin());
    EXPECT_TRUE(series.isNull());
    EXPECT_TRUE(query.isNull());
    ASSERT_EQ(chart->Chart()->series().size(), 1);
    EXPECT_EQ(chart->Chart()->series()[0]->name(), "Value 2");
    // The names can be used again.
    EXPECT_NO_THROW(Make(1, kDay, kDay + 1));
}

TEST_F(KanalTest, ChannelOutlivingItsChartOrItsQuery)
{
    TKanal* k = Make(1, kDay, kDay + 1);
    // Once its query is deleted from outside, the channel's Query() returns null.
    delete k->Query();  // the owner went first
    EXPECT_EQ(k->Query(), nullptr);
    // Reload without a query throws logic_error.
    EXPECT_THROW(k->Reload(At(kDay), At(kDay + 1)), std::logic_error);
    chart.reset();  // the chart took its series along
    EXPECT_EQ(k->Series(), nullptr);
    channels.clear();  // and the channel still goes quietly
}

// Rows around both clock changes of a year are drawn at the moments the clock gave them.
TEST_F(KanalTest, TimesAcrossClockChanges)
{
    // TZ is changed for the whole process, so the old value is saved and restored at the end, or
    // unset if there was none. tzset makes the C library read TZ again.
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Europe/Belgrade");
    tzset();
    // The spring and the autumn clock-change days of that year in that zone.
    for (const QDate day : {QDate(2023, 3, 26), QDate(2023, 10, 29)}) {
        const double midnight = DaysFromDateTime(day.startOfDay());
        file.Exec(QStringLiteral("DELETE FROM Merenja"));
        std::vector<QPointF> expected;
        // One row every 7 minutes from midnight to 04:54, 43 rows in all, which covers the
        // early-morning clock change.
        for (int m = 0; m <= 5 * 60; m += 7) {
            const double when = midnight + m * kMinute;
            InsertAt(1, when, m);
            expected.push_back(Point(when, m));
        }
        // Sorted by chart time because the series holds its points in that order. The stable sort
        // keeps insertion order for any two rows that map to the same time.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
        TKanal* k = Make(1, midnight, midnight + 1);
        EXPECT_EQ(Points(*k), expected) << day.toString().toStdString();
        channels.clear();
    }
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

TEST(SwapRedBlue, ExchangesRedAndBlue)
{
    struct Case {
        uint32_t in, out;
    };
    // Bytes are counted from the low end. In 0x123456, 0x56 is bits 0-7 and 0x12 is bits 16-23;
    // the swap exchanges these two bytes and leaves the middle one.
    const Case cases[] = {
        {0xFF0000, 0x0000FF},    // red only: bits 0-7 only
        {0x00FF00, 0x00FF00},    // green unchanged
        {0x0000FF, 0xFF0000},    //
        {0x123456, 0x563412},    //
        {0xAB123456, 0x563412},  // the top byte ends up clear
        {0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SwapRedBlue(c.in), c.out) << std::hex << c.in;
        // Swapping twice gives back the input without its top byte.
        EXPECT_EQ(SwapRedBlue(SwapRedBlue(c.in)), c.in & 0xFFFFFF) << std::hex << c.in;
    }
    // A colour-table red is drawn red.
    EXPECT_EQ(ChartColor(SwapRedBlue(0xFF0000)), QColor(255, 0, 0));
    EXPECT_EQ(ChartColor(SwapRedBlue(0x123456)), QColor(0x12, 0x34, 0x56));
}

TEST(ChartTime, FollowsTheDayCount)
{
    for (const double days : {kDay, kDay + 0.5, kDay + 14.0 / 24 + 5.0 / 1440 + 9.0 / 86400}) {
        // ChartTime is the milliseconds since the epoch of the local date-time DateTimeFromDays
        // gives. Truncating it to qint64 and converting back yields that date-time.
        EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(ChartTime(days))), DateTimeFromDays(days));
        EXPECT_NEAR(ChartDays(ChartTime(days)), days, 1e-9);
    }
    // 86,400,000 ms is a 24-hour day; a day with a clock change would be an hour longer or
    // shorter.
    EXPECT_EQ(ChartTime(kDay + 1) - ChartTime(kDay), 86400000.0);  // no clock change that day
}

}  // namespace
