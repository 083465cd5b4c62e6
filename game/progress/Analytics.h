#pragma once
// Game progress: the analytics events of the game and the sinks they go to (none on the desktop).

#include <cstdint>
#include <string>
#include <vector>

struct ProductInfo;

// An analytics back end; none is registered on the desktop.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Init() = 0;
    virtual void ListEvent(int type, const std::vector<int32_t>& values) = 0;
    virtual void Event(int type, int32_t a, int32_t b) = 0;
    virtual void TextEvent(int type, const std::string& first, const std::string& second) = 0;
};

// Not owned; tests and platform layers add and remove them.
extern std::vector<AnalyticsSink*> AnalyticsSinks;
extern bool AnalyticsInitialized;

constexpr int AnalyticsMaxEvent = 45;

extern const char* const AnalyticsBoosterNames[17];
extern const char* const AnalyticsActionNames[6];
extern const char* const AnalyticsLevelEndNames[5];
extern const char* const AnalyticsPurchaseNames[3];

// Event types 0 to 45; a higher type is not delivered. Every report first initialises the sinks.
struct Analytics {
    static void Init();
    static void Event(int type, int32_t a, int32_t b);
    static void EventText(int type, const std::string& first, const std::string& second);
    // The list events that callers send directly (level ends: [level, progress, used]).
    static void ListEvent(int type, const std::vector<int32_t>& values);
    // (level, value) with the current level, or the furthest open one outside a level.
    static void LevelEvent(int type, int32_t value);
    // [level, value, price x 100 / 20 (at least 1; 0 for no price)].
    static void PurchaseEvent(int type, int32_t value, int32_t price);
    static void AchievementEvent(int id, int32_t points);
    // Text event 6 of a tracked store purchase: the shop item, then its product entry's title and
    // price as "title|price" (the item is its id already).
    static void StorePurchase(const std::string& item, const ProductInfo& info);
};

// The global number of the current level; 0 when none.
int CurrentGlobalLevelNumber();
// price x 100 / divisor in integer division, at least 1; 0 for a price of 0 or less.
int AnalyticsAmount(int64_t price, int divisor);
