// Context help: HTML pages, one per context number, in the help folder of the active language
// ("Help/help_rs/<number>.html" below the working directory), with the contents page
// "index.html" for context 0 and for a number that has no page of its own.
//
// The help window belongs to a higher layer: it installs itself as the handler at start-up.
// Without a handler a page opens in the desktop's browser.
#pragma once

#include <QString>

namespace tarvo {

using HelpHandler = void (*)(int context);

// Folder of the built-in language's pages.
extern const char* const kBuiltInHelpFolder;  // "Help/help_rs"

void SetHelpHandler(HelpHandler handler);
// The active language's help folder, relative to the working directory (or absolute).
void SetHelpFolder(const QString& folder);
QString ActiveHelpFolder();

// Page of a context in the active folder; the contents page when it has none; the built-in
// language's pages when the active folder has no pages at all.
QString HelpPagePath(int context);
void OpenHelpTopic(int context);

}  // namespace tarvo
