#include "platform/speechlibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace {

std::string ProgramFolder() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) {
        return {};
    }
    const std::string program(path, static_cast<size_t>(length));
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

}  // namespace

SpeechLibrary::SpeechLibrary(int language, std::string ownFolder, std::string fileName)
    : m_language(language),
      m_ownFolder(ownFolder.empty() ? ProgramFolder() : std::move(ownFolder)),
      m_fileName(std::move(fileName)) {}

void* SpeechLibrary::Load() const {
    // A bare name makes dlopen use the system search (LD_LIBRARY_PATH, the
    // cache, the standard folders); the program's folder is not part of it.
    void* handle = dlopen(m_fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr && !m_ownFolder.empty()) {
        handle = dlopen((m_ownFolder + "/" + m_fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (handle == nullptr) {
        dlerror();  // failures are silent; leave no message behind
    }
    return handle;
}

bool SpeechLibrary::Speak() {
    const int language = m_language == 0 || m_language == 2 ? m_language : 1;
    setenv("ZORVANE_LANGUAGE", std::to_string(language).c_str(), 1);

    void* handle = Load();
    if (handle == nullptr) {
        return false;
    }
    using SpeakFunction = int (*)();
    auto speak = reinterpret_cast<SpeakFunction>(dlsym(handle, "Speak"));
    if (speak == nullptr) {
        dlerror();
        dlclose(handle);
        return false;
    }
    speak();  // what the library reports is of no use to the program
    dlclose(handle);
    return true;
}
