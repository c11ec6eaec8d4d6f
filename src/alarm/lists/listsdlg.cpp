/*
 * Builds and runs the non-modal lists window: a reminders tab and a day-notes tab, a quick-add
 * bar, sign buttons, a hide-finished box and an Edit menu with Undo. Buttons, keys, context-menu
 * items and left double-clicks all end in OnCommand. OnCommand checks ListCommandRules, hands the
 * work to ListsCommands and passes the Outcome to Apply, which refills and reselects the list
 * concerned. Texts come from StringTable and are reloaded on each language change, and the reload
 * also refills both lists. Signals tell other parts of the program when day notes change, when
 * hide-finished is toggled and when the window closes.
 */
#include "alarm/lists/listsdlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

#include "alarm/lists/alarmdlg.h"
#include "alarm/lists/alarmlistctrl.h"
#include "alarm/lists/daylistctrl.h"
#include "alarm/lists/editday.h"
#include "alarm/lists/listcommandrules.h"
#include "alarm/lists/listsskincolors.h"
#include "alarm/lists/quickaddbar.h"
#include "alarm/lists/spokennames.h"
#include "model/alarmdoc.h"
#include "model/clock.h"
#include "platform/localeweekdaynames.h"
#include "strings/mnemonic.h"
#include "strings/stringtable.h"

namespace {

// StringTable ids for the two tab captions and the two context menus, passed to Get and Menu as
// they are.
constexpr int kRemindersTabText = 130;
constexpr int kDatesTabText = 131;
constexpr int kReminderMenu = 158;
constexpr int kDayNoteMenu = 159;

// Both helpers look the key up in a named dialog section of StringTable: "lists" for this window,
// "editing" for texts shared with the editors.
QString Text(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("lists"), QString::fromLatin1(key));
}

QString EditingText(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("editing"), QString::fromLatin1(key));
}

// The selection and the scrolling of a list across a refill.
struct ListPlace {
    std::vector<int> selected;
    int count = 0;
    int scroll = 0;

    explicit ListPlace(const CListCtrl& list)
        : selected(list.SelectedRows()),
          count(list.topLevelItemCount()),
          scroll(list.verticalScrollBar()->value()) {}

    void RestoreOn(CListCtrl& list) const {
        // Example: five rows before the refill and five after bring back the selection and the
        // scroll value; if an add makes six rows, nothing is restored and the caller's selection
        // stands.
        if (list.topLevelItemCount() != count) {
            return;  // other rows: the old selection would point at other records
        }
        list.SelectRows(selected);
        list.verticalScrollBar()->setValue(scroll);
    }
};

QPushButton* ToolButton(const QString& text, QWidget* parent, const char* name) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, Return in the dialog does not press a focused button and is left to
    // the modify key action.
    button->setAutoDefault(false);
    // The button size comes from the font: a font 14 pixels high gives a side of 26 and a fixed
    // size of 32 by 26.
    const int side = button->fontMetrics().height() + 12;
    button->setFixedSize(side + 6, side);
    return button;
}

}  // namespace

