/*
 * Runs the inbox scene: three tabs over one GameRequestControl, with buttons to ask all friends
 * and to invite. CreateControls builds the control and the buttons once, and on a later layout
 * pass moves them and keeps the rows. ListMode is the scene's chosen tab and is copied to the
 * control's Mode before its rows are rebuilt. Update fetches requests at intervals, and drawing
 * takes the row places and the scroll fraction from the control. Row taps are handled inside the
 * control, while OnMouseUp here deals with the scene's own buttons.
 */
#include "game/social/MessagesScene.h"

#include <algorithm>

#include "engine/core/StringTable.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/Frame.h"
#include "engine/services/Services.h"
#include "engine/services/SocialService.h"
#include "engine/services/WarningBox.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "game/RequiredAssets.h"
#include "game/dialogs/DialogScene.h"
#include "game/level/GameTextures.h"
#include "game/progress/Settings.h"
#include "game/social/GameFacebook.h"
#include "game/social/GameRequestControl.h"
#include "game/social/Player.h"
#include "game/social/SocialRequest.h"

MessagesScene MessagesSceneInstance;

namespace {

// Indexed by list mode. Each control serves twice: as the picture of the chosen tab and as the tap
// area of its tab button.
const char* const TabHighlights[3] = {"tab1_hl", "tab2_hl", "tab3_hl"};

// The rectangle with its place taken relative to the corner.
RectF RelativeTo(const RectF& rect, const RectF& corner) {
    // A button at x 130 in an item at x 100 becomes 30; the row adds its own X again when it
    // places the button.
    return Shifted(rect, PointF(-corner.x1, -corner.y1));
}

}  // namespace

Texture* MessagesScene::RowAvatar(Player* player) {
    if (!player) return FindTexture(AvatarFile);
    // The found texture is kept in the player's record, so later draws skip the search by name.
    if (!player->Avatar) player->Avatar = FindTexture(FriendPictureName(player->Id));
    if (player->Avatar) return player->Avatar;
    // This runs on every draw, and insert reports true only the first time, so each id is asked
    // for once. Without a service the insert is not reached and the id can still be asked later.
    // The default picture is shown until OnPicture has made the texture.
    if (ActiveSocialService && picturesAsked.insert(player->Id).second)
        ActiveSocialService->FetchPicture(player->Id, FriendPictureSize);
    return FindTexture(AvatarFile);
}

MessagesScene::MessagesScene() {
    layout.groups = {"common", "messages"};
}

void MessagesScene::PickStartTab() {
    // Only ListMode is set here; CreateControls passes it to the control when it makes one.
    ListMode = ReceivedRequestCount() > 0 ? RequestListMode::Received : RequestListMode::AskFriends;
}

void MessagesScene::Resume() {
    Relayout();
    // Set after Relayout, so that a CreateControls run during it builds the controls instead of
    // moving ones that do not exist.
    controlsCreated = true;
    shownReceived = ReceivedRequestCount();
}

void MessagesScene::Suspend() {
    GUIElementList::DeleteAll();
    // The elements belonged to the list just emptied, so the pointers to them must be dropped
    // before anything tests or uses them again.
    closeButton = askAllButton = inviteButton = nullptr;
    std::fill(std::begin(tabButtons), std::end(tabButtons), nullptr);
    control = nullptr;
    // At zero, the first Update with time passed fetches the requests at once instead of waiting a
    // full interval.
    refreshCountdown = 0.0f;
    controlsCreated = false;
}

void MessagesScene::LoadLayout(bool noBind) {
    CenteredLayout(*this, noBind, "common_mount", false);
}

void MessagesScene::UnloadTextures() {
    BaseScene::UnloadTextures();
    GameTextures::UnloadPersistent();
}

void MessagesScene::ReadRowRects(RectF& received, RectF& other, RectF& item) {
    received = ControlRect(*this, "rect_tab1_clip");
    other = ControlRect(*this, "rect_tab2_clip");
    item = ControlRect(*this, "mount_item");
    // The item's rectangle must be read before this, as both button places are taken relative to
    // it. Filling RequestRowButtons here is also why this runs before BuildRows.
    RequestRowButtons.close = RelativeTo(ControlRect(*this, "button_close_item"), item);
    RequestRowButtons.action = RelativeTo(ControlRect(*this, "rect_button"), item);
    RequestRowButtons.closeTexture = ControlTexture(*this, "button_close_item");
    RequestRowButtons.closeHighlighted = ControlTexture(*this, "button_close_item_hl");
}

