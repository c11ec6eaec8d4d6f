/* A plug-in written in C against the public header: it names itself and
 * notes its start in the log of the tests' plug-ins (see zrvtestplugin.cpp). */
#include <stdio.h>
#include <stdlib.h>

#include "zorvane-plugin.h"

const char* GetPluginName(void) {
    return "C Plugin";
}

void StartPlugin(int32_t one, uintptr_t window) {
    const char* path = getenv("ZRVTEST_PLUGIN_LOG");
    FILE* file = path != NULL && *path != '\0' ? fopen(path, "a") : NULL;
    if (file != NULL) {
        fprintf(file, "start zrvc.so %d %lu\n", (int)one, (unsigned long)window);
        fclose(file);
    }
}
