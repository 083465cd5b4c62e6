#pragma once
// Engine services: the interface of the in-app store (none on the desktop).

#include <string>
#include <vector>

// The in-app store. No provider exists on the desktop.
class StoreService {
public:
    virtual ~StoreService() = default;
    virtual void Init() = 0;
    virtual void Shutdown() = 0;
    // Every frame.
    virtual void Update() = 0;
    // What the service fills in is not read by the game.
    virtual void GetProducts(const std::vector<std::string>& productIds) = 0;
    virtual bool Purchase(const std::string& productId) = 0;
};
