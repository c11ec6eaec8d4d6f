/*
 * Checks that the performer splits each after-alarm code into what happens at once, through the
 * shell, and a power action held until exit, through the power control. Both fakes push into a
 * shared journal, so each case reads the exact order of calls, clearing the journal between
 * Perform, the first PerformPowerActionAtExit and a second one that must add nothing.
 */
#include "app/afteractionperformer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/applicationshell.h"
#include "model/alarmline.h"
#include "platform/powercontrol.h"

namespace {

// Both sides write into one journal, so the order across them shows.
struct Journal {
    std::vector<std::string> calls;
};

class JournalShell : public ApplicationShell {
public:
    explicit JournalShell(Journal& j) : m_j(j) {}
    void SaveDocument() override { m_j.calls.push_back("save"); }
    void Exit() override { m_j.calls.push_back("exit"); }

private:
    Journal& m_j;
};

// The machine's power: what this machine cannot really do in a test.
class JournalPower : public PowerControl {
public:
    explicit JournalPower(Journal& j) : m_j(j) {}
    bool PowerOff(std::string* e) override { return Call("poweroff", e); }
    bool Reboot(std::string* e) override { return Call("reboot", e); }
    bool Suspend(std::string* e) override { return Call("suspend", e); }
    bool refuse = false;

private:
    // The call is journaled before the refusal is decided, so a refused action still shows in the
    // order; a reason is written only when the caller gave somewhere to put it.
    bool Call(const char* what, std::string* e) {
        m_j.calls.push_back(what);
        if (refuse && e) {
            *e = "org.freedesktop.login1.NotAllowed: refused";
        }
        return !refuse;
    }
    Journal& m_j;
};

TEST(AfterActionPerformer, EachCodeDoesItsPart) {
    struct Case {
        int32_t code;
        std::vector<std::string> now, atExit;
    } cases[] = {
        {CAlarmLine::Shutdown, {"save", "exit"}, {"poweroff"}},
        {CAlarmLine::Restart, {"save", "exit"}, {"reboot"}},
        {CAlarmLine::CloseProgram, {"save", "exit"}, {}},
        {CAlarmLine::Sleep, {"suspend"}, {}},
        {CAlarmLine::DoNothing, {}, {}},
        {7, {}, {}},
    };
    // With no power action pending, as in the DoNothing row and the row with code 7, which is none
    // of the named codes, PerformPowerActionAtExit must still report success and call nothing.
    for (const auto& c : cases) {
        Journal j;
        JournalShell shell(j);
        JournalPower power(j);
        AfterActionPerformer performer(shell, power);
        performer.Perform(c.code);
        EXPECT_EQ(j.calls, c.now) << c.code;
        j.calls.clear();
        std::string error;
        EXPECT_TRUE(performer.PerformPowerActionAtExit(&error));
        EXPECT_EQ(j.calls, c.atExit) << c.code;
        // Done once only.
        j.calls.clear();
        performer.PerformPowerActionAtExit(&error);
        EXPECT_TRUE(j.calls.empty()) << c.code;
    }
}

TEST(AfterActionPerformer, RefusedPowerOffGivesTheReason) {
    Journal j;
    JournalShell shell(j);
    JournalPower power(j);
    power.refuse = true;
    AfterActionPerformer performer(shell, power);
    performer.Perform(CAlarmLine::Shutdown);
    // Perform has already saved and exited through the shell; the power-off stays pending until
    // exit, where the refusal becomes false and the reason's text.
    EXPECT_EQ(performer.GetPendingPowerAction(), AfterActionPerformer::PowerAction::PowerOff);
    std::string error;
    EXPECT_FALSE(performer.PerformPowerActionAtExit(&error));
    EXPECT_NE(error.find("NotAllowed"), std::string::npos);
}

}  // namespace
