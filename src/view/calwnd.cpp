/*
 * Implements a self-drawn month calendar: a strip of arrow buttons, a month list and a year field
 * above a weekday header and a fixed grid of day cells. Every way of moving (buttons, list, year
 * field, keys, clicks, SetDate) ends by setting m_dtMonth and/or m_dtSelected and calling
 * FillMonth. FillMonth rebuilds the cells from MonthGrid::Fill, marks the selected cell, syncs the
 * strip controls with their signals blocked, repaints, and tells accessibility clients when the
 * selection moved. The cell pointers (selected, pressed, hot, menu) all point into m_cells.
 * CreateNavigation must run before ReloadTexts and SetDate, because both touch the strip widgets.
 */
#include "view/calwnd.h"

#include <cstdint>
#include <utility>

#include <QAccessible>
#include <QAccessibleEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QPolygonF>
#include <QRegion>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QTransform>
#include <QtMath>

#include "clock/textpainter.h"
#include "platform/interfaceformat.h"
#include "skin/profile.h"
#include "strings/stringtable.h"
#include "view/calendardaytext.h"
#include "view/calnavigation.h"

namespace {

// Header and navigation: everything above this line belongs to the strip's
// own controls.
constexpr int kDrawTop = 24;

// Builds a stack event of the given kind for a day cell's interface and hands it to Qt; it is used
// for the Selection and Focus of day cells.
void TellAccessibility(QAccessibleInterface* cell, QAccessible::Event kind) {
    QAccessibleEvent event(cell, kind);
    QAccessible::updateAccessibility(&event);
}

QString Capitalized(const QLocale& locale, const QString& text) {
    // Upper-cases only the first character, by the locale's rules, so a lowercase standalone name
    // such as a Russian month name starts with a capital; the rest is left as the locale gives it.
    return text.isEmpty() ? text : locale.toUpper(text.left(1)) + text.mid(1);
}

// The previous/next buttons are triangles pointing away from the month list.
QPolygon ArrowShape(bool pointsLeft) {
    // With w the button width, the left arrow has its vertical edge at x = w and its tip at (0,
    // w/2); the right arrow mirrors it.
    const int w = ViewMetrics::kButtonWidth;
    if (pointsLeft) {
        return QPolygon({QPoint(w, 0), QPoint(w, w), QPoint(0, w / 2)});
    }
    return QPolygon({QPoint(0, 0), QPoint(0, w), QPoint(w, w / 2)});
}

}  // namespace

// Members are initialised in their declaration order in the header, so m_system must stay declared
// before m_scheme, which is built from it.
CCalWnd::CCalWnd(const Clock& clock, bool largeFonts, QWidget* parent)
    : QWidget(parent),
      m_clock(clock),
      m_metrics(ViewMetrics::For(largeFonts)),
      m_system(SystemColors::Current()),
      m_scheme(CalScheme::Initial(m_system)),
      m_menu(this) {
    m_fontNormal = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    m_fontBold = m_fontNormal;
    m_fontBold.setWeight(QFont::Bold);
    const QFontMetrics fm(m_fontNormal);
    // The cell size follows the system font: the widest glyph plus 2 px by the line height plus 4
    // px. Every cell rectangle and the size hint derive from it.
    m_cxCell = fm.maxWidth() + 2;
    m_cyCell = fm.height() + 4;
    // All three backgrounds start as the scheme background until ApplySkin or SetBkColors sets
    // them apart.
    m_clrBack = m_clrCellBack = m_clrNavBack = m_scheme.clBackground;
    m_clrButtonHighlight = m_system.buttonHighlight;

    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers mouseMoveEvent without a pressed button, which is what keeps the hot
    // (hovered) cell current.
    setMouseTracking(true);
    // At this point m_stripRight is still 0, so the hint is the metrics' calendar size alone;
    // LayoutStrip may widen it later.
    resize(sizeHint());

    // Each cell's rectangle is computed once from its index and the cell size. The scheme is
    // copied into each cell, so later scheme changes must be copied again, as ApplySkin does.
    for (int i = 0; i < MonthGrid::kCells; ++i) {
        m_cells[i].m_pCal = this;
        m_cells[i].m_rc = m_metrics.CellRect(i, m_cxCell, m_cyCell);
        m_cells[i].m_scheme = m_scheme;
    }
    // Order matters. ReloadTexts fills the month list and lays out the strip, and its FillMonth
    // returns early because m_dtMonth is still null. SetDate then shows the first month.
    CreateNavigation();
    ReloadTexts();
    SetDate(m_clock.Now());
    ShowNavigation(true);
}

