// The game-specific checks of `datatool validate`: atlases and sprites, effects, obstacles, gameplay
// parameters, level packs and levels, layouts.

#include <algorithm>
#include <cstdlib>

#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "game/RequiredAssets.h"
#include "tools/datatool/Commands.h"
#include "tools/datatool/ValidateContext.h"

namespace {

// Follows the references between the data files and builds the name sets that the rest of the
// validation relies on. Atlas files give the atlas members, sprite files give the sprites and the
// particle file gives the emitters, and each is added while its own image references are checked.
// The obstacle check then looks up sprites and emitters in those sets, so it has to run after the
// other two. The gameplay check stands apart and tests only list lengths and level names.
void ReadAtlasFile(ValidateContext& context, const std::string& name) {
    DescFile atlas;
    if (!context.ReadDesc(name, false, atlas)) return;
    std::string tag;
    DescFile block;
    if (!atlas.NextBlock(tag, block) || tag != "<TextureAtlas>") {
        context.Fail(name, "the first block must be \"<TextureAtlas>\"");
        return;
    }
    std::string image;
    block.GetString("Texture", image);
    context.Require(name, image, "atlas image");
    while (atlas.NextBlock(tag, block)) {
        std::string member;
        if (tag == "<Sprite>" && block.GetString("Texture", member)) context.AtlasMembers.insert(member);
    }
}

}  // namespace

// "textures.atlases" names the atlas files (each with its size variants); "sprites.preload" the sprite files.
void ValidateAtlasesAndSprites(ValidateContext& context) {
    DescFile list;
    std::vector<std::string> atlases;
    if (context.ReadDesc("textures.atlases", false, list, true))
        list.GetStringList("TextureAtlases", atlases);
    for (const std::string& atlas : atlases) {
        context.Require("textures.atlases", atlas, "atlas file");
        // The size variants are found by prefix: with "tiles.atlas" listed, "tiles_big.atlas" is
        // read as well because it starts with "tiles" and has the same extension. A file that two
        // listed names match is read twice, and the set still keeps each member once.
        std::string base, ext;
        SplitFileExtension(atlas, base, ext);
        for (const std::string& file : context.Files)
            if (file.rfind(base, 0) == 0 && GetFileExtension(file) == ext) ReadAtlasFile(context, file);
    }
    DescFile preload;
    std::vector<std::string> spriteFiles;
    if (context.ReadDesc("sprites.preload", true, preload, true))
        preload.GetStringList("PreloadedSprites", spriteFiles);
    for (const std::string& file : spriteFiles) {
        DescFile sprites;
        if (!context.ReadDesc(file, true, sprites)) continue;
        std::string tag;
        DescFile block;
        while (sprites.NextBlock(tag, block)) {
            // Blocks with other tags are passed over without an error.
            if (tag != "<Sprite>") continue;
            std::string name, texture;
            block.GetString("Name", name);
            block.GetString("Texture", texture);
            // The name is recorded even when its texture turns out to be missing. Later checks
            // then do not report the sprite as unknown on top of the texture error. If a name
            // appears twice, the map keeps the texture of the last one.
            context.Sprites.insert(name);
            context.SpriteTextures[name] = texture;
            context.RequireTexture(file + " sprite " + name, texture);
        }
    }
    // These names are asked for by the game itself and not by a data file, so they are listed here
    // and tested once all sprite files are in.
    for (const char* sprite : {"bonus9", "tutorial_cursor", "tutorial_button1_cursor",
                               "tutorial_button2_cursor", "tutorial_arrow"})
        if (!context.Sprites.count(sprite))
            context.Fail("sprites", std::string("the game asks for the sprite \"") + sprite + "\"");
    DescFile textures;
    std::vector<std::string> names;
    if (context.ReadDesc("textures.preload", true, textures, true))
        textures.GetStringList("PreloadedTextures", names);
    for (const std::string& name : names) context.RequireTexture("textures.preload", name);
}

void ValidateEffects(ValidateContext& context) {
    DescFile effects;
    if (!context.ReadDesc("effects.desc", true, effects, true)) return;
    std::string particles;
    std::vector<float> offsets;
    if (!effects.GetString("PtcFile", particles)) context.Fail("effects.desc", "needs \"PtcFile\"");
    // Line breaks have become blanks by now, so the value can carry one at its end, and the lookup
    // needs the exact file name.
    TrimLeft(TrimRight(particles));
    // The list must be there and have an even length; three numbers leave an x without its y.
    if (!effects.GetFloatList("ChipBlinkOffset", offsets) || offsets.size() % 2 != 0)
        context.Fail("effects.desc", "\"ChipBlinkOffset\" must hold x, y pairs");
    DescFile file;
    // If the particle file cannot be read, Emitters stays empty, and later checks report the
    // emitters they look up there as well.
    if (!context.ReadDesc(particles, false, file)) return;
    std::string tag;
    DescFile block;
    while (file.NextBlock(tag, block)) {
        if (tag != "<Emitter>") continue;
        std::string name, image;
        block.GetString("Name", name);
        block.GetString("Image", image);
        context.Emitters.insert(name);
        // Uses Require and not RequireTexture, so a particle image has to be a file of its own and
        // an atlas member does not count.
        context.Require(particles + " emitter " + name, image, "particle image");
    }
    for (const char* emitter : RequiredEmitters)
        if (!context.Emitters.count(emitter))
            context.Fail(particles, std::string("the game asks for the emitter \"") + emitter + "\"");
}

