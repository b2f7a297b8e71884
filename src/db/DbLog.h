// Diagnostic logging of the database layer, "tarvo.db": connect and disconnect, write passes
// committed or rolled back. Off unless switched on: QT_LOGGING_RULES="tarvo.db.debug=true".
#pragma once

#include <QLoggingCategory>

namespace tarvo {

Q_DECLARE_LOGGING_CATEGORY(lcDb)

}  // namespace tarvo
