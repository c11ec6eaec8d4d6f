// How the alarm engine's tick grows with the document: for each number of
// reminders given (by default 1,000, 10,000 and 100,000) it times the idle
// tick, the two ticks in which ten reminders fall due at once (the alarm
// starts, then moves to the head of the list), and the two in which those ten
// end (the alarm ends, then the reminders it marked finished are armed
// again), and the idle tick of the walk over every reminder as the earlier
// figure. It ends with a table of each figure beside the one for the fewest
// reminders. The idle tick also counts its heap allocations.
//
//   tick_bench [REMINDERS ...] [--simulate-year] [Google Benchmark flags]
//
// --simulate-year adds `zorvane-tool simulate` over a year of a realistic
// 10,000-reminder document (goal 60 s), which takes minutes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "alarm/alarmengine.h"
#include "alarm/alarmsimulation.h"
#include "alarm/recordinghost.h"
#include "alarm/reminderschedule.h"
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

const DateTime kNoon(2024, 5, 15, 12, 0, 0);
constexpr int kGroups = 60;        // groups of ten due at once, 30 s apart from noon
constexpr int kGroupSpacing = 30;  // seconds
constexpr int kGroupWindow = 10;   // seconds each of them shows

DateTime Noon(int seconds) {
    return kNoon + DateTimeSpan::FromSeconds(seconds);
}

// `count` reminders of every kind spread over the day (half of them behind
// noon), none due between 11:55 and the end of the groups; then the groups of
// ten that fall due at once.
void Fill(CAlarmDoc& doc, int count, bool groups) {
    for (int i = 0; i < count; ++i) {
        int minute = (i * 7) % 1440;
        if (minute >= 11 * 60 + 55 && minute < 12 * 60 + 35) {
            minute -= 60;  // keep the due ones to the groups
        }
        CAlarmLine a(DateTime(2024, 5, 15, minute / 60, minute % 60, 0), 60);
        a.m_strText = "Reminder number " + std::to_string(i);
        a.m_bDaily = i % 3 == 0;
        a.m_bTimer = i % 3 == 1;
        if (i % 5 == 0) {
            a.m_strSticker = "Note";
        }
        doc.AddAlarm(a);
    }
    for (int g = 0; groups && g < kGroups; ++g) {
        for (int i = 0; i < 10; ++i) {
            CAlarmLine a(Noon(g * kGroupSpacing), kGroupWindow);
            a.m_strText = "Due " + std::to_string(g) + "." + std::to_string(i);
            doc.AddAlarm(a);
        }
    }
    for (int i = 0; i < 20; ++i) {
        CDayInfo d(DateTime(2024, 1, 1 + i));
        d.m_strText = "Note";
        d.m_nRepeat = CDayInfo::Monthly;
        doc.AddDay(d);
    }
}

