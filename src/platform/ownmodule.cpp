#include "platform/ownmodule.h"

#include <dlfcn.h>

#include <utility>

namespace {

// The message of the last failed dl* call, taken so none is left behind.
std::string LastError() {
    const char* message = dlerror();
    return message != nullptr ? message : "unknown error";
}

}  // namespace

OwnModule::OwnModule(std::string folder, std::string fileName)
    : m_folder(std::move(folder)), m_fileName(std::move(fileName)) {}

bool OwnModule::IsOpen() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handle != nullptr;
}

void OwnModule::Close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_handle != nullptr) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
}

bool OwnModule::Open(std::string& error) {
    if (m_handle != nullptr) {
        return true;
    }
    m_handle = dlopen(m_fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle != nullptr) {
        return true;
    }
    error = LastError();
    if (!m_folder.empty()) {
        m_handle = dlopen((m_folder + "/" + m_fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle != nullptr) {
            error.clear();
            return true;
        }
        // Both reasons: the first may be the telling one (found by the
        // search, but a library it needs is missing).
        const std::string second = LastError();
        if (second != error) {
            error += "; " + second;
        }
    }
    return false;
}

void* OwnModule::Find(const char* symbol, std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Open(error)) {
        return nullptr;
    }
    dlerror();
    void* address = dlsym(m_handle, symbol);
    if (address == nullptr) {
        error = LastError();
        // Nothing of it is in use yet: a library that is not the module is
        // let go again.
        dlclose(m_handle);
        m_handle = nullptr;
    }
    return address;
}