void MessagesScene::CreateButtons() {
    // On the first pass buttons are made; later passes reuse them at the new places, so pointers
    // held here stay valid.
    const bool first = !controlsCreated;
    closeButton =
        PlaceDialogButton(*this, closeButton, "common_button_close", "common_button_close_hl", first);
    for (int i = 0; i < 3; ++i) {
        GUIControl* area = FindControl(TabHighlights[i]);
        if (first && area)
            tabButtons[i] = Button::Create(area->GetRect().GetCenter(), area->GetSize(), nullptr, nullptr);
        else if (area)
            // Its size too: the old screen's size would overlap the next tab and the close button
            // on a smaller screen.
            MoveDialogButton(tabButtons[i], *area);
    }
    askAllButton =
        PlaceDialogButton(*this, askAllButton, "button_tab2_ask_all", "button_tab2_ask_all_hl", first);
    inviteButton = PlaceDialogButton(*this, inviteButton, "button_invite", "button_invite_hl", first);
    if (!first) return;
    // Both start hidden and ChooseTab shows the one that suits its tab. A later layout pass
    // returns above and leaves their visibility alone.
    if (askAllButton) askAllButton->visible = false;
    if (inviteButton) inviteButton->visible = false;
}

void MessagesScene::CreateControls() {
    RectF received, other, item;
    ReadRowRects(received, other, item);
    if (controlsCreated && control) {
        control->ReceivedList = received;
        control->OtherList = other;
        control->RowRect = item;
        // The new list or row height can make the old offset too large, so it is limited again.
        // The rows themselves move at the control's next Update.
        control->ClampScroll();
        CreateButtons();
        return;
    }
    control = new GameRequestControl(received, other, item);
    GUIElementList::Add(control);
    // Must come before BuildRows, which chooses the rows by Mode.
    if (ListMode >= 0 && ListMode <= 2) control->Mode = ListMode;
    control->BuildRows();
    CreateButtons();
}

void MessagesScene::Update() {
    refreshCountdown -= FrameTimeMs;
    if (refreshCountdown < 0.0f) {
        if (ActiveSocialService) ActiveSocialService->FetchRequests();
        refreshCountdown = RefreshMs;
    }
    const int received = ReceivedRequestCount();
    if (control && ListMode == RequestListMode::Received && received > shownReceived) {
        control->Mode = RequestListMode::Received;
        control->BuildRows();
        shownReceived = received;
    }
    // The sendable state matters only while the ask-all button is shown, so it is not worked out
    // on the other tabs.
    if (!askAllButton || !askAllButton->visible || !control) return;
    anyRowSendable = control->AnyRowSendable();
    if (anyRowSendable) {
        askAllButton->texture = ControlTexture(*this, "button_tab2_ask_all");
        askAllButton->highlightedTexture = ControlTexture(*this, "button_tab2_ask_all_hl");
    } else {
        // The same grey picture serves both states, so the button does not light up when pressed.
        askAllButton->texture = askAllButton->highlightedTexture =
            ControlTexture(*this, "button_tab2_ask_all_grey");
    }
}

void MessagesScene::ChooseTab(int mode) {
    ListMode = mode;
    if (askAllButton) askAllButton->visible = mode == RequestListMode::AskFriends;
    if (inviteButton) inviteButton->visible = mode == RequestListMode::InviteFriends;
    if (mode == RequestListMode::Received) shownReceived = ReceivedRequestCount();
    if (!control) return;
    control->Mode = mode;
    // The rebuild also returns the list to its top and ends a drag.
    control->BuildRows();
}

void MessagesScene::OnMouseUp(float x, float y) {
    GUIElement* element = GUIElementList::MouseUp(x, y);
    // Past this point the element is not null, so a button that was never made cannot match it in
    // the comparisons below.
    if (!element) return;
    if (element == closeButton) {
        OnBack();
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (element != tabButtons[i]) continue;
        // The button's index is also the list mode of its tab.
        ChooseTab(i);
        return;
    }
    // The flag comes from the last Update, so a grey button ignores the tap before any network
    // check.
    if (element == askAllButton && anyRowSendable && control) {
        if (CheckNetwork()) control->SendAll();
    } else if (element == inviteButton) {
        if (CheckNetwork() && ActiveSocialService) ActiveSocialService->InviteFriends();
    }
}

bool MessagesScene::OnBack() {
    return BackToMap();
}

