/*
 * Keeps the inbox's list of request rows, scrolls it and acts on taps. BuildRows picks the
 * requests that belong to the current Mode, and Update places the rows from ScrollOffset on each
 * call. Pointer events go to the row buttons first; a press that no button takes may start a drag.
 * A release inside the list goes to RequestRow::OnTap, and a received request that was used is
 * then taken out of both Rows and the stored requests. The button places come from
 * RequestRowButtons, which must be filled before rows are made.
 */
#include "game/social/GameRequestControl.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Frame.h"
#include "engine/services/Services.h"
#include "engine/services/SocialService.h"
#include "engine/services/WarningBox.h"
#include "engine/ui/Button.h"
#include "game/level/GameTextures.h"
#include "game/progress/Analytics.h"
#include "game/social/GameFacebook.h"
#include "game/social/Player.h"
#include "game/social/SocialRequest.h"

RequestRowLayout RequestRowButtons;

namespace {

// A row for sending to a friend who may not be sent this type now. Such a row is drawn grey and
// its taps do nothing.
bool IsRefusedLocalRow(const SocialRequest& request) {
    return !request.IsReceived() && !CanSendGameRequest(request.To, request.Data);
}

bool BelongsTo(const SocialRequest& request, int mode) {
    switch (mode) {
        case RequestListMode::Received:
            return request.IsReceived();
        case RequestListMode::AskFriends:
            return request.IsAskRow();
        case RequestListMode::InviteFriends:
            return request.IsInviteRow();
        default:
            return false;
    }
}

// The rectangle is relative to the row's corner while a button holds a screen centre and a size.
// For a row at (100, 50), the rectangle (10, 20) to (50, 40) gives the centre (130, 80) and the
// size 40 by 20.
void PlaceButton(Button& button, const RequestRow& row, const RectF& relative) {
    const PointF centre = relative.GetCenter();
    button.centre = PointF(row.X + centre.x, row.Y + centre.y);
    button.size = PointF(relative.GetWidth(), relative.GetHeight());
}

}  // namespace

Player* RowFriend(const SocialRequest& request, int mode) {
    if (mode == RequestListMode::InviteFriends) return FindInvitableFriend(request.To);
    return FindFriend(request.IsReceived() ? request.From : request.To);
}

bool RequestRowLess(const RequestRow& a, const RequestRow& b, int mode) {
    const Player* first = RowFriend(*a.Request, mode);
    const Player* second = RowFriend(*b.Request, mode);
    // A row without a friend record counts as score 0. The strict comparison makes equal scores
    // equivalent, as the sort requires.
    return (first ? first->Score : 0) > (second ? second->Score : 0);
}

// Defined here because the header only declares Button, and the unique_ptr members need the full
// type to destroy it.
RequestRow::RequestRow() = default;
RequestRow::~RequestRow() = default;

// Request must be set before this call, or Layout returns early and the buttons stay at zero size
// without the action pictures.
void RequestRow::CreateButtons() {
    const RequestRowLayout& rects = RequestRowButtons;
    CloseButton = std::make_unique<Button>(PointF(), PointF(), rects.closeTexture, rects.closeHighlighted);
    ActionButton = std::make_unique<Button>(PointF(), PointF(), nullptr, nullptr);
    Layout();
}

void RequestRow::Layout() {
    if (!CloseButton || !ActionButton || !Request) return;
    PlaceButton(*CloseButton, *this, RequestRowButtons.close);
    PlaceButton(*ActionButton, *this, RequestRowButtons.action);
    // The scene replaces the close pictures with the size variant of a new screen.
    CloseButton->texture = RequestRowButtons.closeTexture;
    CloseButton->highlightedTexture = RequestRowButtons.closeHighlighted;
    CloseButton->visible = Request->IsReceived();
    // Only a received request for energy shows the send pictures; every other row uses the ask
    // set.
    const bool answer = Request->IsReceived() && RequestTypeFromName(Request->Data) == RequestType::AskEnergy;
    Texture* const* set = answer ? GameTextures::SendEnergyButton : GameTextures::AskEnergyButton;
    const bool grey = IsRefusedLocalRow(*Request);
    // Index 0 is the normal picture, 1 the highlighted and 2 the grey one. Grey fills both states,
    // so a press changes nothing on screen.
    ActionButton->texture = grey ? set[2] : set[0];
    ActionButton->highlightedTexture = grey ? set[2] : set[1];
}

