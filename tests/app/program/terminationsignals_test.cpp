// Signals that end the program reach it through the event loop that runs.
#include "app/program/terminationsignals.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <csignal>

#include "testprocesses.h"

namespace {

TEST(TerminationSignals, EachEndingSignalReachesTheLoopThatRuns) {
    TerminationSignals signals_;
    ASSERT_TRUE(signals_.IsInstalled());
    // A fresh loop and list per signal, so each one is checked on its own.
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(number);
        std::vector<int> received;
        QEventLoop loop;
        QObject::connect(&signals_, &TerminationSignals::received, &loop, [&](int n) {
            received.push_back(n);
            loop.quit();
        });
        // Raised from inside the running loop, so delivery must go through the loop while exec
        // runs.
        QTimer::singleShot(0, &loop, [number] { ::raise(number); });
        // Ends the loop with 1 if no signal arrives in time, which fails the check below instead
        // of hanging.
        QTimer::singleShot(kTestWaitMs, &loop, [&loop] { loop.exit(1); });
        EXPECT_EQ(loop.exec(), 0) << "the signal did not arrive";
        EXPECT_EQ(received, std::vector<int>{number});
    }
}

TEST(TerminationSignals, OneObjectOwnsTheHandlersAndGivesThemBack) {
    {
        TerminationSignals first;
        ASSERT_TRUE(first.IsInstalled());
        // While the first object holds the handlers, a second one installs nothing.
        TerminationSignals second;
        EXPECT_FALSE(second.IsInstalled());
    }
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction now = {};
        ASSERT_EQ(::sigaction(number, nullptr, &now), 0);
        // Both objects are gone, so the handlers must be back at the default.
        EXPECT_EQ(now.sa_handler, SIG_DFL) << number;
    }
    // A later object can take them again.
    TerminationSignals again;
    EXPECT_TRUE(again.IsInstalled());
}

}  // namespace
