// A read-only INI-style file: "[Section]" lines and "Key=Value" lines. Unlike QSettings' INI
// format, a value is kept as written (commas, backslashes and percent signs are ordinary
// characters), so texts such as "Od, do" or "C:\path" arrive whole.
//
// Names of sections and keys match without regard to case, as on the platform the language
// files come from; spaces around names and values are dropped, a value wrapped in matching
// quotes loses them, lines starting with ';' are comments. The first of repeated keys wins.
// A value is cut to kMaxValue characters.
//
// Encoding: UTF-16 with a byte-order mark, UTF-8 with or without one; an 8-bit file that is not
// valid UTF-8 is decoded by the code page its own [Description] CodePage names (238 Central
// European: Windows-1250, 204 Cyrillic: Windows-1251, 0 Western: Windows-1252; Windows-1250
// when absent or unknown).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace tarvo {

class TIniFile {
public:
    static constexpr int kMaxValue = 2047;

    // An empty file when the path cannot be read.
    static TIniFile Load(const QString& path);
    static TIniFile FromBytes(const QByteArray& bytes);
    static TIniFile FromText(const QString& text);

    bool HasSection(const QString& section) const;
    bool HasKey(const QString& section, const QString& key) const;
    QString Value(const QString& section, const QString& key, const QString& fallback = QString()) const;

    // Text of the file's bytes by the rules above.
    static QString Decode(const QByteArray& bytes);
    // Name of the 8-bit code page of a character-set number, as the decoder knows it.
    static const char* CodePageName(int charset);

private:
    using Section = QHash<QString, QString>;  // lower-case key -> value
    QHash<QString, Section> sections_;        // lower-case section name
};

}  // namespace tarvo
