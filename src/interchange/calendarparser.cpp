#include "interchange/calendarparser.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "interchange/importprogress.h"

namespace {

// Progress is told, and a cancel seen, after each this many bytes.
constexpr size_t kStepBytes = size_t{256} << 10;

struct Feed {
    const std::string& text;
    size_t next = 0;
    ImportProgress& progress;
    size_t nextStep = kStepBytes;
};

// libical's line source: up to `size` - 1 bytes, ending at the next line
// feed at the latest, as its own string reader gives them, but found without
// looking past them. Null at the end of the text, or once cancelled.
char* NextPiece(char* out, size_t size, void* data) {
    auto* feed = static_cast<Feed*>(data);
    const size_t left = feed->text.size() - feed->next;
    if (left == 0 || size < 2) {
        return nullptr;
    }
    if (feed->next >= feed->nextStep) {
        feed->nextStep = feed->next + kStepBytes;
        if (!feed->progress.Advance(feed->next, feed->text.size())) {
            return nullptr;
        }
    }
    const char* from = feed->text.data() + feed->next;
    const size_t most = std::min(size - 1, left);
    const void* lineFeed = std::memchr(from, '\n', most);
    const size_t length = lineFeed != nullptr
                              ? static_cast<size_t>(static_cast<const char*>(lineFeed) - from) + 1
                              : most;
    std::memcpy(out, from, length);
    out[length] = '\0';
    feed->next += length;
    return out;
}

struct ParserDeleter {
    void operator()(icalparser* p) const { icalparser_free(p); }
};

}  // namespace

ComponentPtr CalendarParser::Parse(const std::string& text, ImportProgress& progress) {
    // libical's default is to abort on a bad argument; an import only fails.
    static std::once_flag nonFatal;
    std::call_once(nonFatal, [] {
        icalerror_set_errors_are_fatal(0);
        icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    });
    icalerror_clear_errno();
    Feed feed{text, 0, progress};
    std::unique_ptr<icalparser, ParserDeleter> parser(icalparser_new());
    if (!parser) {
        return nullptr;
    }
    icalparser_set_gen_data(parser.get(), &feed);
    ComponentPtr root(icalparser_parse(parser.get(), &NextPiece));
    if (progress.Cancelled()) {
        return nullptr;
    }
    return root;
}
