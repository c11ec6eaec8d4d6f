// A plug-in as an author would write one, for the tests: it names itself,
// describes itself by its own file name (so two copies of it tell themselves
// apart) and counts how often the program called it. When ZRVTEST_PLUGIN_LOG
// names a file, every call (and the unloading) appends a line to it:
// "<call> <own file name>[ <arguments>]", so the order of calls across
// libraries, and what happens after one is unloaded, can be followed.
//
// Built in variants: ZRVTEST_NO_NAME leaves out GetPluginName, ZRVTEST_BARE
// every export, ZRVTEST_NULL_NAME answers GetPluginName with no text.
#include <dlfcn.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zorvane-plugin.h"

extern "C" {
ZRV_PLUGIN_EXPORT int zrvtest_name_calls = 0;
ZRV_PLUGIN_EXPORT int zrvtest_description_calls = 0;
ZRV_PLUGIN_EXPORT int zrvtest_configure_calls = 0;
}

namespace {

const char* OwnFileName() {
    static const int kHere = 0;
    Dl_info info{};
    if (dladdr(&kHere, &info) == 0 || info.dli_fname == nullptr) {
        return "";
    }
    const char* slash = std::strrchr(info.dli_fname, '/');
    return slash != nullptr ? slash + 1 : info.dli_fname;
}

void Log(const char* call, const char* arguments = nullptr) {
    const char* path = std::getenv("ZRVTEST_PLUGIN_LOG");
    if (path == nullptr || *path == '\0') {
        return;
    }
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s %s%s%s\n", call, OwnFileName(), arguments != nullptr ? " " : "",
                     arguments != nullptr ? arguments : "");
        std::fclose(file);
    }
}

__attribute__((destructor)) void Unloaded() {
    Log("unload");
}

}  // namespace

#if !defined(ZRVTEST_BARE)

// Plain C storage, so nothing keeps the library from being unloaded.
static char g_description[512];

#if !defined(ZRVTEST_NO_NAME)
extern "C" const char* GetPluginName() {
    ++zrvtest_name_calls;
    Log("name");
#if defined(ZRVTEST_NULL_NAME)
    return nullptr;
#else
    return "Test Plugin";
#endif
}
#endif

extern "C" void StartPlugin(int32_t one, uintptr_t window) {
    char arguments[64];
    std::snprintf(arguments, sizeof arguments, "%" PRId32 " %" PRIuPTR, one, window);
    Log("start", arguments);
}

extern "C" const char* GetPluginDescription() {
    ++zrvtest_description_calls;
    Log("describe");
    std::snprintf(g_description, sizeof g_description, "Описание: %s", OwnFileName());
    return g_description;
}

extern "C" void ConfigurePlugin() {
    ++zrvtest_configure_calls;
    Log("configure");
}

extern "C" void StopPlugin() {
    Log("stop");
}

#endif
