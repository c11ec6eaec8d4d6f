/*
 * Converts a CAlarmDoc to a QJsonObject and back. VisitAlarm and VisitDay name every stored field
 * once; ToJson runs them with a Writer and FromJson with a Reader, so both directions share the
 * same keys. Date-times become objects with status, ole and, when valid, iso. All Readers of one
 * FromJson call share one error string that keeps only the first problem. FromJson reads
 * reminders, then day notes, then the top-level fields, and stops after the lists if either of
 * them fails.
 */
#include "documentjson.h"

#include <QJsonArray>

#include <bit>
#include <cmath>
#include <limits>

#include "model/alarmdoc.h"

namespace documentjson {
namespace {

QString Str(const std::string& s) {
    return QString::fromStdString(s);
}

// A double JSON cannot carry exactly (NaN, infinities, negative zero) goes as its bits.
QJsonValue OleToJson(double ole) {
    // -0.0 compares equal to 0, so signbit is needed to catch it; NaN and the infinities fail
    // isfinite.
    if (std::isfinite(ole) && !(ole == 0 && std::signbit(ole))) {
        return ole;
    }
    // Field width 16, base 16, filled with '0', so there are always sixteen hex digits after 0x.
    // For example, negative zero gives 0x8000000000000000.
    return QStringLiteral("0x%1").arg(std::bit_cast<uint64_t>(ole), 16, 16, QLatin1Char('0'));
}

// Status is always written. Iso is an extra readable copy, and Time reads ole first when both are
// present.
QJsonObject DateTimeToJson(const DateTime& dt) {
    QJsonObject o;
    o["status"] = static_cast<int>(dt.status());
    o["ole"] = OleToJson(dt.ole());
    if (dt.IsValid()) {
        const std::string iso = dt.ToIso();
        if (!iso.empty()) {
            o["iso"] = Str(iso);
        }
    }
    return o;
}

// Reads the keys of one JSON object into a record, remembering the first problem.
class Reader {
public:
    // Keeps references to the object and to the error string, so both must outlive the reader.
    Reader(const QJsonObject& o, QString where, QString& error)
        : m_o(o), m_where(std::move(where)), m_error(error) {}

    void Int(const char* key, int32_t& out) {
        const QJsonValue v = m_o.value(QLatin1String(key));
        // A missing key leaves out as it was, which is how record defaults survive reading.
        if (v.isUndefined()) {
            return;
        }
        const double d = v.toDouble(std::nan(""));
        // Only whole numbers within int32 pass: 3.5 fails the trunc test, 2147483648 fails the
        // upper bound, and a string fails isDouble.
        if (!v.isDouble() || d != std::trunc(d) || d < std::numeric_limits<int32_t>::min() ||
            d > std::numeric_limits<int32_t>::max()) {
            Fail(key, "must be a 32-bit integer");
            return;
        }
        out = static_cast<int32_t>(d);
    }
    void Bool(const char* key, bool& out) {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined()) {
            return;
        }
        if (v.isBool()) {
            out = v.toBool();
        } else if (v.isDouble()) {
            out = v.toDouble() != 0;
        } else {
            Fail(key, "must be true or false");
        }
    }
    void String(const char* key, std::string& out) {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined()) {
            return;
        }
        if (!v.isString()) {
            Fail(key, "must be a string");
            return;
        }
        out = v.toString().toStdString();
    }
    void String(const char* key, SharedString& out) {
        // Goes through a std::string so that the checks of the other overload apply. When the key
        // is missing, the current text is assigned back unchanged.
        std::string text = out;
        String(key, text);
        out = text;
    }
    void Time(const char* key, DateTime& out) {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined()) {
            return;
        }
        if (!v.isObject()) {
            Fail(key, "must be an object with \"status\" and \"ole\" or \"iso\"");
            return;
        }
        const QJsonObject o = v.toObject();
        // A missing status reads as Valid. The inner reader's path makes errors name the nested
        // key, for example reminders[0].m_dtTime.status.
        int32_t status = DateTime::Valid;
        Reader inner(o, m_where + "." + key, m_error);
        inner.Int("status", status);
        const QJsonValue ole = o.value("ole");
        // A numeric ole wins over iso. A string ole is the hex bit form that OleToJson writes for
        // values JSON cannot carry.
        if (ole.isDouble()) {
            out = DateTime(ole.toDouble(), static_cast<DateTime::Status>(status));
        } else if (ole.isString()) {
            bool ok = false;
            const uint64_t bits = ole.toString().toULongLong(&ok, 16);
            if (!ok) {
                inner.Fail("ole", "must be a number or the 0x form of its bits");
                return;
            }
            out = DateTime(std::bit_cast<double>(bits), static_cast<DateTime::Status>(status));
        } else if (o.value("iso").isString()) {
            const DateTime parsed = DateTime::FromIso(o.value("iso").toString().toStdString());
            if (!parsed.IsValid()) {
                inner.Fail("iso", "must be YYYY-MM-DDTHH:MM:SS");
                return;
            }
            // Iso supplies only the instant; the status still comes from the JSON.
            out = DateTime(parsed.ole(), static_cast<DateTime::Status>(status));
        } else {
            inner.Fail("ole", "is missing");
        }
    }
    void Fail(const char* key, const char* what) {
        // Only the first failure is kept, formatted as "where.key what", for example
        // "document.m_QuickStrings must be an array of strings".
        if (m_error.isEmpty()) {
            m_error =
                QStringLiteral("%1.%2 %3").arg(m_where, QLatin1String(key), QLatin1String(what));
        }
    }

