#include "interchange/importprogress.h"

#include <algorithm>

namespace {

// Told at most once per this share of the whole.
constexpr double kStep = 0.01;

}  // namespace

ImportProgress::ImportProgress(const std::function<void(double)>* report,
                               const std::atomic<bool>* cancel)
    : m_report(report != nullptr && *report ? report : nullptr), m_cancel(cancel) {}

void ImportProgress::BeginPhase(double from, double to) {
    m_from = from;
    m_to = to;
    Tell(from);
}

bool ImportProgress::Advance(size_t done, size_t total) {
    if (m_report != nullptr && total > 0) {
        const double part = static_cast<double>(std::min(done, total)) / static_cast<double>(total);
        Tell(m_from + (m_to - m_from) * part);
    }
    return !Cancelled();
}

bool ImportProgress::Cancelled() const {
    return m_cancel != nullptr && m_cancel->load(std::memory_order_relaxed);
}

void ImportProgress::Finish() {
    if (!Cancelled()) {
        Tell(1.0);
    }
}

void ImportProgress::Tell(double share) {
    if (m_report == nullptr) {
        return;
    }
    // Never backwards, and 1 is always told.
    if (share < m_told + kStep && !(share >= 1.0 && m_told < 1.0)) {
        return;
    }
    m_told = share;
    (*m_report)(share);
}
