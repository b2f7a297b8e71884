// The RMV_Disp clock and message display panel: its dot-matrix line, menus, the clock setting
// sent to the whole bus, and the message and alarm dialogs with the writes they make.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QUrl>

#include <memory>

#include "devices/AlarmiDlg.h"
#include "devices/Display.h"
#include "devices/ODioda.h"
#include "devices/PorukaDlg.h"
#include "devices/RMV_Disp.h"
#include "support/PanelKit.h"
#include "support/ScriptedOperator.h"
#include "widgets/RunModal.h"

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Records the help pages asked for instead of opening a browser.
class HelpPages : public QObject {
    Q_OBJECT
public:
    // Registers this object as the handler for "file" URLs, so a help page opened through
    // QDesktopServices reaches the Open slot instead of a browser. The destructor unregisters it,
    // so no later handler call reaches a destroyed object.
    HelpPages() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~HelpPages() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;
public slots:
    // Only the file name is kept, so the expected pages stay the same whichever temporary
    // directory holds them.
    void Open(const QUrl& url) { opened << url.fileName(); }
};

// A pending-request entry is the request bytes followed by one byte naming the parameter index it
// concerns. For example, the message write is tagged with the index of "TX". The cast keeps only
// the low 8 bits of the tag.
Bytes Entry(const Bytes& request, int tag)
{
    Bytes e = request;
    e.push_back(static_cast<uint8_t>(tag));
    return e;
}

class RMVDispTest : public ::testing::Test {
protected:
    // Every test starts from an empty bus and operator, with a panel for (3, 4) already online and
    // its "SW" text at ">0000". Tests that need another switch word set it themselves.
    void SetUp() override
    {
        ResetBusAndOperator();
        d.reset(new TRMV_Disp(nullptr, 3, 4));
        MakeOnline(*d);
        Set("SW", ">0000");
    }
    void TearDown() override
    {
        // The runner is cleared first because it captures this fixture. A dialog opened after
        // teardown would otherwise run a step on a destroyed fixture. Clearing the bus keeps
        // queued requests from reaching the next test.
        SetModalRunner({});
        Bus().Clear();
    }
    void Set(const std::string& mnemonic, const std::string& text) { SetReportedText(*d, mnemonic, text); }
    // The operator at the next modal dialog: `step` works it; a dialog left open is closed.
    template <class Dialog>
    void Operator(std::function<void(Dialog&)> step)
    {
        // The count restarts here, so it covers only the dialogs opened after this call.
        dialogs = 0;
        SetModalRunner([this, step](QDialog& dialog) {
            ++dialogs;
            dialog.show();
            // A dialog of another type records a failure but is still shown, closed and answered,
            // so the code under test never waits.
            auto* typed = dynamic_cast<Dialog*>(&dialog);
            if (!typed)
                ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
            else
                step(*typed);
            // Rejecting any dialog the step left open makes the runner return Rejected for it. A
            // dialog closed by OK returns its Accepted result.
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        });
    }
    // Copies the bus queue from index 0 upward, so comparing vectors also checks the order of the
    // requests.
    std::vector<Bytes> Queue() const
    {
        std::vector<Bytes> q;
        for (size_t i = 0; i < Bus().QueueSize(); ++i)
            q.push_back(Bus().QueueAt(i));
        return q;
    }

    std::unique_ptr<TRMV_Disp> d;
    int dialogs = 0;
};

}  // namespace

