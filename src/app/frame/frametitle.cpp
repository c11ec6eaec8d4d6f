/*
 * Builds the title from the language's title string by removing every "%s" and collapsing the
 * spaces, so "Zorvane %s %s" gives "Zorvane"; an empty result falls back to that name.
 */
#include "app/frame/frametitle.h"

QString FrameTitle::ProgramName(const QString& titleString) {
    QString name = titleString;
    name.remove(QStringLiteral("%s"));
    name = name.simplified();
    return name.isEmpty() ? QStringLiteral("Zorvane") : name;
}

QString FrameTitle::Compose(const QString& titleString, const QString& documentName,
                            bool modified) {
    const QString document = (modified ? QStringLiteral("*") : QString()) + documentName;
    // An unmodified document without a name gives the program's name alone, without " - ".
    return document.isEmpty() ? ProgramName(titleString)
                              : QStringLiteral("%1 - %2").arg(document, ProgramName(titleString));
}
