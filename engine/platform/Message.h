#pragma once
// Engine platform: the small message type the window procedure works on, free of SDL so tests can feed it.

#include <cstdint>

// What the window procedure reacts to. The SDL event pump makes these; tests feed them directly.
// Resize: the window's size changed, or may have (the window reads its real size itself).
enum class MessageType {
    Press,
    Move,
    Release,
    RightButton,
    Wheel,
    Character,
    Activate,
    Deactivate,
    Close,
    Resize
};

struct Message {
    MessageType type = MessageType::Move;
    // Pointer position in client pixels (pointer messages).
    float x = 0.0f;
    float y = 0.0f;
    // Wheel: positive away from the player, in the platform's wheel units (120 a notch).
    int wheelDelta = 0;
    // Character: one Unicode code point.
    char32_t character = 0;
};