TEST_F(RMVDispTest, FactoryBuildsTheDotMatrixLine)
{
    // Arguments 3 and 4 match the fixture's own panel, so the factory-built panel can be compared
    // field by field with it.
    std::unique_ptr<TDeviceType> p(CreateDevicePanel(10, nullptr, 3, 4));
    auto* rmv = dynamic_cast<TRMV_Disp*>(p.get());
    ASSERT_NE(rmv, nullptr);
    EXPECT_EQ(rmv->TypeId, 14);
    EXPECT_EQ(rmv->height(), 136);
    EXPECT_EQ(rmv->CommLed->pos(), QPoint(20, 60));
    EXPECT_EQ(rmv->Display1->parentWidget(), rmv->Panel1);
    EXPECT_EQ(rmv->Display1->geometry(), QRect(28, 62, 182, 45));
    EXPECT_EQ(rmv->Display1->DigitCount(), 8);
    EXPECT_EQ(rmv->Display1->Kind(), IndicatorKind::DotMatrix);
    EXPECT_EQ(rmv->Display1->Text(), "inic.   ");
    EXPECT_FALSE(rmv->PrmTable->isEnabled());

    // The three commands are expected at positions 1 to 3 of the four actions. Position 0 is not
    // checked here.
    const QList<QAction*> commands = rmv->PosebneFunkcije->actions();
    ASSERT_EQ(commands.size(), 4);
    const std::pair<QAction*, std::pair<const char*, int>> expected[] = {
        {rmv->SinhronizacijaVremena, {"Sinhronizacija vremena", 11141}},
        {rmv->PostaviPoruku, {"Postavi poruku", 11142}},
        {rmv->PodesiAlarme, {"Podesi alarme", 11143}}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& [item, want] = expected[i];
        EXPECT_EQ(commands[static_cast<qsizetype>(i) + 1], item);
        EXPECT_EQ(item->text(), want.first);
        EXPECT_EQ(item->property("helpContext").toInt(), want.second);
        EXPECT_TRUE(item->isEnabled());
    }
    // Only the five display intervals can be edited through the parameter menus.
    for (int i = 0; i < rmv->ParamCount(); ++i)
        EXPECT_EQ(rmv->ParamItem(i)->isEnabled(), i >= rmv->IndexOf("1DI")) << i;
}

TEST_F(RMVDispTest, ShowsTheDisplayedTextOnlyOnline)
{
    // Each reported text is shown exactly as received. Nothing is trimmed or padded, and an empty
    // text gives an empty display.
    const std::pair<const char*, const char*> cases[] = {
        {"23.4 52%", "23.4 52%"},
        {"12:45:30", "12:45:30"},
        {"TARVO   ", "TARVO   "},
        {"HI", "HI"},  // as reported: a short text keeps the display's right alignment
        {"", ""}};
    for (const auto& [dx, shown] : cases) {
        Set("DX", dx);
        d->ShowValues();
        EXPECT_EQ(d->Display1->Text(), shown) << dx;
    }
    EXPECT_TRUE(d->PrmTable->isEnabled());

    Set("DX", "12:45:30");
    // For each state other than online, the display falls back to "inic.   ". Returning to online
    // restores "12:45:30" without setting "DX" again, so the reported value survives the fallback.
    for (uint8_t state : {DeviceCore::StateInit, DeviceCore::StateScan, DeviceCore::StateOffline}) {
        d->State = state;
        d->ShowValues();
        EXPECT_EQ(d->Display1->Text(), "inic.   ") << int(state);
        d->State = DeviceCore::StateOnline;
        d->ShowValues();
        EXPECT_EQ(d->Display1->Text(), "12:45:30");
    }
}

TEST_F(RMVDispTest, MenusEnableTheCommandsOnlineWithoutKeyboardLock)
{
    // Opening the popup refreshes the menus. With this switch word, configuration and the commands
    // are enabled but the keyboard-lock item is not.
    Set("SW", ">0004");
    d->PopupMenuPopup();
    EXPECT_TRUE(d->Konfiguracija->isEnabled());
    EXPECT_TRUE(d->PosebneFunkcije->isEnabled());
    EXPECT_FALSE(d->ZakljucanaTastatura->isEnabled());

    // A state change alone does not refresh the menus. UpdateMenus must be called for the commands
    // to become disabled.
    d->State = DeviceCore::StateInit;
    d->UpdateMenus();
    EXPECT_FALSE(d->Konfiguracija->isEnabled());
    EXPECT_FALSE(d->PosebneFunkcije->isEnabled());
}

