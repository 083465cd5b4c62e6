#pragma once
// Engine platform: the queue through which service threads hand work to the game's thread.

#include <cstddef>
#include <mutex>

// Work that a provider on another thread hands to the main thread.
class MainThreadTask {
public:
    virtual ~MainThreadTask() = default;
    virtual void Run() = 0;
};

namespace MainThreadQueue {

// Any thread: appends an entry owning both tasks (either may be null).
void Add(MainThreadTask* task, MainThreadTask* followUp);
// Main thread, once a frame: runs and deletes the front entry's task, then its follow-up. Never
// waits: when another thread holds the lock the queue is skipped this frame.
void RunOne();
size_t Count();
// Deletes every entry without running it.
void Clear();
// The one lock; tests hold it from another thread.
std::mutex& Mutex();

}  // namespace MainThreadQueue
