#include "soundplayer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <utility>

extern char** environ;

namespace {

// The players, best first: paplay and pw-play read most formats, aplay only
// WAV and raw.
struct Player {
    const char* program;
    std::vector<std::string> options;
};
const Player kPlayers[] = {{"paplay", {}}, {"pw-play", {}}, {"aplay", {"-q"}}};

}  // namespace

SoundPlayer::SoundPlayer(std::vector<std::string> searchPath, std::string bellDevice)
    : m_searchPath(std::move(searchPath)), m_bellDevice(std::move(bellDevice)) {}

SoundPlayer::~SoundPlayer() {
    Stop();
}

std::vector<std::string> SoundPlayer::SearchPathFromEnvironment() {
    std::vector<std::string> folders;
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // An empty item would mean the current directory, the program's home
        // folder: nothing to run from there.
        if (!folder.empty() && folder.front() == '/') {
            folders.emplace_back(folder);
        }
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return folders;
}

std::vector<std::string> SoundPlayer::Command(const std::string& file) const {
    if (file.empty() || access(file.c_str(), R_OK) != 0) {
        return {};
    }
    for (const Player& player : kPlayers) {
        for (const std::string& folder : m_searchPath) {
            const std::string program = folder + "/" + player.program;
            if (access(program.c_str(), X_OK) == 0) {
                std::vector<std::string> command{program};
                command.insert(command.end(), player.options.begin(), player.options.end());
                command.push_back(file);
                return command;
            }
        }
    }
    return {};
}

void SoundPlayer::Play(const std::string& file) {
    Stop();
    const std::vector<std::string> command = Command(file);
    if (!command.empty() && Spawn(command)) {
        m_lastWay = Way::Program;
        return;
    }
    RingBell();
    m_lastWay = Way::Bell;
}

bool SoundPlayer::Spawn(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& argument : command) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // The player reads nothing and says nothing on the program's output; its
    // own errors still reach stderr. It starts with no signal blocked and the
    // usual signal actions, whatever the program's threads have set.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int number : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGCHLD}) {
        sigaddset(&defaults, number);
    }
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = -1;
    const int result =
        posix_spawn(&child, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        return false;
    }
    m_child = child;
    return true;
}

void SoundPlayer::RingBell() const {
    // Only a terminal the program was started from hears it; a program
    // started from the desktop has none, and stays silent.
    const int fd =
        open(m_bellDevice.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    [[maybe_unused]] const ssize_t written = write(fd, "\a", 1);
    close(fd);
}

bool SoundPlayer::Tidy() {
    if (m_child > 0 && waitpid(m_child, nullptr, WNOHANG) != 0) {
        m_child = -1;  // ended (or not ours any more): nothing left to wait for
    }
    return m_child > 0;
}

void SoundPlayer::Stop() {
    if (m_child <= 0) {
        return;
    }
    // A chime cut short is no loss; waiting for a long sound file would hold
    // up whoever stops the chime.
    kill(m_child, SIGKILL);
    while (waitpid(m_child, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_child = -1;
}
