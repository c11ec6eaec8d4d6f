#include "interchange/zorvanecomponentreader.h"

#include <cstring>
#include <utility>

#include "interchange/calendartime.h"
#include "interchange/foreigncomponentreader.h"
#include "interchange/recurrencemapping.h"
#include "interchange/zorvaneproperty.h"
#include "interchange/zorvanevaluecodec.h"
#include "model/alarmdoc.h"
#include "model/alarmline.h"

namespace {

using Codec = ZorvaneValueCodec;
using Issue = ImportSummary::Issue;
using P = ZorvaneProperty;

// Reads the named values into fields; a value that does not read is reported
// and leaves its field alone.
class FieldReader {
public:
    FieldReader(const std::map<std::string, std::string>& values, ImportSummary& summary,
                std::string subject)
        : m_values(values), m_summary(summary), m_subject(std::move(subject)) {}

    bool Int(const char* name, int32_t& out) { return Read(name, out, &Codec::DecodeInt); }
    bool Text(const char* name, std::string& out) { return Read(name, out, &Codec::DecodeText); }
    bool Text(const char* name, SharedString& out) { return Read(name, out, &Codec::DecodeText); }
    bool Time(const char* name, DateTime& out) { return Read(name, out, &Codec::DecodeDateTime); }
    bool Bool(const char* name, bool& out) {
        int32_t value = out ? 1 : 0;
        const bool read = Int(name, value);
        out = value != 0;
        return read;
    }

private:
    template <typename T, typename Decode>
    bool Read(const char* name, T& out, Decode decode) {
        const auto it = m_values.find(name);
        if (it == m_values.end()) {
            return false;
        }
        if (const auto value = decode(it->second)) {
            out = *value;
            return true;
        }
        m_summary.Add(Issue::BadValue, m_subject, std::string(name) + ":" + it->second);
        return false;
    }

    const std::map<std::string, std::string>& m_values;
    ImportSummary& m_summary;
    std::string m_subject;
};

// The end of the component's repeat rule, which the record carries.
RepeatEnd EndOfRule(icalcomponent* component, icalcomponent* calendar) {
    icalproperty* rrule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY);
    if (rrule == nullptr) {
        return {};
    }
    const CalendarTime::Stamp start =
        CalendarTime::Read(component, ICAL_DTSTART_PROPERTY, calendar);
    return RecurrenceMapping::EndOf(icalproperty_get_rrule(rrule), start.zone);
}

std::string Summary(icalcomponent* component) {
    icalproperty* p = icalcomponent_get_first_property(component, ICAL_SUMMARY_PROPERTY);
    const char* text = p != nullptr ? icalproperty_get_summary(p) : nullptr;
    return Codec::ValidUtf8(text != nullptr ? text : "");
}

}  // namespace

ZorvaneComponentReader::ZorvaneComponentReader(const CAlarmDoc& doc, ImportSummary& summary,
                                               ImportedRecords& out)
    : m_doc(doc), m_summary(summary), m_out(out) {}

ZorvaneComponentReader::Values ZorvaneComponentReader::XValues(icalcomponent* component) {
    Values values;
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(p);
        const char* value = icalproperty_get_x(p);
        if (name != nullptr && value != nullptr) {
            values.emplace(name, value);
        }
    }
    return values;
}

bool ZorvaneComponentReader::Read(icalcomponent* component, icalcomponent* calendar) {
    const Values values = XValues(component);
    const auto kind = values.find(P::kKind);
    if (kind == values.end()) {
        return false;
    }
    if (kind->second == P::kKindReminder) {
        ReadReminder(component, calendar, values);
        return true;
    }
    if (kind->second == P::kKindDayNote) {
        ReadDayNote(component, calendar, values);
        return true;
    }
    return false;
}

