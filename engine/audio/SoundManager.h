#pragma once
// Engine audio: sounds and music by data file name, over the one sound host. Every call comes from the
// game's thread; without a host every operation does nothing and returns -1 or false.

#include <memory>
#include <string>

#include "engine/audio/SoundHostImpl.h"

extern bool SoundEnabled;  // written by the settings code
extern bool MusicEnabled;  // through SetMusicEnabled
// Null until CreateSoundHost; the window's activation pauses and resumes it.
extern SoundHostImpl* ActiveSoundHost;

// The start values, no host.
void InitSoundManager();
// Our mixer on the default audio device.
void CreateSoundHost();
// What CreateSoundHost does, with a host of the caller's (tests, headless runs).
void InstallSoundHost(std::unique_ptr<SoundHostImpl> host);

void LoadSound(const std::string& name);
// The channel, or -1 (sound off, the same name less than 75 ms before, or not loaded).
int PlaySound(const std::string& name);
void PlaySoundDelayed(float delayMs, const std::string& name);
void StopAllSounds();
void UnloadAllSounds();

// The stream of the name, loaded when needed; -1 when there is none.
int LoadMusic(const std::string& name);
void PlayMusic(float delayMs, const std::string& name);
// True when the stream asked for differs from the playing one (or force is set).
bool SwitchMusic(int stream, bool force, bool restart);
void SetMusicEnabled(bool on);
void StopMusic();
void UnloadAllMusic();

// Once per frame, with the frame time in milliseconds.
void UpdateSounds(float frameTimeMs);
// Stops the device and frees everything; at exit, before the file registry goes.
void ShutdownSoundManager();