CListsDlg::CListsDlg(CAlarmDoc& doc, const Clock& clock, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_clock(clock), m_commands(doc) {
    // Non-modal, so the rest of the program stays usable while the lists are open; the editors run
    // their own modal loops.
    setModal(false);

    m_quickAdd = new CQuickAddBar(doc, clock, this);
    connect(m_quickAdd, &CQuickAddBar::reminderEntered, this, &CListsDlg::OnQuickAdd);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_alarmList = new CAlarmListCtrl(this);
    m_alarmList->setObjectName(QStringLiteral("alarmList"));
    m_dayList = new CDayListCtrl(this);
    m_dayList->setObjectName(QStringLiteral("dayList"));
    // The tabs are added in ListCommandRules::Tab order, so a tab index and a Tab value agree;
    // their captions are set in ReloadTexts.
    m_tabs->addTab(m_alarmList, QString());
    m_tabs->addTab(m_dayList, QString());

    m_addButton = ToolButton(QStringLiteral("+"), this, "addButton");
    m_deleteButton = ToolButton(QStringLiteral("-"), this, "deleteButton");
    m_modifyButton = ToolButton(QStringLiteral("I"), this, "modifyButton");
    m_closeButton = ToolButton(QStringLiteral("x"), this, "closeButton");
    m_hideFinished = new QCheckBox(this);
    m_hideFinished->setObjectName(QStringLiteral("hideFinished"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_deleteButton);
    buttons->addWidget(m_modifyButton);
    buttons->addSpacing(8);
    buttons->addWidget(m_hideFinished);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    m_editMenu = m_menuBar->addMenu(QString());
    m_editMenu->setObjectName(QStringLiteral("editMenu"));
    m_undoAction = m_editMenu->addAction(QString());
    m_undoAction->setObjectName(QStringLiteral("undoAction"));
    m_undoAction->setShortcut(QKeySequence::Undo);
    // WindowShortcut makes the platform's Undo keys work from any widget in this window, the lists
    // included.
    m_undoAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_undoAction, &QAction::triggered, this, &CListsDlg::OnUndo);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_quickAdd);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    resize(440, 320);

    connect(m_addButton, &QPushButton::clicked, this,
            [this] { OnCommand(ListCommandRules::kAdd); });
    connect(m_deleteButton, &QPushButton::clicked, this,
            [this] { OnCommand(ListCommandRules::kDelete); });
    connect(m_modifyButton, &QPushButton::clicked, this,
            [this] { OnCommand(ListCommandRules::kModify); });
    connect(m_closeButton, &QPushButton::clicked, this, &CListsDlg::reject);
    connect(m_hideFinished, &QCheckBox::toggled, this, &CListsDlg::OnHideFinishedToggled);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CListsDlg::UpdateButtons);
    for (CListCtrl* list : std::initializer_list<CListCtrl*>{m_alarmList, m_dayList}) {
        // The filter sits on the viewports because a tree view's mouse events arrive there;
        // eventFilter turns a double-click into a command.
        list->viewport()->installEventFilter(this);
        connect(list, &QTreeWidget::itemSelectionChanged, this, &CListsDlg::UpdateButtons);
        connect(list, &QTreeWidget::customContextMenuRequested, this, &CListsDlg::OnContextMenu);
    }
    connect(&StringTable::Instance(), &StringTable::languageChanged, this, &CListsDlg::ReloadTexts);

    AddKeyAction("addKey", {QKeySequence(Qt::Key_Insert)}, ListCommandRules::kAdd);
    AddKeyAction("deleteKey", {QKeySequence(Qt::Key_Delete)}, ListCommandRules::kDelete);
    AddKeyAction("modifyKey", {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                 ListCommandRules::kModify);

    // The default runners open the editors modally on the record that ListsCommands passes in and
    // report OK as true.
    SetEditorRunners(
        [this](CAlarmLine& line) {
            CAlarmDlg editor(line, m_doc, m_clock, this);
            return editor.exec() == QDialog::Accepted;
        },
        [this](CDayInfo& day) {
            CEditDay editor(day, m_doc, this);
            return editor.exec() == QDialog::Accepted;
        });
    // A null asker installs the default yes/no question box.
    SetDeleteAsker(nullptr);

    // The buttons and Undo get their first state before ReloadTexts, whose Refresh fills both
    // lists for the first time.
    UpdateButtons();
    UpdateUndo();
    ReloadTexts();
}

CListsDlg::~CListsDlg() = default;

void CListsDlg::AddKeyAction(const char* name, const QList<QKeySequence>& keys, int command) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // A key whose command cannot be used now does nothing, as its button.
    connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    // The action is added to the dialog itself, so its shortcut works even though no menu holds
    // it.
    addAction(action);
}

void CListsDlg::SetEditorRunners(AlarmEditorRunner alarm, DayEditorRunner day) {
    m_commands.SetEditorRunners(std::move(alarm), std::move(day));
}

void CListsDlg::SetDeleteAsker(DeleteAsker asker) {
    if (asker) {
        m_askDelete = std::move(asker);
        return;
    }
    // The default question uses the program's name as its title and has Yes preselected, so Return
    // confirms.
    m_askDelete = [this](int tab, int count) {
        constexpr int kProgramName = 57344;
        QMessageBox box(QMessageBox::Question, StringTable::Instance().Get(kProgramName),
                        DeleteQuestion(tab, count), QMessageBox::Yes | QMessageBox::No, this);
        box.setObjectName(QStringLiteral("deleteQuestion"));
        box.button(QMessageBox::Yes)->setText(EditingText("yes"));
        box.button(QMessageBox::No)->setText(EditingText("no"));
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    };
}

