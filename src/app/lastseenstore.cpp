#include "app/lastseenstore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QSettings>

namespace {

QString ValueName(const QString& path) {
    return QString::fromLatin1(LastSeenStore::kSection) + QLatin1Char('/') +
           LastSeenStore::KeyOf(path);
}

}  // namespace

LastSeenStore::LastSeenStore()
    : LastSeenStore(
          std::make_unique<QSettings>(QStringLiteral("Zorvane"), QStringLiteral("Zorvane"))) {}

LastSeenStore::LastSeenStore(std::unique_ptr<QSettings> settings)
    : m_settings(std::move(settings)) {}

LastSeenStore::~LastSeenStore() = default;

QString LastSeenStore::KeyOf(const QString& path) {
    return QString::fromLatin1(
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex());
}

DateTime LastSeenStore::LastSeen(const QString& path) const {
    if (path.isEmpty()) {
        return DateTime::MakeInvalid();
    }
    const QDateTime stored =
        QDateTime::fromString(m_settings->value(ValueName(path)).toString(), Qt::ISODate);
    if (stored.isValid()) {
        return DateTime::FromTimeT(static_cast<std::time_t>(stored.toSecsSinceEpoch()));
    }
    const QFileInfo file(path);
    if (!file.exists()) {
        return DateTime::MakeInvalid();
    }
    return DateTime::FromTimeT(static_cast<std::time_t>(file.lastModified().toSecsSinceEpoch()));
}

bool LastSeenStore::Store(const QString& path, const DateTime& moment) {
    const std::time_t t = moment.ToTimeT();
    if (path.isEmpty() || t == static_cast<std::time_t>(-1)) {
        return false;
    }
    m_settings->setValue(ValueName(path),
                         QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(Qt::ISODate));
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
