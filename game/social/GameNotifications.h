#pragma once
// Game social: the game's local notifications and their keys.

#include <cstdint>
#include <string>

#include "engine/services/Facebook.h"

struct NotificationType {
    enum : int32_t { EnergyFull = 0, BoosterFull = 1, Ping1 = 2, Ping2 = 3, Outscored = 4, Count = 5 };
};

// Indexed by NotificationType.
extern const char* const NotificationKeys[NotificationType::Count];

// The outscore message and the key it would go under; nothing sends it here.
struct OutscoreMessage {
    std::string Key;
    std::string Text;
};

// The game's local notifications: reminders, and when energy or boosters from friends are full.
class GameNotifications : public Notifications {
public:
    // Nothing for a type above 4; else scheduled delaySeconds from now when a service exists.
    static void Schedule(int type, int64_t delaySeconds);
    // On: the reminders, the booster and energy notifications that apply, then the handler.
    // Off: every key cancelled.
    static void ScheduleAll(bool on);
    // The two reminders and the handler, as the map and the booster selection resume.
    static void ScheduleReminders();
    // The level start spent energy: "energyfull" when the energy is not full.
    static void ScheduleEnergyFull();
    // After a booster from friends was spent: "boosterfull" when a timer runs.
    static void ScheduleBoosterFull();
    // The handler given to the service; the key is not used.
    static void OnLocalNotification(const std::string& key);
    static void SetHandler();
    // Seconds until the energy is full again; 0 or less when it is full.
    static int64_t EnergyFullDelay();
    static OutscoreMessage MakeOutscoreText(int levelNumber);
};

extern GameNotifications GameNotificationsInstance;
