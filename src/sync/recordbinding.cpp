/*
 * Turns records into fingerprints, one escaped field per line, and uses them to match a document's
 * records to the sync state's items. BindKind works on each kind in three passes. First, exact
 * fingerprint matches claim items, preferring the item's old place. Next, unclaimed items pair
 * with unclaimed records that keep more than half of their fields, best matches first. Last,
 * leftover items are reported as vanished and leftover records get new UIDs. Remember adds those
 * new records to the state so later binds find them. ChangePrint and IsChangePrintOf let a fired
 * reminder outside its window read as armed.
 */
#include "sync/recordbinding.h"

#include <QUuid>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "model/alarmdoc.h"

namespace {

// One field per line: text with its line breaks and backslashes escaped, a
// moment exactly (its status and the bits of its number).
struct Fields {
    std::string out;
    // Escaping keeps every field on one line: a backslash becomes two backslashes and a line break
    // becomes backslash-n. So a text with a line break between a and b is written as a, backslash,
    // n, b, followed by the closing newline.
    Fields& Text(const std::string& s) {
        for (const char c : s) {
            if (c == '\\') {
                out += "\\\\";
            } else if (c == '\n') {
                out += "\\n";
            } else {
                out += c;
            }
        }
        out += '\n';
        return *this;
    }
    Fields& Int(int32_t v) {
        out += std::to_string(v);
        out += '\n';
        return *this;
    }
    // Writes the status and the raw bits of the value ole() returns, so two moments count as equal
    // only when they are bit for bit the same. No rounding through a text date is involved.
    Fields& Time(const DateTime& t) {
        char bits[48];
        std::snprintf(bits, sizeof bits, "%d %016llx", static_cast<int>(t.status()),
                      static_cast<unsigned long long>(std::bit_cast<uint64_t>(t.ole())));
        out += bits;
        out += '\n';
        return *this;
    }
};

// Comparing field by field costs this many record pairs at most.
constexpr size_t kMaxComparisons = 4'000'000;

// Splits at each newline. The newline that ends every field adds no empty last line, so "a\nb\n"
// gives two lines. When no newline remains, end is npos and substr takes the rest.
std::vector<std::string> Lines(const std::string& fingerprint) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < fingerprint.size()) {
        const size_t end = fingerprint.find('\n', from);
        lines.push_back(fingerprint.substr(from, end - from));
        from = end == std::string::npos ? fingerprint.size() : end + 1;
    }
    return lines;
}

// How many fields two fingerprints share, place by place.
size_t Shared(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    size_t shared = 0;
    // Fields past the end of the shorter list are not compared.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        shared += a[i] == b[i] ? 1 : 0;
    }
    return shared;
}

