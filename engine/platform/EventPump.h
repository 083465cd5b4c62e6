#pragma once
// Engine platform: SDL events in, the window procedure's own messages out.

#include <vector>

#include "engine/platform/Message.h"

union SDL_Event;

// The messages one SDL event stands for (none for events the game ignores).
void TranslateEvent(const SDL_Event& event, std::vector<Message>& out);
