/*
 * Plays the game headless, by random input or by a script, and checks after the frames it runs
 * that money, achievements, levels, input and save files stay consistent. Run sets up the globals
 * the game needs (window, folders, clock, hooks, renderer) before StartGame, then loops over
 * Frame: input first, then one clock step, the game's update and render, and the checks. Pointer
 * and key input goes through the game's own window procedure. Time comes from ClockUs alone, so
 * the speed of the machine does not matter. Analytics events come back to the running bot through
 * Observer and ActiveBot. Violations are printed when found and decide the return value.
 */
#include "tools/playbot/Playbot.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include "engine/audio/SoundHostImpl_Null.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Clock.h"
#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/platform/Frame.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Message.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowProc.h"
#include "engine/services/Services.h"
#include "engine/ui/BaseScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElement.h"
#include "engine/ui/GUIElementList.h"
#include "game/GameStartup.h"
#include "game/dialogs/AchievementScene.h"
#include "game/dialogs/ComicsScene.h"
#include "game/dialogs/SelectBoosterScene.h"
#include "game/field/Field.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/level/GameScene.h"
#include "game/progress/AchievementRegistry.h"
#include "game/progress/Analytics.h"
#include "game/progress/LevelPack.h"
#include "game/progress/LevelPackProgress.h"
#include "game/progress/LoadingSteps.h"
#include "game/progress/MapScene.h"
#include "game/progress/Settings.h"
#include "game/progress/Statistics.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Clocks: the wall clock starts at a fixed second and moves only when a frame is stepped.

// 2026-01-01 00:00:00 UTC: every run sees the same calendar.
constexpr int64_t StartSeconds = 1767225600;
// Microseconds added to StartSeconds. Frame advances it by stepMs * 1000, also while the window is
// inactive.
int64_t ClockUs = 0;

// At ClockUs = 1500000 this gives StartSeconds + 1 and 500000 microseconds.
WallTime SteppedClock() {
    WallTime t;
    t.seconds = StartSeconds + ClockUs / 1000000;
    t.microseconds = ClockUs % 1000000;
    return t;
}

// ---------------------------------------------------------------------------------------------
// Drawing: the null renderer, keeping no call records, pixels or draw vertices, at the window's
// client size.

class HeadlessRenderer : public NullRenderer {
public:
    // Falls back on the base class's own size while there is no main window, as before Run sets it
    // and after Run clears it.
    int GetWidth() override { return MainWindow ? int(MainWindow->GetClientWidth()) : width; }
    int GetHeight() override { return MainWindow ? int(MainWindow->GetClientHeight()) : height; }
    // The pixels are replaced by null on the way to the base class, so it has none to keep; size
    // and format still pass through.
    int CreateTexture(int w, int h, const void*, PixelFormat format, TextureWrap wrap, bool mipmap) override {
        return NullRenderer::CreateTexture(w, h, nullptr, format, wrap, mipmap);
    }
    // The id is read before the base call, so the erase does not depend on what that call leaves
    // in the texture. The entry of a texture with an atlas set is left in place.
    void DeleteTexture(Texture* texture) override {
        int id = texture ? texture->rendererId : -1;
        NullRenderer::DeleteTexture(texture);
        if (id >= 0 && texture && !texture->atlas) textures.erase(id);
    }
    void DrawTriangleStrip(const Vertex*, int, int) override {}
    void DrawIndexedTriangles(const Vertex*, const uint16_t*, int, int, int) override {}
    void DrawTriangles(const Vertex*, int, int) override {}
};

std::unique_ptr<Renderer> MakeHeadlessRenderer() {
    return std::make_unique<HeadlessRenderer>();
}

// Fits the loading hook's createSoundHost slot, where Run puts it.
void InstallNullSoundHost() {
    InstallSoundHost(std::make_unique<SoundHostImpl_Null>());
}

// ---------------------------------------------------------------------------------------------
// Small helpers.

bool ReadWholeFile(const std::string& path, std::string& out) {
    // Binary mode keeps the bytes as they are on disk, which BytesToText needs. When the file
    // cannot be opened, out is left alone.
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// A save file as its desc document; false when it cannot be read.
bool ReadSaveDoc(const std::string& name, DescFile& doc) {
    // The final true reads the bytes as scrambled text, as levelsim does without --plain. doc is
    // replaced only once the file has been read.
    std::string bytes;
    if (!ReadWholeFile(SaveFolder + "/" + name, bytes)) return false;
    std::string text;
    BytesToText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), text, true);
    doc = DescFile(text);
    return true;
}

// The whole text must be a number. "12x" gives false but still leaves 12 in out, while an empty
// text leaves out untouched, so callers that ignore the result keep their default only in the
// empty case.
bool ParseInt(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return end && *end == 0;
}

// {3, 7} becomes "[3,7]" and an empty list "[]".
std::string ListText(const std::vector<int>& list) {
    std::string text;
    for (int v : list) text += (text.empty() ? "" : ",") + std::to_string(v);
    return "[" + text + "]";
}

// An operator it does not know compares as false. IsComparison must list the same operators, since
// ParseScript uses that list to refuse the others beforehand.
bool Compare(long a, const std::string& op, long b) {
    if (op == "=") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == "<=") return a <= b;
    if (op == ">=") return a >= b;
    return false;
}

bool IsComparison(const std::string& op) {
    return op == "=" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">=";
}

// The states in which the field waits for the player. CheckReaction counts them as taking input,
// and CheckLevel stops the clock of a moves level in them.
bool IsFieldInput(FieldState s) {
    return s == FieldState::Play || s == FieldState::TutorialStep || s == FieldState::ShowField ||
           s == FieldState::ChooseTarget;
}

// A save file's identity on disk: every atomic write makes a new file.
struct FileStamp {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    int64_t mtimeNs = 0;
    // The inode alone is not enough, as a file system may give a freed number to the next file;
    // size and time are compared as well. Two stamps of a missing file are equal, so a save that
    // was never written is no change.
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && inode == o.inode && size == o.size && mtimeNs == o.mtimeNs;
    }
};