// Binds the records of one kind: `count` records whose fingerprints
// `fingerprintAt` gives, to the state's items of `kind`.
template <typename FingerprintAt>
void BindKind(SyncItem::Kind kind, size_t count, FingerprintAt fingerprintAt,
              const SyncState& state, std::vector<std::string>& uids,
              RecordBinding::Result& result) {
    // Every record starts unbound. An empty string marks a record that no item has claimed yet.
    uids.assign(count, {});
    std::vector<const SyncItem*> items;
    for (const SyncItem& item : state.items) {
        if (item.kind == kind) {
            items.push_back(&item);
        }
    }
    std::vector<std::string> prints(count);
    // A multimap, because records that read the same, such as two identical reminders, share one
    // fingerprint.
    std::unordered_multimap<std::string, size_t> byPrint;
    for (size_t i = 0; i < count; ++i) {
        prints[i] = fingerprintAt(i);
        byPrint.emplace(prints[i], i);
    }
    std::vector<bool> claimed(items.size(), false);
    // Unchanged records: the one at the item's place when it reads the same,
    // else any unclaimed one that does.
    for (size_t n = 0; n < items.size(); ++n) {
        const SyncItem& item = *items[n];
        size_t found = count;
        // The empty-uid check keeps a record from being claimed twice. For example, with two
        // identical reminders at places 0 and 1, each item claims its own place, and a third item
        // with the same print falls to the multimap search.
        if (item.index < count && uids[item.index].empty() && prints[item.index] == item.local) {
            found = item.index;
        } else {
            const auto [from, to] = byPrint.equal_range(item.local);
            for (auto it = from; it != to; ++it) {
                if (uids[it->second].empty()) {
                    found = it->second;
                    break;
                }
            }
        }
        // found stays equal to count when no record matches, which leaves the item for the next
        // pass.
        if (found < count) {
            uids[found] = item.uid;
            claimed[n] = true;
        }
    }
    // Changed records: the unclaimed one that keeps most of an unclaimed
    // item's fields (more than half), nearest its place; past a bound on
    // the work, where the item stood.
    std::vector<size_t> open;
    for (size_t i = 0; i < count; ++i) {
        if (uids[i].empty()) {
            open.push_back(i);
        }
    }
    const size_t unclaimedItems =
        static_cast<size_t>(std::count(claimed.begin(), claimed.end(), false));
    // The product is the number of comparisons. Two thousand open records against two thousand
    // unclaimed items make 4,000,000, which is still within the bound. One more of either makes
    // 4,002,000 and falls back to binding by place.
    if (open.size() * unclaimedItems <= kMaxComparisons) {
        // Every pair that shares more than half, the closest pairs first.
        struct Pair {
            size_t shared, distance, item, record;
        };
        std::vector<std::vector<std::string>> openLines;
        for (size_t i : open) {
            openLines.push_back(Lines(prints[i]));
        }
        std::vector<Pair> pairs;
        for (size_t n = 0; n < items.size(); ++n) {
            if (claimed[n]) {
                continue;
            }
            // Each open record's lines are split once before this loop, and each item's lines once
            // per item.
            const std::vector<std::string> was = Lines(items[n]->local);
            for (size_t k = 0; k < open.size(); ++k) {
                const size_t i = open[k];
                const std::vector<std::string>& is = openLines[k];
                const size_t shared = Shared(was, is);
                // The test is against more than half of the item's own fields. A reminder has 16
                // lines, so at least 9 must match; one that changed only its text and moment still
                // shares 14. A day note has 9 lines and needs 5.
                if (shared > was.size() / 2) {
                    const size_t at = items[n]->index;
                    // The absolute distance between the places, taken without unsigned
                    // wrap-around.
                    pairs.push_back({shared, i > at ? i - at : at - i, n, i});
                }
            }
        }
        // Pairs that share the most fields come first; among equals, the one nearest the item's
        // old place comes first.
        std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
            return a.shared != b.shared ? a.shared > b.shared : a.distance < b.distance;
        });
        // Greedy: a pair binds only while both its item and its record are still free, so each
        // item and each record is bound at most once.
        for (const Pair& p : pairs) {
            if (!claimed[p.item] && uids[p.record].empty()) {
                uids[p.record] = items[p.item]->uid;
                claimed[p.item] = true;
            }
        }
    } else {
        // Past the bound, an unclaimed item takes the record at its old index, if that index
        // exists and is still free.
        for (size_t n = 0; n < items.size(); ++n) {
            const SyncItem& item = *items[n];
            if (!claimed[n] && item.index < count && uids[item.index].empty()) {
                uids[item.index] = item.uid;
                claimed[n] = true;
            }
        }
    }
    // Every item still unclaimed after both passes has no record left.
    for (size_t n = 0; n < items.size(); ++n) {
        if (!claimed[n]) {
            result.vanished.push_back(items[n]->uid);
        }
    }
    // Every record still unbound gets a fresh UID and is listed as added.
    for (std::string& uid : uids) {
        if (uid.empty()) {
            uid = RecordBinding::NewUid();
            result.added.push_back(uid);
        }
    }
}

}  // namespace

// Reminders and notes are bound separately, so a reminder never binds to a note's item.
RecordBinding::Result RecordBinding::Bind(const CAlarmDoc& doc, const SyncState& state) {
    Result result;
    BindKind(
        SyncItem::Kind::Reminder, doc.GetAlarmCount(),
        [&](size_t i) { return Fingerprint(*doc.AlarmAt(i)); }, state, result.uids.reminders,
        result);
    BindKind(
        SyncItem::Kind::DayNote, doc.GetDayCount(),
        [&](size_t i) { return Fingerprint(*doc.DayAt(i)); }, state, result.uids.notes, result);
    return result;
}

