// The report generation dialog on the demo database: the span of the first use, reports by time
// and by work order with their titles, the start-not-before-end rule, the date and time pickers,
// cancel, a second use, the source strip and the caller's programmer flag, the report and channel
// definitions written in place, and the texts from the string table.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <memory>

#include "db/DataModule.h"
#include "db/DayTime.h"
#include "dialogs/DataSetGrid.h"
#include "dialogs/Strings.h"
#include "reports/GenIzvestaj.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportRequest.h"
#include "support/FormFixture.h"
#include "support/ScriptedOperator.h"
#include "support/TempDatabase.h"
#include "widgets/RunModal.h"

using namespace tarvo;
using tarvo::test::FormFixture;
using tarvo::test::ScriptedOperator;
using tarvo::test::TempDatabase;

namespace {

// One second as a fraction of a day, because the report span is kept as a day count. The tolerance
// kSecond / 100 used below is therefore 10 ms.
constexpr double kSecond = 1.0 / 86400.0;

// Parses day-first text such as "01/03/2026 06:00:00". Text that does not match the pattern gives
// an invalid QDateTime.
QDateTime At(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), "dd/MM/yyyy HH:mm:ss"); }
// Converts a date-time text to the day count that ReportStart and ReportEnd hold.
double Days(const char* text) { return DaysFromDateTime(At(text)); }

// The request globals outlive every dialog. They are zeroed before and after each test so that a
// first-use check never sees a span left by another test.
void ClearRequest()
{
    ReportTitle.clear();
    ReportSubtitle.clear();
    ReportStart = 0.0;
    ReportEnd = 0.0;
}

class GenIzvestajTest : public ::testing::Test {
protected:
    // Clearing the scripted operator means Texts() reports only the message boxes of this test.
    void SetUp() override
    {
        ScriptedOperator::Instance().Clear();
        ClearRequest();
        dm.Connect(db.Path());
    }
    // The modal runner and the string table are shared by the whole process, so both go back to
    // their defaults. A runner or language set in one test would otherwise drive the next test.
    void TearDown() override
    {
        dialog.reset();
        SetModalRunner({});
        StringTable::ResetDefaults();
        ClearRequest();
    }

    // Destroys any dialog opened earlier, so a reference returned by a previous Open is dangling
    // once this is called again.
    TGenIzvestajForm& Open(bool offerWorkOrders)
    {
        dialog = std::make_unique<TGenIzvestajForm>(dm, offerWorkOrders);
        return *dialog;
    }
    // A finished work order as the work-order queries leave it.
    void AddFinishedOrder(int number, const char* name, const char* description, const char* start, const char* end)
    {
        // Zavrsen = 1 makes the order finished, which is what the dialog lists. Ten decimals of a
        // day are about 8.6 µs (1e-10 × 86400 s), well inside the kSecond / 100 tolerance.
        db.Exec(QStringLiteral("INSERT INTO RadniNalog (RedniBroj, Naziv, Opis, Program, Start, \"End\", Zavrsen) "
                               "VALUES (%1, '%2', '%3', 1, %4, %5, 1)")
                    .arg(number)
                    .arg(QString::fromUtf8(name), QString::fromUtf8(description))
                    .arg(Days(start), 0, 'f', 10)
                    .arg(Days(end), 0, 'f', 10));
    }
    // Each time picker holds a full date-time. Setting the date to the same day afterwards keeps
    // the two pickers of a pair in agreement.
    static void SetSpan(TGenIzvestajForm& d, const char* start, const char* end)
    {
        d.StartTime->setDateTime(At(start));
        d.StartDate->setDate(At(start).date());
        d.EndTime->setDateTime(At(end));
        d.EndDate->setDate(At(end).date());
    }
    // Returns the texts of the message boxes recorded since the last Clear.
    std::vector<std::string> Texts() const { return ScriptedOperator::Instance().Texts(); }

    // Temporary database; the tests read its demo report, channels and recorded values.
    TempDatabase db;
    // Connected to the temporary database in SetUp, and shared by every dialog the test opens.
    TDModule dm;
    std::unique_ptr<TGenIzvestajForm> dialog;
};

