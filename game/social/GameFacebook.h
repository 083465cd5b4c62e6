#pragma once
// Game social: the game's receiver of the social network's replies, and the request type names.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/Facebook.h"

// Indexed by RequestType.
extern const char* const RequestTypeNames[3];
// Exact match, else RequestType::None.
int RequestTypeFromName(const std::string& name);

// The game's receiver of the social network's replies.
class GameFacebook : public Facebook {
public:
    void OnLogin() override;
    void OnUserInfo(const std::string& json) override;
    void OnFriends(const std::string& json) override;
    // JPEG data only, stored as the id + ".jpg" in the save folder.
    void OnPicture(const std::string& userId, const uint8_t* bytes, size_t count) override;
    void OnRequestSent(const std::string& requestTypeName) override;
    void OnRequests(const std::string& json) override;
    void OnScores(const std::string& json) override;

    // The story of friends passed on a level.
    void PostOutscore(int packIndex, int levelIndex, int friendsPassed);
};

extern GameFacebook GameFacebookInstance;

// The side, in pixels, of every friend's picture asked of the social service.
constexpr int FriendPictureSize = 200;

// Sends with localized texts (when a service exists) and starts an installed friend's timer.
void SendGameRequest(const std::string& friendId, int requestType);
void SendGameRequestToMany(const std::vector<std::string>& friendIds, int requestType);

// The game's page, an absolute https address ending in "/vexmoorglen"; set with the deployment.
extern std::string OutscorePageAddress;
std::string BuildOutscoreLink(const std::string& encodedTitle, int friendCount);
