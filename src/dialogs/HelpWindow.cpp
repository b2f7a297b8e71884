/*
 * Keeps one top-level help browser for the program, reached through a function-local pointer that
 * Instance fills on first use and Release deletes and clears. Each ShowTopic re-applies the button
 * text of the active language, loads the context's page file and brings the window forward. The
 * browser's history signals drive the back and forward buttons, and each loaded page's title
 * becomes the window title.
 */
#include "dialogs/HelpWindow.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "dialogs/Strings.h"
#include "widgets/Help.h"

namespace tarvo {

namespace {
THelpWindow*& TheWindow()
{
    // Shared by Instance and Release. It is null until the first Instance and again after Release.
    static THelpWindow* window = nullptr;
    return window;
}
}  // namespace

THelpWindow::THelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      Browser(new QTextBrowser(this)),
      BackBtn(new QToolButton(this)),
      ForwardBtn(new QToolButton(this)),
      ContentsBtn(new QToolButton(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    // An open help window does not keep the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    BackBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    ForwardBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    ContentsBtn->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    ContentsBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Both buttons start disabled; backwardAvailable and forwardAvailable enable them once the
    // browser has history to move through.
    BackBtn->setEnabled(false);
    ForwardBtn->setEnabled(false);
    // Links to outside pages open in the system's browser instead of replacing the help page.
    Browser->setOpenExternalLinks(true);

    auto* bar = new QHBoxLayout;
    bar->addWidget(BackBtn);
    bar->addWidget(ForwardBtn);
    bar->addWidget(ContentsBtn);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(Browser, 1);
    resize(720, 560);

    connect(BackBtn, &QToolButton::clicked, Browser, &QTextBrowser::backward);
    connect(ForwardBtn, &QToolButton::clicked, Browser, &QTextBrowser::forward);
    connect(ContentsBtn, &QToolButton::clicked, this, &THelpWindow::ContentsBtnClick);
    connect(Browser, &QTextBrowser::backwardAvailable, BackBtn, &QToolButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardBtn, &QToolButton::setEnabled);
    connect(Browser, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(Browser->documentTitle()); });
}

void THelpWindow::ApplyTexts()
{
    // The menu text may carry escapes and an '&' accelerator mark. DisplayText resolves the
    // escapes and the '&' is removed, so a text such as "&Sadrzaj" shows as "Sadrzaj".
    ContentsBtn->setText(DisplayText(Str(StrMenuSadrzaj)).remove(u'&'));
    ContentsBtn->setToolTip(ContentsBtn->text());
}

void THelpWindow::ShowTopic(int context)
{
    ApplyTexts();
    Browser->setSource(QUrl::fromLocalFile(HelpPagePath(context)));
    show();
    raise();
    activateWindow();
}

// Context 0 is the contents page.
void THelpWindow::ContentsBtnClick() { Browser->setSource(QUrl::fromLocalFile(HelpPagePath(0))); }

THelpWindow& THelpWindow::Instance()
{
    if (!TheWindow())
        TheWindow() = new THelpWindow;
    return *TheWindow();
}

void THelpWindow::Open(int context) { Instance().ShowTopic(context); }

void THelpWindow::Release()
{
    // Deleting a null pointer does nothing, so Release also works when no window was made.
    // Clearing the pointer lets a later Instance build a new window.
    delete TheWindow();
    TheWindow() = nullptr;
}

}  // namespace tarvo
