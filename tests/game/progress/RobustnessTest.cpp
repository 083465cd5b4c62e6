// Damaged save files: whatever a file holds, reading it never crashes, and what is then written
// reads back to exactly the same file.
#include <random>

#include "tests/game/progress/ProgressFixture.h"

namespace {

class RobustnessTest : public ProgressTest {
protected:
    // Bytes with plenty of the format's own tokens, so the parser goes deep.
    std::string Garbage(std::mt19937& random) {
        // The tokens cover section names, keys, separators and numbers at or past the 32-bit
        // range, which random bytes alone would hardly ever form.
        static const char* const pieces[] = {"<LevelPackProgress>",
                                             "<EnergyRefillTimer>",
                                             "<BoosterFromFriendsRefillTimer>",
                                             "<RemotePushTimer>",
                                             "<ShowVideoTimer>",
                                             "<SessionStat>",
                                             "{",
                                             "}",
                                             "\n",
                                             "=",
                                             ",",
                                             " ",
                                             "//",
                                             "[s]",
                                             "Name",
                                             "Progress",
                                             "Money",
                                             "Time",
                                             "Id",
                                             "Scores",
                                             "LevelName",
                                             "Chains",
                                             "Bonuses",
                                             "-2147483648",
                                             "99999999999",
                                             "7",
                                             "level0101.lvl",
                                             "\r\n",
                                             "\t",
                                             "{ 1, 2 }"};
        std::string text;
        // From 0 to 59 pieces, so an empty file is a possible outcome too.
        const int count = int(random() % 60);
        for (int i = 0; i < count; ++i) {
            // About one piece in five is a single raw byte of any value, zero included. Plain
            // remainders of the generator are used since its sequence is fixed by the standard,
            // unlike what the library distributions return.
            if (random() % 5 == 0)
                text.push_back(char(random() % 256));
            else
                text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        }
        return text;
    }

    // Loads name with load, writes it with save, and checks that a fresh load and save agree.
    template <class Load, class Save>
    void CheckStable(const std::string& text, const char* name, Load load, Save save) {
        // The garbage itself is not compared: the first load and save turn it into a normal form,
        // and a second load and save must reproduce that form. Memory is reset before each load so
        // nothing carries over, and the rescan lets the file system notice what was written. The
        // parameter save hides the fixture's folder of that name in here, while WriteSave still
        // uses the folder.
        WriteSave(name, text);
        Rescan();
        ResetState();
        load();
        ASSERT_TRUE(save());
        const std::string first = ReadSave(name);
        Rescan();
        ResetState();
        load();
        ASSERT_TRUE(save());
        EXPECT_EQ(ReadSave(name), first) << name;
    }
};

TEST_F(RobustnessTest, DamagedSaveFilesReadAndWriteBackStably) {
    // The fixed seed gives the same 150 texts on each run, so a failing round can be repeated.
    std::mt19937 random(20261219);
    for (int round = 0; round < 150; ++round) {
        const std::string text = Garbage(random);
        // One text goes to four readers, so a reader can also meet the sections and keys of the
        // others.
        CheckStable(
            text, "settings.txt", [] { LoadSettings(); }, [] { return SaveSettings(); });
        CheckStable(
            text, "statistics.txt", [] { LoadStatisticsFrom("statistics.txt"); },
            [] { return SaveStatisticsTo("statistics.txt"); });
        CheckStable(
            text, "sessions.txt", [] { LoadSessions("sessions.txt"); },
            [] {
                // The registry writes no empty file; an empty list leaves the old one.
                return StatisticsInstance.Sessions.empty() || StatisticsInstance.SaveSessions("sessions.txt");
            });
        CheckStable(
            text, "scores.txt", [] { LoadScores(); }, [] { return SaveScores(); });
        // An ASSERT inside CheckStable leaves only that helper, so the loop has to look for
        // failures itself.
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round << " text: " << text;
            return;
        }
    }
}

TEST_F(RobustnessTest, ValuesThatWouldBreakTheFormatNeverReachTheFile) {
    SessionStat stat;
    // Written as it stands, this name would close its block and open a second one with Score=999;
    // one session with Score 0 must come back.
    stat.LevelName = "x}\n<SessionStat>\n{\nScore=999";
    StatisticsInstance.Sessions = {stat};
    ASSERT_TRUE(StatisticsInstance.SaveSessions("sessions.txt"));
    StatisticsInstance.Sessions.clear();
    Rescan();
    LoadSessions("sessions.txt");
    ASSERT_EQ(StatisticsInstance.Sessions.size(), 1u);
    EXPECT_EQ(StatisticsInstance.Sessions[0].Score, 0);
}

}  // namespace
