// A plug-in as an author would write one, for the tests: it names itself,
// describes itself by its own file name (so two copies of it tell themselves
// apart) and counts how often the program called it.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

extern "C" {
int zrvtest_name_calls = 0;
int zrvtest_description_calls = 0;
int zrvtest_configure_calls = 0;

const char* GetPluginName();
const char* GetPluginDescription();
void ConfigurePlugin();
}

namespace {

// Plain C storage, so nothing keeps the library from being unloaded.
char g_description[512];

const char* OwnFileName() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ConfigurePlugin), &info) == 0 ||
        info.dli_fname == nullptr) {
        return "";
    }
    const char* slash = std::strrchr(info.dli_fname, '/');
    return slash != nullptr ? slash + 1 : info.dli_fname;
}

}  // namespace

extern "C" const char* GetPluginName() {
    ++zrvtest_name_calls;
    return "Test Plugin";
}

extern "C" const char* GetPluginDescription() {
    ++zrvtest_description_calls;
    std::snprintf(g_description, sizeof g_description, "Описание: %s", OwnFileName());
    return g_description;
}

extern "C" void ConfigurePlugin() {
    ++zrvtest_configure_calls;
}