QString CListsDlg::DeleteQuestion(int tab, int count) {
    // count replaces the lowest-numbered place marker in the text, e.g. three selected notes give
    // the deleteNotes text with 3.
    return EditingText(tab == ListCommandRules::kDates ? "deleteNotes" : "deleteReminders")
        .arg(count);
}

bool CListsDlg::AskDelete(int tab, int count) {
    // One entry goes at once, as it always did; Undo brings it back.
    return count <= 1 || !m_askDelete || m_askDelete(tab, count);
}

void CListsDlg::ApplySkin(CProfile& store) {
    // Only the dialog's Window colour is set here; the lists get their own colours through
    // SetColors.
    const ListsSkinColors colors = ListsSkinColors::Read(store, QApplication::palette());
    QPalette palette = this->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, colors.dialogBackground);
    }
    setPalette(palette);
    setAutoFillBackground(true);
    m_alarmList->SetColors(colors);
    m_dayList->SetColors(colors);
}

void CListsDlg::ReloadTexts() {
    StringTable& strings = StringTable::Instance();
    setWindowTitle(Text("title"));
    m_editMenu->setTitle(EditingText("editMenu"));
    m_undoAction->setText(EditingText("undo"));
    m_tabs->setTabText(ListCommandRules::kReminders, strings.Get(kRemindersTabText));
    m_tabs->setTabText(ListCommandRules::kDates, strings.Get(kDatesTabText));
    // The first heading is empty because that column shows only the state mark.
    m_alarmList->setHeaderLabels({QString(), Text("description"), Text("time")});
    m_dayList->setHeaderLabels({QString(), Text("description"), Text("date")});
    // The state column's heading is a blank picture; it is said as a word.
    m_alarmList->headerItem()->setData(0, Qt::AccessibleTextRole, SpokenText("state"));
    m_alarmList->setAccessibleName(WithoutMnemonic(strings.Get(kRemindersTabText)));
    m_dayList->setAccessibleName(WithoutMnemonic(strings.Get(kDatesTabText)));
    // The buttons show signs ("+", "-", "I", "x"); they are said by what they do.
    const std::pair<QPushButton*, const char*> buttons[] = {{m_addButton, "add"},
                                                            {m_deleteButton, "delete"},
                                                            {m_modifyButton, "modify"},
                                                            {m_closeButton, "close"}};
    for (const auto& [button, key] : buttons) {
        button->setToolTip(Text(key));
        button->setAccessibleName(Text(key));
    }
    m_hideFinished->setText(Text("hideFinished"));
    m_quickAdd->ReloadTexts();
    // The time texts and the weekday names are in the language too.
    Refresh();
}

void CListsDlg::Refresh() {
    // Both places are taken before either list is refilled, so each one is restored against its
    // own list's row count from before.
    const ListPlace alarms(*m_alarmList);
    const ListPlace days(*m_dayList);
    FillAlarmList();
    FillDayList();
    alarms.RestoreOn(*m_alarmList);
    days.RestoreOn(*m_dayList);
}

void CListsDlg::ForgetUndo() {
    m_commands.ForgetUndo();
    UpdateUndo();
}

bool CListsDlg::CanUndo() const {
    return m_commands.CanUndo();
}

void CListsDlg::OnUndo() {
    // The tab is read first so its list can be brought forward and chosen for Apply; with no step
    // to take back (-1) nothing happens.
    const int tab = m_commands.UndoTab();
    if (tab < 0) {
        return;
    }
    // The list the change was made in comes to the front with it.
    SetCurrentTab(tab);
    Apply(m_commands.Undo(), tab);
    UpdateUndo();
}

void CListsDlg::OnQuickAdd(const CAlarmLine& reminder) {
    // The new reminder shows selected in its list.
    SetCurrentTab(ListCommandRules::kReminders);
    Apply(m_commands.AddReminder(reminder), ListCommandRules::kReminders);
    UpdateUndo();
}

void CListsDlg::UpdateUndo() {
    // Called after every command, since any of them may make a new undo step or use one up.
    m_undoAction->setEnabled(m_commands.CanUndo());
}