void ZorvaneComponentReader::ReadReminder(icalcomponent* component, icalcomponent* calendar,
                                          const Values& values) {
    const std::string subject = ForeignComponentReader::Subject(component);
    FieldReader f(values, m_summary, subject);
    CAlarmLine a = m_doc.MakeAlarm();
    if (!f.Text(P::kText, a.m_strText)) {
        a.m_strText = Summary(component);
    }
    a.m_strText = CAlarmLine::FittingText(std::move(a.m_strText));
    if (!f.Time(P::kTime, a.m_dtTime)) {
        const CalendarTime::Stamp start =
            CalendarTime::Read(component, ICAL_DTSTART_PROPERTY, calendar);
        if (start.present && CalendarTime::ToLocal(start).IsValid()) {
            a.m_dtTime = CalendarTime::ToLocal(start);
        }
    }
    f.Int(P::kState, a.m_nState);
    f.Int(P::kTimer, a.m_bTimer);
    f.Int(P::kDaily, a.m_bDaily);
    f.Int(P::kTimerMinutes, a.m_nTimerMinutes);
    f.Text(P::kSound, a.m_strSound);
    f.Int(P::kShowSeconds, a.m_nShowSeconds);
    f.Int(P::kShowOsd, a.m_bShowOSD);
    f.Text(P::kNotifier, a.m_strNotifier);
    f.Text(P::kWallpaper, a.m_strWallpaper);
    f.Text(P::kSticker, a.m_strSticker);
    f.Int(P::kAfterAction, a.m_nAfterAction);
    f.Text(P::kProgram, a.m_strProgram);
    f.Int(P::kWeekDays, a.m_nWeekDays);
    if (a.m_bDaily) {
        a.SetRepeatEnd(EndOfRule(component, calendar));
    }

    // A file from elsewhere must not start programs or power the machine down
    // unnoticed.
    if (!a.m_strProgram.empty()) {
        m_summary.Add(Issue::OpensProgram, subject, a.m_strProgram);
    }
    if (a.m_nAfterAction != CAlarmLine::DoNothing) {
        m_summary.Add(Issue::AfterAction, subject);
    }
    m_out.alarms.push_back(a);
}

void ZorvaneComponentReader::ReadDayNote(icalcomponent* component, icalcomponent* calendar,
                                         const Values& values) {
    FieldReader f(values, m_summary, ForeignComponentReader::Subject(component));
    CDayInfo d = m_doc.MakeDay();
    if (!f.Text(P::kText, d.m_strText)) {
        d.m_strText = Summary(component);
    }
    if (!f.Time(P::kDate, d.m_dtDate)) {
        const CalendarTime::Stamp start =
            CalendarTime::Read(component, ICAL_DTSTART_PROPERTY, calendar);
        const DateTime local = start.present ? CalendarTime::ToLocal(start) : DateTime();
        if (start.present && local.IsValid()) {
            d.m_dtDate = DateTime(local.GetYear(), local.GetMonth(), local.GetDay());
        }
    }
    f.Int(P::kWeekDay, d.m_nWeekDay);
    f.Int(P::kInterval, d.m_nInterval);
    f.Int(P::kRepeat, d.m_nRepeat);
    f.Int(P::kType, d.m_nType);
    f.Text(P::kWallpaper, d.m_strWallpaper);
    f.Text(P::kSticker, d.m_strSticker);
    f.Bool(P::kBlockWallpaper, d.m_bBlockWallpaper);
    if (d.m_nRepeat != CDayInfo::Once) {
        d.m_RepeatEnd = EndOfRule(component, calendar);
    }
    m_out.days.push_back(d);
}

std::optional<ZorvaneComponentReader::DocumentValues> ZorvaneComponentReader::ReadDocumentValues(
    icalcomponent* calendar, ImportSummary& summary) {
    const Values values = XValues(calendar);
    FieldReader f(values, summary, "VCALENDAR");
    int32_t count = 0;
    if (!f.Int(P::kQuickStrings, count)) {
        return std::nullopt;
    }
    if (count < 0 || count > kMaxQuickStrings) {
        summary.Add(Issue::BadValue, "VCALENDAR",
                    std::string(P::kQuickStrings) + ":" + std::to_string(count));
        return std::nullopt;
    }
    DocumentValues doc;
    doc.quickStrings.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        f.Text((P::kQuickStringPrefix + std::to_string(i + 1)).c_str(),
               doc.quickStrings[static_cast<size_t>(i)]);
    }
    f.Text(P::kDateFormat, doc.dateFormat);
    f.Time(P::kCountdown, doc.countdown);
    return doc;
}
