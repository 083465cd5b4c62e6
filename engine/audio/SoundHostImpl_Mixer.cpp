#include "engine/audio/SoundHostImpl_Mixer.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundDecoder.h"

SoundHostImpl_Mixer::SoundHostImpl_Mixer(Output output) : output_(output) {}

SoundHostImpl_Mixer::~SoundHostImpl_Mixer() {
    device_.reset();
}

void SoundHostImpl_Mixer::Init() {
    ready_ = true;
}
void SoundHostImpl_Mixer::SetVolumes(int, int, int) {}
void SoundHostImpl_Mixer::Pause() {}
void SoundHostImpl_Mixer::Resume() {}
int SoundHostImpl_Mixer::LoadSample(const uint8_t*, size_t) {
    return -1;
}
void SoundHostImpl_Mixer::FreeSample(int) {}
int SoundHostImpl_Mixer::PlaySample(int, bool) {
    return -1;
}
bool SoundHostImpl_Mixer::IsPlaying(int) {
    return false;
}
void SoundHostImpl_Mixer::PauseChannel(int, bool) {}
void SoundHostImpl_Mixer::StopChannel(int) {}
int SoundHostImpl_Mixer::LoadStream(const uint8_t*, size_t) {
    return -1;
}
void SoundHostImpl_Mixer::FreeStream(int) {}
bool SoundHostImpl_Mixer::PlayStream(int, bool) {
    return false;
}
void SoundHostImpl_Mixer::StopStream(int) {}
void SoundHostImpl_Mixer::Render(int16_t* out, int frames) {
    for (int i = 0; i < frames * 2; ++i) out[i] = 0;
}