// The first use shows the last 24 hours up to now; the work-order flag decides the source strip
// and which span section is shown.
TEST_F(GenIzvestajTest, FirstUseShowsTheLastDayAndTheFlagChoosesTheSource)
{
    // Each pass clears the request first, so both flags are checked as a first use.
    for (const bool offer : {true, false}) {
        SCOPED_TRACE(offer);
        ClearRequest();
        // DaysNow is read on both sides of the construction, so the end of the span must lie
        // between the two readings.
        const double before = DaysNow();
        TGenIzvestajForm& d = Open(offer);
        const double after = DaysNow();
        EXPECT_GE(ReportEnd, before);
        EXPECT_LE(ReportEnd, after);
        // The span is one day, allowing two seconds for the time spent building the dialog.
        EXPECT_NEAR(ReportEnd - ReportStart, 1.0, 2 * kSecond);
        // The pickers show whole seconds while the day count carries a fraction of one, so up to a
        // second of difference is allowed.
        EXPECT_LE(std::abs(d.StartTime->dateTime().secsTo(DateTimeFromDays(ReportStart))), 1);
        EXPECT_LE(std::abs(d.EndTime->dateTime().secsTo(DateTimeFromDays(ReportEnd))), 1);
        EXPECT_EQ(d.StartDate->date(), DateTimeFromDays(ReportStart).date());
        EXPECT_EQ(d.EndDate->date(), DateTimeFromDays(ReportEnd).date());
        EXPECT_EQ(d.StartDate->displayFormat(), "dd/MM/yyyy");
        EXPECT_EQ(d.StartTime->displayFormat(), "HH:mm:ss");

        // With work orders offered, the strip is shown and the box is unchecked, so the by-order
        // section shows. Without them, the strip is hidden and the box is checked, so the by-time
        // section shows.
        EXPECT_EQ(d.SourceStrip->isHidden(), !offer);
        EXPECT_EQ(d.SelectReportSourceCheckBox->isChecked(), !offer);
        EXPECT_EQ(d.PoVremenuGroupBox->isHidden(), offer);
        EXPECT_EQ(d.PoIzvestajuGroupBox->isHidden(), !offer);
        EXPECT_EQ(d.size(), QSize(516, 573));
    }
    // The source switch shows the other section.
    TGenIzvestajForm& d = Open(true);
    d.SelectReportSourceCheckBox->click();
    EXPECT_FALSE(d.PoVremenuGroupBox->isHidden());
    EXPECT_TRUE(d.PoIzvestajuGroupBox->isHidden());
    d.SelectReportSourceCheckBox->click();
    EXPECT_TRUE(d.PoVremenuGroupBox->isHidden());
    EXPECT_FALSE(d.PoIzvestajuGroupBox->isHidden());
}

TEST_F(GenIzvestajTest, ReportByTimeTakesThePickersAndTheFixedSubtitle)
{
    // Without work orders the by-time source is already chosen.
    TGenIzvestajForm& d = Open(false);
    SetSpan(d, "01/03/2026 06:00:00", "02/03/2026 18:30:15");
    d.Button1Click();
    EXPECT_EQ(d.result(), TGenIzvestajForm::kGenerate);
    // The title is the name of the current report in the demo data.
    EXPECT_EQ(ReportTitle, "Susara 1 - temperature");
    EXPECT_EQ(ReportSubtitle, "Izvestaj po vremenu:");
    EXPECT_NEAR(ReportStart, Days("01/03/2026 06:00:00"), kSecond / 100);
    EXPECT_NEAR(ReportEnd, Days("02/03/2026 18:30:15"), kSecond / 100);
    // A span that is accepted raises no message box.
    EXPECT_TRUE(Texts().empty());
}

TEST_F(GenIzvestajTest, ReportByWorkOrderTakesTheOrdersSpanAndTitles)
{
    // Renames every report so that the title prefix is known.
    db.Exec("UPDATE Izvestaji SET Naziv = 'Komora'");
    // Order 11 ends before order 12 starts, so order 12 is the newest.
    AddFinishedOrder(11, "Serija B", "Prethodna", "01/02/2026 08:00:00", "01/02/2026 20:00:00");
    AddFinishedOrder(12, "Serija A", "Susenje bukve", "10/02/2026 07:15:00", "12/02/2026 09:45:30");
    // Unfinished: not offered.
    db.Exec(
        "INSERT INTO RadniNalog (RedniBroj, Naziv, Opis, Program, Start, Zavrsen) VALUES (13, 'Tekuci', '', 2, 46000, "
        "0)");
    TGenIzvestajForm& d = Open(true);
    QAbstractItemModel* orders = d.ZavrseniRN_DBGrid->model();
    // Only the two finished orders are listed; the unfinished order 13 is left out.
    ASSERT_EQ(orders->rowCount(), 2);
    // Rows run oldest first: row 0 is order 11 and row 1 is order 12.
    EXPECT_EQ(orders->index(1, 0).data().toString(), "12");
    EXPECT_EQ(orders->index(1, 1).data().toString(), "Serija A");
    // The end time is shown as dd/MM/yy HH:mm, so the 30 seconds of 09:45:30 are not displayed.
    EXPECT_EQ(orders->index(1, 2).data().toString(), "12/02/26 09:45");
    EXPECT_EQ(d.ZavrseniRN_DBGrid->currentIndex().row(), 1);  // the newest order is chosen

    d.Button1Click();
    EXPECT_EQ(d.result(), TGenIzvestajForm::kGenerate);
    // The title is "<report name>: <order name> ID:<number>" and the subtitle is the order's
    // description.
    EXPECT_EQ(ReportTitle, "Komora: Serija A ID:12");
    EXPECT_EQ(ReportSubtitle, "Susenje bukve");
    EXPECT_NEAR(ReportStart, Days("10/02/2026 07:15:00"), kSecond / 100);
    EXPECT_NEAR(ReportEnd, Days("12/02/2026 09:45:30"), kSecond / 100);

    // Another order chosen in the grid.
    TGenIzvestajForm& again = Open(true);
    // Any cell of row 0 selects order 11.
    again.ZavrseniRN_DBGrid->setCurrentIndex(again.ZavrseniRN_DBGrid->model()->index(0, 1));
    again.Button1Click();
    EXPECT_EQ(ReportTitle, "Komora: Serija B ID:11");
    EXPECT_EQ(ReportSubtitle, "Prethodna");
    EXPECT_NEAR(ReportStart, Days("01/02/2026 08:00:00"), kSecond / 100);
}