TEST_F(RMVDispTest, F1OnACommandOpensItsHelpPage)
{
    // The temporary directory becomes the current directory, so the relative "Help/help_rs" path
    // resolves to the empty pages written here. The old directory is put back at the end.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QDir().mkpath("Help/help_rs");  // the built-in language's pages
    for (const char* page :
         {"Help/help_rs/index.html", "Help/help_rs/11141.html", "Help/help_rs/11142.html", "Help/help_rs/11143.html"}) {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    HelpPages help;
    const std::pair<QAction*, QString> cases[] = {
        {d->SinhronizacijaVremena, "11141.html"}, {d->PostaviPoruku, "11142.html"}, {d->PodesiAlarme, "11143.html"}};
    // F1 goes to the menu itself. The page chosen depends on which action is active at that
    // moment.
    const auto pressF1 = [&] {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(d->PosebneFunkcije, &f1);
    };
    for (const auto& [item, page] : cases) {
        d->PosebneFunkcije->setActiveAction(item);
        pressF1();
        // Each press must open exactly one page: the page of the active command.
        EXPECT_EQ(help.opened, QStringList{page});
        help.opened.clear();
    }
    // The keyboard lock has no page of its own: F1 there is left to the menu.
    d->PosebneFunkcije->setActiveAction(d->ZakljucanaTastatura);
    pressF1();
    EXPECT_TRUE(help.opened.isEmpty());
    QDir::setCurrent(saved);
}

TEST_F(RMVDispTest, ClockSettingGoesToEveryDeviceBehindTheReads)
{
    // A read is queued before the clock is set. The expected queue shows it stays first, with the
    // eight clock writes behind it.
    const Bytes read = BuildReadRequest(3, 4, "DX");
    Bus().PushBack(read);
    d->Now = [] { return QDateTime(QDate(2017, 3, 5), QTime(14, 7, 9)); };  // a Sunday
    d->SinhronizacijaVremena->trigger();

    // Traced for Sunday 2017-03-05 14:07:09: seconds 9, minutes 7, hours 14, weekday 1, day 5,
    // month 3, year 17. Each value is written as decimal digits after '>'. The eighth value is
    // ">0080" in every case shown.
    const char* values[] = {">0009", ">0007", ">0014", ">0001", ">0005", ">0003", ">0017", ">0080"};
    std::vector<Bytes> expected{read};
    for (int i = 0; i < 8; ++i)
        expected.push_back(BuildWriteRequest(3, 4, AddressNetwork, std::to_string(i + 1) + "RT", values[i]));
    EXPECT_EQ(Queue(), expected);
    EXPECT_TRUE(d->PendingWrites.empty()) << "a network-wide write has no answer";

    // Day of the week counts from Sunday.
    const std::pair<QDate, const char*> days[] = {
        {QDate(2017, 3, 4), ">0007"}, {QDate(2017, 3, 6), ">0002"}, {QDate(2024, 2, 29), ">0005"}};
    for (const auto& [date, weekday] : days)
        EXPECT_EQ(ClockTexts(QDateTime(date, QTime(0, 0)))[3], weekday) << date.toString().toStdString();
    // Midnight on Saturday 2000-01-01 gives zero time fields, weekday 7, day 1, month 1 and year
    // 0.
    const auto midnight = ClockTexts(QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)));
    EXPECT_EQ(midnight,
              (std::array<std::string, 8>{">0000", ">0000", ">0000", ">0007", ">0001", ">0001", ">0000", ">0080"}));
}

