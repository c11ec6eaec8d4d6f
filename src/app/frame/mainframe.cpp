#include "app/frame/mainframe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include "alarm/alarmengine.h"
#include "alarm/lists/listsdlg.h"
#include "app/appsettings.h"
#include "app/commandids.h"
#include "app/core/currentscreen.h"
#include "app/core/documentsession.h"
#include "app/core/programcore.h"
#include "app/frame/framecommands.h"
#include "app/frame/framedialogs.h"
#include "app/frame/framepanes.h"
#include "app/frame/frametitle.h"
#include "app/frame/menubuilder.h"
#include "app/frame/recentfilemenu.h"
#include "app/screenpixelmap.h"
#include "app/tray/systemtray.h"
#include "app/windowplacement.h"
#include "model/alarmdoc.h"
#include "skin/profile.h"
#include "strings/stringtable.h"
#include "view/alarmview.h"

namespace {

constexpr int kBaseWidth = 380;
constexpr int kBaseHeight = 230;
constexpr int kTallMenuHeight = 240;
constexpr int kTallMenuBar = 19;

QString FrameText(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("frame"), QString::fromLatin1(key));
}

bool IsDocumentUrl(const QUrl& url) {
    return url.isLocalFile() &&
           url.toLocalFile().endsWith(QStringLiteral(".alr"), Qt::CaseInsensitive);
}

}  // namespace

CMainFrame::CMainFrame(Parts parts)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      m_core(parts.core),
      m_statusBar(*this) {
    setObjectName(QStringLiteral("Zorvane2"));
    // The program's icon in every size it has, as the program gives it to all
    // its windows; a frame made without it (in tests) takes the large one.
    setWindowIcon(QApplication::windowIcon().isNull() ? QIcon(QStringLiteral(":/icons/zorvane.png"))
                                                      : QApplication::windowIcon());
    setAcceptDrops(true);

    m_view = new CAlarmView(m_core.Document(), m_core.GetClock(), this);
    m_view->setObjectName(QStringLiteral("AlarmView"));
    // Its clock and calendar are made when the window first shows.
    setCentralWidget(m_view);

    m_statusBar.SetText(FrameText("ready"));

    m_dialogs =
        std::make_unique<FrameDialogs>(*this, m_core, parts.plugins, std::move(parts.autostart),
                                       [this](const QString& path) { ApplySkin(path); });
    FrameCommands::Register(m_core.Commands(), *this, *m_dialogs);
    CommandTable& commands = m_core.Commands();
    connect(&commands, &CommandTable::ran, this, [this] {
        if (!m_shutDown) {
            UpdateMenuStates();
            // Saved, opened, or changed by the command.
            OnUpdateFrameTitle();
        }
    });

    ReloadMenu();
    m_panes = std::make_unique<FramePanes>(*m_view, [this] { return m_lists.get(); });
    AddAccelerators();
    PlaceWindow();

    // What the tray's tip says (today and its notes) is the window's
    // description for a screen reader, which never sees the tray's tip.
    connect(&m_core.Tray(), &CSystemTray::tooltipChanged, this, &QWidget::setAccessibleDescription);
    m_core.SetWindowOpenQuery([this] { return isVisible() || (m_lists && m_lists->isVisible()); });
    connect(&m_core, &ProgramCore::ticked, this, [this] {
        // The document changes in many places (the lists, the engine, the
        // after-alarm save): the title's "*" follows within the second.
        if (m_core.Document().IsModified() != m_titleModified) {
            OnUpdateFrameTitle();
        }
    });
    connect(&StringTable::Instance(), &StringTable::languageChanged, this, &CMainFrame::ReloadMenu);
    connect(&m_core, &ProgramCore::documentUpdated, this, &CMainFrame::OnDocumentChanged);
    connect(m_view, &CAlarmView::notesRequested, this,
            [this](const DateTime& date) { ListsWindow()->OnCalendarRequest(date); });
    connect(&m_core.Session(), &DocumentSession::documentChanged, this,
            &CMainFrame::OnDocumentChanged);
    // Written at once after each change: the title's "*" goes.
    connect(&m_core.Session(), &DocumentSession::written, this, &CMainFrame::OnUpdateFrameTitle);
}

CMainFrame::~CMainFrame() {
    ShutDown();
    m_core.SetWindowOpenQuery({});
    FrameCommands::Unregister(m_core.Commands());
}

