/*
 * Lists the skins of one folder. SkinFileNames picks and orders the folder's .xml files, and
 * LoadFolder empties the list and passes each of them to AppendFile. AppendFile reads a file into
 * its own CProfile, turns it into a CSkinContext and sets the name it is shown by. m_skins and
 * m_displayNames grow together through Append, so one index reaches both.
 */
#include "app/config/skincontextlist.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "skin/profile.h"

QStringList CSkinContextList::SkinFileNames(const QString& folder) {
    // Without QDir::System, FIFOs, sockets, devices and broken links stay out;
    // name filters ignore letter case.
    const QDir dir(folder, QStringLiteral("*.xml"), QDir::NoSort, QDir::Files);
    QStringList names = dir.entryList();
    // Names are ordered first ignoring case, so "a.xml" comes before "B.xml"; "Skin.xml" and
    // "skin.xml" compare equal that way, and then plain comparison puts "Skin.xml" first.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

QStringList CSkinContextList::LoadFolder(const QString& folder) {
    Clear();
    QStringList errors;
    const QDir dir(folder);
    for (const QString& name : SkinFileNames(folder)) {
        const QString error = AppendFile(dir.filePath(name));
        if (!error.isEmpty()) {
            errors << error;
        }
    }
    return errors;
}

QString CSkinContextList::AppendFile(const QString& path) {
    CProfile store;
    // A skin is only read; the file is never written back.
    store.m_bSaveOnDestroy = false;
    QString error;
    if (!store.Load(QFile::encodeName(path).toStdString())) {
        error = QString::fromStdString(store.LastError());
    }
    const QString fileName = QFileInfo(path).fileName();
    const std::string ownName = store.FindValue("General", "Name");
    // The skin is appended even when Load failed, so every matched file gets an entry.
    Append(ReadSkinContext(store, fileName.toStdString()));
    // Append set the display name from m_strName; it is overwritten here with General/Name, or the
    // file name when that is empty.
    m_displayNames.back() = ownName.empty() ? fileName : QString::fromStdString(ownName);
    return error;
}

void CSkinContextList::Append(CSkinContext skin) {
    m_displayNames.push_back(QString::fromStdString(skin.m_strName));
    m_skins.push_back(std::move(skin));
}

void CSkinContextList::Clear() {
    m_skins.clear();
    m_displayNames.clear();
}

const CSkinContext* CSkinContextList::FindByFileName(const QString& fileName) const {
    for (const CSkinContext& skin : m_skins) {
        if (QString::fromStdString(skin.m_strFileName) == fileName) {
            return &skin;
        }
    }
    // This pass runs only when no name matched exactly, so an exact spelling wins over an earlier
    // case-only match.
    const QString upper = fileName.toUpper();
    for (const CSkinContext& skin : m_skins) {
        if (QString::fromStdString(skin.m_strFileName).toUpper() == upper) {
            return &skin;
        }
    }
    return nullptr;
}