void CCalWnd::CreateNavigation() {
    m_prev = new QToolButton(this);
    m_prev->setObjectName(QStringLiteral("previousMonth"));
    m_prev->setText(QStringLiteral("<"));
    // The button is one pixel wider than the arrow. The triangular mask limits both painting and
    // clicks to the arrow shape.
    m_prev->setGeometry(ViewMetrics::kPreviousButtonX, 0, ViewMetrics::kButtonWidth + 1,
                        ViewMetrics::kStripHeight);
    m_prev->setMask(QRegion(ArrowShape(true)));

    // The list starts just right of the previous button; LayoutStrip sets its width once the month
    // names are known.
    const int listLeft = ViewMetrics::kPreviousButtonX + ViewMetrics::kButtonWidth + 1;
    m_monthList = new QComboBox(this);
    m_monthList->setObjectName(QStringLiteral("monthList"));
    m_monthList->setFont(m_fontNormal);
    m_monthList->move(listLeft, 0);

    m_yearField = new QSpinBox(this);
    m_yearField->setObjectName(QStringLiteral("yearField"));
    m_yearField->setFont(m_fontNormal);
    // The range bounds what the field can emit; ShowMonth still clamps whatever arrives.
    m_yearField->setRange(CalNavigation::kMinYear, CalNavigation::kMaxYear);
    // A typed year counts when it is complete, not at every keystroke: on
    // Enter, which the field takes before the window's own use of the key.
    m_yearField->setKeyboardTracking(false);
    // The filter is needed for the Enter handling in eventFilter.
    m_yearField->installEventFilter(this);

    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("nextMonth"));
    m_next->setText(QStringLiteral(">"));
    // This only sizes the button; LayoutStrip places it after the year field.
    m_next->resize(ViewMetrics::kButtonWidth + 1, ViewMetrics::kStripHeight);
    m_next->setMask(QRegion(ArrowShape(false)));

    for (QToolButton* button : {m_prev, m_next}) {
        button->setAutoRaise(true);
        // Without focus the arrows cannot take the keyboard from the grid, whose arrow keys move
        // the selection.
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIconSize(QSize(ViewMetrics::kButtonWidth, ViewMetrics::kButtonWidth));
    }

    connect(m_prev, &QToolButton::clicked, this, &CCalWnd::ShowPreviousMonth);
    connect(m_next, &QToolButton::clicked, this, &CCalWnd::ShowNextMonth);
    // activated fires only for a choice made by the user. Index 0 to 11 maps to months 1 to 12 of
    // the year already shown.
    connect(m_monthList, &QComboBox::activated, this,
            [this](int index) { ShowMonth(m_dtMonth.GetYear(), index + 1); });
    // With keyboard tracking off, this fires on the spin arrows and on a committed edit.
    // FillMonth's own setValue is blocked, so it cannot loop back here.
    connect(m_yearField, &QSpinBox::valueChanged, this,
            [this](int year) { ShowMonth(year, m_dtMonth.GetMonth()); });

    UpdateNavigationColors();
    UpdateButtonImages();
}

// The pointer is kept without ownership. The refill makes the document's notes appear at once.
void CCalWnd::SetDocument(const CAlarmDoc* doc) {
    m_pDoc = doc;
    FillMonth();
}

void CCalWnd::SetDate(const DateTime& date) {
    if (!date.IsValid()) {
        return;
    }
    // The time is dropped and the date kept within the limits. The shown month is the first of the
    // selected date's month, so the selected day is always on the page.
    m_dtSelected = CalNavigation::Clamp(date);
    m_dtMonth = CalNavigation::FirstOfMonth(m_dtSelected);
    FillMonth();
}

void CCalWnd::ShowMonth(int year, int month) {
    // The selection is left alone. If it falls outside the new page, no cell is marked selected
    // and m_pSelCell stays null.
    m_dtMonth = CalNavigation::ClampMonth(year, month);
    FillMonth();
}

