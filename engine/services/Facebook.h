#pragma once
// Engine services: the callback objects of the social network and notifications, which the game fills.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The social network's callbacks; the game's GameFacebook overrides what it reads. Calls go to
// ActiveSocialService, which stays null on the desktop.
class Facebook {
public:
    virtual ~Facebook() = default;
    virtual void OnLogin() {}
    virtual void OnUserInfo(const std::string& /*json*/) {}
    virtual void OnFriends(const std::string& /*json*/) {}
    virtual void OnPicture(const std::string& /*userId*/, const uint8_t* /*bytes*/, size_t /*count*/) {}
    virtual void OnRequestSent(const std::string& /*requestTypeName*/) {}
    virtual void OnRequests(const std::string& /*json*/) {}
    virtual void OnScores(const std::string& /*json*/) {}

    // The ids joined with "," (no spaces); nothing without a social-network service.
    void SendRequest(const std::vector<std::string>& recipientIds, const std::string& title,
                     const std::string& message, const std::string& data);
};

// Local notifications' callbacks; the game's GameNotifications overrides them.
class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void OnNotification(const std::string& /*key*/, const std::string& /*text*/) {}
};
