// One tick of the alarm engine over 10,000 reminders: with none due, and with
// ten due at once; each for the scheduled tick ("schedule") and, as the earlier
// figure from the same run, the walk over every reminder ("walk"). Also counts
// the heap allocations a tick makes. BM_TickAlarm times the two ticks that
// start ten alarms, and the two that end them (the alarm moves to the head of
// the list on the second tick, and the finished reminders are armed again on
// the one after the end). BM_SimulateYear is `zorvane-tool simulate` over a
// year of a realistic 10,000-reminder document, against a goal of 60 s.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "alarm/alarmengine.h"
#include "alarm/alarmsimulation.h"
#include "alarm/recordinghost.h"
#include "model/alarmdoc.h"
#include "model/datetimespan.h"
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

// 10,000 reminders of every kind spread over the day; `due` of them fall due at
// 12:00 with windows of `dueSeconds`.
void Fill(CAlarmDoc& doc, int due, int dueSeconds = 3600) {
    for (int i = 0; i < 10000; ++i) {
        const int minute = (i * 7) % 1440;
        CAlarmLine a(DateTime(2024, 5, 15, minute / 60, minute % 60, 0), 60);
        a.m_strText = "Reminder number " + std::to_string(i);
        a.m_bDaily = i % 3 == 0;
        a.m_bTimer = i % 3 == 1;
        if (i % 5 == 0) {
            a.m_strSticker = "Note";
        }
        if (minute == 12 * 60 || minute == 12 * 60 - 1) {
            a.m_dtTime = DateTime(2024, 5, 15, 11, 0, 0);  // keep the due ones to the chosen few
        }
        doc.AddAlarm(a);
    }
    for (int i = 0; i < due; ++i) {
        CAlarmLine a(DateTime(2024, 5, 15, 12, 0, 0), dueSeconds);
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

// Starting (range 0 == 0) or ending ten alarms of ten seconds at 12:00 among
// the 10,000 reminders; each iteration starts from a fresh engine.
void BM_TickAlarm(benchmark::State& state) {
    const bool ending = state.range(0) != 0;
    const bool walk = state.range(1) != 0;
    ManualClock clock(DateTime(2024, 5, 15, 11, 59, 58));
    CAlarmDoc doc(clock);
    Fill(doc, 10, 10);
    RecordingHost host;
    state.SetLabel(std::string(ending ? "end" : "start") +
                   (walk ? ", walk (earlier figure)" : ", schedule"));
    const int first = ending ? 11 : 0;  // timed: 12:00:00-01, or 12:00:11-12
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
            CAlarmLine& a = *doc.AlarmAt(i);
            a.m_nShownTicks = 0;
            if (a.m_nState != CAlarmLine::Inactive) {
                a.m_nState = CAlarmLine::Armed;
            }
        }
        AlarmEngine engine(doc, clock, host);
        engine.SetWalkEveryReminder(walk);
        for (int second = -2; second < first; ++second) {
            clock.Set(DateTime(2024, 5, 15, 12, 0, 0) + DateTimeSpan::FromSeconds(second));
            engine.OnTimer();
        }
        host.ClearLines();
        state.ResumeTiming();
        for (int second = first; second < first + 2; ++second) {
            clock.Set(DateTime(2024, 5, 15, 12, 0, second));
            engine.OnTimer();
        }
        state.PauseTiming();
        if (engine.IsAlarmShowing() == ending || host.lines().empty()) {
            state.SkipWithError("the timed ticks did not start or end the alarms");
        }
        state.ResumeTiming();
    }
}

void BM_Tick(benchmark::State& state) {
    ManualClock clock(DateTime(2024, 5, 15, 12, 0, 0));
    CAlarmDoc doc(clock);
    Fill(doc, static_cast<int>(state.range(0)));
    RecordingHost host;
    AlarmEngine engine(doc, clock, host);
    engine.SetWalkEveryReminder(state.range(1) != 0);
    state.SetLabel(state.range(1) != 0 ? "walk (earlier figure)" : "schedule");
    engine.SetShowTime(1 << 30);  // keep the due ones showing for the whole run
    // Seconds 12:00:30 to 12:00:59 over and over: the reminders of 11:59 are
    // over by then and those of 12:01 not yet due. Setting the clock back to
    // 12:00:30 makes the schedule start afresh: that tick is not timed.
    int second = 0;
    long allocations = 0;
    for (auto _ : state) {
        if (second % 30 == 0) {
            state.PauseTiming();
            clock.Set(DateTime(2024, 5, 15, 12, 0, 30));
            engine.OnTimer();
            ++second;
            state.ResumeTiming();
        }
        clock.Set(DateTime(2024, 5, 15, 12, 0, 30 + second++ % 30));
        const long before = g_allocations.load();
        engine.OnTimer();
        allocations += g_allocations.load() - before;
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["showing"] = engine.IsAlarmInProgress() ? 1 : 0;
}

// A year's reminders as people keep them: one-time ones spread over the year,
// daily ones on chosen weekdays at random times, some timers; every window the
// default minute. The same seed gives the same document.
void FillYear(CAlarmDoc& doc) {
    std::mt19937 rng(2024);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int i = 0; i < 10000; ++i) {
        const int kind = pick(100);
        const DateTime day = DateTime(2024, 1, 1) + DateTimeSpan::FromSeconds(86400LL * pick(366));
        CAlarmLine a(day + DateTimeSpan::FromSeconds(60LL * (6 * 60 + pick(17 * 60))), 60);
        a.m_strText = "Reminder " + std::to_string(i);
        if (kind < 20) {
            a.m_bDaily = 1;
            static const int kWeekDays[] = {0x7F, 0x3E, 0x41, 0x2A, 0x14};
            a.m_nWeekDays = kWeekDays[pick(5)];
        } else if (kind < 25) {
            a.m_bTimer = 1;
        }
        a.m_strSound = pick(2) ? "/music/alarm.ogg" : "";
        doc.AddAlarm(a);
    }
}

// A year of simulated time over the 10,000 reminders, as `zorvane-tool simulate`
// runs it; the goal is under 60 s.
void BM_SimulateYear(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ManualClock clock(DateTime(2024, 1, 1, 0, 0, 0));
        CAlarmDoc doc(clock);
        FillYear(doc);
        AlarmSimulation sim(doc, clock, 60);
        state.ResumeTiming();
        sim.Run(DateTime(2024, 1, 1, 0, 0, 0), DateTime(2024, 12, 31, 23, 59, 59));
        benchmark::DoNotOptimize(sim.lines().size());
        state.counters["lines"] = static_cast<double>(sim.lines().size());
    }
    state.counters["goal_s"] = 60;
}

}  // namespace

BENCHMARK(BM_Tick)
    ->ArgsProduct({{0, 10}, {0, 1}})
    ->ArgNames({"due", "walk"})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickAlarm)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"end", "walk"})
    ->Iterations(100)  // each one's untimed set-up costs many ticks
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimulateYear)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

BENCHMARK_MAIN();