// A path that cannot be examined gives the default stamp, with exists false.
FileStamp StampOf(const std::string& path) {
    FileStamp stamp;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    // Seconds and nanoseconds joined in one number: 2 s and 5 ns give 2000000005.
    stamp.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

// ---------------------------------------------------------------------------------------------

class Playbot;
// Not owned. Set for the length of Run, and null outside it, when events are ignored.
Playbot* ActiveBot = nullptr;

// Sees what the game reports to analytics: the claims of achievement rewards among it.
class EventObserver : public AnalyticsSink {
public:
    void Init() override {}
    void ListEvent(int, const std::vector<int32_t>&) override {}
    void Event(int type, int32_t a, int32_t b) override;
    void TextEvent(int, const std::string&, const std::string&) override {}
};

// One run of the player. Counters and remembered values are not reset, so a second run needs a new
// object.
class Playbot {
public:
    Playbot(const PlaybotOptions& options, const std::vector<ScriptStep>& script)
        : options(options), script(script), random(options.seed) {}

    int Run();
    void OnAchievementClaimed(int id);

private:
    // The frame loop.
    void Frame();
    void Send(const Message& message);
    void Press(PointF at);
    void Move(PointF at);
    void Release(PointF at);
    void Tap(PointF at);
    void DrawChain(const std::vector<CellPos>& cells);
    bool DrawAnyChain();
    std::vector<CellPos> PathThrough(const Field& field, const std::vector<CellPos>& cells);

    // The topmost scene's clickable elements.
    std::vector<Button*> ClickableButtons() const;
    Button* FindControlButton(const std::string& name) const;

    // Random player and script.
    void RandomStep();
    void ScriptStepRun();
    bool RunStep(const ScriptStep& step, bool& consumesFrame, bool& done);
    bool StartLevelFile(const std::string& file, std::string& error);
    bool ReadKey(const std::string& key, long& value) const;

    // Invariants.
    void Baseline();
    void CheckInvariants();
    void CheckMoney();
    void CheckAchievements();
    void CheckLevel();
    void CheckReaction();
    void CheckSaves();
    void Violation(const std::string& text);
    int Claimable() const;
    // Scene, field state and level counters on standard error, whenever they change.
    void Trace();
    // Looked up once, at construction; the variable only has to exist, its value is not read.
    bool trace = std::getenv("PLAYBOT_TRACE") != nullptr;
    std::string lastTrace;

    // Both are references: the caller's options and script must outlive the bot.
    const PlaybotOptions& options;
    const std::vector<ScriptStep>& script;
    // One generator serves the choice of input and the search for chains. An extra draw anywhere
    // shifts all the later ones, so a seed then plays a different run.
    std::mt19937 random;
    // Counts passes of the loop, active window or not; gameMs below grows only in frames that
    // update the game. Random decisions are timed by the first, limits and waits by the second.
    long frame = 0;
    int64_t gameMs = 0;
    bool quit = false;
    bool scriptFailed = false;

    // Random player.
    long nextDecision = 0;
    // The frame at which RandomStep sends Activate, or -1 when it has no deactivation pending.
    long reactivateAt = -1;

    // Script.
    size_t scriptIndex = 0;
    // Game time at which the current step first ran; -1 until then.
    int64_t stepStartMs = -1;

    // What the summary counts.
    std::set<std::string> scenesSeen;
    int levels = 0;
    int won = 0;
    int lost = 0;
    int claims = 0;
    int violations = 0;

    // Invariant state.
    int money[ResourceKind::Count] = {};
    // The statistics' totals at the last check, kept beside money so that CheckMoney can compare
    // the changes of one frame.
    int earned[ResourceKind::Count] = {};
    int spent[ResourceKind::Count] = {};
    bool baselined = false;
    // Achievement ids paid in this run. OnAchievementClaimed fills it and the achievement checks
    // read it.
    std::set<int> paid;
    std::map<int, int> descriptorStates;
    // Kept to compare addresses, never followed, since the field may be gone by then.
    const Field* levelField = nullptr;
    bool levelRunning = false;
    // Whether the field was in Intro when the game scene was last current. It tells a new level
    // from the old one when both fields have the same address.
    bool levelInIntro = false;
    bool levelEndCounted = false;
    int64_t levelClockMs = 0;
    int64_t lastReactiveMs = 0;
    const BaseScene* lastScene = nullptr;
    // Game time since which claimable rows have stood without a new claim, or -1 while the list is
    // closed or has none.
    int64_t claimableSinceMs = -1;
    int claimsAtClaimableStart = 0;
    std::map<std::string, FileStamp> saveStamps;
    // Reported once each until they change.
    std::set<std::string> reported;
};

void EventObserver::Event(int type, int32_t a, int32_t) {
    // Event 30 is the report of a granted achievement reward.
    if (type == 30 && ActiveBot) ActiveBot->OnAchievementClaimed(a);
}

// Lives as long as the program, so the pointer Run puts among the sinks cannot dangle.
EventObserver Observer;

// Flushed at once, so the line is not lost if the game crashes later. A violation does not end the
// run by itself; a failed script step does, through scriptFailed.
void Playbot::Violation(const std::string& text) {
    ++violations;
    std::printf("violation %ld %s %s\n", frame, SceneName(CurrentScene), text.c_str());
    std::fflush(stdout);
}

// Runs inside the game's own call, before the checks of that frame, so CheckAchievements already
// finds the id in paid.
void Playbot::OnAchievementClaimed(int id) {
    ++claims;
    if (!paid.insert(id).second) Violation("achievement " + std::to_string(id) + " paid twice");
    // A restart from what is on disk now must not pay the reward again.
    DescFile doc;
    // Stays empty when the save cannot be read, and then nothing is reported.
    std::vector<int> waiting;
    if (ReadSaveDoc("settings.txt", doc)) doc.GetIntList("JustAchievedAchievements", waiting);
    if (std::find(waiting.begin(), waiting.end(), id) != waiting.end())
        Violation("achievement " + std::to_string(id) + " paid while the saved list still holds it");
}

// ---------------------------------------------------------------------------------------------
// Input, as the platform's messages.

void Playbot::Send(const Message& message) {
    // A direct call, not a queue: it has returned before the next message is sent, with no frame
    // in between.
    WindowProc(message);
}

void Playbot::Move(PointF at) {
    Message m;
    m.type = MessageType::Move;
    m.x = at.x;
    m.y = at.y;
    Send(m);
}

// The pointer arrives before it presses, as a real one has to.
void Playbot::Press(PointF at) {
    Move(at);
    Message m;
    m.type = MessageType::Press;
    m.x = at.x;
    m.y = at.y;
    Send(m);
}

void Playbot::Release(PointF at) {
    Message m;
    m.type = MessageType::Release;
    m.x = at.x;
    m.y = at.y;
    Send(m);
}

void Playbot::Tap(PointF at) {
    Press(at);
    Release(at);
}

// The cells go out in the order given. (2,1), (2,2), (3,3) make a press on the first, moves to the
// second and third, and a release on the third; a single cell is a tap. Nothing here tests whether
// they form a valid chain.
void Playbot::DrawChain(const std::vector<CellPos>& cells) {
    if (!CurrentField || cells.empty()) return;
    PointF first = CurrentField->CellCentre(cells.front().row, cells.front().col);
    Press(first);
    for (size_t i = 1; i < cells.size(); ++i) Move(CurrentField->CellCentre(cells[i].row, cells[i].col));
    Release(CurrentField->CellCentre(cells.back().row, cells.back().col));
}

// A possible chain on the field, any of them; the tutorial's own chain in a tutorial step.
bool Playbot::DrawAnyChain() {
    // True means that input was sent, which "chain any" takes as done; false means that the field
    // can take none now, and the caller may try again in a later frame.
    Field* field = CurrentField;
    if (CurrentScene != &GameSceneInstance || !field) return false;
    if (field->State == FieldState::TutorialStep && field->IsTutorialStepValid()) {
        DrawChain(field->TutorialChains[field->TutorialStep]);
        return true;
    }
    // This state gets a tap in place of a chain, and that counts as input sent.
    if (field->State == FieldState::ShowField) {
        Tap(field->CellCentre(3, 3));
        return true;
    }
    // A tutorial step without a valid chain of its own goes on to the search below.
    if (field->State != FieldState::Play && field->State != FieldState::TutorialStep) return false;
    std::vector<const std::vector<CellPos>*> chains;
    for (const ChainCandidate& c : field->Candidates)
        if (c.cells.size() >= 3) chains.push_back(&c.cells);
    // Declared outside the block because chains keeps pointers into it until the path has been
    // searched.
    std::vector<CellList> found;
    if (chains.empty()) {
        // Asked for only when the field's ready list holds no candidate of three cells or more.
        found = field->CandidateChains();
        for (const CellList& c : found)
            if (c.size() >= 3) chains.push_back(&c);
    }
    if (chains.empty()) return false;
    // From a random candidate on, the first that a path of three or more runs through.
    std::vector<CellPos> path;
    // With 5 candidates and start 3 the order is 3, 4, 0, 1, 2, so all get a try before giving up.
    size_t start = random() % chains.size();
    for (size_t k = 0; k < chains.size() && path.size() < 3; ++k)
        path = PathThrough(*field, *chains[(start + k) % chains.size()]);
    if (path.size() < 3) return false;
    DrawChain(path);
    return true;
}

// A candidate is a set of cells; a player draws a path through neighbours of one colour (a
// wildcard joins any). A depth-first search from a random cell, the longest path found within a
// budget, cut to a random length of at least three.
std::vector<CellPos> Playbot::PathThrough(const Field& field, const std::vector<CellPos>& cells) {
    // best is the longest path seen so far, path the one being walked; used marks the cells on
    // path, so none is visited twice.
    std::vector<CellPos> best, path;
    std::vector<bool> used(cells.size(), false);
    // Counts calls of search. A large group of one colour has far too many paths to try them all.
    int budget = 4000;
    auto kindOf = [&](size_t i) {
        const FieldCell* cell = field.CellAt(cells[i]);
        return cell ? cell->Kind : int(ChipKind::NoCell);
    };
    // A std::function because the lambda calls itself. colour is -1 as long as the path holds only
    // wildcards.
    std::function<void(size_t, int)> search = [&](size_t at, int colour) {
        if (--budget < 0) return;
        used[at] = true;
        path.push_back(cells[at]);
        if (path.size() > best.size()) best = path;
        // A random first neighbour varies the path between equal groups. The loop ends early once
        // best covers all the cells.
        size_t start = random() % cells.size();
        for (size_t k = 0; k < cells.size() && best.size() < cells.size(); ++k) {
            size_t next = (start + k) % cells.size();
            if (used[next]) continue;
            // Diagonals count as neighbours: (3,3) follows (2,2), but (2,4) does not.
            if (std::abs(cells[next].row - cells[at].row) > 1 ||
                std::abs(cells[next].col - cells[at].col) > 1)
                continue;
            int kind = kindOf(next);
            // A wildcard fits anywhere and leaves the colour as it was. After wildcard, 2,
            // wildcard, a chip of kind 5 is refused, since the colour is still 2.
            if (kind != ChipKind::Wildcard && colour >= 0 && kind != colour) continue;
            search(next, kind == ChipKind::Wildcard ? colour : kind);
        }
        // Steps back, so that other branches can use this cell.
        path.pop_back();
        used[at] = false;
    };
    // cells must not be empty, or the remainder would divide by zero; DrawAnyChain passes groups
    // of three or more.
    size_t first = random() % cells.size();
    int kind = kindOf(first);
    search(first, kind == ChipKind::Wildcard ? -1 : kind);
    // A path of 6 is cut to 3 + (0 to 3), so 3 to 6 cells. Any front part of a path is itself a
    // path, so the cut keeps it drawable.
    if (best.size() > 3) best.resize(3 + random() % (best.size() - 2));
    return best;
}

// Keeps the order of the element list, which FindControlButton reads from the back to get the
// topmost first.
std::vector<Button*> Playbot::ClickableButtons() const {
    std::vector<Button*> out;
    for (GUIElement* element : GUIElementList::Elements()) {
        if (!element->visible || element->covered || GUIElementList::IsQueued(element)) continue;
        if (auto* button = dynamic_cast<Button*>(element)) out.push_back(button);
    }
    return out;
}

// The topmost uncovered button made from the control: placed on it, or wearing its texture.
Button* Playbot::FindControlButton(const std::string& name) const {
    if (!CurrentScene) return nullptr;
    std::vector<Button*> buttons = ClickableButtons();
    // A layout may hold several controls of one name; any of them will do.
    std::vector<const GUIControl*> controls;
    for (const GUIControl& control : CurrentScene->layout.controls)
        if (control.Name == name) controls.push_back(&control);
    // Place goes before texture: a button lying on the control wins over one that merely wears its
    // texture, even if that one is further up. The second pass finds buttons that have moved or
    // changed size.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            Button* b = *it;
            for (const GUIControl* control : controls) {
                PointF c = control->GetRect().GetCenter();
                PointF s = control->GetSize();
                // Centre and size may each differ by less than 1.5 pixels, which leaves room for
                // rounding.
                bool placed = std::fabs(b->centre.x - c.x) < 1.5f && std::fabs(b->centre.y - c.y) < 1.5f &&
                              std::fabs(b->size.x - s.x) < 1.5f && std::fabs(b->size.y - s.y) < 1.5f;
                // The first test keeps a control without a texture from matching a button without
                // one.
                bool textured = control->GetTexture() && b->texture == control->GetTexture();
                if (pass == 0 ? placed : textured) return b;
            }
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The random player.

// The open doors of the map that lie on the screen: what a player taps to start a level.
void AddOpenDoors(std::vector<PointF>& out) {
    MapScene& map = MapSceneInstance;
    for (int i = 0; i < int(map.floors.size()); ++i) {
        const LevelPack* pack = map.floors[i].Pack;
        RectF floorRect;
        PointF offset;
        // A floor without a pack, or without a rectangle at the moment, has no doors to offer.
        if (!pack || !map.FloorRect(i, floorRect, offset)) continue;
        const LevelPackProgress* progress = FindLevelPackProgress(pack->Name);
        if (!progress) continue;
        std::string name;
        map.FloorLayoutName(i, name);
        int doors = std::min(pack->LevelsNum, MapScene::MaxDoors);
        // Doors count from 1, in the loop and in the layout names, but Progress from 0. The
        // progress list may be shorter than the pack, hence the second limit.
        for (int n = 1; n <= doors && n <= int(progress->Progress.size()); ++n) {
            RectF door;
            // A value below 1 marks a door that is not open.
            if (progress->Progress[n - 1] < 1) continue;
            if (!map.ControlRect(name + "_door" + std::to_string(n) + "_open", offset, door)) continue;
            PointF c = door.GetCenter();
            // The centre is what gets tapped, so it has to lie on the screen as well as on its
            // floor; a door scrolled half out may still qualify.
            if (c.x >= 0.0f && c.y >= 0.0f && c.x < ScreenWidth && c.y < ScreenHeight && Inside(floorRect, c))
                out.push_back(c);
        }
    }
}

void Playbot::RandomStep() {
    // Until the window is active again no other input is sent.
    if (reactivateAt >= 0) {
        if (frame < reactivateAt) return;
        reactivateAt = -1;
        Message m;
        m.type = MessageType::Activate;
        Send(m);
        nextDecision = frame + 1 + long(random() % 10);
        return;
    }
    if (frame < nextDecision) return;
    // The next decision comes 2 to 31 frames later.
    nextDecision = frame + 2 + long(random() % 30);
    // At least 1, because the size is used as a divisor for the remainder below.
    const float w = ScreenWidth > 1.0f ? ScreenWidth : 1.0f;
    const float h = ScreenHeight > 1.0f ? ScreenHeight : 1.0f;
    auto randomPoint = [&] { return PointF(float(random() % int(w)), float(random() % int(h))); };
    // Fixed weights, one table while the field waits for a chain and one elsewhere: a player in a
    // level mostly draws chains. Out of 100: element, chain, drag, wheel, right button, window,
    // fullscreen, "q"; the rest waits.
    static const int inLevel[8] = {2, 88, 3, 1, 1, 1, 1, 1};
    static const int elsewhere[8] = {60, 0, 14, 3, 3, 1, 1, 2};
    // Chosen by scene and field alone, whatever state the field is in.
    const int* weights = CurrentScene == &GameSceneInstance && CurrentField ? inLevel : elsewhere;
    // Each weight is taken off the roll until the rest fits. Elsewhere, a roll of 61 loses 60,
    // passes the weight 0 of the chains and stops with 1 at the drag. The weights add up to 98 in
    // a level and 84 elsewhere; what is left over ends at action 8, which sends nothing.
    int roll = int(random() % 100);
    int action = 0;
    while (action < 8 && roll >= weights[action]) roll -= weights[action++];
    // Here the field wants one cell, not a chain: any row and column from 0 to 7.
    if (action == 1 && CurrentField && CurrentField->State == FieldState::ChooseTarget) {
        Tap(CurrentField->CellCentre(int(random() % 8), int(random() % 8)));
        return;
    }
    // The same rolls as the old single table below, by action.
    int pick = action == 0   ? 0
               : action == 1 ? 35
               : action == 2 ? 65
               : action == 3 ? 77
               : action == 4 ? 79
               : action == 5 ? 81
               : action == 6 ? 82
               : action == 7 ? 83
                             : 99;
    // pick is the lower end of its action's band. The wheel has 77, which fails the test for 77
    // and passes the one for 79; 99 passes none.
    if (pick < 35) {
        std::vector<PointF> targets;
        for (Button* b : ClickableButtons()) targets.push_back(b->centre);
        // Doors are not buttons, so on the map they are added by hand.
        if (CurrentScene == &MapSceneInstance) AddOpenDoors(targets);
        if (!targets.empty()) Tap(targets[random() % targets.size()]);
    } else if (pick < 65) {
        DrawAnyChain();
    } else if (pick < 77) {
        PointF at = randomPoint();
        Press(at);
        // Four in ten are taps: the map's doors and the comics take them.
        int moves = random() % 10 < 4 ? 0 : 1 + int(random() % 6);
        // A step shifts the point by -100 to 100 pixels on each axis and is not held to the
        // screen, so a drag can run off it.
        for (int i = 0; i < moves; ++i) {
            at.x += float(int(random() % 201) - 100);
            at.y += float(int(random() % 201) - 100);
            Move(at);
        }
        Release(at);
    } else if (pick < 79) {
        Message m;
        m.type = MessageType::Wheel;
        m.wheelDelta = random() % 2 ? 120 : -120;
        Send(m);
    } else if (pick < 81) {
        Message m;
        m.type = MessageType::RightButton;
        Send(m);
    } else if (pick < 82) {
        Message m;
        m.type = MessageType::Deactivate;
        Send(m);
        // Away for 5 to 64 frames.
        reactivateAt = frame + 5 + long(random() % 60);
    } else if (pick < 83) {
        // A direct call, not a message. Without a window it counts as windowed.
        SetFullScreen(!(MainWindow && MainWindow->IsFullscreen()));
    } else if (pick < 84) {
        Message m;
        m.type = MessageType::Character;
        m.character = U'q';
        Send(m);
    }
}

// ---------------------------------------------------------------------------------------------
// Scripts.

bool Playbot::ReadKey(const std::string& key, long& value) const {
    // The keys are those ParseScript accepts after "expect"; a new one has to be added in both
    // places. An unknown key leaves value as it was.
    const Settings& s = SettingsInstance;
    if (key == "gold") {
        value = s.Money[ResourceKind::Gold];
    } else if (key == "coins") {
        value = s.Money[ResourceKind::Coins];
    } else if (key == "energy") {
        value = s.Money[ResourceKind::Energy];
    } else if (key == "moves") {
        // Moves left: 30 full moves with 12 used give 18.
        value = LevelInstance.FullMoves - LevelInstance.MovesUsed;
    } else if (key == "score") {
        value = LevelInstance.Score;
    } else if (key == "stars") {
        value = CountAllStars();
    } else if (key == "claimable") {
        value = Claimable();
    } else {
        return false;
    }
    return true;
}

// What the achievement list would show as claimable: rows reached and not yet paid, and ids
// waiting in the list.
int Playbot::Claimable() const {
    std::vector<AchievementDescriptor> descriptors;
    DescribeAllAchievements(descriptors);
    const std::vector<int>& waiting = SettingsInstance.JustAchievedAchievements;
    int count = 0;
    // A descriptor counts once even when both conditions hold. An id that still waits counts even
    // if it has been paid.
    for (const AchievementDescriptor& d : descriptors)
        if ((d.State == AchievementState::Pending && !paid.count(d.Id)) ||
            std::find(waiting.begin(), waiting.end(), d.Id) != waiting.end())
            ++count;
    return count;
}

// As a door of the map opens a level.
bool Playbot::StartLevelFile(const std::string& file, std::string& error) {
    // Both start out of range, so a lookup that leaves them as they are ends in the error below.
    int pack = -1;
    int index = -1;
    LocateLevel(file, pack, index);
    const LevelPack* levelPack =
        pack >= 0 && pack < int(LevelPacks.size()) ? LevelPacks[pack].get() : nullptr;
    if (!levelPack || index < 0 || index >= levelPack->LevelsNum) {
        error = "no level " + file;
        return false;
    }
    // The globals are set before the scene opens. Levels count from 1 here, so index 0 becomes 1.
    // What opens is the booster choice, and the script has to go on from there.
    CurrentPackIndex = pack;
    NextPackIndex = -1;
    CurrentLevelNumber = index + 1;
    OpenSelectBoosterScene();
    return true;
}

// One step; false with the failure reported. Only wait, until and chain any let frames run
// (consumesFrame); the other steps take effect at once, so several presses can come between
// two frames, as from a quick player.
bool Playbot::RunStep(const ScriptStep& step, bool& consumesFrame, bool& done) {
    const std::vector<std::string>& w = step.words;
    const std::string& verb = w[0];
    consumesFrame = false;
    done = true;
    // Always returns false, so a step can report and leave in one statement. scriptFailed then
    // ends the run after the current frame.
    auto fail = [&](const std::string& text) {
        Violation("script line " + std::to_string(step.line) + ": " + text);
        scriptFailed = true;
        return false;
    };
    // Set on the step's first pass, so elapsed is 0 then; ScriptStepRun clears it when the step is
    // done.
    if (stepStartMs < 0) stepStartMs = gameMs;
    int64_t elapsed = gameMs - stepStartMs;
    if (verb == "wait") {
        long ms = 0;
        ParseInt(w[1], ms);
        consumesFrame = true;
        // With 16 ms steps, "wait 100" is done at the pass where elapsed is 96, since 96 + 16 >
        // 100: seven frames, or 112 ms. "wait 0" still lets one frame run.
        done = elapsed + options.stepMs > ms;
        return true;
    }
    if (verb == "until") {
        // Five minutes of game time unless the step names its own limit.
        long limit = 300000;
        if (w.size() > 2) ParseInt(w[2], limit);
        consumesFrame = true;
        // Done, but the frame is still consumed, so the new scene gets an update before the next
        // step.
        if (std::string(SceneName(CurrentScene)) == w[1]) return true;
        if (elapsed > limit)
            return fail("scene " + w[1] + " not reached in " + std::to_string(limit) + " ms");
        done = false;
        // A chain now and then, so that each one resolves before the next; a comic's page is
        // turned the same way, as its whole surface takes the tap.
        if (frame % 8 == 0) {
            if (CurrentScene == &ComicsSceneInstance)
                Tap(PointF(ScreenWidth * 0.5f, ScreenHeight * 0.5f));
            else
                DrawAnyChain();
        }
        return true;
    }
    if (verb == "click") {
        // Fails at once when the button is not there; a script has to wait for its scene first.
        Button* button = FindControlButton(w[1]);
        if (!button) return fail("no element of " + w[1]);
        Tap(button->centre);
        return true;
    }
    if (verb == "chain") {
        if (w[1] == "any") {
            consumesFrame = true;
            // Waits (up to 10 s) for the field to take a chain.
            if (DrawAnyChain()) return true;
            if (elapsed > 10000) return fail("no chain possible");
            done = false;
            return true;
        }
        if (!CurrentField || CurrentScene != &GameSceneInstance) return fail("no field");
        std::vector<CellPos> cells;
        // Row first, then column: "2,3" is row 2, column 3. The cells are read here for the first
        // time, as ParseScript does not look at them.
        for (size_t i = 1; i < w.size(); ++i) {
            int r = -1, c = -1;
            if (std::sscanf(w[i].c_str(), "%d,%d", &r, &c) != 2) return fail("bad cell " + w[i]);
            cells.emplace_back(r, c);
        }
        DrawChain(cells);
        return true;
    }
    if (verb == "expect") {
        if (w[1] == "scene") {
            if (std::string(SceneName(CurrentScene)) != w[2])
                return fail("scene is " + std::string(SceneName(CurrentScene)) + ", not " + w[2]);
            return true;
        }
        long value = 0, wanted = 0;
        // The result is not tested because ParseScript lets through only keys that ReadKey knows.
        ReadKey(w[1], value);
        ParseInt(w[3], wanted);
        if (!Compare(value, w[2], wanted))
            return fail(w[1] + " is " + std::to_string(value) + ", not " + w[2] + " " + w[3]);
        return true;
    }
    if (verb == "set") {
        long value = 0;
        ParseInt(w[2], value);
        // ParseScript admits three names, so the last case can only be energy.
        int kind = w[1] == "gold"    ? ResourceKind::Gold
                   : w[1] == "coins" ? ResourceKind::Coins
                                     : ResourceKind::Energy;
        SettingsInstance.Money[kind] = int(value);
        // The check's own copy moves along. Otherwise CheckMoney would see gold or coins change
        // with no matching statistics, or energy rise above its maximum.
        money[kind] = int(value);
        return true;
    }
    if (verb == "start") {
        std::string error;
        if (!StartLevelFile(w[1], error)) return fail(error);
        return true;
    }
    if (verb == "deactivate" || verb == "activate" || verb == "right" || verb == "quit") {
        Message m;
        m.type = verb == "deactivate" ? MessageType::Deactivate
                 : verb == "activate" ? MessageType::Activate
                 : verb == "right"    ? MessageType::RightButton
                                      : MessageType::Close;
        Send(m);
        return true;
    }
    if (verb == "fullscreen") {
        SetFullScreen(w[1] == "on");
        return true;
    }
    if (verb == "key") {
        Message m;
        m.type = MessageType::Character;
        // The cast through unsigned char keeps a byte above 127 from being sign-extended into a
        // huge code.
        m.character = char32_t(static_cast<unsigned char>(w[1][0]));
        Send(m);
        return true;
    }
    // ParseScript accepts no such verb, so this catches one that was added there but not here.
    return fail("unknown step " + verb);
}

void Playbot::ScriptStepRun() {
    // Runs steps until one consumes the frame: two clicks followed by a wait all start in the same
    // frame. A wait that is not done keeps scriptIndex and is run again in the next frame.
    while (scriptIndex < script.size() && !scriptFailed) {
        bool consumesFrame = false;
        bool done = true;
        if (!RunStep(script[scriptIndex], consumesFrame, done)) return;
        if (done) {
            ++scriptIndex;
            stepStartMs = -1;
        }
        if (consumesFrame) return;
    }
}

// ---------------------------------------------------------------------------------------------
// Invariants.

void Playbot::Baseline() {
    // Takes the loaded save as the starting point, so money and achievements from earlier sessions
    // are not mistaken for changes of this run.
    for (int k = 0; k < ResourceKind::Count; ++k) {
        money[k] = SettingsInstance.Money[k];
        earned[k] = StatisticsInstance.MoneyEarned[k];
        spent[k] = StatisticsInstance.MoneySpent[k];
    }
    std::vector<AchievementDescriptor> descriptors;
    DescribeAllAchievements(descriptors);
    for (const AchievementDescriptor& d : descriptors) descriptorStates[d.Id] = d.State;
    baselined = true;
}

void Playbot::CheckMoney() {
    static const char* const names[ResourceKind::Count] = {"coins", "gold", "energy", "boosters", "kind4"};
    // The other two kinds are remembered but not checked.
    for (int k : {int(ResourceKind::Coins), int(ResourceKind::Gold), int(ResourceKind::Energy)}) {
        int now = SettingsInstance.Money[k];
        if (now < 0) Violation(std::string(names[k]) + " below 0: " + std::to_string(now));
    }
    const int energy = SettingsInstance.Money[ResourceKind::Energy];
    const int energyMax = GameplayParams().EnergyMaxValue;
    // Reported only on a rise. With a maximum of 5, going from 7 to 6 passes, while going from 5
    // to 6 does not, so a stock that was already above the maximum may be used up.
    if (energy > money[ResourceKind::Energy] && energy > energyMax)
        Violation("energy " + std::to_string(energy) + " above its maximum " + std::to_string(energyMax));
    for (int k : {int(ResourceKind::Coins), int(ResourceKind::Gold)}) {
        // The change in the purse must equal earned minus spent in the same span: 50 earned and 20
        // spent allow only +30. The 64-bit type keeps the differences from overflowing.
        int64_t change = int64_t(SettingsInstance.Money[k]) - money[k];
        int64_t counted = (int64_t(StatisticsInstance.MoneyEarned[k]) - earned[k]) -
                          (int64_t(StatisticsInstance.MoneySpent[k]) - spent[k]);
        if (change != counted)
            Violation(std::string(names[k]) + " changed by " + std::to_string(change) +
                      " but the statistics by " + std::to_string(counted));
    }
    // Remembered after a mismatch too, so each one is reported once and not again in later frames.
    for (int k = 0; k < ResourceKind::Count; ++k) {
        money[k] = SettingsInstance.Money[k];
        earned[k] = StatisticsInstance.MoneyEarned[k];
        spent[k] = StatisticsInstance.MoneySpent[k];
    }
}

void Playbot::CheckAchievements() {
    std::vector<AchievementDescriptor> descriptors;
    DescribeAllAchievements(descriptors);
    const std::vector<int>& waiting = SettingsInstance.JustAchievedAchievements;
    for (const AchievementDescriptor& d : descriptors) {
        // A reference into the map: the assignment at the end of the loop stores the new state,
        // which limits the report to the frame where the state turns to Done.
        int& before = descriptorStates[d.Id];
        if (d.State == AchievementState::Done && before != AchievementState::Done && !paid.count(d.Id) &&
            std::find(waiting.begin(), waiting.end(), d.Id) == waiting.end())
            Violation("achievement " + std::to_string(d.Id) + " done without its reward paid or waiting");
        before = d.State;
    }
    // The open list claims what waits: a row that stays claimable is a stranded reward.
    if (CurrentScene == &AchievementSceneInstance && Claimable() > 0) {
        // Any new claim starts the five seconds afresh, so a long list paid row by row is not
        // reported, only one where nothing moves.
        if (claimableSinceMs < 0 || claims != claimsAtClaimableStart) {
            claimableSinceMs = gameMs;
            claimsAtClaimableStart = claims;
        } else if (gameMs - claimableSinceMs > 5000 && !reported.count("claimable")) {
            reported.insert("claimable");
            Violation("achievement rows stay claimable: " + ListText(waiting));
        }
    } else {
        claimableSinceMs = -1;
        reported.erase("claimable");
    }
}

void Playbot::CheckLevel() {
    Field* field = CurrentField;
    bool gameCurrent = CurrentScene == &GameSceneInstance;
    // A level starts in Intro on a new field (which may take the old one's address).
    bool intro = gameCurrent && field && field->State == FieldState::Intro;
    // A new level is one that starts while none runs, has another field, or is back in Intro after
    // having left it. The last case covers a new field at the old address.
    if (intro && (!levelRunning || field != levelField || !levelInIntro)) {
        levelField = field;
        levelRunning = true;
        levelEndCounted = false;
        levelClockMs = 0;
        reported.erase("level");
        ++levels;
    }
    // Left alone while a pop-up is current, so closing one over the intro does not count the same
    // level twice.
    if (gameCurrent) levelInIntro = intro;
    if (!levelRunning) return;
    // The level is left once neither it nor a pop-up over it is current.
    bool underPopup =
        CurrentScene && (CurrentScene->Parent == &GameSceneInstance ||
                         (CurrentScene->Parent && CurrentScene->Parent->Parent == &GameSceneInstance));
    // The parents are followed two steps up, so a dialog opened from a dialog over the game still
    // belongs to the level.
    if (!gameCurrent && !underPopup) {
        levelRunning = false;
        levelInIntro = false;
        return;
    }
    if (!field) return;
    // The end state can last many frames; levelEndCounted makes it count once.
    if (!levelEndCounted && (field->State == FieldState::WonDone || field->State == FieldState::LostDone)) {
        levelEndCounted = true;
        if (field->State == FieldState::WonDone)
            ++won;
        else
            ++lost;
    }
    // Time under a pop-up does not count towards the limit.
    if (levelEndCounted || !gameCurrent) return;
    // Play time: a moves level runs only while it is not waiting for the player.
    if (LevelInstance.IsTimed() || !IsFieldInput(field->State)) levelClockMs += options.stepMs;
    // A timed level of 60 s is reported after 180000 ms. A moves level has limit 0, so it gets two
    // minutes of time in which the field is busy.
    float limitS = LevelInstance.IsTimed() ? LevelInstance.TimeLimit() : 0.0f;
    if (levelClockMs > int64_t(limitS * 1000.0f) + 120000 && !reported.count("level")) {
        reported.insert("level");
        Violation("level did not end within its limit and two minutes (field state " +
                  std::to_string(int(field->State)) + ")");
    }
}

void Playbot::CheckReaction() {
    bool reacts = !ClickableButtons().empty() || CurrentScene == &ComicsSceneInstance ||
                  (CurrentScene == &GameSceneInstance && CurrentField && IsFieldInput(CurrentField->State));
    // A new scene gets its own ten seconds, and its own report.
    if (CurrentScene != lastScene) {
        lastScene = CurrentScene;
        lastReactiveMs = gameMs;
        reported.erase("react");
    }
    if (reacts) {
        lastReactiveMs = gameMs;
        // Once input is possible again, a later stall can be reported anew.
        reported.erase("react");
    } else if (gameMs - lastReactiveMs > 10000 && !reported.count("react")) {
        reported.insert("react");
        Violation("nothing takes input for 10 s");
    }
}

// A save file written since the last frame reads back as what the game holds.
void Playbot::CheckSaves() {
    for (const char* name : {"settings.txt", "statistics.txt"}) {
        FileStamp stamp = StampOf(SaveFolder + "/" + name);
        // A new entry stands for a missing file, so a save already on disk is compared at the
        // first check, even if this run has not written it.
        FileStamp& old = saveStamps[name];
        if (stamp == old) continue;
        // Stored before reading, so a file that cannot be read is not tried again until it
        // changes.
        old = stamp;
        DescFile doc;
        if (!stamp.exists || !ReadSaveDoc(name, doc)) continue;
        auto compare = [&](const std::string& key, const std::vector<int>& held) {
            std::vector<int> read;
            doc.GetIntList(key, read);
            if (read != held)
                Violation(std::string(name) + " " + key + " reads back " + ListText(read) +
                          ", the game holds " + ListText(held));
        };
        if (std::string(name) == "settings.txt") {
            const Settings& s = SettingsInstance;
            compare("Money", std::vector<int>(std::begin(s.Money), std::end(s.Money)));
            compare("JustAchievedAchievements", s.JustAchievedAchievements);
        } else {
            const Statistics& s = StatisticsInstance;
            compare("MoneyEarned", std::vector<int>(std::begin(s.MoneyEarned), std::end(s.MoneyEarned)));
            compare("MoneySpent", std::vector<int>(std::begin(s.MoneySpent), std::end(s.MoneySpent)));
        }
    }
}

void Playbot::CheckInvariants() {
    if (!CurrentScene) return;
    // Scenes shown during loading count as seen, though nothing is checked there.
    scenesSeen.insert(SceneName(CurrentScene));
    // Until loading is through, the settings and statistics need not hold the save yet, and
    // Baseline would remember the wrong values.
    if (LoadingStep != LoadingStepCount) return;
    if (!baselined) Baseline();
    CheckMoney();
    CheckAchievements();
    CheckLevel();
    CheckReaction();
    CheckSaves();
}

void Playbot::Trace() {
    std::string now = SceneName(CurrentScene);
    if (CurrentField) now += " field " + std::to_string(int(CurrentField->State));
    now +=
        " moves " + std::to_string(LevelInstance.MovesUsed) + " score " + std::to_string(LevelInstance.Score);
    for (int k : {int(ResourceKind::Gold), int(ResourceKind::Coins), int(ResourceKind::Energy)})
        now += " " + std::to_string(SettingsInstance.Money[k]);
    if (now != lastTrace) std::fprintf(stderr, "trace %ld %s\n", frame, now.c_str());
    lastTrace = now;
}

// ---------------------------------------------------------------------------------------------

void Playbot::Frame() {
    // A script file without any steps does not fall back to random play.
    if (script.empty() && options.scriptFile.empty())
        RandomStep();
    else
        ScriptStepRun();
    // Asked after the input, so a quit sent in this frame takes effect before the game is updated
    // again.
    if (QuitRequested()) {
        // The random player plays on past the exit button; a script's quit ends the run.
        if (options.scriptFile.empty()) {
            ClearQuitRequest();
        } else {
            quit = true;
            return;
        }
    }
    // The wall clock runs on while the window is inactive, as a real one would; game time, drawing
    // and checks stand still.
    ClockUs += int64_t(options.stepMs) * 1000;
    if (!MainWindow->active) return;
    gameMs += options.stepMs;
    UpdateFrame();
    RenderFrame();
    // Emptied after each drawn frame, so that a long run does not pile up records.
    if (auto* renderer = dynamic_cast<NullRenderer*>(ActiveRenderer)) renderer->ClearCalls();
    // After update and render, so the checks see the state in which the frame ended.
    CheckInvariants();
    if (trace) Trace();
}

int Playbot::Run() {
    // Static, so the global pointers to it stay valid until they are cleared below.
    static Window window;
    window.CreateHeadless(options.displayWidth, options.displayHeight);
    MainWindow = &window;
    RendererWindow = &window;
    DataFolder = options.dataFolder;
    SaveFolder = options.saveFolder;
    CreateFolder(SaveFolder);
    // Before the frame clock is reset, so that its starting point comes from the stepped clock and
    // not from the real one.
    SetWallClockSource(SteppedClock);
    ResetFrameClock();
    // The frame clock starts now; each frame then measures exactly one step.
    ClockMs();

    InstallGameHooks();
    // Set after InstallGameHooks, so that the silent host is the entry left standing when loading
    // asks for one.
    LoadingHookTable.createSoundHost = InstallNullSoundHost;
    ActiveBot = this;
    AnalyticsSinks.push_back(&Observer);

    // The factory has to be in place before CreateRenderer runs.
    SetRendererFactory(MakeHeadlessRenderer);
    CreateRenderer();
    InitGraphics();
    StartGame();
    const bool scripted = !options.scriptFile.empty();
    long limit = options.frames;
    while (frame < limit && !quit) {
        Frame();
        ++frame;
        // The frame of the last step has been updated and checked by now, unless that step quit
        // the game.
        if (scripted && scriptIndex >= script.size()) break;
        if (scriptFailed) break;
    }
    // Steps are left when the frame limit ran out or the game quit early. As a violation this also
    // makes the run return 1.
    if (scripted && !scriptFailed && scriptIndex < script.size())
        Violation("script line " + std::to_string(script[scriptIndex].line) + ": not finished in " +
                  std::to_string(limit) + " frames");

    ShutdownGame();
    DeleteServiceProviders();
    MainThreadQueue::Clear();
    // Observer and ActiveBot stay in place through ShutdownGame, so events sent while closing
    // still reach the bot. They go before Run returns, as the bot does not live much longer.
    AnalyticsSinks.erase(std::remove(AnalyticsSinks.begin(), AnalyticsSinks.end(), &Observer),
                         AnalyticsSinks.end());
    ActiveBot = nullptr;
    DestroyRenderer();
    MainWindow = nullptr;
    RendererWindow = nullptr;
    SetWallClockSource(nullptr);

    std::printf("frames %ld scenes %zu levels %d won %d lost %d claims %d violations %d\n", frame,
                scenesSeen.size(), levels, won, lost, claims, violations);
    std::fflush(stdout);
    return violations > 0 || scriptFailed ? 1 : 0;
}

}  // namespace

bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Comments and blank lines count too, so the numbers in messages agree with the file.
        ++number;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        ScriptStep step;
        step.line = number;
        for (std::string word; words >> word;) step.words.push_back(word);
        if (step.words.empty()) continue;
        const std::vector<std::string>& w = step.words;
        const std::string& verb = w[0];
        long n = 0;
        // An unknown verb matches no branch and stays refused. RunStep relies on these checks: it
        // reads w[1] to w[3] without testing the word count.
        bool ok = false;
        if (verb == "wait")
            ok = w.size() == 2 && ParseInt(w[1], n) && n >= 0;
        else if (verb == "click" || verb == "start")
            ok = w.size() == 2;
        else if (verb == "chain")
            ok = w.size() >= 2 && (w[1] != "any" || w.size() == 2);
        else if (verb == "until")
            ok = w.size() == 2 || (w.size() == 3 && ParseInt(w[2], n) && n >= 0);
        else if (verb == "expect")
            ok = (w.size() == 3 && w[1] == "scene") ||
                 (w.size() == 4 && IsComparison(w[2]) && ParseInt(w[3], n) &&
                  (w[1] == "gold" || w[1] == "coins" || w[1] == "energy" || w[1] == "moves" ||
                   w[1] == "score" || w[1] == "stars" || w[1] == "claimable"));
        else if (verb == "set")
            ok =
                w.size() == 3 && (w[1] == "gold" || w[1] == "coins" || w[1] == "energy") && ParseInt(w[2], n);
        else if (verb == "deactivate" || verb == "activate" || verb == "right" || verb == "quit")
            ok = w.size() == 1;
        else if (verb == "fullscreen")
            ok = w.size() == 2 && (w[1] == "on" || w[1] == "off");
        else if (verb == "key")
            ok = w.size() == 2 && w[1].size() == 1;
        if (!ok) {
            // Steps from earlier lines are already in steps when this fails; the text shown has
            // lost its comment.
            error = "line " + std::to_string(number) + ": not a step: " + line;
            return false;
        }
        steps.push_back(step);
    }
    return true;
}

int RunPlaybot(const PlaybotOptions& options, const std::vector<ScriptStep>& script) {
    Playbot bot(options, script);
    return bot.Run();
}
