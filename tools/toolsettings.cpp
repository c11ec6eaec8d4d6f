/*
 * Reads the tool's settings from an optional INI file over the defaults and resolves the document
 * code page from them; each step reports a problem as text in `error`.
 */
#include "toolsettings.h"

#include <QFileInfo>
#include <QSettings>

#include "app/appsettings.h"
#include "app/screeninfo.h"
#include "model/codepage.h"

namespace toolsettings {

bool Load(const QString& path, AppSettings& settings, QString& error) {
    if (path.isEmpty()) {
        return true;
    }
    // The file must exist and be a regular file, since QSettings opens a missing file as an empty
    // store without reporting an error.
    if (!QFileInfo(path).isFile()) {
        error = path + ": no such settings file";
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        error = path + ": not a readable settings file";
        return false;
    }
    settings.LoadSettings(file, ScreenInfo{});
    return true;
}

const CodePage* DocumentCodePage(const AppSettings& settings, QString& error) {
    std::string why;
    const CodePage* page = CodePage::Get(settings.DocumentCodePage, &why);
    if (page == nullptr) {
        error = QString::fromStdString(why);
    }
    return page;
}

}  // namespace toolsettings