TEST_F(RMVDispTest, MessageIsCutOrPaddedAndAddressedAsTicked)
{
    struct Case {
        const char* typed;
        bool group, network;
        int mode;
        const char* sent;
    };
    // The cases cover cutting to 8 characters, padding short or empty text with blanks, and the
    // choice of address. When both boxes are ticked, the network address is used.
    const Case cases[] = {
        {"ABCDEFGHIJ", false, false, AddressOwn, "ABCDEFGH"},  // the box takes 8 characters
        {"Hi", false, false, AddressOwn, "Hi      "},         {"", false, false, AddressOwn, "        "},
        {"Sve", true, false, AddressGroup, "Sve     "},       {"Svi", false, true, AddressNetwork, "Svi     "},
        {"Svi", true, true, AddressNetwork, "Svi     "},
    };
    const int tx = d->IndexOf("TX");
    for (const Case& c : cases) {
        Bus().Clear();
        d->PendingWrites.clear();
        d->PendingReads.clear();
        // "TX" is reported before each run, so the dialog must open showing the panel's current
        // message.
        Set("TX", "TARVO   ");
        // A queued read is put in place first. The write must land ahead of it at index 0, while
        // the read-back is appended after it.
        Bus().PushBack(BuildReadRequest(3, 4, "DX"));
        Operator<TPorukaDlg>([&](TPorukaDlg& dlg) {
            EXPECT_EQ(dlg.Tekst->text(), "TARVO   ");
            dlg.Tekst->setText(c.typed);
            dlg.CheckBoxGrupi->setChecked(c.group);
            dlg.CheckBoxMrezi->setChecked(c.network);
            dlg.OKBtn->click();
        });
        d->PostaviPoruku->trigger();
        EXPECT_EQ(dialogs, 1);
        const Bytes write = BuildWriteRequest(3, 4, c.mode, "TX", c.sent);
        ASSERT_GE(Bus().QueueSize(), 2u) << c.typed;
        EXPECT_EQ(Bus().QueueAt(0), write) << c.typed;
        // Only a write to the panel's own address is kept among the pending writes. Group and
        // network writes are sent but never tracked.
        if (c.mode == AddressOwn)
            EXPECT_EQ(d->PendingWrites, std::deque<Bytes>{Entry(write, tx)}) << c.typed;
        else
            EXPECT_TRUE(d->PendingWrites.empty()) << c.typed;
        // The message is read back, so the dialog opens with it next time.
        const Bytes readBack = BuildReadRequest(3, 4, "TX");
        EXPECT_EQ(Bus().QueueAt(Bus().QueueSize() - 1), readBack);
        EXPECT_EQ(d->PendingReads, std::deque<Bytes>{Entry(readBack, tx)});
    }

    // Cancel sends nothing, whatever was typed.
    Bus().Clear();
    d->PendingWrites.clear();
    d->PendingReads.clear();
    Operator<TPorukaDlg>([](TPorukaDlg& dlg) {
        dlg.Tekst->setText("NOVO");
        dlg.CheckBoxMrezi->setChecked(true);
        dlg.CancelBtn->click();
    });
    d->PostaviPoruku->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Bus().QueueSize(), 0u);
    EXPECT_TRUE(d->PendingWrites.empty());
    EXPECT_TRUE(d->PendingReads.empty());
}

TEST_F(RMVDispTest, MessageCarriesOnlyPrintableAscii)
{
    // The dialog starts with "AB" and the cursor is moved to the end, so the typed characters
    // append.
    TPorukaDlg dlg(QStringLiteral("AB"));
    dlg.Tekst->end(false);
    // Typed as the keyboard delivers it, one character per key press.
    // '{', '|', '}' and '~' lie beyond the bus alphabet (blank to 'z').
    for (const QChar c : QStringLiteral("\u0160ta?\u010d{|}~!z")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(dlg.Tekst, &press);
    }
    EXPECT_EQ(dlg.Tekst->text(), "ABta?!z");
    EXPECT_EQ(dlg.Message(), "ABta?!z ");
    // Whatever reaches the cut all the same goes out as '?'.
    EXPECT_EQ(FitMessage(QStringLiteral("\u0160ta\tje")), "?ta?je  ");
    EXPECT_EQ(FitMessage(QStringLiteral("1234567890"), 8), "12345678");
    EXPECT_EQ(FitMessage(QStringLiteral("a{b|c}d~")), "a?b?c?d?");
    // The edge characters of each accepted range pass unchanged: blank, 'A', 'Z', 'a', 'z', '0'
    // and '9'.
    EXPECT_EQ(FitMessage(QStringLiteral(" AZaz09")), " AZaz09 ");
}

