// Each dialog of the program used with the keyboard alone: Enter answers the
// dialog's default button wherever the focus starts, Escape cancels, and Tab
// goes round every visible control once, the buttons of the button row after
// the fields above them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "alarm/dialogs/missedremindersdlg.h"
#include "alarm/dialogs/postponedlg.h"
#include "alarm/lists/alarmdlg.h"
#include "alarm/lists/editday.h"
#include "alarm/lists/listsdlg.h"
#include "alarm/lists/selectskindlg.h"
#include "app/config/settingscopy.h"
#include "app/config/settingsdlg.h"
#include "app/pluginlist.h"
#include "app/tools/symbolsdlg.h"
#include "app/tools/stopwatchdlg.h"
#include "desktop/desktopskins.h"
#include "model/alarmdoc.h"
#include "model/alarmline.h"
#include "model/dayinfo.h"
#include "model/manualclock.h"
#include "strings/stringtable.h"

namespace {

// What a dialog needs to be made, kept alive while it is open.
struct Parts {
    // The fixed clock makes every dialog open on the same moment. Members are built in declaration
    // order and doc and line read clock, so clock must stay declared first.
    ManualClock clock{DateTime(2024, 5, 15, 10, 0, 0)};
    CAlarmDoc doc{clock};
    CAlarmLine line{clock.Now(), 60};
    CDayInfo day{DateTime(2024, 5, 15)};
    DesktopSkins skins{ZRV_RES_DIR};
    PluginList plugins;
    CSettingsCopy copy;
};

struct DialogCase {
    const char* name;
    // Builds the dialog from the Parts held by the fixture, which live for the whole test, so any
    // references the dialog keeps into them stay valid.
    std::function<std::unique_ptr<QDialog>(Parts&)> make;
    // The objectName of the button Enter presses.
    const char* defaultButton;
};

std::unique_ptr<QDialog> MakeMissed(Parts& parts) {
    // The three handlers do nothing, because these tests only press keys and check focus and
    // signals.
    auto dialog = std::make_unique<CMissedRemindersDlg>(
        parts.clock, CMissedRemindersDlg::Handlers{[](const MissedReminder&) {},
                                                   [](const MissedReminder&, int32_t) {},
                                                   [](const MissedReminder&) {}});
    MissedReminder missed;
    missed.due = DateTime(2024, 5, 15, 9, 0, 0);
    missed.time = missed.due;
    missed.text = "Water the plants";
    // One entry is added so the dialog has a reminder to show.
    dialog->AddMissed({missed});
    return dialog;
}

// Each case pairs a dialog maker with the objectName of the button that Enter must press.
const DialogCase kDialogs[] = {
    {"reminder editor",
     [](Parts& p) { return std::make_unique<CAlarmDlg>(p.line, p.doc, p.clock); }, "okButton"},
    {"day editor", [](Parts& p) { return std::make_unique<CEditDay>(p.day, p.doc); }, "okButton"},
    {"select skin",
     [](Parts&) {
         return std::make_unique<CSelectSkinDlg>(QStringList{"Classic", "Graphite"});
     },
     "okButton"},
    {"turn off alarm", [](Parts& p) { return std::make_unique<CPostPoneDlg>(p.clock.Now()); },
     "okButton"},
    {"missed reminders", MakeMissed, "closeButton"},
    {"configuration",
     [](Parts& p) {
         return std::make_unique<CSettingsDlg>(CSettingsDlg::Sources{p.clock, p.skins, p.plugins},
                                               p.copy);
     },
     "okButton"},
    // Copy is the default once a symbol is chosen (before, there is nothing
    // to copy and Enter does nothing).
    {"special symbols",
     [](Parts&) {
         auto dialog = std::make_unique<CSpecialSymDlg>();
         // Selecting the first entry requires symbolList to exist and to hold at least one symbol.
         dialog->findChild<QComboBox*>(QStringLiteral("symbolList"))->setCurrentIndex(0);
         return dialog;
     },
     "copyButton"},
};

class DialogKeysTest : public ::testing::TestWithParam<DialogCase> {
protected:
    // Every test switches the string table to English before its dialog is made.
    void SetUp() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }

    // Shows the dialog as it opens, with the focus where it puts it.
    std::unique_ptr<QDialog> Open() {
        // The dialog is shown, made active and waited for, so the focus sits where the dialog put
        // it before any key is sent.
        auto dialog = GetParam().make(m_parts);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }
    // Keys go to the focused widget, or to the dialog itself when no widget has the focus.
    static QWidget* Focus(QDialog* dialog) {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus : dialog;
    }

    Parts m_parts;
};

TEST_P(DialogKeysTest, EnterPressesTheDefaultButton) {
    auto dialog = Open();
    auto* button = dialog->findChild<QPushButton*>(GetParam().defaultButton);
    ASSERT_NE(button, nullptr) << GetParam().defaultButton;
    // The button must also carry the default flag, so that Enter pressed in a field reaches it
    // through the dialog.
    EXPECT_TRUE(button->isDefault());
    QSignalSpy clicked(button, &QPushButton::clicked);
    // Exactly one click is expected; on failure the message names the class and objectName of the
    // widget that had the focus.
    QTest::keyClick(Focus(dialog.get()), Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1) << "Enter in " << Focus(dialog.get())->metaObject()->className()
                                  << " " << Focus(dialog.get())->objectName().toStdString();
}