// The engine over a document, ticked as the program does: a tick for each
// second that can change something, the quiet ones counted at once.
struct Program {
    Program(int count, bool groups, bool walk) {
        Fill(doc, count, groups);
        engine.SetWalkEveryReminder(walk);
        clock.Set(Noon(-120));
        engine.OnTimer();
    }
    void TickAt(const DateTime& at) {
        clock.Set(at);
        engine.OnTimer();
    }
    // Brings the engine to just before `at`, ticking only where it must.
    void RunUpTo(const DateTime& at) {
        const int64_t target = ReminderSchedule::SecondOf(at);
        for (int64_t now = ReminderSchedule::SecondOf(clock.Now()); now + 1 < target;) {
            const int64_t changing = ReminderSchedule::SecondOf(engine.NextChangingTick());
            const int64_t next = std::min(changing, target - 1);
            if (next > now + 1) {
                engine.PassQuietTicks(ReminderSchedule::MomentOf(next - 1));
            }
            TickAt(ReminderSchedule::MomentOf(next));
            now = next;
        }
    }
    // Times two ticks from `at` on.
    double TwoTicks(const DateTime& at) {
        const auto start = std::chrono::steady_clock::now();
        TickAt(at);
        TickAt(at + DateTimeSpan::FromSeconds(1));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    ManualClock clock;
    CAlarmDoc doc{clock};
    RecordingHost host;
    AlarmEngine engine{doc, clock, host};
};

// An idle tick: the seconds of a stretch where nothing is due, 11:56 to
// 12:29, over and over (setting the clock back to its start places every
// reminder again; that tick is not timed).
void BM_IdleTick(benchmark::State& state, int count, bool walk) {
    constexpr int kStretch = 2000;
    Program p(count, false, walk);
    p.host.SetStickerSkins({"Note"});
    int second = 0;
    long allocations = 0;
    for (auto _ : state) {
        if (second % kStretch == 0) {
            state.PauseTiming();
            p.TickAt(Noon(-240));
            ++second;
            state.ResumeTiming();
        }
        p.clock.Set(Noon(-240 + second++ % kStretch));
        const long before = g_allocations.load();
        p.engine.OnTimer();
        allocations += g_allocations.load() - before;
    }
    state.counters["allocs_per_tick"] = benchmark::Counter(static_cast<double>(allocations) /
                                                           static_cast<double>(state.iterations()));
    state.counters["showing"] = p.engine.IsAlarmInProgress() ? 1 : 0;
}

// Ten falling due at once (`ending` false) or their ending, a group after
// another: only the two ticks are timed.
void BM_TenAlarms(benchmark::State& state, int count, bool ending) {
    Program p(count, true, false);
    int group = 0;
    for (auto _ : state) {
        if (group == kGroups) {
            state.SkipWithError("more iterations than groups of reminders");
            break;
        }
        const DateTime start = Noon(group++ * kGroupSpacing);
        const DateTime at = ending ? start + DateTimeSpan::FromSeconds(kGroupWindow + 1) : start;
        p.RunUpTo(at);
        const bool wasShowing = p.engine.IsAlarmShowing();
        state.SetIterationTime(p.TwoTicks(at));
        if (wasShowing != ending || p.engine.IsAlarmShowing() == ending) {
            state.SkipWithError("the timed ticks did not start or end the alarm");
            break;
        }
    }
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

// The console's report, with the medians kept for the table at the end.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    explicit GrowthReporter(bool color) : ConsoleReporter(color ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> medians;  // microseconds
};

const char* const kFigures[][2] = {
    {"idle tick", "BM_IdleTick_schedule"},
    {"ten start (2 ticks)", "BM_TenAlarms_start"},
    {"ten end (2 ticks)", "BM_TenAlarms_end"},
    {"walk, idle tick", "BM_IdleTick_walk"},
};

void PrintGrowth(const GrowthReporter& reporter, const std::vector<int>& counts) {
    std::printf("\nMedian microseconds, and x the figure for %d reminders:\n", counts.front());
    std::printf("%-22s", "reminders");
    for (const int n : counts) {
        std::printf("%22d", n);
    }
    std::printf("\n");
    for (const auto& [label, name] : kFigures) {
        std::printf("%-22s", label);
        const auto first =
            reporter.medians.find(std::string(name) + "/" + std::to_string(counts.front()));
        for (const int n : counts) {
            const auto it = reporter.medians.find(std::string(name) + "/" + std::to_string(n));
            if (it == reporter.medians.end()) {
                std::printf("%22s", "-");
            } else if (first == reporter.medians.end() || first->second <= 0) {
                std::printf("%15.2f      ", it->second);
            } else {
                std::printf("%12.2f (x%5.1f)", it->second, it->second / first->second);
            }
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Our own arguments first: the numbers of reminders and the year.
    std::vector<int> counts;
    bool year = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const long n = std::strtol(argv[i], &end, 10);
        if (end != argv[i] && *end == '\0') {
            if (n < 1 || n > 10000000) {
                std::fprintf(stderr, "tick_bench: %s reminders is out of range (1 to 10000000)\n",
                             argv[i]);
                return 2;
            }
            counts.push_back(static_cast<int>(n));
        } else if (std::strcmp(argv[i], "--simulate-year") == 0) {
            year = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (counts.empty()) {
        counts = {1000, 10000, 100000};
    }
    for (const int n : counts) {
        const std::string arg = "/" + std::to_string(n);
        benchmark::RegisterBenchmark(("BM_IdleTick_schedule" + arg).c_str(), BM_IdleTick, n, false)
            ->MinTime(0.05)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_TenAlarms_start" + arg).c_str(), BM_TenAlarms, n, false)
            ->Iterations(kGroups / 3)
            ->Repetitions(3)
            ->UseManualTime()
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_TenAlarms_end" + arg).c_str(), BM_TenAlarms, n, true)
            ->Iterations(kGroups / 3)
            ->Repetitions(3)
            ->UseManualTime()
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_IdleTick_walk" + arg).c_str(), BM_IdleTick, n, true)
            ->MinTime(0.05)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
    }
    if (year) {
        benchmark::RegisterBenchmark("BM_SimulateYear", BM_SimulateYear)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
    }
    int benchArgc = static_cast<int>(rest.size());
    benchmark::Initialize(&benchArgc, rest.data());
    if (benchmark::ReportUnrecognizedArguments(benchArgc, rest.data())) {
        return 2;
    }
    GrowthReporter reporter(isatty(STDOUT_FILENO) != 0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintGrowth(reporter, counts);
    benchmark::Shutdown();
    return 0;
}
