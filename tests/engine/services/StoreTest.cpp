/*
 * Tests the static Store: its amount table, the split of products and offers, refreshing, buying
 * and purchase tracking. The store's data lives in static members, so the fixture wipes the ids,
 * lists, map, tracker and service after each test. StoreAmounts is left as it is; tests that
 * depend on it call InitAmounts first.
 */
#include "engine/services/Store.h"

#include <gtest/gtest.h>

#include "engine/services/Services.h"
#include "tests/engine/services/FakeServices.h"

namespace {

class StoreTest : public testing::Test {
protected:
    void TearDown() override {
        // The id arrays have a fixed size, so their entries are emptied in place.
        for (std::string& id : Store::StoreProductIds) id.clear();
        for (std::string& id : Store::StoreAmountProductIds) id.clear();
        Store::Products.clear();
        Store::Offers.clear();
        Store::ProductInfoMap.clear();
        Store::SetPurchaseTracker(nullptr);
        delete ActiveStoreService;
        ActiveStoreService = nullptr;
    }
};

std::vector<std::string> Ids(const std::vector<Product>& list) {
    std::vector<std::string> ids;
    for (const Product& product : list) ids.push_back(product.id);
    return ids;
}

TEST_F(StoreTest, InitAmountsFillsTheTableAndForgetsProductInfo) {
    // A leftover entry, there to show that InitAmounts empties the map as well as filling the
    // table.
    Store::ProductInfoMap["gold_1"] = ProductInfo{"gold_1", "", ""};
    Store::InitAmounts();
    const int expected[Store::AmountCount] = {39,  99,   199,  399,   50,    275,
                                              600, 1650, 8000, 10500, 44000, 96000};
    for (int i = 0; i < Store::AmountCount; ++i) EXPECT_EQ(Store::StoreAmounts[i], expected[i]) << i;
    EXPECT_TRUE(Store::ProductInfoMap.empty());
}

TEST_F(StoreTest, OffersAndProductsAreSplitAndKeptSortedById) {
    // Ids containing "Offer" or "offer" go to Offers and the rest to Products. They are added out
    // of order, so the sorted result must come from AddProduct.
    const char* ids[] = {"gold_3", "SpecialOffer", "coins_1", "gold_1", "weekly_offer", "coins_9", "Offer"};
    for (const char* id : ids) Store::AddProduct(ProductInfo{id, "T\xc3\xa9", "1,99"});
    EXPECT_EQ(Ids(Store::Products), (std::vector<std::string>{"coins_1", "coins_9", "gold_1", "gold_3"}));
    // Byte order: capitals first.
    EXPECT_EQ(Ids(Store::Offers), (std::vector<std::string>{"Offer", "SpecialOffer", "weekly_offer"}));
    // The two UTF-8 bytes C3 A9 in the input become the single UTF-16 unit 00E9.
    EXPECT_EQ(Store::Products[0].title, u"T\u00e9");
    EXPECT_EQ(Store::Products[0].price, u"1,99");
    EXPECT_FALSE(Store::Products[0].flag);
}

TEST_F(StoreTest, RefreshWithEmptyIdsLeavesBothListsEmptyEvenWithAService) {
    auto* service = new FakeStoreService;
    ActiveStoreService = service;
    // Stale entries in both lists show that a refresh starts by dropping the old contents.
    Store::AddProduct(ProductInfo{"stale", "", ""});
    Store::AddProduct(ProductInfo{"stale_offer", "", ""});
    Store::InitAmounts();
    Store::RefreshProducts();
    EXPECT_TRUE(Store::Products.empty());
    EXPECT_TRUE(Store::Offers.empty());
    // The service is still asked once, with an empty list.
    ASSERT_EQ(service->asked.size(), 1u);
    EXPECT_TRUE(service->asked[0].empty());
}

TEST_F(StoreTest, RefreshBuildsProductsFromTheIdsWithAmounts) {
    Store::InitAmounts();
    // An id takes the amount of the same index: 0 gives 39, 2 gives 199 and 3 gives 399. After
    // sorting, gold_a from index 2 stands first, so Products[0] has the price 199.
    Store::StoreAmountProductIds[0] = "gold_b";
    Store::StoreAmountProductIds[2] = "gold_a";
    Store::StoreAmountProductIds[3] = "gold_offer";
    // This table feeds GetProductIds alone; "plain" appears in neither list after the refresh.
    Store::StoreProductIds[1] = "plain";
    std::vector<std::string> ids;
    Store::GetProductIds(ids);
    EXPECT_EQ(ids, std::vector<std::string>{"plain"});
    Store::RefreshProducts();
    ASSERT_EQ(Ids(Store::Products), (std::vector<std::string>{"gold_a", "gold_b"}));
    EXPECT_EQ(Store::Products[0].price, u"199");
    EXPECT_EQ(Store::Products[1].price, u"39");
    EXPECT_TRUE(Store::Products[0].title.empty());
    ASSERT_EQ(Ids(Store::Offers), std::vector<std::string>{"gold_offer"});
    EXPECT_EQ(Store::Offers[0].price, u"399");
}

TEST_F(StoreTest, PurchaseAnswersFalseWithoutAService) {
    Product product;
    product.id = "gold_1";
    EXPECT_FALSE(Store::Purchase(product));
    auto* service = new FakeStoreService;
    ActiveStoreService = service;
    EXPECT_TRUE(Store::Purchase(product));
    EXPECT_EQ(service->purchases, std::vector<std::string>{"gold_1"});
}

// At namespace scope so that the tracker lambda can reach it without a capture.
std::vector<std::string> tracked;

TEST_F(StoreTest, TrackPurchaseCreatesTheEntryOnceAndReportsIt) {
    tracked.clear();
    Store::SetPurchaseTracker(
        [](const std::string& item, const ProductInfo& info) { tracked.push_back(item + "/" + info.price); });
    Store::TrackPurchase("gold_1");
    // TrackPurchase has created the entry with an empty price. Changing it shows that the second
    // call reports the stored entry instead of making a new one.
    Store::ProductInfoMap["gold_1"].price = "2";
    Store::TrackPurchase("gold_1");
    EXPECT_EQ(Store::ProductInfoMap.size(), 1u);
    EXPECT_EQ(tracked, (std::vector<std::string>{"gold_1/", "gold_1/2"}));
}

}  // namespace