// Only records that Bind listed as added are written to the state, so known items keep their
// stored fingerprints for the sync to compare. taken starts with every UID in the state and grows
// as records are kept, so a preferred UID is used at most once and never over an existing item.
ItemUids RecordBinding::Remember(const CAlarmDoc& doc, SyncState& state,
                                 const ItemUids* preferred) {
    Result bound = Bind(doc, state);
    const std::unordered_set<std::string> added(bound.added.begin(), bound.added.end());
    std::unordered_set<std::string> taken;
    for (const SyncItem& item : state.items) {
        taken.insert(item.uid);
    }
    const auto keep = [&](std::vector<std::string>& uids, const std::vector<std::string>* wanted,
                          SyncItem::Kind kind, size_t index, std::string fingerprint) {
        if (!added.count(uids[index])) {
            return;
        }
        const std::string& want = wanted != nullptr ? ItemUids::At(*wanted, index) : uids[index];
        // An empty or already taken wish leaves the random UID that Bind gave.
        if (!want.empty() && !taken.count(want)) {
            uids[index] = want;
        }
        taken.insert(uids[index]);
        SyncItem item;
        item.uid = uids[index];
        item.kind = kind;
        item.index = index;
        item.local = std::move(fingerprint);
        state.items.push_back(std::move(item));
    };
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        keep(bound.uids.reminders, preferred ? &preferred->reminders : nullptr,
             SyncItem::Kind::Reminder, i, Fingerprint(*doc.AlarmAt(i)));
    }
    for (size_t i = 0; i < doc.GetDayCount(); ++i) {
        keep(bound.uids.notes, preferred ? &preferred->notes : nullptr, SyncItem::Kind::DayNote, i,
             Fingerprint(*doc.DayAt(i)));
    }
    return bound.uids;
}

std::string RecordBinding::Fingerprint(const CAlarmLine& a) {
    Fields f;
    // The state is written as two flags: Inactive gives 0 then 0, Fired gives 1 then 1, and any
    // other state gives 1 then 0.
    f.Text(a.m_strText).Time(a.m_dtTime).Int(a.m_nState == CAlarmLine::Inactive ? 0 : 1);
    f.Int(a.m_nState == CAlarmLine::Fired ? 1 : 0).Int(a.m_bTimer).Int(a.m_bDaily);
    f.Int(a.m_nTimerMinutes).Text(a.m_strSound).Int(a.m_nShowSeconds).Int(a.m_bShowOSD);
    f.Text(a.m_strNotifier).Text(a.m_strWallpaper).Text(a.m_strSticker).Int(a.m_nAfterAction);
    f.Text(a.m_strProgram).Int(a.m_nWeekDays);
    return std::move(f.out);
}

// Only a fired reminder for which IsActiveAt(now) is false is printed as armed. Every other
// reminder, including a fired one inside its window, gives its plain fingerprint.
std::string RecordBinding::ChangePrint(const CAlarmLine& a, const DateTime& now) {
    if (a.m_nState != CAlarmLine::Fired || a.IsActiveAt(now)) {
        return Fingerprint(a);
    }
    CAlarmLine armed(a);
    armed.m_nState = CAlarmLine::Armed;
    return Fingerprint(armed);
}

// Both forms are tried because the print may have been taken while the reminder was inside its
// window or outside it.
bool RecordBinding::IsChangePrintOf(const std::string& print, const CAlarmLine& a) {
    if (print == Fingerprint(a)) {
        return true;
    }
    if (a.m_nState != CAlarmLine::Fired) {
        return false;
    }
    CAlarmLine armed(a);
    armed.m_nState = CAlarmLine::Armed;
    return print == Fingerprint(armed);
}

std::string RecordBinding::Fingerprint(const CDayInfo& d) {
    Fields f;
    f.Text(d.m_strText).Time(d.m_dtDate).Int(d.m_nWeekDay).Int(d.m_nInterval).Int(d.m_nRepeat);
    f.Int(d.m_nType).Text(d.m_strWallpaper).Text(d.m_strSticker).Int(d.m_bBlockWallpaper ? 1 : 0);
    return std::move(f.out);
}

std::string RecordBinding::NewUid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// Reads only the first line, where both fingerprints keep the text, and undoes Text's escaping.
// Backslash-n becomes a line break and a doubled backslash becomes one backslash. A lone backslash
// at the very end is kept as it is.
std::string RecordBinding::TextOf(const std::string& fingerprint) {
    std::string text;
    for (size_t i = 0; i < fingerprint.size() && fingerprint[i] != '\n'; ++i) {
        if (fingerprint[i] == '\\' && i + 1 < fingerprint.size()) {
            text += fingerprint[++i] == 'n' ? '\n' : fingerprint[i];
        } else {
            text += fingerprint[i];
        }
    }
    return text;
}
