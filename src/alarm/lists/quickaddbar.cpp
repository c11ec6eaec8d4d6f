/*
 * Shows a labelled line edit with a result label below it that holds QuickAdd's reading of the
 * line. Every text change reads the line again and shows the outcome. Enter reads once more and,
 * when the reading is Ready, emits reminderEntered, clears the line and reports the addition. An
 * event filter keeps Enter, Delete and Insert from firing the window's shortcuts while the line
 * has the keyboard.
 */
#include "alarm/lists/quickaddbar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "alarm/lists/quickadd.h"
#include "alarm/lists/spokennames.h"
#include "model/alarmdoc.h"
#include "model/alarmline.h"
#include "model/clock.h"
#include "strings/stringtable.h"

namespace {

QString Text(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("quickAdd"), QString::fromLatin1(key));
}

}  // namespace

CQuickAddBar::CQuickAddBar(const CAlarmDoc& doc, const Clock& clock, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_clock(clock) {
    setObjectName(QStringLiteral("quickAddBar"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("quickAddLabel"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("quickAddEdit"));
    // The time's words and the reminder's text: no more than a reminder holds.
    m_edit->setMaxLength(static_cast<int>(CAlarmLine::kMaxTextLength));
    // With the edit as buddy, the label's mnemonic moves the keyboard to the line.
    m_label->setBuddy(m_edit);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("quickAddResult"));
    // The result can be selected with the mouse, so a resolved time or a problem can be copied.
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(m_label);
    line->addWidget(m_edit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(line);
    layout->addWidget(m_result);

    // The window's own keys (Enter modifies, Delete deletes, Insert adds)
    // belong to the line while it is typed in.
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, &CQuickAddBar::ShowReading);
    connect(m_edit, &QLineEdit::returnPressed, this, &CQuickAddBar::Enter);
    // Sets the label and placeholder, then shows the reading of the still empty line, which hides
    // the result label.
    ReloadTexts();
}

void CQuickAddBar::ReloadTexts() {
    const QString label = Text("label");
    m_label->setText(label);
    NameAfterLabel(m_edit, label);
    m_edit->setPlaceholderText(Text("placeholder"));
    ShowReading();
}

bool CQuickAddBar::eventFilter(QObject* watched, QEvent* event) {
    // Accepting the ShortcutOverride makes Qt deliver these keys to the line edit as key presses
    // instead of firing a shortcut; other keys pass on as usual.
    if (watched == m_edit && event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete ||
            key == Qt::Key_Insert) {
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CQuickAddBar::Show(const QString& text) {
    m_result->setText(text);
    // An empty text hides the label, so no blank row takes space under the line.
    m_result->setVisible(!text.isEmpty());
    // A screen reader hears the reading with the line.
    m_edit->setAccessibleDescription(text);
}

void CQuickAddBar::ShowReading() {
    const QuickAdd::Reading reading =
        QuickAdd::Read(m_edit->text(), m_clock.Now(), StringTable::Instance().Language(),
                       m_doc.GetDefaultShowSeconds());
    Show(reading.shown);
}

void CQuickAddBar::Enter() {
    // Read again: time has passed since the last key ("in 15 min" counts from now).
    const QuickAdd::Reading reading =
        QuickAdd::Read(m_edit->text(), m_clock.Now(), StringTable::Instance().Language(),
                       m_doc.GetDefaultShowSeconds());
    switch (reading.state) {
        case QuickAdd::State::Empty:
            return;
        case QuickAdd::State::Unreadable:
            Show(reading.shown);
            return;
        case QuickAdd::State::NoMessage:
            // The reading stays, and the request for a message follows it after a dash.
            Show(reading.shown + QStringLiteral(" \u2014 ") + QuickAdd::NoMessageText());
            return;
        case QuickAdd::State::Ready:
            break;
    }
    // Only a Ready reading gets here; the signal carries the finished reminder for the window to
    // add.
    emit reminderEntered(reading.reminder);
    // Clearing fires textChanged, whose ShowReading hides the result, so the confirmation must be
    // shown after the clear.
    m_edit->clear();
    Show(Text("added").arg(reading.shown));
}
