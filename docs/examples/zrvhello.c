/*
 * zrvhello: the smallest useful Zorvane plug-in. It names itself, remembers
 * when it was started and on which window, tells that on the Plugins page,
 * and says goodbye on the program's Exit command.
 *
 *   cc -shared -fPIC -fvisibility=hidden -I/usr/include/zorvane \
 *      -o ~/.local/share/zorvane/plugins/zrvhello.so zrvhello.c
 *
 * (In a build tree the header is plugins/zorvane-plugin.h.)
 */
#include <stdio.h>
#include <time.h>

#include "zorvane-plugin.h"

/* Texts handed to the program live as long as the library. */
static char description[160] = "";

const char* GetPluginName(void) {
    return "Hello";
}

void StartPlugin(int32_t one, uintptr_t window) {
    char started[32] = "";
    const time_t now = time(NULL);
    struct tm local;
    if (localtime_r(&now, &local) != NULL) {
        strftime(started, sizeof started, "%H:%M", &local);
    }
    snprintf(description, sizeof description,
             "Hello from a plug-in: started at %s with the main window 0x%lx (%d).", started,
             (unsigned long)window, (int)one);
}

const char* GetPluginDescription(void) {
    return description;
}

void ConfigurePlugin(void) {
    fprintf(stderr, "zrvhello: nothing to configure\n");
}

void StopPlugin(void) {
    fprintf(stderr, "zrvhello: goodbye\n");
}
