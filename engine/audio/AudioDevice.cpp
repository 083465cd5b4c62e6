#include "engine/audio/AudioDevice.h"

AudioDevice::~AudioDevice() {
    Close();
}
bool AudioDevice::Open(int, FillFunction, void*) {
    return false;
}
void AudioDevice::Close() {}
void AudioDevice::Callback(void*, uint8_t*, int) {}
