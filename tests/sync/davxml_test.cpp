// Reading the servers' multistatus answers: the shapes two servers give,
// and every cut-off answer refused cleanly.
#include <gtest/gtest.h>

#include <QFile>

#include "sync/davxml.h"

namespace {

// A file that cannot be opened fails the test but does not stop it; readAll then returns an empty
// array, so the caller's own checks fail as well.
QByteArray Fixture(const char* name) {
    QFile file(QString(ZRV_TEST_DATA "/sync/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The fixture yields three entries: the first present with 200, the third a deletion reported as
// 404.
TEST(DavXmlTest, ReadsAChangeListWithItsTokenAndItsDeletions) {
    const DavXml::Multistatus ms = DavXml::Parse(Fixture("sync-collection-default-namespace.xml"));
    ASSERT_TRUE(ms.ok) << ms.error.toStdString();
    EXPECT_EQ(ms.syncToken, "http://radicale.org/ns/sync/6ea98864f08b7ecc");
    ASSERT_EQ(ms.resources.size(), 3);
    EXPECT_EQ(ms.resources[0].etag, "\"00e515f6c4ab6931\"");
    EXPECT_EQ(ms.resources[0].status, 200);
    // Paths come decoded.
    EXPECT_EQ(ms.resources[1].href, "/alice/zorvane/Monthly report.ics");
    EXPECT_EQ(ms.resources[2].status, 404);
}

TEST(DavXmlTest, ReadsCalendarDataAndIgnoresPropertiesNotFound) {
    const DavXml::Multistatus ms = DavXml::Parse(Fixture("multiget-prefixed.xml"));
    ASSERT_TRUE(ms.ok) << ms.error.toStdString();
    ASSERT_EQ(ms.resources.size(), 2);
    EXPECT_EQ(ms.resources[0].status, 200);
    EXPECT_TRUE(ms.resources[0].calendarData.contains("SUMMARY:Call the bank & the shop\r\n"));
    EXPECT_EQ(ms.resources[1].status, 404);

    const DavXml::Multistatus principal = DavXml::Parse(Fixture("principal.xml"));
    ASSERT_TRUE(principal.ok);
    EXPECT_EQ(principal.resources[0].principal, "/alice/");
    EXPECT_TRUE(principal.resources[0].calendarHome.isEmpty());
    EXPECT_TRUE(principal.resources[0].collection);
    EXPECT_FALSE(principal.resources[0].calendar);
}

TEST(DavXmlTest, EveryCutOffAnswerIsRefusedWithAReason) {
    for (const char* name :
         {"sync-collection-default-namespace.xml", "multiget-prefixed.xml", "principal.xml"}) {
        // trimmed() drops the trailing newline, so every prefix the loop takes is a real
        // truncation of the document.
        const QByteArray whole = Fixture(name).trimmed();
        // size starts at 0, so an empty body is checked too; the whole document itself is never
        // passed to Parse.
        for (qsizetype size = 0; size < whole.size(); ++size) {
            const DavXml::Multistatus ms = DavXml::Parse(whole.left(size));
            EXPECT_FALSE(ms.ok) << name << " cut at " << size;
            EXPECT_FALSE(ms.error.isEmpty()) << name << " cut at " << size;
        }
    }
    // Well-formed XML that is not a multistatus answer must also be refused.
    EXPECT_FALSE(DavXml::Parse("<html><body>Welcome</body></html>").ok);
}

}  // namespace
