// Language files: reading, discovery, choice, loading, the main window's switch and the texts
// of dialogs opened afterwards.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QValueAxis>
#include <set>

#include "app/ConfigTab.h"
#include "app/MessageBoxOperator.h"
#include "dialogs/ChangePas.h"
#include "dialogs/IniFile.h"
#include "dialogs/Password.h"
#include "dialogs/Strings.h"
#include "dialogs/Ulanguage.h"
#include "support/FormFixture.h"
#include "widgets/ButtonTexts.h"
#include "widgets/Help.h"

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Builds UTF-16 little-endian bytes with a byte order mark: each QChar is written low byte first,
// so 'A' (0x0041) becomes 41 00. A character outside the basic plane is already two surrogate
// QChars and comes out as two such pairs.
QByteArray Utf16Le(const QString& text)
{
    // The length is given so the constructor takes both mark bytes as they are rather than looking
    // for a terminating zero.
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Creates the parent folders first, so a file under "Language/" can be written into a fresh
// temporary folder. The ASSERT only leaves this helper: the test is marked failed but its caller
// goes on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A language file giving every key of the table the marker text "<key>!", and the buttons too.
QByteArray EveryKeyFile(const QString& name)
{
    // Each key maps to itself plus "!", so a test can tell a text that came from this file from a
    // built-in one. FileHelp gives the help folder "Help/help_en" that later tests expect.
    QString text = "[Description]\nNameLang=" + name + "\nFileHelp=help_en.hlp\n[Strings]\n";
    for (const QString& key : StringTable::Keys())
        text += key + "=" + key + "!\n";
    // The four button keys are added too: StdButton::Yes becomes "StrBtnYes=StrBtnYes!", as the
    // dialog test further down expects.
    for (StdButton b : {StdButton::Ok, StdButton::Cancel, StdButton::Yes, StdButton::No})
        text += ButtonKey(b) + "=" + ButtonKey(b) + "!\n";
    return text.toUtf8();
}

// ---- The reader ----

TEST(IniFileTest, ReadsUtf16Utf8AndEightBitFilesByTheirOwnCodePage)
{
    // Upper and lower case of the same letters, so that each case also checks both halves of the
    // code page.
    const QString serbian = QString::fromUtf8("Šđčćž ŠĐČĆŽ");
    const QString body = "[Description]\nNameLang=" + serbian + "\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        QString expected;
    };
    // Every case must read back the same expected name, whichever encoding its bytes use; only the
    // line endings and the CodePage key differ between the eight-bit cases.
    const Case cases[] = {
        {"UTF-16 with BOM", Utf16Le(body), serbian},
        {"UTF-8", body.toUtf8(), serbian},
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + body.toUtf8(), serbian},
        // Windows-1250 bytes of the same letters; CodePage 238 (and its absence) picks 1250.
        {"Windows-1250",
         QByteArray("[Description]\nCodePage=238\nNameLang=\x8A\xF0\xE8\xE6\x9E \x8A\xD0\xC8\xC6\x8E\n"), serbian},
        {"Windows-1250, no CodePage", QByteArray("[Description]\nNameLang=\x8A\xF0\xE8\xE6\x9E \x8A\xD0\xC8\xC6\x8E\n"),
         serbian},
        {"Windows-1251", QByteArray("[Description]\r\nCodePage=204\r\nNameLang=\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n"),
         QString::fromUtf8("Русский")},
        {"Windows-1252", QByteArray("[Description]\nCodePage=0\nNameLang=Fran\xE7\x61is \xE9t\xE9\n"),
         QString::fromUtf8("Français été")},
    };
    // The case name is printed on a failure, since the cases share one loop.
    for (const Case& c : cases) {
        const TIniFile ini = TIniFile::FromBytes(c.bytes);
        EXPECT_EQ(ini.Value("Description", "NameLang"), c.expected) << c.what;
    }
}

