// Phrases as people type them into the quick-add line, in each language:
// what each reads as, and the ones that must be refused rather than guessed.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "model/reminderexpression.h"
#include "reminderparseline.h"

namespace {

using reminderlines::Line;

// Wednesday 11 March 2026, a second-exact moment of the morning.
const char kWednesday[] = "2026-03-11T10:15:42";

// What the interface language brings: the first day of the week (1 Sunday,
// 2 Monday), the order of a date written with slashes, the clock.
struct Language {
    const char* name;
    int firstDayOfWeek;
    // Passed on to ParseReminderExpression. Its first member sets how a slash date is read. The
    // second is true only for English, whose rows read an early hour such as 4:30 as the
    // afternoon.
    ReminderLocale locale;
};
// English weeks begin on Sunday (1), so next week seen from Wednesday 11 March is 15 to 21 March.
// A slash date puts the month first.
const Language kEnglish{"English", 1, {NumericDateOrder::MonthFirst, true}};
// Russian and Ukrainian share one setup: weeks from Monday, the day first in a slash date, and a
// clock that reads hours as written.
const Language kRussian{"Russian", 2, {NumericDateOrder::DayFirst, false}};
const Language kUkrainian{"Ukrainian", 2, {NumericDateOrder::DayFirst, false}};

struct Phrase {
    const char* input;
    const char* expected;
    const char* now = kWednesday;
};

// Unlike ExpectAll in reminderexpression_test.cpp, this passes the language's locale as a fourth
// argument. Under the English locale, every day 2:30 gives 14:30, while the three-argument call
// there gives 02:30.
void ExpectPhrases(const Language& language, std::initializer_list<Phrase> phrases) {
    for (const Phrase& p : phrases) {
        const DateTime now = DateTime::FromIso(p.now);
        ASSERT_TRUE(now.IsValid()) << p.now;
        const ReminderParse parse =
            ParseReminderExpression(p.input, now, language.firstDayOfWeek, language.locale);
        // The language name in the failure text tells which table a row came from, since every
        // table uses this one helper.
        EXPECT_EQ(Line(parse), p.expected)
            << language.name << ": \"" << p.input << "\" at " << p.now;
    }
}

// English rows run with now at 10:15:42 on Wednesday 11 March. Lead-ins such as remind me to or
// please remind me to are dropped from the message. Parts of the day stand for fixed hours:
// morning 9, afternoon 15, evening and tonight 19. A day of the month already past moves to the
// next month, so the 5th gives 5 April while the 25th stays in March with now's time of day.
TEST(ReminderPhrases, English) {
    // Numbers spelled out are read (twenty-five, an hour and a half), and so are common
    // misspellings of tomorrow. An hour said alone from 1 to 5 is in the afternoon and from 9 to
    // 12 in the morning, so at 3 is 15:00, and at 10 is tomorrow's 10:00 because today's has
    // passed. Parts of the expression may stand apart, and the words between them join the
    // message: call the plumber tomorrow at 9 about the sink keeps call the plumber about the
    // sink.
    ExpectPhrases(
        kEnglish,
        {
            {"remind me to call mom tomorrow at 5pm", "once 2026-03-12T17:00:00|call mom"},
            {"Remind me in 20 minutes to check the oven",
             "once 2026-03-11T10:35:42|check the oven"},
            {"remind me to take out the trash tonight",
             "once 2026-03-11T19:00:00|take out the trash"},
            {"please remind me to pay the phone bill on the 25th",
             "once 2026-03-25T10:15:42|pay the phone bill"},
            {"remind me at 3pm to pick up the kids", "once 2026-03-11T15:00:00|pick up the kids"},
            {"tomorrow morning gym", "once 2026-03-12T09:00:00|gym"},
            {"gym tomorrow morning", "once 2026-03-12T09:00:00|gym"},
            {"this afternoon call the bank", "once 2026-03-11T15:00:00|call the bank"},
            {"call the bank this evening", "once 2026-03-11T19:00:00|call the bank"},
            {"tomorrow afternoon pick up dry cleaning",
             "once 2026-03-12T15:00:00|pick up dry cleaning"},
            {"tonight at 8 movie", "once 2026-03-11T20:00:00|movie"},
            {"movie at 8 tonight", "once 2026-03-11T20:00:00|movie"},
            {"at 7 tonight book club", "once 2026-03-11T19:00:00|book club"},
            {"tomorrow evening at 10 call dad", "once 2026-03-12T22:00:00|call dad"},
            {"friday evening dinner with Anna", "once 2026-03-13T19:00:00|dinner with Anna"},
            // The morning has passed today: tomorrow's.
            {"water plants in the morning", "once 2026-03-12T09:00:00|water plants"},
            {"tomorrow at 8 in the morning flight", "once 2026-03-12T08:00:00|flight"},
            {"tomorrow noon lunch with Sam", "once 2026-03-12T12:00:00|lunch with Sam"},
            {"deploy at midnight", "once 2026-03-12T00:00:00|deploy"},
            {"midnight tonight backups", "once 2026-03-12T00:00:00|backups"},
            {"twelve noon lunch", "once 2026-03-11T12:00:00|lunch"},
            {"buy christmas gifts tomorrow at 5pm", "once 2026-03-12T17:00:00|buy christmas gifts"},
            {"thu 17:00 dentist", "once 2026-03-12T17:00:00|dentist"},
            {"sat 10am farmers market", "once 2026-03-14T10:00:00|farmers market"},
            {"Fri 6pm drinks", "once 2026-03-13T18:00:00|drinks"},
            {"wednesday 11:30 review", "once 2026-03-11T11:30:00|review"},
            {"dinner this saturday at 7pm", "once 2026-03-14T19:00:00|dinner"},
            {"call grandma on sunday at 4pm", "once 2026-03-15T16:00:00|call grandma"},
            {"meeting with John on friday at 3pm", "once 2026-03-13T15:00:00|meeting with John"},
            {"3/15 2pm taxes", "once 2026-03-15T14:00:00|taxes"},
            {"on 3/20 at 2:30pm", "once 2026-03-20T14:30:00|"},
            {"12/25 at 10am gifts", "once 2026-12-25T10:00:00|gifts"},
            {"march 20 at 11am vet", "once 2026-03-20T11:00:00|vet"},
            {"on the fifth at 4pm haircut", "once 2026-04-05T16:00:00|haircut"},
            {"march twenty-first at 10am brunch", "once 2026-03-21T10:00:00|brunch"},
            {"meeting on the fifth floor at 9",
             "once 2026-03-12T09:00:00|meeting on the fifth floor"},
            {"pay rent on the 20th", "once 2026-03-20T10:15:42|pay rent"},
            // The 5th of this month has passed.
            {"on the 5th at 9 haircut", "once 2026-04-05T09:00:00|haircut"},
            {"friday the 13th at 9 party", "once 2026-03-13T09:00:00|party"},
            {"stretch in 1.5 hours", "once 2026-03-11T11:45:42|stretch"},
            {"in twenty minutes tea", "once 2026-03-11T10:35:42|tea"},
            {"in twenty-five minutes call back", "once 2026-03-11T10:40:42|call back"},
            {"in forty five mins pasta", "once 2026-03-11T11:00:42|pasta"},
            {"in an hour and a half check laundry", "once 2026-03-11T11:45:42|check laundry"},
            {"2 hours from now call Bob", "once 2026-03-11T12:15:42|call Bob"},
            {"renew passport in a month", "once 2026-04-11T10:15:42|renew passport"},
            {"in 3 days at noon", "once 2026-03-14T12:00:00|"},
            {"tmrw 9am dentist", "once 2026-03-12T09:00:00|dentist"},
            {"tomorow at 10 meeting", "once 2026-03-12T10:00:00|meeting"},
            {"at seven thirty pm yoga", "once 2026-03-11T19:30:00|yoga"},
            {"half past five pm pick up kids", "once 2026-03-11T17:30:00|pick up kids"},
            // An hour from 1 to 5 said alone is in the afternoon, 9 to 12 in
            // the morning.
            {"meeting at 3", "once 2026-03-11T15:00:00|meeting"},
            {"tomorrow at 2 call the school", "once 2026-03-12T14:00:00|call the school"},
            {"half past four pick up kids", "once 2026-03-11T16:30:00|pick up kids"},
            {"at 10 standup", "once 2026-03-12T10:00:00|standup"},
            {"quarter to six pm leave office", "once 2026-03-11T17:45:00|leave office"},
            {"at 11:45 am standup", "once 2026-03-11T11:45:00|standup"},
            {"call at 5 sharp", "once 2026-03-11T17:00:00|call"},
            // Weeks begin on Sunday in English: next week is 15 to 21 March.
            {"next friday pay bills", "once 2026-03-20T10:15:42|pay bills"},
            {"dentist next tuesday 10:30", "once 2026-03-17T10:30:00|dentist"},
            {"tuesday next week at 11am dentist", "once 2026-03-17T11:00:00|dentist"},
            {"submit the report by friday", "once 2026-03-13T10:15:42|submit the report"},
            // Parts apart make one moment; what lies between is the message.
            {"tomorrow call mom at 5pm", "once 2026-03-12T17:00:00|call mom"},
            {"call the plumber tomorrow at 9 about the sink",
             "once 2026-03-12T09:00:00|call the plumber about the sink"},
            // Words that only look like a day stay in the message.
            {"meeting on the 3rd floor at 9", "once 2026-03-12T09:00:00|meeting on the 3rd floor"},
            {"watch episode 2 of season 4 at 9",
             "once 2026-03-12T09:00:00|watch episode 2 of season 4"},
            {"call may about the trip at 5pm", "once 2026-03-11T17:00:00|call may about the trip"},
            {"tomorrow 9:00 prepare for monday", "once 2026-03-12T09:00:00|prepare for monday"},
            {"every weekday at 7:30 standup", "daily 07:30:00 Mon,Tue,Wed,Thu,Fri|standup"},
            {"every monday and thursday at 7pm gym", "daily 19:00:00 Mon,Thu|gym"},
            {"every morning at 7 meds", "daily 07:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|meds"},
            {"every evening take pills", "daily 19:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|take pills"},
            {"every day at 10pm journal", "daily 22:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|journal"},
            {"mon-fri 9:00 standup", "daily 09:00:00 Mon,Tue,Wed,Thu,Fri|standup"},
            {"every weekday morning check mail", "daily 09:00:00 Mon,Tue,Wed,Thu,Fri|check mail"},
            {"timer 10 min eggs", "timer 600|eggs"},
            {"timer 1.5 hours", "timer 5400|"},
        });
}

// Refusals quote the words at fault rather than guess: anything in the past, repeats other than by
// weekday, ranges such as 9-11, and holidays. Tonight is past from 20:00 because it stands for
// 19:00.
TEST(ReminderPhrases, EnglishRefusals) {
    // With no time found anywhere, the kind is no-time and the whole line is quoted, as in every 2
    // hours drink water. Once a time is present, only the part that cannot be read is quoted, as
    // every 2. An hour alone from 6 to 8 is refused as ambiguous, even inside a daily rule.
    ExpectPhrases(kEnglish,
                  {
                      {"yesterday at 9", "error past [yesterday]"},
                      {"last friday at 3pm report", "error past [last friday]"},
                      {"3 days ago", "error past [3 days ago]"},
                      {"tonight", "error past [tonight]", "2026-03-11T20:00:00"},
                      {"every other day at 9 water", "error unreadable [every other]"},
                      {"every 2 hours drink water", "error no-time [every 2 hours drink water]"},
                      {"every 2 hours from 9:00 drink water", "error unreadable [every 2]"},
                      {"weekly report friday at 10", "error unreadable [weekly report]"},
                      {"every day except sunday at 9", "error unreadable [except]"},
                      {"clean garage this weekend at 10", "error unreadable [this weekend]"},
                      {"dentist next month at 10", "error unreadable [next month]"},
                      {"this weekend clean garage", "error no-time [this weekend clean garage]"},
                      {"every friday", "error needs-time [every friday]"},
                      {"on the 32nd at 9", "error no-such-date [on the 32nd]"},
                      {"3/45 2pm", "error unreadable [3/45]"},
                      {"morning run tomorrow", "error unreadable [morning]"},
                      {"tomorrow 5 call mom", "error unreadable [tomorrow 5]"},
                      {"monday 9-11 workshop", "error unreadable [monday 9-11]"},
                      {"tomorrow work from 9 to 5", "error unreadable [from 9]"},
                      {"tomorrow 9:30-10:00 meeting", "error unreadable [9:30-10:00]"},
                      {"tonight at 9am", "error conflict [tonight] [at 9am]"},
                      {"remind me", "error no-time [remind me]"},
                      {"pay 12.50 for lunch at 1pm", "error unreadable [12.50]"},
                      {"christmas party at 7pm", "error unreadable [christmas]"},
                      {"in april renew passport at 10", "error unreadable [in april]"},
                      {"new year's eve at 10pm", "error unreadable [new year's]"},
                      // From 6 to 8 an hour alone may be morning or evening.
                      {"dinner at 7", "error ambiguous [at 7]"},
                      {"wake up at 6 tomorrow", "error ambiguous [at 6]"},
                      {"every day at 8 walk the dog", "error ambiguous [at 8]"},
                  });
}

// Russian rows read with weeks from Monday and a 24-hour clock, yet an hour said alone from 1 to 5
// is still put in the afternoon, so в 5 is 17:00. Numbers may be words, or a decimal with a comma:
// 1,5 часа is 90 minutes, which gives 11:45:42. A day of the month may carry числа or -го.
TEST(ReminderPhrases, Russian) {
    // Misspelled forms such as чрез and завтро are read. По утрам without an hour becomes a daily
    // rule at 9:00, the hour for morning. In выпить в 2 раза больше воды в 10:00 the first в 2
    // stays in the message, and в 10:00 gives the time.
    ExpectPhrases(
        kRussian,
        {
            {"напомни завтра в 9 позвонить маме", "once 2026-03-12T09:00:00|позвонить маме"},
            {"напомни мне через 20 минут выключить плиту",
             "once 2026-03-11T10:35:42|выключить плиту"},
            {"Напомни в 5 вечера забрать детей", "once 2026-03-11T17:00:00|забрать детей"},
            {"напомнить оплатить счёт 25 марта", "once 2026-03-25T10:15:42|оплатить счёт"},
            {"завтра утром спортзал", "once 2026-03-12T09:00:00|спортзал"},
            {"сегодня вечером кино", "once 2026-03-11T19:00:00|кино"},
            {"вечером позвонить бабушке", "once 2026-03-11T19:00:00|позвонить бабушке"},
            {"днём купить хлеб", "once 2026-03-11T15:00:00|купить хлеб"},
            {"завтра вечером в 8 ужин", "once 2026-03-12T20:00:00|ужин"},
            {"в пятницу вечером бар", "once 2026-03-13T19:00:00|бар"},
            {"в понедельник утром планёрка", "once 2026-03-16T09:00:00|планёрка"},
            {"послезавтра утром к врачу", "once 2026-03-13T09:00:00|к врачу"},
            {"в обед позвонить в банк", "once 2026-03-11T13:00:00|позвонить в банк"},
            {"в 11 вечера таблетки", "once 2026-03-11T23:00:00|таблетки"},
            {"в 10 ночи прогулка с собакой", "once 2026-03-11T22:00:00|прогулка с собакой"},
            {"в полночь выключить компьютер", "once 2026-03-12T00:00:00|выключить компьютер"},
            {"в 9 утра завтра планёрка", "once 2026-03-12T09:00:00|планёрка"},
            // 10:00 has passed today.
            {"к 10 утра отчёт", "once 2026-03-12T10:00:00|отчёт"},
            {"в субботу в 10 утра рынок", "once 2026-03-14T10:00:00|рынок"},
            {"завтра в семь вечера ужин", "once 2026-03-12T19:00:00|ужин"},
            {"в половине десятого завтра будильник", "once 2026-03-12T09:30:00|будильник"},
            // An hour from 1 to 5 said alone is in the afternoon.
            {"в 5 забрать детей", "once 2026-03-11T17:00:00|забрать детей"},
            {"завтра в 3 созвон", "once 2026-03-12T15:00:00|созвон"},
            {"завтра 10.30 стоматолог", "once 2026-03-12T10:30:00|стоматолог"},
            {"сегодня в 15:30 созвон", "once 2026-03-11T15:30:00|созвон"},
            {"позвонить маме завтра в 17:00", "once 2026-03-12T17:00:00|позвонить маме"},
            {"пт 18:00 пятничный созвон", "once 2026-03-13T18:00:00|пятничный созвон"},
            {"в следующую пятницу в 19:00 театр", "once 2026-03-20T19:00:00|театр"},
            {"на следующей неделе во вторник в 10:00 врач", "once 2026-03-17T10:00:00|врач"},
            {"сдать отчёт до 5 вечера", "once 2026-03-11T17:00:00|сдать отчёт"},
            {"выпить в 2 раза больше воды в 10:00",
             "once 2026-03-12T10:00:00|выпить в 2 раза больше воды"},
            {"20 числа в 10:00 оплатить квартиру", "once 2026-03-20T10:00:00|оплатить квартиру"},
            {"20-го заплатить за интернет", "once 2026-03-20T10:15:42|заплатить за интернет"},
            {"5-го числа в 9 стрижка", "once 2026-04-05T09:00:00|стрижка"},
            {"15.03 в 14:00 налоги", "once 2026-03-15T14:00:00|налоги"},
            {"пятнадцатого марта в 14:00 налоги", "once 2026-03-15T14:00:00|налоги"},
            {"двадцать первого числа в 10 утра", "once 2026-03-21T10:00:00|"},
            {"через 1,5 часа забрать посылку", "once 2026-03-11T11:45:42|забрать посылку"},
            {"через полтора часа выйти", "once 2026-03-11T11:45:42|выйти"},
            {"через двадцать минут чай", "once 2026-03-11T10:35:42|чай"},
            {"через пять минут проверить духовку", "once 2026-03-11T10:20:42|проверить духовку"},
            {"через двадцать пять минут", "once 2026-03-11T10:40:42|"},
            {"чрез 10 минут", "once 2026-03-11T10:25:42|"},
            {"завтро в 10 встреча", "once 2026-03-12T10:00:00|встреча"},
            {"через 2 дня в 10:00 анализы", "once 2026-03-13T10:00:00|анализы"},
            {"через неделю в 12:00 отчёт", "once 2026-03-18T12:00:00|отчёт"},
            {"продлить паспорт через месяц", "once 2026-04-11T10:15:42|продлить паспорт"},
            {"каждый будний день в 8:00 зарядка", "daily 08:00:00 Mon,Tue,Wed,Thu,Fri|зарядка"},
            {"с понедельника по пятницу в 9 планёрка",
             "daily 09:00:00 Mon,Tue,Wed,Thu,Fri|планёрка"},
            {"по вторникам и четвергам в 18:30 бассейн", "daily 18:30:00 Tue,Thu|бассейн"},
            {"каждое утро в 7 витамины", "daily 07:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|витамины"},
            {"каждый вечер в 22:00 таблетки",
             "daily 22:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|таблетки"},
            {"по утрам зарядка", "daily 09:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|зарядка"},
            {"ежедневно в 21:00 дневник", "daily 21:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|дневник"},
            {"таймер на 15 минут", "timer 900|"},
        });
}

// Past days and offsets are refused as past. Months and periods such as на выходных with an hour,
// or в марте, are unreadable. В 12 вечера has no valid hour.
TEST(ReminderPhrases, RussianRefusals) {
    // В 8 and в половине восьмого fall in the 6 to 8 range, where morning and evening are both
    // possible, so they are refused as ambiguous. Сегодня утром is past because morning means 9:00
    // and now is 10:15.
    ExpectPhrases(kRussian,
                  {
                      {"вчера в 9", "error past [вчера]"},
                      {"позавчера в 10 встреча", "error past [позавчера]"},
                      {"3 дня назад", "error past [3 дня назад]"},
                      {"в прошлую пятницу", "error past [в прошлую пятницу]"},
                      {"на выходных уборка", "error no-time [на выходных уборка]"},
                      {"на выходных в 10 уборка", "error unreadable [выходных]"},
                      {"каждый месяц 1 числа в 10", "error unreadable [каждый месяц]"},
                      {"ежемесячно 5 числа в 10", "error unreadable [ежемесячно]"},
                      {"в следующем месяце в 10 к врачу", "error unreadable [следующем месяце]"},
                      {"каждый день кроме воскресенья в 9", "error unreadable [кроме]"},
                      {"в 12 вечера", "error no-such-time [в 12 вечера]"},
                      {"31 апреля", "error no-such-date [31 апреля]"},
                      {"в 8 ужин", "error ambiguous [в 8]"},
                      {"на новый год в 12 салют", "error unreadable [новый год]"},
                      {"в марте в 10 позвонить", "error unreadable [марте]"},
                      {"в половине восьмого", "error ambiguous [в половине восьмого]"},
                      {"через пару минут чай", "error no-time [через пару минут чай]"},
                      {"сегодня утром пробежка", "error past [сегодня утром]"},
                  });
}

// Ukrainian rows mirror the Russian ones, with weeks from Monday. They read ordinal hours in words
// (о сьомій вечора is 19:00, о п'ятій alone is 17:00), the half-hour form о пів на десяту as 9:30,
// and single words for repeats such as щобудня and щоранку.
TEST(ReminderPhrases, Ukrainian) {
    // The Russian-looking forms пт and пятниця are read here too. In поїздка на південь завтра о
    // 9, на південь stays in the message.
    ExpectPhrases(
        kUkrainian,
        {
            {"нагадай завтра о 9 зателефонувати мамі",
             "once 2026-03-12T09:00:00|зателефонувати мамі"},
            {"нагадай мені через 20 хвилин вимкнути плиту",
             "once 2026-03-11T10:35:42|вимкнути плиту"},
            {"нагадай о 17:00 забрати дітей", "once 2026-03-11T17:00:00|забрати дітей"},
            {"завтра вранці спортзал", "once 2026-03-12T09:00:00|спортзал"},
            {"сьогодні ввечері кіно", "once 2026-03-11T19:00:00|кіно"},
            {"увечері подзвонити бабусі", "once 2026-03-11T19:00:00|подзвонити бабусі"},
            {"вдень купити хліб", "once 2026-03-11T15:00:00|купити хліб"},
            {"в обід подзвонити", "once 2026-03-11T13:00:00|подзвонити"},
            {"рівно о 12 нарада", "once 2026-03-11T12:00:00|нарада"},
            {"поїздка на південь завтра о 9", "once 2026-03-12T09:00:00|поїздка на південь"},
            {"у п'ятницю ввечері бар", "once 2026-03-13T19:00:00|бар"},
            {"у понеділок вранці планування", "once 2026-03-16T09:00:00|планування"},
            {"післязавтра вранці до лікаря", "once 2026-03-13T09:00:00|до лікаря"},
            {"завтра ввечері о 8 вечеря", "once 2026-03-12T20:00:00|вечеря"},
            {"о 10 вечора ліки", "once 2026-03-11T22:00:00|ліки"},
            {"о сьомій вечора вечеря", "once 2026-03-11T19:00:00|вечеря"},
            {"завтра о пів на десяту будильник", "once 2026-03-12T09:30:00|будильник"},
            {"о 4 забрати дітей", "once 2026-03-11T16:00:00|забрати дітей"},
            {"о п'ятій зустріч", "once 2026-03-11T17:00:00|зустріч"},
            {"опівночі вимкнути комп'ютер", "once 2026-03-12T00:00:00|вимкнути комп'ютер"},
            {"у суботу о 10 ранку ринок", "once 2026-03-14T10:00:00|ринок"},
            {"сьогодні о 15:30 дзвінок", "once 2026-03-11T15:30:00|дзвінок"},
            {"пт 18:00 созвон", "once 2026-03-13T18:00:00|созвон"},
            {"пятниця 18:00 зустріч", "once 2026-03-13T18:00:00|зустріч"},
            {"наступної п'ятниці о 19:00 театр", "once 2026-03-20T19:00:00|театр"},
            {"20 числа о 10:00 сплатити за квартиру",
             "once 2026-03-20T10:00:00|сплатити за квартиру"},
            {"20-го сплатити інтернет", "once 2026-03-20T10:15:42|сплатити інтернет"},
            {"п'ятнадцятого березня о 14:00 податки", "once 2026-03-15T14:00:00|податки"},
            {"через 1,5 години забрати посилку", "once 2026-03-11T11:45:42|забрати посилку"},
            {"за півтори години вийти", "once 2026-03-11T11:45:42|вийти"},
            {"за двадцять хвилин чай", "once 2026-03-11T10:35:42|чай"},
            {"за п'ять хвилин вихід", "once 2026-03-11T10:20:42|вихід"},
            {"через два дні о 10:00 аналізи", "once 2026-03-13T10:00:00|аналізи"},
            {"через тиждень о 12:00 звіт", "once 2026-03-18T12:00:00|звіт"},
            {"продовжити паспорт через місяць", "once 2026-04-11T10:15:42|продовжити паспорт"},
            {"щобудня о 7:30 зарядка", "daily 07:30:00 Mon,Tue,Wed,Thu,Fri|зарядка"},
            {"кожного буднього дня о 8:00 пробіжка", "daily 08:00:00 Mon,Tue,Wed,Thu,Fri|пробіжка"},
            {"з понеділка по п'ятницю о 9 нарада", "daily 09:00:00 Mon,Tue,Wed,Thu,Fri|нарада"},
            {"щовівторка і щочетверга о 18:30 басейн", "daily 18:30:00 Tue,Thu|басейн"},
            {"щоранку о 7 вітаміни", "daily 07:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|вітаміни"},
            {"щовечора о 22:00 таблетки", "daily 22:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|таблетки"},
            {"щодня о 21:00 щоденник", "daily 21:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|щоденник"},
            {"таймер на 15 хвилин", "timer 900|"},
        });
}

// These refusals match the Russian ones. Past days and offsets are past, months and unknown
// periods are unreadable, and о 12 вечора has no valid hour. An hour alone from 6 to 8 is
// ambiguous, even with завтра.
TEST(ReminderPhrases, UkrainianRefusals) {
    // За тиждень до відпустки is refused as unreadable with all four words quoted, while за
    // тиждень alone reads as a week from now.
    ExpectPhrases(kUkrainian,
                  {
                      {"вчора о 9", "error past [вчора]"},
                      {"позавчора", "error past [позавчора]"},
                      {"3 дні тому", "error past [3 дні тому]"},
                      {"минулої п'ятниці", "error past [минулої п'ятниці]"},
                      {"на вихідних прибирання", "error no-time [на вихідних прибирання]"},
                      {"на вихідних о 10 прибирання", "error unreadable [вихідних]"},
                      {"щомісяця 1 числа о 10", "error unreadable [щомісяця]"},
                      {"наступного місяця о 10", "error unreadable [наступного місяця]"},
                      {"щодня крім неділі о 9", "error unreadable [крім]"},
                      {"о 12 вечора", "error no-such-time [о 12 вечора]"},
                      {"31 квітня", "error no-such-date [31 квітня]"},
                      {"за тиждень до відпустки", "error unreadable [за тиждень до відпустки]"},
                      {"у квітні о 10 техогляд", "error unreadable [квітні]"},
                      {"о сьомій вечеря", "error ambiguous [о сьомій]"},
                      {"завтра о 7 пробіжка", "error ambiguous [о 7]"},
                  });
}

// Seen from Sunday 15 March, next friday means the coming Friday, 20 March, whichever day the week
// begins on. Next tuesday and next sunday likewise give 17 and 22 March.
TEST(ReminderPhrases, NextWeekdaySaidOnASundayIsTheComingOne) {
    // Sunday 15 March, whether the week begins on Sunday or on Monday.
    for (const Language& language : {kEnglish, kRussian}) {
        // The loop gives the Russian phrase English settings and the English phrases Russian
        // settings, so which words are read does not depend on the interface language; only the
        // first day of the week and the locale do.
        ExpectPhrases(
            language,
            {
                {"next friday 9:00", "once 2026-03-20T09:00:00|", "2026-03-15T10:00:00"},
                {"next tuesday 9:00", "once 2026-03-17T09:00:00|", "2026-03-15T10:00:00"},
                {"next sunday 9:00", "once 2026-03-22T09:00:00|", "2026-03-15T10:00:00"},
                {"в следующую пятницу в 9:00", "once 2026-03-20T09:00:00|", "2026-03-15T10:00:00"},
            });
    }
    // Where the week begins on Sunday, tomorrow's Monday is this Monday.
    ExpectPhrases(kEnglish,
                  {{"next monday 9:00", "once 2026-03-23T09:00:00|", "2026-03-15T10:00:00"}});
    // With weeks from Monday, Monday 16 March opens the next week, so next monday is tomorrow.
    // Under weeks from Sunday that Monday falls in the current week, and next monday skips to 23
    // March.
    ExpectPhrases(kRussian,
                  {{"next monday 9:00", "once 2026-03-16T09:00:00|", "2026-03-15T10:00:00"}});
    // On a Saturday the week that begins on Sunday is the next one too.
    ExpectPhrases(kEnglish,
                  {{"next friday 9:00", "once 2026-03-20T09:00:00|", "2026-03-14T10:00:00"}});
}

// With the English clock, an early hour such as 1:15, 2:30 or 4:30 without am or pm is put in the
// afternoon, so 4:30 is 16:30. An explicit 4:30am has passed today, so it falls tomorrow. The same
// shift applies to the time of a daily rule.
TEST(ReminderPhrases, AClockWithAmAndPmPutsEarlyTimesInTheAfternoon) {
    // From 6:00 on, the hour is read as written, so 11:20 stays today. Under the Russian 24-hour
    // clock, 4:30 keeps its hour and, already past at 10:15, falls tomorrow.
    ExpectPhrases(kEnglish,
                  {
                      {"dentist at 4:30", "once 2026-03-11T16:30:00|dentist"},
                      {"dentist at 4:30am", "once 2026-03-12T04:30:00|dentist"},
                      {"tomorrow 1:15 lunch", "once 2026-03-12T13:15:00|lunch"},
                      {"every day 2:30 walk", "daily 14:30:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|walk"},
                      // From 6:00 on as written.
                      {"tomorrow 7:30 run", "once 2026-03-12T07:30:00|run"},
                      {"at 11:20 call", "once 2026-03-11T11:20:00|call"},
                  });
    // Where the clock runs to 24, as written.
    ExpectPhrases(kRussian, {
                                {"стоматолог в 4:30", "once 2026-03-12T04:30:00|стоматолог"},
                                {"завтра в 1:15 обед", "once 2026-03-12T01:15:00|обед"},
                            });
}

// English reads a slash date month first, so 4/3 is 3 April, and a two-digit year such as 27 is
// 2027.
TEST(ReminderPhrases, DatesWithSlashesReadInTheInterfaceLanguagesOrder) {
    // When the month-first reading cannot be a date, as in 15/3, the other order is taken. When
    // neither order works, as in 2/30, the date is unreadable rather than no-such-date.
    ExpectPhrases(kEnglish, {
                                {"4/3 9:00", "once 2026-04-03T09:00:00|"},
                                {"3/15/2027 9:00", "once 2027-03-15T09:00:00|"},
                                {"3/15/27 9:00", "once 2027-03-15T09:00:00|"},
                                // Only one order makes a date: no choice to make.
                                {"15/3 9:00", "once 2026-03-15T09:00:00|"},
                                {"2/30 9:00", "error unreadable [2/30]"},
                            });
    // Russian reads the day first: 3/4 is 3 April. 4/3 is 4 March, already past on 11 March, so it
    // moves to 2027. 3/15 can only be 15 March.
    ExpectPhrases(kRussian, {
                                {"3/4 9:00", "once 2026-04-03T09:00:00|"},
                                {"4/3 9:00", "once 2027-03-04T09:00:00|"},
                                {"3/15 9:00", "once 2026-03-15T09:00:00|"},
                            });
}

// Each row is checked in all three languages against one expected result. A part of the day alone
// gives its fixed hour: morning 9, afternoon 15, evening 19, night 22. An hour said with it is
// placed inside it, so afternoon at 2 is 14:00 and night at 11 is 23:00.
TEST(ReminderPhrases, PartsOfTheDayHaveTheirHours) {
    struct Case {
        const char* english;
        const char* russian;
        const char* ukrainian;
        const char* expected;
    } const cases[] = {
        {"tomorrow morning", "завтра утром", "завтра вранці", "once 2026-03-12T09:00:00|"},
        {"tomorrow afternoon", "завтра днём", "завтра вдень", "once 2026-03-12T15:00:00|"},
        {"tomorrow evening", "завтра вечером", "завтра ввечері", "once 2026-03-12T19:00:00|"},
        {"tomorrow at night", "завтра ночью", "завтра вночі", "once 2026-03-12T22:00:00|"},
        {"tomorrow at noon", "завтра в полдень", "завтра опівдні", "once 2026-03-12T12:00:00|"},
        {"tomorrow at midnight", "завтра в полночь", "завтра опівночі",
         "once 2026-03-12T00:00:00|"},
        // An hour said with the part of the day is within it.
        {"tomorrow morning at 8", "завтра утром в 8", "завтра вранці о 8",
         "once 2026-03-12T08:00:00|"},
        {"tomorrow afternoon at 2", "завтра днём в 2", "завтра вдень о 2",
         "once 2026-03-12T14:00:00|"},
        {"tomorrow evening at 8:30", "завтра вечером в 8:30", "завтра ввечері о 8:30",
         "once 2026-03-12T20:30:00|"},
        {"tomorrow night at 11", "завтра ночью в 11", "завтра вночі об 11",
         "once 2026-03-12T23:00:00|"},
        // The small hours of a night belong to the day before.
        {"friday night at 1", "в пятницу ночью в 1", "у п'ятницю вночі о 1",
         "once 2026-03-14T01:00:00|"},
        {"tonight", "сегодня вечером", "сьогодні ввечері", "once 2026-03-11T19:00:00|"},
    };
    // Friday night at 1 lands on Saturday 14 March at 01:00, counted into the night that follows
    // Friday. Each call passes a single row, so each language uses its own locale and first day.
    for (const Case& c : cases) {
        ExpectPhrases(kEnglish, {{c.english, c.expected}});
        ExpectPhrases(kRussian, {{c.russian, c.expected}});
        ExpectPhrases(kUkrainian, {{c.ukrainian, c.expected}});
    }
    // An hour outside the part said with it is a contradiction.
    ExpectPhrases(kEnglish, {{"tomorrow morning at 20:00", "error conflict [morning] [at 20:00]"}});
    // Both clashing parts are quoted, the part of the day first as typed: evening together with 9
    // in the morning cannot be one moment.
    ExpectPhrases(kRussian, {{"завтра вечером в 9 утра", "error conflict [вечером] [в 9 утра]"}});
}

// A timer without a message takes the words of its own expression as its CAlarmLine text, trimmed
// and with runs of spaces collapsed, so two extra spaces before на become one. A message after the
// expression takes their place.
TEST(ReminderPhrases, ACountdownWithoutAMessageIsNamedByItsExpression) {
    const DateTime now = DateTime::FromIso(kWednesday);
    const struct {
        const char* input;
        const char* text;
    } cases[] = {
        {"timer 25 min", "timer 25 min"},
        {"  Таймер  на 15 минут ", "Таймер на 15 минут"},
        {"timer 25 min tea", "tea"},
    };
    for (const auto& c : cases) {
        // 2 gives weeks beginning on Monday, as in the Russian and Ukrainian settings.
        const ReminderParse parse = ParseReminderExpression(c.input, now, 2);
        ASSERT_TRUE(parse.ok) << c.input;
        EXPECT_EQ(MakeReminder(parse.value, now).m_strText, c.text) << c.input;
    }
    // Other reminders keep the message they were given, even none: the
    // editor and the quick-add line ask for one.
    const ReminderParse once = ParseReminderExpression("tomorrow 9:00", now, 2);
    // Only a timer gets this fallback: a one-off reminder with no words left keeps an empty text.
    ASSERT_TRUE(once.ok);
    EXPECT_EQ(MakeReminder(once.value, now).m_strText, "");
}

}  // namespace
