#include "game/match/SoundCues.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Random.h"

const std::string SoundFileNames[SoundCueCount] = {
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

namespace {

int LastWowOffset = 0;
int LastSelectOffset = 0;
int LastMatchOffset = 0;

// One Rand() draw; a repeat of the last offset moves on to the next one.
void PlayRandomCue(int firstCue, int count, int& lastOffset) {
    int offset = Rand() % count;
    if (offset == lastOffset) offset = (offset + 1) % count;
    PlaySoundCue(firstCue + offset);
    lastOffset = offset;
}

}  // namespace

void PlaySoundCue(int cue) {
    if (cue < 0 || cue >= SoundCueCount) return;
    LoadSound(SoundFileNames[cue]);
    PlaySound(SoundFileNames[cue]);
}

void PlayRandomWowCue() {
    PlayRandomCue(CueWowMessage1, 5, LastWowOffset);
}

void PlayRandomSelectCue() {
    PlayRandomCue(CueTileSelect1, 2, LastSelectOffset);
}

void PlayRandomMatchCue() {
    PlayRandomCue(CueTilesMatch1, 2, LastMatchOffset);
}

void ResetRandomCues() {
    LastWowOffset = 0;
    LastSelectOffset = 0;
    LastMatchOffset = 0;
}