// Start not before end: the dialog stays open with the focus on the start date, says nothing,
// and the request keeps what was just taken.
TEST_F(GenIzvestajTest, StartNotBeforeEndKeepsTheDialogOpen)
{
    // byTime picks the source. In the last case the span stays unset and the work-order source is
    // used with no finished order in the grid.
    struct Case {
        const char* what;
        bool byTime;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {"equal", true, "05/03/2026 10:00:00", "05/03/2026 10:00:00"},
        {"reversed", true, "05/03/2026 10:00:01", "05/03/2026 10:00:00"},
        {"reversed dates", true, "06/03/2026 09:00:00", "05/03/2026 10:00:00"},
        {"no finished work order", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages are cleared for each case so the empty check covers only this case.
        ScriptedOperator::Instance().Clear();
        bool stillOpen = false;
        QWidget* focus = nullptr;
        // The runner stands in for the modal loop. RunModal hands it the dialog, and its return
        // value becomes RunModal's result.
        SetModalRunner([&](QDialog& dlg) {
            auto& d = dynamic_cast<TGenIzvestajForm&>(dlg);
            d.show();
            d.activateWindow();
            // Checked selects the by-time section; unchecked selects the work-order section.
            d.SelectReportSourceCheckBox->setChecked(c.byTime);
            if (c.byTime)
                SetSpan(d, c.start, c.end);
            // Focus starts on the button, so finding it on StartDate afterwards shows that the
            // refusal moved it there.
            d.Button1->setFocus();
            d.Button1->click();
            // Read before Button2 closes the dialog, so it tells whether the refused generate left
            // the dialog open.
            stillOpen = d.isVisible();
            focus = d.focusWidget();
            // Cancelling ends the run, which is why RunModal must return kCancel.
            d.Button2->click();
            return d.result();
        });
        TGenIzvestajForm& d = Open(true);
        EXPECT_EQ(RunModal(d), TGenIzvestajForm::kCancel);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(focus, d.StartDate);
        EXPECT_TRUE(Texts().empty());
        // A refused span is still written to the request, subtitle included, before the check
        // turns it down.
        if (c.byTime) {
            EXPECT_NEAR(ReportStart, Days(c.start), kSecond / 100);
            EXPECT_NEAR(ReportEnd, Days(c.end), kSecond / 100);
            EXPECT_EQ(ReportSubtitle, "Izvestaj po vremenu:");
        } else {
            EXPECT_EQ(ReportStart, 0.0);
            EXPECT_EQ(ReportEnd, 0.0);
        }
    }
}

// Each pair of pickers holds one date-time: a new date keeps the time of day, a new time keeps
// the date.
TEST_F(GenIzvestajTest, DateAndTimePickersChangeOnlyTheirPart)
{
    TGenIzvestajForm& d = Open(false);
    // Shown so that focus and key clicks reach the pickers.
    d.show();
    SetSpan(d, "10/03/2026 14:25:30", "20/03/2026 23:59:59");
    // Changing only the date moves the day to 1 March and keeps 14:25:30.
    d.StartDate->setDate(QDate(2026, 3, 1));
    EXPECT_EQ(d.StartTime->dateTime(), At("01/03/2026 14:25:30"));
    // The operator steps the hour of the start time up by two and types a new day of the end date.
    d.StartTime->setFocus();
    // With the hour section selected, each Up key adds one hour: 14 becomes 16 after two presses.
    d.StartTime->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClick(d.StartTime, Qt::Key_Up);
    QTest::keyClick(d.StartTime, Qt::Key_Up);
    EXPECT_EQ(d.StartTime->dateTime(), At("01/03/2026 16:25:30"));
    EXPECT_EQ(d.StartDate->date(), QDate(2026, 3, 1));
    d.EndDate->setFocus();
    // Typing "25" into the day section turns 20/03 into 25/03, and the time picker keeps 23:59:59.
    d.EndDate->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(d.EndDate, "25");
    EXPECT_EQ(d.EndTime->dateTime(), At("25/03/2026 23:59:59"));

    // Generate takes the edited pickers, not the span set at the start.
    d.Button1Click();
    EXPECT_EQ(d.result(), TGenIzvestajForm::kGenerate);
    EXPECT_NEAR(ReportStart, Days("01/03/2026 16:25:30"), kSecond / 100);
    EXPECT_NEAR(ReportEnd, Days("25/03/2026 23:59:59"), kSecond / 100);
}

TEST_F(GenIzvestajTest, CancelLeavesTheRequestAlone)
{
    // A known request is set first, so that any change made by cancel would show.
    ReportTitle = "Stari";
    ReportSubtitle = "Podnaslov";
    ReportStart = Days("01/01/2026 00:00:00");
    ReportEnd = Days("02/01/2026 00:00:00");
    // One pass cancels with Button2 and the other with the Escape key. Both must hide the dialog
    // and leave the request untouched.
    for (const bool escape : {false, true}) {
        SetModalRunner([escape](QDialog& dlg) {
            auto& d = dynamic_cast<TGenIzvestajForm&>(dlg);
            d.show();
            // The pickers are changed, but cancel must not write them to the request.
            SetSpan(d, "05/05/2026 05:05:05", "06/05/2026 06:06:06");
            if (escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.Button2->click();
            EXPECT_FALSE(d.isVisible());
            return d.result();
        });
        // Each pass opens a fresh dialog, which destroys the previous one.
        EXPECT_EQ(RunModal(Open(true)), TGenIzvestajForm::kCancel);
        EXPECT_EQ(ReportTitle, "Stari");
        EXPECT_EQ(ReportSubtitle, "Podnaslov");
        // Exact equality is used because cancel copies nothing back, so no rounding can enter.
        EXPECT_EQ(ReportStart, Days("01/01/2026 00:00:00"));
        EXPECT_EQ(ReportEnd, Days("02/01/2026 00:00:00"));
    }
    // The next dialog shows that request.
    TGenIzvestajForm& d = Open(true);
    EXPECT_EQ(d.StartTime->dateTime(), At("01/01/2026 00:00:00"));
    EXPECT_EQ(d.EndTime->dateTime(), At("02/01/2026 00:00:00"));
}

// The request outlives the dialog: the next one opens with the span of the last generate, a
// work order's span included.
TEST_F(GenIzvestajTest, SecondUseOpensWithTheSpanOfTheFirst)
{
    {
        // The braces end the life of the reference d before the next Open destroys the dialog it
        // points to.
        TGenIzvestajForm& d = Open(false);
        SetSpan(d, "03/04/2026 03:04:05", "04/04/2026 04:05:06");
        d.Button1Click();
        ASSERT_EQ(d.result(), TGenIzvestajForm::kGenerate);
    }
    TGenIzvestajForm& second = Open(true);
    EXPECT_EQ(second.StartTime->dateTime(), At("03/04/2026 03:04:05"));
    EXPECT_EQ(second.StartDate->date(), QDate(2026, 4, 3));
    EXPECT_EQ(second.EndTime->dateTime(), At("04/04/2026 04:05:06"));

    // The order is added before the next Open so the grid lists it. As the only finished order it
    // is preselected.
    AddFinishedOrder(7, "Serija C", "", "07/04/2026 07:00:00", "08/04/2026 08:00:00");
    // With work orders offered, the by-order source is active, so generate takes the order's span.
    // The dialog is reached through the fixture because no reference was kept.
    Open(true).Button1Click();
    ASSERT_EQ(dialog->result(), TGenIzvestajForm::kGenerate);
    TGenIzvestajForm& third = Open(true);
    EXPECT_EQ(third.StartTime->dateTime(), At("07/04/2026 07:00:00"));
    EXPECT_EQ(third.EndTime->dateTime(), At("08/04/2026 08:00:00"));
}

// Reports and channels are written when posted, whatever the dialog ends with; what is still in
// editing is dropped by cancel and written by generate, which leaves the data module on the
// chosen report and its channels.
TEST_F(GenIzvestajTest, PostedDefinitionsAreStoredAndGenerateLeavesTheDataModuleOnTheReport)
{
    TGenIzvestajForm& d = Open(false);
    // Shown so that key clicks reach the edit fields.
    d.show();
    TReportFrame* reports = d.Reports;
    TChannelFrame* channels = d.Channels;
    EXPECT_EQ(reports->NazivEdit->text(), "Susara 1 - temperature");
    EXPECT_EQ(reports->MaximumEdit->value(), 150);
    // The demo report's channel count; the channel grid must empty once a new report is inserted.
    const int demoChannels = channels->Model()->rowCount();
    ASSERT_GT(demoChannels, 0);

    // A new report: its name typed, its range set, posted with the apply button.
    reports->Navigator()->Click(TDBNavigator::Insert);
    EXPECT_EQ(reports->NazivEdit->text(), "");
    EXPECT_EQ(channels->Model()->rowCount(), 0);
    QTest::keyClicks(reports->NazivEdit, "Komora 2");
    reports->MaximumEdit->setValue(60);
    reports->MinimumEdit->setValue(-10);
    EXPECT_TRUE(reports->Navigator()->ButtonAt(TDBNavigator::Post)->isEnabled());
    reports->Navigator()->Click(TDBNavigator::Post);
    // The new report is found by its exact values, which proves the post wrote all three of them.
    const QVariant id =
        db.Scalar("SELECT ID_Izvestaja FROM Izvestaji WHERE Naziv = 'Komora 2' AND Maximum = 60 AND Minimum = -10");
    ASSERT_FALSE(id.isNull());

    // A channel of it, its recorded value chosen by name from the list of all recorded values.
    channels->Navigator()->Click(TDBNavigator::Insert);
    // Column maps a field name to its column in the channel model.
    const int value = channels->Model()->Column("ID_Value");
    const TLookup* lookup = channels->Model()->LookupOf(value);
    ASSERT_NE(lookup, nullptr);
    // Each choice is a (name, id) pair, one for each row of Vrednosti_Test.
    const auto choices = lookup->List();
    EXPECT_EQ(int(choices.size()), db.Scalar("SELECT COUNT(*) FROM Vrednosti_Test").toInt());
    ASSERT_GE(choices.size(), 2u);
    // The second choice is taken, so the check does not depend on a default that might be the
    // first entry.
    const auto& [valueName, valueId] = choices[1];
    ASSERT_TRUE(channels->Model()->setData(channels->Model()->index(0, value), valueId));
    ASSERT_TRUE(channels->Model()->setData(channels->Model()->index(0, channels->Model()->Column("Opis")), "Vlaga"));
    // The cell stores the id but displays the name of the recorded value.
    EXPECT_EQ(channels->Model()->index(0, value).data().toString(), valueName);
    channels->Navigator()->Click(TDBNavigator::Post);
    EXPECT_EQ(db.Scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM Kanali WHERE ID_Izvestaja = %1 AND ID_Value = %2 AND Opis = 'Vlaga'")
                            .arg(id.toInt())
                            .arg(valueId.toInt()))
                  .toInt(),
              1);

    // Typed but not posted, then cancelled: not written; what was posted stays.
    QTest::keyClicks(reports->NazivEdit, " nepotvrdjeno");
    d.Button2->click();
    EXPECT_EQ(d.result(), TGenIzvestajForm::kCancel);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Izvestaji WHERE Naziv LIKE '%nepotvrdjeno'").toInt(), 0);
    // Two reports remain: the demo report and the posted "Komora 2".
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Izvestaji").toInt(), 2);

    // The next dialog: an unposted rename goes in with generate, and the data module is left on
    // that report with its one channel.
    TGenIzvestajForm& next = Open(false);
    // Last moves to "Komora 2", the report added above.
    next.Reports->Last();
    EXPECT_EQ(next.Reports->NazivEdit->text(), "Komora 2");
    // Selecting all makes the typed text replace the name instead of extending it.
    next.Reports->NazivEdit->selectAll();
    QTest::keyClicks(next.Reports->NazivEdit, "Komora dva");
    SetSpan(next, "01/01/2026 00:00:00", "02/01/2026 00:00:00");
    // Generate posts the pending rename and takes the title from the report being edited.
    next.Button1Click();
    EXPECT_EQ(next.result(), TGenIzvestajForm::kGenerate);
    EXPECT_EQ(ReportTitle, "Komora dva");
    EXPECT_EQ(
        db.Scalar(QStringLiteral("SELECT Naziv FROM Izvestaji WHERE ID_Izvestaja = %1").arg(id.toInt())).toString(),
        "Komora dva");
    // The data module is left on the chosen report, and its channel table holds only that report's
    // one channel.
    EXPECT_EQ(dm.ADOTableIzvestaji.AsString("Naziv"), "Komora dva");
    EXPECT_EQ(dm.ADOTableIzvestaji.AsInt("Maximum"), 60);
    EXPECT_EQ(dm.ADOTableIzvestaji.AsInt("Minimum"), -10);
    ASSERT_EQ(dm.ADOTableKanali.RecordCount(), 1);
    EXPECT_EQ(dm.ADOTableKanali.AsString("Opis"), "Vlaga");
    // The "Value" field gives the name of the recorded value chosen above, not its id.
    EXPECT_EQ(dm.ADOTableKanali.AsString("Value"), valueName);

    // The dialog after that opens on the report the data module is on.
    EXPECT_EQ(Open(false).Reports->NazivEdit->text(), "Komora dva");
    EXPECT_TRUE(Texts().empty());
}

// Rows the checks refuse stay in editing with a message; a report with channels is not deleted.
TEST_F(GenIzvestajTest, DefinitionChecks)
{
    TGenIzvestajForm& d = Open(false);
    TReportFrame* reports = d.Reports;
    struct Case {
        const char* what;
        const char* name;
        int maximum;
        int minimum;
        const char* message;
    };
    // A name of only spaces counts as no name. A maximum equal to the minimum is refused the same
    // way as a reversed range.
    const Case cases[] = {
        {"no name", "  ", 100, 0, "Unesite naziv izvestaja."},
        {"empty range", "R", 20, 20, "MAX. VREDNOST mora biti veca od MIN. VREDNOST."},
        {"reversed range", "R", 10, 20, "MAX. VREDNOST mora biti veca od MIN. VREDNOST."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedOperator::Instance().Clear();
        // Selecting all makes each case's name replace the text left by the case before.
        reports->NazivEdit->selectAll();
        QTest::keyClicks(reports->NazivEdit, c.name);
        reports->MaximumEdit->setValue(c.maximum);
        reports->MinimumEdit->setValue(c.minimum);
        // A refused post shows exactly one message and keeps the row in editing.
        EXPECT_FALSE(reports->Post());
        EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(reports->IsEditing());
        // Cancel restores the stored row before the next case.
        reports->Cancel();
    }
    EXPECT_EQ(db.Scalar("SELECT Naziv FROM Izvestaji").toString(), "Susara 1 - temperature");
    EXPECT_EQ(reports->NazivEdit->text(), "Susara 1 - temperature");

    ScriptedOperator::Instance().Clear();
    // The new channel gets only a description; no recorded value is chosen for it.
    d.Channels->Insert();
    // Post runs only if setData succeeds. The expected failure comes from the post, which refuses
    // a channel without a recorded value.
    EXPECT_FALSE(
        d.Channels->Model()->setData(d.Channels->Model()->index(0, d.Channels->Model()->Column("Opis")), "x") &&
        d.Channels->Post());
    EXPECT_EQ(Texts(), std::vector<std::string>{"Izaberite parametar iz liste zapisanih vrednosti."});
    d.Channels->Cancel();

    ScriptedOperator::Instance().Clear();
    // The demo report still has channels, so delete is refused with its name quoted and no
    // confirmation is asked.
    EXPECT_FALSE(reports->Delete());
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "Izvestaj \"Susara 1 - temperature\" ima parametre. Najpre obrisite njegove parametre."});
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Izvestaji").toInt(), 1);
}

