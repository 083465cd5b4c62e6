/*
 * Supplies a default callback object that ignores notifications until the pointer is replaced.
 */
#include "engine/services/Notifications.h"

namespace {

Notifications baseNotifications;

}  // namespace

Notifications* GameNotificationsObject = &baseNotifications;
