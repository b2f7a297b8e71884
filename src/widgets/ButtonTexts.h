// Texts of the standard buttons of message boxes and dialogs (OK, Cancel, Yes, No) in the
// active language. The built-in language says "OK", "Otkazi", "Da", "Ne"; a language file may
// give its own in its [Strings] section under the keys of ButtonKey(). A language file that
// gives none leaves the toolkit's own texts, translated by Qt's translation for the language
// when one is installed.
#pragma once

#include <QString>

namespace tarvo {

enum class StdButton { Ok, Cancel, Yes, No };
constexpr int kStdButtonCount = 4;

// "StrBtnOK", "StrBtnCancel", "StrBtnYes", "StrBtnNo".
QString ButtonKey(StdButton button);
// The language's own text, or empty when the toolkit's text is to stay.
QString ButtonText(StdButton button);
// The text to put on a button of our own: ButtonText, or the toolkit's (translated) text.
QString ButtonLabel(StdButton button);

void SetButtonText(StdButton button, const QString& text);
// The built-in language's texts.
void ResetButtonTexts();

}  // namespace tarvo
