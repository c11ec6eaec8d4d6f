#include "app/frame/frametitle.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

struct TitleCase {
    const char* titleString;
    const char* document;
    bool modified;
    const char* expected;
};

TEST(FrameTitle, DocumentFirstThenTheProgramWithoutTheVersion) {
    const TitleCase cases[] = {
        {"Zorvane %s %s", "notes.alr", false, "notes.alr - Zorvane"},
        {"Zorvane %s %s", "notes.alr", true, "*notes.alr - Zorvane"},
        {"Zorvane %s %s", "Untitled", false, "Untitled - Zorvane"},
        {"Zorvane %s %s", "Без имени", true, "*Без имени - Zorvane"},
        // The fields go wherever they stand; the words around them stay.
        {"%s Zorvane %s", "notes.alr", false, "notes.alr - Zorvane"},
        {"Zorvane %s Beta %s", "notes.alr", false, "notes.alr - Zorvane Beta"},
        // A string of fields alone still names the program.
        {"%s %s", "notes.alr", false, "notes.alr - Zorvane"},
        {"", "notes.alr", false, "notes.alr - Zorvane"},
        // A file name is shown as it is, whatever it holds.
        {"Zorvane %s %s", "50%1 %s.alr", false, "50%1 %s.alr - Zorvane"},
        {"Zorvane %s %s", "", false, "Zorvane"},
    };
    for (const TitleCase& c : cases) {
        EXPECT_EQ(FrameTitle::Compose(QString::fromUtf8(c.titleString),
                                      QString::fromUtf8(c.document), c.modified),
                  QString::fromUtf8(c.expected))
            << c.titleString << " | " << c.document << " | " << c.modified;
    }
}

}  // namespace
