#pragma once
// Audio tests: a sound host that records what the sound manager asks of it.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/SoundHostImpl.h"

// Records what the sound manager asks of its host. A sample or stream is named by the bytes it
// was loaded from; every handle is new.
class FakeSoundHost : public SoundHostImpl {
public:
    explicit FakeSoundHost(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    ~FakeSoundHost() override {
        if (destroyed_) *destroyed_ = true;
    }

    void Init() override { calls.push_back("Init"); }
    void SetVolumes(int music, int samples, int streams) override {
        calls.push_back("SetVolumes " + std::to_string(music) + " " + std::to_string(samples) + " " +
                        std::to_string(streams));
    }
    void Pause() override { calls.push_back("Pause"); }
    void Resume() override { calls.push_back("Resume"); }
    int LoadSample(const uint8_t* bytes, size_t size) override {
        int handle = next++;
        names[handle] = std::string(reinterpret_cast<const char*>(bytes), size);
        calls.push_back("LoadSample " + names[handle]);
        return handle;
    }
    void FreeSample(int sample) override { calls.push_back("FreeSample " + names[sample]); }
    int PlaySample(int sample, bool loop) override {
        if (!names.count(sample)) return -1;
        sampleLoops.push_back(loop);
        int channel = next++;
        names[channel] = names[sample];
        active.insert(channel);
        played.push_back(names[sample]);
        return channel;
    }
    bool IsPlaying(int channel) override { return active.count(channel) > 0; }
    void PauseChannel(int, bool) override {}
    void StopChannel(int channel) override {
        calls.push_back("StopChannel " + names[channel]);
        active.erase(channel);
    }
    int LoadStream(const uint8_t* bytes, size_t size) override {
        int handle = next++;
        names[handle] = std::string(reinterpret_cast<const char*>(bytes), size);
        calls.push_back("LoadStream " + names[handle]);
        return handle;
    }
    void FreeStream(int stream) override { calls.push_back("FreeStream " + names[stream]); }
    bool PlayStream(int stream, bool) override {
        if (!names.count(stream) || failStreams) return false;
        music.push_back(names[stream]);
        return true;
    }
    void StopStream(int stream) override {
        if (stream != -1) calls.push_back("StopStream " + names[stream]);
    }

    std::vector<std::string> calls;
    std::vector<std::string> played;  // every sample playback, in order
    std::vector<std::string> music;   // every stream started, in order
    std::vector<bool> sampleLoops;    // the loop flag of every sample playback
    std::map<int, std::string> names;
    std::set<int> active;
    bool failStreams = false;
    int next = 1;

private:
    bool* destroyed_;
};
