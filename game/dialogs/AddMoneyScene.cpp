/*
 * Runs a shop screen with two tabs, one for products whose id marks them as gold and one for the
 * rest. BuildItems turns the store's products into rows with a button, Update shows the buttons of
 * the tab chosen by GoldTab, and DrawItems paints the matching rows. Buttons and row pictures are
 * placed separately, so both must step by the height of mount_item and keep the same order.
 * OnMouseUp switches tabs, refreshes the products or starts a purchase.
 */
#include "game/dialogs/AddMoneyScene.h"

#include <algorithm>

#include "engine/core/StringTable.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/services/Services.h"
#include "engine/services/StoreService.h"
#include "engine/services/WarningBox.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "game/dialogs/DialogScene.h"
#include "game/level/GameTextures.h"

AddMoneyScene AddMoneySceneInstance;

namespace {

constexpr int RowsPerTab = 4;

// Largest scale at which the text fits both ways: 200 by 40 in a rect of 100 by 30 gives 0.5. Text
// without size gives 0, which avoids the division.
float FitMeasured(const std::u16string& text, const RectF& rect) {
    float width = 0.0f, height = 0.0f;
    MeasureText(1.0f, text, width, height);
    if (width <= 0.0f || height <= 0.0f) return 0.0f;
    return std::min(rect.GetWidth() / width, rect.GetHeight() / height);
}

}  // namespace

bool IsGoldProduct(const std::string& productId) {
    return productId.find("Gold") != std::string::npos || productId.find("gold") != std::string::npos;
}

AddMoneyScene::AddMoneyScene() {
    layout.groups = {"common", "shop", "resources"};
}

std::vector<Product> AddMoneyScene::CopyProducts() {
    return Store::Products;
}

bool AddMoneyScene::HasGoldProduct(const std::vector<Product>& products) {
    return std::any_of(products.begin(), products.end(),
                       [](const Product& p) { return IsGoldProduct(p.id); });
}

bool AddMoneyScene::FindItem(const std::string& productId) const {
    return std::any_of(items.begin(), items.end(),
                       [&](const ShopItem& item) { return item.ProductId == productId; });
}

void AddMoneyScene::Resume() {
    PopupResume(*this);
}

// The button pointers and the items are dropped together with the elements. With items empty,
// PlaceItem creates new buttons at the next showing instead of moving old ones.
void AddMoneyScene::Suspend() {
    ReleaseResourceButtons();
    GUIElementList::RemoveUncovered();
    closeButton = requestButton = tab1Button = tab2Button = nullptr;
    items.clear();
    controlsCreated = false;
}

// Rows are keyed by product id, so a repeated call moves the existing button and adds no
// duplicate. Title and price stay as first copied until Suspend clears the items.
void AddMoneyScene::PlaceItem(const Product& product, PointF cursor, PointF buySize) {
    for (ShopItem& item : items) {
        if (item.ProductId != product.id) continue;
        if (item.Button) {
            item.Button->centre = cursor;
            item.Button->size = buySize;
        }
        return;
    }
    ShopItem item;
    item.ProductId = product.id;
    item.Title = product.title;
    item.Price = product.price;
    item.IsVideo = product.flag;
    const char* normal = item.IsVideo ? "button_video" : "button_buy";
    const char* highlighted = item.IsVideo ? "button_video_hl" : "button_buy_hl";
    GUIControl* control = FindControl(normal);
    PointF size = control ? control->GetSize() : buySize;
    item.Button =
        Button::Create(cursor, size, ControlTexture(*this, normal), ControlTexture(*this, highlighted));
    items.push_back(item);
}

void AddMoneyScene::BuildItems() {
    std::vector<Product> products = CopyProducts();
    GUIControl* buy = FindControl("button_buy");
    PointF start = buy ? buy->GetRect().GetCenter() : PointF();
    PointF buySize = buy ? buy->GetSize() : PointF();
    float rowHeight = ControlRect(*this, "mount_item").GetHeight();
    // Both tabs start at the same place and fill independently. With a start at y 300 and rows of
    // 100, the order gold, coin, gold gives 300, 300 and 400. A full tab skips its product but
    // goes on, as the other tab may have room.
    PointF cursors[2] = {start, start};
    int counts[2] = {0, 0};
    for (const Product& product : products) {
        int tab = IsGoldProduct(product.id) ? 0 : 1;
        if (counts[tab] == RowsPerTab) continue;
        PlaceItem(product, cursors[tab], buySize);
        ++counts[tab];
        cursors[tab].y += rowHeight;
    }
}

