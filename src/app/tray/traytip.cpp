/*
 * Builds the tray tip text within kTrayTipMaxChars code points. CutTo() does every cut, counting
 * in UCS-4 so a surrogate pair is never split. When a sync line is given, it is cut first, and the
 * date and notes get whatever room is left.
 */
#include "app/tray/traytip.h"

#include <QList>

#include <algorithm>

#include "platform/interfaceformat.h"

namespace {

const QString kEllipsis = QStringLiteral("...");

// `text` cut to `limit` code points, a cut text ending in "...".
QString CutTo(const QString& text, qsizetype limit) {
    const QList<uint> codePoints = text.toUcs4();
    if (codePoints.size() <= limit)
        return text;
    // With limit 127, keep is 124 code points plus "...". Below 3, keep is 0 and the ellipsis
    // itself is shortened to the limit (limit 2 gives "..").
    const qsizetype keep = std::max<qsizetype>(limit - kEllipsis.size(), 0);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), keep) +
           kEllipsis.left(limit - keep);
}

}  // namespace

QString CutTrayTip(const QString& text) {
    return CutTo(text, kTrayTipMaxChars);
}

QString TrayTip(const DateTime& today, int language, const std::string& notes,
                const QString& syncLine) {
    const QString dateText = InterfaceFormat(language).Date(today);
    const QString head =
        notes.empty() ? dateText
                      : QStringLiteral("%1 - %2").arg(dateText, QString::fromStdString(notes));
    if (syncLine.isEmpty())
        return CutTrayTip(head);
    // The sync line leaves room for at least the date.
    const QString line = CutTo(syncLine, kTrayTipMaxChars / 2);
    // The 1 is the newline. With a 63-code-point line, room is 127 - 63 - 1 = 63, so the whole tip
    // is at most 127.
    const qsizetype room = kTrayTipMaxChars - line.toUcs4().size() - 1;
    return CutTo(head, room) + QLatin1Char('\n') + line;
}