bool RequestRow::OnTap(float x, float y) {
    // Both buttons end their press whatever happens.
    const bool closeHit = CloseButton && CloseButton->visible && CloseButton->OnMouseUp(x, y);
    const bool actionHit = ActionButton && ActionButton->visible && ActionButton->OnMouseUp(x, y);
    if (closeHit) {
        // Without a network the row stays, since false tells GameRequestControl::OnMouseUp that
        // nothing was used.
        if (!CheckNetwork()) return false;
        if (ActiveSocialService) ActiveSocialService->DeleteRequest(Request->Id);
        return true;
    }
    // Tested after the buttons have seen the release, so a grey button does not stay pressed.
    if (IsRefusedLocalRow(*Request)) return false;
    if (!actionHit || !CheckNetwork()) return false;
    Request->Accept();
    return true;
}

GameRequestControl::GameRequestControl(const RectF& receivedList, const RectF& otherList,
                                       const RectF& rowRect)
    : ReceivedList(receivedList), OtherList(otherList), RowRect(rowRect) {
    Inertia.scale = 25.0f;
    Inertia.decay = 10.0f;
}

GameRequestControl::~GameRequestControl() = default;

void GameRequestControl::BuildRows() {
    Rows.clear();
    // The invite rows come from SocialRequests too, so they are refreshed before the loop reads
    // it.
    if (Mode == RequestListMode::InviteFriends) RefreshInviteRequests();
    for (const auto& request : SocialRequests) {
        if (!BelongsTo(*request, Mode)) continue;
        auto row = std::make_unique<RequestRow>();
        // A plain pointer to an entry of SocialRequests: the request must outlive its row.
        row->Request = request.get();
        row->Width = RowRect.GetWidth();
        row->Height = RowRect.GetHeight();
        Rows.push_back(std::move(row));
    }
    for (auto& row : Rows) row->CreateButtons();
    if (Mode == RequestListMode::AskFriends) {
        const int mode = Mode;
        // Friends with equal scores keep their order from SocialRequests; the other tabs are not
        // sorted.
        std::stable_sort(Rows.begin(), Rows.end(),
                         [mode](const std::unique_ptr<RequestRow>& a, const std::unique_ptr<RequestRow>& b) {
                             return RequestRowLess(*a, *b, mode);
                         });
    }
    ScrollOffset = 0.0f;
    ClampScroll();
    Dragging = false;
    Moved = false;
}

void GameRequestControl::ClampScroll() {
    const float listHeight = ListRect().GetHeight();
    // The offset runs from 0 at the top down to d at the bottom. With a list of 300 and content of
    // 500, d is -200: an offset of -50 gives the fraction 0.25, and -250 is held at -200, which
    // gives 1.
    const float d = listHeight - ContentHeight();
    if (ContentHeight() > listHeight)
        ScrollOffset = std::min(0.0f, std::max(d, ScrollOffset));
    else
        ScrollOffset = 0.0f;
    // The test keeps the division away from a d near zero, when content and list are about equally
    // high.
    ScrollFraction = std::fabs(d) > 1.0f ? ScrollOffset / d : 0.0f;
}