void CCalWnd::ShowPreviousMonth() {
    m_dtMonth = CalNavigation::PreviousMonth(m_dtMonth);
    FillMonth();
}

void CCalWnd::ShowNextMonth() {
    m_dtMonth = CalNavigation::NextMonth(m_dtMonth);
    FillMonth();
}

void CCalWnd::FillMonth() {
    // Nothing can be filled before a first valid month, as during construction.
    if (!m_dtMonth.IsValid()) {
        return;
    }
    const int year = m_dtMonth.GetYear();
    const int month = m_dtMonth.GetMonth();
    const DateTime today = CalNavigation::DateOnly(m_clock.Now());
    // The result depends on the document, the days-off mask and the week start, so a change to any
    // of them needs a refill.
    const auto days = MonthGrid::Fill(year, month, today, m_pDoc, m_nFreeDays, m_bSundayFirst);

    // SetDay gives the cells new days, so the selection and the press are worked out again rather
    // than left pointing at whatever day now fills the same cell.
    m_pSelCell = nullptr;
    m_pPressCell = nullptr;
    // INT64_MIN matches no cell when nothing is selected. A leading or trailing day of a
    // neighbouring month can carry the selection when its date matches.
    const auto selected = m_dtSelected.IsValid() ? m_dtSelected.GetDayNumber() : INT64_MIN;
    for (int i = 0; i < MonthGrid::kCells; ++i) {
        CCalBtn& cell = m_cells[i];
        cell.SetDay(days[i]);
        if (cell.m_dtDate.IsValid() && cell.m_dtDate.GetDayNumber() == selected) {
            cell.m_bSelected = true;
            m_pSelCell = &cell;
        }
    }
    // The controls are written only when the value differs from the last one written. ReloadTexts
    // resets m_nShownMonth to 0 to force the month list through this again.
    if (year != m_nShownYear) {
        // The blockers keep setValue and setCurrentIndex from emitting and calling ShowMonth
        // again.
        const QSignalBlocker block(m_yearField);
        m_yearField->setValue(year);
        m_nShownYear = year;
    }
    if (month != m_nShownMonth) {
        const QSignalBlocker block(m_monthList);
        m_monthList->setCurrentIndex(month - 1);
        m_nShownMonth = month;
    }
    update();
    AnnounceSelection();
}

void CCalWnd::AnnounceSelection() {
    // Only a move of the selection is told: a refill for new notes keeps the
    // screen reader where it is.
    const std::int64_t day =
        m_pSelCell != nullptr ? m_pSelCell->m_dtDate.GetDayNumber() : INT64_MIN;
    // Compared by day number, so a refill that keeps the same selected day tells nothing.
    if (day == m_nAnnouncedDay) {
        return;
    }
    m_nAnnouncedDay = day;
    // Focus is sent only while the calendar has keyboard focus, which matches the focused state
    // DayCellAccessible reports.
    if (QAccessibleInterface* cell = SelectedDayAccessible()) {
        TellAccessibility(cell, QAccessible::Selection);
        if (hasFocus()) {
            TellAccessibility(cell, QAccessible::Focus);
        }
    }
}

QAccessibleInterface* CCalWnd::SelectedDayAccessible() {
    QAccessibleInterface* self = QAccessible::queryAccessibleInterface(this);
    if (self == nullptr) {
        return nullptr;
    }
    // The table follows the navigation strip's controls.
    for (int i = self->childCount() - 1; i >= 0; --i) {
        // Returns from the first child, counting from the end, that has a table interface, with
        // that table's first selected cell.
        QAccessibleInterface* child = self->child(i);
        QAccessibleTableInterface* table = child != nullptr ? child->tableInterface() : nullptr;
        if (table != nullptr) {
            const QList<QAccessibleInterface*> cells = table->selectedCells();
            return cells.isEmpty() ? nullptr : cells.front();
        }
    }
    return nullptr;
}

bool CCalWnd::ChooseDay(int index) {
    // Out-of-range indexes and days outside the calendar's limits are refused before anything
    // changes.
    if (index < 0 || index >= MonthGrid::kCells ||
        !CalNavigation::Contains(m_cells[index].m_dtDate)) {
        return false;
    }
    m_dtSelected = m_cells[index].m_dtDate;
    // Choosing a leading or trailing day of a neighbouring month turns the page to that month.
    m_dtMonth = CalNavigation::FirstOfMonth(m_dtSelected);
    FillMonth();
    // The signal follows the refill, so a listener reading SelectedDate sees the new day.
    emit daySelected();
    return true;
}

