// Photographs the options dialog, and with --open-list its port list opened.
//   tarvo-optionsshot [--sample-ports] [--open-list] OUTPUT.png
// The ports are the computer's own; --sample-ports shows a serial port, a USB adapter and the
// adapter's stable name instead (for the documentation). Run under xvfb-run.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

#include "CommandLine.h"
#include "dialogs/Opcije.h"
#include "dialogs/PortList.h"

using namespace tarvo;

namespace {

void Settle()
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString usage = QStringLiteral("usage: tarvo-optionsshot [--sample-ports] [--open-list] OUTPUT.png\n");
    const QString helpText =
        usage + QStringLiteral(
                    "Photographs the options dialog; --open-list opens its port list, --sample-ports shows\nsample "
                    "ports instead of the computer's own. Run under xvfb-run.\n");
    tool::CommandLine line(QStringLiteral("tarvo-optionsshot"));
    line.Flag(QStringLiteral("sample-ports"));
    line.Flag(QStringLiteral("open-list"));
    if (const auto done = line.Handle(app.arguments().mid(1), helpText, usage))
        return *done;
    if (line.Words().size() != 1)
        return line.Fail(QStringLiteral("give one OUTPUT.png"), usage);
    const bool sample = line.IsSet(QStringLiteral("sample-ports"));
    const bool openList = line.IsSet(QStringLiteral("open-list"));
    const QString output = QFileInfo(line.Words()[0]).absoluteFilePath();
    if (sample) {
        SetPortLister([] {
            return std::vector<PortEntry>{
                {QStringLiteral("ttyS0"), QString()},
                {QStringLiteral("ttyUSB0"), QStringLiteral("FTDI, FT232R USB UART, A10K3XYZ")},
                {QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3XYZ-if00-port0"),
                 QStringLiteral("FTDI, FT232R USB UART, A10K3XYZ → ttyUSB0")}};
        });
    }

    TOptionForm dialog({QStringLiteral("ttyUSB0"), 5, 1});
    dialog.show();
    Settle();
    if (openList) {
        dialog.Comms->showPopup();
        Settle();
    }

    // The open list is a window of its own: photograph the screen around both.
    QRect area = dialog.frameGeometry();
    if (QWidget* popup = dialog.Comms->view()->window(); popup && popup->isVisible())
        area = area.united(popup->frameGeometry());
    const QPixmap shot = dialog.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (!shot.save(output, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s\n", qPrintable(output));
    return 0;
}
