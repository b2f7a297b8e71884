// tarvo-report: the report of a report definition written without a window, for scheduled
// exports and for checking. The request is checked whole before anything is written: an
// unknown report, an unknown or unfinished work order, a start not before the end or a
// database that cannot be opened end the command with status 2 and a message, writing nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

#include "device/Operator.h"

namespace tarvo::reportcmd {

struct Options {
    QString db;
    QString reportName;  // --report NAME, or
    int reportId = -1;   // --report-id N
    QString from, to;    // --from/--to "dd/mm/yyyy hh:nn:ss", or
    int workOrder = -1;  // --work-order N (RedniBroj of a finished work order)
    QString csv;         // "-" for standard output
    QString pdf;
    QString tablePdf;
    QString tablePng;   // the table window as a picture
    bool help = false;  // --help or -h: the usage only
    bool version = false;
};

constexpr int kOk = 0;
constexpr int kWriteFailed = 1;
constexpr int kBadRequest = 2;

QString Usage();
// Reads the arguments (without the program name); false with the reason in `error`.
bool ParseArgs(const QStringList& args, Options& options, QString* error);
// Runs the request; messages go to `err`, a CSV on "-" to `out`. Returns the exit status.
int Run(const Options& options, FILE* out, FILE* err);

// The command's operator interface: messages (the warnings of the report's set-up) go to
// `err` as "tarvo-report: warning: ..."; questions are answered Cancel.
class StderrOperator : public Operator {
public:
    explicit StderrOperator(FILE* err) : err_(err) {}
    void Message(const std::string& text, const std::string& caption, BoxIcon icon) override;
    Answer AskOkCancel(const std::string& text, const std::string& caption, BoxIcon icon) override;
    Answer AskYesNoCancel(const std::string& text, const std::string& caption, BoxIcon icon) override;

private:
    FILE* err_;
};

}  // namespace tarvo::reportcmd
