/*
 * Puts the operator's messages and questions in QMessageBox boxes, always on the user-interface
 * thread. A question asked from another thread blocks that thread until the box is answered there.
 * A plain message from another thread is only posted, not waited for. Every box gets plain text,
 * the application's name when no caption is given, and the active language's button texts. Later
 * and PostToEventLoop defer a call to a fresh event of the event loop.
 */
#include "app/MessageBoxOperator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

#include "widgets/ButtonTexts.h"

namespace tarvo {

namespace {

// Any value without its own case, BoxIcon::None included, gives no icon.
QMessageBox::Icon ToIcon(BoxIcon icon)
{
    switch (icon) {
        case BoxIcon::Information:
            return QMessageBox::Information;
        case BoxIcon::Warning:
            return QMessageBox::Warning;
        case BoxIcon::Error:
            return QMessageBox::Critical;
        case BoxIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void SpeakActiveLanguage(QMessageBox& box)
{
    // Buttons the box does not have come back null and are skipped, and an empty text from the
    // table keeps Qt's own button text.
    const std::pair<QMessageBox::StandardButton, StdButton> buttons[] = {
        {QMessageBox::Ok, StdButton::Ok},
        {QMessageBox::Cancel, StdButton::Cancel},
        {QMessageBox::Yes, StdButton::Yes},
        {QMessageBox::No, StdButton::No},
    };
    for (const auto& [standard, ours] : buttons) {
        QAbstractButton* button = box.button(standard);
        if (button && !ButtonText(ours).isEmpty())
            button->setText(ButtonText(ours));
    }
}

namespace {

// Shows a modal box and returns the button pressed; Escape and the close button give the
// box's cancel button (or OK when there is only OK).
QMessageBox::StandardButton ShowHere(const std::string& text, const std::string& caption, BoxIcon icon,
                                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    const QString title = caption.empty() ? QGuiApplication::applicationDisplayName() : QString::fromStdString(caption);
    QMessageBox box(ToIcon(icon), title, QString::fromStdString(text), buttons, QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    // Plain text shows markup-like characters in the message literally.
    box.setTextFormat(Qt::PlainText);
    SpeakActiveLanguage(box);
    box.exec();
    // When no standard button was clicked, the result is NoButton, which the ask methods treat as
    // Cancel.
    return box.standardButton(box.clickedButton());
}

// Boxes belong to the user-interface thread; a call from another thread waits there until the
// operator has answered.
QMessageBox::StandardButton Show(const std::string& text, const std::string& caption, BoxIcon icon,
                                 QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application instance, or when already on its thread, the box is shown directly.
    if (!app || QThread::currentThread() == app->thread())
        return ShowHere(text, caption, icon, buttons, defaultButton);
    QMessageBox::StandardButton result = QMessageBox::NoButton;
    // The calling thread waits until the box has been answered, which is why capturing its locals
    // by reference holds.
    QMetaObject::invokeMethod(
        app, [&] { result = ShowHere(text, caption, icon, buttons, defaultButton); }, Qt::BlockingQueuedConnection);
    return result;
}

}  // namespace

void MessageBoxOperator::Message(const std::string& text, const std::string& caption, BoxIcon icon)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // From another thread a plain message is posted, not waited for: a thread that is
        // being stopped by the user-interface thread must never wait for it in turn.
        QMetaObject::invokeMethod(
            app, [text, caption, icon] { ShowHere(text, caption, icon, QMessageBox::Ok, QMessageBox::Ok); },
            Qt::QueuedConnection);
        return;
    }
    Show(text, caption, icon, QMessageBox::Ok, QMessageBox::Ok);
}

void PostToEventLoop(std::function<void()> fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application instance there is no event loop, so fn runs at once.
    if (!app) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void MessageBoxOperator::Later(std::function<void()> fn) { PostToEventLoop(std::move(fn)); }

Answer MessageBoxOperator::AskOkCancel(const std::string& text, const std::string& caption, BoxIcon icon)
{
    const auto b = Show(text, caption, icon, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    // Cancel, Escape, the close button and NoButton all count as Cancel.
    return b == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

Answer MessageBoxOperator::AskYesNoCancel(const std::string& text, const std::string& caption, BoxIcon icon)
{
    const auto b =
        Show(text, caption, icon, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Yes is the default. Anything other than Yes or No counts as Cancel.
    if (b == QMessageBox::Yes)
        return Answer::Yes;
    return b == QMessageBox::No ? Answer::No : Answer::Cancel;
}

}  // namespace tarvo
