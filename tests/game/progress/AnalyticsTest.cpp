/*
 * Drives the reporting functions of Analytics and compares what reaches the sinks registered in
 * AnalyticsSinks. A test pushes a recording sink first, since a report made before that has nobody
 * to receive it, then calls Analytics and reads the sink's lists. Level and achievement reports
 * also depend on shared state: the packs, the saved progress and the current pack and level. The
 * last test enters through Store instead, whose purchase tracker leads back into Analytics.
 */
#include "game/progress/Analytics.h"

#include <tuple>

#include "engine/services/Store.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

// Each kind of report has its own list, so a test sees which route a report took. Text events keep
// only their type; their strings are dropped.
struct RecordingSink : AnalyticsSink {
    int inits = 0;
    std::vector<std::tuple<int, int, int>> events;
    std::vector<std::pair<int, std::vector<int32_t>>> lists;
    std::vector<int> texts;
    void Init() override { ++inits; }
    void ListEvent(int type, const std::vector<int32_t>& values) override {
        lists.emplace_back(type, values);
    }
    void Event(int type, int32_t a, int32_t b) override { events.emplace_back(type, a, b); }
    void TextEvent(int type, const std::string&, const std::string&) override { texts.push_back(type); }
};

class AnalyticsTest : public ProgressTest {
protected:
    // Six levels in each pack make the numbers across packs easy to follow: the second pack's
    // levels are 7 to 12.
    void AddPacks() {
        for (const char* name : {"level01", "level02"}) {
            auto pack = std::make_unique<LevelPack>();
            pack->Name = name;
            pack->LevelsNum = 6;
            LevelPacks.push_back(std::move(pack));
        }
    }
    RecordingSink sink;
};

TEST_F(AnalyticsTest, WithoutSinksOnlyTheFlagIsSet) {
    Analytics::Event(8, 1, 0);
    Analytics::PurchaseEvent(23, 201, 50);
    // The first report sets the flag even with no sink to initialise.
    EXPECT_TRUE(AnalyticsInitialized);
}

TEST_F(AnalyticsTest, InitialisesOnceOnFirstReport) {
    AnalyticsSinks.push_back(&sink);
    // This report already triggers Init, so the explicit call and the later event must not add a
    // second one.
    Analytics::EventText(0, "", "");
    Analytics::Init();
    Analytics::Event(3, 0, 0);
    EXPECT_EQ(sink.inits, 1);
    EXPECT_EQ(sink.texts, (std::vector<int>{0}));
}

TEST_F(AnalyticsTest, EventsAboveFortyFiveAreNotDelivered) {
    AnalyticsSinks.push_back(&sink);
    Analytics::Event(46, 1, 2);
    Analytics::EventText(46, "a", "b");
    Analytics::ListEvent(46, {1});
    Analytics::PurchaseEvent(46, 1, 1);
    // 45 is the highest type that gets through. The one event counted below is this one, which
    // shows that the limit itself is included.
    Analytics::Event(45, 1, 2);
    EXPECT_EQ(sink.events.size(), 1u);
    EXPECT_TRUE(sink.texts.empty());
    EXPECT_TRUE(sink.lists.empty());
}

TEST_F(AnalyticsTest, FirstAndSixthLevelsAddTheirTextEvents) {
    AnalyticsSinks.push_back(&sink);
    Analytics::Event(8, 1, 0);
    Analytics::Event(9, 6, 0);
    Analytics::Event(8, 6, 0);
    EXPECT_EQ(sink.texts, (std::vector<int>{21, 22}));
}

