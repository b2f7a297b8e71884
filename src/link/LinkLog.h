// Diagnostic lines of the link (port open, close and failures, the thread's own trouble). The
// link knows no logging library: the layer above installs a sink, the "tarvo.link" logging
// category (device/DeviceLog.h), and the link only asks whether anybody listens before it
// builds a line. Both calls are safe from the communication thread.
#pragma once

#include <string>

namespace tarvo::linklog {

struct Sink {
    bool (*enabled)() = nullptr;
    void (*write)(const std::string& line) = nullptr;
};

void Install(Sink sink);
bool On();
void Write(const std::string& line);

}  // namespace tarvo::linklog

// Builds the line only when the sink wants it.
#define TARVO_LINK_LOG(line)               \
    do {                                   \
        if (::tarvo::linklog::On())        \
            ::tarvo::linklog::Write(line); \
    } while (0)
