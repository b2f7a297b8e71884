// Diagnostic logging of the device layer: "tarvo.device" (state changes, identification,
// requests that used up their retries) and "tarvo.link", where the link's own lines end up.
// Debug lines are off unless switched on, e.g. QT_LOGGING_RULES="tarvo.device.debug=true".
#pragma once

#include <QLoggingCategory>

namespace tarvo {

Q_DECLARE_LOGGING_CATEGORY(lcDevice)
Q_DECLARE_LOGGING_CATEGORY(lcLink)

// Routes the link's lines (link/LinkLog.h) to "tarvo.link". Done at start-up of any program
// that holds this layer; calling it again does no harm.
void InstallLinkLog();

}  // namespace tarvo
