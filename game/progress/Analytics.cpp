/*
 * Hands game events to every registered sink, after a one-time Init of the sinks. Event, EventText
 * and ListEvent drop types outside 0 to AnalyticsMaxEvent, and the more specific reports are built
 * on these three. Level reports get their global level number from the level packs, and prices are
 * scaled by AnalyticsAmount before they are sent. Null entries in the sink list are skipped.
 */
#include "game/progress/Analytics.h"

#include <algorithm>
#include <climits>

#include "engine/services/Store.h"
#include "game/progress/LevelPack.h"
#include "game/progress/Settings.h"

std::vector<AnalyticsSink*> AnalyticsSinks;
bool AnalyticsInitialized = false;

// The sizes of these name tables are repeated in the header and must change together with it; a
// table with fewer strings than its size would end in null pointers.
const char* const AnalyticsBoosterNames[17] = {"NONE",
                                               "START_2_RAINBOWS",
                                               "START_2_FIREBALLS",
                                               "START_2_LIGHTNINGS",
                                               "FIREBALL_CHAIN_5",
                                               "FIREBALL_5X5",
                                               "FILEBALL_TILES_18",
                                               "MEGA",
                                               "LIGHTNING_TILES_6",
                                               "START_2_RAIN_2_FIRE",
                                               "RAINBOW_SCORE_5300",
                                               "RAINBOW_SCORE_4500",
                                               "LIGHTNING_H_W",
                                               "FIREBALL_TILES_21",
                                               "TILE_SCORE_125",
                                               "FROM_FRIENDS",
                                               "SLOW_OBSTACLES_X2"};
const char* const AnalyticsActionNames[6] = {"SHUFFLE_FIELD", "CHANGE_GRAVITY", "SHOW_FIELD",
                                             "SKIP_LEVEL",    "DETONATE",       "ADD_FIREBALL"};
const char* const AnalyticsLevelEndNames[5] = {"OUT_OF_MOVES", "OUT_OF_TIME", "EXIT_TO_MAP", "RESTART_LEVEL",
                                               "NO_POSSIBLE_MOVES"};
const char* const AnalyticsPurchaseNames[3] = {"EXTRA_MOVES", "EXTRA_TIME", "ENERGY_REFILL"};

namespace {

bool Delivered(int type) {
    return type >= 0 && type <= AnalyticsMaxEvent;
}

}  // namespace

int CurrentGlobalLevelNumber() {
    return GlobalLevelNumber(GetLevelPack(CurrentPackIndex), CurrentLevelNumber - 1);
}

// The product is taken in 64 bits, so an int price cannot overflow it. A price of 7 with divisor
// 20 gives 35; 10 with divisor 4000 divides to 0 and is raised to 1, so a real price never reads
// as free.
int AnalyticsAmount(int64_t price, int divisor) {
    if (price <= 0 || divisor <= 0) return 0;
    return int(std::clamp<int64_t>(price * 100 / divisor, 1, INT_MAX));
}

void Analytics::Init() {
    if (AnalyticsInitialized) return;
    for (AnalyticsSink* sink : AnalyticsSinks)
        if (sink) sink->Init();
    // Set even when the list is empty, so sinks have to be registered before the first report to
    // get their Init from here.
    AnalyticsInitialized = true;
}

void Analytics::Event(int type, int32_t a, int32_t b) {
    Init();
    if (!Delivered(type)) return;
    for (AnalyticsSink* sink : AnalyticsSinks) {
        if (!sink) continue;
        sink->Event(type, a, b);
        // Two events have a text companion, sent to the same sink straight after the main event:
        // type 8 with a = 1 adds 21, type 9 with a = 6 adds 22.
        if (type == 8 && a == 1) sink->TextEvent(21, "", "");
        if (type == 9 && a == 6) sink->TextEvent(22, "", "");
    }
}

void Analytics::EventText(int type, const std::string& first, const std::string& second) {
    Init();
    if (!Delivered(type)) return;
    for (AnalyticsSink* sink : AnalyticsSinks)
        if (sink) sink->TextEvent(type, first, second);
}

void Analytics::ListEvent(int type, const std::vector<int32_t>& values) {
    Init();
    if (!Delivered(type)) return;
    for (AnalyticsSink* sink : AnalyticsSinks)
        if (sink) sink->ListEvent(type, values);
}

void Analytics::LevelEvent(int type, int32_t value) {
    int level = CurrentGlobalLevelNumber();
    if (level == 0) {
        // Outside a level the number is 0 and the last open level stands in. If the lookup leaves
        // the pack at -1, GetLevelPack gives null and the number stays 0.
        int pack = -1, index = 0;
        GetLastOpenLevelIndices(pack, index);
        level = GlobalLevelNumber(GetLevelPack(pack), index);
    }
    Event(type, level, value);
}

void Analytics::PurchaseEvent(int type, int32_t value, int32_t price) {
    ListEvent(type, {CurrentGlobalLevelNumber(), value, AnalyticsAmount(price, 20)});
}

void Analytics::AchievementEvent(int id, int32_t points) {
    Init();
    // Event 30 carries the achievement id where level events carry the level number, so it goes to
    // the sinks directly; event 31 then repeats the points with the level.
    for (AnalyticsSink* sink : AnalyticsSinks)
        if (sink) sink->Event(30, id, points);
    LevelEvent(31, points);
}

void Analytics::StorePurchase(const std::string& item, const ProductInfo& info) {
    EventText(6, item, info.title + "|" + info.price);
}
