/*
 * Resolves a help context to a page file and opens it, either through the handler the help window
 * installs or as a local file URL handed to the desktop. The active folder and the handler live in
 * function-local statics set by SetHelpFolder and SetHelpHandler.
 */
#include "widgets/Help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace tarvo {

const char* const kBuiltInHelpFolder = "Help/help_rs";

namespace {

HelpHandler& Handler()
{
    static HelpHandler handler = nullptr;
    return handler;
}

QString& Folder()
{
    static QString folder = QString::fromLatin1(kBuiltInHelpFolder);
    return folder;
}

const QString kContents = QStringLiteral("index.html");

QString PageIn(const QString& folder, int context)
{
    const QDir dir(QDir::current().filePath(folder));
    // Zero and negative contexts go straight to the contents page; context 12 gives
    // "<folder>/12.html" when that file exists, else "<folder>/index.html".
    if (context > 0) {
        const QString page = dir.filePath(QStringLiteral("%1.html").arg(context));
        if (QFileInfo::exists(page))
            return page;
    }
    return dir.filePath(kContents);
}

}  // namespace

void SetHelpHandler(HelpHandler handler) { Handler() = handler; }

void SetHelpFolder(const QString& folder) { Folder() = folder; }

QString ActiveHelpFolder() { return Folder(); }

QString HelpPagePath(int context)
{
    const QString page = PageIn(Folder(), context);
    // The built-in folder is tried only when neither the context page nor index.html exists in the
    // active folder.
    if (QFileInfo::exists(page))
        return page;
    return PageIn(QString::fromLatin1(kBuiltInHelpFolder), context);
}

void OpenHelpTopic(int context)
{
    if (Handler()) {
        Handler()(context);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(HelpPagePath(context)));
}

}  // namespace tarvo
