// The options command of the main window: the password, the options dialog, the settings
// written, and in on-line mode the port reopened with them.
#pragma once

class QWidget;

namespace tarvo {

class Settings;

// True when the operator confirmed new options. A store that cannot be written is reported;
// the new options still hold for this run. A port that does not open is not reported here.
bool RunOptionsCommand(QWidget* parent, Settings& settings);

}  // namespace tarvo
