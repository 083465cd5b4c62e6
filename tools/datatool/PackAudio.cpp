// Sounds and music of the content build: synthesiser parameters to Ogg Vorbis files.

#include "tools/datatool/ContentImage.h"
#include "tools/datatool/PackSteps.h"
#include "tools/datatool/Synth.h"

namespace {

// Keys left out keep the defaults of SynthVoice.
SynthVoice ReadVoice(const DescFile& block) {
    SynthVoice v;
    v.Wave = DescString(block, "Wave", v.Wave);
    v.StartHz = DescFloat(block, "StartHz", v.StartHz);
    // Falls back to the StartHz just read, so a voice without EndHz holds its pitch. StartHz must
    // therefore be read first.
    v.EndHz = DescFloat(block, "EndHz", v.StartHz);
    v.Start = DescFloat(block, "Start", v.Start);
    v.Length = DescFloat(block, "Length", v.Length);
    v.Attack = DescFloat(block, "Attack", v.Attack);
    v.Release = DescFloat(block, "Release", v.Release);
    v.Volume = DescFloat(block, "Volume", v.Volume);
    v.VibratoHz = DescFloat(block, "VibratoHz", v.VibratoHz);
    v.VibratoDepth = DescFloat(block, "VibratoDepth", v.VibratoDepth);
    return v;
}

// "<Voice>": one tone; "<Melody>": a note sequence played by one voice template, repeated Repeat times.
void ReadSoundBlocks(DescFile& sound, SynthSound& out) {
    std::string tag;
    DescFile block;
    while (sound.NextBlock(tag, block)) {
        if (tag == "<Voice>") out.Voices.push_back(ReadVoice(block));
        if (tag != "<Melody>") continue;
        SynthVoice voice = ReadVoice(block);
        // Beat is the length of one beat in seconds.
        float beat = DescFloat(block, "Beat", 0.25f);
        float at = voice.Start;
        int repeat = DescInt(block, "Repeat", 1);
        std::string notes = DescString(block, "Notes");
        // AppendMelody returns the seconds it filled, rests included, so each repeat starts where
        // the last one ended: 4 beats of 0.25 s put the second pass 1 s after the first.
        for (int i = 0; i < repeat; ++i) at += AppendMelody(notes, beat, at, voice, out.Voices);
    }
}

}  // namespace

// content/sounds.desc: one "<Sound>" per file of the game's sound table.
void PackSounds(PackContext& context) {
    DescFile manifest;
    if (!ReadManifest(context, "sounds.desc", manifest)) return;
    std::string tag;
    DescFile block;
    while (manifest.NextBlock(tag, block)) {
        if (tag != "<Sound>") continue;
        std::string name = DescString(block, "Name");
        SynthSound sound;
        sound.Length = DescFloat(block, "Length", 0.5f);
        sound.Loop = DescInt(block, "Loop", 0) != 0;
        // Only collects voices; the mixing happens in RenderSynth below, once the list is
        // complete.
        ReadSoundBlocks(block, sound);
        std::vector<uint8_t> ogg;
        std::string error;
        // Encoding errors are listed under the manifest with the sound's name, write errors under
        // the output file. Either way the next sound is still built.
        if (!EncodeOggVorbis(RenderSynth(sound), DescFloat(block, "Quality", 0.3f), ogg, error))
            context.Fail("sounds.desc", name + ": " + error);
        else if (!SaveBytes(ogg, context.DataDir + "/" + name))
            context.Fail(name, "cannot write");
    }
}