// The channel grid follows the report navigator; a report without channels is deleted after the
// operator confirms; a row the database refuses shows the database's message and stays.
TEST_F(GenIzvestajTest, ChannelsFollowTheReportAndTheDatabaseHasTheLastWord)
{
    // "Vlaga" is inserted last and gets the highest ID_Izvestaja, so the two channels below belong
    // to it.
    db.Exec("INSERT INTO Izvestaji (Naziv, Maximum, Minimum) VALUES ('Prazan', 10, 0), ('Vlaga', 100, 0)");
    // Copies the first two recorded values as channels, each described as 'V' followed by its
    // value id.
    db.Exec(
        "INSERT INTO Kanali (ID_Value, ID_Izvestaja, Opis) "
        "SELECT ID_Value, (SELECT MAX(ID_Izvestaja) FROM Izvestaji), 'V' || ID_Value FROM Vrednosti_Test LIMIT 2");
    TGenIzvestajForm& d = Open(false);
    const int demoChannels = d.Channels->Model()->rowCount();
    // Last shows "Vlaga" with two channels, Prior shows "Prazan" with none, and First goes back to
    // the demo report.
    d.Reports->Navigator()->Click(TDBNavigator::Last);
    EXPECT_EQ(d.Reports->NazivEdit->text(), "Vlaga");
    EXPECT_EQ(d.Channels->Model()->rowCount(), 2);
    d.Reports->Navigator()->Click(TDBNavigator::Prior);
    EXPECT_EQ(d.Reports->NazivEdit->text(), "Prazan");
    EXPECT_EQ(d.Channels->Model()->rowCount(), 0);
    d.Reports->Navigator()->Click(TDBNavigator::First);
    EXPECT_EQ(d.Channels->Model()->rowCount(), demoChannels);

    // Next moves to "Prazan"; the scripted Ok answers the confirmation that delete asks for.
    d.Reports->Navigator()->Click(TDBNavigator::Next);
    ScriptedOperator::Instance().Script(Answer::Ok);
    d.Reports->Navigator()->Click(TDBNavigator::Delete);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Izvestaji WHERE Naziv = 'Prazan'").toInt(), 0);
    // After the delete, the next report, "Vlaga", becomes current and its two channels are shown.
    EXPECT_EQ(d.Reports->NazivEdit->text(), "Vlaga");
    EXPECT_EQ(d.Channels->Model()->rowCount(), 2);

    ScriptedOperator::Instance().Clear();
    // The trigger makes the database abort any update of Kanali with its own text.
    db.Exec("CREATE TRIGGER odbij BEFORE UPDATE ON Kanali BEGIN SELECT RAISE(ABORT, 'kanal je zakljucan'); END");
    ASSERT_TRUE(
        d.Channels->Model()->setData(d.Channels->Model()->index(0, d.Channels->Model()->Column("Opis")), "Novi"));
    // Generate tries to post the pending channel edit. The database refuses it, so the dialog does
    // not end with kGenerate, the row stays in editing and the database's text is shown.
    d.Button1Click();
    EXPECT_NE(d.result(), TGenIzvestajForm::kGenerate);
    EXPECT_TRUE(d.Channels->IsEditing());
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_NE(Texts()[0].find("kanal je zakljucan"), std::string::npos);
}

