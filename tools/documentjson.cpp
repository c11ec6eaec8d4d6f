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
    if (std::isfinite(ole) && !(ole == 0 && std::signbit(ole))) {
        return ole;
    }
    return QStringLiteral("0x%1").arg(std::bit_cast<uint64_t>(ole), 16, 16, QLatin1Char('0'));
}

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
    Reader(const QJsonObject& o, QString where, QString& error)
        : m_o(o), m_where(std::move(where)), m_error(error) {}

    void Int(const char* key, int32_t& out) {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined()) {
            return;
        }
        const double d = v.toDouble(std::nan(""));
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
        int32_t status = DateTime::Valid;
        Reader inner(o, m_where + "." + key, m_error);
        inner.Int("status", status);
        const QJsonValue ole = o.value("ole");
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
            out = DateTime(parsed.ole(), static_cast<DateTime::Status>(status));
        } else {
            inner.Fail("ole", "is missing");
        }
    }
    void Fail(const char* key, const char* what) {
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

QJsonObject AlarmToJson(const CAlarmLine& a) {
    QJsonObject o;
    o["m_dtTime"] = DateTimeToJson(a.m_dtTime);
    o["m_nState"] = a.m_nState;
    o["m_bTimer"] = a.m_bTimer;
    o["m_bDaily"] = a.m_bDaily;
    o["m_nTimerMinutes"] = a.m_nTimerMinutes;
    o["m_strText"] = Str(a.m_strText);
    o["m_strSound"] = Str(a.m_strSound);
    o["m_nShowSeconds"] = a.m_nShowSeconds;
    o["m_bShowOSD"] = a.m_bShowOSD;
    o["m_strNotifier"] = Str(a.m_strNotifier);
    o["m_strWallpaper"] = Str(a.m_strWallpaper);
    o["m_strSticker"] = Str(a.m_strSticker);
    o["m_nAfterAction"] = a.m_nAfterAction;
    o["m_strProgram"] = Str(a.m_strProgram);
    o["m_nWeekDays"] = a.m_nWeekDays;
    return o;
}

void AlarmFromJson(Reader& r, CAlarmLine& a) {
    r.Time("m_dtTime", a.m_dtTime);
    r.Int("m_nState", a.m_nState);
    r.Int("m_bTimer", a.m_bTimer);
    r.Int("m_bDaily", a.m_bDaily);
    r.Int("m_nTimerMinutes", a.m_nTimerMinutes);
    r.String("m_strText", a.m_strText);
    r.String("m_strSound", a.m_strSound);
    r.Int("m_nShowSeconds", a.m_nShowSeconds);
    r.Int("m_bShowOSD", a.m_bShowOSD);
    r.String("m_strNotifier", a.m_strNotifier);
    r.String("m_strWallpaper", a.m_strWallpaper);
    r.String("m_strSticker", a.m_strSticker);
    r.Int("m_nAfterAction", a.m_nAfterAction);
    r.String("m_strProgram", a.m_strProgram);
    r.Int("m_nWeekDays", a.m_nWeekDays);
}

QJsonObject DayToJson(const CDayInfo& d) {
    QJsonObject o;
    o["m_strText"] = Str(d.m_strText);
    o["m_dtDate"] = DateTimeToJson(d.m_dtDate);
    o["m_nWeekDay"] = d.m_nWeekDay;
    o["m_nInterval"] = d.m_nInterval;
    o["m_nRepeat"] = d.m_nRepeat;
    o["m_nType"] = d.m_nType;
    o["m_strWallpaper"] = Str(d.m_strWallpaper);
    o["m_strSticker"] = Str(d.m_strSticker);
    o["m_bBlockWallpaper"] = d.m_bBlockWallpaper;
    return o;
}

void DayFromJson(Reader& r, CDayInfo& d) {
    r.String("m_strText", d.m_strText);
    r.Time("m_dtDate", d.m_dtDate);
    r.Int("m_nWeekDay", d.m_nWeekDay);
    r.Int("m_nInterval", d.m_nInterval);
    r.Int("m_nRepeat", d.m_nRepeat);
    r.Int("m_nType", d.m_nType);
    r.String("m_strWallpaper", d.m_strWallpaper);
    r.String("m_strSticker", d.m_strSticker);
    r.Bool("m_bBlockWallpaper", d.m_bBlockWallpaper);
}

// Runs `read` over every object of the array under `key`.
template <typename F>
bool ForEachObject(const QJsonObject& json, const char* key, QString& error, F read) {
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isUndefined()) {
        return true;
    }
    if (!v.isArray()) {
        error = QStringLiteral("%1 must be an array").arg(QLatin1String(key));
        return false;
    }
    const QJsonArray items = v.toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString where = QStringLiteral("%1[%2]").arg(QLatin1String(key)).arg(i);
        if (!items[i].isObject()) {
            error = where + " must be an object";
            return false;
        }
        const QJsonObject item = items[i].toObject();
        Reader r(item, where, error);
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
    for (const CAlarmLine* a = doc.GetFirstAlarm(); a; a = doc.GetNextAlarm()) {
        reminders.append(AlarmToJson(*a));
    }
    for (const CDayInfo* d = doc.GetFirstDay(); d; d = doc.GetNextDay()) {
        days.append(DayToJson(*d));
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
    const bool listsOk = ForEachObject(json, "reminders", error,
                                       [&](Reader& r) {
                                           CAlarmLine a = doc.MakeAlarm();
                                           AlarmFromJson(r, a);
                                           doc.AddAlarm(a);
                                       }) &&
                         ForEachObject(json, "dayNotes", error, [&](Reader& r) {
                             CDayInfo d = doc.MakeDay();
                             DayFromJson(r, d);
                             doc.AddDay(d);
                         });
    if (!listsOk) {
        return false;
    }
    Reader top(json, QStringLiteral("document"), error);
    top.String("m_strDateFormat", doc.m_strDateFormat);
    top.Time("m_dtCountdown", doc.m_dtCountdown);
    const QJsonValue quick = json.value("m_QuickStrings");
    if (!quick.isUndefined()) {
        if (!quick.isArray()) {
            top.Fail("m_QuickStrings", "must be an array of strings");
        } else {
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
    return error.isEmpty();
}

}  // namespace documentjson
