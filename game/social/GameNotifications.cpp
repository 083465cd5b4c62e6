/*
 * Schedules and cancels the game's local notifications and builds the outscore text. The public
 * schedulers work out a delay and pass it to Schedule, which turns it into an absolute time and a
 * localized message under the key of its type. Energy and booster notifications are skipped when
 * their delay is not above zero, while the two reminders are set for one and two days ahead.
 * Without an active service the scheduling calls do nothing.
 */
#include "game/social/GameNotifications.h"

#include <algorithm>

#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "engine/services/NotificationService.h"
#include "engine/services/Services.h"
#include "game/field/GameplayParams.h"
#include "game/progress/Settings.h"
#include "game/social/Player.h"

// Each key also names its text: "ping1" is shown with the string "notification_ping1".
const char* const NotificationKeys[NotificationType::Count] = {"energyfull", "boosterfull", "ping1", "ping2",
                                                               "outscored"};
GameNotifications GameNotificationsInstance;

namespace {

const int64_t OneDay = 86400;

struct Replacement {
    size_t at;
    std::u16string text;
};

// Both places are found in the localized text first, so a "%i" inside the name stays as it is.
void ReplaceFirstOfEach(std::u16string& text, const std::u16string& name, const std::u16string& number) {
    // Both positions are taken before the text changes. The later place is then replaced first, so
    // the earlier position still holds: in "%s passed %i" the places are 0 and 10, and 10 is
    // filled before 0. A missing mark is npos and is skipped.
    Replacement first{text.find(u"%s"), name};
    Replacement second{text.find(u"%i"), number};
    if (first.at != std::u16string::npos && second.at != std::u16string::npos && first.at > second.at)
        std::swap(first, second);
    for (const Replacement* r : {&second, &first})
        if (r->at != std::u16string::npos) text.replace(r->at, 2, r->text);
}

}  // namespace

void GameNotifications::Schedule(int type, int64_t delaySeconds) {
    if (type < 0 || type >= NotificationType::Count || !ActiveNotificationService) return;
    const std::string key = NotificationKeys[type];
    UnixTime now;
    now.SetNow();
    // The service takes a point in time, so the delay is added to the clock read just above.
    ActiveNotificationService->Schedule(key, WideToUtf8(Localize("notification_" + key)),
                                        WideToUtf8(Localize("notification_action")), std::string(), 0,
                                        now.seconds + delaySeconds);
}

void GameNotifications::ScheduleAll(bool on) {
    if (!on) {
        if (!ActiveNotificationService) return;
        // Cancelling goes by key, so this also covers the "outscored" key, which the branch below
        // does not schedule.
        for (const char* key : NotificationKeys) ActiveNotificationService->Cancel(key);
        return;
    }
    Schedule(NotificationType::Ping1, OneDay);
    Schedule(NotificationType::Ping2, 2 * OneDay);
    ScheduleBoosterFull();
    ScheduleEnergyFull();
    SetHandler();
}

void GameNotifications::ScheduleReminders() {
    Schedule(NotificationType::Ping1, OneDay);
    Schedule(NotificationType::Ping2, 2 * OneDay);
    SetHandler();
}

void GameNotifications::ScheduleEnergyFull() {
    const int64_t delay = EnergyFullDelay();
    if (delay > 0) Schedule(NotificationType::EnergyFull, delay);
}

void GameNotifications::ScheduleBoosterFull() {
    const int remaining = MaxBoosterFromFriendsRemaining();
    if (remaining > 0) Schedule(NotificationType::BoosterFull, remaining);
}

void GameNotifications::OnLocalNotification(const std::string& /*key*/) {}

void GameNotifications::SetHandler() {
    if (ActiveNotificationService) ActiveNotificationService->SetHandler(OnLocalNotification);
}

int64_t GameNotifications::EnergyFullDelay() {
    // Energy above the maximum counts as none missing.
    const int64_t missing = std::max(0, Gameplay.EnergyMaxValue - GetMoney(ResourceKind::Energy));
    if (missing == 0) return 0;
    const EnergyRefillTimer& timer = EnergyRefillTimerInstance;
    const int64_t refill = Gameplay.EnergyRefillTime;
    // A start after the clock counts as now: never more than one period.
    const int64_t left =
        timer.start.seconds > 0 ? refill - std::max<int64_t>(timer.now.seconds - timer.start.seconds, 0) : 0;
    // The running period brings the first missing unit and each further one takes a full period.
    // With 2 missing, a period of 1800 and 600 seconds gone, this is 1200 + 1800 = 3000. A timer
    // without a start adds nothing for the first unit.
    return left + (missing - 1) * refill;
}

OutscoreMessage GameNotifications::MakeOutscoreText(int levelNumber) {
    std::u16string text = Localize("notification_outscore");
    ReplaceFirstOfEach(text, GetUserDisplayName(), StringToWide(std::to_string(levelNumber)));
    return {NotificationKeys[NotificationType::Outscored], WideToUtf8(text)};
}
