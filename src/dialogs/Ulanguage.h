// Language files and the choice among them. A language file is an INI-style text file
// "Language/<name>.txt" below the working directory:
//   [Description]  NameLang, NameUniq, FileHelp (default "help_rs.hlp"), CodePage (default 238),
//                  Locale (optional, e.g. "de": loads Qt's own translation "qtbase_de")
//   [Strings]      any key of the string table, and the standard-button keys (ButtonTexts.h)
// Entry 0 of the language table is the built-in language; entries 1..Count hold one file each.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;

namespace tarvo {

using TIndexLang = std::uint8_t;  // 0..kMaxLanguages

constexpr int kMaxLanguages = 10;

struct TLangItem {
    QString FileName;  // file name inside the folder Language
    QString HelpFile;  // "Help\" + FileHelp
    QString NameLang;  // menu caption and the remembered name
    QString NameUniq;  // kept, not used further
    std::int32_t CodePage = 238;
    QString Locale;  // Qt translation to load, empty for none
};

struct TJezici {
    std::uint8_t Count = 0;
    TIndexLang Current = 0;
    TLangItem Items[kMaxLanguages + 1];
};

// The program's one language table.
TJezici& Jezici();
// The built-in entry: "default", "Help\help_rs.hlp", "default", "Srpski", 238.
TLangItem BuiltInLanguage();

// Fills Jezici from the folder Language of the working directory: every "*.txt" file with a
// [Description] section, in name order, at most ten. True when at least one was taken.
bool ReadAvailableLanguages(QWidget* owner = nullptr);
// Makes the first file entry whose NameLang equals name (exactly) current; false, and the
// built-in language current, when there is none.
bool CheckRequestLanguage(const QString& name);
// Loads the texts of entry index into the string table (0 or out of range: the built-in
// texts). A file without [Strings] changes no text; a key the file lacks shows its own name.
void SetActiveLanguage(TIndexLang index);
// The active entry.
const TLangItem& ActiveLanguage();

// Folder of the HTML pages of a help file, relative to the working directory:
// "Help\help_en.hlp" -> "Help/help_en".
QString HelpFolderOf(const QString& helpFile);

}  // namespace tarvo
