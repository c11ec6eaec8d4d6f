#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "chimeoutput.h"

// Plays a sound file with the first sound program the machine has (paplay,
// pw-play, aplay), started beside the program and never waited for; rings
// the terminal bell when there is no such program or no readable file.
class SoundPlayer final : public ChimeOutput {
public:
    enum class Way { None, Program, Bell };

    // `searchPath`: the folders programs are looked for in. `bellDevice`: the
    // terminal the bell rings on.
    explicit SoundPlayer(std::vector<std::string> searchPath, std::string bellDevice = "/dev/tty");
    ~SoundPlayer() override;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // The folders of $PATH.
    static std::vector<std::string> SearchPathFromEnvironment();

    // The command that plays `file`, the program's path first; empty when no
    // program is found or the file cannot be read.
    std::vector<std::string> Command(const std::string& file) const;

    // A sound still playing is ended first: one chime at a time.
    void Play(const std::string& file) override;
    bool Tidy() override;
    void Stop() override;

    // How the last Play sounded.
    Way LastWay() const { return m_lastWay; }

private:
    bool Spawn(const std::vector<std::string>& command);
    void RingBell() const;

    std::vector<std::string> m_searchPath;
    std::string m_bellDevice;
    pid_t m_child = -1;
    Way m_lastWay = Way::None;
};