// A database without reports: nothing to edit until the first report is added; its channels can
// be added once it is written.
TEST_F(GenIzvestajTest, FirstReportOfAnEmptyDatabase)
{
    // Both tables are emptied, channels first, leaving the database with no report.
    db.Exec("DELETE FROM Kanali");
    db.Exec("DELETE FROM Izvestaji");
    TGenIzvestajForm& d = Open(false);
    // With no current report, the name edit and the channel Insert button are both disabled.
    EXPECT_FALSE(d.Reports->NazivEdit->isEnabled());
    EXPECT_FALSE(d.Channels->Navigator()->ButtonAt(TDBNavigator::Insert)->isEnabled());
    d.Reports->Navigator()->Click(TDBNavigator::Insert);
    EXPECT_TRUE(d.Reports->NazivEdit->isEnabled());
    // A new report starts with a maximum of 100 and a minimum of 0.
    EXPECT_EQ(d.Reports->MaximumEdit->value(), 100);
    EXPECT_EQ(d.Reports->MinimumEdit->value(), 0);
    QTest::keyClicks(d.Reports->NazivEdit, "Prvi");
    // Channels stay locked until the new report is written.
    EXPECT_FALSE(d.Channels->Navigator()->ButtonAt(TDBNavigator::Insert)->isEnabled());
    d.Reports->Navigator()->Click(TDBNavigator::Post);
    // One query reads the stored name and range together; "Prvi 100 0" shows the defaults were
    // written.
    EXPECT_EQ(db.Scalar("SELECT Naziv || ' ' || Maximum || ' ' || Minimum FROM Izvestaji").toString(), "Prvi 100 0");
    EXPECT_TRUE(d.Channels->Navigator()->ButtonAt(TDBNavigator::Insert)->isEnabled());
    EXPECT_TRUE(Texts().empty());
}

