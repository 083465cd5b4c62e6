/*
 * Runs start-up as a table of functions, one for each LoadStep call, with LoadingStep serving as
 * both the position in the table and the sign that loading is over. Step 0 stands apart because it
 * may have to wait for the screen; the other steps run once and move on. Steps reach game code
 * through LoadingHookTable and hand their results on through globals, so moving a step can leave a
 * later one without its strings, packs or sprites. SplashPending and TitleMusicPending are raised
 * by one step and dropped by a later one, which gives the title screen time to react.
 */
#include "game/progress/LoadingSteps.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureManager.h"
#include "engine/services/Facebook.h"
#include "engine/services/GameServices.h"
#include "engine/services/NotificationService.h"
#include "engine/services/Services.h"
#include "engine/services/SocialService.h"
#include "engine/services/Store.h"
#include "engine/services/StoreService.h"
#include "engine/ui/BaseScene.h"
#include "game/field/GameplayParams.h"
#include "game/field/Obstacle.h"

int LoadingStep = 0;
bool SplashPending = false;
bool TitleMusicPending = false;
LoadingHooks LoadingHookTable;
// A namespace-scope const is private to its source file by default; the extern declaration in the
// header is what makes this one visible elsewhere.
const std::string FirstLevelFileName = "level0101.lvl";

