// Work orders: the programmer watched on every display tick, a work order opened when a program
// run starts and closed when the run ends; the process strip starts, stops and selects programs
// and describes the open work order.
#include "app/WorkOrders.h"

#include <utility>

#include "app/AppLog.h"
#include "app/ProcessStrip.h"
#include "db/DataModule.h"
#include "device/Operator.h"
#include "devices/FP320.h"
#include "dialogs/Strings.h"

namespace tarvo {

namespace {

// Display ticks a change must be seen on before it takes effect.
constexpr int kDebounceTicks = 11;

// Shown once the display tick has finished (the operator interface defers boxes raised in ticks).
void Notice(StrEntry text) { Op().Message(StrMsg(text), std::string(), BoxIcon::Information); }

}  // namespace

TWorkOrders::TWorkOrders(TDModule& dm, TProcessStrip& strip, std::function<TFP320*()> programmer)
    : dm_(dm), strip_(strip), programmer_(std::move(programmer))
{
}

void TWorkOrders::Detect()
{
    TFP320* const programmer = programmer_();
    if (!programmer)
        return;
    if (programmer->State != DeviceCore::StateOnline) {
        strip_.setEnabled(false);
        return;
    }
    strip_.setEnabled(true);
    // A change counts only once it has been seen on kDebounceTicks ticks in a row; the count is
    // cleared before a notice is shown, so ticks while the box is open count afresh.
    const auto confirmed = [this] {
        if (++debounce_ < kDebounceTicks)
            return false;
        debounce_ = 0;
        return true;
    };
    try {
        if (programmer->ProgramRunning != 0) {
            if (!recording_) {
                if (!confirmed())
                    return;
                recording_ = true;
                OpenWorkOrder();
                Notice(StrStartovanoNovo1);
            } else if (programmer->ProcessNumber == recordedProcessNumber_) {
                debounce_ = 0;
            } else {
                if (!confirmed())
                    return;
                CloseWorkOrders();
                OpenWorkOrder();
                Notice(StrDetektovanoNovo1);
            }
        } else if (recording_) {
            if (!confirmed())
                return;
            recording_ = false;
            CloseWorkOrders();
            Notice(StrZavrsenProces1);
        } else {
            debounce_ = 0;
        }
    } catch (const std::exception& e) {
        Op().Message(e.what(), std::string(), BoxIcon::Warning);
    }
}

void TWorkOrders::OpenWorkOrder()
{
    const TFP320& programmer = *programmer_();
    TStoredQuery& add = dm_.ADOStoredProcDodajRN;
    add.SetParam(QStringLiteral("redni_broj"), programmer.ProcessNumber);
    add.SetParam(QStringLiteral("naziv"), Str(StrOznakaRadnogNaloga));
    add.SetParam(QStringLiteral("opis"), Str(StrOpisProcesa));
    add.SetParam(QStringLiteral("program"), programmer.ActiveProgram);
    if (!add.IsPrepared())
        add.Prepare();
    add.ExecSQL();
    qCDebug(lcApp) << "work order opened: process" << programmer.ProcessNumber << "program" << programmer.ActiveProgram;
    recordedProcessNumber_ = programmer.ProcessNumber;
    strip_.SetRecording();
    dm_.ADOStoredProcZavrseniRN.Close();
    dm_.ADOStoredProcZavrseniRN.Open();
    TStoredQuery& open = dm_.ADOStoredProcNezavrseniRN;
    open.Close();
    open.Open();
    // The newest work order, with its placeholder texts for the operator to overwrite.
    open.Last();
    strip_.ShowRecord();
}

void TWorkOrders::CloseWorkOrders()
{
    dm_.ADOStoredProcZavrsiSveRN.ExecSQL();
    qCDebug(lcApp) << "work orders closed";
    dm_.ADOStoredProcNezavrseniRN.Close();
    dm_.ADOStoredProcNezavrseniRN.Open();
    dm_.ADOStoredProcZavrseniRN.Close();
    dm_.ADOStoredProcZavrseniRN.Open();
    strip_.SetIdle();
    strip_.ShowRecord();
}

void TWorkOrders::TakeUpOnce()
{
    if (!programmer_() || takenUp_)
        return;
    try {
        TStoredQuery& open = dm_.ADOStoredProcNezavrseniRN;
        if (!open.IsOpen())
            open.Open();
        if (open.IsEmpty()) {
            recording_ = false;
            strip_.SetIdle();
        } else {
            // A recording left open by the last run of the program goes on.
            open.Last();
            recordedProcessNumber_ = open.AsInt(QStringLiteral("RedniBroj"));
            qCDebug(lcApp) << "work order" << recordedProcessNumber_ << "left open by the last run goes on";
            strip_.SetSelectedProgram(open.AsInt(QStringLiteral("Program")));
            recording_ = true;
            strip_.SetRecording();
        }
        strip_.ShowRecord();
        takenUp_ = true;
    } catch (const std::exception& e) {
        Op().Message(StrMsg(StrGreskaRadniNalozi) + e.what());
    }
}

// The programmer is looked up again after the question: the network may have been rebuilt
// while the box was open.
void TWorkOrders::StartProgram()
{
    if (programmer_() && Op().AskYesNoCancel(StrMsg(StrStartProgConfirm)) == Answer::Yes && programmer_())
        programmer_()->StartProgram();
}

void TWorkOrders::StopProgram()
{
    if (programmer_() && Op().AskYesNoCancel(StrMsg(StrStopProgConfirm)) == Answer::Yes && programmer_())
        programmer_()->StopProgram();
}

void TWorkOrders::SelectProgram()
{
    if (!programmer_())
        return;
    const int n = strip_.SelectedProgram();
    const std::string question = StrMsg(StrSetProgConfirm) + std::to_string(n) + StrMsg(StrSigurni);
    if (Op().AskYesNoCancel(question) == Answer::Yes && programmer_())
        programmer_()->SelectProgram(n);
}

}  // namespace tarvo
