/*
 * Checks how TranslateEvent turns one SDL event into Messages. The tests fill an SDL_Event by hand
 * and pass it through Translate, so they need no window or event queue. An event of no interest
 * gives an empty vector, while one text event can give several messages.
 */
#include "engine/platform/EventPump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

std::vector<Message> Translate(const SDL_Event& event) {
    std::vector<Message> out;
    TranslateEvent(event, out);
    return out;
}

// SDL_Event is a union and type says which member is in use, so it must be a mouse button type
// here.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(EventPumpTest, PointerEventsBecomePointerMessages) {
    struct Case {
        SDL_Event event;
        MessageType type;
        float x, y;
    };
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 7;
    motion.motion.y = -3;
    // Positions such as -3, -5 and 900 come through unchanged, not clamped to a window.
    const Case cases[] = {
        {motion, MessageType::Move, 7, -3},
        {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), MessageType::Press, 10, 20},
        {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, -5, 900), MessageType::Release, -5, 900},
        {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2), MessageType::RightButton, 1, 2},
    };
    for (const Case& c : cases) {
        std::vector<Message> out = Translate(c.event);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].type, c.type);
        EXPECT_EQ(out[0].x, c.x);
        EXPECT_EQ(out[0].y, c.y);
    }
}

TEST(EventPumpTest, OtherButtonsAndTheRightReleaseAreIgnored) {
    EXPECT_TRUE(Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1)).empty());
    EXPECT_TRUE(Translate(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 1)).empty());
}

TEST(EventPumpTest, WheelNotchesBecomeDeltasOf120) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    std::vector<Message> out = Translate(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, MessageType::Wheel);
    EXPECT_EQ(out[0].wheelDelta, 240);
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    // Two notches of 120 make 240, and the flipped direction reverses the sign.
    EXPECT_EQ(Translate(e)[0].wheelDelta, -240);
    // Only sideways movement is left, which gives no message rather than a delta of 0.
    e.wheel.y = 0;
    e.wheel.x = 1;
    EXPECT_TRUE(Translate(e).empty());
}

TEST(EventPumpTest, TextBecomesOneCharacterPerCodePoint) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // UTF-8 sequences of one, two and three bytes: six bytes must give three characters.
    std::strcpy(e.text.text, "q\xC3\xA9\xE2\x82\xAC");
    std::vector<Message> out = Translate(e);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].character, U'q');
    EXPECT_EQ(out[1].character, U'\u00E9');
    EXPECT_EQ(out[2].character, U'\u20AC');
    // C3 opens a two-byte sequence that is cut short, so only the q comes out.
    std::strcpy(e.text.text, "q\xC3");
    EXPECT_EQ(Translate(e).size(), 1u);
}

TEST(EventPumpTest, FocusAndCloseEvents) {
    EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED))[0].type, MessageType::Activate);
    EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST))[0].type, MessageType::Deactivate);
    EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_CLOSE))[0].type, MessageType::Close);
    EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED))[0].type, MessageType::Resize);
    EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_MOVED)).empty());
    // Quitting gives the same message as closing the window, so a receiver can handle both in one
    // place.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Translate(quit)[0].type, MessageType::Close);
}

}  // namespace
