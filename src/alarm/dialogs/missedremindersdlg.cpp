/*
 * A dialog that lists missed reminders, one row each with its due time, its text and buttons to
 * show, postpone or dismiss it, plus buttons that act on all of them. m_missed and the tree's
 * top-level rows are kept in step index for index, so every add, remove or drop changes both and
 * emits missedChanged. Answers leave through the handlers given at construction. Postponing asks
 * for a duration through m_askPostpone, by default a postpone dialog that returns at once, and
 * only the reminders still listed when the user answers are postponed. Texts come from a text
 * source with a built-in fallback, and ReloadTexts applies them again everywhere.
 */
#include "alarm/dialogs/missedremindersdlg.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "alarm/dialogs/postponedlg.h"
#include "alarm/showingreminder.h"
#include "model/clock.h"
#include "platform/interfaceformat.h"
#include "strings/mnemonic.h"
#include "strings/stringtable.h"

namespace {

// The English texts, used when the program gives the window none of its own.
QString EnglishText(const QString& key) {
    // Built once, on first use; a key it lacks gives an empty QString.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("title"), QStringLiteral("Missed reminders")},
        {QStringLiteral("intro"),
         QStringLiteral("These reminders were due while the computer was asleep or off, or "
                        "Zorvane was not running, or their time ran out before they were "
                        "answered:")},
        {QStringLiteral("due"), QStringLiteral("Due")},
        {QStringLiteral("reminder"), QStringLiteral("Reminder")},
        {QStringLiteral("actions"), QStringLiteral("Actions")},
        {QStringLiteral("showNow"), QStringLiteral("Show now")},
        {QStringLiteral("postpone"), QStringLiteral("Postpone...")},
        {QStringLiteral("dismiss"), QStringLiteral("Dismiss")},
        {QStringLiteral("showAll"), QStringLiteral("&Show all now")},
        {QStringLiteral("postponeAll"), QStringLiteral("&Postpone all...")},
        {QStringLiteral("dismissAll"), QStringLiteral("&Dismiss all")},
        {QStringLiteral("close"), QStringLiteral("&Close")},
        {QStringLiteral("rowDescription"), QStringLiteral("%1, due %2")},
        {QStringLiteral("notAnswered"), QStringLiteral("not answered")},
    };
    return texts.value(key);
}

// kColumns, the last enumerator, is the number of columns.
enum Column { kDueColumn, kTextColumn, kActionsColumn, kColumns };

}  // namespace