void CListsDlg::SetHideFinished(bool hide) {
    m_hideFinished->setChecked(hide);
}

bool CListsDlg::HidesFinished() const {
    return m_hideFinished->isChecked();
}

void CListsDlg::OnHideFinishedToggled(bool hide) {
    // The rows stay where they were; those now hidden are no longer chosen.
    const std::vector<int> selected = m_alarmList->SelectedRows();
    FillAlarmList();
    // The buttons follow because the number of selected rows may have dropped when rows were
    // hidden.
    m_alarmList->SelectRows(selected);
    UpdateButtons();
    emit hideFinishedChanged(hide);
}

void CListsDlg::FillAlarmList() {
    // Fill is given the texts again, the current time and the hide-finished choice on each call,
    // so a change in language or time shows after a refill.
    m_alarmList->Fill(m_doc,
                      {Text("daily"), Text("timer"), SpokenText("active"), SpokenText("inactive"),
                       SpokenText("finished"), Text("rangAt"), Text("dueAt")},
                      m_clock.Now(), m_hideFinished->isChecked());
    if (CurrentList() == m_alarmList) {
        // Right after a refill "-" goes by whether there is anything to delete.
        m_deleteButton->setEnabled(m_alarmList->ShownRowCount() > 0);
    }
}

void CListsDlg::FillDayList() {
    m_dayList->Fill(m_doc, LocaleWeekdayNames(StringTable::Instance().Language()));
    if (CurrentList() == m_dayList) {
        // The same rule for the dates tab, counted over all of its rows.
        m_deleteButton->setEnabled(m_dayList->topLevelItemCount() > 0);
    }
}

void CListsDlg::OnCalendarRequest(const DateTime& date) {
    SetCurrentTab(ListCommandRules::kDates);
    Apply(m_commands.AddDay(date), ListCommandRules::kDates);
}

int CListsDlg::CurrentTab() const {
    // Any index other than the dates tab, including -1 when there is no current tab, counts as
    // reminders.
    return m_tabs->currentIndex() == ListCommandRules::kDates ? ListCommandRules::kDates
                                                              : ListCommandRules::kReminders;
}

void CListsDlg::SetCurrentTab(int tab) {
    m_tabs->setCurrentIndex(tab == ListCommandRules::kDates ? ListCommandRules::kDates
                                                            : ListCommandRules::kReminders);
}

void CListsDlg::ActivateCurrentList() {
    raise();
    activateWindow();
    // Focus goes to the list so that the arrow keys and the key actions work on it at once.
    CurrentList()->setFocus(Qt::OtherFocusReason);
}

CListCtrl* CListsDlg::CurrentList() const {
    if (CurrentTab() == ListCommandRules::kDates) {
        return m_dayList;
    }
    return m_alarmList;
}

bool CListsDlg::IsCommandEnabled(int id) const {
    // The rules see only the tab and how many shown rows are selected.
    return ListCommandRules::IsEnabled(id, CurrentTab(),
                                       static_cast<int>(CurrentList()->SelectedRows().size()));
}

bool CListsDlg::IsCommandChecked(int id) const {
    const std::vector<int> rows = CurrentList()->SelectedRows();
    // Inactive is passed when not exactly one reminder is selected or its row has no record, so
    // the state never comes from a day note.
    int32_t state = CAlarmLine::Inactive;
    if (CurrentTab() == ListCommandRules::kReminders && rows.size() == 1) {
        if (const CAlarmLine* line = m_doc.GetAlarm(static_cast<size_t>(rows.front()))) {
            state = line->m_nState;
        }
    }
    return ListCommandRules::IsChecked(id, CurrentTab(), static_cast<int>(rows.size()), state);
}

