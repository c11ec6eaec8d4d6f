#include "app/tray/systemtray.h"

#include "app/tray/trayicondrawing.h"
#include "app/tray/traymenutexts.h"
#include "app/tray/traytip.h"
#include "model/clock.h"
#include "model/datetimespan.h"

#include <QAction>
#include <QFile>
#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QPixmap>

namespace {

// The stored icon with its double-size partner, whatever the scale of the
// screen the program started on: the panel may draw at another.
QIcon ResourceIcon(const QString& name) {
    QIcon icon(QStringLiteral(":/icons/%1.png").arg(name));
    const QString large = QStringLiteral(":/icons/%1@2x.png").arg(name);
    if (QFile::exists(large)) {
        QPixmap pixmap(large);
        pixmap.setDevicePixelRatio(2.0);
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

CSystemTray::CSystemTray(const Clock& clock, QObject* parent)
    : QObject(parent),
      m_clock(clock),
      m_menu(std::make_unique<QMenu>()),
      m_drawDay(DrawnHere(DrawDayIcon)) {
    QIcon program = ResourceIcon(QStringLiteral("zorvane16"));
    program.addFile(QStringLiteral(":/icons/zorvane.png"));
    m_shownIcon = program;

    QList<QIcon> frames;
    for (int i = 1; i <= 6; ++i)
        frames.append(ResourceIcon(QStringLiteral("anim%1").arg(i)));
    SetIconList(frames);

    BuildMenu();
    connect(&m_animTimer, &QTimer::timeout, this, &CSystemTray::OnAnimationTimer);
}

CSystemTray::~CSystemTray() {
    m_animTimer.stop();
    if (m_icon) {
        m_icon->hide();
        m_icon->setContextMenu(nullptr);
    }
}

void CSystemTray::MakeIcon() {
    if (m_icon) {
        return;
    }
    m_icon = std::make_unique<QSystemTrayIcon>();
    m_icon->setIcon(Badged(m_shownIcon));
    m_icon->setToolTip(FullTip());
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, &CSystemTray::OnActivated);
}

void CSystemTray::BuildMenu() {
    for (int id : kTrayMenuCommands) {
        QAction* action = m_menu->addAction(TrayMenuText(id));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
        m_actions.append(action);
    }
    // The menu's state follows the alarm every time it opens.
    connect(m_menu.get(), &QMenu::aboutToShow, this, &CSystemTray::UpdateMenu);
    UpdateMenu();
}

void CSystemTray::UpdateMenu() {
    // Texts follow the interface language, which may have changed since the last time.
    for (QAction* action : m_actions) {
        action->setText(TrayMenuText(action->data().toInt()));
    }
    m_actions.front()->setEnabled(m_alarmDefault);
    const int position = m_alarmDefault ? 0 : m_defaultItem;
    QAction* def = (position >= 0 && position < m_actions.size()) ? m_actions[position] : nullptr;
    for (QAction* action : m_actions) {
        QFont font = action->font();
        font.setBold(action == def);
        action->setFont(font);
    }
    m_menu->setDefaultAction(def);
}

void CSystemTray::ShowIcon() {
    m_hidden = false;
    if (m_hostAvailable) {
        MakeIcon();
        m_icon->show();
    }
}

void CSystemTray::HideIcon() {
    m_hidden = true;
    if (m_icon) {
        m_icon->hide();
    }
}

void CSystemTray::RemoveIcon() {
    HideIcon();
}

bool CSystemTray::IsVisible() const {
    return m_icon && m_icon->isVisible();
}

void CSystemTray::SetIcon(const QIcon& icon) {
    m_shownIcon = icon;
    if (m_icon) {
        m_icon->setIcon(Badged(icon));
    }
}

QIcon CSystemTray::Badged(const QIcon& icon) const {
    if (m_waiting <= 0) {
        return icon;
    }
    // A red dot in the top right corner of every size the icon has.
    QIcon badged;
    const QList<QSize> sizes =
        icon.availableSizes().isEmpty() ? QList<QSize>{QSize(32, 32)} : icon.availableSizes();
    for (const QSize& size : sizes) {
        QPixmap pixmap = icon.pixmap(size);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const int diameter = std::max(4, pixmap.width() * 7 / 16);
        const QRect dot(pixmap.width() - diameter, 0, diameter, diameter);
        painter.setPen(QPen(Qt::white, std::max(1, diameter / 6)));
        painter.setBrush(QColor(0xD0, 0x20, 0x20));
        painter.drawEllipse(dot.adjusted(1, 1, -1, -1));
        painter.end();
        badged.addPixmap(pixmap);
    }
    return badged;
}

void CSystemTray::SetWaiting(int count, const QString& note) {
    if (count == m_waiting && note == m_waitingNote) {
        return;
    }
    m_waiting = count;
    m_waitingNote = count > 0 ? note : QString();
    if (m_icon) {
        m_icon->setIcon(Badged(m_shownIcon));
        m_icon->setToolTip(FullTip());
    }
    emit tooltipChanged(FullTip());
}

QString CSystemTray::FullTip() const {
    return m_waitingNote.isEmpty() ? m_tip : m_waitingNote + u'\n' + m_tip;
}

QIcon CSystemTray::Icon() const {
    return m_shownIcon;
}

void CSystemTray::SetTooltipText(const QString& text) {
    // The day is refreshed every idle second; a tip that did not change is not
    // sent to the tray host again.
    const QString tip = CutTrayTip(text);
    if (tip != m_tip) {
        m_tip = tip;
        if (m_icon) {
            m_icon->setToolTip(FullTip());
        }
        emit tooltipChanged(FullTip());
    }
}

QString CSystemTray::TooltipText() const {
    return m_tip;
}

CSystemTray::DayDrawer CSystemTray::DrawnHere(SizeDrawer draw) {
    return [draw = std::move(draw)](int day, uint32_t colour, const DayPictures& done) {
        QList<QImage> pictures;
        for (const int size : kTrayDayIconSizes)
            pictures.append(draw(day, colour, size));
        done(pictures);
    };
}

void CSystemTray::SetDay(int day, uint32_t colour, bool calendarInTray) {
    // Drawing the day and handing the tray host a new picture every idle
    // second would cost more than all the rest of the tick: the picture is
    // kept while the day, its colour and the choice stay the same and it is
    // still the one shown (or on its way).
    const DayKey key{day, colour, calendarInTray};
    if (m_dayKey == key && (m_dayPending || m_shownIcon.cacheKey() == m_dayIcon.cacheKey())) {
        return;
    }
    m_dayKey = key;
    const quint64 request = ++m_dayRequest;
    if (!calendarInTray) {
        m_dayPending = false;
        ShowDayIcon(ResourceIcon(QStringLiteral("calendar_off")));
        return;
    }
    m_dayPending = true;
    m_drawDay(day, colour, [this, request, day](const QList<QImage>& pictures) {
        if (request != m_dayRequest) {
            return;
        }
        m_dayPending = false;
        // The tray's own size must be drawn; a larger one that failed is
        // left to the icon's scaling.
        if (pictures.isEmpty() || pictures.front().isNull()) {
            ShowDayIcon(ResourceIcon(QStringLiteral("day%1").arg(day)));
            return;
        }
        QIcon drawn;
        for (const QImage& picture : pictures) {
            if (!picture.isNull())
                drawn.addPixmap(QPixmap::fromImage(picture));
        }
        ShowDayIcon(drawn);
    });
}

void CSystemTray::ShowDayIcon(const QIcon& icon) {
    SetIcon(icon);
    m_dayIcon = m_shownIcon;
}

void CSystemTray::SetDayDrawer(DayDrawer drawer) {
    m_drawDay = std::move(drawer);
    m_dayKey.reset();
    m_dayPending = false;
    ++m_dayRequest;
}

void CSystemTray::SetIconList(const QList<QIcon>& icons) {
    m_animIcons = icons;
    if (m_animIndex >= m_animIcons.size())
        m_animIndex = 0;
}

void CSystemTray::Animate(int periodMs, int seconds) {
    StopAnimation();
    m_animIndex = 0;
    m_animStart = m_clock.Now();
    m_animSeconds = seconds;
    m_savedIcon = m_shownIcon;
    m_animTimer.start(periodMs);
}

void CSystemTray::OnAnimationTimer() {
    if (m_animSeconds > 0) {
        // The clock counts whole seconds, so the elapsed time is already
        // rounded to the nearest second.
        const int64_t elapsed = (m_clock.Now() - m_animStart).GetTotalSeconds();
        if (elapsed >= m_animSeconds) {
            StopAnimation();
            return;
        }
    }
    StepAnimation();
}

void CSystemTray::StepAnimation() {
    if (m_animIcons.isEmpty())
        return;
    m_animIndex = (m_animIndex + 1) % int(m_animIcons.size());
    SetIcon(m_animIcons[m_animIndex]);
}

void CSystemTray::StopAnimation() {
    if (!m_animTimer.isActive())
        return;
    m_animTimer.stop();
    SetIcon(m_savedIcon);
}

void CSystemTray::SetAlarmDefault(bool alarmShowing) {
    // Set on every tick; the menu is brought up to date again when it opens.
    if (alarmShowing == m_alarmDefault && m_menuUpToDate) {
        return;
    }
    m_alarmDefault = alarmShowing;
    UpdateMenu();
    m_menuUpToDate = true;
}

void CSystemTray::SetMenuDefaultItem(int position) {
    m_defaultItem = position;
    UpdateMenu();
}

int CSystemTray::DefaultCommand() const {
    const int position = m_alarmDefault ? 0 : m_defaultItem;
    if (position < 0 || position >= m_actions.size())
        return 0;
    return m_actions[position]->data().toInt();
}

void CSystemTray::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    const bool wanted = reason == QSystemTrayIcon::DoubleClick ||
                        (m_singleClickActivates && reason == QSystemTrayIcon::Trigger);
    if (!wanted)
        return;
    if (const int command = DefaultCommand())
        emit commandTriggered(command);
}

void CSystemTray::Recreate() {
    if (m_hidden || !m_icon)
        return;
    m_icon->hide();
    m_icon->show();
}

bool CSystemTray::OnHostAvailability(bool available) {
    const bool cameBack = available && !m_hostAvailable;
    m_hostAvailable = available;
    if (!available || m_hidden)
        return false;
    if (!m_icon) {
        // The first tray: the icon is made now, for the kind of tray it is.
        MakeIcon();
        m_icon->show();
        return true;
    }
    if (cameBack)
        Recreate();
    return cameBack;
}
