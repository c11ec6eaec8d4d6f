#pragma once

#include <QString>

#include "app/program/alarmapp.h"
#include "testprocesses.h"

class Clock;

// The program under test at home in a folder of the test's: its settings in
// dir/config, a private runtime folder dir/runtime and its home folder
// dir/home; and nothing that reaches outside the test: no player, no speech,
// no session bus of the user's. The interface speaks English.
class TestProgramHome {
public:
    explicit TestProgramHome(const QString& dir);

    // Makes the folders and points the settings there; false when that fails.
    bool Prepare() const;

    // How the program starts here: on `document` (none when empty), with the
    // shipped data and `clock`, telling the desktop nothing.
    CAlarmApp::Options Options(const QString& document, const Clock* clock) const;

private:
    QString m_dir;
    // Only a private runtime folder is taken; otherwise the one-copy lock of
    // tests running side by side would meet in a shared fallback folder.
    ScopedEnv m_runtime;
    // No panel, player or notification server of the user's decides what the
    // program does here.
    ScopedEnv m_noSessionBus;
};
