// The program's calendar sync when its module cannot be loaded (a damaged or
// partial installation): the account stays, nothing crashes, and the tray,
// the account page and its requests all say why nothing syncs.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

#include "app/appsettings.h"
#include "app/core/calendarsynclink.h"
#include "app/core/documentsession.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"
#include "sync/loadedpasswordstore.h"

namespace {

constexpr const char* kMissing = "libzrvsync-missing.so";

class SyncUnavailableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_settings.SyncAccount.address = "http://127.0.0.1:9/dav/";
        m_settings.SyncAccount.user = "alice";
        m_link.SetIntervals(1, 1000);
        QObject::connect(&m_link, &CalendarSyncLink::requestAnswered,
                         [this](const QString& result) { m_answers << result; });
        QObject::connect(
            &m_link, &CalendarSyncLink::calendarsListed,
            [this](const QList<FoundCalendar>& calendars) { m_listings << calendars.size(); });
    }

    QTemporaryDir m_dir;
    ManualClock m_clock{DateTime(2026, 12, 14, 10, 0, 0)};
    AppSettings m_settings;
    CAlarmDoc m_doc{m_clock};
    DocumentSession m_session{m_doc, 1251};
    LoadedPasswordStore m_passwords{QStringLiteral("Zorvane-test"), {}, kMissing};
    CalendarSyncLink m_link{{m_settings, m_doc, m_session, m_passwords, m_clock,
                             [](QString*) { return true; }, m_dir.path(), kMissing}};
    QStringList m_answers;
    QList<qsizetype> m_listings;
};

TEST_F(SyncUnavailableTest, AnAccountWithoutTheModuleIsAFailedSyncThatSaysWhy) {
    m_link.ApplyAccount();
    EXPECT_EQ(m_link.Controller(), nullptr);
    EXPECT_FALSE(m_link.ModuleLoaded());
    EXPECT_TRUE(m_link.TrayStatus().failed);
    EXPECT_TRUE(m_link.LastResultText().contains(QLatin1String(kMissing)))
        << m_link.LastResultText().toStdString();

    // Asked again by the user or from a script: tried again, told again.
    m_link.SyncNow(true);
    EXPECT_TRUE(m_link.TrayStatus().failed);

    // The account page's requests are answered at once with the reason.
    CalendarAccount typed = m_settings.SyncAccount;
    typed.user = "bob";
    m_link.SyncNowWith(typed, QStringLiteral("secret"));
    m_link.ListCalendars(typed, QStringLiteral("secret"));
    ASSERT_EQ(m_answers.size(), 2);
    for (const QString& answer : m_answers) {
        EXPECT_TRUE(answer.contains(QLatin1String(kMissing))) << answer.toStdString();
    }
    EXPECT_EQ(m_listings, QList<qsizetype>{0});

    // Without the account the failure is no longer told.
    m_settings.SyncAccount = {};
    m_link.ApplyAccount();
    EXPECT_FALSE(m_link.TrayStatus().failed);
    EXPECT_EQ(m_link.TrayStatus(), SyncStatus{});
}

}  // namespace
