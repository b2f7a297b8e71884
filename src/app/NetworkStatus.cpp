// What the operator sees of the whole network at a glance, refreshed on every display tick:
// the status bar, and a mark on every group tab whose devices hold an alarm, have lost
// communication or are not Online (so that trouble on another page is not missed).
#include "app/GroupPages.h"
#include "app/Main.h"
#include "app/MeasurementWriter.h"
#include "app/Network.h"
#include "app/StatusLine.h"
#include "device/Operator.h"
#include "devices/DeviceType.h"
#include "devices/FP320.h"
#include "link/Port.h"

namespace tarvo {

namespace {

// Failed transactions in a row after which a device counts as having lost communication.
constexpr int kLostAfterFailures = 3;

// Why a device needs the operator's attention, or an empty text.
QString TroubleOf(const TDeviceType& device)
{
    const QString name = device.toolTip().isEmpty() ? device.objectName() : device.toolTip();
    if (device.State != DeviceCore::StateOnline)
        return name + QStringLiteral(": nije na vezi");
    // A single failed exchange is retried at once and is no news; several in a row, or an
    // entry given up for want of an answer, mean the device has lost communication.
    if (device.ErrorCount >= kLostAfterFailures ||
        (device.LabelVisible() && device.LabelText() == "Comm. thread error"))
        return name + QStringLiteral(": ") + QString::fromStdString(device.LabelText());
    if (device.AlarmActive())
        return name + QStringLiteral(": alarm");
    return QString();
}

}  // namespace

void TForm1::BuildStatusLine()
{
    StatusLine = new TStatusLine(this);
    setStatusBar(StatusLine);
    ShowNetworkStatus();
}

void TForm1::ShowNetworkStatus()
{
    TStatusLine::Facts facts;
    facts.port = settings_.commPort;
    facts.baud = BaudForIndex(settings_.baudRate);
    facts.online = settings_.online;
    facts.devices = static_cast<int>(network_->Devices().size());
    facts.lastRow = writer_->LastRowWritten();
    std::map<QWidget*, QStringList> troubles;
    for (TDeviceType* device : network_->Devices()) {
        if (device->State == DeviceCore::StateOnline)
            ++facts.devicesOnline;
        const QString trouble = TroubleOf(*device);
        QWidget* const page = network_->PageOf(device);
        if (!trouble.isEmpty() && page)
            troubles[page].append(trouble);
    }
    StatusLine->Show(facts);
    for (const auto& [id, page] : network_->GroupTabs()) {
        const auto found = troubles.find(page);
        const bool attention = found != troubles.end();
        PageControlMreza->SetAttention(page, attention, attention ? found->second.join('\n') : QString());
    }
}

// Leaving while the programmer runs a program ends the recording of its work order: asked first.
bool TForm1::MayExit()
{
    const TFP320* const programmer = Programmer();
    if (!programmer || programmer->State != DeviceCore::StateOnline || programmer->ProgramRunning == 0)
        return true;
    return Op().AskYesNoCancel(
               "Na programatoru se izvrsava program. Posle izlaska tok procesa se vise ne "
               "upisuje u bazu. Da li zaista zelite da izadjete?",
               std::string(), BoxIcon::Warning) == Answer::Yes;
}

}  // namespace tarvo
