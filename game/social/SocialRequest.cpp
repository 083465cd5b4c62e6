/*
 * Keeps one list, SocialRequests, holding both the requests received from the network and the
 * local rows for asking or inviting friends. A row's kind is not stored: a non-empty Id means
 * received, and otherwise To decides, an invitable friend making an invite row and anyone else an
 * ask row. Parsing a reply adds the received requests and then completes the ask rows, while
 * invite rows are rebuilt separately. Accepting a request applies its effect but leaves the entry
 * in the list, and RemoveRequest takes it out.
 */
#include "game/social/SocialRequest.h"

#include <algorithm>

#include "engine/services/Services.h"
#include "engine/services/SocialService.h"
#include "game/progress/AchievementRegistry.h"
#include "game/progress/Settings.h"
#include "game/progress/Statistics.h"
#include "game/social/GameFacebook.h"
#include "game/social/Player.h"
#include "game/social/PlayerJson.h"

// The list owns its entries through pointers, so an address from FindRequest or AddAskRow survives
// growth of the vector and ends when that entry is erased.
std::vector<std::unique_ptr<SocialRequest>> SocialRequests;

namespace {

const char* const StatisticsFileName = "statistics.txt";

// Drops an element unless it is addressed to the user and has a string sender id and string data.
// To stays empty in the stored request, since the receiver is known to be the user.
void ReadRequestElement(const Json::Value& element) {
    const Json::Value* to = JsonMember(element, "to");
    if (!to || JsonText(JsonMember(*to, "id")) != UserId()) return;
    const Json::Value* from = JsonMember(element, "from");
    const Json::Value* fromId = from ? JsonMember(*from, "id") : nullptr;
    const Json::Value* data = JsonMember(element, "data");
    if (!fromId || !fromId->isString() || !data || !data->isString()) return;
    auto request = std::make_unique<SocialRequest>();
    request->Id = JsonText(JsonMember(element, "id"));
    request->From = fromId->asString();
    request->Data = data->asString();
    // A request without an id would pass for a local row.
    if (request->Id.empty()) return;
    // To is empty here as in the stored requests, so the same request arriving in a later reply is
    // found and not added twice.
    if (FindRequest(request->Id, request->From, request->To)) return;
    SocialRequests.push_back(std::move(request));
}

// The counter is raised before the achievements are told, so they can see the new total. Saving
// the statistics is left to the caller.
void CountAccepted(int requestType) {
    StatisticsInstance.AcceptedRequests[requestType] =
        AddClamped(StatisticsInstance.AcceptedRequests[requestType], 1);
    AchievementsOnRequestAccepted();
}

}  // namespace

// Looked up afresh at each call, so the answer for the same row changes when its friend enters or
// leaves the invitable list.
bool SocialRequest::IsInviteRow() const {
    return !IsReceived() && FindInvitableFriend(To) != nullptr;
}

void SocialRequest::Accept() const {
    switch (RequestTypeFromName(Data)) {
        case RequestType::SendEnergy:
            AddMoney(ResourceKind::Energy, 1);
            CountAccepted(RequestType::SendEnergy);
            SaveSettings();
            SaveStatisticsTo(StatisticsFileName);
            break;
        case RequestType::AskEnergy:
            // A received request is answered with energy to its sender and counted; a local row
            // sends the question to its friend and counts nothing.
            if (IsReceived()) {
                SendGameRequest(From, RequestType::SendEnergy);
                CountAccepted(RequestType::AskEnergy);
                SaveStatisticsTo(StatisticsFileName);
            } else {
                SendGameRequest(To, RequestType::AskEnergy);
            }
            break;
        case RequestType::SendBooster:
            AddMoney(ResourceKind::BoostersFromFriends, 1);
            SaveSettings();
            SaveStatisticsTo(StatisticsFileName);
            break;
        // An unknown type name has no effect, but the request is still deleted from the network
        // below.
        default:
            break;
    }
    if (ActiveSocialService) ActiveSocialService->DeleteRequest(Id);
}

void ParseRequestsJson(const std::string& text) {
    if (JsonValuePtr root = ParseJsonText(text)) ForEachJsonData(*root, ReadRequestElement);
    AddAskRowsForFriends();
}

SocialRequest* FindRequest(const std::string& id, const std::string& from, const std::string& to) {
    for (const auto& request : SocialRequests)
        if (request->Id == id && request->From == from && request->To == to) return request.get();
    return nullptr;
}

void AddAskRowsForFriends() {
    const std::string user = UserId();
    std::vector<std::string> ids;
    // The user's own record is passed over, so no row asks the user for energy.
    for (const auto& player : InstalledFriends)
        if (player->Id != user) ids.push_back(player->Id);
    for (const std::string& id : ids) AddAskRow(user, id);
}

// Serves ask and invite rows alike, as To alone tells them apart. The search uses an empty id, so
// it matches local rows only, and calling again with the same pair returns the existing row.
SocialRequest* AddAskRow(const std::string& from, const std::string& to) {
    if (SocialRequest* existing = FindRequest(std::string(), from, to)) return existing;
    auto request = std::make_unique<SocialRequest>();
    request->From = from;
    request->To = to;
    request->Data = RequestTypeNames[RequestType::AskEnergy];
    SocialRequests.push_back(std::move(request));
    return SocialRequests.back().get();
}

// Old invite rows go first, so friends no longer wanted do not linger and the new rows follow the
// order of the current list.
void RefreshInviteRequests() {
    RemoveInviteRequests();
    std::vector<std::string> ids;
    GetInvitableFriends(ids);
    const std::string user = UserId();
    for (const std::string& id : ids) AddAskRow(user, id);
}

void RemoveInviteRequests() {
    // Walks backwards because an erase shifts only the entries after it, which are already
    // checked. With three rows i takes 2, 1, 0; with none the test fails at once, before the
    // unsigned index could be used.
    for (size_t i = SocialRequests.size(); i-- > 0;)
        if (SocialRequests[i]->IsInviteRow()) SocialRequests.erase(SocialRequests.begin() + long(i));
}

bool HasFriendsToAsk() {
    return std::any_of(SocialRequests.begin(), SocialRequests.end(),
                       [](const std::unique_ptr<SocialRequest>& r) { return r->IsAskRow(); });
}

int ReceivedRequestCount() {
    return int(std::count_if(SocialRequests.begin(), SocialRequests.end(),
                             [](const std::unique_ptr<SocialRequest>& r) { return r->IsReceived(); }));
}

// Matches by address, not by content, and a pointer that is not in the list changes nothing. A
// match destroys the request, so the caller must not use the pointer afterwards.
void RemoveRequest(const SocialRequest* request) {
    auto at = std::find_if(SocialRequests.begin(), SocialRequests.end(),
                           [request](const std::unique_ptr<SocialRequest>& r) { return r.get() == request; });
    if (at != SocialRequests.end()) SocialRequests.erase(at);
}

void FreeRequests() {
    SocialRequests.clear();
}
