#pragma once
#include <string>
#include <vector>

// The social-network provider's callback object. The service itself is ActiveSocialService
// (Services.h), null on the desktop; the game's subclass handles the answers.
class Facebook {
public:
    virtual ~Facebook() = default;

    virtual void OnLogin() {}
    virtual void OnUserInfo(const std::string& /*json*/) {}
    virtual void OnFriends(const std::string& /*json*/) {}
    virtual void OnPicture(const std::string& /*userId*/, const unsigned char* /*bytes*/, int /*count*/) {}
    virtual void OnRequestSent(const std::string& /*requestType*/) {}
    virtual void OnRequests(const std::string& /*json*/) {}
    virtual void ReservedCallback1() {}
    virtual void ReservedCallback2(int /*value*/) {}
    virtual void OnScores(const std::string& /*json*/) {}

    // The ids joined by "," (no spaces) go to the service with the three texts; nothing without one.
    void SendRequest(const std::vector<std::string>& recipientIds, const std::string& title,
                     const std::string& message, const std::string& data);
};

// The game's callback object, handed to the service at loading; the game points it at its own
// subclass at start-up. Never null.
extern Facebook* GameFacebookObject;

std::string JoinRecipientIds(const std::vector<std::string>& ids);
