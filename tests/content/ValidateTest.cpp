// `datatool validate` on the packed data and on copies of it with one authoring fault each.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/FileSystem.h"
#include "tests/support/TempDir.h"

namespace {

// CORBALUNE_BUILD_DIR names the folder that holds bin/datatool and data. Without it the tests
// expect to be started from that folder.
std::string BuildDir() {
    const char* value = std::getenv("CORBALUNE_BUILD_DIR");
    return value ? value : ".";
}

// Runs the validator and returns its exit status; errors go into output.
int Validate(const std::string& dataDir, std::string& output) {
    // popen reads standard output only, so standard error is joined to it. Otherwise the tool's
    // error lines would bypass output and the message checks would find nothing.
    std::string command = BuildDir() + "/bin/datatool validate " + dataDir + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // The value -1 lies outside the range of an exit status, so a run that never started satisfies
    // neither the tests that expect 0 nor those that expect 1.
    if (!pipe) return -1;
    char buffer[512];
    output.clear();
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // The pipe is read to its end before this wait, so the tool can't hang on a full pipe. A tool
    // killed by a signal has no exit status and gives -1, which keeps a crash apart from a
    // reported fault.
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Returns the plain text of a packed file. ScrambleText serves both directions here and in
// CopyInto, so applying it twice restores the text. The flag has to match how the file is stored.
// A file that can't be opened gives an empty string, which callers notice when their search fails.
std::string ReadPacked(const std::string& name, bool scrambled) {
    std::ifstream in(BuildDir() + "/data/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    if (scrambled) ScrambleText(text);
    return text;
}

// A copy of the packed data with one file replaced (scrambled again when the game reads it so).
std::string CopyInto(const TempDir& folder, const std::string& name, const std::string& text,
                     bool scrambled) {
    // The "/." copies the contents of data and not the folder itself, so the files land directly
    // in the temporary folder. The whole set is needed because the validator checks files against
    // each other. The changed file is written afterwards, over its copied twin.
    std::string command = "cp -r " + BuildDir() + "/data/. " + folder.Path();
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string bytes = text;
    if (scrambled) ScrambleText(bytes);
    folder.Write(name, bytes);
    return folder.Path();
}

// Holds no state: each test makes its own folders. The class only gathers the tests under one
// suite name.
class ValidateTest : public testing::Test {};

// The baseline for the other tests: a status of 1 on a changed copy points to the change only
// while the unchanged data gives 0.
TEST_F(ValidateTest, PackedDataPasses) {
    std::string output;
    EXPECT_EQ(Validate(BuildDir() + "/data", output), 0) << output;
}

// One row of the fault table. The first occurrence of From in the plain text of File becomes To,
// and Message is a fragment that the validator's output must contain. To insert a line, a row
// repeats From and adds the new line after it.
struct Fault {
    const char* File;
    bool Scrambled;
    const char* From;
    const char* To;
    const char* Message;
};

TEST_F(ValidateTest, EachAuthoringFaultFailsWithItsFile) {
    const Fault faults[] = {
        {"level0101.lvl", true, "Random = { 1, 1, 1, 1 }", "Random = { 1, 1, 1 }",
         "level0101.lvl: \"Random\""},
        {"level0102.lvl", true, "FullMoves = 25", "FullMoves = 0", "level0102.lvl: needs a move limit"},
        {"level0103.lvl", true, "GoldScore = 33000", "GoldScore = 0",
         "level0103.lvl: the three star thresholds"},
        {"level0101.lvl", true, "0 0 1 1 1 3 0 0", "0 0 1 1 7 3 0 0", "outside the Subset"},
        {"level0101.lvl", true, "Tutorial1 = { 3, 2, 3, 3, 3, 4 }", "Tutorial1 = { 3, 2, 3, 3, 3, 6 }",
         "neighbours"},
        {"level0104.lvl", true, "- - - - - - - -", "- - -f1 - - - - -", "payload"},
        {"fonts.desc", true, "Fonts = {", "// fonts\nFonts = {",
         "fonts.desc: a list file must hold no \"//\""},
        {"obstacles.desc", true, "Name = lock_a", "Name = lock_b", "\"lock_a\""},
        {"gameplay.desc", true, "TilesPerBomb = { 24, 21, 18 }", "TilesPerBomb = { 24 }", "\"TilesPerBomb\""},
        {"particles.ptc", false, "Name = shine", "Name = shimmer", "\"shine\""},
        {"map.desc", true, "Name = floor3_door6_open", "Name = floor3_door7_open",
         "map scene: the code asks for the control \"floor3_door6_open\""},
        {"common.desc", true, "Name = common_mount_medium", "Name = common_mount_mid",
         "pause: the code asks for the control \"common_mount_medium\""},
        {"resources.desc", true, "Name = button_res_add_coins_hl", "Name = button_res_add_coin_hl",
         "map scene: the code asks for the control \"button_res_add_coins_hl\""},
        {"friendsonlevel_v.desc", true, "Name = rect_fol_friend2", "Name = rect_fol_friend3",
         "friendsonlevel_v.desc, common.desc"},
        {"settings.desc", true, "Texture = button_cursor_off.png", "Texture = button_mouse_off.png",
         "settings.desc button_cursor_off: needs the texture"},
        {"level01.m", true, "level016_booster = { 16, 2, 3 }", "level016_booster = { 17, 2, 3 }",
         "booster id 17"},
        {"ar.desc", true, "<Reward>\n{\n   // 40", "<Bonus>\n{\n   // 40", "ar.desc: needs 41"},
        {"comics.desc", true, "Sequence = finale", "Sequence = Finale", "no sequence \"Finale\""},
        {"comics.desc", true, "comic_intro2.jpg", "comic_intro9.jpg", "comic_intro9.jpg"},
        {"autotests.desc", false, "Level = 6", "Level = 7", "level0107.lvl"},
        {"level0101.lvl", true, "SetName = chip", "SetName = chip\nInGameActions = { 0, 1, 3, 4, 5 }",
         "level0101.lvl: offers 4 in-game actions; the game scene has 3 action slots"},
        {"level0102.lvl", true, "Mode = 1", "Mode = 1\nInGameActions = { 2 }",
         "level0102.lvl: SHOW_FIELD (2) is offered only in Memory levels"},
        {"pause.desc", true, "Rect = 800, 200, 1548, 320", "Rect = 600, 200, 1548, 320",
         "pause.desc: \"rect_header\" (600, 200 to 1548, 320) lies outside its panel "
         "\"common_mount_medium\""},
        {"pause.desc", true, "Rect = 934, 570, 1094, 730", "Rect = 934, 470, 1094, 630",
         "pause.desc: the pressable controls \"button_play\""},
    };
    for (const Fault& fault : faults) {
        std::string text = ReadPacked(fault.File, fault.Scrambled);
        // Only the first occurrence is changed, so From has to be specific enough to hit the
        // intended place.
        size_t at = text.find(fault.From);
        // Stops when the shipped data no longer contains From, since the row would otherwise test
        // an unchanged copy. The assertion leaves the whole test, so the rows after it don't run.
        ASSERT_NE(at, std::string::npos) << fault.From;
        text.replace(at, std::string(fault.From).size(), fault.To);
        // A new folder for each row keeps one row's fault out of the next.
        TempDir folder;
        std::string output;
        // Exactly 1 is expected, not just a failure: a shell that can't find the tool returns 127,
        // and a crash gives -1.
        EXPECT_EQ(Validate(CopyInto(folder, fault.File, text, fault.Scrambled), output), 1) << fault.From;
        // The status alone could come from a different rule, so the text has to show that the
        // intended one fired.
        EXPECT_NE(output.find(fault.Message), std::string::npos) << output;
    }
}

// gameplay.desc with the value of one key replaced, whatever the shipped value is.
std::string WithGameplayValue(const std::string& key, int value) {
    std::string text = ReadPacked("gameplay.desc", true);
    // The leading newline and the trailing " = " match the key as a whole word at the start of a
    // line, so a longer key that contains it is passed over. A key that isn't found leaves the
    // text unchanged.
    size_t at = text.find("\n" + key + " = ");
    if (at == std::string::npos) return text;
    size_t end = text.find('\n', at + 1);
    // Replaces the line between its two newlines and keeps both. In "\nK = 5\n" the newlines are
    // at 0 and 6, so five characters from position 1 are replaced.
    return text.replace(at + 1, end - at - 1, key + " = " + std::to_string(value));
}

// The fault needs two files to disagree: gameplay.desc names level 1 for the key, while the first
// tutorial step of level0101.lvl is set to { -1, -1 }. The second part names a level that doesn't
// exist, and there the blame falls on gameplay.desc.
TEST_F(ValidateTest, AnActionTutorialLevelNeedsADrawnFirstStep) {
    for (const char* key : {"InGameActionTutorialLevel", "InGameActionFireballTutorialLevel"}) {
        std::string level = ReadPacked("level0101.lvl", true);
        size_t at = level.find("Tutorial1 = ");
        ASSERT_NE(at, std::string::npos);
        level.replace(at, level.find('\n', at) - at, "Tutorial1 = { -1, -1 }");
        TempDir folder;
        std::string dir = CopyInto(folder, "gameplay.desc", WithGameplayValue(key, 1), true);
        std::string bytes = level;
        // CopyInto scrambles and replaces just one file, so the second changed file is scrambled
        // and written by hand.
        ScrambleText(bytes);
        folder.Write("level0101.lvl", bytes);
        std::string output;
        EXPECT_EQ(Validate(dir, output), 1) << key;
        EXPECT_NE(output.find(std::string("level0101.lvl: the level of ") + key + " needs a drawn first"),
                  std::string::npos)
            << output;
    }
    TempDir folder;
    std::string output;
    EXPECT_EQ(Validate(CopyInto(folder, "gameplay.desc",
                                WithGameplayValue("InGameActionTutorialLevel", 100000), true),
                       output),
              1);
    EXPECT_NE(output.find("gameplay.desc: InGameActionTutorialLevel names level 100000"), std::string::npos)
        << output;
}

// Every packed file of one extension rewritten by a function (descrambled and scrambled again).
std::string CopyWithEvery(const TempDir& folder, const std::string& extension,
                          std::string (*rewrite)(const std::string&)) {
    // Writes levelpacks.desc back with its own text. This serves only to get a full copy of the
    // data.
    std::string dir = CopyInto(folder, "levelpacks.desc", ReadPacked("levelpacks.desc", true), true);
    // The escaped dot and the "$" tie the match to the end of the name: for "m" the pattern is
    // "\.m$", which takes level01.m but no .lvl file.
    std::string list = "ls " + dir + " | grep '\\." + extension + "$'";
    FILE* pipe = popen(list.c_str(), "r");
    char name[256];
    while (pipe && fgets(name, sizeof name, pipe)) {
        std::string file(name);
        // fgets keeps the line break, which would otherwise become part of the file name.
        file.erase(file.find_last_not_of("\n") + 1);
        // The text comes from the packed data, not from the copy, and is always descrambled, so
        // this works only for extensions whose files are stored scrambled.
        std::string bytes = rewrite(ReadPacked(file, true));
        ScrambleText(bytes);
        folder.Write(file, bytes);
    }
    if (pipe) pclose(pipe);
    return dir;
}

// Lines that begin (after blanks) with the key, dropped.
std::string WithoutKey(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    std::string line, out;
    // The key is compared as a prefix, so "level" also drops "level016_booster = ...". Blank lines
    // are tested first and kept, because compare would throw on the npos position they give.
    while (std::getline(in, line))
        if (line.find_first_not_of(" ") == std::string::npos ||
            line.compare(line.find_first_not_of(" "), key.size(), key) != 0)
            out += line + "\n";
    return out;
}

TEST_F(ValidateTest, AchievementsOutOfReachFail) {
    struct Case {
        const char* Extension;
        std::string (*Rewrite)(const std::string&);
        const char* Message;
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in
    // Rewrite. The first two rows make the same edit but look for different messages.
    const Case cases[] = {
        {"lvl", [](const std::string& t) { return WithoutKey(t, "InGameActions"); },
         "achievements: no level sells SHUFFLE_FIELD"},
        {"lvl", [](const std::string& t) { return WithoutKey(t, "InGameActions"); },
         "achievements: no level sells ADD_FIREBALL"},
        {"m", [](const std::string& t) { return WithoutKey(t, "level"); },
         "achievements: no level offers a booster"},
    };
    for (const Case& c : cases) {
        TempDir folder;
        std::string output;
        EXPECT_EQ(Validate(CopyWithEvery(folder, c.Extension, c.Rewrite), output), 1) << c.Message;
        EXPECT_NE(output.find(c.Message), std::string::npos) << output;
    }
    // Two packs on the map: too few levels for the star achievements.
    std::string packs = ReadPacked("levelpacks.desc", true);
    // The inner search finds the second pack by name and the outer one the next pack after it.
    // Cutting there keeps two packs, whose 12 levels the message must count.
    size_t third = packs.find("<LevelPack>", packs.find("Name = level02"));
    ASSERT_NE(third, std::string::npos);
    TempDir folder;
    std::string output;
    EXPECT_EQ(Validate(CopyInto(folder, "levelpacks.desc", packs.substr(0, third), true), output), 1);
    EXPECT_NE(output.find("achievements: the map's 12 levels cannot give the levels with a star"),
              std::string::npos)
        << output;
}

// Checks both directions: a map file that names a level outside its pack, then a level shown on
// the map whose file is gone.
TEST_F(ValidateTest, MapFilesNameOnlyTheLevelsTheMapShows) {
    std::string map = ReadPacked("level01.m", true);
    TempDir folder;
    std::string output;
    EXPECT_EQ(
        Validate(CopyInto(folder, "level01.m", map + "level017_money = { 0, 1, 2, 3 }\n", true), output), 1);
    EXPECT_NE(output.find("level01.m: \"level017_money\" names a level the pack does not hold"),
              std::string::npos)
        << output;
    // A second folder, since the first still holds the added line. level01.m is written back
    // unchanged here, so the removed level file is the only fault.
    TempDir gone;
    std::string dir = CopyInto(gone, "level01.m", map, true);
    std::remove((dir + "/level0305.lvl").c_str());
    EXPECT_EQ(Validate(dir, output), 1);
    EXPECT_NE(output.find("level03.m: the map shows the level level0305.lvl, which is missing"),
              std::string::npos)
        << output;
}

TEST_F(ValidateTest, MissingSoundFails) {
    TempDir folder;
    std::string dir = CopyInto(folder, "strings.txt", ReadPacked("strings.txt", false), false);
    // CopyInto can only replace files, so the sound is removed from the finished copy.
    std::remove((dir + "/level_failed.ogg").c_str());
    std::string output;
    EXPECT_EQ(Validate(dir, output), 1);
    EXPECT_NE(output.find("level_failed.ogg"), std::string::npos) << output;
}

}  // namespace

namespace {

// Turns ASCII into UTF-16 little-endian, low byte first and then a zero: "=" becomes 3D 00.
// strings.txt and credits.txt are searched in this form, and std::string holds the zero bytes
// without ending early.
std::string Utf16Bytes(const std::string& ascii) {
    std::string bytes;
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

TEST_F(ValidateTest, MissingSceneTextFails) {
    std::string table = ReadPacked("strings.txt", false);
    // The " =" restricts the search to the line that defines the key. Only the name is then
    // replaced, 16 bytes by 16, so the rest of the table keeps its place.
    size_t at = table.find(Utf16Bytes("quit_yes ="));
    ASSERT_NE(at, std::string::npos);
    table.replace(at, Utf16Bytes("quit_yes").size(), Utf16Bytes("quit_yez"));
    TempDir folder;
    std::string output;
    EXPECT_EQ(Validate(CopyInto(folder, "strings.txt", table, false), output), 1);
    EXPECT_NE(output.find("the scenes ask for the text \"quit_yes\""), std::string::npos) << output;
}

// The credits refer to pictures by file name inside their text, so one changed letter there must
// be reported as a missing texture.
TEST_F(ValidateTest, CreditsPictureWithoutImageFails) {
    std::string credits = ReadPacked("credits.txt", false);
    size_t at = credits.find(Utf16Bytes("title_logo.png"));
    ASSERT_NE(at, std::string::npos);
    credits.replace(at, Utf16Bytes("title_logo.png").size(), Utf16Bytes("title_lego.png"));
    TempDir folder;
    std::string output;
    EXPECT_EQ(Validate(CopyInto(folder, "credits.txt", credits, false), output), 1);
    EXPECT_NE(output.find("credits.txt: needs the texture \"title_lego.png\""), std::string::npos) << output;
}

}  // namespace