TEST_F(GenIzvestajTest, TextsComeFromTheStringTableAtEveryShow)
{
    TGenIzvestajForm& d = Open(true);
    EXPECT_EQ(d.windowTitle(), "Opcije izvestaja");
    EXPECT_EQ(d.Reports->Label3->text(), "IZBOR IZVESTAJA:");
    EXPECT_EQ(d.Reports->Label6->text(), "NAZIV IZVESTAJA:");
    EXPECT_EQ(d.Reports->Label7->text(), "MAX. VREDNOST:");
    EXPECT_EQ(d.Reports->Label4->text(), "MIN. VREDNOST:");
    EXPECT_EQ(d.Channels->Label5->text(), "IZBOR PARAMETARA:");
    EXPECT_EQ(d.Reports->Navigator()->toolTip(), "Navigator liste izveštaja");
    EXPECT_EQ(d.Reports->Navigator()->ButtonAt(TDBNavigator::First)->toolTip(), "Prvi izvestaj");
    EXPECT_EQ(d.Reports->Navigator()->ButtonAt(TDBNavigator::Refresh)->toolTip(), "Osvezi podatke");
    EXPECT_EQ(d.Channels->Navigator()->toolTip(), "Navigator liste parametara");
    EXPECT_EQ(d.Channels->Navigator()->ButtonAt(TDBNavigator::Delete)->toolTip(), "Obrisi parametar");
    const TEditModel* channels = d.Channels->Model();
    EXPECT_EQ(channels->headerData(channels->Column("Opis"), Qt::Horizontal).toString(), "OPIS PARAMETRA");
    EXPECT_EQ(channels->headerData(channels->Column("ID_Value"), Qt::Horizontal).toString(), "PARAMETAR");
    EXPECT_EQ(d.Channels->Grid()->columnWidth(channels->Column("Opis")), 280);
    EXPECT_EQ(d.Channels->Grid()->columnWidth(channels->Column("ID_Value")), 188);
    // The channel grid names each recorded value.
    EXPECT_EQ(
        channels->index(0, channels->Column("ID_Value")).data().toString(),
        db.Scalar("SELECT v.Naziv FROM Kanali k JOIN Vrednosti_Test v ON v.ID_Value = k.ID_Value ORDER BY k.ID_Kanala")
            .toString());
    EXPECT_EQ(d.SelectReportSourceCheckBox->text(), "Izvestaj po vremenu");
    const QAbstractItemModel* orders = d.ZavrseniRN_DBGrid->model();
    EXPECT_EQ(orders->headerData(0, Qt::Horizontal).toString(), "Redni broj");
    EXPECT_EQ(orders->headerData(1, Qt::Horizontal).toString(), "Naziv");
    EXPECT_EQ(orders->headerData(2, Qt::Horizontal).toString(), "Vreme zavrsetka");
    // Only a lower bound is checked, because the column widens when its title needs more room.
    EXPECT_GE(d.ZavrseniRN_DBGrid->columnWidth(0), 55);  // wider where the title needs it
    EXPECT_EQ(d.ZavrseniRN_DBGrid->columnWidth(1), 275);
    EXPECT_EQ(d.ZavrseniRN_DBGrid->columnWidth(2), 140);
    EXPECT_EQ(d.PoIzvestajuGroupBox->title(), "IZABERI PROCES");
    EXPECT_EQ(d.PoVremenuGroupBox->title(), "IZABERI VREMENSKI PERIOD");
    EXPECT_EQ(d.Label1->text(), "Od:");
    EXPECT_EQ(d.Label2->text(), "Do:");
    EXPECT_EQ(d.Button1->text(), "Generisi izvestaj");
    EXPECT_EQ(d.Button2->text(), "Otkazi");

    // A language applied while the dialog exists shows at the next show; the "G" keys win.
    StringTable::SetKeyText("StrCaptionGI", "Report options");
    StringTable::SetKeyText("StrIzborIzvestaja", "REPORT:");
    // Both "StrOdG" and "StrGOd" are set; Label1 must show the text of "StrGOd".
    StringTable::SetKeyText("StrOdG", "ignored");
    StringTable::SetKeyText("StrGOd", "From:");
    StringTable::SetKeyText("StrHPrviPar", "First channel");
    StringTable::SetKeyText("StrKVremeZavrsetka", "Finished");
    d.show();
    EXPECT_EQ(d.windowTitle(), "Report options");
    EXPECT_EQ(d.Reports->Label3->text(), "REPORT:");
    EXPECT_EQ(d.Reports->Label6->text(), "REPORT:");
    EXPECT_EQ(d.Label1->text(), "From:");
    EXPECT_EQ(d.Channels->Navigator()->ButtonAt(TDBNavigator::First)->toolTip(), "First channel");
    EXPECT_EQ(orders->headerData(2, Qt::Horizontal).toString(), "Finished");
}

