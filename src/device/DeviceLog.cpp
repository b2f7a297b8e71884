/*
 * Defines both categories and, during static initialisation, routes the link's lines to
 * "tarvo.link", with that category's debug switch as the filter.
 */
#include "device/DeviceLog.h"

#include "link/LinkLog.h"

namespace tarvo {

Q_LOGGING_CATEGORY(lcDevice, "tarvo.device", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLink, "tarvo.link", QtInfoMsg)

void InstallLinkLog()
{
    linklog::Install({[] { return lcLink().isDebugEnabled(); },
                      [](const std::string& line) { qCDebug(lcLink).noquote() << QString::fromStdString(line); }});
}

namespace {

const bool linkLogInstalled = (InstallLinkLog(), true);

}  // namespace

}  // namespace tarvo
