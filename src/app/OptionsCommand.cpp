#include "app/OptionsCommand.h"

#include "app/Settings.h"
#include "device/Operator.h"
#include "dialogs/Opcije.h"
#include "dialogs/Password.h"
#include "link/Port.h"

namespace tarvo {

bool RunOptionsCommand(QWidget* parent, Settings& settings)
{
    if (!AskPassword(parent, settings.password))
        return false;
    OptionValues values{settings.commPort, settings.baudRate, settings.periodUpisa};
    if (!ShowOptions(parent, values))
        return false;
    settings.commPort = values.commPort;
    settings.baudRate = values.baudRate;
    // The logging timer reads the period at every tick: the next tick counts up to the new one.
    settings.periodUpisa = values.periodUpisa;
    if (!settings.SaveOptions())
        Op().Message(settings.ErrorText().toStdString(), {}, BoxIcon::Error);
    if (settings.online) {
        PortName = settings.commPort.toStdString();
        SpeedIndex = settings.baudRate;
        ReopenPort();
    }
    return true;
}

}  // namespace tarvo
