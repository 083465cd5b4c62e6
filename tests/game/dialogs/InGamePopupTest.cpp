/*
 * Tests the pop-ups opened over a running level: the offer to continue, the pause, and the refill,
 * shop and gold offers above them. The fixture makes a recording game scene current with a field
 * that notes its states, and Open lays a pop-up over it. A click or OnBack then leaves a pending
 * scene, which NextFrame makes current, so tests check before and after that frame. The log shows
 * whether the level below was suspended, resumed or released, and FakeWorld shows what was spent
 * and reported.
 */
#include <algorithm>

#include "engine/audio/SoundManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "game/dialogs/AddMoneyScene.h"
#include "game/dialogs/ContinueGameScene.h"
#include "game/dialogs/NotEnoughMoneyScene.h"
#include "game/dialogs/PauseGameScene.h"
#include "game/dialogs/RefillEnergyScene.h"
#include "game/dialogs/SelectBoosterScene.h"
#include "tests/game/dialogs/DialogTestSupport.h"

namespace {

// The slot of gold in FakeWorld::money, and the kind in a recorded spend.
constexpr int Gold = 1;
using Log = std::vector<std::string>;

// Notes the states it is put in; entering them does nothing on this empty field.
class QuietField : public Field {
public:
    // Copies State as it stands at the call. A test that assigns State directly leaves no entry,
    // so the list holds just the states entered through this method.
    void OnEnterState() override { entered.push_back(State); }
    std::vector<FieldState> entered;
};

// A level under its pop-up: the stand-in game scene is current with its field, covered as the
// game scene covers itself, and the pop-up is opened over it.
class InGamePopupTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Level& level = LevelInstance;
        level.Mode = LevelMode::Score;
        level.CompleteScore = 1000;
        level.SilverScore = 2000;
        level.GoldScore = 3000;
        level.FullMoves = 10;
        // All ten moves are used, which is the situation the offer to continue is for.
        level.MovesUsed = 10;
        field = new QuietField();
        // The fixture's TearDown deletes the field through CurrentField; the typed pointer is kept
        // for reading the entered states.
        CurrentField = field;
        StartScene(game);
        // Drops the entries of the start, so the logs compared below begin with what Open causes.
        log.clear();
    }
    // Does what the game scene does for a pop-up: covers itself, becomes the parent, then
    // switches. The parent is set before the switch, and the level is suspended, not released.
    void Open(BaseScene& popup) {
        game.covered = true;
        popup.Parent = &game;
        popup.SwitchTo();
        NextFrame();
        ASSERT_EQ(CurrentScene, &popup);
    }
    bool Has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

    QuietField* field = nullptr;
    ContinueGameScene& offer = ContinueGameSceneInstance;
    PauseGameScene& pause = PauseGameSceneInstance;
};

TEST_F(InGamePopupTest, ContinueBuysTheMovesAndReturnsToTheLevel) {
    CurrentField->State = FieldState::OfferContinue;
    Open(offer);
    // Exactly the price, the lowest amount that must still buy the moves.
    FakeWorld::money[Gold] = Gameplay.ExtraMovesLevelFailedPrice;
    Click(offer, offer.playButton);
    EXPECT_EQ(LevelInstance.FullMoves, 10 + Gameplay.ExtraMovesValue);
    // OfferContinue was assigned directly, so Play is the sole state entered.
    EXPECT_EQ(field->entered, std::vector<FieldState>{FieldState::Play});
    EXPECT_EQ(FakeWorld::spent, (std::vector<Spend>{{Gold, Gameplay.ExtraMovesLevelFailedPrice}}));
    // The click just asks for the switch; the level is resumed in the next frame.
    EXPECT_EQ(PendingScene, &game);
    NextFrame();
    EXPECT_EQ(CurrentScene, &game);
    EXPECT_EQ(log, (Log{"game.suspend", "game.resume"}));
}

TEST_F(InGamePopupTest, ContinueAddsSecondsToATimedLevel) {
    // A level with no moves to give counts as timed, which the ASSERT below confirms. All 60
    // seconds are used up.
    LevelInstance.FullMoves = 0;
    LevelInstance.FullTime = 60.0f;
    LevelInstance.TimeUsed = 60.0f;
    Open(offer);
    ASSERT_FALSE(LevelIsMoveLimited());
    FakeWorld::money[Gold] = 1000;
    Click(offer, offer.playButton);
    EXPECT_EQ(LevelInstance.FullTime, 60.0f + Gameplay.ExtraTimeValue);
    EXPECT_EQ(FakeWorld::spent, (std::vector<Spend>{{Gold, Gameplay.ExtraTimeLevelFailedPrice}}));
}

