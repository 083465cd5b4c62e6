/*
 * Steps the loading road forward and checks its order and its effects on the game's globals. The
 * fixture's hooks append what they are called with to Calls, so a sequence of steps can be
 * compared as a list of strings. RunStepsUntil continues from the current LoadingStep, which makes
 * several calls in one test build on each other. Files, options and replacement hooks have to be
 * in place before the step that reads them runs. The recording services near the end take the
 * place of the real providers and write to a log owned by their test.
 */
#include "game/progress/LoadingSteps.h"

#include <gtest/gtest.h>

#include "engine/audio/SoundManager.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringTable.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/services/Facebook.h"
#include "engine/services/GameServices.h"
#include "engine/services/NotificationService.h"
#include "engine/services/Services.h"
#include "engine/services/SocialService.h"
#include "engine/services/Store.h"
#include "engine/ui/BaseScene.h"
#include "tests/game/progress/LoadingFixture.h"

namespace {

using LoadingStepsTest = LoadingFixture;

TEST_F(LoadingStepsTest, StepZeroWaitsForAScreenWiderThanOnePixel) {
    InstallRecordingHooks();
    // Two calls for each width show that a refused step zero can be repeated: LoadingStep stays 0
    // and no hook has run, not even loadSettings.
    for (int width : {0, 1}) {
        SetScreen(width, 768);
        LoadStep();
        LoadStep();
        EXPECT_EQ(LoadingStep, 0) << width;
    }
    EXPECT_TRUE(Calls.empty());
    // The window got its size after a few frames: the next try sees it.
    renderer->width = 1024;
    // The same step now goes through. The size is taken over inside the step, since ScreenWidth
    // changes although the test wrote to the renderer alone.
    LoadStep();
    EXPECT_EQ(LoadingStep, 1);
    EXPECT_EQ(ScreenWidth, 1024.0f);
    EXPECT_EQ(Calls, (std::vector<std::string>{"loadSettings", "setFullScreen 1", "useCustomCursor 0"}));
}

TEST_F(LoadingStepsTest, LanguageIsChosenBeforeAnyStringIsRead) {
    InstallRecordingHooks();
    WriteWide("strings.txt", u"credits = Corbalune\n");
    WriteWide("strings_fr.txt", u"credits = Corbalune FR\ncredits_pc = Corbalune PC FR\n");
    RunStepsUntil(2);
    EXPECT_EQ(FileSystemInstance.GetLanguageSuffix(), "fr");
    EXPECT_EQ(Localize("credits"), u"Corbalune FR");
    // The title comes from credits_pc, which only the French table defines. In the order test
    // below, which writes no strings, the title is the bare word credits.
    EXPECT_EQ(Calls.back(), "setWindowTitle Corbalune PC FR");
}

TEST_F(LoadingStepsTest, ListFilesIgnoreLineBreaksAndTabs) {
    WriteScrambled("fonts.desc", "Fonts = {\r\n\tfont_a.fnt,\n\tfont_b.fnt\r\n}\nOther = { x.fnt }\n");
    // No loading step runs in this test, so the file system is initialised by hand, after the file
    // has been written.
    FileSystemInstance.Init();
    // The old entry must be gone after the first read: ReadListFile replaces the contents of the
    // list and does not append to them.
    std::vector<std::string> list = {"stale"};
    ReadListFile("fonts.desc", "Fonts", list);
    EXPECT_EQ(list, (std::vector<std::string>{"font_a.fnt", "font_b.fnt"}));
    // A list name that the file lacks still empties the output, so a caller never keeps the
    // entries of an earlier read.
    ReadListFile("fonts.desc", "Missing", list);
    EXPECT_TRUE(list.empty());
    ReadListFile("nofile.desc", "Fonts", list);
    EXPECT_TRUE(list.empty());
}

TEST_F(LoadingStepsTest, StepsRunInTheirOrderWithTheirFlags) {
    InstallRecordingHooks();
    // The irregular spaces, the tab and the line break inside the braces must not reach the hooks,
    // which receive [particles.ptc] and 30,24,39,41.
    WriteScrambled("effects.desc",
                   "PtcFile = {   particles.ptc\t }\nChipBlinkOffset = { 30, 24,\n 39, 41 }\n");
    // LoadingStep names the next step: 2 once step 1 has run.
    struct Expect {
        int step;
        // SplashPending is up at step 2 and down again at 3; MusicPending's turn comes at 5 and is
        // over by 6. The rows must ascend, because the road is never restarted between them.
        bool splash, music;
    } flags[] = {
        {2, true, false}, {3, false, false}, {5, false, true}, {6, false, false}, {16, false, false}};
    for (const Expect& e : flags) {
        RunStepsUntil(e.step);
        // RunStepsUntil also returns when a step refuses to move on, so reaching the wanted step
        // has to be checked separately.
        EXPECT_EQ(LoadingStep, e.step);
        EXPECT_EQ(SplashPending, e.splash) << e.step;
        EXPECT_EQ(TitleMusicPending, e.music) << e.step;
    }
    const std::vector<std::string> expected = {"loadSettings",
                                               "setFullScreen 1",
                                               "useCustomCursor 0",
                                               "setWindowTitle credits",
                                               "initAnalytics",
                                               "loadLevelPacks levelpacks.desc",
                                               "createLevelPackProgress",
                                               "saveSettings",
                                               "loadPlayers",
                                               "loadScores",
                                               "loadStatistics",
                                               "createAchievements",
                                               "loadAchievementRewards ar.desc",
                                               "layoutAllDialogs",
                                               "setChipBlinkOffsets 30,24,39,41",
                                               "loadCommonGameTextures",
                                               "loadGameEffects [particles.ptc]",
                                               "buildLevelModeIconNames",
                                               "loadAutoTests autotests.desc",
                                               "autoTestEnabled",
                                               "loadComics comics.desc"};
    EXPECT_EQ(Calls, expected);
    EXPECT_EQ(Store::StoreAmounts[3], 399);
    // Loading is done: further calls change nothing.
    Calls.clear();
    // The last row left LoadingStep at 16, which equals LoadingStepCount, so this call finds no
    // step to run.
    LoadStep();
    EXPECT_EQ(LoadingStep, LoadingStepCount);
    EXPECT_TRUE(Calls.empty());
}

TEST_F(LoadingStepsTest, OptionsReachTheWindowAndTheSound) {
    InstallRecordingHooks();
    Options.fullScreen = false;
    Options.customCursor = true;
    Options.sound = false;
    Options.music = false;
    RunStepsUntil(4);
    // Index 0 holds loadSettings, so the two window calls are entries 1 and 2.
    EXPECT_EQ(Calls[1], "setFullScreen 0");
    EXPECT_EQ(Calls[2], "useCustomCursor 1");
    EXPECT_FALSE(SoundEnabled);
    EXPECT_FALSE(MusicEnabled);
    // Sound and music are both switched off, yet a sound host is still set up.
    EXPECT_NE(ActiveSoundHost, nullptr);
}

TEST_F(LoadingStepsTest, FontsComeFromTheFontList) {
    WriteScrambled("fonts.desc", "Fonts = { plain.fnt }\n");
    WritePlain("plain.fnt",
               "info face=\"P\" size=12\ncommon lineHeight=12 base=10 scaleW=8 scaleH=8 pages=1\n"
               "page id=0 file=\"plain.png\"\nchar id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 "
               "xadvance=5 page=0\n");
    RunStepsUntil(2);
    // Only the descriptor plain.fnt was written, not its page picture plain.png, and the font is
    // listed all the same.
    EXPECT_EQ(FontList.size(), 1u);
}

TEST_F(LoadingStepsTest, AutoTestsOpenTheirSceneInsteadOfTheTitleFlow) {
    InstallRecordingHooks();
    // Static, because CurrentScene and the hook table still point at these scenes when the test
    // body returns.
    static BaseScene current;
    static BaseScene autoTests;
    CurrentScene = &current;
    // Replaced after InstallRecordingHooks, which fills the table with recording hooks and would
    // overwrite these two entries.
    LoadingHookTable.autoTestEnabled = [] { return true; };
    LoadingHookTable.autoTestStartScene = &autoTests;
    // Stops one step before the end of the road, so the scene must already be pending by then.
    RunStepsUntil(15);
    EXPECT_EQ(PendingScene, &autoTests);
}

// Logs Init and Login and ignores the other calls. A null callback object gets a different log
// text, so the final comparison also proves that a real one was passed. The log is held by
// reference and must outlive the service.
class RecordingSocialService : public SocialService {
public:
    explicit RecordingSocialService(std::vector<std::string>& log) : log_(log) {}
    void Init(Facebook* callbacks) override {
        log_.push_back(callbacks ? "social init" : "social init null");
    }
    void Shutdown() override {}
    void Login() override { log_.push_back("login"); }
    void Update() override {}
    bool HasSession() override { return true; }
    void FetchUserInfo() override {}
    void FetchFriends() override {}
    void FetchPicture(const std::string&, int) override {}
    void PostLink(const std::string&, const std::string&) override {}
    void SendRequest(const std::string&, const std::string&, const std::string&,
                     const std::string&) override {}
    void FetchRequests() override {}
    void DeleteRequest(const std::string&) override {}
    void InviteFriends() override {}

private:
    std::vector<std::string>& log_;
};

// Works like the social recorder: the text logged by Init tells whether a callback object came
// with it.
class RecordingNotifications : public NotificationService {
public:
    explicit RecordingNotifications(std::vector<std::string>& log) : log_(log) {}
    void Init(Notifications* callbacks) override {
        log_.push_back(callbacks ? "notifications init" : "notifications init null");
    }
    void Shutdown() override {}
    void Schedule(const std::string&, const std::string&, const std::string&, const std::string&, int,
                  int64_t) override {}
    void Cancel(const std::string&) override {}
    void SetHandler(Handler) override {}

private:
    std::vector<std::string>& log_;
};

class RecordingGameServices : public GameServices {
public:
    explicit RecordingGameServices(std::vector<std::string>& log) : log_(log) {}
    void Init(bool signIn) override { log_.push_back(signIn ? "gpg init 1" : "gpg init 0"); }

private:
    std::vector<std::string>& log_;
};

TEST_F(LoadingStepsTest, ServicesThatExistAreStartedWithCallbackObjects) {
    std::vector<std::string> log;
    ActiveSocialService = new RecordingSocialService(log);
    ActiveNotificationService = new RecordingNotifications(log);
    ActiveGameServices = new RecordingGameServices(log);
    Options.gpgLoginAtStart = false;
    // The recording hooks are not installed here, so the options hook is set alone. Options is
    // static, which lets a lambda without captures return it.
    LoadingHookTable.readOptions = [] { return Options; };
    RunStepsUntil(8);
    // The providers refer to the local log, so they are deleted before it goes out of scope.
    DeleteServiceProviders();
    // The final 0 is gpgLoginAtStart, set to false above and handed to Init as signIn.
    EXPECT_EQ(log, (std::vector<std::string>{"social init", "login", "notifications init", "gpg init 0"}));
}

}  // namespace
