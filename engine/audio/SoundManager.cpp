#include "engine/audio/SoundManager.h"

#include <map>
#include <vector>

#include "engine/audio/SoundHostImpl_Mixer.h"
#include "engine/core/FileSystem.h"

bool SoundEnabled = true;
bool MusicEnabled = true;
SoundHostImpl* ActiveSoundHost = nullptr;

namespace {

constexpr float RepeatGuardMs = 75.0f;

struct DelayedSound {
    std::string name;
    float delayMs = 0.0f;
};

struct PendingMusic {
    bool set = false;
    std::string name;
    float delayMs = 0.0f;
};

// In double precision: a float stops advancing after 2^24 ms (4.7 hours of 1 ms frames), and the
// repeat guard would then refuse every sound that played once.
double RunningTimeMs = 0.0;
std::map<std::string, int> Samples;
std::map<std::string, int> Streams;
std::vector<int> PlayingChannels;
std::map<std::string, double> LastPlayTimes;
int WantedStream = -1;
int CurrentStream = -1;
std::vector<DelayedSound> DelayedSounds;
PendingMusic Pending;

// The file's bytes from the registry, or null.
const uint8_t* ReadSoundFile(const std::string& name, size_t& size) {
    int length = 0;
    const uint8_t* bytes = FileSystemInstance.ReadFile(name, length);
    size = bytes && length > 0 ? size_t(length) : 0;
    return size ? bytes : nullptr;
}

void ReleaseSoundFile(const std::string& name) {
    FileSystemInstance.Release(name);
}

// Stops the current stream and plays the one asked for; pending music is done with once it plays.
void StartStream(int stream) {
    ActiveSoundHost->StopStream(CurrentStream);
    CurrentStream = -1;
    if (ActiveSoundHost->PlayStream(stream, true)) {
        CurrentStream = stream;
        Pending = PendingMusic();
    }
}

void UpdateDelayedSounds(float frameTimeMs) {
    for (size_t i = DelayedSounds.size(); i-- > 0;) {
        DelayedSounds[i].delayMs -= frameTimeMs;
        if (DelayedSounds[i].delayMs > 0.0f) continue;
        std::string name = DelayedSounds[i].name;
        DelayedSounds.erase(DelayedSounds.begin() + i);
        PlaySound(name);
    }
}

void UpdatePendingMusic(float frameTimeMs) {
    if (!Pending.set) return;
    Pending.delayMs -= frameTimeMs;
    if (Pending.delayMs > 0.0f) return;
    std::string name = Pending.name;
    Pending = PendingMusic();
    int stream = LoadMusic(name);
    if (stream > 0) SwitchMusic(stream, false, true);
}

void DropFinishedChannels() {
    std::vector<int> still;
    for (int channel : PlayingChannels) {
        if (ActiveSoundHost && ActiveSoundHost->IsPlaying(channel)) still.push_back(channel);
    }
    PlayingChannels.swap(still);
}

}  // namespace

void InitSoundManager() {
    SoundEnabled = true;
    MusicEnabled = true;
    ActiveSoundHost = nullptr;
    RunningTimeMs = 0.0;
    Samples.clear();
    Streams.clear();
    PlayingChannels.clear();
    LastPlayTimes.clear();
    WantedStream = -1;
    CurrentStream = -1;
    DelayedSounds.clear();
    Pending = PendingMusic();
}

void CreateSoundHost() {
    InstallSoundHost(std::make_unique<SoundHostImpl_Mixer>());
}

void InstallSoundHost(std::unique_ptr<SoundHostImpl> host) {
    delete ActiveSoundHost;
    ActiveSoundHost = host.release();
    ActiveSoundHost->Init();
    ActiveSoundHost->SetVolumes(100, 100, 100);
    RunningTimeMs = 0.0;
}

void LoadSound(const std::string& name) {
    if (!ActiveSoundHost || Samples.count(name)) return;
    size_t size = 0;
    const uint8_t* bytes = ReadSoundFile(name, size);
    if (!bytes) return;
    int sample = ActiveSoundHost->LoadSample(bytes, size);
    if (sample > 0) Samples[name] = sample;
    ReleaseSoundFile(name);
}

