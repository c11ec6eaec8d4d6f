/*
 * Wraps a sound made by a module that dlopen loads once. Load makes at most one attempt, recorded
 * in m_tried; afterwards Play, Stop and IsPlaying forward to the sound, or treat its absence as
 * nothing playing.
 */
#include "platform/sound/loadedalarmsound.h"

#include <dlfcn.h>

#include <utility>

#include "platform/sound/alarmsoundmodule.h"

const char* const LoadedAlarmSound::kDefaultFile = kAlarmSoundModuleFile;

LoadedAlarmSound::LoadedAlarmSound(std::string folder, std::string fileName)
    : m_folder(std::move(folder)), m_fileName(std::move(fileName)) {}

// Freed through the module's own function; the library handle is never closed, so its code stays
// mapped.
LoadedAlarmSound::~LoadedAlarmSound() {
    if (m_sound != nullptr && m_free != nullptr) {
        m_free(m_sound);
    }
}

bool LoadedAlarmSound::Load() {
    if (m_tried) {
        return m_sound != nullptr;
    }
    // Set before trying, so a failed load is never retried; every later Play reports NoDecoder
    // instead.
    m_tried = true;
    // A bare name takes the system's search first, as for the speech library.
    void* handle = dlopen(m_fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr && !m_folder.empty()) {
        handle = dlopen((m_folder + "/" + m_fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (handle == nullptr) {
        // Clears the pending error message, so a later dlerror call does not see this one.
        dlerror();
        return false;
    }
    using Make = AlarmSound* (*)();
    using Free = void (*)(AlarmSound*);
    auto make = reinterpret_cast<Make>(dlsym(handle, "ZrvMakeAlarmSound"));
    auto release = reinterpret_cast<Free>(dlsym(handle, "ZrvFreeAlarmSound"));
    if (make == nullptr || release == nullptr) {
        dlerror();
        dlclose(handle);
        return false;
    }
    m_sound = make();
    if (m_sound == nullptr) {
        return false;
    }
    m_free = release;
    // The sink captures this; the sound is freed in the destructor, before the object the callback
    // points to goes away.
    m_sound->SetFailureSink(
        [this](const std::string& file, Failure why) { ReportFailure(file, why); });
    return true;
}

void LoadedAlarmSound::Play(const std::string& file) {
    if (!Load()) {
        ReportFailure(file, Failure::NoDecoder);
        return;
    }
    m_sound->Play(file);
}

void LoadedAlarmSound::Stop() {
    // Nothing plays before the first Play: nothing to load for a stop.
    if (m_sound != nullptr) {
        m_sound->Stop();
    }
}

bool LoadedAlarmSound::IsPlaying() const {
    return m_sound != nullptr && m_sound->IsPlaying();
}
