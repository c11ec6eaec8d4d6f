/*
 * zorvane-plugin.h: what a Zorvane plug-in exports.
 *
 * A plug-in is a shared library whose file name starts with "zrv" and ends
 * with ".so" (for example zrvchime.so), placed in the folder "plugins" of the
 * program's home folder ($XDG_DATA_HOME/zorvane/plugins, by default
 * ~/.local/share/zorvane/plugins). At start-up, right after its main window
 * exists, the program loads every such file in the order the folder lists
 * them, with dlopen(RTLD_NOW | RTLD_LOCAL): every symbol the library needs
 * must be found at load time, and its own symbols stay its own. A file that
 * does not load is listed on the Plugins page of the configuration dialog
 * as not loaded, and none of its functions is ever called.
 *
 * The program looks the five functions below up by these exact names, so
 * they must have C linkage (this header gives it from C++) and be visible
 * (this header marks them so, even under -fvisibility=hidden). Each one is
 * optional: a function the library lacks is simply not called.
 *
 * Threads: the program calls every function on its user-interface thread,
 * synchronously, one at a time. A plug-in that blocks blocks the program:
 * its alarms, its clock and its windows. A plug-in that has work to do in
 * the background starts its own thread in StartPlugin and ends it, joined,
 * in StopPlugin.
 *
 * Texts: the texts returned are UTF-8 and zero-terminated. They belong to the
 * plug-in: the program copies them at once and never frees them. They must
 * stay valid at least until the next call into the plug-in; a text that lives
 * until the library is unloaded (a string literal, a static buffer) is
 * always right.
 *
 * Life cycle, in order:
 *   1. GetPluginName, once, right after loading;
 *   2. StartPlugin, once, right after GetPluginName;
 *   3. GetPluginDescription, each time the user selects the plug-in on the
 *      Plugins page; ConfigurePlugin, each time the user presses Configure
 *      with it selected (plug-ins that report the same name are one row
 *      there: all of them are configured, the last one loaded describes);
 *   4. StopPlugin, when the user leaves the program with its Exit command,
 *      followed by dlclose. Plug-ins are stopped in the order they were
 *      loaded, each one unloaded before the next one is stopped.
 * When the program ends any other way (the session ends, a signal, the
 * window closed while there is no tray), StopPlugin is not called and the
 * library is released with the process: a thread of the plug-in is then
 * still running while the process ends, so it must not depend on objects
 * with static storage whose destructors the process's end runs.
 *
 * Building one (CMake):
 *   add_library(zrvhello MODULE hello.c)
 *   set_target_properties(zrvhello PROPERTIES PREFIX "" C_VISIBILITY_PRESET hidden)
 *   target_include_directories(zrvhello PRIVATE /usr/include/zorvane)
 */
#ifndef ZORVANE_PLUGIN_H
#define ZORVANE_PLUGIN_H

#include <stdint.h>

#if defined(__GNUC__) || defined(__clang__)
#define ZRV_PLUGIN_EXPORT __attribute__((visibility("default")))
#else
#define ZRV_PLUGIN_EXPORT
#endif

/* The value StartPlugin always receives as its first argument. */
#define ZRV_PLUGIN_START_VALUE 1

#ifdef __cplusplus
extern "C" {
#endif

/*
 * The plug-in's name, shown in the Name column of the Plugins page. Called
 * once, right after the library is loaded. A null pointer counts as no name.
 */
ZRV_PLUGIN_EXPORT const char* GetPluginName(void);

/*
 * Starts the plug-in. Called once, right after GetPluginName, while the
 * program starts. `one` is always ZRV_PLUGIN_START_VALUE (1). `window` is the
 * native window id of the program's main window (its QWidget::winId(): the
 * X11 window id when the program runs on X11 or XWayland). A Qt plug-in in
 * the same process may turn it back into the window with QWidget::find(),
 * for example to give its own dialogs a parent.
 */
ZRV_PLUGIN_EXPORT void StartPlugin(int32_t one, uintptr_t window);

/*
 * A description of the plug-in, shown under the list when the user selects
 * it on the Plugins page; it may change from call to call. A null pointer or
 * an empty text leaves "N/A" there.
 */
ZRV_PLUGIN_EXPORT const char* GetPluginDescription(void);

/*
 * Lets the user configure the plug-in: called when the Configure button of
 * the Plugins page is pressed with the plug-in selected. The configuration
 * dialog is open and modal at that moment; a dialog of the plug-in's own
 * should be modal too, and may return at once (QDialog::open()) rather than
 * run a loop of its own. A window the plug-in leaves open it closes in
 * StopPlugin.
 */
ZRV_PLUGIN_EXPORT void ConfigurePlugin(void);

/*
 * Stops the plug-in: called on the program's Exit command, just before the
 * library is unloaded. Ends the plug-in's threads (joined) and closes its
 * windows; nothing of the library may run after it returns.
 */
ZRV_PLUGIN_EXPORT void StopPlugin(void);

/* The same functions as the program looks them up with dlsym(). */
typedef const char* (*ZrvGetPluginNameFunction)(void);
typedef void (*ZrvStartPluginFunction)(int32_t one, uintptr_t window);
typedef const char* (*ZrvGetPluginDescriptionFunction)(void);
typedef void (*ZrvConfigurePluginFunction)(void);
typedef void (*ZrvStopPluginFunction)(void);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_PLUGIN_H */
