/*
 * Turns the text of network replies into Json values and applies single elements to the player
 * records. ParseJsonText and ForEachJsonData stop exceptions from going further, and the small
 * readers in between give null or empty text for a missing member or a wrong type. Friends go in
 * through AddPlayer, while a score only updates a friend already listed.
 */
#include "game/social/PlayerJson.h"

#include <sstream>

#include <json/reader.h>

#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "game/progress/SaveText.h"
#include "game/progress/Settings.h"
#include "game/social/Player.h"

JsonValuePtr ParseJsonText(const std::string& text) {
    try {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        auto root = std::make_unique<Json::Value>();
        std::string errors;
        // A syntax error makes parse return false, but JsonCpp throws when the nesting is too
        // deep; both end as null.
        if (!reader->parse(text.data(), text.data() + text.size(), root.get(), &errors)) return nullptr;
        return root;
    } catch (...) {
        return nullptr;
    }
}

const Json::Value* JsonMember(const Json::Value& value, const char* key) {
    // JsonCpp's find raises an error on a value such as an array or a string, so other types are
    // turned away first.
    if (!value.isObject()) return nullptr;
    return value.find(key, key + std::char_traits<char>::length(key));
}

void ForEachJsonData(const Json::Value& root, const std::function<void(const Json::Value&)>& visit) {
    // The guard surrounds the whole loop: an exception in one element ends the walk, and what
    // earlier elements changed stays.
    try {
        const Json::Value* data = JsonMember(root, "data");
        if (!data || !data->isArray()) return;
        for (Json::ArrayIndex i = 0; i < data->size(); ++i) visit((*data)[i]);
    } catch (...) {
        DebugLog("social reply: unreadable element\n");
    }
}

// Accepts an id sent as text or as a whole number, so 12345 and "12345" give the same result.
// Other types give empty text.
std::string JsonText(const Json::Value* value) {
    if (!value) return std::string();
    if (value->isString()) return value->asString();
    if (value->type() == Json::intValue) return std::to_string(value->asLargestInt());
    if (value->type() == Json::uintValue) return std::to_string(value->asLargestUInt());
    return std::string();
}

std::string JsonString(const Json::Value* value) {
    return value && value->isString() ? value->asString() : std::string();
}

namespace {

std::u16string JsonName(const Json::Value& element, const char* key) {
    return CleanPlayerName(Utf8ToWide(JsonString(JsonMember(element, key))));
}

}  // namespace

Player* ParseFriendJson(const Json::Value& element, bool asUser) {
    auto record = std::make_unique<Player>();
    record->Id = JsonText(JsonMember(element, "id"));
    // The id names the friend's picture file and score records.
    if (!IsPlainId(record->Id)) return nullptr;
    record->FirstName = JsonName(element, "first_name");
    record->LastName = JsonName(element, "last_name");
    const Json::Value* installed = JsonMember(element, "installed");
    // Anything but a plain true counts as not installed, except for the user, who always goes to
    // the installed list.
    const bool isInstalled = asUser || (installed && installed->isBool() && installed->asBool());
    return AddPlayer(std::move(record), isInstalled);
}

void ParseScoreJson(const Json::Value& element) {
    const Json::Value* user = JsonMember(element, "user");
    const std::string id = user ? JsonString(JsonMember(*user, "id")) : std::string();
    Player* player = FindFriend(id);
    if (!player) return;
    const Json::Value* score = JsonMember(element, "score");
    const bool isInteger = score && (score->type() == Json::intValue || score->type() == Json::uintValue);
    // A missing score, a real number such as 5.0, or a whole number outside the int range such as
    // 3000000000 sets the score to 0 instead of keeping the old one.
    player->Score = isInteger && score->isInt() ? score->asInt() : 0;
}
