/*
 * Runs polling passes by hand: each panel polls and refreshes its display, then the calling thread
 * processes Qt events until every panel's front request has a reply on the bus or two seconds
 * pass.
 */
#include "support/PanelPasses.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <thread>

#include "devices/NDev.h"
#include "link/Bus.h"

namespace tarvo::test {

bool FrontAnswered(const TLumoDevice& d)
{
    // Pending writes come before reads, so while any write is queued the write at the front is the
    // one waited on.
    const auto& queue = d.PendingWrites.empty() ? d.PendingReads : d.PendingWrites;
    if (queue.empty())
        return true;
    // The queued frame minus its last byte is the key looked up in the bus's reply map, under a
    // shared lock.
    const Bytes request(queue.front().begin(), queue.front().end() - 1);
    std::shared_lock lock(Bus().ReplyLock);
    return Bus().ReplyMap.count(request) > 0;
}

void PanelPass(TLumoDevice& panel) { JointPass({&panel}); }

void JointPass(const std::vector<TLumoDevice*>& panels)
{
    for (TLumoDevice* panel : panels) {
        panel->PollDevice();
        panel->ShowValues();
    }
    const auto answered = [&] {
        return std::all_of(panels.begin(), panels.end(), [](const TLumoDevice* p) { return FrontAnswered(*p); });
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!answered() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One more event pass runs even after a timeout.
    QCoreApplication::processEvents();
}

}  // namespace tarvo::test