void CCalWnd::ApplySkin(CProfile& store) {
    // System colours are read again, since the skin defaults are built from them.
    m_system = SystemColors::Current();
    m_scheme = CalScheme::FromSkin(store, m_system);
    m_clrButtonHighlight = CalScheme::ButtonHighlightFromSkin(store, m_system);
    m_clrBack = m_clrCellBack = m_scheme.clBackground;
    // Unlike the constructor, the strip gets the skin's second background here.
    m_clrNavBack = m_scheme.clBackground1;
    for (CCalBtn& cell : m_cells) {
        cell.m_scheme = m_scheme;
    }
    UpdateNavigationColors();
    UpdateButtonImages();
    update();
}

// Only the strip palettes are refreshed. The arrow images depend on the text colour, which this
// does not change.
void CCalWnd::SetBkColors(std::uint32_t back, std::uint32_t cellBack) {
    m_clrBack = back;
    m_clrNavBack = back;
    m_clrCellBack = cellBack != 0 ? cellBack : back;
    UpdateNavigationColors();
    update();
}

void CCalWnd::UpdateNavigationColors() {
    const QColor back = ColorFromRef(m_clrNavBack);
    const QColor outer = ColorFromRef(m_scheme.clBackground);
    const QColor text = ColorFromRef(m_scheme.clText);
    const QColor shadow = ColorFromRef(m_scheme.clButtonShadow);
    // Builds a palette for one strip control: Base and Button take the strip background, the text
    // roles the text colour, Window the outer background, and Dark and Shadow the button shadow.
    auto colored = [&](QWidget* w) {
        QPalette pal = w->palette();
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button}) {
            pal.setColor(role, back);
        }
        for (QPalette::ColorRole role :
             {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
            pal.setColor(role, text);
        }
        pal.setColor(QPalette::Window, outer);
        pal.setColor(QPalette::Dark, shadow);
        pal.setColor(QPalette::Shadow, shadow);
        return pal;
    };
    QPalette list = colored(m_monthList);
    // Only the month list also gets the button highlight, in its Light role.
    list.setColor(QPalette::Light, ColorFromRef(m_clrButtonHighlight));
    m_monthList->setPalette(list);
    m_yearField->setPalette(colored(m_yearField));
    m_prev->setPalette(colored(m_prev));
    m_next->setPalette(colored(m_next));
}

void CCalWnd::UpdateButtonImages() {
    // The arrows are drawn in the navigation text colour, so they are made
    // again whenever the colours change.
    for (QToolButton* button : {m_prev, m_next}) {
        const bool left = button == m_prev;
        // Drawn for each pixel ratio a screen may have, so the arrow is as
        // sharp at 200 % as the text beside it instead of an enlarged picture.
        QIcon icon;
        // A ratio of 1.5, for example, gives a square of ceil(1.5 × button width) pixels, drawn in
        // logical coordinates through setDevicePixelRatio.
        for (const qreal ratio : {1.0, 2.0, devicePixelRatioF()}) {
            const int side = qCeil(ViewMetrics::kButtonWidth * ratio);
            QPixmap image(side, side);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(ColorFromRef(m_scheme.clText));
            const QPolygon shape = ArrowShape(left);
            // The visible arrow is the button's shape shrunk about its middle.
            QTransform shrink;
            // The transform shifts the fixed point to the origin, scales, and shifts back. That
            // point stays put and every other point moves to 45 % of its distance from it: a
            // vertex 10 px right of it ends 4.5 px right.
            shrink.translate(left ? 14 : 7, 10).scale(0.45, 0.45).translate(left ? -14 : -7, -10);
            p.drawPolygon(shrink.map(QPolygonF(shape)));
            p.end();
            icon.addPixmap(image);
        }
        button->setIcon(icon);
    }
}

int CCalWnd::AddMenuItem(const QString& text) {
    return AddMenuAction(text, 0);
}

int CCalWnd::AddMenuItem(int stringId) {
    return AddMenuAction(StringTable::Instance().Get(stringId), stringId);
}