void ValidateObstacles(ValidateContext& context) {
    DescFile file;
    if (!context.ReadDesc("obstacles.desc", true, file)) return;
    // Holds two kinds of entry: the obstacle names as they are, and each name used as a child with
    // "child:" in front.
    std::set<std::string> names;
    std::string tag;
    DescFile block;
    while (file.NextBlock(tag, block)) {
        if (tag != "<DescObstacle>") continue;
        std::string name, value;
        block.GetString("Name", name);
        names.insert(name);
        std::vector<std::string> sprites;
        block.GetStringList("Sprites", sprites);
        // The single "Sprite" joins the list for the checks that a sprite is given and exists. It
        // has no hit points entry, so the length comparison below uses a separate copy with
        // "Sprites" alone.
        if (block.GetString("Sprite", value)) sprites.push_back(value);
        std::vector<int> hp;
        block.GetIntList("SpritesHP", hp);
        std::vector<std::string> listed;
        block.GetStringList("Sprites", listed);
        if (listed.size() != hp.size())
            context.Fail("obstacles.desc", name + ": \"Sprites\" and \"SpritesHP\" differ in length");
        if (sprites.empty()) context.Fail("obstacles.desc", name + ": no sprite");
        for (const std::string& s : sprites)
            if (!context.Sprites.count(s)) context.Fail("obstacles.desc", name + ": no sprite \"" + s + "\"");
        // The sounds, effect and child are optional: a missing or empty value is accepted, and one
        // that is given must exist.
        for (const char* key : {"HitSound", "DieSound", "MoveSound"})
            if (block.GetString(key, value) && !value.empty())
                context.Require("obstacles.desc " + name, value, "sound");
        if (block.GetString("DieFX", value) && !value.empty() && !context.Emitters.count(value))
            context.Fail("obstacles.desc", name + ": no emitter \"" + value + "\"");
        if (block.GetString("Child", value) && !value.empty()) names.insert("child:" + value);
    }
    for (const char* name : {"static_a", "lock_a", "dynamic0_a", "dynamic1_a", "dynamic3_a"})
        if (!names.count(name))
            context.Fail("obstacles.desc", std::string("the cell letters need \"") + name + "\"");
    // Children are resolved after the last block, so an obstacle may name one that is defined
    // further down. The prefix has six characters, so "child:lock_b" is looked up as "lock_b".
    for (const std::string& n : names)
        if (n.rfind("child:", 0) == 0 && !names.count(n.substr(6)))
            context.Fail("obstacles.desc", "no obstacle \"" + n.substr(6) + "\" for a child");
}

// Each booster moves an index; the list it moves must reach it.
void ValidateGameplay(ValidateContext& context) {
    DescFile file;
    if (!context.ReadDesc("gameplay.desc", true, file)) return;
    struct Need {
        const char* Key;
        size_t Length;
    };
    // Length is the smallest list that will do: 3 means that indices 0 to 2 exist. Longer lists
    // pass, and a missing list gets the same error as a short one.
    for (Need need : {Need{"ScorePerTile", 2},
                      {"ScorePerWildcard", 3},
                      {"TilesPerLightning", 2},
                      {"LightningBonus", 2},
                      {"TilesPerBomb", 3},
                      {"BombBonus", 3},
                      {"BombChain", 2},
                      {"WildcardAtStart", 4},
                      {"BombAtStart", 3},
                      {"LightningAtStart", 3},
                      {"InGameActionPrice", 6},
                      {"SelectedTilesMultiplier", 4}}) {
        std::vector<float> values;
        if (!file.GetFloatList(need.Key, values) || values.size() < need.Length)
            context.Fail("gameplay.desc", std::string("\"") + need.Key + "\" needs at least " +
                                              std::to_string(need.Length) + " entries for the boosters");
    }
    std::vector<std::string> levels;
    file.GetStringList("BoosterTutorialLevel", levels);
    for (const std::string& level : levels) context.Require("gameplay.desc", level, "booster tutorial level");
}
