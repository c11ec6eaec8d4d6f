#pragma once

#include <string>

#include "platform/alarmsound.h"

// The program's own alarm sound, loaded on first use: the module that plays
// it (see alarmsoundmodule.h) brings Qt Multimedia and the whole sound system
// with it, megabytes that an idle program never needs. The first Play loads
// it, from the system's library search or else from `folder`; it then stays
// loaded (a library of Qt types is not safely unloaded) and every call goes
// to the sound it made. A module that cannot be loaded is a sound system
// that cannot decode anything: the file is reported as such.
class LoadedAlarmSound final : public AlarmSound {
public:
    explicit LoadedAlarmSound(std::string folder, std::string fileName = kDefaultFile);
    ~LoadedAlarmSound() override;
    LoadedAlarmSound(const LoadedAlarmSound&) = delete;
    LoadedAlarmSound& operator=(const LoadedAlarmSound&) = delete;

    void Play(const std::string& file) override;
    void Stop() override;
    bool IsPlaying() const override;

    // Whether the module was loaded (by a Play).
    bool IsLoaded() const { return m_sound != nullptr; }

    static const char* const kDefaultFile;

private:
    bool Load();

    std::string m_folder;
    std::string m_fileName;
    AlarmSound* m_sound = nullptr;
    void (*m_free)(AlarmSound*) = nullptr;
    bool m_tried = false;
};