void CMainFrame::PlaceWindow() {
    const ScreenInfo screen = CurrentScreenInfo();
    const int width = std::min(kBaseWidth * screen.dpiX / 96, screen.width);
    // Measuring the menu bar loads the fonts, which a program waiting in the
    // tray does without: it is measured when the window first shows, and
    // the window is placed again then.
    const int baseHeight = m_viewMade && menuBar()->sizeHint().height() >= kTallMenuBar
                               ? kTallMenuHeight
                               : kBaseHeight;
    const int height = baseHeight * screen.dpiY / 96;
    setFixedSize(width, height);
    // The frame is placed whole on the screen at its real size, title bar and
    // borders included (the window manager's own are not known before it is
    // shown: the style's stand in for them).
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    const AppSettings& settings = m_core.Settings();
    const QPoint stored =
        ScreenPixelMap::Current().ToLogical(QPoint(settings.MainPositionX, settings.MainPositionY));
    const WindowPlacement at = WindowPlacement::ForMainFrame(
        stored.x(), stored.y(), width + 2 * border, height + titleBar + border, screen);
    move(at.left, at.top);
}

void CMainFrame::Open(bool visible) {
    ShowFrame(visible);
    OnUpdateFrameTitle();
    ReloadMenu();
    ApplySkin(QString::fromStdString(m_core.Settings().SkinPath));
}

void CMainFrame::setVisible(bool visible) {
    if (visible) {
        const bool firstShow = !m_viewMade;
        MakeViewContents();
        if (firstShow) {
            PlaceWindow();
        }
        m_statusBar.Make();
    }
    QMainWindow::setVisible(visible);
}

void CMainFrame::MakeViewContents() {
    if (m_viewMade) {
        return;
    }
    // A program waiting in the tray keeps no clock face, calendar or fonts
    // for a window nobody sees yet.
    m_viewMade = true;
    m_view->OnInitialUpdate();
    if (m_skin) {
        m_view->ApplySkin(*m_skin);
    }
}

void CMainFrame::CreateListsWindow() {
    if (m_lists) {
        return;
    }
    // A window of its own, not a child of the frame: it is shown and hidden
    // with the frame by the frame's own rules.
    m_lists = std::make_unique<CListsDlg>(m_core.Document(), m_core.GetClock());
    m_lists->setWindowIcon(windowIcon());
    connect(m_lists.get(), &CListsDlg::dayNotesChanged, this, &CMainFrame::OnDayNotesChanged);
    connect(m_lists.get(), &CListsDlg::closed, this, [this] {
        m_listsVisible = false;
        UpdateMenuStates();
    });
    // What was done to the last document cannot be undone in another.
    connect(&m_core.Session(), &DocumentSession::documentChanged, m_lists.get(),
            &CListsDlg::ForgetUndo);
    m_lists->SetHideFinished(m_core.Settings().HideFinishedReminders);
    connect(m_lists.get(), &CListsDlg::hideFinishedChanged, this,
            [this](bool hide) { m_core.Settings().HideFinishedReminders = hide; });
    m_lists->addActions(m_sharedAccelerators);
    if (m_skin) {
        m_lists->ApplySkin(*m_skin);
    }
}

CListsDlg* CMainFrame::ListsWindow() {
    CreateListsWindow();
    return m_lists.get();
}

void CMainFrame::ShowLists(bool visible) {
    m_core.WakePulse();
    CreateListsWindow();
    m_listsVisible = visible;
    if (visible) {
        // The lists open beside the frame, snapped to its right edge.
        if (!m_lists->isVisible()) {
            m_lists->move(frameGeometry().right() + 1, frameGeometry().top());
        }
        m_lists->show();
        m_lists->raise();
    } else {
        // Closed from the keyboard, the lists hand the keyboard back to the frame.
        const bool hadKeyboard = m_lists->isActiveWindow();
        m_lists->hide();
        if (hadKeyboard && isVisible()) {
            activateWindow();
        }
    }
    UpdateMenuStates();
}

void CMainFrame::MovePane(bool forward) {
    m_panes->Move(forward);
}

void CMainFrame::ShowOrHide() {
    if (isMinimized()) {
        ComeToFront();
    } else if (isVisible() && !m_core.Tray().IsHostAvailable()) {
        // Without a tray the window can only go to the taskbar.
        showMinimized();
    } else {
        ShowFrame(!isVisible());
    }
}

void CMainFrame::ShowStatusBar(bool visible) {
    m_statusBar.SetVisible(visible);
}

bool CMainFrame::IsStatusBarShown() const {
    return m_statusBar.IsVisible();
}

CSettingsDlg* CMainFrame::SettingsDialog() const {
    return m_dialogs->Settings();
}

