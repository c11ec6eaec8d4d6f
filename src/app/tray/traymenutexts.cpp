#include "app/tray/traymenutexts.h"

#include <QJsonArray>
#include <QJsonObject>

#include "strings/stringtable.h"

namespace {
constexpr int kTrayMenu = 136;
}  // namespace

QString TrayMenuText(int command) {
    // The tray menu of the string tables: one popup holding the items.
    for (const QJsonValue& popup : StringTable::Instance().Menu(kTrayMenu)) {
        for (const QJsonValue& item : popup.toObject().value(QStringLiteral("items")).toArray()) {
            const QJsonObject entry = item.toObject();
            if (entry.value(QStringLiteral("id")).toInt() == command) {
                return entry.value(QStringLiteral("text")).toString();
            }
        }
    }
    return {};
}
