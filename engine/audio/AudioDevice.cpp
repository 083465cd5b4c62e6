/*
 * Opens an SDL output device, passes each buffer it asks for to the caller's fill function on the
 * audio thread, and shuts it down again. A nonzero id_ means that a device is open and that one
 * reference to SDL's audio subsystem is held. Open stores fill_ and user_ before it unpauses the
 * device, because the callback reads them without a lock.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include "engine/core/Log.h"

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::Open(int rate, FillFunction fill, void* user) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        DebugLog("audio: no audio output (%s)\n", SDL_GetError());
        return false;
    }
    fill_ = fill;
    user_ = user;
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &AudioDevice::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id_ == 0) {
        DebugLog("audio: the audio device does not open (%s)\n", SDL_GetError());
        // Gives back the subsystem here, since Close returns early while id_ is 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(id_, 0);
    return true;
}

void AudioDevice::Close() {
    if (id_ == 0) return;
    SDL_CloseAudioDevice(id_);
    id_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<AudioDevice*>(self);
    // length counts bytes and a stereo 16-bit frame takes 4, so 4096 bytes are 1024 frames.
    device->fill_(device->user_, reinterpret_cast<int16_t*>(stream), length / 4);
}
