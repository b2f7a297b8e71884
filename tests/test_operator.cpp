// Boxes raised inside a timer tick wait until the tick has finished, so that the timers go on
// while the operator has not answered yet.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "app/MessageBoxOperator.h"
#include "device/Operator.h"
#include "device/TickGuard.h"
#include "support/ScriptedOperator.h"

using namespace tarvo;

namespace {

// Keeps every box open long enough to run `whileOpen` (the timers firing in its event loop).
class SlowOperator : public Operator {
public:
    void Message(const std::string& text, const std::string&, BoxIcon) override
    {
        log.push_back((TickGuard::Busy() ? "in tick: " : "") + text);
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (whileOpen) {
            const std::function<void()> fn = std::move(whileOpen);
            whileOpen = nullptr;
            fn();
        }
        --depth;
    }
    Answer AskOkCancel(const std::string& text, const std::string&, BoxIcon) override
    {
        log.push_back((TickGuard::Busy() ? "in tick: " : "") + text + "?");
        return Answer::Ok;
    }
    Answer AskYesNoCancel(const std::string&, const std::string&, BoxIcon) override { return Answer::Cancel; }

    std::vector<std::string> log;
    std::function<void()> whileOpen;
    int depth = 0;
    int maxDepth = 0;
};

class OperatorTest : public ::testing::Test {
protected:
    void SetUp() override { SetOperator(&op); }
    void TearDown() override { SetOperator(&test::ScriptedOperator::Instance()); }
    SlowOperator op;
};

TEST_F(OperatorTest, MessagesOutsideTicksAndQuestionsAreShownAtOnce)
{
    Op().Message("a");
    TickGuard::RunTick([] { EXPECT_EQ(Op().AskOkCancel("q"), Answer::Ok); });
    EXPECT_EQ(op.log, (std::vector<std::string>{"a", "in tick: q?"}));
}

TEST_F(OperatorTest, TickMessagesWaitForTheTickAndComeOneAfterTheOther)
{
    int ticksRun = 0;
    const auto failingTick = [&](const std::string& text) {
        EXPECT_TRUE(TickGuard::RunTick([&] {
            ++ticksRun;
            Op().Message(text);
        }));
    };
    // The first box stays open while the timers fire: their ticks run, a repeat of the open
    // box's failure is dropped, a new one waits its turn, and none is stacked on another.
    op.whileOpen = [&] {
        failingTick("disk full");
        failingTick("disk full");
        failingTick("device 1.2 silent");
        failingTick("device 1.2 silent");
        EXPECT_EQ(op.log.size(), 1u);
    };
    EXPECT_TRUE(TickGuard::RunTick([&] {
        ++ticksRun;
        Op().Message("disk full");
        Op().Message("disk full");  // the same failure twice in one tick: one box
        EXPECT_TRUE(op.log.empty());
    }));
    EXPECT_EQ(ticksRun, 5);
    EXPECT_EQ(op.log, (std::vector<std::string>{"disk full", "device 1.2 silent"}));
    EXPECT_EQ(op.maxDepth, 1);

    // Once answered, the same failure raises its box again.
    failingTick("disk full");
    EXPECT_EQ(op.log.back(), "disk full");
    EXPECT_EQ(op.log.size(), 3u);
}

// A question whose answer is taken where it comes: inside a tick it waits, in turn with the
// messages raised before it, until the tick has finished; outside a tick it is asked at once.
TEST_F(OperatorTest, LaterQuestionsWaitForTheTickInTurnWithMessages)
{
    std::vector<Answer> answers;
    const auto remember = [&](Answer a) { answers.push_back(a); };
    AskOkCancelLater("now", "", BoxIcon::Warning, remember);
    EXPECT_EQ(answers, std::vector<Answer>{Answer::Ok});

    EXPECT_TRUE(TickGuard::RunTick([&] {
        Op().Message("first");
        AskOkCancelLater("retry", "", BoxIcon::Warning, remember);
        Op().Message("last");
        EXPECT_EQ(answers.size(), 1u);
    }));
    EXPECT_EQ(op.log, (std::vector<std::string>{"now?", "first", "retry?", "last"}));
    EXPECT_EQ(answers, (std::vector<Answer>{Answer::Ok, Answer::Ok}));
}

// The program's timers in a real event loop: a timer whose handler has not returned does not
// fire again, even in the nested event loop of a box. A box raised inside a tick therefore
// opens from a fresh event, and the timer that raised it goes on firing while it is open.
class LoopOperator : public Operator {
public:
    void Message(const std::string& text, const std::string&, BoxIcon) override
    {
        texts.push_back(text);
        QEventLoop box;
        open = &box;
        QTimer::singleShot(5000, &box, &QEventLoop::quit);  // upper bound only
        box.exec();
        open = nullptr;
        ++closed;
    }
    Answer AskOkCancel(const std::string&, const std::string&, BoxIcon) override { return Answer::Cancel; }
    Answer AskYesNoCancel(const std::string&, const std::string&, BoxIcon) override { return Answer::Cancel; }
    void Later(std::function<void()> fn) override { PostToEventLoop(std::move(fn)); }

    std::vector<std::string> texts;
    QEventLoop* open = nullptr;
    int closed = 0;
};

TEST(OperatorInTheEventLoop, TheTimerThatRaisedABoxGoesOnFiringWhileItIsOpen)
{
    LoopOperator op;
    SetOperator(&op);
    int ticks = 0;
    int ticksWhileOpen = 0;
    QTimer polling;
    polling.setInterval(1);
    QEventLoop program;
    QObject::connect(&polling, &QTimer::timeout, [&] {
        TickGuard::RunTick([&] {
            ++ticks;
            if (ticks == 1)
                Op().Message("Parametar promenjen!!!");
            if (op.open && ++ticksWhileOpen == 20)
                op.open->quit();  // the operator answers after twenty ticks
            if (op.closed)
                program.quit();
        });
    });
    QTimer::singleShot(10000, &program, &QEventLoop::quit);  // upper bound only
    polling.start();
    program.exec();
    SetOperator(&test::ScriptedOperator::Instance());
    EXPECT_EQ(op.texts, std::vector<std::string>{"Parametar promenjen!!!"});
    EXPECT_EQ(ticksWhileOpen, 20) << "the polling timer stopped while its box was open";
    EXPECT_EQ(op.closed, 1);
}

}  // namespace
