/*
 * Carries the game's side of the social network: replies come in through the overridden handlers,
 * and outgoing requests and the outscore link are built here. A login asks for the user, the
 * friends and the requests, and the friends reply leads on to one picture fetch per installed
 * friend, each answered through OnPicture. Outgoing requests take their texts from the request
 * type, and each type's name travels with the request so that it can be turned back into a type
 * later. Calls to ActiveSocialService are skipped while there is no service.
 */
#include "game/social/GameFacebook.h"

#include "engine/core/FileSystem.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/TextureManager.h"
#include "engine/services/Services.h"
#include "engine/services/SocialService.h"
#include "game/progress/LevelPack.h"
#include "game/progress/Settings.h"
#include "game/progress/Statistics.h"
#include "game/social/Player.h"
#include "game/social/SocialRequest.h"

// The strings are also localization key prefixes and the Data of a request, so changing one
// affects all three uses.
const char* const RequestTypeNames[3] = {"sendenergy", "askenergy", "sendbooster"};
GameFacebook GameFacebookInstance;
// BuildOutscoreLink adds the slash after it, so the address has none at its end.
std::string OutscorePageAddress = "https://www.tamberlinworks.com/vexmoorglen";

namespace {

struct RequestTexts {
    std::string name;
    std::string title;
    std::string message;
};

// The service takes UTF-8.
RequestTexts TextsFor(int requestType) {
    RequestTexts texts;
    // An unknown type leaves the name empty, which both senders test before doing anything. Type 1
    // gives the keys "askenergy_request_title" and "askenergy_request_message".
    if (requestType < 0 || requestType > 2) return texts;
    texts.name = RequestTypeNames[requestType];
    texts.title = WideToUtf8(Localize(texts.name + "_request_title"));
    texts.message = WideToUtf8(Localize(texts.name + "_request_message"));
    return texts;
}

}  // namespace

int RequestTypeFromName(const std::string& name) {
    for (int type = 0; type < 3; ++type)
        if (name == RequestTypeNames[type]) return type;
    return RequestType::None;
}

void GameFacebook::OnLogin() {
    if (!ActiveSocialService) return;
    ActiveSocialService->FetchUserInfo();
    ActiveSocialService->FetchFriends();
    ActiveSocialService->FetchRequests();
}

void GameFacebook::OnUserInfo(const std::string& json) {
    ParseUserJson(json);
    StatisticsInstance.FBConnected = 1;
}

void GameFacebook::OnFriends(const std::string& json) {
    ParseFriendsJson(json);
    if (!ActiveSocialService) return;
    // The service may answer at once; the ids are taken before any answer changes the list.
    std::vector<std::string> ids;
    for (const auto& player : InstalledFriends) ids.push_back(player->Id);
    for (const std::string& id : ids) ActiveSocialService->FetchPicture(id, FriendPictureSize);
}

void GameFacebook::OnPicture(const std::string& userId, const uint8_t* bytes, size_t count) {
    // FF D8 are the first two bytes of a JPEG; the count is tested first so that neither byte is
    // read past the end.
    if (!bytes || count < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return;
    // The id becomes a file name in the save folder.
    const std::string name = FriendPictureName(userId);
    if (name.empty()) return;
    // The texture is made after the file is written and under the same name, which is how
    // MessagesScene::RowAvatar finds it.
    if (FileSystemInstance.GetSaveRoot().WriteFile(name, bytes, count)) GetOrCreateTexture(name);
}

void GameFacebook::OnRequestSent(const std::string& requestTypeName) {
    StatisticsInstance.OnRequestSent(RequestTypeFromName(requestTypeName));
}

void GameFacebook::OnRequests(const std::string& json) {
    ParseRequestsJson(json);
}

void GameFacebook::OnScores(const std::string& json) {
    ParseScoresJson(json);
}

void GameFacebook::PostOutscore(int packIndex, int levelIndex, int friendsPassed) {
    const int level = GlobalLevelNumber(GetLevelPack(packIndex), levelIndex);
    const std::u16string title = Localize("level") + u" " + StringToWide(std::to_string(level));
    // The title is turned into UTF-8 and then URL-encoded here, because BuildOutscoreLink inserts
    // it as it stands and a raw "&" would end the parameter.
    const std::string link = BuildOutscoreLink(UrlEncode(WideToUtf8(title)), friendsPassed);
    if (ActiveSocialService) ActiveSocialService->PostLink(UserId(), link);
}

std::string BuildOutscoreLink(const std::string& encodedTitle, int friendCount) {
    return OutscorePageAddress + "/outscore_friends.php?title=" + encodedTitle +
           "&friends=" + std::to_string(friendCount);
}

void SendGameRequest(const std::string& friendId, int requestType) {
    const RequestTexts texts = TextsFor(requestType);
    if (texts.name.empty()) return;
    if (ActiveSocialService)
        ActiveSocialService->SendRequest(friendId, texts.title, texts.message, texts.name);
    // The timer is kept in the friend's record, so an id without one gets no timer and nothing is
    // saved.
    if (Player* player = FindFriend(friendId)) {
        player->StartRequestTimer(requestType);
        SavePlayers();
    }
}

void SendGameRequestToMany(const std::vector<std::string>& friendIds, int requestType) {
    const RequestTexts texts = TextsFor(requestType);
    if (texts.name.empty()) return;
    GameFacebookInstance.SendRequest(friendIds, texts.title, texts.message, texts.name);
    StartGameRequestTimers(friendIds, requestType);
}
