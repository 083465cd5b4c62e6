/*
 * Turns one short token of a level row into the starting contents of a cell. FieldCell::Parse
 * resets the cell and then searches the token for marker characters: first the chip kind, then the
 * tile layers, then either an obstacle with its numbers or a bonus. LevelInstance must already
 * know its colours, because random and out-of-range colours are taken from it while parsing.
 */
#include "game/field/FieldCell.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Random.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/field/Obstacle.h"

namespace {

// Tokens are a few letters long: plain loops, no library search.
bool Contains(const std::string& token, char letter) {
    for (char c : token)
        if (c == letter) return true;
    return false;
}

// The first position of any of the letters, npos with none.
size_t FindFirstOf(const std::string& token, const char* letters) {
    for (size_t i = 0; i < token.size(); ++i)
        for (const char* letter = letters; *letter; ++letter)
            if (token[i] == *letter) return i;
    return std::string::npos;
}

// Reads the digits right behind the marker at `at`: 2 for the g of "3g2". A marker at the end of
// the token gives 0, as atoi then sees an empty string.
int ReadNumberAfter(const std::string& token, size_t at) {
    return std::atoi(token.c_str() + at + 1);
}

// Checks run in priority order: a wildcard or empty marker wins over digits, and a 0 anywhere wins
// over 1 to 9. Otherwise the first digit counts, so "3g2" is colour index 2.
int ParseKind(const std::string& token) {
    if (Contains(token, 'a')) return ChipKind::Wildcard;
    if (Contains(token, 'b')) return ChipKind::Empty;
    if (Contains(token, '0')) return LevelInstance.RandomColour();
    size_t digit = FindFirstOf(token, "123456789");
    if (digit == std::string::npos) return ChipKind::NoCell;
    int colour = token[digit] - '1';
    // A colour the level does not use would draw nothing and never match: make it one of the level's.
    if (colour >= LevelInstance.ColourCount() && LevelInstance.ColourCount() > 0)
        colour = LevelInstance.RandomColour();
    return colour;
}

int ParseTileLayers(const std::string& token) {
    if (Contains(token, 'w')) return 3;
    if (Contains(token, 'x')) return 2;
    if (Contains(token, 'y')) return 1;
    return 0;
}

const char* ObstacleNameFor(char letter) {
    switch (letter) {
        case 'f':
            return "static_a";
        case 'g':
            return "lock_a";
        case 'n':
            return "dynamic0_a";
        case 'h':
            return "dynamic1_a";
        // Reached by 'i', the one obstacle letter Parse looks for that has no case of its own.
        default:
            return "dynamic3_a";
    }
}

// The number follows 'm' (mode 0, taken as is) or 't' (mode 1, times 1000); with neither, it is
// read from the start of the token. So "t5" gives 5000 before the slowdown factor, and a zero or
// negative pace is raised to 1 or 1000.
void ReadPace(const std::string& token, ::Obstacle& obstacle) {
    int pace;
    size_t at;
    if ((at = token.find('m')) != std::string::npos) {
        obstacle.CounterMode = 0;
        pace = ReadNumberAfter(token, at);
    } else if ((at = token.find('t')) != std::string::npos) {
        obstacle.CounterMode = 1;
        pace = ReadNumberAfter(token, at);
    } else {
        obstacle.CounterMode = 0;
        pace = std::atoi(token.c_str());
    }
    // Wide enough that a huge pace in a level file cannot overflow.
    long long interval =
        obstacle.CounterMode == 1 ? std::max(1000LL, pace * 1000LL) : std::max(1LL, 1LL * pace);
    float scaled = static_cast<float>(interval) * Gameplay.ObstacleSlowdownFactor;
    // Capped below the largest int, since converting a float beyond that range is undefined.
    obstacle.CounterStart = scaled < 2.0e9f ? static_cast<int>(scaled) : 2000000000;
    obstacle.Counter = scaled;
}

// The position in the string is the BonusType value less one: 'j' gives 1, 'm' 4, 's' 8. The
// letter must be one of these, or strchr returns null.
int BonusFor(char letter) {
    const char* letters = "jklmpqrs";
    return static_cast<int>(std::strchr(letters, letter) - letters) + 1;
}

}  // namespace

void FieldCell::Parse(const std::string& token) {
    Kind = ChipKind::NoCell;
    Bonus = BonusType::None;
    Clock = 0.0f;
    Obstacle.reset();
    Mark = CellMark::None;
    LinkFrom = nullptr;
    LinkTo = nullptr;
    if (Contains(token, '-')) return;
    Kind = ParseKind(token);
    // A token without a chip is a hole, and a hole carries nothing.
    if (Kind == ChipKind::NoCell) {
        TileLayers = 0;
        return;
    }
    TileLayers = ParseTileLayers(token);
    size_t at = FindFirstOf(token, "fgnhi");
    if (at != std::string::npos) SetObstacle(ObstacleNameFor(token[at]));
    // Obstacle was reset above, so it can only be set here if a letter was found, which keeps `at`
    // valid below.
    if (Obstacle) {
        int hitPoints = ReadNumberAfter(token, at);
        Obstacle->HitPoints = hitPoints > 0 ? hitPoints : 1;
        if (Obstacle->IsDynamic()) ReadPace(token, *Obstacle);
        // Must leave before the bonus search: 'm' marks a pace on an obstacle but is also a bonus
        // letter.
        return;
    }
    at = FindFirstOf(token, "jklmpqrs");
    if (at == std::string::npos) return;
    Bonus = BonusFor(token[at]);
    Clock = Rand() * 3000.0f / 32767.0f;
}