void MessagesScene::DrawRow(const RequestRow& row) {
    GUIControl* item = FindControl("mount_item");
    if (!item || !row.Request) return;
    // The layout describes a single row, and this shift carries each of its parts to the row
    // drawn. An item laid out at y 100 and a row at y 220 give a shift of 120.
    const PointF shift(row.X - item->GetRect().x1, row.Y - item->GetRect().y1);
    DrawTextureOn(item->GetTexture(), Shifted(item->GetRect(), shift));
    const SocialRequest& request = *row.Request;
    Player* player = RowFriend(request, ListMode);
    DrawTextureOn(RowAvatar(player), Shifted(ControlRect(*this, "rect_avatar"), shift));
    if (player) {
        const RectF name = Shifted(ControlRect(*this, "rect_name"), shift);
        DrawTextCentred(player->FirstName, name, HeightScale(name));
    }
    const RectF message = Shifted(ControlRect(*this, "rect_message"), shift);
    // The key is built from the request's type: "askenergy_desc" when received,
    // "askenergy_desc_tosend" when it is still to be sent.
    const std::u16string text = Localize(request.Data + (request.IsReceived() ? "_desc" : "_desc_tosend"));
    DrawTextCentred(text, message, GetTextScaleToFitWidth(message.GetWidth(), text));
    // The buttons need no shift, as RequestRow::Layout has already given them screen places.
    if (row.CloseButton && row.CloseButton->visible) row.CloseButton->Draw();
    if (row.ActionButton) row.ActionButton->Draw();
}

void MessagesScene::DrawScrollBar() {
    // The invite tab shares the scroll bar of the second tab.
    const char* prefix = ListMode == RequestListMode::Received ? "tab1_" : "tab2_";
    const std::string p = prefix;
    if (!control || control->ContentHeight() <= control->ListRect().GetHeight()) return;
    const float fraction = control->ScrollFraction;
    DrawControl(*this, p + "scroll_line");
    // An arrow is lit while there is more to see that way: at the top the fraction is 0 and only
    // the lower one is lit.
    DrawControl(*this, p + (fraction > 0.0f ? "scroll_arrow_up_hl" : "scroll_arrow_up"));
    DrawControl(*this, p + (fraction < 1.0f ? "scroll_arrow_down_hl" : "scroll_arrow_down"));
    GUIControl* thumb = FindControl(p + "scroll_hl");
    if (!thumb) return;
    const PointF from = thumb->GetRect().GetCenter();
    const PointF to = ControlRect(*this, "rect_" + p + "scroll_bottom").GetCenter();
    // The thumb moves along the line between the two centres. With centres at y 200 and 500, a
    // fraction of 0.25 moves it 75 down.
    const PointF shift((to.x - from.x) * fraction, (to.y - from.y) * fraction);
    DrawTextureOn(thumb->GetTexture(), Shifted(thumb->GetRect(), shift));
}

void MessagesScene::DrawTexts() {
    UseDialogFont(0);
    if (ListMode == RequestListMode::Received) {
        const RectF header = ControlRect(*this, "rect_tab1_header");
        DrawTextCentred(Localize("newmessages") + u" " + NumberText(ReceivedRequestCount()), header,
                        HeightScale(header));
    }
    if (askAllButton && askAllButton->visible) {
        const RectF box = ControlRect(*this, "rect_tab2_ask_all");
        const std::u16string text = Localize("askall");
        const float scale = HeightScale(box);
        float width = 0.0f, height = 0.0f;
        MeasureText(scale, text, width, height);
        // Aligned to the right edge by measuring first: an edge at 400 and a width of 120 start
        // the text at 280. The larger of the two x values is the right edge whichever way round
        // the rectangle is given.
        DrawTextLeft(text, std::max(box.x1, box.x2) - width, box.GetCenter().y, scale);
    }
    if (inviteButton && inviteButton->visible) {
        const RectF box = ControlRect(*this, "rect_invite_header");
        const std::u16string text = Localize("invite");
        DrawTextCentred(text, box, FitScale(text, box));
    }
}

void MessagesScene::DrawOverlay() {
    DrawControl(*this, "common_mount");
    DrawControl(*this, "mount");
    if (ListMode >= 0 && ListMode <= 2) DrawControl(*this, TabHighlights[ListMode]);
    DrawScrollBar();
    if (control) {
        // Cuts off rows that are partly scrolled out. It must be restored before DrawTexts, or
        // texts outside the list would be cut as well.
        ChangeScissor(control->ListRect());
        UseDialogFont(0);
        for (const auto& row : control->Rows) DrawRow(*row);
        RestoreScissor();
    }
    DrawTexts();
}