TEST_F(AnalyticsTest, LevelEventOutsideALevelUsesTheFurthestOpenLevel) {
    AnalyticsSinks.push_back(&sink);
    AddPacks();
    auto record = std::make_unique<LevelPackProgress>("level02", 6);
    // The third level of level02 is the furthest one open. No level is being played yet, so the
    // first report uses it: 6 levels of level01 plus 3 gives 9.
    record->Progress[2] = 1;
    SettingsInstance.Progress.push_back(std::move(record));
    Analytics::LevelEvent(31, 9);
    CurrentPackIndex = 0;
    CurrentLevelNumber = 4;
    // With a current level set, the saved record no longer matters: level 4 of the first pack is
    // reported as 4.
    Analytics::LevelEvent(31, 9);
    EXPECT_EQ(sink.events[0], std::make_tuple(31, 9, 9));
    EXPECT_EQ(sink.events[1], std::make_tuple(31, 4, 9));
}

TEST_F(AnalyticsTest, PurchaseAmounts) {
    AnalyticsSinks.push_back(&sink);
    // The amount is five times the price, so 50 gives 250. Zero and negative prices give 0, and a
    // product too large for an int stops at the largest int.
    struct Case {
        int price, amount;
    } cases[] = {{0, 0}, {-3, 0}, {1, 5}, {50, 250}, {2147483647, 2147483647}};
    for (const Case& c : cases) {
        // Emptied for each case, so that the single list checked below belongs to this price.
        sink.lists.clear();
        Analytics::PurchaseEvent(23, 205, c.price);
        ASSERT_EQ(sink.lists.size(), 1u);
        EXPECT_EQ(sink.lists[0].second, (std::vector<int32_t>{0, 205, c.amount})) << c.price;
    }
    // With 39 as the first argument the price is not multiplied: 4000 gives 1.
    EXPECT_EQ(AnalyticsAmount(39, 4000), 1);
}

TEST_F(AnalyticsTest, AchievementEventThenItsLevelEvent) {
    AnalyticsSinks.push_back(&sink);
    AddPacks();
    CurrentPackIndex = 1;
    CurrentLevelNumber = 2;
    Analytics::AchievementEvent(12, 150);
    // One call sends two events in a fixed order. The second carries the level across packs, 6 + 2
    // = 8, with the same last value as the first.
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0], std::make_tuple(30, 12, 150));
    EXPECT_EQ(sink.events[1], std::make_tuple(31, 8, 150));
}

}  // namespace

namespace {

// Keeps the strings that RecordingSink drops and ignores the other kinds of report.
struct TextRecordingSink : AnalyticsSink {
    std::vector<std::tuple<int, std::string, std::string>> texts;
    void Init() override {}
    void ListEvent(int, const std::vector<int32_t>&) override {}
    void Event(int, int32_t, int32_t) override {}
    void TextEvent(int type, const std::string& first, const std::string& second) override {
        texts.emplace_back(type, first, second);
    }
};

// The tracked purchase carries the shop item once and its entry's title and price, whether the
// entry was filled by the store or only created by the tracking.
TEST_F(AnalyticsTest, AStorePurchaseCarriesTheItemTitleAndPrice) {
    TextRecordingSink texts;
    AnalyticsSinks.push_back(&texts);
    Store::SetPurchaseTracker(Analytics::StorePurchase);
    Store::ProductInfoMap.clear();
    Store::ProductInfoMap["gold_small"] = {"gold_small", "Handful of gold", "0.99"};
    // Title and price are joined with a bar. An item without an entry still gets the bar, with
    // nothing on either side.
    const struct {
        const char* item;
        const char* second;
    } cases[] = {{"gold_small", "Handful of gold|0.99"}, {"gold_big", "|"}};
    for (const auto& c : cases) {
        texts.texts.clear();
        Store::TrackPurchase(c.item);
        ASSERT_EQ(texts.texts.size(), 1u) << c.item;
        EXPECT_EQ(texts.texts[0], std::make_tuple(6, std::string(c.item), std::string(c.second)));
    }
    // The tracker and the product map belong to Store, not to the fixture object, so they would
    // otherwise carry over into later tests.
    Store::SetPurchaseTracker(nullptr);
    Store::ProductInfoMap.clear();
}

}  // namespace
