// One tick of the alarm engine over 10,000 reminders: with none due, and with
// ten due at once. Also counts the heap allocations a tick makes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "alarm/alarmengine.h"
#include "alarm/recordinghost.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counting replacements of the global allocation functions; GCC cannot see that
// they pair up and warns about free() on memory from operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// 10,000 reminders of every kind spread over the day; `due` of them fall due at 12:00.
void Fill(CAlarmDoc& doc, int due) {
    for (int i = 0; i < 10000; ++i) {
        const int minute = (i * 7) % 1440;
        CAlarmLine a(DateTime(2024, 5, 15, minute / 60, minute % 60, 0), 60);
        a.m_strText = "Reminder number " + std::to_string(i);
        a.m_bDaily = i % 3 == 0;
        a.m_bTimer = i % 3 == 1;
        if (i % 5 == 0) {
            a.m_strSticker = "Note";
        }
        if (minute == 12 * 60) {
            a.m_dtTime = DateTime(2024, 5, 15, 11, 0, 0);  // keep the due ones to the chosen few
        }
        doc.AddAlarm(a);
    }
    for (int i = 0; i < due; ++i) {
        CAlarmLine a(DateTime(2024, 5, 15, 12, 0, 0), 3600);
        a.m_strText = "Due " + std::to_string(i);
        doc.AddAlarm(a);
    }
    for (int i = 0; i < 20; ++i) {
        CDayInfo d(DateTime(2024, 1, 1 + i));
        d.m_strText = "Note";
        d.m_nRepeat = CDayInfo::Monthly;
        doc.AddDay(d);
    }
}

void BM_Tick(benchmark::State& state) {
    ManualClock clock(DateTime(2024, 5, 15, 12, 0, 0));
    CAlarmDoc doc(clock);
    Fill(doc, static_cast<int>(state.range(0)));
    RecordingHost host;
    AlarmEngine engine(doc, clock, host);
    engine.SetShowTime(1 << 30);  // keep the due ones showing for the whole run
    // Seconds 12:00:30 to 12:00:59 over and over: the reminders of 11:59 are
    // over by then and those of 12:01 not yet due.
    clock.Set(DateTime(2024, 5, 15, 12, 0, 30));
    engine.OnTimer();  // the first tick refreshes the day and starts the alarm
    int second = 0;
    long allocations = 0;
    for (auto _ : state) {
        clock.Set(DateTime(2024, 5, 15, 12, 0, 30 + second++ % 30));
        const long before = g_allocations.load();
        engine.OnTimer();
        allocations += g_allocations.load() - before;
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["showing"] = engine.IsAlarmInProgress() ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_Tick)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