TEST_F(RMVDispTest, AlarmTimesAreReadFromTheirValueTexts)
{
    struct Case {
        const char* text;
        bool valid;
        int h, m;
    };
    // A valid text is '>' followed by four decimal digits, giving hours 00 to 23 and minutes 00 to
    // 59. "FFFF", 24 hours, 60 minutes, fewer than four digits, a colon or a sign all give no
    // time. Anything after the four digits is ignored, as in ">0730X".
    const Case cases[] = {
        {">0730", true, 7, 30}, {">0000", true, 0, 0},  {">2359", true, 23, 59}, {">FFFF", false, 0, 0},
        {">2400", false, 0, 0}, {">1260", false, 0, 0}, {">12", false, 0, 0},    {"", false, 0, 0},
        {">", false, 0, 0},     {">7:30", false, 0, 0}, {">-130", false, 0, 0},  {">0730X", true, 7, 30},
    };
    for (const Case& c : cases) {
        const auto time = AlarmTimeOf(c.text);
        EXPECT_EQ(time.has_value(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(*time, QTime(c.h, c.m)) << c.text;
        }
    }
}

TEST_F(RMVDispTest, AlarmDialogOpensWithTheStoredAlarms)
{
    // Only alarms 1, 7 and 8 hold valid times. The invalid and empty texts must open unticked,
    // with the picker at 00:00 and disabled.
    const char* stored[] = {">0730", ">FFFF", "", ">2400", ">1260", ">12", ">0000", ">2359"};
    for (int k = 0; k < 8; ++k)
        Set(std::to_string(k + 1) + "AL", stored[k]);
    Operator<TAlarmiDlg>([](TAlarmiDlg& dlg) {
        const bool ticked[] = {true, false, false, false, false, false, true, true};
        const char* shown[] = {"07:30", "00:00", "00:00", "00:00", "00:00", "00:00", "00:00", "23:59"};
        for (int k = 0; k < 8; ++k) {
            const auto i = static_cast<size_t>(k);
            EXPECT_EQ(dlg.Alarmi[i]->isChecked(), ticked[k]) << k + 1;
            EXPECT_EQ(dlg.Vremena[i]->isEnabled(), ticked[k]) << k + 1;
            EXPECT_EQ(dlg.Vremena[i]->text(), shown[k]) << k + 1;
            EXPECT_EQ(dlg.Alarmi[i]->text(), QString("%1.vreme alarma").arg(k + 1));
        }
        // The sixth pair is checked for placement: the box at x 200 and the picker at x 300, both
        // with top 56.
        EXPECT_EQ(dlg.Alarmi[5]->geometry(), QRect(200, 56, 96, 17));
        EXPECT_EQ(dlg.Vremena[5]->geometry(), QRect(300, 56, 73, 25));
        // The box switches its picker.
        dlg.Alarmi[1]->setChecked(true);
        EXPECT_TRUE(dlg.Vremena[1]->isEnabled());
        dlg.Alarmi[0]->setChecked(false);
        EXPECT_FALSE(dlg.Vremena[0]->isEnabled());
        dlg.CancelBtn->click();
    });
    d->PodesiAlarme->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Bus().QueueSize(), 0u) << "Cancel sends nothing";
    EXPECT_TRUE(d->PendingWrites.empty());
    // Even after Cancel, the panel keeps what it read from the reported texts. The enabled flags
    // follow validity, and each time keeps the text after '>' as stored, including "FFFF" and the
    // empty text.
    EXPECT_EQ(d->AlarmEnabled, (std::array<bool, 8>{true, false, false, false, false, false, true, true}));
    EXPECT_EQ(d->AlarmTimes[0], "0730");
    EXPECT_EQ(d->AlarmTimes[1], "FFFF");
    EXPECT_EQ(d->AlarmTimes[2], "");

    // OK with nothing changed sends nothing.
    Operator<TAlarmiDlg>([](TAlarmiDlg& dlg) { dlg.OKBtn->click(); });
    d->PodesiAlarme->trigger();
    EXPECT_EQ(Bus().QueueSize(), 0u);
    EXPECT_TRUE(d->PendingWrites.empty());
    EXPECT_TRUE(d->PendingReads.empty());
}

