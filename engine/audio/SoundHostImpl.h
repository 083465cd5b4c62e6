#pragma once
// Engine audio: the sound host interface, with the mixer and the null host behind it.

#include <cstddef>
#include <cstdint>

// Plays sound effects (samples, decoded whole) and music (looping streams decoded while they
// play). Handles are positive and never reused; -1 means none. Until Init every operation does
// nothing, or returns -1 or false.
class SoundHostImpl {
public:
    virtual ~SoundHostImpl() = default;

    virtual void Init() = 0;
    // Percentages 0 to 100; the first is kept for tracker music, which the game has none of.
    virtual void SetVolumes(int musicPercent, int samplesPercent, int streamsPercent) = 0;
    // All output; positions are kept and paused channels still count as active.
    virtual void Pause() = 0;
    virtual void Resume() = 0;

    // The host keeps its own copy of what it needs; the bytes may be freed afterwards.
    virtual int LoadSample(const uint8_t* bytes, size_t size) = 0;
    virtual void FreeSample(int sample) = 0;
    // A new channel of the sample, started at once; -1 when there is none.
    virtual int PlaySample(int sample, bool loop) = 0;
    virtual bool IsPlaying(int channel) = 0;
    virtual void PauseChannel(int channel, bool pause) = 0;
    virtual void StopChannel(int channel) = 0;

    // A looping stream over a private copy of the bytes.
    virtual int LoadStream(const uint8_t* bytes, size_t size) = 0;
    virtual void FreeStream(int stream) = 0;
    // Always from the start; restart is accepted for the interface's sake.
    virtual bool PlayStream(int stream, bool restart) = 0;
    virtual void StopStream(int stream) = 0;
};
