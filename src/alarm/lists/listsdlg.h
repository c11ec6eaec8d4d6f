#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QList>

#include <functional>
#include <memory>
#include "alarm/lists/listscommands.h"

class CAlarmDoc;
class CAlarmListCtrl;
class CDayListCtrl;
class CListCtrl;
class CQuickAddBar;
class CProfile;
class Clock;
class DateTime;
class QAction;
class QCheckBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;

// The reminder lists window: the document's reminders and day notes on two
// tabs, with buttons and context menus to add, delete and modify them, and
// the keys of the buttons: Insert adds, Delete deletes, Enter modifies.
// Deleting more than one entry asks first; Edit > Undo (Ctrl+Z) takes the
// last add, change or delete back. Modeless; the main frame owns it and
// shows or hides it.
//
// Above the lists a quick-add line ("quickAddBar", see CQuickAddBar) adds a
// reminder typed as one line, as an Add that Undo takes back.
//
// Reminders that are done (a one-time or timer reminder whose window has
// passed) show greyed with the moment they rang; the "Hide finished" box
// ("hideFinished") leaves them out of the list, and the frame keeps the
// choice in the settings.
//
// Tests find "tabs", "alarmList", "dayList", "addButton", "deleteButton",
// "modifyButton", "closeButton", "hideFinished", the key actions "addKey",
// "deleteKey" and "modifyKey", the menu bar "menuBar" with "editMenu" and
// its "undoAction", and the question before a delete, "deleteQuestion".
class CListsDlg : public QDialog {
    Q_OBJECT

public:
    using AlarmEditorRunner = ListsCommands::AlarmEditorRunner;
    using DayEditorRunner = ListsCommands::DayEditorRunner;
    // Asks whether `count` selected entries of the list of `tab` may go;
    // true for yes.
    using DeleteAsker = std::function<bool(int tab, int count)>;

    CListsDlg(CAlarmDoc& doc, const Clock& clock, QWidget* parent = nullptr);
    ~CListsDlg() override;

    // The colours of the skin's Lists section, with their defaults.
    void ApplySkin(CProfile& store);
    // The interface language changed: tab labels, headers, button tips and
    // the texts of the lists follow.
    void ReloadTexts();
    // The document changed: refills both lists. The selection stays while
    // the lists keep their lengths (the tick changes reminders in place).
    void Refresh();
    // Another document came: the last change cannot be taken back any more.
    void ForgetUndo();
    // The calendar asked for a note on `date`: switches to the Dates tab and
    // adds one for that date.
    void OnCalendarRequest(const DateTime& date);

    // Whether done reminders are left out of the list (the box's state).
    void SetHideFinished(bool hide);
    bool HidesFinished() const;

    // Add (159), Delete (160), Modify (161) and Active (162) for the list of
    // the current tab.
    void OnCommand(int id);
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;

    // How an editor is run: by default the real dialog, modal. A runner
    // returns true when the editor ended with OK.
    void SetEditorRunners(AlarmEditorRunner alarm, DayEditorRunner day);
    // How a delete of several entries is confirmed: by default a question
    // with Yes and No; null restores it.
    void SetDeleteAsker(DeleteAsker asker);
    // The question asked before `count` entries of the list of `tab` go.
    static QString DeleteQuestion(int tab, int count);

    // Edit > Undo: takes the last change back and shows it.
    void OnUndo();
    bool CanUndo() const;

    // The context menu of the current tab's list, its entries enabled and
    // checked as the commands are now.
    std::unique_ptr<QMenu> MakeContextMenu();

    int CurrentTab() const;
    void SetCurrentTab(int tab);
    // Brings the window to the front with the keyboard in the current tab's
    // list (the frame's F6 and Shift+F6 come here).
    void ActivateCurrentList();

signals:
    // Day notes were added, changed or removed: the calendar must be refilled.
    void dayNotesChanged();
    // The user closed the window (its close button, the window's own close
    // or Escape); it is hidden.
    void closed();
    // The user ticked or cleared "Hide finished".
    void hideFinishedChanged(bool hide);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void reject() override;

private:
    void FillAlarmList();
    void FillDayList();
    void Apply(const ListsCommands::Outcome& outcome, int tab);
    CListCtrl* CurrentList() const;
    void UpdateButtons();
    void OnDoubleClick();
    void OnContextMenu(const QPoint& pos);
    void AddKeyAction(const char* name, const QList<QKeySequence>& keys, int command);
    bool AskDelete(int tab, int count);
    void UpdateUndo();
    void OnQuickAdd(const CAlarmLine& reminder);
    void OnHideFinishedToggled(bool hide);

    CAlarmDoc& m_doc;
    const Clock& m_clock;
    ListsCommands m_commands;

    CQuickAddBar* m_quickAdd = nullptr;
    QTabWidget* m_tabs = nullptr;
    CAlarmListCtrl* m_alarmList = nullptr;
    CDayListCtrl* m_dayList = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_modifyButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QCheckBox* m_hideFinished = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_editMenu = nullptr;
    QAction* m_undoAction = nullptr;
    DeleteAsker m_askDelete;
};
