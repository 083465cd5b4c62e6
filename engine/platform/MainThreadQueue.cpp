#include "engine/platform/MainThreadQueue.h"

#include <list>
#include <memory>

namespace {

struct Entry {
    Entry() = default;
    Entry(MainThreadTask* t, MainThreadTask* f) : task(t), followUp(f) {}
    Entry(Entry&&) = default;
    Entry& operator=(Entry&&) = default;
    // The task goes before its follow-up.
    ~Entry() {
        task.reset();
        followUp.reset();
    }
    std::unique_ptr<MainThreadTask> task;
    std::unique_ptr<MainThreadTask> followUp;
};

std::mutex& QueueMutex() {
    static std::mutex mutex;
    return mutex;
}

// Left at exit: the entries are deleted with their tasks, never run.
std::list<Entry>& Entries() {
    static std::list<Entry> entries;
    return entries;
}

}  // namespace

namespace MainThreadQueue {

void Add(MainThreadTask* task, MainThreadTask* followUp) {
    std::lock_guard<std::mutex> lock(QueueMutex());
    Entries().emplace_back(task, followUp);
}

void RunOne() {
    Entry entry;
    {
        std::unique_lock<std::mutex> lock(QueueMutex(), std::try_to_lock);
        if (!lock.owns_lock() || Entries().empty()) return;
        entry = std::move(Entries().front());
        Entries().pop_front();
    }
    // Run outside the lock, so a task may queue follow-up work without deadlocking.
    if (entry.task) entry.task->Run();
    if (entry.followUp) entry.followUp->Run();
}

size_t Count() {
    std::lock_guard<std::mutex> lock(QueueMutex());
    return Entries().size();
}

void Clear() {
    std::lock_guard<std::mutex> lock(QueueMutex());
    Entries().clear();
}

std::mutex& Mutex() {
    return QueueMutex();
}

}  // namespace MainThreadQueue
