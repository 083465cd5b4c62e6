/*
 * Checks the thin layer between the game and its network services by putting recording fakes
 * behind it. A facade call ends in a fake or in the warning box handler, each of which writes one
 * line to a shared log that the test compares. The active services and the store lists are
 * globals, so TearDown removes the providers and empties the lists after every test. A test that
 * sets no service checks what the facade does alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/AdHost.h"
#include "engine/services/AdProvider.h"
#include "engine/services/Facebook.h"
#include "engine/services/Services.h"
#include "engine/services/SocialService.h"
#include "engine/services/Store.h"
#include "engine/services/StoreService.h"
#include "engine/services/WarningBox.h"

namespace {

std::vector<std::string> Calls;

void RecordBox(const std::u16string& title, const std::u16string& message) {
    // Each UTF-16 unit is narrowed to one char, which is enough for the plain ASCII keys that
    // serve as texts here.
    Calls.push_back("box " + std::string(title.begin(), title.end()) + " / " +
                    std::string(message.begin(), message.end()));
}

class RequestRecorder : public SocialService {
public:
    void Init(Facebook*) override {}
    void Shutdown() override {}
    void Login() override {}
    void Update() override {}
    // The request test still expects its call to arrive, so the facade passes a request on without
    // a session.
    bool HasSession() override { return false; }
    void FetchUserInfo() override {}
    void FetchFriends() override {}
    void FetchPicture(const std::string&, int) override {}
    void PostLink(const std::string&, const std::string&) override {}
    void SendRequest(const std::string& ids, const std::string& title, const std::string& message,
                     const std::string& data) override {
        Calls.push_back(ids + "|" + title + "|" + message + "|" + data);
    }
    void FetchRequests() override {}
    void DeleteRequest(const std::string&) override {}
    void InviteFriends() override {}
};

class ProductsRecorder : public StoreService {
public:
    void Init() override {}
    void Shutdown() override {}
    void Update() override {}
    // Records only how many ids were asked for and adds no product, so what a refresh leaves in
    // the lists comes from the store code itself.
    void GetProducts(const std::vector<std::string>& ids) override {
        Calls.push_back("get " + std::to_string(ids.size()));
    }
    bool Purchase(const std::string& id) override {
        Calls.push_back("buy " + id);
        return true;
    }
};

class FacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calls.clear();
        SetWarningBoxHandler(RecordBox);
    }
    void TearDown() override {
        SetWarningBoxHandler(nullptr);
        DeleteServiceProviders();
        // The id slots are emptied in place rather than removed, because a slot's position is what
        // ties an id to its amount.
        for (std::string& id : Store::StoreProductIds) id.clear();
        for (std::string& id : Store::StoreAmountProductIds) id.clear();
        Store::Products.clear();
        Store::Offers.clear();
    }
};

using Log = std::vector<std::string>;

TEST_F(FacadeTest, CheckNetworkShowsTheBoxOnceAndAnswersFalse) {
    EXPECT_FALSE(CheckNetwork());
    // Without string tables the keys are the texts.
    EXPECT_EQ(Calls, Log{"box nonetwork_title / nonetwork_message"});
}

// The seam tests use to reach the network-bound paths: its answer, and no box.
TEST_F(FacadeTest, ANetworkCheckHandlerAnswersInsteadOfTheBox) {
    const struct {
        NetworkCheckHandler handler;
        bool answer;
        size_t boxes;
    } cases[] = {{[] { return true; }, true, 0}, {[] { return false; }, false, 0}, {nullptr, false, 1}};
    for (const auto& c : cases) {
        Calls.clear();
        SetNetworkCheckHandler(c.handler);
        EXPECT_EQ(CheckNetwork(), c.answer);
        EXPECT_EQ(Calls.size(), c.boxes);
    }
    SetNetworkCheckHandler(nullptr);
}

TEST_F(FacadeTest, SendRequestJoinsTheIdsWithoutSpaces) {
    Facebook facebook;
    facebook.SendRequest({"11", "22", "33"}, "t", "m", "d");
    // With no active service the request is dropped without a box or any other call.
    EXPECT_TRUE(Calls.empty());
    ActiveSocialService = new RequestRecorder;
    facebook.SendRequest({"11", "22", "33"}, "t", "m", "d");
    EXPECT_EQ(Calls, Log{"11,22,33|t|m|d"});
}

TEST_F(FacadeTest, ProductsAndOffersStaySortedById) {
    for (const char* id : {"gold_c", "gold_a", "bigoffer", "Offer1", "gold_b"})
        Store::AddProduct({id, "T", "1"});
    std::vector<std::string> products, offers;
    for (const Product& p : Store::Products) products.push_back(p.id);
    for (const Product& p : Store::Offers) offers.push_back(p.id);
    // An id containing "offer" in any case goes to the offers, and the others go to the products.
    // Sorting does respect case, so "Offer1" comes before "bigoffer", capitals being lower in byte
    // order.
    EXPECT_EQ(products, (Log{"gold_a", "gold_b", "gold_c"}));
    EXPECT_EQ(offers, (Log{"Offer1", "bigoffer"}));
    EXPECT_EQ(Store::Products[0].title, u"T");
}

TEST_F(FacadeTest, RefreshWithEmptyIdsLeavesBothListsEmptyEvenWithAService) {
    ActiveStoreService = new ProductsRecorder;
    Store::InitAmounts();
    // An entry left from an earlier refresh, which must be gone even though nothing new replaces
    // it.
    Store::Products.push_back(Product{"stale", u"", u"", false});
    Store::RefreshProducts();
    EXPECT_TRUE(Store::Products.empty());
    EXPECT_TRUE(Store::Offers.empty());
    EXPECT_EQ(Calls, Log{"get 0"});
}

TEST_F(FacadeTest, RefreshListsTheAmountProductsWithTheirAmountsAsPrices) {
    Store::InitAmounts();
    Store::StoreAmountProductIds[1] = "coins_small";
    Store::StoreAmountProductIds[3] = "coins_offer";
    Store::RefreshProducts();
    ASSERT_EQ(Store::Products.size(), 1u);
    // The price comes from the slot: slot 1 stands for 99 and slot 3 for 399. The slots without an
    // id are passed over, which is why each list holds a single entry.
    EXPECT_EQ(Store::Products[0].price, u"99");
    ASSERT_EQ(Store::Offers.size(), 1u);
    EXPECT_EQ(Store::Offers[0].price, u"399");
}

TEST_F(FacadeTest, PurchaseWithoutAServiceFails) {
    EXPECT_FALSE(Store::Purchase(Product{"x", u"", u"", false}));
    ActiveStoreService = new ProductsRecorder;
    EXPECT_TRUE(Store::Purchase(Product{"x", u"", u"", false}));
    // The first attempt returned false and left no entry. The second returns the answer of the
    // service.
    EXPECT_EQ(Calls, Log{"buy x"});
}

class Provider : public AdProvider {
public:
    explicit Provider(std::string name) : name_(std::move(name)) {}
    void Update(float) override { Calls.push_back("update " + name_); }
    void ShowVideo() override { Calls.push_back("video " + name_); }
    void ShowInterstitial() override { Calls.push_back("interstitial " + name_); }

private:
    std::string name_;
};

TEST_F(FacadeTest, AdHostAsksTheFirstReadyProvider) {
    AdHost host;
    host.ShowVideo();
    EXPECT_TRUE(Calls.empty());
    auto* a = new Provider("a");
    auto* b = new Provider("b");
    auto* c = new Provider("c");
    // Both b and c are ready for a video, and b wins by standing earlier in the list. Provider a
    // is passed over there, yet serves the interstitial, since readiness is kept per kind of ad.
    b->videoReady = c->videoReady = true;
    a->interstitialReady = true;
    host.providers = {a, b, c};
    host.ShowVideo();
    host.ShowInterstitial();
    // Updates go to every provider in list order, whether or not it has an ad ready.
    host.UpdateProviders(16.0f);
    EXPECT_EQ(Calls, (Log{"video b", "interstitial a", "update a", "update b", "update c"}));
    Calls.clear();
    host.OnNoVideo();
    EXPECT_EQ(Calls, Log{"box no_video_title / no_video_message"});
}

}  // namespace
