#pragma once
// Engine services: the interface of the platform's game services (none on the desktop).

// Platform game services: only a login at start. No provider exists on the desktop.
class GameServices {
public:
    virtual ~GameServices() = default;
    virtual void Init(bool signInAtStart) = 0;
};
