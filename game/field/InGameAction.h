#pragma once

// The actions bought during play; 6 means none is chosen.
struct InGameAction {
    enum : int {
        SHUFFLE_FIELD = 0,
        CHANGE_GRAVITY = 1,
        SHOW_FIELD = 2,
        SKIP_LEVEL = 3,
        DETONATE = 4,
        ADD_FIREBALL = 5,
        None = 6,
        Count = 6
    };
};
