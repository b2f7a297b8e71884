/*
 * Drives the password check dialog, the change-password dialog and the flows built on them without
 * a person at the screen. ScriptedOperator records every message box, and Play installs a modal
 * runner that hands each dialog to the next scripted step in turn. The check dialog wants an exact
 * match and, on a miss, stays open with a warning; the change dialog takes only a matching
 * non-empty pair and refuses without a box. ChangePasswordFlow asks for the current password and
 * then the new one, and saves it through a Settings tied to a file in a temporary directory, so a
 * second Settings loaded from that file stands for a restart.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <deque>

#include "app/Settings.h"
#include "dialogs/ChangePas.h"
#include "dialogs/Password.h"
#include "dialogs/Strings.h"
#include "support/ScriptedOperator.h"
#include "widgets/RunModal.h"

using namespace tarvo;
using tarvo::test::ScriptedOperator;

namespace {

// Each test gets its own temporary directory, so settings written by one test never reach another.
class PasswordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The operator record is a single process-wide instance; clearing it keeps boxes from
        // earlier tests out of this one's checks.
        ScriptedOperator::Instance().Clear();
    }
    void TearDown() override
    {
        // Resets the modal runner installed by Play and undoes any SetKeyText edits, so later
        // tests see the default dialog texts.
        SetModalRunner({});
        StringTable::ResetDefaults();
    }

    // Plays the operator at each modal dialog in turn: the next step types into the dialog and
    // presses its buttons; the dialog's result is what the modal run returns.
    void Play(std::deque<std::function<void(QDialog&)>> steps)
    {
        // The queue is held behind a shared pointer, so every copy of the stored runner pops from
        // the same steps in order.
        auto shared = std::make_shared<decltype(steps)>(std::move(steps));
        SetModalRunner([shared](QDialog& d) {
            // The dialog is shown first, so isVisible afterwards tells whether the step closed it.
            d.show();
            // More dialogs than steps fails the test and rejects the dialog, so the flow under
            // test sees a cancel.
            if (shared->empty()) {
                ADD_FAILURE() << "unexpected dialog";
                d.reject();
            } else {
                auto step = shared->front();
                shared->pop_front();
                step(d);
            }
            // For example, EnterPassword("wrong") leaves the dialog open after its warning, and it
            // is rejected here.
            if (d.isVisible())  // the operator gave up: the window is closed
                d.reject();
            return d.result();
        });
    }
    // The cast throws if the dialog in turn is not a password dialog, and the test then fails on
    // the exception.
    static std::function<void(QDialog&)> EnterPassword(const QString& text)
    {
        return [text](QDialog& d) {
            auto& dlg = dynamic_cast<TPasswordDlg&>(d);
            dlg.Password->setText(text);
            dlg.OKBtnClick();
        };
    }
    // Every pair is tried on the same dialog in order. A mismatch leaves it open with cleared
    // edits, so {"Nova1","nova1"}, {"",""}, {"Nova1","Nova1"} is accepted only at the third pair.
    static std::function<void(QDialog&)> EnterNew(std::vector<std::pair<QString, QString>> tries)
    {
        return [tries](QDialog& d) {
            auto& dlg = dynamic_cast<TChangePassword&>(d);
            for (const auto& t : tries) {
                dlg.New->setText(t.first);
                dlg.Confirm->setText(t.second);
                dlg.Button1Click();
            }
        };
    }

    // Each call makes a fresh Settings on the same file; a call after a save plays the part of a
    // restart.
    Settings Store() { return Settings::AtFile(dir.filePath("settings.conf")); }

    QTemporaryDir dir;
};

// The cases cover letter case, a trailing space, empty against empty (accepted) and a non-ASCII
// password compared after UTF-8 decoding.
TEST_F(PasswordTest, OnlyTheExactPasswordIsAccepted)
{
    const struct {
        const char* current;
        const char* entered;
        bool accepted;
    } cases[] = {
        {"Vardu", "Vardu", true},   {"Vardu", "vardu", false}, {"Vardu", "VARDU", false},
        {"Vardu", "Vardu ", false}, {"Vardu", "", false},      {"", "", true},
        {"", "x", false},           {"šifra", "šifra", true},  {"šifra", "Šifra", false},
    };
    auto& op = ScriptedOperator::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " / " + c.entered);
        op.Clear();
        TPasswordDlg dlg(QString::fromUtf8(c.current));
        dlg.show();
        dlg.Password->setText(QString::fromUtf8(c.entered));
        dlg.OKBtnClick();
        if (c.accepted) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_TRUE(op.boxes.empty());
        } else {
            EXPECT_TRUE(dlg.isVisible());  // stays open for a fresh attempt
            ASSERT_EQ(op.boxes.size(), 1u);
            EXPECT_EQ(op.boxes[0].text, "Pogresna sifra");
            EXPECT_EQ(op.boxes[0].icon, BoxIcon::Warning);
            // After a miss, the entry is emptied and focus goes back to it, ready for the next
            // try.
            EXPECT_TRUE(dlg.Password->text().isEmpty());
            EXPECT_EQ(dlg.focusWidget(), dlg.Password);
        }
    }
}

// The texts change between hide and show, and the new title appears, so the texts are read when
// the dialog is shown, not only when it is built.
TEST_F(PasswordTest, DialogsTakeTheirTextsFromTheTableOnEveryShow)
{
    TPasswordDlg dlg("x");
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Provera korisnika");
    EXPECT_EQ(dlg.Label1->text(), "Unesi sifru:");
    EXPECT_EQ(dlg.OKBtn->text(), "OK");
    EXPECT_EQ(dlg.CancelBtn->text(), "Otkazi");
    EXPECT_EQ(dlg.Password->echoMode(), QLineEdit::Password);
    dlg.Password->setText("abc");
    EXPECT_EQ(dlg.Password->displayText(), "***");
    dlg.hide();
    StringTable::SetKeyText("StrCaptionPas", "User check");
    StringTable::SetKeyText("StrPogresnaSifra", "Wrong password");
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "User check");
    // The edit was filled with "abc" against "x", so OK fails and the warning uses the replaced
    // text.
    dlg.OKBtnClick();
    EXPECT_TRUE(ScriptedOperator::Instance().Saw("Wrong password"));
    dlg.CancelBtnClick();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);

    TChangePassword change;
    // Only this key is replaced, so only Labela1 changes and the other labels keep their defaults.
    StringTable::SetKeyText("StrNovaSifra", "New password:");
    change.show();
    EXPECT_EQ(change.windowTitle(), "Promena sifre");
    EXPECT_EQ(change.Labela1->text(), "New password:");
    EXPECT_EQ(change.Label1->text(), "Potvrdi novu sifru:");
    EXPECT_EQ(change.Button1->text(), "Potvrdi");
    EXPECT_EQ(change.Button2->text(), "Otkazi");
}

// The owner sits in a corner of the screen, yet the dialog must be centred on the screen's
// available area, not on the owner.
TEST_F(PasswordTest, PasswordDialogHasAFixedClientAreaCentredOnTheScreen)
{
    QWidget owner;
    owner.setGeometry(0, 0, 100, 100);
    TPasswordDlg dlg("x", &owner);
    dlg.show();
    EXPECT_EQ(dlg.size(), QSize(233, 93));
    EXPECT_EQ(dlg.minimumSize(), QSize(233, 93));
    EXPECT_EQ(dlg.maximumSize(), QSize(233, 93));
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QPoint offset = dlg.geometry().center() - screen->availableGeometry().center();
    // Within the width of a window frame.
    EXPECT_LE(offset.manhattanLength(), 20) << offset.x() << "," << offset.y();
}

TEST_F(PasswordTest, ChangeDialogAcceptsOnlyAMatchingNonEmptyEntry)
{
    const struct {
        const char* entered;
        const char* confirmed;
        bool accepted;
    } cases[] = {
        {"nova", "nova", true}, {"nova", "Nova", false}, {"nova", "novа", false},  // Cyrillic a
        {"nova", "", false},    {"", "nova", false},     {"", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entered) + " / " + c.confirmed);
        ScriptedOperator::Instance().Clear();
        TChangePassword dlg;
        dlg.show();
        dlg.New->setText(QString::fromUtf8(c.entered));
        dlg.Confirm->setText(QString::fromUtf8(c.confirmed));
        dlg.Button1Click();
        EXPECT_TRUE(ScriptedOperator::Instance().boxes.empty());  // refused silently
        if (c.accepted) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(dlg.NewPassword(), QString::fromUtf8(c.entered));
        } else {
            EXPECT_TRUE(dlg.isVisible());
            // A refused pair clears both edits and leaves no new password to read.
            EXPECT_TRUE(dlg.New->text().isEmpty());
            EXPECT_TRUE(dlg.Confirm->text().isEmpty());
            EXPECT_TRUE(dlg.NewPassword().isEmpty());
        }
    }
}

// Twenty-six letters are typed, and each edit keeps only the first twenty, all shown as asterisks.
TEST_F(PasswordTest, ChangeEditsHoldAtMostTwentyCharacters)
{
    TChangePassword dlg;
    dlg.show();
    for (QLineEdit* edit : {dlg.New, dlg.Confirm}) {
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        QTest::keyClicks(edit, "abcdefghijklmnopqrstuvwxyz");
        EXPECT_EQ(edit->text(), "abcdefghijklmnopqrst");
        EXPECT_EQ(edit->displayText(), QString(20, u'*'));
    }
    dlg.Button1Click();
    EXPECT_EQ(dlg.NewPassword(), "abcdefghijklmnopqrst");
}

TEST_F(PasswordTest, ChangeFlowStoresTheNewPasswordForTheNextCheckAndRestart)
{
    Settings settings = Store();
    settings.Load();
    // The first pair differs in letter case and the second is empty; only the third is accepted.
    // "vardu" is the password a fresh file loads, as the cancel test shows.
    Play({EnterPassword("vardu"), EnterNew({{"Nova1", "nova1"}, {"", ""}, {"Nova1", "Nova1"}})});
    EXPECT_TRUE(ChangePasswordFlow(nullptr, settings));
    EXPECT_EQ(settings.password, "Nova1");

    // The very next check, and the one after a restart, accept only the new password.
    Settings restarted = Store();
    restarted.Load();
    EXPECT_EQ(restarted.password, "Nova1");
    // The same checks run on the in-memory settings and on the reloaded ones: the old password is
    // refused with a warning, and the new one passes.
    for (const Settings* s : {&settings, &restarted}) {
        ScriptedOperator::Instance().Clear();
        Play({EnterPassword("vardu")});
        EXPECT_FALSE(AskPassword(nullptr, s->password));
        EXPECT_TRUE(ScriptedOperator::Instance().Saw("Pogresna sifra"));
        Play({EnterPassword("Nova1")});
        EXPECT_TRUE(AskPassword(nullptr, s->password));
    }
}

// Four ways out of the flow: cancelling either dialog, or closing it after only wrong entries.
// None of them may change the password in memory or on disk.
TEST_F(PasswordTest, CancelOrAWrongPasswordLeavesThePasswordAsItWas)
{
    Settings settings = Store();
    settings.Load();
    const auto cancel = [](QDialog& d) { d.reject(); };

    Play({cancel});  // password dialog cancelled
    EXPECT_FALSE(ChangePasswordFlow(nullptr, settings));
    Play({EnterPassword("wrong")});  // wrong entry, then the window is closed
    EXPECT_FALSE(ChangePasswordFlow(nullptr, settings));
    Play({EnterPassword("vardu"), cancel});  // change dialog cancelled
    EXPECT_FALSE(ChangePasswordFlow(nullptr, settings));
    Play({EnterPassword("vardu"), EnterNew({{"a", "b"}})});  // only mismatches, then closed
    EXPECT_FALSE(ChangePasswordFlow(nullptr, settings));

    EXPECT_EQ(settings.password, "vardu");
    Settings restarted = Store();
    restarted.Load();
    EXPECT_EQ(restarted.password, "vardu");
}

TEST_F(PasswordTest, ANewPasswordThatCannotBeStoredIsReportedAndNotUsed)
{
    // A file under a directory that cannot be created in /proc cannot be saved. The flow must
    // report exactly one error box and keep the old password in memory.
    Settings settings = Settings::AtFile("/proc/tarvo-no-such-dir/settings.conf");
    Play({EnterPassword("vardu"), EnterNew({{"nova", "nova"}})});
    EXPECT_FALSE(ChangePasswordFlow(nullptr, settings));
    EXPECT_EQ(settings.password, "vardu");
    const auto& boxes = ScriptedOperator::Instance().boxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, BoxIcon::Error);
    EXPECT_NE(boxes[0].text.find("cannot be written"), std::string::npos);
}

}  // namespace
