#include "model/sharedstring.h"

#include <array>
#include <atomic>
#include <bit>
#include <mutex>
#include <ostream>
#include <unordered_map>
#include <vector>

struct SharedString::Entry {
    std::atomic<uint32_t> holders{0};
    // Written only while no one holds the entry.
    std::string text;
};

// Every text held now, under numbers from 1 up. The entries sit in blocks
// that never move or go, so a holder reads its text without the lock; each
// block is twice the one before, so a few dozen cover every number. A text
// leaves the index under the lock in the same step that drops its last
// holder, so a text found there is alive, and its number is free for reuse.
class SharedString::Table {
public:
    static Table& Instance() {
        if (Table* const used = s_used.load(std::memory_order_acquire)) {
            return *used;
        }
        // Never destroyed: holders in static objects may outlive any destruction order.
        static Table* const own = new Table;
        return *own;
    }
    static void Use(Table* table) { s_used.store(table, std::memory_order_release); }

    Entry& At(uint32_t id) const {
        const Place p = PlaceOf(id);
        return m_blocks[p.block].load(std::memory_order_acquire)[p.offset];
    }

    uint32_t Acquire(std::string_view text) {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (const auto found = m_index.find(text); found != m_index.end()) {
            At(found->second).holders.fetch_add(1, std::memory_order_relaxed);
            return found->second;
        }
        uint32_t id = 0;
        if (!m_free.empty()) {
            id = m_free.back();
            m_free.pop_back();
        } else {
            id = ++m_issued;
            const Place p = PlaceOf(id);
            if (p.offset == 0) {
                m_blocks[p.block].store(new Entry[kFirstBlock << p.block],
                                        std::memory_order_release);
            }
        }
        Entry& entry = At(id);
        entry.text.assign(text);
        entry.holders.store(1, std::memory_order_relaxed);
        m_index.emplace(std::string_view(entry.text), id);
        return id;
    }

    // Drops one holder of a text that may have only this one left.
    void DropPerhapsLast(uint32_t id) {
        const std::lock_guard<std::mutex> guard(m_lock);
        Entry& entry = At(id);
        if (entry.holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            m_index.erase(std::string_view(entry.text));
            entry.text = std::string();
            m_free.push_back(id);
        }
    }

    size_t Count() {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_index.size();
    }

private:
    static constexpr uint64_t kFirstBlock = 64;
    struct Place {
        size_t block;
        uint64_t offset;
    };
    // Block b holds the numbers from kFirstBlock * (2^b - 1) + 1 on.
    static Place PlaceOf(uint32_t id) {
        const uint64_t index = uint64_t{id} - 1;
        const size_t block = std::bit_width(index / kFirstBlock + 1) - 1;
        return {block, index - kFirstBlock * ((uint64_t{1} << block) - 1)};
    }

    std::mutex m_lock;
    std::unordered_map<std::string_view, uint32_t> m_index;
    std::vector<uint32_t> m_free;
    uint32_t m_issued = 0;
    // Enough blocks for every 32-bit number.
    std::array<std::atomic<Entry*>, 27> m_blocks{};

    static inline std::atomic<Table*> s_used{nullptr};  // another copy's table
};

SharedString::SharedString(std::string_view text)
    : m_id(text.empty() ? 0 : Table::Instance().Acquire(text)) {}

SharedString::SharedString(const SharedString& other) noexcept : m_id(other.m_id) {
    if (m_id != 0) {
        // `other` holds it, so it cannot go meanwhile.
        Table::Instance().At(m_id).holders.fetch_add(1, std::memory_order_relaxed);
    }
}

SharedString& SharedString::operator=(const SharedString& other) noexcept {
    if (m_id != other.m_id) {
        SharedString copy(other);
        Release();
        m_id = copy.m_id;
        copy.m_id = 0;
    }
    return *this;
}

SharedString& SharedString::operator=(SharedString&& other) noexcept {
    if (this != &other) {
        Release();
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

void SharedString::Release() noexcept {
    const uint32_t id = m_id;
    if (id == 0) {
        return;
    }
    m_id = 0;
    Table& table = Table::Instance();
    std::atomic<uint32_t>& holders = table.At(id).holders;
    // Not the last holder: no lock needed.
    uint32_t count = holders.load(std::memory_order_relaxed);
    while (count > 1) {
        if (holders.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) {
            return;
        }
    }
    // Perhaps the last: decided under the lock, where a new holder of the
    // same text would take it up.
    table.DropPerhapsLast(id);
}

const std::string& SharedString::str() const {
    static const std::string kEmpty;
    return m_id != 0 ? Table::Instance().At(m_id).text : kEmpty;
}

size_t SharedString::DistinctCount() {
    return Table::Instance().Count();
}

SharedString::Table* SharedString::CurrentTable() {
    return &Table::Instance();
}

void SharedString::UseTable(Table* table) {
    Table::Use(table);
}

std::ostream& operator<<(std::ostream& out, const SharedString& s) {
    return out << s.str();
}
