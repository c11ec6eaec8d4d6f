// Importing calendars whose one line is long (1, 16 and 64 MB, as one line
// and folded at 75 octets), and a calendar of many ordinary events. The time
// must grow with the length of the line, not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "interchange/calendarimport.h"
#include "model/alarmdoc.h"

namespace {

class FixedClock final : public Clock {
public:
    DateTime Now() const override { return DateTime(2024, 5, 15, 10, 0, 0); }
};

const FixedClock kClock;

std::string Calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n" + body + "END:VCALENDAR\r\n";
}

std::string LongLineCalendar(size_t length, bool folded) {
    const std::string line = "DESCRIPTION:" + std::string(length, 'x');
    std::string body = "BEGIN:VEVENT\r\nUID:long\r\nSUMMARY:Long\r\nDTSTART:20240601T100000Z\r\n";
    if (folded) {
        for (size_t i = 0; i < line.size(); i += 74) {
            body += (i > 0 ? "\r\n " : "") + line.substr(i, 74);
        }
    } else {
        body += line;
    }
    body += "\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:PT0S\r\nEND:VALARM\r\nEND:VEVENT\r\n";
    return Calendar(body);
}

void Import(benchmark::State& state, const std::string& text) {
    CalendarImport::Options options;
    options.now = kClock.Now();
    for (auto _ : state) {
        CAlarmDoc doc(kClock);
        const CalendarImport::Result r = CalendarImport::FromText(text, doc, options);
        if (!r.ok) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(doc.GetAlarmCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The argument is the line's length in MB (10^6 bytes).
void BM_OneLongLine(benchmark::State& state) {
    Import(state, LongLineCalendar(static_cast<size_t>(state.range(0)) * 1000000, false));
}

void BM_OneLongFoldedLine(benchmark::State& state) {
    Import(state, LongLineCalendar(static_cast<size_t>(state.range(0)) * 1000000, true));
}

// The argument is the number of events, each with an alarm.
void BM_ManyEvents(benchmark::State& state) {
    std::string body;
    for (int64_t i = 0; i < state.range(0); ++i) {
        body += "BEGIN:VEVENT\r\nUID:" + std::to_string(i) + "\r\nSUMMARY:Meeting " +
                std::to_string(i) +
                "\r\nDTSTART;TZID=Europe/Berlin:20240601T100000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\n"
                "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\n";
    }
    Import(state, Calendar(body));
}

}  // namespace

BENCHMARK(BM_OneLongLine)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLongFoldedLine)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyEvents)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
