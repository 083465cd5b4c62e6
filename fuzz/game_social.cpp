// The social side's outside input: "players.txt" (UTF-16, scrambled, read from a save folder) and
// the network's JSON replies. The first byte picks the reader, the rest is the file (its units, or
// UTF-8 text to widen, which mutates more readily) or the reply. What the players then hold is
// saved and read again: the second read must give what the first gave.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringUtils.h"
#include "fuzz/GameFolders.h"
#include "game/field/GameplayParams.h"
#include "game/progress/Settings.h"
#include "game/progress/Statistics.h"
#include "game/social/Player.h"
#include "game/social/SocialRequest.h"

namespace {

// The user and two friends, one of them with a level and a request timer.
const char16_t* const FixedPlayers =
    u"<UserPlayer>\n{\nId=10001\nFirstName=Ann\nLastName=Lee\n}\n"
    u"<Player>\n{\nId=10002\nFirstName=Bob\nCurrentLevel=level0103.lvl\n"
    u"<GameRequestTimer>\n{\nType=1\nTime=1699990000\n}\n}\n"
    u"<Player>\n{\nId=10003\nFirstName=Cy\n}\n";

WallTime FixedClock() {
    return {1700000000, 0};
}

void InitRun() {
    InitFuzzFolders("game_social");
    SetWallClockSource(FixedClock);
}

void ResetState() {
    GameplayParams::SetDefaults();
    SettingsInstance.Reset();
    StatisticsInstance.Reset();
    FreePlayers();
    FreeRequests();
    UserLevelChanged = false;
}

// As the game writes it: the mark FF FE, then the scrambled units.
void WritePlayersFile(const std::u16string& text) {
    std::u16string units = text;
    ScrambleText(units);
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : units) {
        bytes.push_back(char(unit & 0xFF));
        bytes.push_back(char(unit >> 8));
    }
    FileSystemInstance.GetSaveRoot().WriteFile("players.txt", reinterpret_cast<const uint8_t*>(bytes.data()),
                                               bytes.size());
}

std::u16string UnitsOf(const uint8_t* data, size_t size) {
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2) units.push_back(char16_t(data[i] | (data[i + 1] << 8)));
    return units;
}

void Add(std::string& out, int64_t value) {
    out += std::to_string(value) + ",";
}

void Add(std::string& out, const std::string& text) {
    out += std::to_string(text.size()) + ":" + text + ",";
}

std::string PlayersValues() {
    std::string out;
    Add(out, UserId());
    for (const auto& player : InstalledFriends) {
        Add(out, player->Id);
        Add(out, WideToUtf8(player->FirstName));
        Add(out, WideToUtf8(player->LastName));
        Add(out, player->IsUser);
        Add(out, player->CurrentLevel);
        for (const GameRequestTimer& timer : player->GameRequestTimers) {
            Add(out, timer.Type);
            Add(out, timer.Time.seconds);
        }
        out += ";";
    }
    return out;
}

// Saved, forgotten, read again.
void CheckPlayersRoundTrip() {
    const std::string first = PlayersValues();
    if (!SavePlayers()) return;
    FreePlayers();
    LoadPlayers();
    const std::string second = PlayersValues();
    if (first == second) return;
    std::fprintf(stderr, "players.txt changed on its way back:\n%s\n%s\n", first.c_str(), second.c_str());
    std::abort();
}

// Every received request taken, as the messages scene does.
void AcceptRequests() {
    std::vector<SocialRequest> received;
    for (const auto& request : SocialRequests)
        if (request->IsReceived()) received.push_back(*request);
    for (const SocialRequest& request : received) request.Accept();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    InitRun();
    ResetState();
    const int picked = data[0] % 6;
    const std::string reply(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (picked == 0)
        WritePlayersFile(UnitsOf(data + 1, size - 1));
    else if (picked == 5)
        WritePlayersFile(Utf8ToWide(reply));
    else
        WritePlayersFile(FixedPlayers);
    LoadPlayers();
    switch (picked) {
        case 1:
            ParseUserJson(reply);
            break;
        case 2: {
            ParseFriendsJson(reply);
            std::vector<std::string> invitable;
            GetInvitableFriends(invitable);
            break;
        }
        case 3:
            ParseScoresJson(reply);
            break;
        case 4:
            ParseRequestsJson(reply);
            AcceptRequests();
            break;
        default:
            break;
    }
    CheckPlayersRoundTrip();
    ResetState();
    return 0;
}