CStopWatchDlg* CMainFrame::StopwatchDialog() const {
    return m_dialogs->Stopwatch();
}

CSpecialSymDlg* CMainFrame::SpecialSymbolsDialog() const {
    return m_dialogs->Symbols();
}

void CMainFrame::OnDocumentChanged() {
    m_statusBar.SetText(m_core.Session().DisplayName());
    OnUpdateFrameTitle();
    if (m_lists) {
        m_lists->Refresh();
    }
    m_view->RefillCalendar();
}

void CMainFrame::OnDayNotesChanged() {
    m_view->RefillCalendar();
    // The tray's tip and colour show today's notes.
    m_core.Engine().RefreshDay();
}

bool CMainFrame::ApplySkin(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return false;
    }
    auto store = std::make_unique<CProfile>();
    // A skin is only read; the user's file is never written back.
    store->m_bSaveOnDestroy = false;
    if (!store->Load(path.toStdString())) {
        m_core.ShowError(QString::fromStdString(store->LastError()));
        return false;
    }
    m_skin = std::move(store);
    m_captionColor = m_skin->GetColor("UI", "CaptionColor", 0x808080);
    ApplyCaptionColor();
    m_view->ApplySkin(*m_skin);
    if (m_lists) {
        if (m_lists->isVisible()) {
            m_lists->hide();
            m_lists->ApplySkin(*m_skin);
            m_lists->show();
        } else {
            m_lists->ApplySkin(*m_skin);
        }
    }
    return true;
}

void CMainFrame::ApplyCaptionColor() {
    // The strip across the top of the frame (its menu bar) carries the skin's
    // caption colour; the window manager draws the title bar itself.
    const QColor caption(int(m_captionColor & 0xFF), int((m_captionColor >> 8) & 0xFF),
                         int((m_captionColor >> 16) & 0xFF));
    QPalette palette = menuBar()->palette();
    palette.setColor(QPalette::Window, caption);
    palette.setColor(QPalette::Button, caption);
    palette.setColor(QPalette::WindowText, qGray(caption.rgb()) < 128 ? Qt::white : Qt::black);
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::WindowText));
    menuBar()->setPalette(palette);
    menuBar()->setAutoFillBackground(true);
}

void CMainFrame::ShutDown() {
    if (m_shutDown) {
        return;
    }
    m_shutDown = true;
    if (isVisible()) {
        // Kept in the screen's pixels, so it holds at any scale.
        AppSettings& settings = m_core.Settings();
        const QPoint at = ScreenPixelMap::Current().ToStored(pos());
        settings.MainPositionX = at.x();
        settings.MainPositionY = at.y();
    }
    if (m_lists) {
        m_lists->hide();
    }
}

bool CMainFrame::CloseAndQuit() {
    m_quitRequested = true;
    const bool closed = close();
    m_quitRequested = false;
    return closed;
}

bool CMainFrame::HidesToTray() const {
    // Qt is not asked: that would settle its kind of tray before a panel
    // started later could offer one (see TrayHostWatch).
    const CSystemTray& tray = m_core.Tray();
    return !tray.IsHidden() && tray.IsHostAvailable();
}

void CMainFrame::ShowCloseToTrayNote() {
    AppSettings& settings = m_core.Settings();
    if (settings.CloseToTrayNoteShown) {
        return;
    }
    settings.CloseToTrayNoteShown = true;
    const StringTable& strings = StringTable::Instance();
    auto* note =
        new QMessageBox(QMessageBox::Information,
                        strings.Dialog(QStringLiteral("closeToTray"), QStringLiteral("caption")),
                        strings.Dialog(QStringLiteral("closeToTray"), QStringLiteral("text")),
                        QMessageBox::Ok, this);
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->setObjectName(QStringLiteral("CloseToTrayNote"));
    // Modal to the hidden frame only: the tray, the clock and the alarms go on.
    note->open();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_shutDown) {
        event->accept();
        return;
    }
    if (!m_quitRequested && HidesToTray()) {
        // The window's close button: the program and its reminders go on in
        // the tray; only Exit, the tray's Exit and the session's end quit.
        event->ignore();
        ShowFrame(false);
        ShowCloseToTrayNote();
        return;
    }
    if (!m_core.Session().SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
    emit quitAccepted();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && isVisible() &&
        m_core.Tray().IsHostAvailable()) {
        // A minimised frame lives in the tray, not on the taskbar; without a
        // tray it stays on the taskbar, the only way back to it.
        QTimer::singleShot(0, this, [this] { ShowFrame(false); });
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (std::any_of(urls.begin(), urls.end(), IsDocumentUrl)) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        if (IsDocumentUrl(url)) {
            event->acceptProposedAction();
            DocumentSession& session = m_core.Session();
            if (session.SaveModified()) {
                session.Open(url.toLocalFile());
            }
            return;
        }
    }
}

