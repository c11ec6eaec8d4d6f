#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

// How far an import has come, told to whoever watches it, and whether they
// asked it to stop. The import runs in phases (joining the text's lines,
// parsing, reading the items); each phase covers a share of the whole, and
// the share done is told only when it has grown by a hundredth, so a watcher
// on another thread is not flooded. Only the importing thread calls this;
// the cancel flag may be set from any thread.
class ImportProgress {
public:
    // Either may be empty (null).
    ImportProgress(const std::function<void(double)>* report, const std::atomic<bool>* cancel);

    // The phase now begun covers the shares [from, to] of the whole.
    void BeginPhase(double from, double to);
    // `done` of `total` units of the current phase; false once the import is
    // to stop.
    bool Advance(size_t done, size_t total);
    // Whether the watcher asked the import to stop; cheap enough to ask
    // between any two steps.
    bool Cancelled() const;
    // The import has ended, whatever its outcome: tells 1 if nothing ended it
    // early.
    void Finish();

private:
    void Tell(double share);

    const std::function<void(double)>* m_report;
    const std::atomic<bool>* m_cancel;
    double m_from = 0;
    double m_to = 0;
    double m_told = -1;
};