TEST(IniFileTest, KeepsValuesWholeAndFollowsTheIniRules)
{
    // Covers the reader's rules in one text: a comment line, spaces around '=', a ';' inside a
    // value, quotes, a second '=', a repeated key, a lower-case key and a repeated section in
    // another case.
    const QString text = QString::fromUtf8(
        "; comment\n"
        "[Strings]\n"
        "StrA=Od, do, i dalje\n"
        "StrB = C:\\put\\do\\fajla ; 50% \n"
        "StrC=\"  u navodnicima  \"\n"
        "StrD=a=b=c\n"
        "StrA=drugi put\n"
        "strE=mala slova\n"
        "[strings]\n"
        "StrF=ponovljen odeljak\n");
    const TIniFile ini = TIniFile::FromText(text);
    // StrA appears twice; the first value is kept and its commas are not list separators.
    EXPECT_EQ(ini.Value("Strings", "StrA"), "Od, do, i dalje");  // commas are text; the first wins
    // The ';' and what follows stay part of the value; only the trailing space is trimmed.
    EXPECT_EQ(ini.Value("Strings", "StrB"), "C:\\put\\do\\fajla ; 50%");
    // Quotes are removed but the spaces inside them are kept.
    EXPECT_EQ(ini.Value("Strings", "StrC"), "  u navodnicima  ");
    // Only the first '=' splits the key from the value.
    EXPECT_EQ(ini.Value("Strings", "StrD"), "a=b=c");
    // The file spells the key "strE": keys are looked up without regard to case.
    EXPECT_EQ(ini.Value("Strings", "StrE"), "mala slova");
    // The lower-case "[strings]" section is found by "STRINGS", so section names also ignore case.
    EXPECT_EQ(ini.Value("STRINGS", "StrF"), "ponovljen odeljak");
    EXPECT_FALSE(ini.HasKey("Strings", "StrX"));
    // The third argument is returned when the key is absent.
    EXPECT_EQ(ini.Value("Strings", "StrX", "fallback"), "fallback");
    EXPECT_FALSE(ini.HasSection("Description"));

    // A value of 3000 characters is cut to kMaxValue, not rejected.
    const QString longValue(3000, u'x');
    const TIniFile big = TIniFile::FromText("[S]\nK=" + longValue + "\n");
    EXPECT_EQ(big.Value("S", "K").size(), TIniFile::kMaxValue);
}

// ---- Discovery, choice and loading, in a working directory of their own ----

