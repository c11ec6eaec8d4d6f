#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "skin/skincontext.h"

// The installed skins as the skins page lists them: the skin files of one
// folder (and the program's own default skin), each read into a CSkinContext.
class CSkinContextList {
public:
    // The names of the skin files in `folder`: regular files whose extension
    // is ".xml" in any letter case, sorted by name ignoring case (names that
    // differ only in case keep a fixed order).
    static QStringList SkinFileNames(const QString& folder);

    // Replaces the list with the skin files of `folder`. Each file is read
    // with a store of its own that never writes the file back. A file that
    // cannot be loaded is still listed, with "n/a" texts and the default
    // clock values; the messages of such files are returned, in order.
    QStringList LoadFolder(const QString& folder);
    // Reads the skin file at `path` the same way and appends it; the message
    // when it cannot be loaded, else "".
    QString AppendFile(const QString& path);

    void Append(CSkinContext skin);
    void Clear();
    int Count() const { return static_cast<int>(m_skins.size()); }
    const CSkinContext& At(int index) const { return m_skins.at(static_cast<size_t>(index)); }
    // The name a skin is shown by: its General/Name, or its file name when
    // the file gives it none.
    QString DisplayName(int index) const { return m_displayNames.at(static_cast<size_t>(index)); }

    // The skin listed under `fileName`: the one spelt exactly so, else the
    // first whose name is the same when both are upper-cased; null when none.
    const CSkinContext* FindByFileName(const QString& fileName) const;

private:
    std::vector<CSkinContext> m_skins;
    std::vector<QString> m_displayNames;
};
