#include "device/Operator.h"

#include <QCoreApplication>
#include <QThread>
#include <deque>
#include <thread>

#include "device/TickGuard.h"

namespace tarvo {

namespace {

class SilentOperator : public Operator {
public:
    void Message(const std::string&, const std::string&, BoxIcon) override {}
    Answer AskOkCancel(const std::string&, const std::string&, BoxIcon) override { return Answer::Cancel; }
    Answer AskYesNoCancel(const std::string&, const std::string&, BoxIcon) override { return Answer::Cancel; }
};

SilentOperator silent;
Operator* current = &silent;
// The user-interface thread: the one that installs the operator. Boxes raised by another
// thread go straight to the installed operator, which passes them over.
std::thread::id uiThread = std::this_thread::get_id();

// Stands in front of the installed operator. A message raised inside a timer tick is shown
// once the tick has finished: a box waiting inside the tick would hold every timer, and with
// them the bus and the measurement rows, until someone came to answer it. Such messages are
// shown one after the other, never stacked, and a message already waiting is not queued again
// (a failure repeated every minute while nobody is there gives one box, not hundreds).
// Questions asked through AskOkCancelLater join the same line; the synchronous questions are
// for commands the operator starts, never for ticks.
class TickAwareOperator : public Operator {
public:
    void Message(const std::string& text, const std::string& caption, BoxIcon icon) override
    {
        if (std::this_thread::get_id() != uiThread || !TickGuard::Busy()) {
            current->Message(text, caption, icon);
            return;
        }
        for (const Box& box : waiting_)
            if (!box.then && box.text == text && box.caption == caption)
                return;
        Wait({text, caption, icon, nullptr});
    }
    Answer AskOkCancel(const std::string& text, const std::string& caption, BoxIcon icon) override
    {
        return current->AskOkCancel(text, caption, icon);
    }
    Answer AskYesNoCancel(const std::string& text, const std::string& caption, BoxIcon icon) override
    {
        return current->AskYesNoCancel(text, caption, icon);
    }
    void AskLater(const std::string& text, const std::string& caption, BoxIcon icon, std::function<void(Answer)> then)
    {
        if (!TickGuard::Busy()) {
            then(current->AskOkCancel(text, caption, icon));
            return;
        }
        Wait({text, caption, icon, std::move(then)});
    }

private:
    struct Box {
        std::string text;
        std::string caption;
        BoxIcon icon;
        std::function<void(Answer)> then;  // set for a question
    };

    void Wait(Box box)
    {
        waiting_.push_back(std::move(box));
        if (!scheduled_) {
            scheduled_ = true;
            TickGuard::AfterTick([this] { current->Later([this] { ShowWaiting(); }); });
        }
    }

    // Ticks go on while a box is open; what they raise meanwhile joins the queue.
    void ShowWaiting()
    {
        if (TickGuard::Busy()) {  // reached inside a tick after all: after it, then
            TickGuard::AfterTick([this] { current->Later([this] { ShowWaiting(); }); });
            return;
        }
        while (!waiting_.empty()) {
            const Box box = waiting_.front();
            if (box.then) {
                const Answer answer = current->AskOkCancel(box.text, box.caption, box.icon);
                waiting_.pop_front();
                box.then(answer);
            } else {
                current->Message(box.text, box.caption, box.icon);
                waiting_.pop_front();  // only now, so that a repeat raised while it was open is dropped
            }
        }
        scheduled_ = false;
    }

    std::deque<Box> waiting_;
    bool scheduled_ = false;
};

TickAwareOperator tickAware;

}  // namespace

Operator& Op() { return tickAware; }

void SetOperator(Operator* op)
{
    current = op ? op : &silent;
    uiThread = std::this_thread::get_id();
}

void AskOkCancelLater(const std::string& text, const std::string& caption, BoxIcon icon,
                      std::function<void(Answer)> then)
{
    tickAware.AskLater(text, caption, icon, std::move(then));
}

void ReportThreadError()
{
    const auto show = [] { Op().Message("THREAD", "ERROR", BoxIcon::Error); };
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
    else
        show();
}

}  // namespace tarvo
