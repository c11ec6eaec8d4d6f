// The calendar sync and the keyring through the module loaded on first use:
// found by its name it makes a sync and a password store; a module that is
// missing, not ours or of another build gives a clear reason and keeps no
// password; and the program itself starts without Qt Network, Kerberos or
// QtKeychain.
#include "sync/loadedsyncmodule.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <string>

#include "model/manualclock.h"
#include "sync/loadedpasswordstore.h"
#include "sync/syncmodule.h"
#include "testprocesses.h"

namespace {

TEST(LoadedSyncModuleTest, FoundByItsNameItMakesASyncAndAPasswordStore) {
    EnsureTestApplication();
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());

    // The test's RUNPATH names the build's module folder, as the program's does.
    LoadedSyncModule module;
    EXPECT_FALSE(module.IsLoaded());
    std::string error;
    const SyncModuleEntries* entries = module.Entries(error);
    ASSERT_NE(entries, nullptr) << error;
    EXPECT_TRUE(module.IsLoaded());

    ManualClock clock{DateTime(2026, 12, 14, 10, 0, 0)};
    int told = 0;
    DocumentSync::Events events;
    events.statusChanged = [&told](const DocumentSync::Status&) { ++told; };
    const std::unique_ptr<DocumentSync> sync =
        entries->makeSync(clock, state.path(), std::move(events));
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(sync->status().state, DocumentSync::State::Off);
    // An account without a document to sync: still off, and told so.
    sync->SetAccount({QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("alice"), {}, {}});
    EXPECT_EQ(sync->status().state, DocumentSync::State::Off);
    EXPECT_GT(told, 0);

    EXPECT_NE(entries->makePasswordStore(QStringLiteral("Zorvane-test")), nullptr);
}

TEST(LoadedSyncModuleTest, WithoutItsModuleNoPasswordIsKeptAndTheReasonIsGiven) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const std::filesystem::path other(ZRV_OTHER_SYNC_MODULE);
    struct Case {
        const char* what;
        std::string folder;
        std::string fileName;
        const char* reason;  // part of the problem after kLoadFailed
    };
    const Case cases[] = {
        {"in a folder without it", empty.path().toStdString(), "libzrvsync-missing.so",
         "libzrvsync-missing.so: cannot open shared object file"},
        {"by a name found nowhere", "", "libzrvsync-missing.so",
         "libzrvsync-missing.so: cannot open shared object file"},
        {"a library that is not the module", "", "libm.so.6", "undefined symbol: ZrvSyncModule"},
        {"a module of another build", other.parent_path().string(), other.filename().string(),
         "belongs to another version of the program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedPasswordStore store(QStringLiteral("Zorvane-test"), c.folder, c.fileName);
        const auto expectReason = [&c](const QString& problem) {
            EXPECT_TRUE(problem.startsWith(QLatin1String(LoadedSyncModule::kLoadFailed)))
                << problem.toStdString();
            EXPECT_TRUE(problem.contains(QLatin1String(c.reason))) << problem.toStdString();
        };

        bool written = false;
        store.Write(QStringLiteral("alice@host"), QStringLiteral("secret"),
                    [&](PasswordStore::Place place, const QString& problem) {
                        written = true;
                        EXPECT_EQ(place, PasswordStore::Place::kNowhere);
                        expectReason(problem);
                    });
        EXPECT_TRUE(written);
        bool read = false;
        store.Read(QStringLiteral("alice@host"), [&](const PasswordStore::Lookup& found) {
            read = true;
            EXPECT_EQ(found.place, PasswordStore::Place::kNowhere);
            EXPECT_TRUE(found.password.isEmpty());
            expectReason(found.problem);
        });
        EXPECT_TRUE(read);
        bool removed = false;
        store.Remove(QStringLiteral("alice@host"), [&] { removed = true; });
        EXPECT_TRUE(removed);
        EXPECT_FALSE(store.IsLoaded());
    }
}

// The program links the loader, not the sync: an idle program without an
// account never maps Qt Network, Kerberos, the proxy library or QtKeychain.
TEST(SyncModuleProgramTest, TheProgramStartsWithoutNetworkOrKeyring) {
    const ToolResult ldd = RunTool(QStringLiteral("ldd"), {QStringLiteral(ZRV_PROGRAM_PATH)});
    ASSERT_EQ(ldd.exitCode, 0);
    const std::string& libraries = ldd.output;
    ASSERT_NE(libraries.find("libQt6Core.so"), std::string::npos) << libraries;
    for (const char* library :
         {"libQt6Network", "libqt6keychain", "libkrb5", "libgssapi_krb5", "libproxy"}) {
        EXPECT_EQ(libraries.find(library), std::string::npos) << library << "\n" << libraries;
    }
}

}  // namespace
