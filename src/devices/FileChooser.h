// Open and save dialogs reach the operator through ChooseFile, so tests give a path instead of
// opening a real dialog.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tarvo {

struct FileRequest {
    enum Kind { Open, Save } kind = Open;
    QString title;          // empty: the dialog's own
    QString filter;         // as QFileDialog takes it, ";;" between filters
    QString defaultSuffix;  // added to a name typed without one (save)
    QString proposed;       // the file name offered, in the current directory
};

using FileChooser = std::function<QString(QWidget* parent, const FileRequest& request)>;

// The chosen path, or an empty text when the operator cancelled. Saving asks before replacing
// an existing file.
QString ChooseFile(QWidget* parent, const FileRequest& request);
// Installs a chooser; an empty one restores the file dialogs.
void SetFileChooser(FileChooser chooser);

}  // namespace tarvo
