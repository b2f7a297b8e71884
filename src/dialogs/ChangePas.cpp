/*
 * A password change dialog and the command flow around it. The dialog takes the new password
 * twice. It accepts only a non-empty matching pair; otherwise it clears both fields and puts the
 * focus back on the first. ChangePasswordFlow first asks for the current password, then runs the
 * dialog, puts the new password into the caller's string and calls the store. If the store fails,
 * the old password is put back and the error is shown.
 */
#include "dialogs/ChangePas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "device/Operator.h"
#include "dialogs/Password.h"
#include "dialogs/Strings.h"
#include "widgets/DialogParts.h"
#include "widgets/RunModal.h"

namespace tarvo {

TChangePassword::TChangePassword(QWidget* parent)
    : QDialog(parent),
      Labela1(new QLabel(this)),
      Label1(new QLabel(this)),
      New(new QLineEdit(this)),
      Confirm(new QLineEdit(this)),
      Button1(new QPushButton(this)),
      Button2(new QPushButton(this))
{
    for (QLineEdit* edit : {New, Confirm}) {
        MaskWithStars(*edit);
        // Both fields are masked and capped at kMaxLength characters.
        edit->setMaxLength(kMaxLength);
    }
    Button1->setDefault(true);
    Button2->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QGridLayout(this);
    layout->addWidget(Labela1, 0, 0);
    layout->addWidget(New, 0, 1);
    layout->addWidget(Label1, 1, 0);
    layout->addWidget(Confirm, 1, 1);
    layout->setRowStretch(2, 1);
    layout->addLayout(buttons, 3, 0, 1, 2);
    resize(303, 154);

    connect(Button1, &QPushButton::clicked, this, &TChangePassword::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Texts are set here and again on each show, so they follow the string table in force at that
    // time.
    FormShow();
}

void TChangePassword::FormShow()
{
    setWindowTitle(Str(StrPromSifre));
    Labela1->setText(Str(StrNovaSifra));
    Label1->setText(Str(StrPotvrdiSifru));
    Button1->setText(Str(StrButtonOK));
    Button2->setText(Str(StrButtonCancel));
}

void TChangePassword::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TChangePassword::Button1Click()
{
    if (!New->text().isEmpty() && New->text() == Confirm->text()) {
        newPassword_ = New->text();
        accept();
        return;
    }
    New->clear();
    Confirm->clear();
    New->setFocus();
}

bool ChangePasswordFlow(QWidget* parent, QString& password, const PasswordStore& store)
{
    if (!AskPassword(parent, password))
        return false;
    TChangePassword dialog(parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    const QString old = password;
    // The store takes no argument, so the new value goes into `password` before the call and is
    // restored if the store returns an error text.
    password = dialog.NewPassword();
    const QString error = store();
    if (error.isEmpty())
        return true;
    password = old;
    Op().Message(error.toStdString(), {}, BoxIcon::Error);
    return false;
}

}  // namespace tarvo
