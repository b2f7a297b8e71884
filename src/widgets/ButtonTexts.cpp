/*
 * Keeps the current text for each standard button in a function-local static array, seeded with
 * the built-in language's texts, overwritten by SetButtonText and restored by ResetButtonTexts.
 * ButtonLabel uses the stored text and, when a language has set it empty, falls back to the
 * toolkit's source text translated in the "QPlatformTheme" context.
 */
#include "widgets/ButtonTexts.h"

#include <QCoreApplication>

namespace tarvo {

namespace {

struct ButtonRow {
    const char* key;
    const char* builtIn;
    const char* toolkit;  // the toolkit's own source text, translated through its catalogue
};

// Rows are looked up by the StdButton value, so their order must follow the enum: Ok, Cancel, Yes,
// No.
const ButtonRow kButtons[kStdButtonCount] = {
    {"StrBtnOK", "OK", "OK"},
    {"StrBtnCancel", "Otkazi", "Cancel"},
    {"StrBtnYes", "Da", "&Yes"},
    {"StrBtnNo", "Ne", "&No"},
};

QString* Texts()
{
    // Built on the first call, so the built-in texts are in place before any setter or reader
    // runs.
    static QString texts[kStdButtonCount] = {
        QString::fromLatin1(kButtons[0].builtIn), QString::fromLatin1(kButtons[1].builtIn),
        QString::fromLatin1(kButtons[2].builtIn), QString::fromLatin1(kButtons[3].builtIn)};
    return texts;
}

int Index(StdButton button) { return static_cast<int>(button); }

}  // namespace

QString ButtonKey(StdButton button) { return QString::fromLatin1(kButtons[Index(button)].key); }

QString ButtonText(StdButton button) { return Texts()[Index(button)]; }

QString ButtonLabel(StdButton button)
{
    const QString own = ButtonText(button);
    if (!own.isEmpty())
        return own;
    return QCoreApplication::translate("QPlatformTheme", kButtons[Index(button)].toolkit);
}

void SetButtonText(StdButton button, const QString& text) { Texts()[Index(button)] = text; }

void ResetButtonTexts()
{
    for (int i = 0; i < kStdButtonCount; ++i)
        Texts()[i] = QString::fromLatin1(kButtons[i].builtIn);
}

}  // namespace tarvo