private:
    const QJsonObject& m_o;
    QString m_where;
    QString& m_error;
};

// Writes the keys of one JSON object; the same visits as Reader, the other way.
class Writer {
public:
    // Each setter replaces its key. ToJson copies object() into its array before the Writer goes
    // out of scope.
    void Int(const char* key, int32_t v) { m_o[QLatin1String(key)] = v; }
    void Bool(const char* key, bool v) { m_o[QLatin1String(key)] = v; }
    void String(const char* key, const std::string& v) { m_o[QLatin1String(key)] = Str(v); }
    void Time(const char* key, const DateTime& v) { m_o[QLatin1String(key)] = DateTimeToJson(v); }
    const QJsonObject& object() const { return m_o; }

private:
    QJsonObject m_o;
};

// Every stored field of a reminder under its own name; m_nShownTicks is not stored.
// Alarm is CAlarmLine or const CAlarmLine, so one list serves both directions.
template <typename Visitor, typename Alarm>
void VisitAlarm(Visitor& v, Alarm& a) {
    // The m_b flags of a reminder are visited with Int, so in JSON they are numbers, not true or
    // false. Of the day note fields, only m_bBlockWallpaper uses Bool.
    v.Time("m_dtTime", a.m_dtTime);
    v.Int("m_nState", a.m_nState);
    v.Int("m_bTimer", a.m_bTimer);
    v.Int("m_bDaily", a.m_bDaily);
    v.Int("m_nTimerMinutes", a.m_nTimerMinutes);
    v.String("m_strText", a.m_strText);
    v.String("m_strSound", a.m_strSound);
    v.Int("m_nShowSeconds", a.m_nShowSeconds);
    v.Int("m_bShowOSD", a.m_bShowOSD);
    v.String("m_strNotifier", a.m_strNotifier);
    v.String("m_strWallpaper", a.m_strWallpaper);
    v.String("m_strSticker", a.m_strSticker);
    v.Int("m_nAfterAction", a.m_nAfterAction);
    v.String("m_strProgram", a.m_strProgram);
    v.Int("m_nWeekDays", a.m_nWeekDays);
}

template <typename Visitor, typename Day>
void VisitDay(Visitor& v, Day& d) {
    v.String("m_strText", d.m_strText);
    v.Time("m_dtDate", d.m_dtDate);
    v.Int("m_nWeekDay", d.m_nWeekDay);
    v.Int("m_nInterval", d.m_nInterval);
    v.Int("m_nRepeat", d.m_nRepeat);
    v.Int("m_nType", d.m_nType);
    v.String("m_strWallpaper", d.m_strWallpaper);
    v.String("m_strSticker", d.m_strSticker);
    v.Bool("m_bBlockWallpaper", d.m_bBlockWallpaper);
}

