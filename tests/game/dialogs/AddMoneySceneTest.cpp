/*
 * Drives the shop scene through a fake layout, hand-filled product lists and simulated clicks,
 * then checks the rows it builds and where a click leads. Products go into the static Store lists,
 * Open sets the tab and parent and runs one frame, and the scene turns the products into items
 * with buttons. The product lists, the active service and the warning handler are global, so the
 * fixture resets them around each test.
 */
#include "game/dialogs/AddMoneyScene.h"

#include "engine/services/Services.h"
#include "engine/services/StoreService.h"
#include "engine/services/WarningBox.h"
#include "engine/ui/Button.h"
#include "tests/game/dialogs/MenuTestSupport.h"

namespace {

// Stands in for the platform store and records what reaches it: a count of product requests and
// the ids of purchases. Tests create it with new, hand it to ActiveStoreService and do not delete
// it themselves; TearDown calls DeleteServiceProviders.
class FakeStore : public StoreService {
public:
    void Init() override {}
    void Shutdown() override {}
    void Update() override {}
    void GetProducts(const std::vector<std::string>&) override { ++requests; }
    bool Purchase(const std::string& id) override {
        purchases.push_back(id);
        return true;
    }
    int requests = 0;
    std::vector<std::string> purchases;
};

// Kept at namespace scope because the handler lambda captures nothing; SetUp sets it back to zero
// for each test.
int WarningBoxes = 0;

class ShopTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        WarningBoxes = 0;
        SetWarningBoxHandler([](const std::u16string&, const std::u16string&) { ++WarningBoxes; });
        // The product lists are static and outlive a test, so leftovers would add rows and break
        // the exact counts below.
        Store::Products.clear();
        Store::Offers.clear();
        SetShopLayout();
    }
    void TearDown() override {
        MenuTest::TearDown();
        // The counting handler goes once the scene is torn down, so later tests do not report into
        // this counter.
        SetWarningBoxHandler(nullptr);
        DeleteServiceProviders();
        Store::Products.clear();
        Store::Offers.clear();
    }

    // The sizes matter more than the places. mount_item is 100 high, which gives the row spacing
    // the tests expect, and button_video is 120 wide against 100 for button_buy, so a button's
    // width tells which control it came from.
    void SetShopLayout() {
        SetLayout(AddMoneySceneInstance, {{"common_mount", RectF(524, 268, 1524, 1268)},
                                          {"res_mount", RectF(900, 0, 1148, 100)},
                                          {"common_button_close", RectF(1400, 300, 1500, 400)},
                                          {"common_button_close_hl", RectF(1400, 300, 1500, 400)},
                                          {"button_request", RectF(900, 800, 1100, 900)},
                                          {"button_request_hl", RectF(900, 800, 1100, 900)},
                                          {"tab1_hl", RectF(600, 300, 800, 360)},
                                          {"tab2_hl", RectF(850, 300, 1050, 360)},
                                          {"mount_item", RectF(600, 480, 1400, 580)},
                                          {"button_buy", RectF(1200, 500, 1300, 560)},
                                          {"button_buy_hl", RectF(1200, 500, 1300, 560)},
                                          {"button_video", RectF(1190, 490, 1310, 570)},
                                          {"button_video_hl", RectF(1190, 490, 1310, 570)}});
    }

    void Add(const std::string& id) { Store::AddProduct(ProductInfo{id, "100", "$1"}); }

    // Tab and parent are set before the scene starts, because the parent is where the close button
    // leads. The single frame lets the scene update once before a test looks at it.
    void Open(bool goldTab) {
        AddMoneySceneInstance.GoldTab = goldTab;
        AddMoneySceneInstance.Parent = &map;
        StartScene(AddMoneySceneInstance);
        Frames(AddMoneySceneInstance, 1, 16.0f);
    }
    AddMoneyScene& Shop() { return AddMoneySceneInstance; }
    // Returns a pointer into the scene's own list, or null when the product has no row. Look the
    // item up again after a frame that may add rows instead of keeping the pointer.
    ShopItem* Item(const std::string& id) {
        for (ShopItem& item : Shop().items)
            if (item.ProductId == id) return &item;
        return nullptr;
    }
};

// The match is a case-sensitive search for "gold" or "Gold" anywhere in the id: "marigold" counts,
// "GOLD100" does not.
TEST_F(ShopTest, GoldProductsAreFoundByEitherSpelling) {
    const struct {
        const char* id;
        bool gold;
    } cases[] = {{"goldpack1", true}, {"MegaGoldPack", true}, {"marigold", true},
                 {"GOLD100", false},  {"coins500", false},    {"", false}};
    for (const auto& c : cases) EXPECT_EQ(IsGoldProduct(c.id), c.gold) << c.id;
}

// No product and no store service exist here, so a click on the request button must simply leave
// the list empty. The button belongs to the gold tab: it is hidden on the other one and shows
// after the switch and a frame.
TEST_F(ShopTest, WithoutAStoreTheGoldTabAsksForProducts) {
    Open(false);
    EXPECT_TRUE(Shop().items.empty());
    ASSERT_NE(Shop().requestButton, nullptr);
    EXPECT_FALSE(Shop().requestButton->visible);
    Click(Shop(), Shop().tab1Button);
    EXPECT_TRUE(Shop().GoldTab);
    Frames(Shop(), 1, 16.0f);
    EXPECT_TRUE(Shop().requestButton->visible);
    Click(Shop(), Shop().requestButton);
    Frames(Shop(), 1, 16.0f);
    EXPECT_TRUE(Shop().items.empty());
    Shop().DrawOverlay();
    Click(Shop(), Shop().tab2Button);
    EXPECT_FALSE(Shop().GoldTab);
    Click(Shop(), Shop().closeButton);
    EXPECT_EQ(PendingScene, &map);
}

