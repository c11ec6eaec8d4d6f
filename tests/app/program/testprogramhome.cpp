/*
 * Gives each test its own folder as the program's home: the constructor points the runtime folder
 * into it and the session bus at a path that does not exist, Prepare creates the folders and
 * writes quiet sound settings, and Options aims a program start at that folder. Prepare must run
 * before the program reads its settings, because it moves the user-scope settings path for later
 * QSettings objects.
 */
#include "testprogramhome.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include "strings/stringtable.h"

TestProgramHome::TestProgramHome(const QString& dir)
    : m_dir(dir),
      m_runtime("XDG_RUNTIME_DIR", QDir(dir).filePath("runtime").toUtf8()),
      m_noSessionBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zorvane-test-bus") {}

bool TestProgramHome::Prepare() const {
    const QDir dir(m_dir);
    // XDG_RUNTIME_DIR must be usable by its owner alone, so the folder is set to 0700, and a
    // failure here fails the whole preparation.
    if (!dir.mkpath("config") || !dir.mkpath("runtime") ||
        !QFile::setPermissions(dir.filePath("runtime"),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        return false;
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("config"));
    QSettings settings("Zorvane", "Zorvane");
    settings.setValue("SoundSettings/IsMusic", 0);
    settings.setValue("SoundSettings/IsSayTime", 0);
    settings.sync();
    StringTable::Instance().SetLanguage(StringTable::kEnglish);
    // The status is read after sync, so a settings file that could not be written makes Prepare
    // return false.
    return settings.status() == QSettings::NoError;
}

CAlarmApp::Options TestProgramHome::Options(const QString& document, const Clock* clock) const {
    CAlarmApp::Options options;
    options.documentPath = document;
    options.homeFolder = QDir(m_dir).filePath("home");
    options.shippedData = QStringLiteral(ZRV_SHIPPED_DATA);
    options.clock = clock;
    options.registerDocumentType = false;
    return options;
}
