#pragma once
// Game dialogs: the shop, the store catalogue's products on two tabs.

#include <string>
#include <vector>

#include "engine/services/Store.h"
#include "engine/ui/BaseScene.h"

class Button;

// One listed product of the shop.
struct ShopItem {
    std::string ProductId;
    std::u16string Title;
    std::u16string Price;
    // A video item is never purchased from here.
    bool IsVideo = false;
    // Owned by the live element list.
    ::Button* Button = nullptr;
};

// The shop: the store catalogue's products on two tabs, gold products on the first (at most four
// a tab). Without a store provider the catalogue is empty and nothing can be bought.
class AddMoneyScene : public BaseScene {
public:
    AddMoneyScene();

    void Resume() override;
    void Suspend() override;
    void Update() override;
    void DrawOverlay() override;
    void OnMouseUp(float x, float y) override;
    bool OnBack() override;
    void LoadLayout(bool noBind) override;
    void CreateControls() override;

    void BuildItems();
    void DrawItems();
    void DrawRequestMessage();
    static std::vector<Product> CopyProducts();
    static bool HasGoldProduct(const std::vector<Product>& products);
    bool FindItem(const std::string& productId) const;

    Button* closeButton = nullptr;
    // Asks the store for its products again.
    Button* requestButton = nullptr;
    // Invisible hit areas over the tab captions.
    Button* tab1Button = nullptr;
    Button* tab2Button = nullptr;
    bool GoldTab = true;
    std::vector<ShopItem> items;

private:
    void PlaceItem(const Product& product, PointF cursor, PointF buySize);
    void FitToScreen();
};

extern AddMoneyScene AddMoneySceneInstance;

// "Gold" or "gold" anywhere in the id (case-sensitive).
bool IsGoldProduct(const std::string& productId);