TEST_F(InGamePopupTest, ContinueShortOfGoldOpensTheOfferOverItself) {
    Open(offer);
    // One gold short, the other side of the limit from the exact price above.
    FakeWorld::money[Gold] = Gameplay.ExtraMovesLevelFailedPrice - 1;
    Click(offer, offer.playButton);
    EXPECT_EQ(LevelInstance.FullMoves, 10);
    EXPECT_TRUE(FakeWorld::spent.empty());
    NotEnoughMoneyScene& short_ = NotEnoughMoneySceneInstance;
    EXPECT_EQ(PendingScene, &short_);
    EXPECT_EQ(short_.Parent, &offer);
    NextFrame();
    // The offer dropped its buttons when it was suspended; they are made anew when it resumes.
    EXPECT_EQ(offer.playButton, nullptr);

    // Closing the upper pop-up resumes the offer; the level stays covered underneath.
    short_.OnBack();
    NextFrame();
    EXPECT_EQ(CurrentScene, &offer);
    EXPECT_EQ(offer.Parent, &game);
    EXPECT_NE(offer.playButton, nullptr);
    EXPECT_TRUE(game.covered);
    // The one suspend comes from Open. Closing the upper pop-up must not resume the level two
    // scenes down.
    EXPECT_EQ(log, (Log{"game.suspend"}));
}

// The refill and the shop over the offer, closed in either order: the level's covered controls,
// which the level still points at, stay in the element list.
TEST_F(InGamePopupTest, PopupsOverTheOfferLeaveTheLevelsCoveredControls) {
    RefillEnergyScene& refill = RefillEnergySceneInstance;
    AddMoneyScene& shop = AddMoneySceneInstance;
    // The first round closes the refill itself, the second goes on to the shop and closes that.
    for (bool throughShop : {false, true}) {
        StartScene(game);
        Button* levelControl = Button::Create(PointF(10, 10), PointF(5, 5), nullptr, nullptr);
        // Marks the control as the level's own, hidden under the pop-up, before any pop-up opens.
        levelControl->covered = true;
        Open(offer);
        refill.Parent = &offer;
        refill.SwitchTo();
        NextFrame();
        ASSERT_EQ(CurrentScene, &refill);
        if (throughShop) {
            // The shop opened from the refill's bar takes the refill's parent.
            shop.Parent = &offer;
            shop.SwitchTo();
            NextFrame();
            ASSERT_EQ(CurrentScene, &shop);
            GUIElementList::Update();
            shop.OnBack();
        } else {
            refill.OnBack();
        }
        NextFrame();
        // Run before the search, so removals made by the update are seen too.
        GUIElementList::Update();
        ASSERT_EQ(CurrentScene, &offer) << throughShop;
        const auto& live = GUIElementList::Elements();
        // Searches by address without touching the control, so the check works even if it had been
        // deleted.
        EXPECT_NE(std::find(live.begin(), live.end(), levelControl), live.end()) << throughShop;
        // The offer forgets its own buttons before the list is emptied for the next case.
        offer.Suspend();
        // Also deletes the level control of this round; the next round makes its own.
        GUIElementList::DeleteAll();
    }
}

TEST_F(InGamePopupTest, GivingUpLosesTheLevelAndReportsHowClose) {
    struct Case {
        int score;
        std::vector<int> brackets;
    } cases[] = {{920, {13, 12, 11}}, {799, {}}, {950, {13, 12, 11, 10}}, {800, {13}}};
    for (const Case& c : cases) {
        FakeWorld::listEvents.clear();
        FakeWorld::events.clear();
        LevelInstance.Score = c.score;
        CurrentField->State = FieldState::OfferContinue;
        StartScene(game);
        Open(offer);
        EXPECT_TRUE(offer.OnBack());
        EXPECT_EQ(CurrentField->State, FieldState::Lost);
        // The field lives through all four cases and its list keeps growing, so the last entry is
        // the one to check.
        EXPECT_EQ(field->entered.back(), FieldState::Lost);
        EXPECT_EQ(CurrentField->StateTimer, 1300.0f);
        EXPECT_EQ(PendingScene, &game);
        ASSERT_EQ(FakeWorld::listEvents.size(), 1u);
        // Level 1, the score as a percentage of the goal, and the share of moves used, 10 of 10.
        // Whole division turns 799 into 79.
        EXPECT_EQ(FakeWorld::listEvents[0], (ListEventRecord{16, {1, c.score / 10, 100}}));
        std::vector<int> brackets;
        for (const auto& event : FakeWorld::events) brackets.push_back(event.first);
        EXPECT_EQ(brackets, c.brackets) << c.score;
        NextFrame();
        EXPECT_EQ(CurrentScene, &game);
    }
}