void AddMoneyScene::CreateControls() {
    if (IsUnderCurrent()) return;
    CreateResourceButtons();
    if (controlsCreated) {
        MoveOnto(*this, closeButton, "common_button_close");
        MoveOnto(*this, requestButton, "button_request");
        MoveOnto(*this, tab1Button, "tab1_hl");
        MoveOnto(*this, tab2Button, "tab2_hl");
        BuildItems();
        return;
    }
    closeButton = PlaceDialogButton(*this, nullptr, "common_button_close", "common_button_close_hl", true);
    requestButton = PlaceDialogButton(*this, nullptr, "button_request", "button_request_hl", true);
    // The tab buttons get no textures and serve as press areas; DrawOverlay draws the picture of
    // the selected tab.
    for (auto [button, name] :
         {std::make_pair(&tab1Button, "tab1_hl"), std::make_pair(&tab2Button, "tab2_hl")}) {
        GUIControl* control = FindControl(name);
        *button = control
                      ? Button::Create(control->GetRect().GetCenter(), control->GetSize(), nullptr, nullptr)
                      : nullptr;
    }
    BuildItems();
}

void AddMoneyScene::Update() {
    std::vector<Product> products = CopyProducts();
    // Picks up products that reach the store after the controls were built. Products beyond four
    // in a tab never become items, so with six gold ones this runs on each frame and places the
    // existing buttons again.
    if (products.size() > items.size()) BuildItems();
    for (ShopItem& item : items)
        if (item.Button) item.Button->visible = IsGoldProduct(item.ProductId) == GoldTab;
    // The same condition makes DrawOverlay show the request message in place of the rows.
    if (requestButton) requestButton->visible = GoldTab && !HasGoldProduct(products);
    UpdateEnergyButton();
}

void AddMoneyScene::DrawRequestMessage() {
    UseDialogFont(0);
    RectF rect = ControlRect(*this, "rect_request_message");
    std::u16string text = Localize("shoprequest");
    float width = 0.0f, height = 0.0f;
    MeasureText(1.0f, text, width, height);
    float byWidth = width > 0.0f ? rect.GetWidth() / width : 0.0f;
    DrawTextCentred(text, rect, std::min(byWidth, HeightScale(rect)));
}

void AddMoneyScene::DrawItems() {
    const char* icon = GoldTab ? "gold" : "coin";
    RectF mount = ControlRect(*this, "mount_item");
    RectF iconRect = ControlRect(*this, icon);
    RectF titleRect = ControlRect(*this, "rect_item");
    RectF priceRect = ControlRect(*this, GoldTab ? "rect_price_gold" : "rect_price_coins");
    RectF gold2 = ControlRect(*this, "rect_gold2");

    UseDialogFont(0);
    // The scale comes from a fixed sample, not from the titles, so the titles of all rows have the
    // same size.
    float titleScale = FitMeasured(u"999999", titleRect);
    UseDialogFont(4);
    // Prices share a scale per kind, taken from the tightest fit. Video prices count for
    // videoScale alone, while plain prices count for both: plain fits of 0.8 and 0.6 with a video
    // fit of 0.5 give 0.6 for plain and 0.5 for video.
    float plainScale = 9999.0f, videoScale = 9999.0f;
    for (const ShopItem& item : items) {
        if (IsGoldProduct(item.ProductId) != GoldTab) continue;
        float fit = FitMeasured(item.Price, priceRect);
        videoScale = std::min(videoScale, fit);
        if (!item.IsVideo) plainScale = std::min(plainScale, fit);
    }
    // Grows by one row for each item drawn, not for those of the other tab, which keeps the
    // pictures level with the buttons placed by BuildItems.
    float offset = 0.0f;
    for (const ShopItem& item : items) {
        if (IsGoldProduct(item.ProductId) != GoldTab) continue;
        DrawControlTextureOn(*this, "mount_item", Shifted(mount, PointF(0.0f, offset)));
        DrawControlTextureOn(*this, icon, Shifted(iconRect, PointF(0.0f, offset)));
        if (!GoldTab) DrawControlTextureOn(*this, "gold", Shifted(gold2, PointF(0.0f, offset)));
        UseDialogFont(0);
        DrawTextLeft(item.Title, titleRect.x1, titleRect.GetCenter().y + offset, titleScale);
        UseDialogFont(4);
        float scale = item.IsVideo ? videoScale : plainScale;
        RectF price = Shifted(priceRect, PointF(0.0f, offset));
        if (GoldTab)
            DrawTextCentred(item.Price, price, scale);
        else
            DrawTextLeft(item.Price, price.x1, price.GetCenter().y, scale);
        offset += mount.GetHeight();
    }
}

