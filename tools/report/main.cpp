// tarvo-report: writes a report of the measurement database without a window (see
// ReportCommand.h and README.md).
#include <QApplication>
#include <cstdio>

#include "ReportCommand.h"

int main(int argc, char** argv)
{
    // Fonts and printing need a GUI application, but no display: scheduled runs have none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tarvo::reportcmd::StderrOperator warnings(stderr);
    tarvo::SetOperator(&warnings);
    tarvo::reportcmd::Options options;
    QString error;
    if (!tarvo::reportcmd::ParseArgs(app.arguments().mid(1), options, &error)) {
        std::fprintf(stderr, "tarvo-report: %s\n%s", error.toLocal8Bit().constData(),
                     tarvo::reportcmd::Usage().toLocal8Bit().constData());
        return tarvo::reportcmd::kBadRequest;
    }
    return tarvo::reportcmd::Run(options, stdout, stderr);
}
