/*
 * Exports the factory pair the loader looks up by name; each sound is freed by the module that
 * allocated it.
 */
#include "platform/sound/alarmsoundmodule.h"

#include "platform/sound/mediaalarmsound.h"

extern "C" {

__attribute__((visibility("default"))) AlarmSound* ZrvMakeAlarmSound() {
    return new MediaAlarmSound();
}

__attribute__((visibility("default"))) void ZrvFreeAlarmSound(AlarmSound* sound) {
    delete sound;
}
}
