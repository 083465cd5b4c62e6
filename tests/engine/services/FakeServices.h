#pragma once
#include <string>
#include <vector>

#include "engine/services/AdProvider.h"
#include "engine/services/SocialService.h"
#include "engine/services/StoreService.h"

// Providers that record what the facades hand them.
class FakeSocialService : public SocialService {
public:
    void Init(Facebook*) override {}
    void Shutdown() override {}
    void Login() override {}
    void Update() override {}
    bool HasSession() override { return false; }
    void FetchUserInfo() override {}
    void FetchFriends() override {}
    void FetchPicture(const std::string&, int) override {}
    void PostLink(const std::string&, const std::string&) override {}
    void SendRequest(const std::string& ids, const std::string& title, const std::string& message,
                     const std::string& data) override {
        // One request becomes one string, for example "7|a|b|c", so a list comparison checks the
        // number, order and content of requests.
        requests.push_back(ids + "|" + title + "|" + message + "|" + data);
    }
    void FetchRequests() override {}
    void DeleteRequest(const std::string&) override {}
    void InviteFriends() override {}

    std::vector<std::string> requests;
};

class FakeStoreService : public StoreService {
public:
    void Init() override {}
    void Shutdown() override {}
    void Update() override {}
    // Keeps the whole id list per call, so an empty query still counts as one.
    void GetProducts(const std::vector<std::string>& ids) override { asked.push_back(ids); }
    bool Purchase(const std::string& id) override {
        purchases.push_back(id);
        // Success here means that a false result seen by the caller came from elsewhere.
        return true;
    }

    std::vector<std::vector<std::string>> asked;
    std::vector<std::string> purchases;
};

class FakeAdProvider : public AdProvider {
public:
    FakeAdProvider(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    ~FakeAdProvider() override { log_.push_back(name_ + " deleted"); }
    void Update(float) override { log_.push_back(name_ + " update"); }
    void ShowVideo() override { log_.push_back(name_ + " video"); }
    void ShowInterstitial() override { log_.push_back(name_ + " interstitial"); }

private:
    // A reference to the caller's log, which must outlive the provider because the destructor
    // writes to it.
    std::vector<std::string>& log_;
    std::string name_;
};
