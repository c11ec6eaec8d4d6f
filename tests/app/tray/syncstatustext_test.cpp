/*
 * Table-driven tests of SyncStatusText, which turns a SyncStatus and the current time into the
 * tray's one-line sync status in English, Russian and Ukrainian. Each row sets the StringTable
 * language, formats against one fixed "now", and compares the UTF-8 result. The rows fill
 * SyncStatus in order as last success, changes waiting, sign-in refused, offline, failed, and two
 * progress counts. Together they fix which state wins when several hold.
 */
#include "app/tray/syncstatustext.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "strings/stringtable.h"

namespace {

// kNow is later on the same day as kThisMorning and kYesterday falls the evening before, so one
// success shows its time alone ("Synced 10:42 AM") and the other its date too ("Synced 12/13/2026
// 10:05 PM").
const DateTime kNow(2026, 12, 14, 15, 0, 0);
const DateTime kThisMorning(2026, 12, 14, 10, 42, 0);
const DateTime kYesterday(2026, 12, 13, 22, 5, 0);

// One row: its test name, the language to set, the status to format, and the exact expected line.
struct StatusCase {
    const char* name;
    int language;
    SyncStatus status;
    const char* line;  // UTF-8
};

// Cases are named, not dumped byte by byte, in test listings.
void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class SyncStatusTextTest : public ::testing::TestWithParam<StatusCase> {
protected:
    // StringTable is one shared instance, so each row's language is reset to English here; without
    // it a later test would run in whatever language the last row set.
    void TearDown() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }
};

TEST_P(SyncStatusTextTest, SaysHowTheSyncStands) {
    const StatusCase& row = GetParam();
    StringTable::Instance().SetLanguage(row.language);
    // Comparing as std::string checks the UTF-8 bytes exactly, punctuation and spacing included.
    EXPECT_EQ(SyncStatusText(row.status, kNow).toStdString(), row.line);
}

// Short aliases keep each row of the table on one or two lines.
constexpr int kEn = StringTable::kEnglish;
constexpr int kRu = StringTable::kRussian;
constexpr int kUk = StringTable::kUkrainian;

// Rows are named by their `name`, which must therefore be unique and fit gtest's name rules. Among
// the rows: progress wins over 9880 waiting changes; sign-in failure wins even when offline with
// changes waiting; offline wins over failed. Russian takes three forms, 3 and 2 one way, 25
// another, 21 the form of 1; Ukrainian 11 takes the form of 25, not of 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncStatusTextTest,
    ::testing::Values(
        StatusCase{"SyncedToday", kEn, {kThisMorning, 0, false, false}, "Synced 10:42 AM"},
        // A sync under way sending a long first upload says how far it is.
        StatusCase{"Sending",
                   kEn,
                   {std::nullopt, 9880, false, false, false, 120, 10000},
                   "Sending 120 of 10000"},
        StatusCase{
            "SendingRu", kRu, {kThisMorning, 5, false, false, false, 3, 5}, "Отправка: 3 из 5"},
        StatusCase{
            "SendingUk", kUk, {kThisMorning, 5, false, false, false, 3, 5}, "Надсилання: 3 з 5"},
        StatusCase{
            "SyncedTodayRu", kRu, {kThisMorning, 0, false, false}, "Синхронизировано: 10:42"},
        StatusCase{"SyncedTodayUk", kUk, {kThisMorning, 0, false, false}, "Синхронізовано: 10:42"},
        // A success of another day gives its date.
        StatusCase{
            "SyncedYesterday", kEn, {kYesterday, 0, false, false}, "Synced 12/13/2026 10:05 PM"},
        StatusCase{"SyncedYesterdayRu",
                   kRu,
                   {kYesterday, 0, false, false},
                   "Синхронизировано: 13.12.2026 22:05"},
        StatusCase{"SyncedWithOneWaiting",
                   kEn,
                   {kThisMorning, 1, false, false},
                   "Synced 10:42 AM, 1 change waiting"},
        StatusCase{"Offline", kEn, {kThisMorning, 0, false, true}, "Offline"},
        StatusCase{
            "OfflineWaiting", kEn, {kThisMorning, 3, false, true}, "Offline: 3 changes waiting"},
        // The counted word takes its form from the number.
        StatusCase{"OfflineWaitingRuFew",
                   kRu,
                   {std::nullopt, 3, false, true},
                   "Нет связи: в очереди 3 изменения"},
        StatusCase{"OfflineWaitingRuMany",
                   kRu,
                   {std::nullopt, 25, false, true},
                   "Нет связи: в очереди 25 изменений"},
        StatusCase{"OfflineWaitingRuOne",
                   kRu,
                   {std::nullopt, 21, false, true},
                   "Нет связи: в очереди 21 изменение"},
        StatusCase{"OfflineWaitingUk",
                   kUk,
                   {std::nullopt, 3, false, true},
                   "Немає зв'язку: у черзі 3 зміни"},
        StatusCase{"OfflineWaitingUkMany",
                   kUk,
                   {std::nullopt, 11, false, true},
                   "Немає зв'язку: у черзі 11 змін"},
        // A refused sign-in says so whatever else holds.
        StatusCase{"SignInFailed", kEn, {kThisMorning, 3, true, true}, "Sign-in failed"},
        StatusCase{"SignInFailedRu", kRu, {std::nullopt, 0, true, false}, "Не удалось войти"},
        StatusCase{"SignInFailedUk", kUk, {std::nullopt, 0, true, false}, "Не вдалося увійти"},
        // Another failure: the server answered, but not as it should.
        StatusCase{"Failed", kEn, {kThisMorning, 0, false, false, true}, "Sync failed"},
        StatusCase{"FailedWaitingRu",
                   kRu,
                   {kThisMorning, 2, false, false, true},
                   "Ошибка синхронизации: в очереди 2 изменения"},
        StatusCase{
            "OfflineBeforeFailed", kUk, {kThisMorning, 0, false, true, true}, "Немає зв'язку"},
        StatusCase{"NeverSynced", kEn, {std::nullopt, 0, false, false}, "Not synced yet"},
        StatusCase{"NeverSyncedWaitingUk",
                   kUk,
                   {std::nullopt, 2, false, false},
                   "Ще не синхронізовано: у черзі 2 зміни"}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

}  // namespace
