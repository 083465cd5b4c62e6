/*
 * Checks the queue that hands work to the main thread: one entry is run per call, a held lock is
 * skipped and not waited for, and clearing deletes without running. The tasks log their Run and
 * their destruction to a shared list, so the order and the ownership both show.
 */
#include "engine/platform/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> Calls;

class Task : public MainThreadTask {
public:
    explicit Task(std::string name) : name_(std::move(name)) {}
    ~Task() override { Calls.push_back("delete " + name_); }
    void Run() override { Calls.push_back("run " + name_); }

private:
    std::string name_;
};

class MainThreadQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is emptied first, because deleting leftover tasks writes to Calls.
        MainThreadQueue::Clear();
        Calls.clear();
    }
    void TearDown() override { MainThreadQueue::Clear(); }
};

using Log = std::vector<std::string>;

TEST_F(MainThreadQueueTest, OneEntryPerCallTaskBeforeFollowUp) {
    MainThreadQueue::Add(new Task("a"), new Task("a2"));
    MainThreadQueue::Add(new Task("b"), nullptr);
    MainThreadQueue::Add(new Task("c"), nullptr);
    MainThreadQueue::RunOne();
    EXPECT_EQ(Calls, (Log{"run a", "run a2", "delete a", "delete a2"}));
    EXPECT_EQ(MainThreadQueue::Count(), 2u);
    MainThreadQueue::RunOne();
    MainThreadQueue::RunOne();
    EXPECT_EQ(MainThreadQueue::Count(), 0u);
    MainThreadQueue::RunOne();
    // Four records from a and its follow-up, two each from b and c. The call on the empty queue
    // adds none.
    EXPECT_EQ(Calls.size(), 8u);
}

TEST_F(MainThreadQueueTest, SkippedWhileAnotherThreadHoldsTheLock) {
    MainThreadQueue::Add(new Task("a"), nullptr);
    std::mutex gate;
    std::condition_variable cv;
    bool locked = false;
    bool release = false;
    std::thread holder([&] {
        // Held until the thread ends, so the queue stays locked during the whole wait below.
        std::lock_guard<std::mutex> queueLock(MainThreadQueue::Mutex());
        std::unique_lock<std::mutex> lock(gate);
        locked = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    });
    {
        std::unique_lock<std::mutex> lock(gate);
        // Without this wait RunOne could run before the other thread has the lock, and the task
        // would be run.
        cv.wait(lock, [&] { return locked; });
    }
    // If this call blocked, the test would hang: the holder lets go only after release is set
    // further down.
    MainThreadQueue::RunOne();
    EXPECT_TRUE(Calls.empty());
    {
        std::lock_guard<std::mutex> lock(gate);
        release = true;
    }
    cv.notify_all();
    holder.join();
    // The skipped task was kept, and runs now that the lock is free.
    MainThreadQueue::RunOne();
    EXPECT_EQ(Calls, (Log{"run a", "delete a"}));
}

// A task may queue more work from inside Run without waiting on itself.
class Requeue : public MainThreadTask {
public:
    void Run() override { MainThreadQueue::Add(new Task("later"), nullptr); }
};

TEST_F(MainThreadQueueTest, ATaskMayQueueAnother) {
    MainThreadQueue::Add(new Requeue, nullptr);
    MainThreadQueue::RunOne();
    // The new task waits for a later call and isn't run by the one that queued it.
    EXPECT_EQ(MainThreadQueue::Count(), 1u);
}

TEST_F(MainThreadQueueTest, ClearDeletesWithoutRunning) {
    MainThreadQueue::Add(new Task("a"), new Task("b"));
    MainThreadQueue::Clear();
    EXPECT_EQ(Calls, (Log{"delete a", "delete b"}));
}

}  // namespace