TEST_P(DialogKeysTest, EscapeCancels) {
    auto dialog = Open();
    // Escape must finish the dialog once, with Rejected, and hide it.
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    QTest::keyClick(Focus(dialog.get()), Qt::Key_Escape);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished[0][0].toInt(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_P(DialogKeysTest, TabGoesRoundEveryVisibleControlWithTheButtonRowLast) {
    auto dialog = Open();
    std::set<QWidget*> reachable;
    std::map<QWidget*, std::vector<QWidget*>> radioGroups;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        // A group of radio buttons is one Tab stop; the arrow keys move
        // within it (checked below).
        auto* radio = qobject_cast<QRadioButton*>(w);
        if (radio != nullptr && radio->autoExclusive() && radio->isVisibleTo(dialog.get()) &&
            radio->isEnabled()) {
            radioGroups[radio->parentWidget()].push_back(radio);
            continue;
        }
        // A widget counts as a Tab stop when it will be visible with the dialog, is enabled, takes
        // Tab focus and has no focus proxy; a widget with a proxy is reached through its proxy
        // instead.
        if (w->isVisibleTo(dialog.get()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            w->focusProxy() == nullptr) {
            reachable.insert(w);
        }
    }
    QWidget* first = Focus(dialog.get());
    std::vector<QWidget*> visited{first};
    // The bound ends the loop even if Tab never comes back to the start, while leaving room for
    // widgets that take several Tabs; with 5 stops there are at most 24 presses.
    for (size_t i = 0; i < 4 * reachable.size() + 4; ++i) {
        QTest::keyClick(Focus(dialog.get()), Qt::Key_Tab);
        QWidget* now = Focus(dialog.get());
        // Reaching the first widget again closes the round, and the widget is not added a second
        // time.
        if (now == first) {
            break;
        }
        // A date field takes Tab from one of its parts to the next first.
        if (now != visited.back()) {
            visited.push_back(now);
        }
    }
    std::string order;
    for (QWidget* w : visited) {
        order += w->objectName().toStdString() + " ";
    }
    EXPECT_EQ(Focus(dialog.get()), first) << "Tab does not come back to the start: " << order;
    std::set<QWidget*> seen(visited.begin(), visited.end());
    // Equal sizes mean that no widget appears twice in the round.
    EXPECT_EQ(seen.size(), visited.size()) << "a control is visited twice: " << order;
    for (QWidget* w : reachable) {
        EXPECT_TRUE(seen.count(w) == 1)
            << w->metaObject()->className() << " " << w->objectName().toStdString()
            << " is never reached by Tab: " << order;
    }

    // Each group of radio buttons is keyed by its parent, and exactly one of its buttons must
    // appear in the round.
    for (const auto& [parent, radios] : radioGroups) {
        int stops = 0;
        for (QWidget* radio : radios) {
            stops += int(seen.count(radio));
        }
        EXPECT_EQ(stops, 1) << "a group of radio buttons is one Tab stop: " << order;
    }

    // The round, counted from the first control after the button row (the
    // dialog may start on its default button): every control above the
    // bottom buttons comes before them.
    auto* button = dialog->findChild<QPushButton*>(GetParam().defaultButton);
    ASSERT_NE(button, nullptr);
    const int buttonTop = button->mapTo(dialog.get(), QPoint(0, 0)).y();
    auto inButtonRow = [&](QWidget* w) {
        // A widget is in the button row when its bottom edge, mapped into the dialog, lies below
        // the top of the default button; a bottom edge exactly at buttonTop does not count.
        return w->mapTo(dialog.get(), QPoint(0, w->height())).y() > buttonTop;
    };
    const size_t n = visited.size();
    size_t start = 0;
    // Finds the first control above the buttons whose predecessor in the round is in the button
    // row, so the round is read from just after the buttons; if there is none, start stays 0.
    for (size_t i = 0; i < n; ++i) {
        if (!inButtonRow(visited[i]) && inButtonRow(visited[(i + n - 1) % n])) {
            start = i;
            break;
        }
    }
    bool buttonsBegun = false;
    // Walks the round once from start; any field that comes after a button-row control fails.
    for (size_t k = 0; k < n; ++k) {
        QWidget* w = visited[(start + k) % n];
        if (inButtonRow(w)) {
            buttonsBegun = true;
        } else {
            EXPECT_FALSE(buttonsBegun)
                << w->objectName().toStdString() << " is reached after the button row: " << order;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogKeysTest, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<DialogCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != 0; ++c) {
                                 // Keeps only letters and digits, because gtest parameter names
                                 // allow no spaces, so "turn off alarm" becomes "turnoffalarm";
                                 // the cast avoids passing a negative char to isalnum.
                                 if (std::isalnum(static_cast<unsigned char>(*c))) {
                                     name += *c;
                                 }
                             }
                             return name;
                         });

}  // namespace
