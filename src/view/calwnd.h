#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QFont>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "model/clock.h"
#include "model/datetime.h"
#include "view/calbtn.h"
#include "view/calscheme.h"
#include "view/monthgrid.h"
#include "view/systemcolors.h"
#include "view/viewmetrics.h"

class CAlarmDoc;
class CProfile;
class QAccessibleInterface;
class QComboBox;
class QSpinBox;
class QToolButton;

// The month calendar of the main view: a navigation strip (previous month,
// month list, year field with arrows, next month), a weekday header and six
// weeks of day cells. Day notes of the document colour the days and give
// them a frame and a tooltip. Month and weekday names and the first day of
// the week follow the interface language.
class CCalWnd : public QWidget {
    Q_OBJECT

public:
    // Context-menu items get command ids from this one on, in order.
    static constexpr int kFirstMenuCommand = 4099;

    // `clock` gives today and must outlive the calendar. `largeFonts`: the
    // screen is not at 96 dots per inch (see ViewMetrics).
    CCalWnd(const Clock& clock, bool largeFonts, QWidget* parent = nullptr);

    // The document whose day notes are shown; null shows none. It must
    // outlive the calendar or be replaced first.
    void SetDocument(const CAlarmDoc* doc);

    // Selects the date (time dropped; kept within the calendar's limits)
    // and shows its month. An invalid date changes nothing.
    void SetDate(const DateTime& date);
    // Rebuilds the shown month's cells: dates, kinds, notes, days off and
    // the selected day.
    void FillMonth();

    // The Calendar colours of a skin, with the skin defaults.
    void ApplySkin(CProfile& store);
    // Window background (also the navigation controls' background) and the
    // cells' base colour (the background when 0).
    void SetBkColors(std::uint32_t back, std::uint32_t cellBack);
    // Appends a context-menu item; returns its command id. The string-table
    // form takes its text anew at every ReloadTexts.
    int AddMenuItem(const QString& text);
    int AddMenuItem(int stringId);
    void ShowNavigation(bool on);
    // Month names, weekday names, the first day of the week and the menu
    // texts of the current interface language; refills the month.
    void ReloadTexts();

    // The day a context-menu command is about (the cell under the pointer
    // when the menu opened), else the day under the mouse. `found` is false,
    // and the result null, when there is none.
    DateTime HotCellDate(bool* found) const;

    // Navigation steps, as the strip's controls do them.
    void ShowPreviousMonth();
    void ShowNextMonth();
    // Shows year/month (kept within the limits); the selection stays.
    void ShowMonth(int year, int month);

    DateTime SelectedDate() const { return m_dtSelected; }
    DateTime ShownMonth() const { return m_dtMonth; }
    int FreeDays() const { return m_nFreeDays; }
    bool WeekStartsOnSunday() const { return m_bSundayFirst; }
    const std::array<CCalBtn, MonthGrid::kCells>& Cells() const { return m_cells; }
    const CCalBtn* SelectedCell() const { return m_pSelCell; }
    // The cell at a point of the calendar, or null.
    const CCalBtn* CellAt(const QPoint& pos) const;
    // The tooltip of the point: the texts of every note of the cell there,
    // one a line. It shows whether or not the window is active.
    QString ToolTipAt(const QPoint& pos) const;
    // The weekday header's seven labels, left to right.
    const QStringList& HeaderNames() const { return m_headerNames; }
    // Where the header of weekday column `column` is drawn.
    QRect HeaderRect(int column) const { return m_metrics.HeaderBox(column, m_cxCell); }
    // Selects the day of cell `index` (0 ... 41) as a click on it does;
    // false, changing nothing, for a day beyond the calendar's limits.
    bool ChooseDay(int index);
    // The selected day as assistive technologies reach it, and as the
    // calendar tells them of it: the cell that the calendar's table of days
    // says is selected; null when the shown page lacks the day.
    QAccessibleInterface* SelectedDayAccessible();
    const CalScheme& Scheme() const { return m_scheme; }
    std::uint32_t BackColor() const { return m_clrBack; }
    std::uint32_t CellBackColor() const { return m_clrCellBack; }
    std::uint32_t NavigationBackColor() const { return m_clrNavBack; }
    int CellWidth() const { return m_cxCell; }
    int CellHeight() const { return m_cyCell; }
    const ViewMetrics& Metrics() const { return m_metrics; }

    QToolButton* PreviousButton() const { return m_prev; }
    QToolButton* NextButton() const { return m_next; }
    QComboBox* MonthList() const { return m_monthList; }
    QSpinBox* YearField() const { return m_yearField; }
    QMenu* Menu() { return &m_menu; }

    QSize sizeHint() const override;

signals:
    // A click selected a day.
    void daySelected();
    // A context-menu item was chosen.
    void menuCommand(int id);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct MenuItem {
        int stringId = 0;  // 0: fixed text
        QAction* action = nullptr;
    };

    void CreateNavigation();
    // Places the month box, the year and the next button: the box as wide as
    // the longest month name of the language needs, at least its design width.
    void LayoutStrip();
    void UpdateNavigationColors();
    void UpdateButtonImages();
    void SetHot(CCalBtn* cell);
    void SetPressed(CCalBtn* cell);
    CCalBtn* CellAt(const QPoint& pos);
    void OnMenuAction(int id);
    int AddMenuAction(const QString& text, int stringId);
    // Tells assistive technologies when the selected day moved.
    void AnnounceSelection();

    const Clock& m_clock;
    const CAlarmDoc* m_pDoc = nullptr;
    const ViewMetrics m_metrics;
    SystemColors m_system;
    CalScheme m_scheme;
    std::uint32_t m_clrButtonHighlight = 0;

    // Nothing is shown until the first SetDate.
    DateTime m_dtSelected = DateTime::MakeNull();
    DateTime m_dtMonth = DateTime::MakeNull();
    int m_nFreeDays = MonthGrid::kWeekendMask;
    bool m_bSundayFirst = false;
    std::array<CCalBtn, MonthGrid::kCells> m_cells;

    QMenu m_menu;
    std::vector<MenuItem> m_menuItems;
    std::uint32_t m_clrBack = 0;
    std::uint32_t m_clrCellBack = 0;
    std::uint32_t m_clrNavBack = 0;
    QFont m_fontNormal;
    QFont m_fontBold;
    int m_cxCell = 0;
    // Right edge of the navigation strip (the next button's).
    int m_stripRight = 0;
    int m_cyCell = 0;
    QStringList m_headerNames;

    CCalBtn* m_pSelCell = nullptr;
    CCalBtn* m_pPressCell = nullptr;
    CCalBtn* m_pHotCell = nullptr;
    // The cell under the pointer when the context menu opened; valid while
    // m_bMenuOpen, until its command is handled or the mouse acts again.
    CCalBtn* m_pMenuCell = nullptr;
    bool m_bMenuOpen = false;
    int m_nShownYear = 0;
    int m_nShownMonth = 0;
    // The selected day last told to assistive technologies (a day number).
    std::int64_t m_nAnnouncedDay = INT64_MIN;

    QToolButton* m_prev = nullptr;
    QToolButton* m_next = nullptr;
    QComboBox* m_monthList = nullptr;
    QSpinBox* m_yearField = nullptr;
};
