#pragma once
// Engine audio: the silent sound host of tests, levelsim and playbot.

#include "engine/audio/SoundHostImpl.h"

// A host without output for headless runs: nothing loads and nothing plays.
class SoundHostImpl_Null : public SoundHostImpl {
public:
    void Init() override {}
    void SetVolumes(int, int, int) override {}
    void Pause() override {}
    void Resume() override {}
    int LoadSample(const uint8_t*, size_t) override { return -1; }
    void FreeSample(int) override {}
    int PlaySample(int, bool) override { return -1; }
    bool IsPlaying(int) override { return false; }
    void PauseChannel(int, bool) override {}
    void StopChannel(int) override {}
    int LoadStream(const uint8_t*, size_t) override { return -1; }
    void FreeStream(int) override {}
    bool PlayStream(int, bool) override { return false; }
    void StopStream(int) override {}
};