TEST_F(InGamePopupTest, PausePlayReturnsToTheRunningLevel) {
    // Four of ten moves used, so the level still has moves to play.
    LevelInstance.MovesUsed = 4;
    Open(pause);
    Click(pause, pause.playButton);
    EXPECT_EQ(PendingScene, &game);
    NextFrame();
    EXPECT_EQ(CurrentScene, &game);
    EXPECT_EQ(log, (Log{"game.suspend", "game.resume"}));
    // A pop-up that has closed forgets its parent, so the next opening must set it again.
    EXPECT_EQ(pause.Parent, nullptr);
}

TEST_F(InGamePopupTest, PauseBackReturnsToTheLevel) {
    Open(pause);
    EXPECT_TRUE(pause.OnBack());
    NextFrame();
    EXPECT_EQ(CurrentScene, &game);
}

TEST_F(InGamePopupTest, PauseMapLeavesTheLevelToo) {
    LevelInstance.MovesUsed = 4;
    LevelInstance.Score = 500;
    Open(pause);
    // The hook lambda captures nothing, so it reaches the log through a static. The pointer is
    // assigned on its own line because a static initialiser would run just once.
    static Log* order;
    order = &log;
    DialogHookTable.showInterstitial = [] { order->push_back("interstitial"); };
    Click(pause, pause.mapButton);
    EXPECT_EQ(PendingScene, &map);
    // Level 1, 500 of 1000 points as 50 percent, 4 of 10 moves as 40 percent.
    EXPECT_EQ(FakeWorld::listEvents, (std::vector<ListEventRecord>{{18, {1, 50, 40}}}));
    NextFrame();
    EXPECT_EQ(CurrentScene, &map);
    // The interstitial is asked for during the click, before the frame in which the level is
    // released and the map starts.
    EXPECT_EQ(log, (Log{"game.suspend", "interstitial", "game.release(false)", "map.init"}));
    // The recording scene does not touch this flag itself, so leaving for the map has to clear it.
    EXPECT_FALSE(game.covered);
}

TEST_F(InGamePopupTest, PauseReplayOpensBoosterSelectionForTheSameLevel) {
    // Level 3 of the first pack is among the level files SetUp writes, and booster selection reads
    // one.
    FakeWorld::levelNumber = 3;
    Open(pause);
    Click(pause, pause.replayButton);
    EXPECT_EQ(PendingScene, &SelectBoosterSceneInstance);
    ASSERT_EQ(FakeWorld::listEvents.size(), 1u);
    EXPECT_EQ(FakeWorld::listEvents[0].type, 19);
    EXPECT_EQ(FakeWorld::listEvents[0].values[0], 3);
    NextFrame();
    EXPECT_EQ(CurrentScene, &SelectBoosterSceneInstance);
    EXPECT_TRUE(Has("game.release(false)"));
    // The replay must offer the level just left, not move on to another.
    EXPECT_EQ(FakeWorld::levelNumber, 3);
}

TEST_F(InGamePopupTest, PauseSwitchesSoundAndMusicAndSavesThem) {
    Open(pause);
    // A global of the engine that the fixture does not reset, so the test sets its own start.
    SoundEnabled = true;
    Click(pause, pause.soundButton);
    EXPECT_FALSE(FakeWorld::sound);
    EXPECT_FALSE(SoundEnabled);
    EXPECT_EQ(FakeWorld::saves, 1);
    Click(pause, pause.soundButton);
    EXPECT_TRUE(FakeWorld::sound);
    EXPECT_TRUE(SoundEnabled);
    Click(pause, pause.musicButton);
    EXPECT_FALSE(FakeWorld::music);
    EXPECT_FALSE(MusicEnabled);
    // One save for each of the three clicks.
    EXPECT_EQ(FakeWorld::saves, 3);
    // The switches keep the pop-up open.
    EXPECT_EQ(PendingScene, nullptr);
    // Puts the engine's music switch back for later tests; the second click already did so for the
    // sound.
    SetMusicEnabled(true);
}

}  // namespace
