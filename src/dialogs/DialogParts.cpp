/*
 * Builds the pieces shared by dialogs laid out by coordinates, and keeps the wait cursor balanced.
 * Each widget made here is parented to the dialog, which owns and deletes it. AddOkCancel hands
 * its two new buttons back through the out pointers.
 */
#include "dialogs/DialogParts.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "dialogs/ButtonTexts.h"

namespace tarvo {

void FixClientArea(QDialog& dialog, QSize client)
{
    // Replaces every window flag, so a flag added later, such as a title-bar help button, must be
    // set after this call.
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setFixedSize(client);
    // rect() already has the fixed size here, so the client area's centre goes to the centre of
    // the screen's free area. With no primary screen the dialog stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
}

QFrame* AddBevel(QDialog& dialog, QRect at)
{
    auto* bevel = new QFrame(&dialog);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(at);
    return bevel;
}

void AddOkCancel(QDialog& dialog, QRect ok, QRect cancel, QPushButton** okBtn, QPushButton** cancelBtn)
{
    auto* okButton = new QPushButton(ButtonLabel(StdButton::Ok), &dialog);
    okButton->setGeometry(ok);
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(ButtonLabel(StdButton::Cancel), &dialog);
    cancelButton->setGeometry(cancel);
    cancelButton->setAutoDefault(false);
    QObject::connect(okButton, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancelButton, &QPushButton::clicked, &dialog, &QDialog::reject);
    *okBtn = okButton;
    *cancelBtn = cancelButton;
}

void MaskWithStars(QLineEdit& edit)
{
    edit.setEchoMode(QLineEdit::Password);
    edit.setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
}

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

WaitCursor::~WaitCursor() { Restore(); }

void WaitCursor::Restore()
{
    // active_ lets the override cursor be popped at most once, so the destructor that follows an
    // explicit Restore does not pop a cursor set by another scope.
    if (active_)
        QApplication::restoreOverrideCursor();
    active_ = false;
}

}  // namespace tarvo
