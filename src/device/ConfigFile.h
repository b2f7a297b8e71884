// Configuration files of one controller: the value text of every parameter, one line each in
// table order, lines ended by CR LF (line 0 the identification code, line 1 the status word).
// The format, the checks and the order of the writes, shared by the device panel and tarvo-bus.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "device/ParamDesc.h"

namespace tarvo::config {

// Why a file cannot be loaded. Nothing may be written when `kind` is not None.
struct Problem {
    enum Kind { None, Unreadable, LineCount, Identity, NotNumber } kind = None;
    int line = 0;          // 1-based line number (Identity, NotNumber); 0 for the whole file
    std::string mnemonic;  // the parameter of that line
    std::string found;     // what the file holds (LineCount: the number of lines)
    std::string expected;  // what it should hold
};

// One write of a load: parameter `index` gets the file's text, unchanged.
struct Write {
    int index;
    std::string value;
};

// The file's bytes: every value text followed by CR LF.
QByteArray Compose(const std::vector<std::string>& valueTexts);
// Writes the file complete or not at all (written beside it, then renamed over it). Empty on
// success, else the reason.
std::string Save(const QString& path, const std::vector<std::string>& valueTexts);

// The lines of a file's bytes: CR LF or LF line ends; one empty line at the end is the last
// line's end, not a line.
std::vector<std::string> SplitLines(const QByteArray& bytes);
// A line a writable parameter can take: a finite decimal number with '.' as separator.
bool IsNumber(const std::string& text, double* value = nullptr);
// Checks every line before anything is written: exactly `count` lines, line 0 equal to
// `identity`, every writable parameter's line a number.
Problem Check(const std::vector<std::string>& lines, const ParamDesc* params, int count, const std::string& identity);
// Reads and checks a file; `lines` holds its lines when the problem is None.
Problem Read(const QString& path, const ParamDesc* params, int count, const std::string& identity,
             std::vector<std::string>& lines);

// The writes of a checked file, in table order: every writable parameter whose line, taken as
// a single-precision number, differs from its current value. Read-only lines are never written.
// The caller pushes each to the front of the request queue in this order (so the last one is
// sent first) and collects the answers in this order.
std::vector<Write> PlanWrites(const std::vector<std::string>& lines, const ParamDesc* params, int count,
                              const std::vector<float>& values);

// The operator's message for a file that was not loaded (names the file and the problem).
std::string Describe(const QString& path, const Problem& problem);

}  // namespace tarvo::config