int PlaySound(const std::string& name) {
    if (!SoundEnabled) return -1;
    auto last = LastPlayTimes.find(name);
    if (last != LastPlayTimes.end() && RunningTimeMs - last->second < RepeatGuardMs) return -1;
    auto sample = Samples.find(name);
    if (!ActiveSoundHost || sample == Samples.end()) return -1;
    int channel = ActiveSoundHost->PlaySample(sample->second, false);
    if (channel <= 0) return -1;
    PlayingChannels.push_back(channel);
    LastPlayTimes[name] = RunningTimeMs;
    return channel;
}

void PlaySoundDelayed(float delayMs, const std::string& name) {
    // Without a host nothing is kept for later either.
    if (!ActiveSoundHost) return;
    // Loaded now, so that a delayed sound is never lost for not being loaded when it is due.
    LoadSound(name);
    if (delayMs > 0.0f) {
        DelayedSounds.push_back({name, delayMs});
    } else {
        PlaySound(name);
    }
}

void StopAllSounds() {
    if (ActiveSoundHost) {
        for (int channel : PlayingChannels) ActiveSoundHost->StopChannel(channel);
    }
    PlayingChannels.clear();
}

void UnloadAllSounds() {
    StopAllSounds();
    if (ActiveSoundHost) {
        for (const auto& entry : Samples) ActiveSoundHost->FreeSample(entry.second);
    }
    Samples.clear();
}

int LoadMusic(const std::string& name) {
    if (!ActiveSoundHost) return -1;
    auto found = Streams.find(name);
    if (found != Streams.end()) return found->second;
    size_t size = 0;
    const uint8_t* bytes = ReadSoundFile(name, size);
    if (!bytes) return -1;
    // The stream decodes from its own copy; the registry's bytes stay cached as they always were.
    int stream = ActiveSoundHost->LoadStream(bytes, size);
    if (stream <= 0) return -1;
    Streams[name] = stream;
    return stream;
}

void PlayMusic(float delayMs, const std::string& name) {
    // Without a host nothing is kept for later: music asked for then would start unasked once a
    // host is there.
    if (!ActiveSoundHost) return;
    if (delayMs > 0.0f) {
        Pending.set = true;
        Pending.name = name;
        Pending.delayMs = delayMs;
        return;
    }
    // A track asked for now wins over one still waiting, whether or not it starts.
    Pending = PendingMusic();
    int stream = LoadMusic(name);
    if (stream > 0) SwitchMusic(stream, false, true);
}

bool SwitchMusic(int stream, bool force, bool /*restart*/) {
    WantedStream = stream;
    bool change = force || stream != CurrentStream;
    if (!MusicEnabled || !ActiveSoundHost || !change) return change;
    StartStream(stream);
    return change;
}

void SetMusicEnabled(bool on) {
    MusicEnabled = on;
    if (!ActiveSoundHost) {
        if (!on) CurrentStream = -1;
        return;
    }
    if (on) {
        StartStream(WantedStream);
    } else {
        ActiveSoundHost->StopStream(CurrentStream);
        CurrentStream = -1;
    }
}

void StopMusic() {
    if (ActiveSoundHost) ActiveSoundHost->StopStream(CurrentStream);
    CurrentStream = -1;
}

void UnloadAllMusic() {
    StopMusic();
    if (ActiveSoundHost) {
        for (const auto& entry : Streams) ActiveSoundHost->FreeStream(entry.second);
    }
    Streams.clear();
}

void UpdateSounds(float frameTimeMs) {
    UpdateDelayedSounds(frameTimeMs);
    UpdatePendingMusic(frameTimeMs);
    DropFinishedChannels();
    RunningTimeMs += frameTimeMs;
}

void ShutdownSoundManager() {
    UnloadAllSounds();
    UnloadAllMusic();
    delete ActiveSoundHost;
    ActiveSoundHost = nullptr;
    Samples.clear();
    Streams.clear();
    PlayingChannels.clear();
    LastPlayTimes.clear();
    DelayedSounds.clear();
    Pending = PendingMusic();
    WantedStream = -1;
    CurrentStream = -1;
}
