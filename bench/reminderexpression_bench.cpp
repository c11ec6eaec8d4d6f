// How reading a one-line reminder grows with the line: lines of 1,000 to
// 100,000 words made of one phrase said again and again (each kind of list
// the reader follows: weekdays, lengths of time, times, days of the month,
// numbers in words) and of words drawn from all of them. Google Benchmark
// fits the growth; it is to stay linear (O(N)), and each word to take about
// the same time whatever the phrase.
//
//   reminderexpression_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "model/reminderexpression.h"

namespace {

const char* const kPhrases[] = {
    "monday and ",
    "in 1 min and ",
    "every monday and thursday ",
    "at 9 ",
    "the 5th ",
    "twenty five ",
    "9:30 ",
    "tomorrow morning ",
    "в половине ",
    "каждый будний день ",
};

std::string Repeated(const std::string& phrase, int64_t words) {
    std::string line;
    int64_t count = 0;
    while (count < words) {
        line += phrase;
        for (char c : phrase) {
            count += c == ' ';
        }
    }
    return line;
}

std::string Mixed(int64_t words) {
    std::vector<std::string> vocabulary;
    for (const char* phrase : kPhrases) {
        std::string word;
        for (const char* p = phrase; *p != '\0'; ++p) {
            if (*p == ' ') {
                vocabulary.push_back(word);
                word.clear();
            } else {
                word += *p;
            }
        }
    }
    std::mt19937 random(7);
    std::string line;
    for (int64_t i = 0; i < words; ++i) {
        line += vocabulary[random() % vocabulary.size()] + ' ';
    }
    return line;
}

void Read(benchmark::State& state, const std::string& line) {
    const DateTime now(2026, 3, 11, 10, 15, 42);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseReminderExpression(line, now, 2));
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(line.size()));
}

void BM_Repeated(benchmark::State& state, const char* phrase) {
    Read(state, Repeated(phrase, state.range(0)));
}

void BM_Mixed(benchmark::State& state) {
    Read(state, Mixed(state.range(0)));
}

}  // namespace

BENCHMARK_CAPTURE(BM_Repeated, weekdays, "monday and ")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity();
BENCHMARK_CAPTURE(BM_Repeated, lengths, "in 1 min and ")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity();
BENCHMARK_CAPTURE(BM_Repeated, rules, "every monday and thursday ")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity();
BENCHMARK_CAPTURE(BM_Repeated, times, "at 9 ")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity();
BENCHMARK_CAPTURE(BM_Repeated, days_of_month, "the 5th ")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity();
BENCHMARK_CAPTURE(BM_Repeated, numbers_in_words, "twenty five ")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity();
BENCHMARK_CAPTURE(BM_Repeated, clock_times, "9:30 ")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity();
BENCHMARK_CAPTURE(BM_Repeated, parts_of_the_day, "tomorrow morning ")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity();
BENCHMARK(BM_Mixed)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

BENCHMARK_MAIN();
