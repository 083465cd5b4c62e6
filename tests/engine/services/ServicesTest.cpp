/*
 * Checks the order in which the global services are shut down and then deleted. Four local fakes
 * write their Shutdown calls and destructors to one shared list, and the tests compare that list
 * with the expected sequence. ShutdownServices leaves the objects alive in their slots;
 * DeleteServiceProviders frees them and sets the slots to null.
 */
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/GameServices.h"
#include "engine/services/NotificationService.h"
#include "engine/services/SocialService.h"
#include "engine/services/StoreService.h"

namespace {

// Shared by both tests and the fakes, so a test clears it before the step it checks.
std::vector<std::string> Calls;

class FakeSocial : public SocialService {
public:
    ~FakeSocial() override { Calls.push_back("delete social"); }
    void Init(Facebook*) override {}
    void Shutdown() override { Calls.push_back("social shutdown"); }
    void Login() override {}
    void Update() override {}
    bool HasSession() override { return false; }
    void FetchUserInfo() override {}
    void FetchFriends() override {}
    void FetchPicture(const std::string&, int) override {}
    void PostLink(const std::string&, const std::string&) override {}
    void SendRequest(const std::string&, const std::string&, const std::string&,
                     const std::string&) override {}
    void FetchRequests() override {}
    void DeleteRequest(const std::string&) override {}
    void InviteFriends() override {}
};

class FakeNotifications : public NotificationService {
public:
    ~FakeNotifications() override { Calls.push_back("delete notifications"); }
    void Init(Notifications*) override {}
    void Shutdown() override { Calls.push_back("notifications shutdown"); }
    void Schedule(const std::string&, const std::string&, const std::string&, const std::string&, int,
                  int64_t) override {}
    void Cancel(const std::string&) override {}
    void SetHandler(Handler) override {}
};

class FakeStore : public StoreService {
public:
    ~FakeStore() override { Calls.push_back("delete store"); }
    void Init() override {}
    void Shutdown() override { Calls.push_back("store shutdown"); }
    void Update() override {}
    void GetProducts(const std::vector<std::string>&) override {}
    bool Purchase(const std::string&) override { return false; }
};

// Records its deletion only, which is why it has no entry in the expected shutdown log.
class FakeGameServices : public GameServices {
public:
    ~FakeGameServices() override { Calls.push_back("delete game services"); }
    void Init(bool) override {}
};

using Log = std::vector<std::string>;

// Both functions must accept empty slots, as no service is installed here.
TEST(ServicesTest, WithoutProvidersShutdownAndDeleteDoNothing) {
    Calls.clear();
    ShutdownServices();
    DeleteServiceProviders();
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(ActiveSocialService, nullptr);
}

TEST(ServicesTest, ShutdownInOrderThenDeleteClearsTheSlots) {
    Calls.clear();
    // The slots take ownership: the test never deletes these objects itself.
    ActiveSocialService = new FakeSocial;
    ActiveNotificationService = new FakeNotifications;
    ActiveStoreService = new FakeStore;
    ActiveGameServices = new FakeGameServices;
    ShutdownServices();
    // No "delete" entry may appear yet, so shutdown must not free anything.
    EXPECT_EQ(Calls, (Log{"notifications shutdown", "social shutdown", "store shutdown"}));
    Calls.clear();
    DeleteServiceProviders();
    // Deletion has its own order, with the store first and notifications last. It is not the
    // shutdown order, nor its exact reverse. An added service needs a place in both lists.
    EXPECT_EQ(Calls, (Log{"delete store", "delete game services", "delete social", "delete notifications"}));
    EXPECT_EQ(ActiveSocialService, nullptr);
    EXPECT_EQ(ActiveNotificationService, nullptr);
    EXPECT_EQ(ActiveStoreService, nullptr);
    EXPECT_EQ(ActiveGameServices, nullptr);
}

}  // namespace
