/*
 * Turns the calls a test cares about into vector entries that the test compares afterwards. The
 * social fake joins the method name and its arguments into one string per call, the notification
 * fake keeps a struct per scheduled item, and the ad fakes write to a log owned by the test, so
 * several providers share one order of events. Init, Shutdown and a few others leave no trace,
 * which keeps expected lists short.
 */
#pragma once
// Social tests: fake social, notification and advertising providers that record what the game asks.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/AdProvider.h"
#include "engine/services/NotificationService.h"
#include "engine/services/SocialService.h"

// Providers that record what the game asks of them; a test puts one in the service slot and
// takes it out again.
class FakeSocialService : public SocialService {
public:
    void Init(Facebook*) override {}
    void Shutdown() override {}
    void Login() override { calls.push_back("Login"); }
    void Update() override {}
    // Login does not change this answer, so code that asks takes its path without a session
    // throughout.
    bool HasSession() override { return false; }
    void FetchUserInfo() override { calls.push_back("FetchUserInfo"); }
    void FetchFriends() override { calls.push_back("FetchFriends"); }
    void FetchPicture(const std::string& userId, int size) override {
        calls.push_back("FetchPicture " + userId + " " + std::to_string(size));
    }
    void PostLink(const std::string& target, const std::string& link) override {
        calls.push_back("PostLink " + target + " " + link);
    }
    // The bars keep the four parts apart even when a title or message contains spaces.
    void SendRequest(const std::string& ids, const std::string& title, const std::string& message,
                     const std::string& data) override {
        calls.push_back("SendRequest " + ids + "|" + title + "|" + message + "|" + data);
    }
    void FetchRequests() override { calls.push_back("FetchRequests"); }
    void DeleteRequest(const std::string& id) override { calls.push_back("DeleteRequest " + id); }
    void InviteFriends() override {}

    std::vector<std::string> calls;
};

class FakeNotificationService : public NotificationService {
public:
    // Schedule fills this by position, so the fields must stay in the order of its braces; two
    // swapped strings would still compile.
    struct Scheduled {
        std::string key, text, action, extra;
        int number;
        int64_t fireTime;
    };
    void Init(Notifications*) override {}
    void Shutdown() override {}
    void Schedule(const std::string& key, const std::string& text, const std::string& action,
                  const std::string& extra, int number, int64_t fireTime) override {
        scheduled.push_back({key, text, action, extra, number, fireTime});
    }
    void Cancel(const std::string& key) override { cancelled.push_back(key); }
    void SetHandler(Handler h) override { handler = h; }

    std::vector<Scheduled> scheduled;
    std::vector<std::string> cancelled;
    Handler handler = nullptr;
};

class FakeAdProvider : public AdProvider {
public:
    // The log is held by reference and must outlive calls to the provider.
    explicit FakeAdProvider(std::vector<std::string>& log, std::string name)
        : log_(log), name_(std::move(name)) {}
    // The cast drops the fraction, so 16.0f logs as "a update 16".
    void Update(float ms) override { log_.push_back(name_ + " update " + std::to_string(int(ms))); }
    void ShowVideo() override { log_.push_back(name_ + " video"); }
    void ShowInterstitial() override { log_.push_back(name_ + " interstitial"); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};
