#pragma once
// Game social: JSON reading of the network's replies, with the library's exceptions kept inside.

#include <functional>
#include <memory>
#include <string>

#include <json/value.h>

class Player;

// The social replies' JSON, read without letting the library throw out of the game.
using JsonValuePtr = std::unique_ptr<Json::Value>;

// Null when the text does not parse.
JsonValuePtr ParseJsonText(const std::string& text);
// Every element of the root object's "data" array, in order; nothing when there is none.
void ForEachJsonData(const Json::Value& root, const std::function<void(const Json::Value&)>& visit);
// The member of an object, or null when value is not an object or lacks it.
const Json::Value* JsonMember(const Json::Value& value, const char* key);
// A string as it is, an integer as decimal text, anything else empty.
std::string JsonText(const Json::Value* value);
// Only a JSON string; anything else empty.
std::string JsonString(const Json::Value* value);

// One friend (or the user) to a record added through AddPlayer; null when its id is not plain.
Player* ParseFriendJson(const Json::Value& element, bool asUser);
// One element of the scores reply.
void ParseScoreJson(const Json::Value& element);
