#pragma once

#include <QAction>
#include <QHash>
#include <QMainWindow>

#include <cstdint>
#include <memory>

#include "app/frame/framecommands.h"
#include "app/frame/framestatusbar.h"
#include "platform/autostartentry.h"

class CAlarmView;
class CListsDlg;
class CProfile;
class CSettingsDlg;
class CSpecialSymDlg;
class CStopWatchDlg;
class FrameDialogs;
class FramePanes;
class PluginList;
class ProgramCore;

// The program's main window: the analog clock and the month calendar, the
// menus and their keys, the status bar, and the reminder lists window that
// belongs to it. It shows what the program core does and hands every command
// to the core's command table, where it registers its own: showing and
// hiding itself, its panes and its dialogs.
class CMainFrame : public QMainWindow, public FrameCommandWindow {
    Q_OBJECT

public:
    struct Parts {
        ProgramCore& core;
        // What the configuration dialog shows and changes besides the settings.
        const PluginList& plugins;
        AutostartEntry autostart;
    };

    explicit CMainFrame(Parts parts);
    ~CMainFrame() override;

    // The window's first showing: the skin, the menus and the title, then the
    // window shown or left hidden in the tray.
    void Open(bool visible);
    // The window's part of every way out, once: where it stands goes to the
    // settings and the lists window goes.
    void ShutDown();
    bool IsShutDown() const { return m_shutDown; }

    // Another copy asked this one to come to the front.
    void ComeToFront();
    // The close of the Exit command: asks to save a changed document and,
    // unless the user cancels, the window closes and says so (quitAccepted).
    // The window's own close button only hides it while a tray holds the icon.
    bool CloseAndQuit();
    // Shows or hides the window (and the lists window with it).
    void ShowFrame(bool visible);

    // Loads the skin at `path` (relative to the current directory) and gives
    // its colours and clock to the caption, the view and the lists window.
    // Nothing changes when the file is missing or cannot be read.
    bool ApplySkin(const QString& path);
    uint32_t CaptionColor() const { return m_captionColor; }

    // The reminder lists window, hidden until shown. It is made at its first
    // use, not at the start: a program that waits in the tray with a long
    // list never needs its thousand rows.
    CListsDlg* ListsWindow() override;
    CListsDlg* ExistingListsWindow() const override { return m_lists.get(); }
    void ShowLists(bool visible) override;
    CAlarmView* View() const { return m_view; }
    // The open configuration, stopwatch and special symbols windows, or null.
    CSettingsDlg* SettingsDialog() const;
    CStopWatchDlg* StopwatchDialog() const;
    CSpecialSymDlg* SpecialSymbolsDialog() const;

    // The interface language changed: menus, title and lists follow.
    void ReloadMenu();
    // The title: the document's name, "*" while it has unsaved changes, and
    // the program's name (see FrameTitle).
    void OnUpdateFrameTitle();
    QAction* CommandAction(int id) const { return m_menuActions.value(id); }
    ProgramCore& Core() const { return m_core; }
    void MovePane(bool forward) override;
    void ShowOrHide() override;
    bool IsShown() const override { return isVisible(); }
    void ShowStatusBar(bool visible) override;
    bool IsStatusBarShown() const override;
    // A skin is loaded.
    const CProfile* Skin() const { return m_skin.get(); }
    // The window's clock, calendar and status bar are made before it first shows.
    void setVisible(bool visible) override;

signals:
    // The window closed for the program to end (the Exit command, nothing
    // left unsaved): the program's way out follows.
    void quitAccepted();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void PlaceWindow();
    void UpdateMenuStates();
    void AddAccelerators();
    void CreateListsWindow();
    void MakeViewContents();
    void OnDocumentChanged();
    void OnDayNotesChanged();
    void ApplyCaptionColor();
    bool HidesToTray() const;
    // Once per user: the program goes on in the tray, and File > Exit quits.
    void ShowCloseToTrayNote();

    ProgramCore& m_core;
    std::unique_ptr<CProfile> m_skin;
    std::unique_ptr<CListsDlg> m_lists;
    CAlarmView* m_view = nullptr;
    // What F6 and Shift+F6 move between.
    std::unique_ptr<FramePanes> m_panes;
    std::unique_ptr<FrameDialogs> m_dialogs;
    // Made before the window first shows; hidden until asked for.
    FrameStatusBar m_statusBar;
    uint32_t m_captionColor = 0x808080;

    QHash<int, QAction*> m_menuActions;
    // The accelerators; those of m_sharedAccelerators work in the lists
    // window too, which has its own Insert, Delete and Enter.
    QList<QAction*> m_accelerators;
    QList<QAction*> m_sharedAccelerators;
    bool m_shutDown = false;
    bool m_listsVisible = false;
    bool m_viewMade = false;
    bool m_quitRequested = false;
    // Whether the title shows the document as changed.
    bool m_titleModified = false;
};
