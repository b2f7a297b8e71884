// The one way a modal message or question reaches the operator. The program installs the
// message-box implementation; tests install one that records the texts and returns scripted
// answers, so no test ever opens a real modal window.
#pragma once

#include <functional>
#include <string>

namespace tarvo {

enum class BoxIcon { None, Information, Warning, Error };
enum class Answer { Ok, Cancel, Yes, No };

class Operator {
public:
    virtual ~Operator() = default;
    // A message with an OK button. Texts are UTF-8; an empty caption means the program's title.
    virtual void Message(const std::string& text, const std::string& caption = {}, BoxIcon icon = BoxIcon::None) = 0;
    // OK/Cancel question: Answer::Ok or Answer::Cancel.
    virtual Answer AskOkCancel(const std::string& text, const std::string& caption = {},
                               BoxIcon icon = BoxIcon::Warning) = 0;
    // Yes/No/Cancel question: Answer::Yes, Answer::No or Answer::Cancel.
    virtual Answer AskYesNoCancel(const std::string& text, const std::string& caption = {},
                                  BoxIcon icon = BoxIcon::Warning) = 0;
    // Runs `fn`, which opens boxes, where no timer is in the middle of its tick. The default
    // runs it at once; the program posts it to its event loop, because a timer whose handler
    // has not returned does not fire again, even in the nested event loop of a box.
    virtual void Later(std::function<void()> fn) { fn(); }
};

// The process-wide operator interface (never null: a silent one that answers Cancel is
// installed until the program or a test sets its own). A message raised inside a timer tick
// reaches the installed operator once the tick has finished, so that the timers go on while
// the box is open; questions are asked at once.
Operator& Op();
void SetOperator(Operator* op);

// An OK/Cancel question whose answer is taken where it comes, not where it is asked: `then`
// runs with the answer. Asked inside a timer tick, the question opens once the tick has
// finished, in turn with the waiting messages, so that the timers (and with them the bus and
// the measurement rows) go on while nobody answers; otherwise it is asked at once.
void AskOkCancelLater(const std::string& text, const std::string& caption, BoxIcon icon,
                      std::function<void(Answer)> then);

// The communication thread's error report: the "THREAD"/"ERROR" box, posted to the
// user-interface thread (shown at once when called there, or when there is no event loop).
void ReportThreadError();

}  // namespace tarvo
