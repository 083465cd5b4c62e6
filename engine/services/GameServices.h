#pragma once

// Platform game services: only a login at start. No provider exists on the desktop.
class GameServices {
public:
    virtual ~GameServices() = default;
    virtual void Init(bool signInAtStart) = 0;
};
