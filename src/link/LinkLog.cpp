/*
 * Holds the installed sink's two function pointers in atomics, so the communication thread can
 * read them while another thread installs a sink.
 */
#include "link/LinkLog.h"

#include <atomic>

namespace tarvo::linklog {

namespace {

std::atomic<bool (*)()> enabledFn{nullptr};
std::atomic<void (*)(const std::string&)> writeFn{nullptr};

}  // namespace

void Install(Sink sink)
{
    writeFn = sink.write;
    enabledFn = sink.enabled;
}

bool On()
{
    auto enabled = enabledFn.load();
    // A line is wanted only when both pointers are set and enabled returns true.
    return enabled && writeFn.load() && enabled();
}

void Write(const std::string& line)
{
    if (auto write = writeFn.load())
        write(line);
}

}  // namespace tarvo::linklog
