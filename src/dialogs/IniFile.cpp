/*
 * Reads an INI-style file in two stages. Decode turns the bytes into text by byte-order mark,
 * UTF-8 validity or the file's own code page. FromText then parses that text into lower-cased
 * section names mapping to lower-cased keys and their values. The lookups lower-case their
 * arguments to match, and parsing never fails: a line it cannot place is skipped.
 */
#include "dialogs/IniFile.h"

#include <QFile>
#include <QStringDecoder>

namespace tarvo {

namespace {

bool StartsWith(const QByteArray& bytes, const char* bom, int n)
{
    return bytes.size() >= n && memcmp(bytes.constData(), bom, size_t(n)) == 0;
}

QString Unquoted(QString value)
{
    value = value.trimmed();
    // Only a value of at least two characters that starts and ends with the same quote loses them:
    // "Od, do" wrapped in double quotes becomes Od, do, while a value opened by a double quote and
    // closed by a single one stays as it is.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    // The cut comes after unquoting, so at most kMaxValue (2047) characters remain.
    return value.left(TIniFile::kMaxValue);
}

}  // namespace

const char* TIniFile::CodePageName(int charset)
{
    switch (charset) {
        case 0:
            return "windows-1252";
        case 204:
            return "windows-1251";
        default:
            return "windows-1250";  // 238, and the fallback for an 8-bit file
    }
}

QString TIniFile::Decode(const QByteArray& bytes)
{
    if (StartsWith(bytes, "\xFF\xFE", 2))
        return QStringDecoder(QStringConverter::Utf16LE)(QByteArrayView(bytes).sliced(2));
    if (StartsWith(bytes, "\xFE\xFF", 2))
        return QStringDecoder(QStringConverter::Utf16BE)(QByteArrayView(bytes).sliced(2));
    if (StartsWith(bytes, "\xEF\xBB\xBF", 3))
        return QStringDecoder(QStringConverter::Utf8)(QByteArrayView(bytes).sliced(3));

    // Stateless makes hasError report any invalid sequence anywhere in the buffer. Plain ASCII is
    // valid UTF-8 and returns here.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString asUtf8 = utf8(bytes);
    if (!utf8.hasError())
        return asUtf8;

    // An 8-bit file: its own CodePage (written in ASCII digits) says how to read the rest.
    const TIniFile latin = FromText(QString::fromLatin1(bytes));
    bool ok = false;
    const int charset = latin.Value(QStringLiteral("Description"), QStringLiteral("CodePage")).toInt(&ok);
    // A missing or non-numeric CodePage reads as 238. An unknown number also ends in Windows-1250,
    // through CodePageName's default.
    QStringDecoder eight(CodePageName(ok ? charset : 238));
    // The decoder is invalid when the Qt build does not know the code page; Latin-1 is then the
    // last resort.
    if (!eight.isValid())
        return QString::fromLatin1(bytes);
    return eight(bytes);
}

TIniFile TIniFile::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return FromBytes(file.readAll());
}

TIniFile TIniFile::FromBytes(const QByteArray& bytes) { return FromText(Decode(bytes)); }

TIniFile TIniFile::FromText(const QString& text)
{
    TIniFile ini;
    Section* current = nullptr;
    // Splitting on '\n' alone also handles CRLF files, because trimmed() then drops the trailing
    // '\r'.
    for (QStringView raw : QStringView(text).split(u'\n')) {
        const QString line = raw.trimmed().toString();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype end = line.indexOf(u']');
            // For "[Colors]", end is 7 and mid(1, 6) gives "Colors". Without a ']', the length -1
            // takes the rest of the line.
            const QString name = line.mid(1, end < 0 ? -1 : end - 1).trimmed().toLower();
            current = &ini.sections_[name];  // a repeated section adds to the first
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Key lines before the first section, lines without '=' and lines starting with '=' are
        // dropped.
        if (!current || eq <= 0)
            continue;
        // Only the first '=' splits, so "A=b=c" gives key "a" and value "b=c".
        const QString key = line.left(eq).trimmed().toLower();
        if (!key.isEmpty() && !current->contains(key))
            current->insert(key, Unquoted(line.mid(eq + 1)));
    }
    return ini;
}

bool TIniFile::HasSection(const QString& section) const { return sections_.contains(section.toLower()); }

bool TIniFile::HasKey(const QString& section, const QString& key) const
{
    const auto it = sections_.constFind(section.toLower());
    return it != sections_.constEnd() && it->contains(key.toLower());
}

QString TIniFile::Value(const QString& section, const QString& key, const QString& fallback) const
{
    const auto it = sections_.constFind(section.toLower());
    if (it == sections_.constEnd())
        return fallback;
    return it->value(key.toLower(), fallback);
}

}  // namespace tarvo
