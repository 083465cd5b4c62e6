#pragma once
// The data the game asks for by name that no data file lists: the sound table, the particle
// emitters, and the textures, files and sprites it opens by name. `datatool validate` requires
// every entry, and the game's tests hold the game's own names to these lists, so the data and the
// code cannot drift apart.

#include <cstddef>

// Particle emitters of the effect file, by name ("Break Chip " + a Subset letter comes on top).
inline constexpr const char* RequiredEmitters[] = {
    "Break Chip a",         "Break Chip b",
    "Break Chip 0",         "Break Tile 1",
    "Break Tile 2",         "Break Tile 3",
    "hit_obstacle",         "fireball_small",
    "fireball_large",       "shine",
    "ElectricFlying",       "Bonus Fire",
    "Bonus Wildcard",       "Score Reached Star 1",
    "Score Reached Star 2", "Score Reached Star 3",
    "interface_star_1",     "interface_star_2",
    "interface_star_3",     "Fireworks",
    "Achievement",
};

// The emitter of the achievement list's newly reached entries.
inline constexpr const char* AchievementEmitter = "Achievement";

// The sound files, in the order of the game's sound cues; the empty entry is the silent cue.
inline constexpr const char* RequiredSoundFiles[] = {
    "music_menu.ogg",
    "music_gameplay1.ogg",
    "music_gameplay2.ogg",
    "click.ogg",
    "tile_select1.ogg",
    "tile_select2.ogg",
    "tile_select3.ogg",
    "apply_bonus1.ogg",
    "apply_bonus2.ogg",
    "apply_bonus3.ogg",
    "apply_bonus4.ogg",
    "apply_bonus5.ogg",
    "apply_bonus6.ogg",
    "apply_bonus7.ogg",
    "apply_bonus8.ogg",
    "",
    "obstacle_hit.ogg",
    "show_tutorial.ogg",
    "wow_message1.ogg",
    "wow_message2.ogg",
    "wow_message3.ogg",
    "wow_message4.ogg",
    "wow_message5.ogg",
    "bonus_full.ogg",
    "bonus_fly.ogg",
    "bonus_field.ogg",
    "star_achieved_field.ogg",
    "star_achieved_int1.ogg",
    "star_achieved_int2.ogg",
    "star_achieved_int3.ogg",
    "ingame_buy.ogg",
    "get_achievement1.ogg",
    "get_achievement2.ogg",
    "get_achievement3.ogg",
    "get_achievement4.ogg",
    "fireworks1.ogg",
    "fireworks2.ogg",
    "fireworks3.ogg",
    "fireworks4.ogg",
    "tiles_match1.ogg",
    "tiles_match2.ogg",
    "tiles_match3.ogg",
    "tiles_add.ogg",
    "shuffle_field.ogg",
    "level_start.ogg",
    "level_complete.ogg",
    "level_failed.ogg",
    "level_goal.ogg",
    "scene_level_complete.ogg",
    "scene_level_failed.ogg",
    "scene_outscore.ogg",
    "scene_outscore_shine.ogg",
    "scene_achievements.ogg",
    "scene_out_of_moves.ogg",
};

inline constexpr size_t RequiredSoundFileCount = sizeof(RequiredSoundFiles) / sizeof(RequiredSoundFiles[0]);

// Textures and files the game opens by a name of its own.
inline constexpr const char* LockedTileFile = "tilelocked.png";  // over locked tiles and behind dialogs
inline constexpr const char* LightningGlowFile = "lightning.png";
inline constexpr const char* LightningCoreFile = "lightning2.png";
inline constexpr const char* TitleScreenFile = "titlescreen.jpg";
inline constexpr const char* AvatarFile = "avatar.png";
inline constexpr const char* MapCloudsFile = "map_clouds.jpg";

// The game's own files; the borders are "border" + the asset scale's suffix, each with "_hl".
inline constexpr const char* RequiredGameFiles[] = {
    LockedTileFile, LightningGlowFile, LightningCoreFile, TitleScreenFile,
    "cursor.cur",   "icon.png",        "border_4.png",    "border_4_hl.png",
    "border_8.png", "border_8_hl.png", "border_16.png",   "border_16_hl.png",
};

// Textures every scene shares; the energy buttons come normal, highlighted and grey.
inline constexpr const char* RequiredCommonTextures[] = {
    AvatarFile,
    MapCloudsFile,
    "button_ask_energy.png",
    "button_ask_energy_hl.png",
    "button_ask_energy_gray.png",
    "button_send_energy.png",
    "button_send_energy_hl.png",
    "button_send_energy_gray.png",
};

// "back0.jpg" onwards: the menus' background, then the fields'.
inline constexpr int RequiredBackgroundCount = 9;
// "booster0" onwards, each as ".png" and "_hl.png".
inline constexpr int RequiredBoosterIconCount = 17;
// The in-game action icons, each as ".png" and "_hl.png"; the gravity change has one per direction.
inline constexpr const char* RequiredActionIcons[] = {
    "ingame0", "ingame10", "ingame11", "ingame12", "ingame13", "ingame2", "ingame3", "ingame4", "ingame5",
};

// Sprites the game asks for by name.
inline constexpr const char* WildcardFlightSprite = "bonus9";
inline constexpr const char* TutorialArrowSprite = "tutorial_arrow";
inline constexpr const char* RequiredSprites[] = {
    WildcardFlightSprite,      "tutorial_cursor",   "tutorial_button1_cursor",
    "tutorial_button2_cursor", TutorialArrowSprite,
};