void GameRequestControl::Update() {
    const RectF& list = ListRect();
    float y = list.y1 + ScrollOffset;
    for (auto& row : Rows) {
        row->X = list.x1;
        row->Y = y;
        row->Layout();
        y += RowRect.GetHeight();
    }
    // Runs after the rows are placed, so a scroll made here shows in their places at the next
    // Update.
    Inertia.Update(Dragging, LastPointer, FrameTimeMs);
    if (Inertia.velocity != 0.0f) {
        ScrollOffset += Inertia.velocity;
        ClampScroll();
    }
}

bool GameRequestControl::OnMouseDown(float x, float y) {
    // Rows scrolled out of the list (under the header, say) are not shown, so not pressed.
    const bool inList = Inside(ListRect(), x, y);
    for (auto& row : Rows) {
        // A press taken by a button returns before Dragging is set, so it does not start a scroll.
        for (Button* button : {row->CloseButton.get(), row->ActionButton.get()})
            if (inList && button && button->visible && button->OnMouseDown(x, y)) return false;
    }
    LastPointer = PointF(x, y);
    Dragging = Inside(ListRect(), x, y);
    Moved = false;
    return false;
}

bool GameRequestControl::OnMouseMove(float x, float y) {
    for (auto& row : Rows) {
        for (Button* button : {row->CloseButton.get(), row->ActionButton.get()})
            if (button && button->visible && button->OnMouseMove(x, y)) return false;
    }
    if (!Dragging || (x == LastPointer.x && y == LastPointer.y)) return false;
    // The list follows the pointer: a move from y 200 to 180 lowers the offset by 20 and the rows
    // go up, within the limits of ClampScroll.
    ScrollOffset += y - LastPointer.y;
    ClampScroll();
    LastPointer = PointF(x, y);
    Moved = true;
    return false;
}

bool GameRequestControl::OnMouseUp(float x, float y) {
    if (!Inside(ListRect(), x, y)) {
        // A release outside the list must still end the button presses and the drag begun inside
        // it.
        CancelPress();
        return false;
    }
    for (size_t i = 0; i < Rows.size(); ++i) {
        if (!Rows[i]->OnTap(x, y)) continue;
        ReportAction();
        const SocialRequest* request = Rows[i]->Request;
        if (request->IsReceived()) {
            // The pointer was copied above because the row goes first; that way no row is left
            // holding a request that RemoveRequest has taken away. A sent row stays in the list.
            Rows.erase(Rows.begin() + long(i));
            RemoveRequest(request);
        }
        break;
    }
    Dragging = false;
    Moved = false;
    return false;
}

void GameRequestControl::CancelPress() {
    for (auto& row : Rows) {
        for (Button* button : {row->CloseButton.get(), row->ActionButton.get()})
            if (button) button->CancelPress();
    }
    Dragging = false;
    Moved = false;
}

bool GameRequestControl::AnyRowSendable() const {
    // An empty list gives false. MessagesScene uses the answer to choose the ask-all button's
    // picture and to accept its tap.
    return std::any_of(Rows.begin(), Rows.end(), [](const std::unique_ptr<RequestRow>& row) {
        return row->Request->IsReceived() || CanSendGameRequest(row->Request->To, row->Request->Data);
    });
}

void GameRequestControl::SendAll() {
    std::vector<std::string> ids;
    std::string data;
    for (const auto& row : Rows) {
        const SocialRequest& request = *row->Request;
        if (!request.IsReceived() && !CanSendGameRequest(request.To, request.Data)) continue;
        // A received request has no addressee of its own.
        if (request.To.empty()) continue;
        ids.push_back(request.To);
        // One request carries one type for all its ids, so the type of the last row added is used.
        data = request.Data;
    }
    // With nobody to ask, nothing is sent and no event is reported.
    if (ids.empty()) return;
    SendGameRequestToMany(ids, RequestTypeFromName(data));
    ReportAction();
}

void GameRequestControl::ReportAction() const {
    static const int Events[3] = {35, 34, 36};
    // Mode is the index into Events, so a value outside the three tabs must stop here.
    if (Mode < 0 || Mode > 2) return;
    Analytics::EventText(Events[Mode], "", "");
}
