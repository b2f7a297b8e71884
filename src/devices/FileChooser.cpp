/*
 * Sends file requests to the chooser installed with SetFileChooser, if there is one. Otherwise it
 * opens a modal QFileDialog in the current directory.
 */
#include "devices/FileChooser.h"

#include <QDir>
#include <QFileDialog>

namespace tarvo {

namespace {

FileChooser& Chooser()
{
    // One chooser for the whole program, which lives until exit.
    static FileChooser chooser;
    return chooser;
}

QString RunFileDialog(QWidget* parent, const FileRequest& r)
{
    QFileDialog dialog(parent, r.title, QDir::currentPath(), r.filter);
    const bool save = r.kind == FileRequest::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(r.defaultSuffix);
    dialog.selectFile(r.proposed);
    // A cancel or an empty selection gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

QString ChooseFile(QWidget* parent, const FileRequest& request)
{
    return Chooser() ? Chooser()(parent, request) : RunFileDialog(parent, request);
}

void SetFileChooser(FileChooser chooser) { Chooser() = std::move(chooser); }

}  // namespace tarvo