CMissedRemindersDlg::CMissedRemindersDlg(const Clock& clock, Handlers handlers, QWidget* parent,
                                         TextSource texts, TextSource postponeTexts)
    : QDialog(parent),
      m_clock(clock),
      m_handlers(std::move(handlers)),
      m_texts(std::move(texts)),
      m_postponeTexts(std::move(postponeTexts)) {
    setObjectName(QStringLiteral("MissedReminders"));
    // Postpone asks through this member, not by calling AskWithPostponeDialog directly.
    m_askPostpone = [this](const std::vector<MissedReminder>& reminders,
                           std::function<void(int32_t)> chosen) {
        AskWithPostponeDialog(reminders, std::move(chosen));
    };

    m_intro = new QLabel(this);
    m_intro->setObjectName(QStringLiteral("introLabel"));
    m_intro->setWordWrap(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("missedList"));
    m_list->setColumnCount(kColumns);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setSectionResizeMode(kDueColumn, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(kTextColumn, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(kActionsColumn, QHeaderView::ResizeToContents);
    // With the last section not stretching, the actions column keeps its content width and the
    // text column takes the spare room.
    m_list->header()->setStretchLastSection(false);

    m_showAll = new QPushButton(this);
    m_showAll->setObjectName(QStringLiteral("showAllButton"));
    m_postponeAll = new QPushButton(this);
    m_postponeAll->setObjectName(QStringLiteral("postponeAllButton"));
    m_dismissAll = new QPushButton(this);
    m_dismissAll->setObjectName(QStringLiteral("dismissAllButton"));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setDefault(true);
    connect(m_showAll, &QPushButton::clicked, this, &CMissedRemindersDlg::ShowAll);
    connect(m_postponeAll, &QPushButton::clicked, this, [this] { Postpone(m_missed); });
    connect(m_dismissAll, &QPushButton::clicked, this, &CMissedRemindersDlg::DismissAll);
    // Close goes through reject, which keeps the not-answered entries listed.
    connect(m_close, &QPushButton::clicked, this, &CMissedRemindersDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showAll);
    buttons->addWidget(m_postponeAll);
    buttons->addWidget(m_dismissAll);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_intro);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(640, 300);
    // Sets every text once the widgets exist; the list is still empty at this point.
    ReloadTexts();
}

QString CMissedRemindersDlg::Text(const char* key) const {
    const QString name = QString::fromLatin1(key);
    // An empty text from the source counts as none, so a partial set of texts falls back key by
    // key.
    const QString given = m_texts ? m_texts(name) : QString();
    return given.isEmpty() ? EnglishText(name) : given;
}

void CMissedRemindersDlg::SetTextSources(TextSource texts, TextSource postponeTexts) {
    m_texts = std::move(texts);
    m_postponeTexts = std::move(postponeTexts);
    ReloadTexts();
}

QString CMissedRemindersDlg::DueText(const MissedReminder& missed) {
    // As the reminder lists write a date and time.
    return InterfaceFormat(StringTable::Instance().Language()).DateAndTime(missed.due);
}

void CMissedRemindersDlg::ReloadTexts() {
    setWindowTitle(Text("title"));
    m_intro->setText(Text("intro"));
    m_list->setHeaderLabels({Text("due"), Text("reminder"), Text("actions")});
    m_list->setAccessibleName(Text("title"));
    m_list->setAccessibleDescription(m_intro->text());
    const std::pair<QPushButton*, const char*> buttons[] = {{m_showAll, "showAll"},
                                                            {m_postponeAll, "postponeAll"},
                                                            {m_dismissAll, "dismissAll"},
                                                            {m_close, "close"}};
    for (const auto& [button, key] : buttons) {
        button->setText(Text(key));
        // The accessible name follows the button text, so it changes with the language too.
        button->setAccessibleName(WithoutMnemonic(button->text()));
    }
    // Row i shows m_missed[i], so the rows already listed get their texts again in place.
    for (size_t i = 0; i < m_missed.size(); ++i) {
        UpdateRowTexts(m_list->topLevelItem(static_cast<int>(i)), m_missed[i]);
    }
}

void CMissedRemindersDlg::AddMissed(const std::vector<MissedReminder>& missed) {
    bool changed = false;
    for (const MissedReminder& m : missed) {
        // An entry matches when it is the same reminder and, unless it is daily, the same window,
        // so a daily reminder never gets a second row. E.g. a daily reminder listed for Monday's
        // window and reported again for Tuesday's takes Tuesday's due time in the same row; an
        // earlier window reported later changes nothing.
        const auto listed =
            std::find_if(m_missed.begin(), m_missed.end(), [&](const MissedReminder& r) {
                return r.SameReminder(m) && (r.daily || r.SameWindow(m));
            });
        if (listed == m_missed.end()) {
            m_missed.push_back(m);
            AddRow(m);
            changed = true;
        } else if ((m.daily && listed->due < m.due) ||
                   (listed->SameWindow(m) && m.kind == MissedReminder::Kind::NotAnswered)) {
            // A daily reminder counts once, at its last missed window; one
            // that showed unanswered says so.
            const MissedReminder::Kind kind =
                listed->SameWindow(m) && listed->kind == MissedReminder::Kind::NotAnswered
                    ? listed->kind
                    : m.kind;
            *listed = m;
            // The assignment overwrote the kind, so it is set again: a not-answered mark on the
            // same window survives a later report, and a new window takes the new report's kind.
            listed->kind = kind;
            // The iterator's offset is the row, because rows follow m_missed.
            UpdateRowTexts(m_list->topLevelItem(static_cast<int>(listed - m_missed.begin())),
                           *listed);
            changed = true;
        }
    }
    // One signal per call, and only when a row was added or changed.
    if (changed) {
        emit missedChanged();
    }
}

size_t CMissedRemindersDlg::NotAnsweredCount() const {
    return static_cast<size_t>(std::count_if(
        m_missed.begin(), m_missed.end(),
        [](const MissedReminder& m) { return m.kind == MissedReminder::Kind::NotAnswered; }));
}

void CMissedRemindersDlg::AddRow(const MissedReminder& missed) {
    // The item is added to the tree at once; the actions widget has no parent until setItemWidget
    // hands it to the tree.
    auto* item = new QTreeWidgetItem(m_list);
    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("rowActions"));
    auto* showNow = new QPushButton(actions);
    showNow->setObjectName(QStringLiteral("showNowButton"));
    auto* postpone = new QPushButton(actions);
    postpone->setObjectName(QStringLiteral("postponeButton"));
    auto* dismiss = new QPushButton(actions);
    dismiss->setObjectName(QStringLiteral("dismissButton"));
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(showNow);
    row->addWidget(postpone);
    row->addWidget(dismiss);
    // Each button acts on the reminder it was made for, wherever its row is by then.
    connect(showNow, &QPushButton::clicked, this, [this, missed] {
        // The reminder may have left the list by another path before this click is handled; the
        // click does nothing then.
        if (RowOf(missed) < 0) {
            return;
        }
        // Removed before the handler runs, so the handler sees the list without it, and the dialog
        // closes if it was the last.
        Remove(missed);
        if (m_handlers.showNow) {
            m_handlers.showNow(missed);
        }
        CloseWhenEmpty();
    });
    connect(postpone, &QPushButton::clicked, this, [this, missed] { Postpone({missed}); });
    connect(dismiss, &QPushButton::clicked, this, [this, missed] {
        if (RowOf(missed) < 0) {
            return;
        }
        Remove(missed);
        if (m_handlers.dismiss) {
            m_handlers.dismiss(missed);
        }
        CloseWhenEmpty();
    });
    m_list->setItemWidget(item, kActionsColumn, actions);
    UpdateRowTexts(item, missed);
}

