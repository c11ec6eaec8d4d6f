// Zorvane's sample plug-in: an hourly chime. It shows the whole life of a
// plug-in: its name, a description that tells its settings, a settings
// dialog of its own, and a thread of its own that it starts in StartPlugin
// and ends in StopPlugin. It uses nothing of the program but what the plug-in
// interface gives: the main window's id, to give its dialog a parent.
//
// For tests: when ZRV_CHIME_TRACE names a file at start, the chime's thread
// appends "thread started <id>" and "thread ended <id>" to it.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "chimedialog.h"
#include "chimer.h"
#include "chimesettings.h"
#include "chimetexts.h"
#include "soundplayer.h"
#include "zorvane-plugin.h"

namespace {

// Everything the running plug-in has, made by StartPlugin and deleted by
// StopPlugin. When the program ends without stopping it, it is left to the
// process's end on purpose: its thread may still run then.
struct RunningChime {
    std::string settingsPath;
    ChimeSettings settings;
    std::uintptr_t window = 0;
    SoundPlayer player{SoundPlayer::SearchPathFromEnvironment()};
    Chimer chimer{player};
    QPointer<ChimeDialog> dialog;
};

RunningChime* g_chime = nullptr;

void AppendLine(const std::string& path, const std::string& line) {
    if (FILE* file = std::fopen(path.c_str(), "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

ChimeSettings LoadSettings(const std::string& path) {
    return path.empty() ? ChimeSettings::Defaults() : ChimeSettings::Load(path);
}

// Keeps what the dialog accepted: in the file first, then in the thread.
bool KeepSettings(const ChimeSettings& settings, std::string* error) {
    if (g_chime == nullptr) {
        return true;
    }
    if (g_chime->settingsPath.empty()) {
        *error = "the user's configuration folder is unknown";
        return false;
    }
    if (!settings.Save(g_chime->settingsPath, error)) {
        return false;
    }
    g_chime->settings = settings;
    g_chime->chimer.Apply(settings);
    return true;
}

}  // namespace

extern "C" ZRV_PLUGIN_EXPORT const char* GetPluginName() {
    return "Hourly Chime";
}

extern "C" ZRV_PLUGIN_EXPORT void StartPlugin(int32_t one, uintptr_t window) {
    if (one != ZRV_PLUGIN_START_VALUE || g_chime != nullptr) {
        return;  // not a call of the interface this plug-in knows, or started already
    }
    g_chime = new RunningChime;
    g_chime->window = window;
    g_chime->settingsPath = ChimeSettings::DefaultPath();
    g_chime->settings = LoadSettings(g_chime->settingsPath);
    if (const char* trace = std::getenv("ZRV_CHIME_TRACE"); trace != nullptr && *trace != '\0') {
        g_chime->chimer.SetTrace(
            [path = std::string(trace)](const std::string& line) { AppendLine(path, line); });
    }
    g_chime->chimer.Start(g_chime->settings);
}

extern "C" ZRV_PLUGIN_EXPORT const char* GetPluginDescription() {
    // Valid until the next call, as the interface asks; the program copies it.
    static std::string description;
    const ChimeTexts& texts = ChimeTexts::ForUser();
    const ChimeSettings settings =
        g_chime != nullptr ? g_chime->settings : LoadSettings(ChimeSettings::DefaultPath());
    const std::string hours = ChimeSettings::FormatHours(settings.hours);
    const QString sound = settings.sound.empty()
                              ? QString::fromUtf8(texts.bell)
                              : QFileInfo(QFile::decodeName(settings.sound.c_str())).fileName();
    const QString text =
        QString::fromUtf8(texts.description) + QLatin1Char('\n') +
        QString::fromUtf8(texts.hours)
            .arg(hours.empty() ? QString::fromUtf8(texts.noHours) : QString::fromStdString(hours)) +
        QLatin1Char(' ') + QString::fromUtf8(texts.sound).arg(sound);
    description = text.toStdString();
    return description.c_str();
}

extern "C" ZRV_PLUGIN_EXPORT void ConfigurePlugin() {
    // Widgets need the program's widget application; without one (or before
    // the start) there is nothing to show the dialog with.
    if (g_chime == nullptr ||
        qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    if (g_chime->dialog) {
        g_chime->dialog->raise();
        g_chime->dialog->activateWindow();
        return;
    }
    // The main window, when it is one of this process's widgets, owns the
    // dialog, so it opens over the program and goes with it.
    auto* dialog = new ChimeDialog(g_chime->settings, QWidget::find(WId(g_chime->window)));
    dialog->SetPlayer([](const std::string& file) {
        if (g_chime != nullptr) {
            g_chime->chimer.PlayNow(file);
        }
    });
    dialog->SetKeeper(&KeepSettings);
    g_chime->dialog = dialog;
    // Modal without a loop of its own: the program's interface goes on.
    dialog->show();
}

extern "C" ZRV_PLUGIN_EXPORT void StopPlugin() {
    if (g_chime == nullptr) {
        return;
    }
    // Nothing of this library may outlive the call: the dialog's code goes
    // with it.
    delete g_chime->dialog.data();
    g_chime->chimer.Stop();
    delete g_chime;
    g_chime = nullptr;
}