// Six gold and two coin products give 4 + 2 = 6 items, since the limit counts per tab. Row i sits
// 100 * (i - 1) below the first, so gold4 is 300 lower than gold1.
TEST_F(ShopTest, EachTabListsAtMostFourProductsInCatalogueOrder) {
    for (int i = 1; i <= 6; ++i) Add("gold" + std::to_string(i));
    Add("coins1");
    Add("coins2");
    Open(true);
    ASSERT_EQ(Shop().items.size(), 6u);
    for (int i = 1; i <= 4; ++i) {
        ShopItem* item = Item("gold" + std::to_string(i));
        ASSERT_NE(item, nullptr) << i;
        EXPECT_FLOAT_EQ(item->Button->centre.y - Item("gold1")->Button->centre.y, 100.0f * (i - 1));
        EXPECT_TRUE(item->Button->visible);
    }
    EXPECT_EQ(Item("gold5"), nullptr);
    EXPECT_EQ(Item("gold6"), nullptr);
    // The other tab's rows start at the top again and stay hidden here.
    EXPECT_FLOAT_EQ(Item("coins1")->Button->centre.y, Item("gold1")->Button->centre.y);
    EXPECT_FALSE(Item("coins1")->Button->visible);
    EXPECT_FALSE(Shop().requestButton->visible);
    Shop().DrawOverlay();
}

// Compares button pointers, not positions, to show that a later product extends the list without
// rebuilding the existing row.
TEST_F(ShopTest, ProductsThatArriveLaterGetRowsAndOldRowsKeepTheirButtons) {
    Add("gold1");
    Open(true);
    ASSERT_EQ(Shop().items.size(), 1u);
    Button* first = Item("gold1")->Button;
    Add("gold2");
    Frames(Shop(), 1, 16.0f);
    ASSERT_EQ(Shop().items.size(), 2u);
    EXPECT_EQ(Item("gold1")->Button, first);
    EXPECT_FLOAT_EQ(Item("gold2")->Button->centre.y, first->centre.y + 100.0f);
}

// The store is present but the network is not, so the gold click raises one warning and no
// purchase is recorded. The coin click afterwards leaves the count at 1.
TEST_F(ShopTest, BuyingAsksForTheNetworkAndNeverReachesTheStoreWithoutOne) {
    auto* store = new FakeStore();
    ActiveStoreService = store;
    Add("gold1");
    Add("coins1");
    Open(true);
    Click(Shop(), Item("gold1")->Button);
    EXPECT_EQ(WarningBoxes, 1);
    EXPECT_TRUE(store->purchases.empty());
    Click(Shop(), Shop().tab2Button);
    Frames(Shop(), 1, 16.0f);
    Click(Shop(), Item("coins1")->Button);
    EXPECT_EQ(WarningBoxes, 1);
}

// The count covers opening as well as the click, so exactly one request may come from both
// together.
TEST_F(ShopTest, RequestAsksTheStoreAgain) {
    auto* store = new FakeStore();
    ActiveStoreService = store;
    Open(true);
    Click(Shop(), Shop().requestButton);
    EXPECT_EQ(store->requests, 1);
}

TEST_F(ShopTest, VideoItemsAreNeverBoughtHere) {
    Add("gold1");
    // The flag is set on the stored product before opening, because the row takes its kind and its
    // button from it. The width of 1310 - 1190 = 120 proves that the video control was used.
    Store::Products[0].flag = true;
    Open(true);
    ShopItem* item = Item("gold1");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsVideo);
    EXPECT_FLOAT_EQ(item->Button->size.x, 120.0f);
    Click(Shop(), item->Button);
    EXPECT_EQ(WarningBoxes, 0);
}

TEST_F(ShopTest, LeavingDropsEveryRow) {
    Add("gold1");
    Open(true);
    Shop().Suspend();
    EXPECT_TRUE(Shop().items.empty());
    EXPECT_EQ(Shop().closeButton, nullptr);
    // The element list is checked after its own Update, once the scene has let go of its buttons.
    GUIElementList::Update();
    EXPECT_TRUE(GUIElementList::Elements().empty());
}

// The panel is 1000 high and the bar 100, so on a screen 1000 high the panel gets 1000 - 100 =
// 900. The second load guards against taking the bar off again, which would give 800.
TEST_F(ShopTest, LowScreenShrinksThePanelUnderTheResourceBar) {
    SetScreen(2048, 1000);
    SetShopLayout();
    Shop().LoadLayout(true);
    EXPECT_FLOAT_EQ(Shop().FindControl("common_mount")->GetRect().GetHeight(), 900.0f);
    EXPECT_FLOAT_EQ(Shop().FindControl("res_mount")->GetRect().GetHeight(), 100.0f);
    // Laid out again at the same size, it keeps its size.
    Shop().LoadLayout(true);
    EXPECT_FLOAT_EQ(Shop().FindControl("common_mount")->GetRect().GetHeight(), 900.0f);
}

}  // namespace
