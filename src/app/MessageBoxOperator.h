// The operator interface shown as QMessageBox boxes, over the active window.
#pragma once

#include "device/Operator.h"

class QMessageBox;

namespace tarvo {

// Puts the active language's texts on the box's standard buttons (where it gives its own).
void SpeakActiveLanguage(QMessageBox& box);

class MessageBoxOperator : public Operator {
public:
    void Message(const std::string& text, const std::string& caption, BoxIcon icon) override;
    Answer AskOkCancel(const std::string& text, const std::string& caption, BoxIcon icon) override;
    Answer AskYesNoCancel(const std::string& text, const std::string& caption, BoxIcon icon) override;
};

}  // namespace tarvo
