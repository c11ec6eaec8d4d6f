#pragma once

#include <QString>

#include <string>
#include <utility>

#include "platform/wallpapersetter.h"

// The wallpaper of KDE Plasma: a desktop script, run by plasmashell through
// org.kde.PlasmaShell.evaluateScript on the session bus, gives every desktop
// the image wallpaper plugin with the picture's file:// URI and the fill mode
// for the style (centre 6, tile 3, stretch 0, Plasma's own values). The
// desktop is handed a fresh copy of the picture on every apply (see
// WallpaperSnapshot). The bus connection needs the application object.
class PlasmaWallpaperSetter final : public WallpaperSetter {
public:
    // busAddress empty means the session bus; timeoutMs bounds the call.
    explicit PlasmaWallpaperSetter(QString busAddress = QString(), int timeoutMs = 5000)
        : m_busAddress(std::move(busAddress)), m_timeoutMs(timeoutMs) {}

    bool Apply(const std::string& bmpPath, int style, std::string* error) override;

    // The desktop script that sets `fileUri` with the style's fill mode.
    static QString Script(const QString& fileUri, int style);

    // Plasma's fill mode for a style.
    static int FillMode(int style);

private:
    QString m_busAddress;
    int m_timeoutMs;
};
