#pragma once

#include "platform/alarmsound.h"

// The loadable module that holds the program's own alarm sound (Qt
// Multimedia and the sound system under it). The program loads it only when
// an alarm first needs the sound (see LoadedAlarmSound), so an idle program
// carries none of those libraries. C linkage: the loader finds these by name.
// The module's file name.
inline constexpr const char* kAlarmSoundModuleFile = "libzrvsound.so";

extern "C" {
// A new sound, owned by the caller until given back to ZrvFreeAlarmSound.
AlarmSound* ZrvMakeAlarmSound();
void ZrvFreeAlarmSound(AlarmSound* sound);
}
