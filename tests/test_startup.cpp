// Start-up of the main window: the database check with the find-the-database flow, settings
// of the wrong kind, the serial port retry loop, and what closing the window stores.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>

#include <QComboBox>
#include <QLineEdit>

#include <functional>

#include "app/Main.h"
#include "db/DataModule.h"
#include "dialogs/Opcije.h"
#include "dialogs/Password.h"
#include "dialogs/PortList.h"
#include "link/Port.h"
#include "support/PtyPeer.h"
#include "support/ScriptedOperator.h"
#include "support/TempDatabase.h"
#include "widgets/RunModal.h"

using namespace tarvo;
using tarvo::test::ScriptedOperator;
using tarvo::test::TempDatabase;

namespace {

// These texts are compared exactly against the boxes that the scripted operator records.
const char* kNotAvailable = "Baza podataka nije dostupna!!!\nUkoliko zelite da pronadjete bazu izaberite: OK";
const char* kComError =
    "Serijski port u kvaru, ili ga koristi druga aplikacija. Zelite li da izaberete drugi kom port?";

class StartupTest : public ::testing::Test {
protected:
    // Each test runs in its own temporary folder, so relative names such as Dudured.ido resolve
    // there; TearDown restores the former folder.
    void SetUp() override
    {
        saved = QDir::currentPath();
        ASSERT_TRUE(work.isValid());
        QDir::setCurrent(work.path());
        settingsFile = work.filePath("settings.conf");
        // The operator is a shared singleton; clearing it drops the answers and boxes left by an
        // earlier test.
        op().Clear();
    }
    void TearDown() override
    {
        // The modal runner, port lister and port handle are process-wide, so resetting them keeps
        // one test's hooks from reaching the next.
        SetModalRunner({});
        SetPortLister({});
        PortHandle().Clear();
        QDir::setCurrent(saved);
    }
    static ScriptedOperator& op() { return ScriptedOperator::Instance(); }
    void WriteSettings(const QString& text)
    {
        QFile f(settingsFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    QTemporaryDir work;
    QString saved;
    QString settingsFile;
};

}  // namespace

TEST_F(StartupTest, WindowLooksAsAtStart)
{
    Settings settings = Settings::AtFile(settingsFile);
    TDModule dm;
    // Only the constructed window is checked here; Initialize is not called.
    TForm1 form(dm, settings);
    EXPECT_EQ(form.windowTitle(), "TARVO menadzer");
    EXPECT_EQ(form.size(), QSize(800, 600));
    EXPECT_EQ(form.minimumSize(), QSize(236, 50));
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabSheet1);
    EXPECT_EQ(form.PageControl->tabText(0), "Dijagram");
    EXPECT_EQ(form.PageControl->tabText(1), "Uredjaji");
    EXPECT_EQ(form.PageControl->tabText(2), "Konfiguracija");
    EXPECT_TRUE(form.ProcessStripHost->isHidden());
    EXPECT_TRUE(form.OpcijePrograma1->isEnabled());
    EXPECT_TRUE(form.ReportItem->isEnabled());
}

TEST_F(StartupTest, MissingDatabaseIsFoundInAnotherFolder)
{
    TempDatabase db;  // Dudured.ido in a folder of its own
    WriteSettings("[General]\nOnline=false\n");
    Settings settings = Settings::AtFile(settingsFile);
    TDModule dm;
    TForm1 form(dm, settings);
    // The operator picks some file in the database's folder: only the folder matters.
    QFile other(db.Dir() + "/notes.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    // Replaces the file dialog, so this test decides which path the operator picks.
    form.PickDatabaseFile = [&] { return other.fileName(); };
    op().Script(Answer::Ok);
    // Initialize moves the working folder to the picked file's folder and connects there.
    ASSERT_TRUE(form.Initialize());
    EXPECT_TRUE(dm.IsConnected());
    EXPECT_EQ(QDir::currentPath(), QDir(db.Dir()).canonicalPath());
    // The backup reports that there is nothing to copy; then the error's own text, then the question.
    ASSERT_EQ(op().boxes.size(), 3u);
    EXPECT_EQ(op().boxes[0].text, "Neuspesno kreiranje rezervne kopije");
    EXPECT_EQ(op().boxes[1].text, "Dudured.ido: the file does not exist");
    EXPECT_EQ(op().boxes[2].text, kNotAvailable);
    EXPECT_EQ(op().boxes[2].kind, "okcancel");
    QSettings stored(settingsFile, QSettings::IniFormat);
    // The absolute path of the picked file is stored under Path.
    EXPECT_EQ(stored.value("Path").toString(), QFileInfo(other).absoluteFilePath());
}

TEST_F(StartupTest, FindFlowRepeatsUntilAFolderHasTheDatabaseOrTheOperatorGivesUp)
{
    WriteSettings("[General]\nOnline=false\n");
    Settings settings = Settings::AtFile(settingsFile);
    TDModule dm;
    TForm1 form(dm, settings);
    QTemporaryDir empty;
    int picks = 0;
    form.PickDatabaseFile = [&] {
        ++picks;
        return empty.filePath("Dudured.ido");
    };
    op().Script(Answer::Ok);      // find it: a folder without the database
    op().Script(Answer::Cancel);  // then give up
    EXPECT_FALSE(form.Initialize());
    // Only one pick happens: after the folder without the database the question comes again, and
    // Cancel ends start-up.
    EXPECT_EQ(picks, 1);
    EXPECT_FALSE(dm.IsConnected());

    // Cancelling the file dialog ends the program too.
    op().Clear();
    op().Script(Answer::Ok);
    // A picker that returns an empty string after the Ok ends start-up as well.
    form.PickDatabaseFile = [] { return QString(); };
    EXPECT_FALSE(form.Initialize());
}

TEST_F(StartupTest, NotADatabaseNamesTheProblemAndKeepsTheFile)
{
    QFile f("Dudured.ido");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database");
    f.close();
    WriteSettings("[General]\nOnline=false\n");
    Settings settings = Settings::AtFile(settingsFile);
    TDModule dm;
    TForm1 form(dm, settings);
    EXPECT_FALSE(form.Initialize());  // Cancel at the question
    bool named = false;
    // Some box must name the problem; this test does not fix its position among the boxes.
    for (const auto& b : op().boxes)
        named = named || b.text.find("not a database") != std::string::npos;
    EXPECT_TRUE(named);
    // The unusable file is left exactly as it was written.
    QFile again("Dudured.ido");
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("this is not a database"));
}

// The start-up backup copies only a database that opened and passed the checks: an unusable
// file never replaces the last good backup, and the operator is told no backup was made.
TEST_F(StartupTest, BackupIsMadeOnlyOfADatabaseThatPassedTheChecks)
{
    const QByteArray goodBackup("the last good backup");
    const struct {
        const char* name;
        std::function<void(TempDatabase&)> spoil;  // empty: the database stays sound
    } cases[] = {
        {"sound database", {}},
        {"zero-length file",
         [](TempDatabase& db) {
             QFile f(db.Path());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         }},
        {"another program's SQLite file",
         [](TempDatabase& db) {
             ASSERT_TRUE(QFile::remove(db.Path()));
             {
                 QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
                 other.setDatabaseName(db.Path());
                 ASSERT_TRUE(other.open());
                 ASSERT_TRUE(QSqlQuery(other).exec("CREATE TABLE Notes (Body TEXT)"));
                 other.close();
             }
             QSqlDatabase::removeDatabase("other");
         }},
        {"missing table", [](TempDatabase& db) { db.Exec("DROP TABLE Merenja"); }},
    };
    WriteSettings("[General]\nOnline=false\n");
    // Each case gets a fresh database folder, with a known backup written before any spoiling, so
    // an overwrite shows as changed contents.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        op().Clear();
        TempDatabase db;
        QDir::setCurrent(db.Dir());
        QFile backup("Backup of Dudured.ido");
        ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
        backup.write(goodBackup);
        backup.close();
        if (c.spoil)
            c.spoil(db);
        Settings settings = Settings::AtFile(settingsFile);
        TDModule dm;
        TForm1 form(dm, settings);
        const bool started = form.Initialize();  // Cancel at the question when the file is unusable
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
        const QByteArray kept = backup.readAll();
        backup.close();
        if (!c.spoil) {
            EXPECT_TRUE(started);
            // A sound database replaces the backup with a copy that begins with the SQLite file
            // header, and no box is shown.
            EXPECT_TRUE(kept.startsWith("SQLite format 3"));
            EXPECT_TRUE(op().boxes.empty());
            continue;
        }
        EXPECT_FALSE(started);
        // For every spoiled case the old backup stays, and the first box reports the failed
        // backup.
        EXPECT_EQ(kept, goodBackup);
        ASSERT_FALSE(op().boxes.empty());
        EXPECT_EQ(op().boxes[0].text, "Neuspesno kreiranje rezervne kopije");
    }
}

