/*
 * Reads and writes a device's configuration text file, one value per line. Save writes the lines
 * with CRLF through a save file, so the old file is only replaced once the whole new one is
 * written. Read splits the file into lines, accepting LF or CRLF, and Check accepts them only when
 * their count matches the parameters, the first line is the device identity and every writable
 * line is a plain number. PlanWrites then lists the writable lines whose numbers differ from the
 * device's values, and Describe turns a Problem into the user's message.
 */
#include "device/ConfigFile.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <cstdlib>

namespace tarvo::config {

// Each value is followed by CRLF, the last one too.
QByteArray Compose(const std::vector<std::string>& valueTexts)
{
    QByteArray bytes;
    for (const std::string& text : valueTexts) {
        bytes.append(text.data(), static_cast<qsizetype>(text.size()));
        bytes.append("\r\n");
    }
    return bytes;
}

std::string Save(const QString& path, const std::vector<std::string>& valueTexts)
{
    // QSaveFile writes a temporary file and replaces the target only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString().toStdString();
    const QByteArray bytes = Compose(valueTexts);
    if (file.write(bytes) != bytes.size()) {
        const std::string reason = file.errorString().toStdString();
        // Drops the temporary file so the existing file stays as it was.
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString().toStdString();
    // An empty string means success; otherwise it holds the reason.
    return {};
}

// "a\r\nb\n" gives ["a", "b"]: a final newline adds no empty line, "a\n\nb" keeps the empty middle
// line, and only one \r before each \n is removed.
std::vector<std::string> SplitLines(const QByteArray& bytes)
{
    std::vector<std::string> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        if (end > start && bytes[end - 1] == '\r')
            --end;
        lines.emplace_back(bytes.constData() + start, static_cast<size_t>(end - start));
        start = next;
    }
    return lines;
}

bool IsNumber(const std::string& text, double* value)
{
    // Optional sign, digits with at most one '.', at least one digit; nothing else (no blanks,
    // exponents or words such as "nan"), so the text can go out on the bus unchanged.
    if (text.empty())
        return false;
    // A sign alone gives no digit and fails; "-.5" and "5." both pass.
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    bool digit = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digit)
        return false;
    // The text is already checked, so strtod reads all of it; a run of digits too long for a
    // double overflows to infinity and is rejected here.
    const double v = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

Problem Check(const std::vector<std::string>& lines, const ParamDesc* params, int count, const std::string& identity)
{
    Problem p;
    // The count is checked first, so each parameter has its own line in the checks below.
    if (static_cast<int>(lines.size()) != count) {
        p.kind = Problem::LineCount;
        p.found = std::to_string(lines.size());
        p.expected = std::to_string(count);
        return p;
    }
    // Compared byte for byte, with no trimming or case folding.
    if (lines[0] != identity) {
        p.kind = Problem::Identity;
        p.line = 1;
        p.mnemonic = params[0].Mnemonic;
        p.found = lines[0];
        p.expected = identity;
        return p;
    }
    for (int i = 0; i < count; ++i) {
        if (!params[i].IsWritable() || IsNumber(lines[static_cast<size_t>(i)]))
            continue;
        p.kind = Problem::NotNumber;
        p.line = i + 1;
        p.mnemonic = params[i].Mnemonic;
        p.found = lines[static_cast<size_t>(i)];
        p.expected = "a number";
        return p;
    }
    return p;
}

Problem Read(const QString& path, const ParamDesc* params, int count, const std::string& identity,
             std::vector<std::string>& lines)
{
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Problem p;
        p.kind = Problem::Unreadable;
        p.found = file.errorString().toStdString();
        return p;
    }
    std::vector<std::string> read = SplitLines(file.readAll());
    const Problem p = Check(read, params, count, identity);
    // The lines are handed out only when every check passed, so a failed read leaves them empty.
    if (p.kind == Problem::None)
        lines = std::move(read);
    return p;
}

std::vector<Write> PlanWrites(const std::vector<std::string>& lines, const ParamDesc* params, int count,
                              const std::vector<float>& values)
{
    std::vector<Write> writes;
    for (int i = 0; i < count; ++i) {
        if (!params[i].IsWritable())
            continue;
        const std::string& line = lines[static_cast<size_t>(i)];
        double number = 0;
        // Read has already checked these lines as numbers; the result is not used again.
        IsNumber(line, &number);
        // Compared as float, the width of the device's values: "0.1" matches a device value of
        // 0.1f and is not written again, and the line goes out as written.
        if (static_cast<float>(number) == values[static_cast<size_t>(i)])
            continue;
        writes.push_back({i, line});
    }
    return writes;
}

std::string Describe(const QString& path, const Problem& p)
{
    const std::string head = "Konfiguracioni fajl " + path.toStdString() + " nije ucitan, nista nije upisano:\n";
    switch (p.kind) {
        case Problem::None:
            return {};
        case Problem::Unreadable:
            return head + "fajl ne moze da se procita (" + p.found + ").";
        case Problem::LineCount:
            return head + "ima " + p.found + " redova, a uredjaj ima " + p.expected +
                   " parametara (ocekivan je jedan red po parametru).";
        case Problem::Identity:
            return head + "red 1 (" + p.mnemonic + ") sadrzi \"" + p.found + "\", a ocekivana je identifikacija \"" +
                   p.expected + "\" ovog uredjaja (fajl je drugog tipa uredjaja).";
        case Problem::NotNumber:
            return head + "red " + std::to_string(p.line) + " (" + p.mnemonic + ") sadrzi \"" + p.found +
                   "\", a ocekivan je broj.";
    }
    // Reached only by a kind outside the listed values.
    return head;
}

}  // namespace tarvo::config