// Runs `read` over every object of the array under `key`.
template <typename F>
bool ForEachObject(const QJsonObject& json, const char* key, QString& error, F read) {
    const QJsonValue v = json.value(QLatin1String(key));
    // A missing array means no items and counts as success.
    if (v.isUndefined()) {
        return true;
    }
    if (!v.isArray()) {
        error = QStringLiteral("%1 must be an array").arg(QLatin1String(key));
        return false;
    }
    const QJsonArray items = v.toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The path names the item, for example "dayNotes[2]", so that any error inside it points
        // there.
        const QString where = QStringLiteral("%1[%2]").arg(QLatin1String(key)).arg(i);
        if (!items[i].isObject()) {
            error = where + " must be an object";
            return false;
        }
        const QJsonObject item = items[i].toObject();
        Reader r(item, where, error);
        // read adds its record before the error is checked. When this returns false, the failing
        // item is already in the document.
        read(r);
        if (!error.isEmpty()) {
            return false;
        }
    }
    return true;
}

}  // namespace

QJsonObject ToJson(CAlarmDoc& doc) {
    QJsonArray reminders, days, quick;
    // The cursor walked by GetFirstAlarm and GetNextAlarm lives in the document, which is why doc
    // is not const here.
    for (const CAlarmLine* a = doc.GetFirstAlarm(); a; a = doc.GetNextAlarm()) {
        Writer w;
        VisitAlarm(w, *a);
        reminders.append(w.object());
    }
    for (const CDayInfo* d = doc.GetFirstDay(); d; d = doc.GetNextDay()) {
        Writer w;
        VisitDay(w, *d);
        days.append(w.object());
    }
    for (const std::string& s : doc.m_QuickStrings) {
        quick.append(Str(s));
    }
    QJsonObject o;
    o["reminders"] = reminders;
    o["dayNotes"] = days;
    o["m_strDateFormat"] = Str(doc.m_strDateFormat);
    o["m_QuickStrings"] = quick;
    o["m_dtCountdown"] = DateTimeToJson(doc.m_dtCountdown);
    return o;
}

bool FromJson(const QJsonObject& json, CAlarmDoc& doc, QString& error) {
    error.clear();
    // && skips dayNotes when reminders fail, and the function then returns before the top-level
    // fields; records already added stay in doc.
    const bool listsOk = ForEachObject(json, "reminders", error,
                                       [&](Reader& r) {
                                           // MakeAlarm supplies a record with the document's
                                           // defaults, so keys missing from the JSON keep those
                                           // defaults.
                                           CAlarmLine a = doc.MakeAlarm();
                                           VisitAlarm(r, a);
                                           doc.AddAlarm(a);
                                       }) &&
                         ForEachObject(json, "dayNotes", error, [&](Reader& r) {
                             CDayInfo d = doc.MakeDay();
                             VisitDay(r, d);
                             doc.AddDay(d);
                         });
    if (!listsOk) {
        return false;
    }
    // Errors at this level are named under "document".
    Reader top(json, QStringLiteral("document"), error);
    top.String("m_strDateFormat", doc.m_strDateFormat);
    top.Time("m_dtCountdown", doc.m_dtCountdown);
    const QJsonValue quick = json.value("m_QuickStrings");
    if (!quick.isUndefined()) {
        if (!quick.isArray()) {
            top.Fail("m_QuickStrings", "must be an array of strings");
        } else {
            // The list is cleared only when the key holds an array. At a non-string entry, reading
            // stops and keeps the strings read before it.
            doc.m_QuickStrings.clear();
            for (const QJsonValue& s : quick.toArray()) {
                if (!s.isString()) {
                    top.Fail("m_QuickStrings", "must be an array of strings");
                    break;
                }
                doc.m_QuickStrings.push_back(s.toString().toStdString());
            }
        }
    }
    // Every reader reports through error, so an empty message means every key was read.
    return error.isEmpty();
}

}  // namespace documentjson
