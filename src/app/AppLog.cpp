/*
 * Defines the "tarvo.app" logging category, with info messages and above on by default.
 */
#include "app/AppLog.h"

namespace tarvo {

Q_LOGGING_CATEGORY(lcApp, "tarvo.app", QtInfoMsg)

}  // namespace tarvo
