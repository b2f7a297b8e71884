/*
 * Holds the process-wide request queue and reply map shared between threads. Each has its own
 * lock: shared for reads, exclusive for writes. Requests go in at either end and leave from the
 * front. Replies are filed under their request bytes and taken out once.
 */
#include "link/Bus.h"

#include <mutex>

namespace tarvo {

void SharedBus::PushFront(const Bytes& request)
{
    std::unique_lock lock(QueueLock);
    RequestQueue.push_front(request);
}

// Each request goes to the front in turn, so the list ends up reversed: {A, B} leaves B first,
// then A.
void SharedBus::PushFrontEach(const std::vector<Bytes>& requests)
{
    std::unique_lock lock(QueueLock);
    for (const Bytes& request : requests)
        RequestQueue.push_front(request);
}

void SharedBus::PushBack(const Bytes& request)
{
    std::unique_lock lock(QueueLock);
    RequestQueue.push_back(request);
}

bool SharedBus::QueueEmpty() const
{
    std::shared_lock lock(QueueLock);
    return RequestQueue.empty();
}

// When the queue is empty, request is left untouched.
bool SharedBus::PopFront(Bytes& request)
{
    std::unique_lock lock(QueueLock);
    if (RequestQueue.empty())
        return false;
    request = std::move(RequestQueue.front());
    RequestQueue.pop_front();
    return true;
}

size_t SharedBus::QueueSize() const
{
    std::shared_lock lock(QueueLock);
    return RequestQueue.size();
}

Bytes SharedBus::QueueAt(size_t i) const
{
    std::shared_lock lock(QueueLock);
    // A copy; an index past the end gives empty Bytes, the same as an empty queued request.
    return i < RequestQueue.size() ? RequestQueue[i] : Bytes{};
}

void SharedBus::File(const Bytes& request, const Bytes& reply)
{
    std::unique_lock lock(ReplyLock);
    // A second reply to the same request replaces one not yet taken.
    ReplyMap[request] = reply;
}

Bytes SharedBus::TakeReply(const Bytes& request)
{
    std::unique_lock lock(ReplyLock);
    auto it = ReplyMap.find(request);
    if (it == ReplyMap.end())
        return {};
    Bytes reply = std::move(it->second);
    ReplyMap.erase(it);
    return reply;
}

size_t SharedBus::ReplyCount() const
{
    std::shared_lock lock(ReplyLock);
    return ReplyMap.size();
}

// The two locks are taken one after the other, so another thread can briefly see an empty queue
// while old replies are still filed.
void SharedBus::Clear()
{
    {
        std::unique_lock lock(QueueLock);
        RequestQueue.clear();
    }
    std::unique_lock lock(ReplyLock);
    ReplyMap.clear();
}

SharedBus& Bus()
{
    static SharedBus bus;
    return bus;
}

}  // namespace tarvo