int CCalWnd::AddMenuAction(const QString& text, int stringId) {
    // Ids are consecutive in the order items are added: the third item gets 4099 + 2 = 4101.
    const int id = kFirstMenuCommand + int(m_menuItems.size());
    QAction* action = m_menu.addAction(text);
    // The lambda captures the id, so triggering needs no lookup in m_menuItems.
    connect(action, &QAction::triggered, this, [this, id] { OnMenuAction(id); });
    m_menuItems.push_back({stringId, action});
    return id;
}

void CCalWnd::OnMenuAction(int id) {
    // The menu state is cleared only after the emit, so a directly connected slot can still read
    // the menu's day through HotCellDate.
    emit menuCommand(id);
    m_bMenuOpen = false;
    m_pMenuCell = nullptr;
}

void CCalWnd::ShowNavigation(bool on) {
    // Only the arrows are hidden; the month list and the year field stay.
    m_prev->setVisible(on);
    m_next->setVisible(on);
}

// The steps follow each other on purpose. The week start is set before anything depends on it, the
// list is filled before LayoutStrip measures its names, and FillMonth comes last so the grid uses
// the new week start.
void CCalWnd::ReloadTexts() {
    const InterfaceFormat format(StringTable::Instance().Language());
    const QLocale& locale = format.Locale();
    // One rule for the grid, the header and the editors' weekdays, so the
    // names always sit over their days: English weeks start on Sunday,
    // Russian and Ukrainian ones on Monday.
    m_bSundayFirst = format.WeekStartsOnSunday();

    {
        const QSignalBlocker block(m_monthList);
        m_monthList->clear();
        for (int month = 1; month <= 12; ++month) {
            m_monthList->addItem(
                Capitalized(locale, locale.standaloneMonthName(month, QLocale::LongFormat)));
        }
        // Forces FillMonth to select the shown month again in the refilled list, since clear()
        // loses it.
        m_nShownMonth = 0;
    }
    LayoutStrip();

    m_headerNames.clear();
    for (int column = 0; column < 7; ++column) {
        // Qt numbers the weekdays Monday 1 ... Sunday 7.
        const int day = m_bSundayFirst ? (column == 0 ? 7 : column) : column + 1;
        // Each label keeps two characters of the short name.
        m_headerNames.append(
            Capitalized(locale, locale.standaloneDayName(day, QLocale::ShortFormat)).left(2));
    }

    // The strip's controls show arrows and numbers; a screen reader says what
    // they are.
    m_prev->setAccessibleName(AccessibilityText(QStringLiteral("previousMonth")));
    m_next->setAccessibleName(AccessibilityText(QStringLiteral("nextMonth")));
    m_monthList->setAccessibleName(AccessibilityText(QStringLiteral("month")));
    m_yearField->setAccessibleName(AccessibilityText(QStringLiteral("year")));

    for (const MenuItem& item : m_menuItems) {
        // Items with fixed text keep what they were given.
        if (item.stringId != 0) {
            item.action->setText(StringTable::Instance().Get(item.stringId));
        }
    }
    FillMonth();
}

DateTime CCalWnd::HotCellDate(bool* found) const {
    // While the menu is open, its day is the cell captured when it opened, which may be null if it
    // opened over no cell.
    const CCalBtn* cell = m_bMenuOpen ? m_pMenuCell : m_pHotCell;
    if (found != nullptr) {
        *found = cell != nullptr;
    }
    return cell != nullptr ? cell->m_dtDate : DateTime::MakeNull();
}

const CCalBtn* CCalWnd::CellAt(const QPoint& pos) const {
    // Returns the first cell containing the point, or null over the strip, the header or the gaps.
    for (const CCalBtn& cell : m_cells) {
        if (cell.m_rc.contains(pos)) {
            return &cell;
        }
    }
    return nullptr;
}

CCalBtn* CCalWnd::CellAt(const QPoint& pos) {
    // Reuses the const lookup; casting the constness away is sound because this overload runs on a
    // non-const object.
    return const_cast<CCalBtn*>(std::as_const(*this).CellAt(pos));
}

QString CCalWnd::ToolTipAt(const QPoint& pos) const {
    const CCalBtn* cell = CellAt(pos);
    return cell != nullptr ? cell->m_strNotes : QString();
}

