#pragma once
#include <string>

// The notification provider's callback object; the service is ActiveNotificationService
// (Services.h), null on the desktop.
class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void OnNotification(const std::string& /*key*/, const std::string& /*payload*/) {}
};

// The game's callback object, handed to the service at loading; never null.
extern Notifications* GameNotificationsObject;
