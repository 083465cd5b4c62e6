/*
 * Keeps decoded samples, playing voices and streams in maps, and mixes whatever is sounding into
 * 16-bit stereo each time output is asked for. The host's calls change the maps under mutex_; the
 * device's thread enters through Fill, and Render takes the same lock, adds up voices and then
 * streams in float, and saturates the sum. Samples are converted to the output rate when loaded,
 * streams while they play. Init has to come first, because loading and playing need ready_ and an
 * open output.
 */
#include "engine/audio/SoundHostImpl_Mixer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundDecoder.h"

namespace {

float PercentToGain(int percent) {
    return float(std::clamp(percent, 0, 100)) / 100.0f;
}

void AddScaled(float* mix, const int16_t* pcm, size_t values, float gain) {
    for (size_t i = 0; i < values; ++i) mix[i] += pcm[i] * gain;
}

// One value a frame to both sides of the stereo mix.
void AddScaledToBoth(float* mix, const int16_t* pcm, size_t frames, float gain) {
    for (size_t i = 0; i < frames; ++i) {
        float value = pcm[i] * gain;
        mix[2 * i] += value;
        mix[2 * i + 1] += value;
    }
}

// A sound whose two sides are the same everywhere keeps one of them: half the memory, the same mix.
void FoldEqualSides(std::vector<int16_t>& stereo, int& channels) {
    channels = 2;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2)
        if (stereo[i] != stereo[i + 1]) {
            stereo.shrink_to_fit();
            return;
        }
    // Folding in place works because the read position 2 * i is never behind the write position i:
    // 5, 5, 7, 7 becomes 5, 7.
    for (size_t i = 0; 2 * i < stereo.size(); ++i) stereo[i] = stereo[2 * i];
    stereo.resize(stereo.size() / 2);
    stereo.shrink_to_fit();
    channels = 1;
}

int16_t Saturate(float value) {
    // Clamped while still a long, since narrowing first could wrap: 40000 becomes 32767 and not
    // -25536.
    long rounded = std::lrint(value);
    return int16_t(std::clamp<long>(rounded, INT16_MIN, INT16_MAX));
}

}  // namespace

SoundHostImpl_Mixer::SoundHostImpl_Mixer(Output output) : output_(output) {}

SoundHostImpl_Mixer::~SoundHostImpl_Mixer() {
    // The lock is not held here: Close waits for the audio thread, which may itself be waiting for
    // mutex_ in Render.
    if (device_) device_->Close();
}

void SoundHostImpl_Mixer::Fill(void* self, int16_t* out, int frames) {
    static_cast<SoundHostImpl_Mixer*>(self)->Render(out, frames);
}

void SoundHostImpl_Mixer::Init() {
    if (ready_) return;
    bool open = true;
    if (output_ == Output::Device) {
        device_ = std::make_unique<AudioDevice>();
        // The callback may run before Open returns. Nothing can have been loaded by then, so
        // Render writes silence.
        open = device_->Open(OutputRate, &Fill, this);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Without a device nothing loads, so the game runs silent rather than piling up voices
    // that never finish.
    outputOpen_ = open;
    ready_ = true;
}

void SoundHostImpl_Mixer::SetVolumes(int /*musicPercent*/, int samplesPercent, int streamsPercent) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready_) return;
    sampleGain_ = PercentToGain(samplesPercent);
    streamGain_ = PercentToGain(streamsPercent);
}

void SoundHostImpl_Mixer::Pause() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ready_) paused_ = true;
}

void SoundHostImpl_Mixer::Resume() {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = false;
}

// The caller holds the lock. Samples, voices and streams share this counter, which lets IsPlaying,
// PauseChannel and StopChannel accept a voice or a stream handle. After INT_MAX it goes back to 1,
// as 0 and negative numbers are not valid handles.
int SoundHostImpl_Mixer::NewHandle() {
    int handle = nextHandle_;
    nextHandle_ = nextHandle_ == INT_MAX ? 1 : nextHandle_ + 1;
    return handle;
}

int SoundHostImpl_Mixer::LoadSample(const uint8_t* bytes, size_t size) {
    if (!Usable()) return -1;
    // Decoded outside the lock: the audio thread keeps mixing meanwhile.
    Sample sample;
    if (!DecodeWholeSound(bytes, size, OutputRate, sample.pcm)) return -1;
    FoldEqualSides(sample.pcm, sample.channels);
    std::lock_guard<std::mutex> lock(mutex_);
    int handle = NewHandle();
    samples_[handle] = std::move(sample);
    return handle;
}

void SoundHostImpl_Mixer::FreeSample(int sample) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The voices go together with their sample, because MixVoices looks it up with operator[],
    // which would quietly add an empty sample for a missing handle.
    for (auto it = voices_.begin(); it != voices_.end();) {
        it = it->second.sample == sample ? voices_.erase(it) : std::next(it);
    }
    samples_.erase(sample);
}

void SoundHostImpl_Mixer::TakeOverFurthestVoice(int sample) {
    auto furthest = voices_.end();
    for (auto it = voices_.begin(); it != voices_.end(); ++it) {
        if (it->second.sample != sample) continue;
        // Ties go to the oldest, which has the lowest handle and comes first.
        if (furthest == voices_.end() || it->second.frame > furthest->second.frame) furthest = it;
    }
    if (furthest != voices_.end()) voices_.erase(furthest);
}