void CCalWnd::LayoutStrip() {
    // The design's widths suit its small interface font; with the desktop's
    // font a long month name ("September", "Листопад") would be cut. The box
    // keeps the room its frame and arrow take and gets the longest name.
    QStyleOptionComboBox option;
    option.initFrom(m_monthList);
    option.rect = QRect(0, 0, m_metrics.monthListWidth, ViewMetrics::kStripHeight);
    // The width of the edit field inside a box of the design width, so that frame and arrow room
    // can be kept apart from text room.
    const int field = m_monthList->style()
                          ->subControlRect(QStyle::CC_ComboBox, &option,
                                           QStyle::SC_ComboBoxEditField, m_monthList)
                          .width();
    const QFontMetrics metrics(m_monthList->font());
    int longest = 0;
    for (int i = 0; i < m_monthList->count(); ++i) {
        longest = std::max(longest, metrics.horizontalAdvance(m_monthList->itemText(i)));
    }
    const int listLeft = m_monthList->x();
    // Design width 100, field 70 and longest name 85 give 100 − 70 + 85 = 115; a longest name of
    // 60 gives 90, so the box stays 100.
    const int listWidth =
        std::max(m_metrics.monthListWidth, m_metrics.monthListWidth - field + longest);
    m_monthList->setGeometry(listLeft, 0, listWidth, ViewMetrics::kStripHeight);

    const int yearLeft = listLeft + listWidth + 2;
    const int yearWidth = m_metrics.yearFieldWidth + ViewMetrics::kSpinArrowsWidth;
    m_yearField->setGeometry(yearLeft, 0, yearWidth, ViewMetrics::kStripHeight);
    // The next button keeps its design position unless the year field now reaches past it.
    m_next->move(std::max(m_metrics.nextButtonX, yearLeft + yearWidth + 2), 0);
    // Recorded for sizeHint, so the widget is wide enough for a grown strip.
    m_stripRight = m_next->geometry().right();

    // updateGeometry lets an enclosing layout take up the new hint.
    if (size() != sizeHint()) {
        resize(sizeHint());
        updateGeometry();
    }
}

QSize CCalWnd::sizeHint() const {
    // Before the first LayoutStrip, m_stripRight is 0 and the calendar size alone counts.
    QSize size = m_metrics.CalendarSize(m_cxCell, m_cyCell);
    // Wide enough for the strip, should the month box have grown.
    size.setWidth(std::max(size.width(), m_stripRight + 1 + ViewMetrics::kEdge));
    return size;
}