// The main window's report entry: the dialog offers work orders exactly when the network has a
// programmer, and is destroyed after its one use.
class ReportItemTest : public FormFixture {};

TEST_F(ReportItemTest, WorkOrdersAreOfferedExactlyWithAProgrammer)
{
    // The same form is used in both passes: it is made in the first pass, and its network is built
    // only in the second. Programmer is therefore non-null in the second pass only.
    for (const bool build : {false, true}) {
        SCOPED_TRACE(build);
        test::TestForm& f = form ? *form : MakeForm();
        if (build)
            f.BuildNetwork();
        ASSERT_EQ(f.Programmer() != nullptr, build);
        EXPECT_TRUE(f.ReportItem->isEnabled());
        // QPointer becomes null when the dialog is deleted, which shows it was destroyed after its
        // one run.
        QPointer<QDialog> shown;
        bool offered = false;
        int runs = 0;
        SetModalRunner([&](QDialog& dlg) {
            auto& d = dynamic_cast<TGenIzvestajForm&>(dlg);
            ++runs;
            shown = &d;
            // The source strip is shown only when work orders are offered, so its visibility tells
            // which flag the caller passed.
            offered = !d.SourceStrip->isHidden();
            EXPECT_EQ(d.parentWidget(), &f);
            d.Button2->click();
            return d.result();
        });
        f.ReportItem->trigger();
        // The runner is removed right after the trigger, so it cannot drive any later dialog.
        SetModalRunner({});
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(offered, build);
        EXPECT_TRUE(shown.isNull());  // destroyed after use
    }
}

}  // namespace