class LanguageTest : public ::testing::Test {
protected:
    // Each test gets its own empty working folder, because discovery looks in the "Language"
    // folder under the working folder.
    void SetUp() override
    {
        saved = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    // The active language and the help folder are global, so they go back to the built-in ones
    // before the next test; the working folder is restored last.
    void TearDown() override
    {
        SetActiveLanguage(0);
        SetHelpFolder(kBuiltInHelpFolder);
        QDir::setCurrent(saved);
    }
    void Lang(const QString& file, const QByteArray& bytes) { WriteFile(dir.filePath("Language/" + file), bytes); }
    // Item 0 is the built-in language and items 1 to Count are the files found, so the loop
    // includes Count.
    static QStringList Names()
    {
        QStringList names;
        for (int i = 0; i <= Jezici().Count; ++i)
            names << Jezici().Items[i].NameLang;
        return names;
    }

    QTemporaryDir dir;
    QString saved;
};

TEST_F(LanguageTest, NoFolderLeavesOnlyTheBuiltInLanguage)
{
    // With no folder, discovery reports false and the built-in item is the only one, and the
    // current one.
    EXPECT_FALSE(ReadAvailableLanguages());
    EXPECT_EQ(Jezici().Count, 0);
    EXPECT_EQ(Jezici().Current, 0);
    const TLangItem& builtIn = Jezici().Items[0];
    EXPECT_EQ(builtIn.FileName, "default");
    EXPECT_EQ(builtIn.HelpFile, "Help\\help_rs.hlp");
    EXPECT_EQ(builtIn.NameLang, "default");
    EXPECT_EQ(builtIn.NameUniq, "Srpski");
    EXPECT_EQ(builtIn.CodePage, 238);
}

// The files are written in reverse order, so the list can only come out sorted by name;
// zero-padded names make name order equal numeric order. The file with no Description and the
// ".ini" file are both skipped.
TEST_F(LanguageTest, TakesFilesWithADescriptionInNameOrderAtMostTen)
{
    Lang("a_nodesc.txt", "[Strings]\nStrMenuFile=x\n");
    Lang("notes.ini", "[Description]\nNameLang=NotTxt\n");
    for (int i = 12; i >= 1; --i)
        Lang(QString("l%1.txt").arg(i, 2, 10, QChar('0')), QString("[Description]\nNameLang=L%1\n").arg(i).toUtf8());
    EXPECT_TRUE(ReadAvailableLanguages());
    // Twelve files qualify; l11 and l12 fall outside the first ten and are dropped.
    EXPECT_EQ(Jezici().Count, 10);
    EXPECT_EQ(Names(), QStringList({"default", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10"}));
    // Absent keys take their defaults.
    const TLangItem& first = Jezici().Items[1];
    EXPECT_EQ(first.FileName, "l01.txt");
    // A file without FileHelp, CodePage or NameUniq takes the built-in help file, code page 238
    // and an empty unique name.
    EXPECT_EQ(first.HelpFile, "Help\\help_rs.hlp");
    EXPECT_EQ(first.CodePage, 238);
    EXPECT_EQ(first.NameUniq, "");
}

// Two files share the name "English"; the request must pick the first one by file order.
TEST_F(LanguageTest, ChoosesTheFirstFileOfANameExactly)
{
    Lang("a.txt", "[Description]\nNameLang=English\nNameUniq=first\nFileHelp=help_en.hlp\nCodePage=0\n");
    Lang("b.txt", "[Description]\nNameLang=English\nNameUniq=second\n");
    Lang("c.txt", "[Description]\nNameLang=Deutsch\n");
    ASSERT_TRUE(ReadAvailableLanguages());
    EXPECT_TRUE(CheckRequestLanguage("English"));
    EXPECT_EQ(Jezici().Current, 1);
    EXPECT_EQ(Jezici().Items[1].NameUniq, "first");
    // FileHelp is stored with the "Help\\" folder in front.
    EXPECT_EQ(Jezici().Items[1].HelpFile, "Help\\help_en.hlp");
    EXPECT_EQ(Jezici().Items[1].CodePage, 0);
    EXPECT_TRUE(CheckRequestLanguage("Deutsch"));
    EXPECT_EQ(Jezici().Current, 3);
    // The match is case-sensitive, and the built-in item is not found by either of its names;
    // every failed request leaves item 0 current.
    for (const char* name : {"english", "default", "Srpski", ""}) {
        EXPECT_FALSE(CheckRequestLanguage(name)) << name;
        EXPECT_EQ(Jezici().Current, 0) << name;
    }
}

// One key can feed several entries, and a key the file lacks shows its key name.
TEST_F(LanguageTest, LoadingSetsEveryEntryOfAKeyAndAMissingKeyShowsItsName)
{
    Lang("a.txt",
         "[Description]\nNameLang=Partial\n[Strings]\nStrKolNaziv=Name, label\nStrStartProg=Start\n"
         "StrBtnYes=Yes please\n");
    ASSERT_TRUE(ReadAvailableLanguages());
    SetActiveLanguage(1);
    EXPECT_EQ(Jezici().Current, 1);
    // StrKolNaziv sets all three column-title entries, and its comma is kept in the text.
    for (StrEntry e : {StrKolNaziv, StrKolNazivDevices, StrKolNazivValues})
        EXPECT_EQ(Str(e), "Name, label");
    EXPECT_EQ(Str(StrStartProg), "Start");
    EXPECT_EQ(Str(StrStartProgConfirm), "Start");
    EXPECT_EQ(Str(StrMenuFile), "StrMenuFile");
    // This entry's key is "StrIzborIzvestaja", not the entry's own name, so the missing key shows
    // that shorter name.
    EXPECT_EQ(Str(StrIzborIzvestajaNaziv), "StrIzborIzvestaja");
    EXPECT_EQ(ButtonText(StdButton::Yes), "Yes please");
    // No key for No: ButtonText is empty and the label falls back to the toolkit's "&No".
    EXPECT_EQ(ButtonText(StdButton::No), "");  // the toolkit's own text stays
    EXPECT_EQ(ButtonLabel(StdButton::No), "&No");

    // Switching back to item 0 restores every entry's default, button texts included.
    SetActiveLanguage(0);  // back to the built-in language: every default again
    for (int i = 0; i < StrEntryCount; ++i)
        EXPECT_EQ(Str(StrEntry(i)), StringTable::Default(StrEntry(i)));
    EXPECT_EQ(ButtonText(StdButton::Yes), "Da");
    EXPECT_EQ(ButtonText(StdButton::No), "Ne");
    EXPECT_EQ(ButtonText(StdButton::Cancel), "Otkazi");
    EXPECT_EQ(ButtonText(StdButton::Ok), "OK");
}

// Only a.txt has strings; b.txt has no [Strings] section.
TEST_F(LanguageTest, AFileWithoutStringsChangesNoTextAndAnIndexOutOfRangeIsTheBuiltInLanguage)
{
    Lang("a.txt", EveryKeyFile("Marks"));
    Lang("b.txt", "[Description]\nNameLang=Empty\n");
    ASSERT_TRUE(ReadAvailableLanguages());
    SetActiveLanguage(1);
    SetActiveLanguage(2);
    EXPECT_EQ(Jezici().Current, 2);
    // Selecting b.txt changes the current index but leaves the texts of a.txt in place.
    EXPECT_EQ(Str(StrMenuFile), "StrMenuFile!");  // the texts active before stay
    // Index 7 is past Count (2), so item 0 becomes current and its defaults return.
    SetActiveLanguage(7);
    EXPECT_EQ(Jezici().Current, 0);
    EXPECT_EQ(Str(StrMenuFile), "&File");
}

TEST_F(LanguageTest, ShippedEnglishFileTranslatesEveryKey)
{
    QDir().mkpath("Language");
    // Copies the English file shipped with the sources into the test's own Language folder.
    ASSERT_TRUE(QFile::copy(TARVO_SOURCE_DIR "/Language/English.txt", "Language/English.txt"));
    ASSERT_TRUE(ReadAvailableLanguages());
    ASSERT_TRUE(CheckRequestLanguage("English"));
    // The stored "Help\\help_en.hlp" becomes the folder "Help/help_en".
    EXPECT_EQ(HelpFolderOf(Jezici().Items[1].HelpFile), "Help/help_en");
    const TIniFile ini = TIniFile::Load("Language/English.txt");
    for (const QString& key : StringTable::Keys()) {
        EXPECT_TRUE(ini.HasKey("Strings", key)) << key.toStdString();
        EXPECT_FALSE(ini.Value("Strings", key).isEmpty()) << key.toStdString();
    }
    SetActiveLanguage(1);
    EXPECT_EQ(Str(StrMasterCaption), "TARVO manager");
    EXPECT_EQ(ButtonText(StdButton::Yes), "Yes");
}

TEST_F(LanguageTest, ALocaleBringsQtsOwnButtonTextsWhereTheFileGivesNone)
{
    // The test depends on Qt's German catalogue being installed and is skipped without it.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm"))
        GTEST_SKIP() << "Qt's German translation is not installed (qt6-translations-l10n)";
    Lang("de.txt", "[Description]\nNameLang=Deutsch\nLocale=de\n[Strings]\nStrBtnCancel=Lieber nicht\n");
    ASSERT_TRUE(ReadAvailableLanguages());
    SetActiveLanguage(1);
    // Locale=de brings in Qt's German button text; the file's own Cancel text still wins.
    EXPECT_EQ(ButtonLabel(StdButton::Yes), "&Ja");
    EXPECT_EQ(ButtonLabel(StdButton::Cancel), "Lieber nicht");
    SetActiveLanguage(0);  // the translation goes with the language
    EXPECT_EQ(ButtonLabel(StdButton::Yes), "Da");
    // Going back to item 0 also removes the translation, so Qt's source text comes back.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");
}

TEST(ButtonTextTest, MessageBoxButtonsSpeakTheActiveLanguage)
{
    // Starts from the built-in button texts, whatever an earlier test left.
    ResetButtonTexts();
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QMessageBox ok(QMessageBox::Warning, "t", "q", QMessageBox::Ok | QMessageBox::Cancel);
    SpeakActiveLanguage(box);
    SpeakActiveLanguage(ok);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "Da");
    EXPECT_EQ(box.button(QMessageBox::No)->text(), "Ne");
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Otkazi");
    EXPECT_EQ(ok.button(QMessageBox::Ok)->text(), "OK");
    EXPECT_EQ(ok.button(QMessageBox::Cancel)->text(), "Otkazi");
}

// ---- The main window ----

// Every text the window shows: caption, menus, tabs, group boxes, labels, buttons, hints,
// grid column titles and chart axis titles.
std::set<QString> ShownTexts(QWidget& window)
{
    // The window title is always included; the set removes duplicates and add skips empty texts.
    std::set<QString> texts{window.windowTitle()};
    auto add = [&](const QString& t) {
        if (!t.isEmpty())
            texts.insert(t);
    };
    // Menus are read only for a main window: the bar's titles and one level of entries below them.
    if (auto* main = qobject_cast<QMainWindow*>(&window)) {
        for (QAction* menu : main->menuBar()->actions()) {
            add(menu->text());
            if (menu->menu())
                for (QAction* a : menu->menu()->actions())
                    add(a->text());
        }
    }
    // findChildren goes through every descendant, not only the direct children.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        add(w->toolTip());
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        if (auto* box = qobject_cast<QGroupBox*>(w))
            add(box->title());
        if (auto* label = qobject_cast<QLabel*>(w))
            add(label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(button->text());
        // Column titles come from the view's model as horizontal header data.
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
            for (int c = 0; c < view->model()->columnCount(); ++c)
                add(view->model()->headerData(c, Qt::Horizontal).toString());
        if (auto* chart = qobject_cast<QChartView*>(w))
            for (QAbstractAxis* axis : chart->chart()->axes())
                add(axis->titleText());
    }
    return texts;
}

// The entries the main window shows (its group of the table, without the messages).
std::vector<StrEntry> MainWindowEntries()
{
    // The loop relies on the main window's entries lying together in the enum, from
    // StrMasterCaption to StrKolNBoje.
    std::vector<StrEntry> entries;
    for (int i = StrMasterCaption; i <= StrKolNBoje; ++i)
        entries.push_back(StrEntry(i));
    return entries;
}

class LanguageFormTest : public FormFixture {
protected:
    // The global language and help folder are reset after the fixture's own teardown.
    void TearDown() override
    {
        FormFixture::TearDown();
        SetActiveLanguage(0);
        SetHelpFolder(kBuiltInHelpFolder);
    }
    // The language files go into the Language folder under the database folder.
    void Lang(const QString& file, const QByteArray& bytes) { WriteFile(db.Dir() + "/Language/" + file, bytes); }
    void Remember(const QString& name)
    {
        // Reads and writes the settings file directly, as a later start of the window would find
        // it.
        QSettings s(settings.FileName(), QSettings::IniFormat);
        s.setValue("Language", name);
    }
    QString Remembered() const
    {
        QSettings s(settings.FileName(), QSettings::IniFormat);
        // "<absent>" tells a missing key apart from an empty value.
        return s.value("Language", "<absent>").toString();
    }
    TestForm& OpenForm()
    {
        // The configuration tab is opened before the texts are applied.
        TestForm& f = MakeForm();
        f.ConfigTab->Open();
        f.ApplyTexts();
        return f;
    }
    QStringList MenuNames() const
    {
        QStringList names;
        // A checked entry is marked with "*", so one list shows both the names and the choice.
        for (QAction* a : form->MLang->actions())
            names << a->text() + (a->isChecked() ? "*" : "");
        return names;
    }
};

TEST_F(LanguageFormTest, NoFolderGivesASingleDefaultEntryAndWritesNothing)
{
    OpenForm();
    // Only the built-in entry exists and it is checked; no Language key is written.
    EXPECT_EQ(MenuNames(), QStringList({"default*"}));
    EXPECT_EQ(Remembered(), "<absent>");
}

TEST_F(LanguageFormTest, RememberedLanguageIsChosenAtStartAndAnUnknownNameIsWrittenBack)
{
    Lang("a.txt", EveryKeyFile("Marks"));
    Lang("b.txt", EveryKeyFile("Marks"));  // same name: the first file is the one chosen
    Lang("c.txt", "[Description]\nNameLang=Other\n[Strings]\n");
    Remember("Marks");
    OpenForm();
    // Both "Marks" files are listed, but the first one is the checked and current one.
    EXPECT_EQ(MenuNames(), QStringList({"default", "Marks*", "Marks", "Other"}));
    EXPECT_EQ(Jezici().Current, 1);
    EXPECT_EQ(form->windowTitle(), "StrMasterCaption!");
    EXPECT_EQ(ActiveHelpFolder(), "Help/help_en");
    // Destroys the window so the next OpenForm starts afresh and reads the setting again.
    form.reset();

    Remember("Klingon");
    OpenForm();
    // An unknown name falls back to the built-in language but is kept in the settings unchanged.
    EXPECT_EQ(MenuNames(), QStringList({"default*", "Marks", "Marks", "Other"}));
    EXPECT_EQ(form->windowTitle(), "TARVO menadzer");
    EXPECT_EQ(Remembered(), "Klingon");  // written back as it was
    form.reset();

    QSettings(settings.FileName(), QSettings::IniFormat).remove("Language");
    OpenForm();
    // With no key at all, the built-in name is written.
    EXPECT_EQ(Remembered(), "default");  // an absent value is created
}

TEST_F(LanguageFormTest, AFileWithEveryKeySwitchesEveryTextAndTheBuiltInLanguageRestoresThem)
{
    Lang("marks.txt", EveryKeyFile("Marks"));
    TestForm& f = OpenForm();
    // Before switching, each main window entry must show its default text, so the later checks
    // compare against a known start.
    const std::set<QString> before = ShownTexts(f);
    for (StrEntry e : MainWindowEntries())
        EXPECT_TRUE(before.count(StringTable::Default(e))) << StringTable::KeyOfEntry(e).toStdString();

    // The second menu entry is "Marks"; choosing it also stores the name in the settings.
    f.MLang->actions()[1]->trigger();
    EXPECT_EQ(MenuNames(), QStringList({"default", "Marks*"}));
    EXPECT_EQ(settings.languageName, "Marks");
    const std::set<QString> after = ShownTexts(f);
    for (StrEntry e : MainWindowEntries()) {
        const QString key = StringTable::KeyOfEntry(e);
        EXPECT_TRUE(after.count(key + "!")) << key.toStdString();
    }
    // No built-in text is left on the window (the language names of the menu aside).
    for (StrEntry e : MainWindowEntries())
        EXPECT_FALSE(after.count(StringTable::Default(e))) << StringTable::Default(e).toStdString();

    // A dialog opened afterwards shows the language's texts.
    TPasswordDlg password("x");
    // Dialogs built after the switch take the active texts when they are constructed.
    EXPECT_EQ(password.windowTitle(), "StrCaptionPas!");
    EXPECT_EQ(password.Label1->text(), "StrLabUnesiSifru!");
    EXPECT_EQ(password.OKBtn->text(), "StrBOKPas!");
    EXPECT_EQ(password.CancelBtn->text(), "StrBCancPas!");
    TChangePassword change;
    EXPECT_EQ(change.windowTitle(), "StrPromSifre!");
    EXPECT_EQ(change.Button2->text(), "StrButtonCancel!");
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
    SpeakActiveLanguage(box);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "StrBtnYes!");

    // Back to the built-in language; the help folder returns to the Serbian one.
    f.MLang->actions()[0]->trigger();
    EXPECT_EQ(settings.languageName, "default");
    const std::set<QString> back = ShownTexts(f);
    for (StrEntry e : MainWindowEntries())
        EXPECT_TRUE(back.count(StringTable::Default(e))) << StringTable::KeyOfEntry(e).toStdString();
    for (const QString& t : back)
        EXPECT_FALSE(t.endsWith("!") && StringTable::IsKey(t.chopped(1))) << t.toStdString();
    EXPECT_EQ(ActiveHelpFolder(), "Help/help_rs");
}

// A remembered file with no Strings section becomes current, but the window keeps the built-in
// texts, and no entry is empty.
TEST_F(LanguageFormTest, ARememberedFileWithoutStringsStartsWithTheBuiltInTextsNotEmptyOnes)
{
    Lang("a.txt", "[Description]\nNameLang=Hollow\n");
    Remember("Hollow");
    TestForm& f = OpenForm();
    EXPECT_EQ(Jezici().Current, 1);
    EXPECT_EQ(f.windowTitle(), "TARVO menadzer");
    for (int i = 0; i < StrEntryCount; ++i)
        EXPECT_FALSE(Str(StrEntry(i)).isEmpty()) << i;
    const std::set<QString> shown = ShownTexts(f);
    for (StrEntry e : MainWindowEntries())
        EXPECT_TRUE(shown.count(StringTable::Default(e))) << StringTable::KeyOfEntry(e).toStdString();
}

}  // namespace
