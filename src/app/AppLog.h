// Diagnostic logging of the main program, "tarvo.app": the network built, the timers' passes,
// work-order changes. Off unless switched on: QT_LOGGING_RULES="tarvo.app.debug=true".
#pragma once

#include <QLoggingCategory>

namespace tarvo {

Q_DECLARE_LOGGING_CATEGORY(lcApp)

}  // namespace tarvo