void CMissedRemindersDlg::UpdateRowTexts(QTreeWidgetItem* item, const MissedReminder& missed) {
    if (item == nullptr) {
        return;
    }
    // A not-answered entry reads "date, not answered" in the due column, and the same text goes
    // into each button's accessible description, e.g. "Text, due date, not answered".
    const QString due = missed.kind == MissedReminder::Kind::NotAnswered
                            ? QStringLiteral("%1, %2").arg(DueText(missed), Text("notAnswered"))
                            : DueText(missed);
    const QString text = QString::fromStdString(missed.text);
    item->setText(kDueColumn, due);
    item->setText(kTextColumn, text);
    QWidget* actions = m_list->itemWidget(item, kActionsColumn);
    if (actions == nullptr) {
        return;
    }
    const QString description = Text("rowDescription").arg(text, due);
    const std::pair<const char*, const char*> buttons[] = {
        {"showNowButton", "showNow"}, {"postponeButton", "postpone"}, {"dismissButton", "dismiss"}};
    for (const auto& [name, key] : buttons) {
        // The buttons are found by the object names that AddRow gave them, so the two lists of
        // names must match.
        if (auto* button = actions->findChild<QPushButton*>(QString::fromLatin1(name))) {
            button->setText(Text(key));
            button->setAccessibleName(WithoutMnemonic(button->text()));
            button->setAccessibleDescription(description);
        }
    }
}