void CMainFrame::ShowFrame(bool visible) {
    m_core.WakePulse();
    if (visible) {
        if (isMinimized()) {
            showNormal();
        } else {
            show();
        }
        raise();
        activateWindow();
    } else if (m_core.Tray().IsHostAvailable()) {
        hide();
    } else {
        // No tray to come back from: the window is all the user has of the
        // program, so it never starts hidden nor goes away.
        if (!isVisible()) {
            show();
        }
        visible = true;
    }
    // The lists window goes and comes with the frame when the user had it open.
    if (m_lists && m_listsVisible) {
        m_lists->setVisible(visible);
    }
}

void CMainFrame::ComeToFront() {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    showNormal();
    raise();
    activateWindow();
}

void CMainFrame::UpdateMenuStates() {
    const CommandTable& commands = m_core.Commands();
    for (auto it = m_menuActions.cbegin(); it != m_menuActions.cend(); ++it) {
        QAction* action = it.value();
        if (commands.IsCheckable(it.key())) {
            action->setCheckable(true);
            action->setChecked(commands.IsChecked(it.key()));
        }
        action->setEnabled(commands.IsEnabled(it.key()));
    }
    RecentFileMenu::Update(m_menuActions, m_core.Session().RecentFiles(), QDir::homePath());
}

void CMainFrame::ReloadMenu() {
    // Also the language's change: the tray's tip follows at the next tick.
    m_core.WakePulse();
    // The menus are the bar's children: clearing its actions leaves them, so
    // each rebuild (the start's second one, every language switch) would add
    // a set. They go once control is back in the event loop, as one of their
    // own items may have asked for the rebuild.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        menu->deleteLater();
    }
    menuBar()->clear();
    m_menuActions.clear();
    BuildMenuBar(menuBar(), StringTable::Instance().Menu(128), m_menuActions);
    RecentFileMenu::AddEntries(m_menuActions);
    CommandTable& commands = m_core.Commands();
    for (auto it = m_menuActions.cbegin(); it != m_menuActions.cend(); ++it) {
        const int id = it.key();
        connect(it.value(), &QAction::triggered, &commands, [&commands, id] { commands.Run(id); });
    }
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateMenuStates,
                Qt::UniqueConnection);
    }
    UpdateMenuStates();
    OnUpdateFrameTitle();
    m_statusBar.SetText(FrameText("ready"));
    if (m_lists) {
        m_lists->ReloadTexts();
    }
    m_view->ReloadTexts();
}

void CMainFrame::AddAccelerators() {
    struct Accelerator {
        QKeySequence keys;
        int command;
        // Whether the key works in the lists window too.
        bool shared = true;
    };
    // The editing keys (copy, cut, paste, undo) belong to the text fields,
    // which have them of their own.
    const Accelerator table[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), kCmdFileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), kCmdFileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), kCmdFileSave},
        {QKeySequence(Qt::ALT | Qt::Key_Plus), kCmdLanguageRussian},
        {QKeySequence(Qt::CTRL | Qt::Key_F2), kCmdStopwatch},
        {QKeySequence(Qt::Key_F6), kCmdNextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), kCmdPrevPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_R), kCmdReminders},
        {QKeySequence(Qt::Key_Delete), kCmdButtonDelete, false},
        {QKeySequence(Qt::Key_Return), kCmdButtonModify, false},
        {QKeySequence(Qt::Key_Enter), kCmdButtonModify, false},
        {QKeySequence(Qt::Key_Insert), kCmdButtonAdd, false},
    };
    CommandTable& commands = m_core.Commands();
    for (const Accelerator& accelerator : table) {
        auto* action = new QAction(this);
        action->setShortcut(accelerator.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        const int id = accelerator.command;
        connect(action, &QAction::triggered, &commands, [&commands, id] { commands.Run(id); });
        addAction(action);
        m_accelerators.append(action);
        if (accelerator.shared) {
            m_sharedAccelerators.append(action);
        }
    }
}

void CMainFrame::OnUpdateFrameTitle() {
    m_titleModified = m_core.Document().IsModified();
    setWindowTitle(FrameTitle::Compose(StringTable::Instance().Get(kStrTitle),
                                       m_core.Session().DisplayName(), m_titleModified));
}
