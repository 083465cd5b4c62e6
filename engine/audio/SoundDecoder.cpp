#include "engine/audio/SoundDecoder.h"

std::unique_ptr<SoundDecoder> OpenSoundDecoder(const uint8_t*, size_t) {
    return nullptr;
}

Resampler::Resampler(SoundDecoder& decoder, int, bool loop) : decoder_(decoder), loop_(loop), step_(1.0) {}
int Resampler::Render(int16_t*, int) {
    return 0;
}
void Resampler::Rewind() {}
bool Resampler::PullFrame(Frame&) {
    return false;
}
bool Resampler::Prime() {
    return false;
}

bool DecodeWholeSound(const uint8_t*, size_t, int, std::vector<int16_t>&) {
    return false;
}
