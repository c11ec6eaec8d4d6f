#include "app/folderfilewrite.h"

#include <QDir>
#include <QFile>

#include <string>
#include <string_view>

#include "model/atomicfile.h"

// Makes the folder with any missing parents, then hands the bytes to WriteFileAtomically under
// `file`, encoded as a local file name. On either failure it builds one message naming the folder
// or the file with the reason, and stores it only when `error` is non-null.
bool WriteFileInFolder(const QString& folder, const QString& file, const QByteArray& bytes,
                       QString* error) {
    QString why;
    if (!QDir().mkpath(folder)) {
        why = folder + QStringLiteral(": the folder could not be made");
    } else {
        std::string reason;
        if (WriteFileAtomically(
                QFile::encodeName(file).toStdString(),
                std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &reason)) {
            return true;
        }
        why = file + QStringLiteral(": ") + QString::fromStdString(reason);
    }
    if (error != nullptr) {
        *error = why;
    }
    return false;
}
