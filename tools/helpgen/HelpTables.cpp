/*
 * Builds the HTML parameter table of a device type's help page and splices it into the page
 * between the kBegin and kEnd markers. ParamTable writes a header in the chosen language, then one
 * row per parameter, escaping hand-written text through Escaped and describing each value's range
 * through Range and Number. FillPage then replaces whatever lay between the markers and keeps the
 * rest of the page.
 */
#include "HelpTables.h"

#include <cstdio>

namespace tarvo::helpgen {

const char* const kBegin = "<!-- parameters:begin -->";
const char* const kEnd = "<!-- parameters:end -->";

namespace {

// Only &, < and > are escaped; quotes pass through unchanged, since the text only goes into
// element content.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Number(float value, int decimals)
{
    char buf[32];
    // Decimals outside 0 to 3 print as whole numbers: 12.7 with decimals 5 gives "13".
    std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 || decimals > 3 ? 0 : decimals, double(value));
    return buf;
}

std::string Range(const ParamDesc& p, Lang lang)
{
    const bool rs = lang == Lang::Rs;
    // Choices is read up to a null entry, and each choice is shown with its index, e.g. "0 off, 1
    // on", then escaped as a whole.
    if (p.HasChoices()) {
        std::string list;
        for (int i = 0; p.Choices[i]; ++i)
            list += (i ? ", " : "") + std::to_string(i) + " " + p.Choices[i];
        return Escaped(list);
    }
    // Kinds 0 and 2 are described in words whatever their bounds are; every other kind falls
    // through to the numeric range.
    switch (p.ValueKind) {
        case 0:
            return rs ? "statusna reč (heksadecimalno)" : "status word (hexadecimal)";
        case 2:
            return rs ? "tekst" : "text";
        default:
            break;
    }
    // Both bounds at zero are taken as no range given; otherwise min -10, max 50 and decimals 1
    // give "-10.0 &ndash; 50.0".
    if (p.MaxValue == 0 && p.MinValue == 0)
        return rs ? "broj" : "number";
    return Number(p.MinValue, p.Decimals) + " &ndash; " + Number(p.MaxValue, p.Decimals);
}

}  // namespace

// Example: TypeId 7 gives topic 1107, the file name of its page.
int TopicOf(const DeviceTypeInfo& type) { return 1100 + type.TypeId; }

std::string FolderOf(Lang lang) { return lang == Lang::Rs ? "help_rs" : "help_en"; }

std::string ParamTable(const DeviceTypeInfo& type, Lang lang)
{
    const bool rs = lang == Lang::Rs;
    static const char* const kHeadRs[] = {"#",        "Mnemonik", "Naziv", "Grupa u meniju", "Opseg / izbor",
                                          "Menja se", "Čita se"};
    static const char* const kHeadEn[] = {"#",          "Mnemonic", "Name", "Menu group", "Range / choices",
                                          "Can be set", "Read"};
    std::string html = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>";
    for (const char* h : rs ? kHeadRs : kHeadEn)
        html += std::string("<th>") + h + "</th>";
    html += "</tr>\n";
    for (int i = 0; i < type.ParamCount; ++i) {
        const ParamDesc& p = type.Param(i);
        // A group index outside 0 to GroupCount-1 leaves the cell empty.
        const std::string group =
            p.Group >= 0 && p.Group < type.GroupCount ? type.GroupCaptions[p.Group] : std::string();
        html += "<tr><td>" + std::to_string(i) + "</td><td><tt>" + Escaped(p.Mnemonic) + "</tt></td><td>" +
                Escaped(p.Caption) + "</td><td>" + Escaped(group) + "</td><td>" + Range(p, lang) + "</td><td>" +
                (p.IsWritable() ? (rs ? "da" : "yes") : "&ndash;") + "</td><td>" +
                (p.IsCyclic() ? (rs ? "stalno" : "continuously") : (rs ? "pri povezivanju" : "on connecting")) +
                "</td></tr>\n";
    }
    return html + "</table>\n";
}

bool FillPage(std::string& page, const std::string& table)
{
    const size_t begin = page.find(kBegin);
    const size_t end = page.find(kEnd);
    // An end marker found before the begin marker is refused as well.
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return false;
    const size_t from = begin + std::string(kBegin).size();
    // Replaces the text from just after kBegin up to kEnd, keeping both markers, so a later run
    // replaces the table again.
    page.replace(from, end - from, "\n" + table);
    return true;
}

}  // namespace tarvo::helpgen
