// Saving and loading a large document: 100,000 reminders and 10,000 day notes,
// in memory (the stream alone) and through a real file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "model/alarmdoc.h"
#include "model/codepage.h"
#include "model/documentfile.h"

namespace {

// Pins Now() to one moment so every document built here starts from the same clock reading.
class FixedClock final : public Clock {
public:
    DateTime Now() const override { return DateTime(2024, 5, 15, 10, 0, 0); }
};

const FixedClock kClock;
// Every save and load below goes through this one code page, so the bytes written and the bytes
// read agree.
const CodePage& Cp() {
    return *CodePage::Get(1251);
}

// Texts as people write them: mostly short Latin, some Cyrillic, some paths.
void Fill(CAlarmDoc& doc) {
    const char* texts[] = {
        "Call mother", "Standup meeting in room 4",
        "\u041f\u043e\u0437\u0432\u043e\u043d\u0438\u0442\u044c \u0432\u0440\u0430\u0447\u0443",
        "Take the pills", "Pay the rent before the 5th"};
    // 100,000 reminders. The texts cycle through the five entries, every third is daily (33,334 in
    // all), every fourth has a sound (25,000) and every tenth has a program and notifier (10,000),
    // so the stream mixes short and long records.
    for (int i = 0; i < 100000; ++i) {
        // Starts step by 1/97 of the DateTime's unit, so about 97 reminders share each unit.
        CAlarmLine a(DateTime(45000.0 + i / 97.0), 60);
        a.m_strText = texts[i % 5];
        a.m_bDaily = i % 3 == 0;
        a.m_nWeekDays = 0x3E;
        if (i % 4 == 0) {
            a.m_strSound = "/home/user/Music/wake up.mp3";
        }
        if (i % 10 == 0) {
            a.m_strProgram = "firefox https://example.org/calendar";
            a.m_strNotifier = "Blue";
        }
        doc.AddAlarm(a);
    }
    for (int i = 0; i < 10000; ++i) {
        CDayInfo d(DateTime(40000.0 + i));
        d.m_strText =
            i % 2 ? "Birthday of a friend"
                  : "\u0414\u0435\u043d\u044c \u0440\u043e\u0436\u0434\u0435\u043d\u0438\u044f";
        // Repeat values cycle from 0 to 4 across the 10,000 day notes.
        d.m_nRepeat = i % 5;
        doc.AddDay(d);
    }
}

CAlarmDoc& BigDoc() {
    static CAlarmDoc doc(kClock);
    // The comma expression runs Fill only on the first call, inside the static's one-time
    // initialization. Every benchmark then shares this one filled document.
    static bool filled = (Fill(doc), true);
    (void)filled;
    return doc;
}

void BM_StoreToMemory(benchmark::State& state) {
    CAlarmDoc& doc = BigDoc();
    size_t bytes = 0;
    for (auto _ : state) {
        // Only the serialization is timed. bytes keeps the last output's size for the throughput
        // and file_bytes figures.
        std::string out = DocumentFile::ToBytes(doc, Cp());
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_LoadFromMemory(benchmark::State& state) {
    // Serialized once before the loop, so each iteration times only the parsing into a fresh,
    // empty document.
    const std::string bytes = DocumentFile::ToBytes(BigDoc(), Cp());
    for (auto _ : state) {
        CAlarmDoc doc(kClock);
        if (!DocumentFile::FromBytes(bytes, Cp(), doc, "bench").ok) {
            state.SkipWithError("load failed");
        }
        benchmark::DoNotOptimize(doc.GetAlarmCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

std::string TempPath() {
    // The process id in the name keeps concurrent runs from writing the same file. Save and load
    // both use this one path.
    return (std::filesystem::temp_directory_path() /
            ("zrv-bench-" + std::to_string(::getpid()) + ".alr"))
        .string();
}

// Includes the temporary file, fsync and rename of a safe save.
void BM_SaveFile(benchmark::State& state) {
    CAlarmDoc& doc = BigDoc();
    const std::string path = TempPath();
    for (auto _ : state) {
        if (!DocumentFile::Save(path, Cp(), doc).ok) {
            state.SkipWithError("save failed");
        }
    }
    // The size is read after the loop, from the last save, and the file is then removed so no run
    // leaves it behind.
    const auto size = std::filesystem::file_size(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    std::remove(path.c_str());
}

void BM_LoadFile(benchmark::State& state) {
    const std::string path = TempPath();
    // Written once outside the timed loop. Each iteration then reads the same file into a new
    // document.
    DocumentFile::Save(path, Cp(), BigDoc());
    const auto size = std::filesystem::file_size(path);
    for (auto _ : state) {
        CAlarmDoc doc(kClock);
        if (!DocumentFile::Load(path, Cp(), doc).ok) {
            state.SkipWithError("load failed");
        }
        benchmark::DoNotOptimize(doc.GetAlarmCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_StoreToMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