void AddMoneyScene::DrawOverlay() {
    if (!GameTextures::Backgrounds.empty() && GameTextures::Backgrounds[0]) {
        SetTexture(GameTextures::Backgrounds[0]);
        DrawFullScreen();
    }
    DrawControl(*this, "common_mount");
    DrawControl(*this, "mount");
    DrawControl(*this, GoldTab ? "tab1_hl" : "tab2_hl");
    UseDialogFont(0);
    RectF tab1 = ControlRect(*this, "rect_tab1");
    std::u16string buy = Localize("buy"), exchange = Localize("exchange");
    float scale = std::min(FitMeasured(buy, tab1), FitMeasured(exchange, tab1));
    DrawTextCentred(buy, tab1, scale);
    DrawTextCentred(exchange, ControlRect(*this, "rect_tab2"), scale);
    if (GoldTab && !HasGoldProduct(CopyProducts()))
        DrawRequestMessage();
    else
        DrawItems();
    DrawResourcesPanel(*this, nullptr);
}

void AddMoneyScene::OnMouseUp(float x, float y) {
    GUIElement* element = GUIElementList::MouseUp(x, y);
    if (!element || HandleResourceButtons(element)) return;
    if (element == closeButton) {
        OnBack();
    } else if (element == requestButton) {
        Store::RefreshProducts();
    } else if (element == tab1Button) {
        GoldTab = true;
    } else if (element == tab2Button) {
        GoldTab = false;
    }
    for (const ShopItem& item : items) {
        if (item.Button != element) continue;
        // The network check comes last, so it is made only for a row of the gold tab that is not a
        // video.
        if (!GoldTab || item.IsVideo || !CheckNetwork()) return;
        Store::TrackPurchase(item.ProductId);
        if (ActiveStoreService) ActiveStoreService->Purchase(item.ProductId);
        return;
    }
}

bool AddMoneyScene::OnBack() {
    return BackToParent(*this);
}

void AddMoneyScene::FitToScreen() {
    GUIControl* bar = FindControl("res_mount");
    GUIControl* mount = FindControl("common_mount");
    if (!bar || !mount || mount->GetRect().GetHeight() <= 0.0f) return;
    // Share of the mount's height that fits below the resource bar. A screen 720 high with the bar
    // ending at 120 and a mount of 800 gives 0.75; from 1 upwards nothing is scaled.
    float f = (ScreenHeight - std::max(bar->rect.y1, bar->rect.y2)) / mount->GetRect().GetHeight();
    if (f >= 1.0f) return;
    // A scale of 0 would shrink the controls to a point, so the shorter screen side supplies
    // another one.
    if (f == 0.0f) f = std::min(ScreenWidth, ScreenHeight) / 1536.0f;
    for (GUIControl& control : layout.controls) {
        // The resource bar keeps its size, since the free height was worked out from it.
        if (control.Name.find("res_") != std::string::npos) continue;
        control.rect =
            RectF(control.rect.x1 * f, control.rect.y1 * f, control.rect.x2 * f, control.rect.y2 * f);
    }
}

void AddMoneyScene::LoadLayout(bool noBind) {
    BaseScene::LoadLayout(noBind);
    layout.CenterResourceBar(false);
    FitToScreen();
    // Looked up after FitToScreen, because scaling the coordinates also moves the mount's centre,
    // and the layout is centred by that point.
    GUIControl* anchor = FindControl("common_mount");
    if (anchor) layout.CenterLayout(anchor->GetRect().GetCenter(), ScreenHeight <= ScreenWidth);
}
