#include "clock/onscreenwindows.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "clock/clockstatic.h"
#include "clock/textstatic.h"
#include "model/manualclock.h"

namespace {

constexpr Qt::WindowFlags kOnScreenFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;

// Counts the times a window is put over the others.
class RaiseCounter : public QObject {
public:
    explicit RaiseCounter(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::ZOrderChange;
        return false;
    }
};

bool Above(const QWidget& window) {
    return window.windowHandle() != nullptr &&
           window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

class OnScreenWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_popup = std::make_unique<QWidget>(nullptr, kOnScreenFlags);
        m_popup->setAttribute(Qt::WA_ShowWithoutActivating);
        m_popup->setGeometry(10, 10, 100, 40);
        OnScreenWindows::Add(m_popup.get(), OnScreenWindows::Role::Notification);
        m_popup->show();
        m_raised = new RaiseCounter(m_popup.get());
    }

    // A modal dialog of the program, open the way the program opens them.
    static std::unique_ptr<QDialog> OpenDialog() {
        auto dialog = std::make_unique<QDialog>();
        dialog->open();
        return dialog;
    }

    std::unique_ptr<QWidget> m_popup;
    RaiseCounter* m_raised = nullptr;
};

TEST_F(OnScreenWindowsTest, ModalDialogsKeepThemBelowUntilTheLastOneCloses) {
    ASSERT_FALSE(OnScreenWindows::HeldBelowDialogs());
    EXPECT_TRUE(Above(*m_popup));

    std::unique_ptr<QDialog> configuration = OpenDialog();
    EXPECT_TRUE(OnScreenWindows::HeldBelowDialogs());
    EXPECT_FALSE(Above(*m_popup));
    // The widget still wants to be on top: it only waits.
    EXPECT_TRUE(m_popup->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // A question over the dialog, answered: the dialog is still open.
    auto question = std::make_unique<QMessageBox>(QMessageBox::Question, "Zorvane", "Sure?",
                                                  QMessageBox::Yes | QMessageBox::No);
    question->open();
    question->done(QMessageBox::Yes);
    EXPECT_TRUE(OnScreenWindows::HeldBelowDialogs());
    EXPECT_FALSE(Above(*m_popup));
    EXPECT_EQ(m_raised->count, 0);

    configuration->reject();
    EXPECT_FALSE(OnScreenWindows::HeldBelowDialogs());
    EXPECT_TRUE(Above(*m_popup));
    EXPECT_EQ(m_raised->count, 1) << "back on top when the last dialog closed";

    // A dialog deleted while open lets go as well.
    configuration = OpenDialog();
    EXPECT_TRUE(OnScreenWindows::HeldBelowDialogs());
    configuration.reset();
    EXPECT_FALSE(OnScreenWindows::HeldBelowDialogs());
    EXPECT_TRUE(Above(*m_popup));
}

TEST_F(OnScreenWindowsTest, WindowsThatAreNotModalDialogsChangeNothing) {
    QWidget window;
    window.show();
    QDialog modeless;
    modeless.show();
    EXPECT_FALSE(OnScreenWindows::HeldBelowDialogs());
    EXPECT_TRUE(Above(*m_popup));
    // Nor does another on-screen window, whatever its modality.
    QWidget other(nullptr, kOnScreenFlags);
    other.setWindowModality(Qt::ApplicationModal);
    OnScreenWindows::Add(&other, OnScreenWindows::Role::Notification);
    other.show();
    EXPECT_FALSE(OnScreenWindows::HeldBelowDialogs());
}

TEST_F(OnScreenWindowsTest, RaiseWaitsWhileADialogIsOpen) {
    QWidget plain;
    plain.show();
    RaiseCounter* plainRaised = new RaiseCounter(&plain);

    std::unique_ptr<QDialog> dialog = OpenDialog();
    OnScreenWindows::Raise(m_popup.get());
    OnScreenWindows::Raise(&plain);
    EXPECT_EQ(m_raised->count, 0);
    EXPECT_EQ(plainRaised->count, 1) << "a window of another kind is raised as asked";

    dialog.reset();
    const int afterClose = m_raised->count;
    OnScreenWindows::Raise(m_popup.get());
    EXPECT_EQ(m_raised->count, afterClose + 1);
}

TEST_F(OnScreenWindowsTest, AWindowShownWhileADialogIsOpenComesUpBelowIt) {
    m_popup->hide();
    std::unique_ptr<QDialog> dialog = OpenDialog();
    m_popup->show();
    EXPECT_FALSE(Above(*m_popup));
    dialog.reset();
    EXPECT_TRUE(Above(*m_popup));
}

// The clock and the alarm text take their roles when they are made, and an
// alarm that starts while a dialog is open does not put its text over it.
TEST(OnScreenTextWindows, TakeTheirRolesAndKeepBelowAnOpenDialog) {
    ManualClock clock(DateTime(2024, 5, 15, 10, 0, 0));
    CClockStatic clockWindow(clock);
    ASSERT_TRUE(clockWindow.Create(nullptr, QStringLiteral("AlarmClock"), QRect(0, 0, 400, 30)));
    EXPECT_TRUE(clockWindow.testAttribute(Qt::WA_X11NetWmWindowTypeUtility));
    EXPECT_FALSE(clockWindow.testAttribute(Qt::WA_X11NetWmWindowTypeNotification));

    CTextStatic text;
    text.SetText(QStringLiteral("Tea time"));
    ASSERT_TRUE(text.Create(nullptr, QStringLiteral("AlarmText"), QRect(0, 100, 900, 120)));
    EXPECT_TRUE(text.testAttribute(Qt::WA_X11NetWmWindowTypeNotification));
    text.Hide();

    QDialog dialog;
    dialog.open();
    text.Show(0);
    EXPECT_TRUE(text.isVisible());
    // The text keeps itself on top at every refresh, but not now.
    auto* raised = new RaiseCounter(&text);
    text.Refresh();
    EXPECT_EQ(raised->count, 0);
    EXPECT_FALSE(Above(text));
    EXPECT_FALSE(Above(clockWindow));

    dialog.reject();
    EXPECT_TRUE(Above(text));
    EXPECT_TRUE(Above(clockWindow));
    text.Refresh();
    EXPECT_GE(raised->count, 1);
}

}  // namespace
