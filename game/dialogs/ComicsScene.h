#pragma once
// Game dialogs: the comics shown before or after a level, and the "comics.desc" records that choose them.

#include <string>
#include <vector>

#include "engine/ui/BaseScene.h"

class DescFile;
class GUIControl;
class Texture;

// One "<Sequence>" block of "comics.desc": the pictures of a comic in order.
struct ComicsSequence {
    std::string Name;
    // A name without a texture gives a null page, which ends the comic there.
    std::vector<Texture*> Pages;

    void Load(const DescFile& block);
};

// One "<Comics>" block: which sequence a level shows, before it (0) or after winning it (1).
struct ComicsEntry {
    std::string Level;
    std::string Sequence;
    int Condition = 0;

    void Load(const DescFile& block);
};

constexpr int ComicsBeforeLevel = 0;
constexpr int ComicsAfterWin = 1;

// Both in file order; they never change after loading.
extern std::vector<ComicsSequence> ComicsSequences;
extern std::vector<ComicsEntry> ComicsEntries;

// Loading step 15: the scrambled desc file of the data folder; a missing file gives no comics.
void LoadComics(const std::string& fileName);
// The same from the file's clear text (replacing both lists).
void LoadComicsText(const std::string& text);
// The first entry with exactly that key and condition, or null.
const ComicsEntry* FindComics(const std::string& levelKey, int condition);
const ComicsSequence* FindComicsSequence(const std::string& name);
// The page pictures leave the renderer; they load again when next drawn.
void ReleaseComicsTextures();
void DestroyComics();
const std::vector<ComicsSequence>& GetComicsSequences();

// Shows one comic page by page; after the last page the level starts (condition 0) or the
// level end follows (condition 1).
class ComicsScene : public BaseScene {
public:
    ComicsScene();

    void Resume() override;
    void Suspend() override;
    void Update() override;
    void DrawOverlay() override;
    void OnMouseUp(float x, float y) override;
    bool OnBack() override;

    GUIControl* GetTextBox();
    void UnloadTextBoxTextures();
    // The picture at the index of the current comic, or null when there is none.
    Texture* PageAt(int index) const;
    bool HasPage(int index) const { return PageAt(index) != nullptr; }

    float TapDelay = 0.0f;
    int PageIndex = 0;
    std::string LevelKey;
    // Set by the opener.
    int Condition = ComicsBeforeLevel;
};

extern ComicsScene ComicsSceneInstance;

// The openers' check: true when the level has a comic for the condition, and the scene is then
// set to show it.
bool PrepareComics(const std::string& levelKey, int condition);