bool CCalWnd::event(QEvent* event) {
    if (event->type() == QEvent::Show) {
        // Qt gives tooltips only to the active window, and a desktop that
        // focuses on click leaves the main window inactive while the pointer
        // rests on it (shown from the tray, or beside the window being
        // worked in). The notes of a day are what hovering it is for.
        window()->setAttribute(Qt::WA_AlwaysShowToolTips);
    }
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const CCalBtn* cell = CellAt(help->pos());
        if (cell != nullptr && !cell->m_strNotes.isEmpty()) {
            // Notes are the user's plain text, never markup; each keeps its line.
            QToolTip::showText(help->globalPos(),
                               Qt::convertFromPlainText(cell->m_strNotes, Qt::WhiteSpaceNormal),
                               this, cell->m_rc);
        } else {
            // Points without notes hide any tip still showing from another cell.
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

bool CCalWnd::eventFilter(QObject* watched, QEvent* event) {
    // Accepting ShortcutOverride for Enter stops a shortcut from taking the key, so it reaches the
    // field as a key press and commits the typed year.
    if (watched == m_yearField && event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CCalWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The whole widget is cleared first. The clip then keeps the header and cells from painting
    // into the strip's area.
    p.fillRect(rect(), ColorFromRef(m_clrBack));
    p.setClipRect(0, kDrawTop, width(), height() - kDrawTop);
    p.setFont(m_fontBold);
    p.setPen(ColorFromRef(m_scheme.clDaysColor));
    for (int column = 0; column < m_headerNames.size(); ++column) {
        p.drawText(m_metrics.HeaderBox(column, m_cxCell), Qt::AlignCenter | Qt::TextSingleLine,
                   m_headerNames[column]);
    }
    for (const CCalBtn& cell : m_cells) {
        // Each cell paints its own date, colours and states.
        cell.Draw(p, m_fontNormal, m_system);
    }
}

void CCalWnd::SetHot(CCalBtn* cell) {
    // Only the old and new cell rectangles are repainted, not the whole calendar.
    if (cell == m_pHotCell) {
        return;
    }
    if (m_pHotCell != nullptr) {
        m_pHotCell->m_bHot = false;
        update(m_pHotCell->m_rc);
    }
    m_pHotCell = cell;
    if (cell != nullptr) {
        cell->m_bHot = true;
        update(cell->m_rc);
    }
}

void CCalWnd::SetPressed(CCalBtn* cell) {
    // Mirrors SetHot for the pressed look: only the two affected rectangles are repainted.
    if (cell == m_pPressCell) {
        return;
    }
    if (m_pPressCell != nullptr) {
        m_pPressCell->m_bPressed = false;
        update(m_pPressCell->m_rc);
    }
    m_pPressCell = cell;
    if (cell != nullptr) {
        cell->m_bPressed = true;
        update(cell->m_rc);
    }
}

void CCalWnd::mousePressEvent(QMouseEvent* event) {
    // Any press or move ends the menu state, so HotCellDate follows the mouse again.
    m_bMenuOpen = false;
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press only shows the pressed look; the day is chosen on release.
    SetPressed(CellAt(event->position().toPoint()));
}

void CCalWnd::mouseMoveEvent(QMouseEvent* event) {
    m_bMenuOpen = false;
    CCalBtn* cell = CellAt(event->position().toPoint());
    SetHot(cell);
    // While dragging with the left button, the pressed look follows the pointer and vanishes
    // outside the cells.
    if (event->buttons() & Qt::LeftButton) {
        SetPressed(cell);
    }
}

void CCalWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    SetPressed(nullptr);
    // Days beyond the calendar's limits show at its ends but are not taken.
    if (const CCalBtn* cell = CellAt(event->position().toPoint())) {
        // The released-on cell may differ from the pressed one; its index is its offset in
        // m_cells.
        ChooseDay(int(cell - m_cells.data()));
    }
}

void CCalWnd::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The keyboard works the days: the selected one has the focus.
    if (QAccessibleInterface* cell = SelectedDayAccessible()) {
        TellAccessibility(cell, QAccessible::Focus);
    }
}

void CCalWnd::leaveEvent(QEvent* event) {
    // Clears the hover look and HotCellDate's hovered day once the pointer leaves.
    SetHot(nullptr);
    QWidget::leaveEvent(event);
}

namespace {
// Days a key moves the selection by; 0 for keys the calendar does not use.
int KeyStep(int key) {
    // PageUp and PageDown move by five weeks: from 3 March, PageDown selects 7 April.
    switch (key) {
        case Qt::Key_Left:
            return -1;
        case Qt::Key_Right:
            return 1;
        case Qt::Key_Up:
            return -7;
        case Qt::Key_Down:
            return 7;
        case Qt::Key_PageUp:
            return -35;
        case Qt::Key_PageDown:
            return 35;
        default:
            return 0;
    }
}
}  // namespace

void CCalWnd::keyPressEvent(QKeyEvent* event) {
    // The keys act when released; their presses must not reach the parent.
    if (event->key() == Qt::Key_Home || KeyStep(event->key()) != 0) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CCalWnd::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Home) {
        // SetDate drops the time and shows today's month.
        SetDate(m_clock.Now());
        return;
    }
    if (const int step = KeyStep(event->key()); step != 0) {
        // SetDate turns the page when the step leaves the month: Left on the 1st shows the
        // previous month with its last day selected.
        SetDate(CalNavigation::AddDays(m_dtSelected, step));
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void CCalWnd::contextMenuEvent(QContextMenuEvent* event) {
    // A mouse-opened menu is about the cell under the pointer, which may be null over the header
    // or strip.
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        m_pMenuCell = CellAt(event->pos());
    } else {
        // From the keyboard the menu is about the selected day.
        m_pMenuCell = m_pSelCell;
        at = mapToGlobal(m_pSelCell != nullptr ? m_pSelCell->m_rc.center() : rect().center());
    }
    // The flag is set even when the menu has no items; popup returns at once, and the state lasts
    // until a command or a mouse event.
    m_bMenuOpen = true;
    event->accept();
    if (!m_menu.isEmpty()) {
        m_menu.popup(at);
    }
}
