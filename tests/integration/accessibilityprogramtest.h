#pragma once

#include <QProcess>
#include <QString>

#include "programtest.h"

// The real program with the accessibility bus a desktop session starts for
// its programs, so that a script can read and drive it over AT-SPI.
class AccessibilityProgramTest : public ProgramTest {
protected:
    void TearDown() override {
        ProgramTest::TearDown();
        StopProcess(&m_a11yBus);
    }

    bool StartAccessibilityBus() {
        m_a11yBus.setProcessEnvironment(m_session.Environment());
        m_a11yBus.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                        {QStringLiteral("--launch-immediately")});
        if (!m_a11yBus.waitForStarted(kTestWaitMs)) {
            return false;
        }
        return PollUntil(
            [this] {
                return m_session
                           .Run(QStringLiteral("dbus-send"),
                                {"--session", "--print-reply", "--dest=org.a11y.Bus",
                                 "/org/a11y/bus", "org.a11y.Bus.GetAddress"})
                           .exitCode == 0;
            },
            kTestWaitMs);
    }

    QProcess m_a11yBus;
};
