// The operator interface shown as QMessageBox boxes, over the active window.
#pragma once

#include "device/Operator.h"

class QMessageBox;

namespace tarvo {

// Runs `fn` from a fresh event of the user-interface thread's event loop (at once without one).
void PostToEventLoop(std::function<void()> fn);

// Puts the active language's texts on the box's standard buttons (where it gives its own).
void SpeakActiveLanguage(QMessageBox& box);

class MessageBoxOperator : public Operator {
public:
    void Message(const std::string& text, const std::string& caption, BoxIcon icon) override;
    Answer AskOkCancel(const std::string& text, const std::string& caption, BoxIcon icon) override;
    Answer AskYesNoCancel(const std::string& text, const std::string& caption, BoxIcon icon) override;
    // Posted to the event loop: run from a fresh event, no timer handler is still on the stack.
    void Later(std::function<void()> fn) override;
};

}  // namespace tarvo
