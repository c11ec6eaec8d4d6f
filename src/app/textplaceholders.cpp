#include "app/textplaceholders.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "app/nowplaying.h"
#include "app/russiannames.h"
#include "model/alarmdoc.h"
#include "model/datetime.h"
#include "model/datetimespan.h"

namespace {

constexpr std::string_view kDayCode = "%\xD0\xB4";    // "%д"
constexpr std::string_view kMonthCode = "%\xD0\xBC";  // "%м"

bool Has(const std::string& text, std::string_view code) {
    return text.find(code) != std::string::npos;
}

// Left to right without looking into what was put in, so a replacement that
// holds its own code does not loop.
void ReplaceAll(std::string& text, std::string_view code, std::string_view with) {
    size_t hit = text.find(code);
    if (hit == std::string::npos) {
        return;
    }
    std::string out;
    size_t pos = 0;
    for (; hit != std::string::npos; hit = text.find(code, pos)) {
        out.append(text, pos, hit - pos);
        out.append(with);
        pos = hit + code.size();
    }
    out.append(text, pos);
    text = std::move(out);
}

// Days from now to the countdown date, signed; 0 without a usable date.
double DaysToCountdown(const DateTime& target, const DateTime& now) {
    if (!target.IsValid() || !now.IsValid()) {
        return 0.0;
    }
    const double days = (target - now).days();
    // A damaged document can carry any number as a "valid" date. Beyond the
    // calendar it means nothing, and it would not fit the integers below.
    constexpr double kWidestSpan = DateTime::kMaxOle - DateTime::kMinOle + 1.0;
    return std::isfinite(days) && std::fabs(days) <= kWidestSpan ? days : 0.0;
}

// Truncated toward zero. 64 bits hold every span of the calendar even in
// seconds (about 3.2e11), so totals beyond 68 years stay exact.
int64_t Trunc(double value) {
    return static_cast<int64_t>(value);
}

// Two dates a whole number of days apart can differ by a few units in the last
// place of the double when they lie in different binary ranges (the date
// 2079-06-06 is such a border). Without this, a countdown of exactly 36524
// days could show 36523. Far below the whole seconds the clock counts in, far
// above the double's resolution for any calendar date.
constexpr double kRepresentationNoise = 1e-8;

int64_t WholeDays(double days) {
    return Trunc(days < 0 ? days - kRepresentationNoise : days + kRepresentationNoise);
}

void ReplaceCountdown(std::string& text, const CAlarmDoc& doc, const DateTime& now) {
    static constexpr std::string_view kCodes[] = {"%e", "%f", "%g", "%k", "%E", "%F", "%G", "%K"};
    bool any = false;
    for (std::string_view code : kCodes) {
        any = any || Has(text, code);
    }
    if (!any) {
        return;
    }
    const double s = DaysToCountdown(doc.m_dtCountdown, now);
    // Half a second away from zero, so 4.6 seconds count as 5.
    const double shifted = s < 0 ? s - DateTimeSpan::kHalfSecond : s + DateTimeSpan::kHalfSecond;
    const int64_t totalDays = Trunc(shifted);
    const int64_t totalHours = Trunc(shifted * 24.0);
    const int64_t totalMinutes = Trunc(shifted * 1440.0);
    const int64_t totalSeconds = Trunc(shifted * 86400.0);
    // The remainders keep the sign of the dividend: a passed countdown counts negative.
    ReplaceAll(text, "%e", std::to_string(WholeDays(s)));
    ReplaceAll(text, "%f", std::to_string(totalHours % 24));
    ReplaceAll(text, "%g", std::to_string(totalMinutes % 60));
    ReplaceAll(text, "%k", std::to_string(totalSeconds % 60));
    ReplaceAll(text, "%E", std::to_string(totalDays));
    ReplaceAll(text, "%F", std::to_string(totalHours));
    ReplaceAll(text, "%G", std::to_string(totalMinutes));
    ReplaceAll(text, "%K", std::to_string(totalSeconds));
}

}  // namespace

std::string ExpandFormat(const std::string& templ, const CAlarmDoc& doc, const DateTime& now,
                         NowPlayingSource* player) {
    std::string text = templ;

    // Asking the player costs a round trip, and only the title makes it worth it.
    NowPlaying playing;
    if (player != nullptr && Has(templ, "%V")) {
        playing = player->QueryNowPlaying();
    }
    ReplaceAll(text, "%T", playing.length);
    ReplaceAll(text, "%L", playing.elapsed);
    ReplaceAll(text, "%l", playing.remaining);
    ReplaceAll(text, "%V", playing.title);

    ReplaceCountdown(text, doc, now);

    if (Has(text, "%D")) {
        ReplaceAll(text, "%D", doc.GetDayNotesText(now));
    }

    return ReplaceCyrillicPlaceholders(std::move(text), now);
}

std::string ReplaceCyrillicPlaceholders(std::string text, const DateTime& now) {
    if (Has(text, kDayCode)) {
        ReplaceAll(text, kDayCode, RussianDayName(now.GetDayOfWeek()));
    }
    if (Has(text, kMonthCode)) {
        ReplaceAll(text, kMonthCode, RussianMonthName(now.GetMonth()));
    }
    return text;
}
