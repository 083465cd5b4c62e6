#pragma once
// Engine audio: the SDL audio device our mixer plays through; the only SDL user outside engine/platform.

#include <cstdint>

// The default audio output device: 16-bit stereo, pulled by the device's own thread.
class AudioDevice {
public:
    // Called on the audio thread for the next frames (interleaved left, right).
    using FillFunction = void (*)(void* user, int16_t* out, int frames);

    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts playing at once; false (with one log line) when no device opens.
    bool Open(int rate, FillFunction fill, void* user);
    // Returns once the audio thread has left the fill function for good.
    void Close();

private:
    static void Callback(void* self, uint8_t* stream, int length);

    uint32_t id_ = 0;
    FillFunction fill_ = nullptr;
    void* user_ = nullptr;
};
