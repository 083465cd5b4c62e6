#pragma once
// Engine services: the interface of the social network (none on the desktop).

#include <string>

class Facebook;

// The social network behind the game's Facebook object. No provider exists on the desktop;
// the game checks ActiveSocialService before every call. Answers come back through the
// callbacks object on the main thread (or through the main-thread queue).
class SocialService {
public:
    virtual ~SocialService() = default;
    virtual void Init(Facebook* callbacks) = 0;
    virtual void Shutdown() = 0;
    // Completion arrives as Facebook::OnLogin.
    virtual void Login() = 0;
    // Every frame while the map or the energy refill scene is current.
    virtual void Update() = 0;
    // True when the player is signed in already.
    virtual bool HasSession() = 0;
    // Answered by Facebook::OnUserInfo and Facebook::OnFriends with JSON text.
    virtual void FetchUserInfo() = 0;
    virtual void FetchFriends() = 0;
    // Answered by Facebook::OnPicture with the picture bytes (JPEG expected).
    virtual void FetchPicture(const std::string& userId, int size) = 0;
    virtual void PostLink(const std::string& targetUserId, const std::string& link) = 0;
    // recipientIds joined by ","; answered by Facebook::OnRequestSent with the request type name.
    virtual void SendRequest(const std::string& recipientIds, const std::string& title,
                             const std::string& message, const std::string& data) = 0;
    // Answered by Facebook::OnRequests with JSON text.
    virtual void FetchRequests() = 0;
    virtual void DeleteRequest(const std::string& requestId) = 0;
    virtual void InviteFriends() = 0;
};