void CListsDlg::OnCommand(int id) {
    // Every source (buttons, keys, menu items, double-click) passes this check, so a command that
    // is not allowed now does nothing.
    if (!IsCommandEnabled(id)) {
        return;
    }
    const int tab = CurrentTab();
    const bool reminders = tab == ListCommandRules::kReminders;
    const std::vector<int> rows = CurrentList()->SelectedRows();
    switch (id) {
        case ListCommandRules::kAdd:
            Apply(reminders ? m_commands.AddAlarm() : m_commands.AddDay(m_clock.Now()), tab);
            break;
        case ListCommandRules::kDelete:
            if (!AskDelete(tab, static_cast<int>(rows.size()))) {
                break;
            }
            Apply(reminders ? m_commands.DeleteAlarms(rows) : m_commands.DeleteDays(rows), tab);
            break;
        case ListCommandRules::kModify:
            // rows.front() is read only for commands that IsCommandEnabled let through with this
            // selection.
            Apply(reminders ? m_commands.ModifyAlarm(rows.front())
                            : m_commands.ModifyDay(rows.front()),
                  tab);
            break;
        case ListCommandRules::kActive:
            Apply(m_commands.ToggleActive(rows.front()), tab);
            break;
        default:
            break;
    }
    // Runs even when the command did nothing, such as a cancelled editor or a refused deletion.
    UpdateUndo();
}

void CListsDlg::Apply(const ListsCommands::Outcome& outcome, int tab) {
    // A cancelled editor, or a delete with no valid row, leaves the list and its selection as they
    // were.
    if (!outcome.changed) {
        return;
    }
    // The casts give both branches one pointer type, which the conditional operator needs for two
    // different list classes.
    CListCtrl* list = tab == ListCommandRules::kDates ? static_cast<CListCtrl*>(m_dayList)
                                                      : static_cast<CListCtrl*>(m_alarmList);
    if (tab == ListCommandRules::kDates) {
        FillDayList();
    } else {
        FillAlarmList();
    }
    // A non-empty selectRows, which comes from Undo, wins over the single row; a select of -1
    // selects nothing.
    if (outcome.selectRows.empty()) {
        list->SelectRow(outcome.select);
    } else {
        list->SelectRows(outcome.selectRows);
    }
    if (outcome.dayNotesChanged) {
        emit dayNotesChanged();
    }
}

void CListsDlg::UpdateButtons() {
    m_deleteButton->setEnabled(IsCommandEnabled(ListCommandRules::kDelete));
    m_modifyButton->setEnabled(IsCommandEnabled(ListCommandRules::kModify));
}

std::unique_ptr<QMenu> CListsDlg::MakeContextMenu() {
    const int menuId = CurrentTab() == ListCommandRules::kReminders ? kReminderMenu : kDayNoteMenu;
    // The items are JSON objects with an id and a text, or with separator set to true.
    QJsonArray items = StringTable::Instance().Menu(menuId);
    // The menu is one nameless popup holding the commands.
    if (items.size() == 1 && items.first().toObject().contains(QStringLiteral("items"))) {
        items = items.first().toObject().value(QStringLiteral("items")).toArray();
    }
    auto menu = std::make_unique<QMenu>(this);
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        if (item.value(QStringLiteral("separator")).toBool()) {
            menu->addSeparator();
            continue;
        }
        const int id = item.value(QStringLiteral("id")).toInt();
        QAction* action = menu->addAction(item.value(QStringLiteral("text")).toString());
        action->setData(id);
        // The enabled and checked states are fixed when the menu is built, from the selection at
        // that moment.
        action->setEnabled(IsCommandEnabled(id));
        if (id == ListCommandRules::kActive) {
            action->setCheckable(true);
            action->setChecked(IsCommandChecked(id));
        }
        // The chosen item still goes through OnCommand, which checks the rules again.
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    return menu;
}

void CListsDlg::OnContextMenu(const QPoint& pos) {
    // sender() is the list that asked for the menu; its viewport places the menu at the click.
    const auto* list = qobject_cast<const QTreeWidget*>(sender());
    if (list == nullptr) {
        return;
    }
    const std::unique_ptr<QMenu> menu = MakeContextMenu();
    // exec blocks until the menu closes, so the menu is freed only after any command it triggered
    // has run.
    menu->exec(list->viewport()->mapToGlobal(pos));
}

bool CListsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == m_alarmList->viewport() || watched == m_dayList->viewport()) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OnDoubleClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CListsDlg::OnDoubleClick() {
    const int selected = static_cast<int>(CurrentList()->SelectedRows().size());
    // The chosen command still passes the rules check in OnCommand.
    OnCommand(ListCommandRules::DoubleClickCommand(selected));
}

void CListsDlg::reject() {
    // The base reject hides the dialog, then closed is emitted; Escape also reaches reject, so it
    // sends the signal too.
    QDialog::reject();
    emit closed();
}
