#pragma once
// Game social: the inbox's scrolling list of request rows and their buttons.

#include <memory>
#include <vector>

#include "engine/graphics/Geometry.h"
#include "engine/ui/DragInertia.h"
#include "engine/ui/GUIElement.h"

class Button;
class Texture;
struct SocialRequest;

// The tabs of the inbox.
struct RequestListMode {
    enum : int { Received = 0, AskFriends = 1, InviteFriends = 2 };
};

// Where a row's buttons sit, relative to the row's top-left corner, and the close button's images;
// set by the inbox scene from its layout.
struct RequestRowLayout {
    RectF close;
    RectF action;
    Texture* closeTexture = nullptr;
    Texture* closeHighlighted = nullptr;
};

extern RequestRowLayout RequestRowButtons;

// One shown request. Its buttons are the row's own, not entries of the GUI element list.
struct RequestRow {
    SocialRequest* Request = nullptr;
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
    std::unique_ptr<Button> CloseButton;
    std::unique_ptr<Button> ActionButton;

    RequestRow();
    ~RequestRow();
    void CreateButtons();
    void Layout();
    // True when the release used the row (dismissed or accepted).
    bool OnTap(float x, float y);
};

// The friend a row is about (installed or, on the invite tab, invitable); null without a record.
class Player;
Player* RowFriend(const SocialRequest& request, int mode);
// Mode 1 order: higher friend score first.
bool RequestRowLess(const RequestRow& a, const RequestRow& b, int mode);

// The scrolling list of the inbox; the scene draws the rows.
class GameRequestControl : public GUIElement {
public:
    GameRequestControl(const RectF& receivedList, const RectF& otherList, const RectF& rowRect);
    ~GameRequestControl() override;

    void Update() override;
    bool OnMouseDown(float x, float y) override;
    bool OnMouseMove(float x, float y) override;
    // Only inside ListRect(): a row scrolled out of the list cannot be pressed or tapped.
    bool OnMouseUp(float x, float y) override;
    // Another element took the release: no row button press survives it.
    void CancelPress() override;

    void BuildRows();
    void ClampScroll();
    // Asks every row that may be asked, in one request.
    void SendAll();
    void ReportAction() const;
    const RectF& ListRect() const { return Mode == RequestListMode::Received ? ReceivedList : OtherList; }
    // Some row is a received request or may be sent now.
    bool AnyRowSendable() const;
    float ContentHeight() const { return RowRect.GetHeight() * float(Rows.size()); }

    int Mode = RequestListMode::Received;
    RectF ReceivedList;
    RectF OtherList;
    RectF RowRect;
    bool Dragging = false;
    PointF LastPointer;
    bool Moved = false;
    float ScrollOffset = 0.0f;
    float ScrollFraction = 0.0f;
    std::vector<std::unique_ptr<RequestRow>> Rows;
    DragInertia Inertia;
};
