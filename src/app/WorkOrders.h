// Work-order tracking: watches the programmer on every display tick, opens a work order when
// a program run starts and closes it when the run ends, and drives the process strip that
// describes the open work order. It also carries out the strip's programmer commands.
#pragma once

#include <functional>

namespace tarvo {

class TDModule;
class TFP320;
class TProcessStrip;

class TWorkOrders {
public:
    // programmer: the network's programmer now (null: none); asked anew each time, since the
    // network can be rebuilt while a question is open.
    TWorkOrders(TDModule& dm, TProcessStrip& strip, std::function<TFP320*()> programmer);

    // The detection that runs after every display tick: a change of the programmer's run takes
    // effect once it has been seen on several ticks in a row.
    void Detect();
    // Takes up the work order the last run of the program left open (once per run of the
    // program: later network builds leave the work-order state alone).
    void TakeUpOnce();

    // The strip's commands, each asked first; nothing happens without a programmer.
    void StartProgram();
    void StopProgram();
    void SelectProgram();

    bool Recording() const { return recording_; }
    int RecordedProcessNumber() const { return recordedProcessNumber_; }
    // Display ticks the pending change has been seen on.
    int Debounce() const { return debounce_; }
    // Sets the recording state as a start-up would find it (for tests of what keeps it).
    void SetState(bool recording, int processNumber)
    {
        recording_ = recording;
        recordedProcessNumber_ = processNumber;
    }

private:
    void OpenWorkOrder();
    void CloseWorkOrders();

    TDModule& dm_;
    TProcessStrip& strip_;
    std::function<TFP320*()> programmer_;
    bool recording_ = false;
    int recordedProcessNumber_ = 0;
    int debounce_ = 0;
    bool takenUp_ = false;
};

}  // namespace tarvo