namespace {

const LoadingHooks& Hooks() {
    return LoadingHookTable;
}

// The desc document of a list file (see ReadListFile).
DescFile ReadListDocument(const std::string& fileName) {
    std::string text;
    FileSystemInstance.ReadText(fileName, text, true);
    for (char& c : text) {
        // One character replaces one, so the length stays the same and a carriage return with a
        // line feed becomes two blanks.
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    return DescFile(text);
}

// Graphics first, on every call: the screen size is only known once the renderer is up.
bool StepScreenAndFiles() {
    // The size is read again on every try: a window may report its size only after a few frames.
    if (InitGraphics()) UpdateScreenSize();
    // Returning false leaves LoadingStep at 0, so the next call tries again. Nothing below has run
    // by then, which keeps the file system and atlas set-up from being repeated while the window
    // is still reporting no size.
    if (ScreenWidth <= 1.0f) return false;
    FileSystemInstance.Init();
    // Every later lookup, strings and localized files alike, must see the language suffix.
    ChooseLanguage();
    PreloadImageNames();
    ChooseTileSize(ScreenWidth, ScreenHeight);
    // Settings are loaded before CurrentLoadingOptions is asked, or the full-screen and cursor
    // choices below could still be the defaults.
    if (Hooks().loadSettings) Hooks().loadSettings();
    LoadAtlases(GetTileSizeSuffix(), GetLargeTileSuffix());
    LoadingOptions options = CurrentLoadingOptions();
    if (Hooks().setFullScreen) Hooks().setFullScreen(options.fullScreen);
    if (Hooks().useCustomCursor) Hooks().useCustomCursor(options.customCursor);
    ApplyScreenSize();
    // The splash needs only the files and the screen: it is shown before the strings and fonts.
    SplashPending = true;
    return true;
}

void StepStringsAndFonts() {
    for (const char* name : {"strings.txt", "achievements.txt", "tutorial.txt", "boosters.txt", "comics.txt"})
        LoadStrings(name);
    // The title is a localized string, so it has to wait for the string files above.
    if (Hooks().setWindowTitle) Hooks().setWindowTitle(LocalizeForPlatform("credits"));
    std::vector<std::string> fonts;
    ReadListFile("fonts.desc", "Fonts", fonts);
    LoadFonts(fonts);
}

void StepPacksAndParams() {
    // Raised at the end of step 0 and dropped here in step 2, so the flag stands while the strings
    // and fonts load.
    SplashPending = false;
    if (Hooks().initAnalytics) Hooks().initAnalytics();
    if (Hooks().loadLevelPacks) Hooks().loadLevelPacks("levelpacks.desc");
    GameplayParams::Load("gameplay.desc");
    if (Hooks().createLevelPackProgress) Hooks().createLevelPackProgress();
    if (Hooks().saveSettings) Hooks().saveSettings();
}

void StepSoundHost() {
    if (Hooks().createSoundHost)
        Hooks().createSoundHost();
    else
        CreateSoundHost();
    // The options are applied after the sound host has been created, whichever of the two branches
    // made it.
    LoadingOptions options = CurrentLoadingOptions();
    SoundEnabled = options.sound;
    if (!SoundEnabled) StopAllSounds();
    SetMusicEnabled(options.music);
}

void StepSounds() {
    std::vector<std::string> sounds;
    ReadListFile("sounds.preload", "PreloadedSounds", sounds);
    for (const std::string& name : sounds) LoadSound(name);
    TitleMusicPending = true;
}

void StepPlayersAndScores() {
    TitleMusicPending = false;
    if (Hooks().loadPlayers) Hooks().loadPlayers();
    if (Hooks().loadScores) Hooks().loadScores();
}

// The social network's application settings belong to its service; nothing is passed here.
void StepSocialServices() {
    // Until the game's own callback objects exist, the services get ones that ignore every answer.
    static Facebook baseFacebook;
    // The services receive pointers to these objects; static storage keeps them alive after the
    // step has returned.
    static Notifications baseNotifications;
    if (ActiveSocialService) {
        ActiveSocialService->Init(Hooks().facebook ? Hooks().facebook : &baseFacebook);
        // Login is called only when a session already exists, so start-up does not begin one for a
        // player without it.
        if (ActiveSocialService->HasSession()) ActiveSocialService->Login();
    }
    if (ActiveNotificationService)
        ActiveNotificationService->Init(Hooks().notifications ? Hooks().notifications : &baseNotifications);
}

void StepStatistics() {
    if (Hooks().loadStatistics) Hooks().loadStatistics();
    if (ActiveGameServices) ActiveGameServices->Init(CurrentLoadingOptions().gpgLoginAtStart);
}

void StepAchievements() {
    if (Hooks().createAchievements) Hooks().createAchievements();
    if (Hooks().loadAchievementRewards) Hooks().loadAchievementRewards("ar.desc");
}

void StepStore() {
    Store::InitAmounts();
    if (ActiveStoreService) ActiveStoreService->Init();
    Store::RefreshProducts();
}

void StepTextures() {
    std::vector<std::string> textures;
    ReadListFile("textures.preload", "PreloadedTextures", textures);
    BindTextures(textures);
}

void StepDialogLayouts() {
    if (Hooks().layoutAllDialogs) Hooks().layoutAllDialogs();
}

void StepSprites() {
    std::vector<std::string> files;
    ReadListFile("sprites.preload", "PreloadedSprites", files);
    for (const std::string& file : files) LoadSprites(file);
    // Done once after the loop, when the sprites of all listed files are present.
    ResolveSpriteTextures(GetTileSizeSuffix());
}

void StepObstaclesAndEffects() {
    // The descriptions find their sprites in the list the step before loaded.
    SetObstacleSpriteLookup(FindSprite);
    LoadObstacleDescs("obstacles.desc");
    DescFile effects = ReadListDocument("effects.desc");
    std::vector<float> offsets;
    effects.GetFloatList("ChipBlinkOffset", offsets);
    if (Hooks().setChipBlinkOffsets) Hooks().setChipBlinkOffsets(offsets);
    if (Hooks().loadCommonGameTextures) Hooks().loadCommonGameTextures();
    std::string particleFile;
    effects.GetString("PtcFile", particleFile);
    TrimLeft(TrimRight(particleFile));
    if (Hooks().loadGameEffects) Hooks().loadGameEffects(particleFile);
}

void StepModeIconsAndAutoTests() {
    // BuildLevelModeIconNames walks the level packs, so this step must stay behind the one that
    // loads them.
    if (Hooks().buildLevelModeIconNames) Hooks().buildLevelModeIconNames();
    if (Hooks().loadAutoTests) Hooks().loadAutoTests("autotests.desc");
    bool autoTests = Hooks().autoTestEnabled && Hooks().autoTestEnabled();
    if (autoTests && Hooks().autoTestStartScene) Hooks().autoTestStartScene->SwitchTo();
}

void StepComics() {
    if (Hooks().loadComics) Hooks().loadComics("comics.desc");
}

void RunStep(int step) {
    using StepFn = void (*)();
    // The index is the step number: StepSprites is 12 and StepObstaclesAndEffects 13. Entry 0 is
    // null because LoadStep handles step 0 itself. If LoadingStepCount grows without a new entry,
    // the rest of the array is filled with null and calling it would crash.
    static const StepFn steps[LoadingStepCount] = {nullptr,
                                                   StepStringsAndFonts,
                                                   StepPacksAndParams,
                                                   StepSoundHost,
                                                   StepSounds,
                                                   StepPlayersAndScores,
                                                   StepSocialServices,
                                                   StepStatistics,
                                                   StepAchievements,
                                                   StepStore,
                                                   StepTextures,
                                                   StepDialogLayouts,
                                                   StepSprites,
                                                   StepObstaclesAndEffects,
                                                   StepModeIconsAndAutoTests,
                                                   StepComics};
    steps[step]();
}

}  // namespace

// Asks the hook anew on each call, so a step sees the settings as they are when it runs.
LoadingOptions CurrentLoadingOptions() {
    return Hooks().readOptions ? Hooks().readOptions() : LoadingOptions();
}

void ReadListFile(const std::string& fileName, const std::string& key, std::vector<std::string>& out) {
    // Cleared first, so names from an earlier list do not survive in a reused vector.
    out.clear();
    ReadListDocument(fileName).GetStringList(key, out);
}

void LoadStep() {
    // After step 15 the counter is 16, and further calls do nothing.
    if (LoadingStep < 0 || LoadingStep >= LoadingStepCount) return;
    if (LoadingStep == 0) {
        if (StepScreenAndFiles()) LoadingStep = 1;
        return;
    }
    int step = LoadingStep;
    RunStep(step);
    // Advanced after the step has returned, so code called from a step still sees that step's
    // number.
    ++LoadingStep;
}

// Rewinds the counter and the flags only; loaded data and the hook table stay as they are.
void ResetLoadingSteps() {
    LoadingStep = 0;
    SplashPending = false;
    TitleMusicPending = false;
}
