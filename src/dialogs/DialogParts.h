// Parts of the small fixed-size dialogs laid out by coordinates: the fixed client area centred
// on the screen, the framed bevel and the OK/Cancel pair; the wait cursor.
#pragma once

#include <QRect>
#include <QSize>

class QDialog;
class QFrame;
class QLineEdit;
class QPushButton;

namespace tarvo {

// Fixes the dialog's client area to `client` and centres the dialog on the screen.
void FixClientArea(QDialog& dialog, QSize client);
// A sunken frame drawn around a group of controls.
QFrame* AddBevel(QDialog& dialog, QRect at);
// OK (the default button, accepts) and Cancel (Esc, rejects), in the active language, at the
// places given.
void AddOkCancel(QDialog& dialog, QRect ok, QRect cancel, QPushButton** okBtn, QPushButton** cancelBtn);
// A password entry that shows every character as "*", whatever the style would draw.
void MaskWithStars(QLineEdit& edit);

// The wait cursor for the life of a scope (or until Restore).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    void Restore();

private:
    bool active_ = true;
};

}  // namespace tarvo
