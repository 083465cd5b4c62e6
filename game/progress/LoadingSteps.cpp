#include "game/progress/LoadingSteps.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureManager.h"
#include "engine/graphics/TileSize.h"
#include "engine/platform/Window.h"
#include "engine/services/Facebook.h"
#include "engine/services/GameServices.h"
#include "engine/services/NotificationService.h"
#include "engine/services/Services.h"
#include "engine/services/SocialService.h"
#include "engine/services/Store.h"
#include "engine/services/StoreService.h"
#include "engine/ui/BaseScene.h"
#include "game/match/ChipSprites.h"
#include "game/match/Field.h"
#include "game/match/GameEffects.h"
#include "game/match/GameTextures.h"
#include "game/match/GameplayParams.h"
#include "game/match/Obstacle.h"
#include "game/progress/AchievementRegistry.h"
#include "game/progress/Analytics.h"
#include "game/progress/LevelPack.h"
#include "game/progress/LevelPackProgress.h"
#include "game/progress/MapScene.h"
#include "game/progress/Scores.h"
#include "game/progress/Settings.h"
#include "game/progress/Statistics.h"

int LoadingStep = 0;
bool SplashPending = false;
bool TitleMusicPending = false;
LoadingHooks LoadingHookTable;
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
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    return DescFile(text);
}

// Graphics first, on every call: the screen size is only known once the renderer is up.
bool StepScreenAndFiles() {
    // The size is read again on every try: a window may report its size only after a few frames.
    if (InitGraphics()) UpdateScreenSize();
    if (ScreenWidth <= 1.0f) return false;
    FileSystemInstance.Init();
    // Every later lookup, strings and localized files alike, must see the language suffix.
    ChooseLanguage();
    PreloadImageNames();
    ChooseTileSize();
    LoadSettings();
    LoadAtlases(GetTileSizeSuffix(), GetLargeTileSuffix());
    SetFullScreen(SettingsInstance.FullScreen);
    if (MainWindow) MainWindow->UseCustomCursor(SettingsInstance.CustomCursor);
    ApplyScreenSize();
    return true;
}

void StepStringsAndFonts() {
    for (const char* name : {"strings.txt", "achievements.txt", "tutorial.txt", "boosters.txt", "comics.txt"})
        LoadStrings(name);
    if (MainWindow) MainWindow->SetTitle(LocalizeForPlatform("credits"));
    std::vector<std::string> fonts;
    ReadListFile("fonts.desc", "Fonts", fonts);
    LoadFonts(fonts);
    SplashPending = true;
}

void StepPacksAndParams() {
    SplashPending = false;
    Analytics::Init();
    LoadLevelPacks("levelpacks.desc");
    GameplayParams::Load("gameplay.desc");
    CreateLevelPackProgress();
    SaveSettings();
}

void StepSoundHost() {
    CreateSoundHost();
    SoundEnabled = SettingsInstance.Sound;
    if (!SoundEnabled) StopAllSounds();
    SetMusicEnabled(SettingsInstance.Music);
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
    LoadScores();
}

// The social network's application settings belong to its service; nothing is passed here.
void StepSocialServices() {
    // Until the game's own callback objects exist, the services get ones that ignore every answer.
    static Facebook baseFacebook;
    static Notifications baseNotifications;
    if (ActiveSocialService) {
        ActiveSocialService->Init(Hooks().facebook ? Hooks().facebook : &baseFacebook);
        if (ActiveSocialService->HasSession()) ActiveSocialService->Login();
    }
    if (ActiveNotificationService)
        ActiveNotificationService->Init(Hooks().notifications ? Hooks().notifications : &baseNotifications);
}

void StepStatistics() {
    LoadStatistics();
    if (ActiveGameServices) ActiveGameServices->Init(SettingsInstance.GPGLoginAtStart);
}

void StepAchievements() {
    CreateAchievements();
    LoadAchievementRewards("ar.desc");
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
    ResolveSpriteTextures(GetTileSizeSuffix());
}

void StepObstaclesAndEffects() {
    LoadObstacleDescs("obstacles.desc");
    DescFile effects = ReadListDocument("effects.desc");
    std::vector<float> offsets;
    effects.GetFloatList("ChipBlinkOffset", offsets);
    ChipSprites::SetBlinkOffsets(offsets);
    GameTextures::LoadCommon();
    std::string particleFile;
    effects.GetString("PtcFile", particleFile);
    TrimLeft(TrimRight(particleFile));
    LoadGameEffects(particleFile);
}

void StepModeIconsAndAutoTests() {
    BuildLevelModeIconNames();
    if (Hooks().loadAutoTests) Hooks().loadAutoTests("autotests.desc");
    if (AutoTestEnabled && Hooks().autoTestStartScene) Hooks().autoTestStartScene->SwitchTo();
}

void StepComics() {
    if (Hooks().loadComics) Hooks().loadComics("comics.desc");
}

void RunStep(int step) {
    using StepFn = void (*)();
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

void ReadListFile(const std::string& fileName, const std::string& key, std::vector<std::string>& out) {
    out.clear();
    ReadListDocument(fileName).GetStringList(key, out);
}

void LoadStep() {
    if (LoadingStep < 0 || LoadingStep >= LoadingStepCount) return;
    if (LoadingStep == 0) {
        if (StepScreenAndFiles()) LoadingStep = 1;
        return;
    }
    int step = LoadingStep;
    RunStep(step);
    ++LoadingStep;
}

void ResetLoadingSteps() {
    LoadingStep = 0;
    SplashPending = false;
    TitleMusicPending = false;
}
