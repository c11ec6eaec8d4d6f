/*
 * Converts the clock format between its stored form, where U+0081 and U+0082 mark raised text, and
 * the edit form, which uses "%~" and "%-". Also fetches the format help from the string table.
 */
#include "clock/pages/clockformattext.h"

#include "strings/stringtable.h"

namespace {

constexpr QChar kRaised(0x81);
constexpr QChar kNormal(0x82);

}  // namespace

QString ClockFormatForEditing(const QString& stored) {
    QString edited;
    edited.reserve(stored.size());
    for (const QChar c : stored) {
        if (c == kRaised) {
            edited += QStringLiteral("%~");
        } else if (c == kNormal) {
            edited += QStringLiteral("%-");
        } else {
            edited += c;
        }
    }
    return edited;
}

QString ClockFormatForStoring(const QString& edited) {
    // A "%~" or "%-" the user meant as plain text also becomes a marker, so neither can be stored
    // literally.
    QString stored = edited;
    stored.replace(QStringLiteral("%~"), QString(kRaised));
    stored.replace(QStringLiteral("%-"), QString(kNormal));
    return stored;
}

QString ClockFormatHelp() {
    return StringTable::Instance().Dialog(QStringLiteral("timeFormatPage"),
                                          QStringLiteral("codes"));
}
