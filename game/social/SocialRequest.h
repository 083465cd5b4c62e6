#pragma once
// Game social: the game requests between friends (send energy, ask for energy, send a booster).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The kinds of game request; 3 stands for any other name.
struct RequestType {
    enum : int32_t { SendEnergy = 0, AskEnergy = 1, SendBooster = 2, None = 3 };
};

// A request the user can act on: received from a friend (with an Id), or a local row for asking
// a friend (To an installed friend) or inviting one (To an invitable friend).
struct SocialRequest {
    std::string Id;
    std::string From;
    std::string To;
    // The request type name.
    std::string Data;

    bool IsReceived() const { return !Id.empty(); }
    bool IsInviteRow() const;
    bool IsAskRow() const { return !IsReceived() && !IsInviteRow(); }
    // The request's effect on resources and statistics, then the network's copy deleted.
    void Accept() const;
};

// Received requests first as parsed, local rows appended.
extern std::vector<std::unique_ptr<SocialRequest>> SocialRequests;

// The requests reply; ask rows are completed whether or not it parses.
void ParseRequestsJson(const std::string& text);
SocialRequest* FindRequest(const std::string& id, const std::string& from, const std::string& to);
void AddAskRowsForFriends();
SocialRequest* AddAskRow(const std::string& from, const std::string& to);
void RefreshInviteRequests();
void RemoveInviteRequests();
bool HasFriendsToAsk();
int ReceivedRequestCount();
void RemoveRequest(const SocialRequest* request);
void FreeRequests();
