/*
 * Turns one SDL event into messages appended to the caller's vector, which is not cleared first.
 * TranslateEvent chooses by event type and passes text and window events to helpers; a text event
 * gives one message per code point, the others at most one. No state is kept between calls.
 */
#include "engine/platform/EventPump.h"

#include <SDL.h>

namespace {

// One wheel notch, in the units the scenes were tuned for.
constexpr int WheelNotch = 120;

Message PointerMessage(MessageType type, int x, int y) {
    Message m;
    m.type = type;
    m.x = float(x);
    m.y = float(y);
    return m;
}

// Characters arrive as UTF-8 text; a malformed sequence ends the text.
void AppendCharacters(const char* text, std::vector<Message>& out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        char32_t c = *p;
        // The lead byte's top bits tell how many bytes follow; a stray continuation byte or one
        // from 0xF8 up gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) return;
        // Keeps the lead byte's payload bits. For C3 A9 the mask is 0x1F, leaving 3, and the next
        // byte makes it (3 << 6) | 0x29 = 0xE9.
        c &= extra == 0 ? 0x7F : (0x3F >> extra);
        ++p;
        for (int i = 0; i < extra; ++i, ++p) {
            // The closing zero fails this test too, so a sequence cut short never reads past the
            // text. Characters already appended stay.
            if ((*p & 0xC0) != 0x80) return;
            c = (c << 6) | (*p & 0x3F);
        }
        Message m;
        m.type = MessageType::Character;
        m.character = c;
        out.push_back(m);
    }
}

void TranslateWindowEvent(const SDL_WindowEvent& event, std::vector<Message>& out) {
    Message m;
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m.type = MessageType::Activate;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m.type = MessageType::Deactivate;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            m.type = MessageType::Close;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            m.type = MessageType::Resize;
            break;
        default:
            // Leaves before the push: a default Message has type Move and would pass for a pointer
            // move to 0, 0.
            return;
    }
    out.push_back(m);
}

}  // namespace

void TranslateEvent(const SDL_Event& event, std::vector<Message>& out) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            out.push_back(PointerMessage(MessageType::Move, event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL captures the pointer while a button is down, so the release arrives even outside.
            if (event.button.button == SDL_BUTTON_LEFT)
                out.push_back(PointerMessage(MessageType::Press, event.button.x, event.button.y));
            else if (event.button.button == SDL_BUTTON_RIGHT)
                out.push_back(PointerMessage(MessageType::RightButton, event.button.x, event.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                out.push_back(PointerMessage(MessageType::Release, event.button.x, event.button.y));
            break;
        case SDL_MOUSEWHEEL: {
            Message m;
            m.type = MessageType::Wheel;
            // A flipped wheel reports the opposite sign, so it is negated back: a flipped y of -2
            // becomes 2 notches, a delta of 240.
            int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            m.wheelDelta = notches * WheelNotch;
            // A purely sideways scroll has y 0 and gives no message.
            if (m.wheelDelta != 0) out.push_back(m);
            break;
        }
        case SDL_TEXTINPUT:
            AppendCharacters(event.text.text, out);
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window, out);
            break;
        // SDL also sends this after the last window's close event, so one closing can yield two
        // Close messages.
        case SDL_QUIT: {
            Message m;
            m.type = MessageType::Close;
            out.push_back(m);
            break;
        }
        default:
            break;
    }
}