TEST_F(RMVDispTest, AlarmDialogWritesOnlyWhatChanged)
{
    const char* stored[] = {">0730", ">FFFF", ">0600", ">0800", ">FFFF", ">2400", ">1200", ">2359"};
    for (int k = 0; k < 8; ++k)
        Set(std::to_string(k + 1) + "AL", stored[k]);
    Operator<TAlarmiDlg>([](TAlarmiDlg& dlg) {
        dlg.Alarmi[0]->setChecked(false);  // switched off
        dlg.Alarmi[1]->setChecked(true);   // switched on at a new time
        dlg.Vremena[1]->setTime(QTime(6, 15));
        dlg.Vremena[2]->setTime(QTime(6, 1));  // moved
        dlg.Vremena[3]->setTime(QTime(9, 0));  // moved and back again: unchanged
        dlg.Vremena[3]->setTime(QTime(8, 0));
        dlg.Alarmi[4]->setChecked(true);  // switched on at 00:00
        dlg.Alarmi[5]->setChecked(true);  // an invalid stored time, now a real one
        dlg.Vremena[5]->setTime(QTime(23, 0));
        dlg.Vremena[6]->setTime(QTime(5, 5));  // 7: picker moved ...
        dlg.Alarmi[6]->setChecked(false);      // ... but the alarm switched off
        dlg.OKBtn->click();
    });
    d->PodesiAlarme->trigger();

    // Traced: alarm 1 is off, so "FFFF". Alarm 2 is on at 06:15 and alarm 3 is moved to 06:01.
    // Alarm 4 ends where it started, so it is skipped. Alarm 5 is on at 00:00 and alarm 6 gets its
    // first valid time, 23:00. Alarm 7 is off, so "FFFF" despite its moved picker. Alarm 8 is
    // untouched.
    const std::pair<int, const char*> writes[] = {{1, "FFFF"}, {2, "0615"}, {3, "0601"},
                                                  {5, "0000"}, {6, "2300"}, {7, "FFFF"}};
    std::deque<Bytes> pending;
    std::deque<Bytes> reads;
    std::vector<Bytes> front;
    for (const auto& [k, text] : writes) {
        const std::string m = std::to_string(k) + "AL";
        const Bytes w = BuildHexWordWriteRequest(3, 4, AddressOwn, m, text);
        // These entries tag alarm k with parameter index 12 + k, so "1AL" carries 13.
        pending.push_back(Entry(w, 12 + k));
        // Each write is put at the queue front, so the last alarm written, 7, ends up first and
        // alarm 1 sits just before the reads.
        front.insert(front.begin(), w);  // each write goes to the front
        reads.push_back(Entry(BuildReadRequest(3, 4, m), 12 + k));
    }
    EXPECT_EQ(d->PendingWrites, pending);
    EXPECT_EQ(d->PendingReads, reads) << "each written alarm is read back";
    std::vector<Bytes> expected = front;
    for (const Bytes& r : reads)
        expected.push_back(Bytes(r.begin(), r.end() - 1));
    EXPECT_EQ(Queue(), expected);
    const std::string wire(pending.front().begin(), pending.front().end());
    // The hex-word write carries the mnemonic followed by '>' and the four characters as they
    // stand.
    EXPECT_NE(wire.find("1AL>FFFF"), std::string::npos);
}

#include "test_rmv_disp.moc"
