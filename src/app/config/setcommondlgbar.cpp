/*
 * Builds the General settings page: a group box of check boxes and a seconds field, with values
 * moved between the page's own members and its controls. Setters store plain values, Initialise()
 * reloads the texts and then copies those values into the controls, and Commit() copies the
 * controls back, taking the seconds text only when the user edited it. Texts come from the shared
 * StringTable by numeric id or by page and key, and are redone whenever its language changes.
 * ParseShowTime() turns the stored seconds text into a number when the getter asks.
 */
#include "app/config/setcommondlgbar.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <utility>

#include "strings/mnemonic.h"
#include "strings/stringtable.h"

namespace {

// Ids passed to StringTable::Get() in ReloadTexts().
constexpr int kGroupTitleId = 4;
constexpr int kShowTimeId = 27;
constexpr int kSecondsId = 28;
constexpr int kLaunchAtLoginId = 29;
constexpr int kLoadLastDocumentId = 30;
constexpr int kStartMinimizedId = 31;

}  // namespace

CSetCommonDlgBar::CSetCommonDlgBar(QWidget* parent) : QWidget(parent) {
    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("generalGroup"));

    m_launchAtLogin = new QCheckBox(m_group);
    m_launchAtLogin->setObjectName(QStringLiteral("launchAtLoginBox"));
    m_loadLastDocument = new QCheckBox(m_group);
    m_loadLastDocument->setObjectName(QStringLiteral("loadLastDocumentBox"));
    m_startMinimized = new QCheckBox(m_group);
    m_startMinimized->setObjectName(QStringLiteral("startMinimizedBox"));

    m_showTimeLabel = new QLabel(m_group);
    m_showTimeLabel->setObjectName(QStringLiteral("showTimeLabel"));
    m_showTime = new QLineEdit(m_group);
    m_showTime->setObjectName(QStringLiteral("showTimeEdit"));
    m_showTime->setAlignment(Qt::AlignRight);
    // setText() cuts the shown text to this length, which is why Commit() copies the text back
    // only when the user changed it.
    m_showTime->setMaxLength(kShowTimeDigits);
    // Together with the length cap, this lets the user type only ASCII digits, with no sign or
    // blank.
    m_showTime->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_showTime));
    // Room for the six digits and no more.
    m_showTime->setFixedWidth(
        m_showTime->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) +
        2 * m_showTime->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);
    // The label's mnemonic moves focus to the field.
    m_showTimeLabel->setBuddy(m_showTime);
    m_secondsLabel = new QLabel(m_group);
    m_secondsLabel->setObjectName(QStringLiteral("secondsLabel"));
    m_desktopNotification = new QCheckBox(m_group);
    m_desktopNotification->setObjectName(QStringLiteral("desktopNotificationBox"));
    m_wakeRefused = new QLabel(m_group);
    m_wakeRefused->setObjectName(QStringLiteral("wakeRefusedLabel"));
    m_wakeRefused->setWordWrap(true);
    m_wakeRefused->setVisible(false);

    auto* showTimeRow = new QHBoxLayout;
    showTimeRow->addWidget(m_showTimeLabel);
    showTimeRow->addWidget(m_showTime);
    showTimeRow->addWidget(m_secondsLabel);
    showTimeRow->addStretch(1);

    auto* groupLayout = new QVBoxLayout(m_group);
    groupLayout->addWidget(m_launchAtLogin);
    groupLayout->addWidget(m_loadLastDocument);
    groupLayout->addWidget(m_startMinimized);
    groupLayout->addLayout(showTimeRow);
    groupLayout->addWidget(m_desktopNotification);
    groupLayout->addWidget(m_wakeRefused);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
    layout->addStretch(1);

    // The slot reruns on each language change, so the captions follow without reopening the
    // dialog, and the connection ends with this page.
    connect(&StringTable::Instance(), &StringTable::languageChanged, this,
            &CSetCommonDlgBar::ReloadTexts);
    // Gives the controls captions before Initialise() is first called.
    ReloadTexts();
}

