#pragma once
// The data the game asks for by name that no data file lists: the sound table and the particle
// emitters. `datatool validate` requires every entry, and the game's tests hold the game's own
// tables to these lists, so the data and the code cannot drift apart.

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