TEST_F(StartupTest, SettingOfTheWrongKindIsNamedAndEndsStartUp)
{
    TempDatabase db;
    QDir::setCurrent(db.Dir());
    // BaudRate holds text where a number is expected. The last box names the key with the error
    // icon, and Initialize returns false.
    WriteSettings("[General]\nOnline=false\nBaudRate=fast\n");
    Settings settings = Settings::AtFile(settingsFile);
    TDModule dm;
    TForm1 form(dm, settings);
    EXPECT_FALSE(form.Initialize());
    ASSERT_FALSE(op().boxes.empty());
    EXPECT_NE(op().boxes.back().text.find("BaudRate"), std::string::npos);
    EXPECT_EQ(op().boxes.back().icon, BoxIcon::Error);
}

TEST_F(StartupTest, SerialPortThatCannotOpenAsksAndCancelEnds)
{
    TempDatabase db;
    QDir::setCurrent(db.Dir());
    // CommPort points to a path in the temporary folder that does not exist, so opening the port
    // fails.
    WriteSettings(QString("[General]\nCommPort=%1\n").arg(work.filePath("no-such-port")));
    Settings settings = Settings::AtFile(settingsFile);
    TDModule dm;
    TForm1 form(dm, settings);
    op().Script(Answer::Ok);  // try again (the port is still missing), then Cancel
    int dialogs = 0;
    // Every modal dialog is rejected. Only one runs, the password dialog of the options command,
    // so the options form never opens.
    SetModalRunner([&](QDialog&) {  // the options command: its password dialog closed
        ++dialogs;
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(form.Initialize());
    EXPECT_EQ(dialogs, 1);
    // The error is asked twice: Ok leads through the options command back to the question, where
    // start-up ends. PortName still holds the configured path.
    ASSERT_EQ(op().boxes.size(), 2u);
    EXPECT_EQ(op().boxes[0].text, kComError);
    EXPECT_EQ(op().boxes[1].text, kComError);
    EXPECT_EQ(PortName, work.filePath("no-such-port").toStdString());
}

TEST_F(StartupTest, SerialPortThatCannotOpenLetsTheOperatorChooseAnother)
{
    TempDatabase db;
    QDir::setCurrent(db.Dir());
    WriteSettings(QString("[General]\nCommPort=%1\n").arg(work.filePath("no-such-port")));
    Settings settings = Settings::AtFile(settingsFile);
    TDModule dm;
    TForm1 form(dm, settings);
    // PtyPeer supplies a pseudo-terminal path that opens, listed beside the missing port.
    tarvo::test::PtyPeer peer;
    const QString good = QString::fromStdString(peer.Path());
    SetPortLister([&] { return std::vector<PortEntry>{{work.filePath("no-such-port"), ""}, {good, "pty"}}; });
    int dialogs = 0;
    // The runner enters the password and confirms, then selects the pty in the options form by its
    // item data and confirms. Any other dialog is returned with its current result.
    SetModalRunner([&](QDialog& d) {
        ++dialogs;
        if (auto* password = dynamic_cast<TPasswordDlg*>(&d)) {
            password->Password->setText("vardu");
            password->OKBtnClick();
        } else if (auto* options = dynamic_cast<TOptionForm*>(&d)) {
            options->Comms->setCurrentIndex(options->Comms->findData(good));
            options->OKBtnClick();
        }
        return d.result();
    });
    op().Script(Answer::Ok);
    EXPECT_TRUE(form.Initialize());
    // Two dialogs and one error box are seen, and start-up goes on once the new port opens.
    // PortName, the live settings and the settings file all hold the new port.
    EXPECT_EQ(dialogs, 2);
    ASSERT_EQ(op().boxes.size(), 1u);
    EXPECT_EQ(op().boxes[0].text, kComError);
    EXPECT_EQ(PortName, peer.Path());
    EXPECT_EQ(settings.commPort, good);
    EXPECT_EQ(QSettings(settingsFile, QSettings::IniFormat).value("CommPort").toString(), good);
}

TEST_F(StartupTest, OfflineStartOpensNoPortAndCloseStoresNothing)
{
    TempDatabase db;
    QDir::setCurrent(db.Dir());
    // LeftPos 33 places the window at x = 33.
    WriteSettings("[General]\nOnline=false\nLeftPos=33\n");
    Settings settings = Settings::AtFile(settingsFile);
    {
        TDModule dm;
        TForm1 form(dm, settings);
        ASSERT_TRUE(form.Initialize());
        EXPECT_FALSE(PortHandle().Installed());
        EXPECT_EQ(form.x(), 33);
        // The window is moved before closing, yet the stored LeftPos is still 33 afterwards. This
        // offline start also installs no port and shows no box.
        form.move(200, 200);
        form.close();
    }
    QSettings stored(settingsFile, QSettings::IniFormat);
    EXPECT_EQ(stored.value("LeftPos").toInt(), 33);
    EXPECT_TRUE(op().boxes.empty());
}