int SoundHostImpl_Mixer::PlaySample(int sample, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Usable() || !samples_.count(sample)) return -1;
    auto playbacks = std::count_if(voices_.begin(), voices_.end(),
                                   [sample](const auto& entry) { return entry.second.sample == sample; });
    // Paused voices count too. With 256 playing, the next request removes one first, so a sample
    // never has more than MaxPlaybacks voices.
    if (playbacks >= MaxPlaybacks) TakeOverFurthestVoice(sample);
    int channel = NewHandle();
    // Creates the voice at frame 0 and unpaused; it is first heard in the next Render.
    Voice& voice = voices_[channel];
    voice.sample = sample;
    voice.loop = loop;
    return channel;
}

bool SoundHostImpl_Mixer::IsPlaying(int channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (voices_.count(channel)) return true;
    auto stream = streams_.find(channel);
    return stream != streams_.end() && stream->second->playing;
}

void SoundHostImpl_Mixer::PauseChannel(int channel, bool pause) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto voice = voices_.find(channel);
    if (voice != voices_.end()) voice->second.paused = pause;
    auto stream = streams_.find(channel);
    if (stream != streams_.end()) stream->second->paused = pause;
}

void SoundHostImpl_Mixer::StopChannel(int channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.erase(channel);
    auto stream = streams_.find(channel);
    // The stream stays loaded, so PlayStream can start it again.
    if (stream != streams_.end()) stream->second->playing = false;
}

int SoundHostImpl_Mixer::LoadStream(const uint8_t* bytes, size_t size) {
    if (!Usable() || !bytes) return -1;
    // Our own copy: the caller's bytes may go while the audio thread still decodes.
    auto stream = std::make_unique<Stream>();
    stream->bytes.assign(bytes, bytes + size);
    // The decoder reads from stream->bytes and the resampler refers to the decoder, so neither may
    // be replaced from here on. Moving the unique_ptr into the map leaves the Stream itself where
    // it is.
    stream->decoder = OpenSoundDecoder(stream->bytes.data(), stream->bytes.size());
    if (!stream->decoder) return -1;
    stream->resampler = std::make_unique<Resampler>(*stream->decoder, OutputRate, true);
    std::lock_guard<std::mutex> lock(mutex_);
    int handle = NewHandle();
    streams_[handle] = std::move(stream);
    return handle;
}

void SoundHostImpl_Mixer::FreeStream(int stream) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Members are destroyed in reverse order, resampler, decoder, then bytes, so each goes before
    // what it refers to. The lock keeps Render out meanwhile.
    streams_.erase(stream);
}

bool SoundHostImpl_Mixer::PlayStream(int stream, bool /*restart*/) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = streams_.find(stream);
    if (!Usable() || found == streams_.end()) return false;
    // Done under the lock because Render advances the same resampler. It also clears the ended
    // state, so a stream that ran out can be played again.
    found->second->resampler->Rewind();
    found->second->playing = true;
    found->second->paused = false;
    return true;
}

void SoundHostImpl_Mixer::StopStream(int stream) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = streams_.find(stream);
    if (found != streams_.end()) found->second->playing = false;
}

// Runs under Render's lock and adds to mix, which must start zeroed.
void SoundHostImpl_Mixer::MixVoices(float* mix, int frames) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        const Sample& sample = samples_[voice.sample];
        size_t total = sample.Frames();
        size_t done = 0;
        while (!voice.paused && done < size_t(frames) && voice.frame < total) {
            // Each pass runs to the end of the buffer or of the sample, whichever is nearer. A
            // looping sample of 300 frames fills a 1024-frame buffer in passes of 300, 300, 300
            // and 124, and goes on from frame 124 next time.
            size_t count = std::min(size_t(frames) - done, total - voice.frame);
            if (sample.channels == 1)
                AddScaledToBoth(mix + 2 * done, sample.pcm.data() + voice.frame, count, sampleGain_);
            else
                AddScaled(mix + 2 * done, sample.pcm.data() + 2 * voice.frame, 2 * count, sampleGain_);
            done += count;
            voice.frame += count;
            if (voice.frame >= total && voice.loop) voice.frame = 0;
        }
        // A looping voice has already gone back to 0, so it stays, as does a paused one; a
        // finished one-shot is erased here, and its channel stops counting as playing.
        it = voice.frame >= total ? voices_.erase(it) : std::next(it);
    }
}

void SoundHostImpl_Mixer::MixStreams(float* mix, int frames) {
    // One scratch buffer serves every stream in turn. Only the produced part is mixed, so values
    // left by the stream before are not heard.
    streamPcm_.resize(2 * size_t(frames));
    for (auto& entry : streams_) {
        Stream& stream = *entry.second;
        if (!stream.playing || stream.paused) continue;
        int produced = stream.resampler->Render(streamPcm_.data(), frames);
        AddScaled(mix, streamPcm_.data(), 2 * size_t(produced), streamGain_);
        // Only a damaged file runs out: looping streams otherwise go on for ever.
        if (produced < frames) stream.playing = false;
    }
}

size_t SoundHostImpl_Mixer::SampleBytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t bytes = 0;
    // Capacity is counted rather than size, to include memory a vector holds but does not use.
    for (const auto& entry : samples_) bytes += entry.second.pcm.capacity() * sizeof(int16_t);
    return bytes;
}

void SoundHostImpl_Mixer::Render(int16_t* out, int frames) {
    // A negative count would turn into a huge size_t below.
    if (frames <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Starts from silence, which is also what goes out while paused; no voice or stream advances
    // then, so each resumes where it was.
    mix_.assign(2 * size_t(frames), 0.0f);
    if (!paused_) {
        MixVoices(mix_.data(), frames);
        MixStreams(mix_.data(), frames);
    }
    for (size_t i = 0; i < mix_.size(); ++i) out[i] = Saturate(mix_[i]);
}
