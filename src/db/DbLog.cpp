#include "db/DbLog.h"

namespace tarvo {

Q_LOGGING_CATEGORY(lcDb, "tarvo.db", QtInfoMsg)

}  // namespace tarvo