// Overwrites every control from the members, so the setters must come first; calling it again
// drops edits not yet committed.
void CSetCommonDlgBar::Initialise() {
    ReloadTexts();
    m_launchAtLogin->setChecked(m_bLaunchAtLogin);
    m_loadLastDocument->setChecked(m_bLoadLastDocument);
    m_startMinimized->setChecked(m_bStartMinimized);
    m_desktopNotification->setChecked(m_bDesktopNotification);
    m_showTime->setText(m_strShowTime);
    // With the field marked untouched, Commit() keeps m_strShowTime until the user types into it.
    m_showTime->setModified(false);
}

// Stores the seconds as text, not as a number; ShowTime() parses it later, so typing "090" stores
// "090" and reads back as 90.
bool CSetCommonDlgBar::Commit() {
    m_bLaunchAtLogin = m_launchAtLogin->isChecked();
    m_bLoadLastDocument = m_loadLastDocument->isChecked();
    m_bStartMinimized = m_startMinimized->isChecked();
    m_bDesktopNotification = m_desktopNotification->isChecked();
    // The field shows at most six digits; a longer stored value the user
    // left alone is kept whole rather than cut.
    if (m_showTime->isModified()) {
        m_strShowTime = m_showTime->text();
    }
    return true;
}

// Only captions and accessible texts change; checked states and the typed seconds are left alone,
// so this can run in the middle of an edit.
void CSetCommonDlgBar::ReloadTexts() {
    const StringTable& strings = StringTable::Instance();
    m_group->setTitle(strings.Get(kGroupTitleId));
    const std::pair<QCheckBox*, int> boxes[] = {{m_launchAtLogin, kLaunchAtLoginId},
                                                {m_loadLastDocument, kLoadLastDocumentId},
                                                {m_startMinimized, kStartMinimizedId}};
    for (const auto& [box, id] : boxes) {
        box->setText(strings.Get(id));
        // The accessible name is derived from the text just set, so it must follow setText().
        box->setAccessibleName(WithoutMnemonic(box->text()));
    }
    m_launchAtLogin->setAccessibleDescription(
        strings.Dialog(QStringLiteral("generalPage"), QStringLiteral("launchAtLoginDescription")));
    m_showTimeLabel->setText(strings.Get(kShowTimeId));
    m_secondsLabel->setText(strings.Get(kSecondsId));
    // Both accessible texts are read from the labels, so the labels must be set just before.
    m_showTime->setAccessibleName(WithoutMnemonic(m_showTimeLabel->text()));
    m_showTime->setAccessibleDescription(m_secondsLabel->text());
    m_desktopNotification->setText(
        strings.Dialog(QStringLiteral("generalPage"), QStringLiteral("desktopNotification")));
    m_desktopNotification->setAccessibleName(WithoutMnemonic(m_desktopNotification->text()));
    m_desktopNotification->setAccessibleDescription(strings.Dialog(
        QStringLiteral("generalPage"), QStringLiteral("desktopNotificationDescription")));
    m_wakeRefused->setText(
        strings.Dialog(QStringLiteral("missedReminders"), QStringLiteral("wakeRefused")));
}

// IsWakeRefusedShown() reports this flag, not isVisible(), so the answer holds even while the page
// itself is hidden.
void CSetCommonDlgBar::SetWakeRefused(bool refused) {
    m_bWakeRefused = refused;
    m_wakeRefused->setVisible(refused);
}

// The box is updated here as well; a later Initialise() sets it to the same value.
void CSetCommonDlgBar::SetDesktopNotification(bool on) {
    m_bDesktopNotification = on;
    m_desktopNotification->setChecked(on);
}

// Skips leading whitespace, takes at most one sign, then reads ASCII digits up to the first other
// character, ignoring the rest: " -42s" gives -42, while "", "+" or "abc" give `current`.
int CSetCommonDlgBar::ParseShowTime(const QString& text, int current) {
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace()) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-')) {
        negative = text.at(at) == u'-';
        ++at;
    }
    const qsizetype digitsFrom = at;
    qint64 value = 0;
    while (at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9') {
        // Capping at INT_MAX + 1 keeps a long run of digits from overflowing qint64; "99999999999"
        // stops at 2147483648, which the clamp turns into INT_MAX, or with "-" into exactly
        // INT_MIN.
        value = qMin<qint64>(value * 10 + (text.at(at).unicode() - u'0'), qint64(INT_MAX) + 1);
        ++at;
    }
    // No digit after the optional sign.
    if (at == digitsFrom) {
        return current;
    }
    value = negative ? -value : value;
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}
