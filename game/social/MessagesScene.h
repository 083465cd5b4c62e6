#pragma once
// Game social: the inbox scene, requests received, asking friends and inviting them.

#include <set>
#include <string>

#include "engine/graphics/Geometry.h"
#include "engine/ui/BaseScene.h"

class Button;
class Player;
class Texture;
class GameRequestControl;
struct RequestRow;

// The social inbox: received requests, asking friends for energy, inviting friends, over one
// request list. Requests are fetched again every 15 seconds while it is open; leaving goes to the map.
class MessagesScene : public BaseScene {
public:
    static constexpr float RefreshMs = 15000.0f;

    MessagesScene();

    void Resume() override;
    void Suspend() override;
    void Update() override;
    void DrawOverlay() override;
    void OnMouseUp(float x, float y) override;
    bool OnBack() override;
    void LoadLayout(bool noBind) override;
    void UnloadTextures() override;
    void CreateControls() override;

    // Received when any request came in, else asking friends; the map calls it before opening.
    void PickStartTab();
    void ChooseTab(int mode);
    void DrawRow(const RequestRow& row);

    Button* closeButton = nullptr;
    Button* tabButtons[3] = {};
    Button* askAllButton = nullptr;
    Button* inviteButton = nullptr;
    bool anyRowSendable = true;
    GameRequestControl* control = nullptr;
    // A RequestListMode; kept between openings unless an opener sets it.
    int ListMode = 0;
    int shownReceived = 0;
    float refreshCountdown = 0.0f;
    // Ids whose picture was asked for: once each while the game runs, not every frame a row shows.
    std::set<std::string> picturesAsked;

private:
    Texture* RowAvatar(Player* player);
    void ReadRowRects(RectF& received, RectF& other, RectF& item);
    void CreateButtons();
    void DrawScrollBar();
    void DrawTexts();
};

extern MessagesScene MessagesSceneInstance;
