// The help window: the HTML help pages with back, forward and contents. One window for the
// whole program, opened at a context number and raised when it is already open.
#pragma once

#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace tarvo {

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);

    // Shows the page of a context (HelpPagePath) and the texts of the active language.
    void ShowTopic(int context);
    void ContentsBtnClick();

    QTextBrowser* Browser;
    QToolButton* BackBtn;
    QToolButton* ForwardBtn;
    QToolButton* ContentsBtn;

    // The program's help window, created on first use.
    static THelpWindow& Instance();
    // Help handler for SetHelpHandler: opens Instance() at the context.
    static void Open(int context);
    // Closes and destroys the program's help window, if any (before the application ends).
    static void Release();

private:
    void ApplyTexts();
};

}  // namespace tarvo
