/*
 * Keeps the program's one language table and switches the texts shown to match it.
 * ReadAvailableLanguages fills entries 1..Count from the Language folder, with entry 0 always the
 * built-in language. CheckRequestLanguage or SetActiveLanguage then pick Current.
 * SetActiveLanguage either restores the built-in strings, button texts and Qt translation, or
 * loads them from the chosen file. The Qt translator sits in one static slot, which each load
 * empties before it installs a new one.
 */
#include "dialogs/Ulanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "dialogs/IniFile.h"
#include "dialogs/Strings.h"
#include "widgets/ButtonTexts.h"

namespace tarvo {

namespace {

const QString kDescription = QStringLiteral("Description");
const QString kStrings = QStringLiteral("Strings");
const QString kFolder = QStringLiteral("Language");

// Resolved against the working directory at call time, so a later directory change changes which
// file is read.
QString FilePath(const TLangItem& item) { return QDir::current().filePath(kFolder + u'/' + item.FileName); }

// Qt's own translation of its standard texts for the active language, when one is installed.
void LoadToolkitTranslation(const QString& locale)
{
    // At most one translator is installed; the previous one is removed before any new load.
    static std::unique_ptr<QTranslator> installed;
    if (!QCoreApplication::instance())
        return;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    // An empty locale only removes the earlier translation.
    if (locale.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        installed = std::move(translator);
    }
}

void LoadBuiltIn()
{
    StringTable::ResetDefaults();
    ResetButtonTexts();
    LoadToolkitTranslation(QString());
}

void LoadFile(const TLangItem& item)
{
    const TIniFile ini = TIniFile::Load(FilePath(item));
    // Returning here leaves the previous language's strings, buttons and Qt translation in place.
    if (!ini.HasSection(kStrings))
        return;  // no text changes
    // The key itself is the fallback, so a key missing from the file shows its own name in every
    // entry it feeds.
    for (const QString& key : StringTable::Keys())
        StringTable::SetKeyText(key, ini.Value(kStrings, key, key));
    for (StdButton b : {StdButton::Ok, StdButton::Cancel, StdButton::Yes, StdButton::No})
        SetButtonText(b, ini.Value(kStrings, ButtonKey(b)));
    LoadToolkitTranslation(item.Locale);
}

}  // namespace

TJezici& Jezici()
{
    // Runs once, on first use, so entry 0 is ready before any caller reads Items.
    static TJezici table = [] {
        TJezici t;
        t.Items[0] = BuiltInLanguage();
        return t;
    }();
    return table;
}

TLangItem BuiltInLanguage()
{
    TLangItem item;
    item.FileName = QStringLiteral("default");
    item.HelpFile = QStringLiteral("Help\\help_rs.hlp");
    item.NameLang = QStringLiteral("default");
    item.NameUniq = QStringLiteral("Srpski");
    item.CodePage = 238;
    return item;
}

bool ReadAvailableLanguages(QWidget* /*owner*/)
{
    TJezici& j = Jezici();
    // Each scan replaces earlier file entries; Current is changed only when no file is taken.
    j.Count = 0;
    j.Items[0] = BuiltInLanguage();
    // Name order: the order in which the files were listed where these files come from.
    const QDir dir(QDir::current().filePath(kFolder));
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden | QDir::System,
                                                  QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (j.Count >= kMaxLanguages)
            break;
        const TIniFile ini = TIniFile::Load(file.absoluteFilePath());
        if (!ini.HasSection(kDescription))
            continue;
        // The pre-increment puts files at indexes 1..kMaxLanguages, which is why Items holds
        // kMaxLanguages + 1 entries.
        TLangItem& item = j.Items[++j.Count];
        item.FileName = file.fileName();
        item.NameLang = ini.Value(kDescription, QStringLiteral("NameLang"));
        item.NameUniq = ini.Value(kDescription, QStringLiteral("NameUniq"));
        item.HelpFile = QStringLiteral("Help\\") +
                        ini.Value(kDescription, QStringLiteral("FileHelp"), QStringLiteral("help_rs.hlp"));
        bool ok = false;
        // A missing or non-numeric CodePage gives 238; "1250" gives 1250.
        const int codePage = ini.Value(kDescription, QStringLiteral("CodePage")).toInt(&ok);
        item.CodePage = ok ? codePage : 238;
        item.Locale = ini.Value(kDescription, QStringLiteral("Locale"));
    }
    if (j.Count > 0)
        return true;
    j.Current = 0;
    return false;
}

bool CheckRequestLanguage(const QString& name)
{
    TJezici& j = Jezici();
    // Starts at 1, so the built-in entry's NameLang is never matched.
    for (int i = 1; i <= j.Count; ++i) {
        if (j.Items[i].NameLang == name) {
            j.Current = TIndexLang(i);
            return true;
        }
    }
    j.Current = 0;
    return false;
}

void SetActiveLanguage(TIndexLang index)
{
    TJezici& j = Jezici();
    // With Count 2, index 5 falls back to the built-in texts, as index 0 does.
    if (index == 0 || index > j.Count) {
        j.Current = 0;
        LoadBuiltIn();
        return;
    }
    j.Current = index;
    LoadFile(j.Items[index]);
}

const TLangItem& ActiveLanguage() { return Jezici().Items[Jezici().Current]; }

QString HelpFolderOf(const QString& helpFile)
{
    QString path = helpFile;
    path.replace(u'\\', u'/');
    const QFileInfo info(path);
    // A bare name has path ".", so "help.hlp" gives "help". completeBaseName drops only the last
    // suffix, so "a.b.hlp" gives "a.b".
    const QString folder = info.path() == QStringLiteral(".") ? QString() : info.path() + u'/';
    return folder + info.completeBaseName();
}

}  // namespace tarvo
