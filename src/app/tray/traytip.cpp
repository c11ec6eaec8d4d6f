#include "app/tray/traytip.h"

#include <QList>

#include "platform/interfaceformat.h"

QString CutTrayTip(const QString& text) {
    const QList<uint> codePoints = text.toUcs4();
    if (codePoints.size() <= kTrayTipMaxChars)
        return text;
    const QString ellipsis = QStringLiteral("...");
    const qsizetype keep = kTrayTipMaxChars - ellipsis.size();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), keep) +
           ellipsis;
}

QString TrayTip(const DateTime& today, int language, const std::string& notes) {
    const QString dateText = InterfaceFormat(language).Date(today);
    if (notes.empty())
        return CutTrayTip(dateText);
    return CutTrayTip(QStringLiteral("%1 - %2").arg(dateText, QString::fromStdString(notes)));
}