int CMissedRemindersDlg::RowOf(const MissedReminder& missed) const {
    for (size_t i = 0; i < m_missed.size(); ++i) {
        // Matches by SameWindow, and the first match wins; -1 means not listed. The index is both
        // the vector position and the tree row.
        if (m_missed[i].SameWindow(missed)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CMissedRemindersDlg::Remove(const MissedReminder& missed) {
    const int row = RowOf(missed);
    if (row < 0) {
        return;
    }
    m_missed.erase(m_missed.begin() + row);
    // The row's buttons go with deleteLater, so one of them may be the caller.
    delete m_list->takeTopLevelItem(row);
    emit missedChanged();
}

void CMissedRemindersDlg::Drop(const std::function<bool(const MissedReminder&)>& answered) {
    bool dropped = false;
    // Walks backwards so that erasing does not shift the rows still to be checked; e.g. with rows
    // 0 to 3 and rows 1 and 3 answered, 3 goes first, then 1, and rows 0 and 2 become rows 0 and
    // 1.
    for (int row = static_cast<int>(m_missed.size()) - 1; row >= 0; --row) {
        if (answered(m_missed[row])) {
            m_missed.erase(m_missed.begin() + row);
            delete m_list->takeTopLevelItem(row);
            dropped = true;
        }
    }
    if (dropped) {
        emit missedChanged();
        CloseWhenEmpty();
    }
}

void CMissedRemindersDlg::Clear() {
    const bool changed = !m_missed.empty();
    // Does not close the dialog; its callers call CloseWhenEmpty after the handlers.
    m_missed.clear();
    m_list->clear();
    if (changed) {
        emit missedChanged();
    }
}

void CMissedRemindersDlg::Postpone(const std::vector<MissedReminder>& which) {
    if (which.empty() || !m_askPostpone) {
        return;
    }
    // The question may be answered after this dialog is gone; QPointer turns null then and the
    // answer is dropped.
    QPointer<CMissedRemindersDlg> self(this);
    // `which` is captured by value, so the answer applies to the reminders as they were named when
    // asked.
    m_askPostpone(which, [self, which](int32_t seconds) {
        if (!self) {
            return;
        }
        // Only those still listed: one may have been dismissed meanwhile.
        for (const MissedReminder& missed : which) {
            if (self->RowOf(missed) < 0) {
                continue;
            }
            self->Remove(missed);
            if (self->m_handlers.postpone) {
                self->m_handlers.postpone(missed, seconds);
            }
        }
        self->CloseWhenEmpty();
    });
}

void CMissedRemindersDlg::ShowAll() {
    // Copied before Clear empties the list, so every row is gone before any handler runs, and each
    // reminder reaches the handler in list order.
    const std::vector<MissedReminder> all = m_missed;
    Clear();
    for (const MissedReminder& missed : all) {
        if (m_handlers.showNow) {
            m_handlers.showNow(missed);
        }
    }
    CloseWhenEmpty();
}

void CMissedRemindersDlg::DismissAll() {
    // Same order as ShowAll: the list is emptied first, then each reminder is dismissed in list
    // order.
    const std::vector<MissedReminder> all = m_missed;
    Clear();
    for (const MissedReminder& missed : all) {
        if (m_handlers.dismiss) {
            m_handlers.dismiss(missed);
        }
    }
    CloseWhenEmpty();
}

void CMissedRemindersDlg::CloseWhenEmpty() {
    if (m_missed.empty()) {
        accept();
    }
}

void CMissedRemindersDlg::reject() {
    // Closed without a choice: the reminders stay as they are, and the next
    // missed ones start a fresh list; an alarm that was not answered stays
    // listed until the user answers it.
    const std::vector<MissedReminder> listed = m_missed;
    for (const MissedReminder& missed : listed) {
        if (missed.kind != MissedReminder::Kind::NotAnswered) {
            Remove(missed);
        }
    }
    QDialog::reject();
}

void CMissedRemindersDlg::AskWithPostponeDialog(const std::vector<MissedReminder>& reminders,
                                                std::function<void(int32_t)> chosen) {
    // The moment the dialog opened is kept, and the choice is decided against it rather than
    // against the moment it is accepted.
    const DateTime openedAt = m_clock.Now();
    auto* dialog = new CPostPoneDlg(openedAt, this, m_postponeTexts);
    dialog->setObjectName(QStringLiteral("missedPostponeDialog"));
    // The dialog deletes itself once closed, whether accepted or cancelled.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    std::vector<ShowingReminder> named;
    for (const MissedReminder& missed : reminders) {
        // Missed reminders have no line to point to, so each is named by its due time and text
        // alone.
        named.push_back(ShowingReminder{nullptr, missed.due, missed.text});
    }
    dialog->SetReminders(named);
    // Runs only on accept; a cancel leaves the reminders listed and calls nothing.
    connect(dialog, &QDialog::accepted, this, [dialog, openedAt, chosen = std::move(chosen)] {
        chosen(dialog->Choice().Decide(openedAt).postponeSeconds);
    });
    // open() shows the dialog window-modal and returns at once, so the answer arrives later
    // through accepted.
    dialog->open();
}
