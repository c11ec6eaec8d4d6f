/*
 * Shows a document's three quick-paste strings and its date format in editable controls and reads
 * them back. The owner sets the values, calls Initialise to fill the controls, then calls Commit
 * to take them back. m_shown remembers what each edit was given, so Commit can tell untouched text
 * from edited text. Labels come from the string table's quickPastePage entries and are reloaded
 * whenever the language changes.
 */
#include "app/config/qstringdialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "strings/mnemonic.h"
#include "strings/stringtable.h"

namespace {

// Looks up one of the page's texts by key, such as "string1" or "dateFormat".
QString Text(const QString& key) {
    return StringTable::Instance().Dialog(QStringLiteral("quickPastePage"), key);
}

// Documents keep line breaks as CR LF; the edit shows plain line breaks.
QString ForEdit(const std::string& text) {
    // "a\r\nb" becomes "a\nb"; edited text goes back with plain line breaks, not CR LF.
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

CQStringDialog::CQStringDialog(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < kStringCount; ++i) {
        const QString number = QString::number(i + 1);
        m_groups[i] = new QGroupBox(this);
        m_groups[i]->setObjectName(QStringLiteral("string%1Group").arg(number));
        m_edits[i] = new QPlainTextEdit(m_groups[i]);
        m_edits[i]->setObjectName(QStringLiteral("string%1Edit").arg(number));
        // Tab moves on to the next control instead of putting a tab character into the text.
        m_edits[i]->setTabChangesFocus(true);
        // About three lines: the three edits and the format share the page.
        m_edits[i]->setFixedHeight(m_edits[i]->fontMetrics().lineSpacing() * 3 +
                                   2 * m_edits[i]->frameWidth() + 8);
        m_shortcuts[i] = new QLabel(m_groups[i]);
        m_shortcuts[i]->setObjectName(QStringLiteral("string%1Shortcut").arg(number));
        auto* groupLayout = new QVBoxLayout(m_groups[i]);
        groupLayout->addWidget(m_edits[i]);
        groupLayout->addWidget(m_shortcuts[i], 0, Qt::AlignRight);
        layout->addWidget(m_groups[i]);
    }

    m_dateFormatLabel = new QLabel(this);
    m_dateFormatLabel->setObjectName(QStringLiteral("dateFormatLabel"));
    m_dateFormat = new QLineEdit(this);
    m_dateFormat->setObjectName(QStringLiteral("dateFormatEdit"));
    m_dateFormatLabel->setBuddy(m_dateFormat);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(m_dateFormatLabel);
    formatRow->addWidget(m_dateFormat, 1);
    layout->addLayout(formatRow);
    layout->addStretch(1);

    connect(&StringTable::Instance(), &StringTable::languageChanged, this,
            &CQStringDialog::ReloadTexts);
    // Fills the labels now, so the page has texts even before Initialise is first called.
    ReloadTexts();
}

void CQStringDialog::Initialise() {
    ReloadTexts();
    for (int i = 0; i < kStringCount; ++i) {
        // A document with fewer strings leaves the rest empty.
        m_shown[i] = i < int(m_strings.size()) ? ForEdit(m_strings[i]) : QString();
        m_edits[i]->setPlainText(m_shown[i]);
    }
    m_dateFormat->setText(QString::fromStdString(m_strDateFormat));
    // Commit copies the format back only if the user has typed in the field after this.
    m_dateFormat->setModified(false);
}

bool CQStringDialog::Commit() {
    // Works on a copy, so strings past the third come back unchanged; a shorter list is padded to
    // three empty strings.
    std::vector<std::string> strings = m_strings;
    if (strings.size() < std::size_t(kStringCount)) {
        strings.resize(kStringCount);
    }
    for (int i = 0; i < kStringCount; ++i) {
        const QString text = m_edits[i]->toPlainText();
        // Untouched text keeps its own line breaks and bytes.
        if (text != m_shown[i] || i >= int(m_strings.size())) {
            strings[i] = text.toStdString();
        }
    }
    m_strings = std::move(strings);
    if (m_dateFormat->isModified()) {
        m_strDateFormat = m_dateFormat->text().toStdString();
    }
    return true;
}

std::vector<std::string> CQStringDialog::Strings() const {
    return m_strings;
}

void CQStringDialog::ReloadTexts() {
    for (int i = 0; i < kStringCount; ++i) {
        const QString number = QString::number(i + 1);
        m_groups[i]->setTitle(Text(QStringLiteral("string%1").arg(number)));
        m_shortcuts[i]->setText(Text(QStringLiteral("shortcut%1").arg(number)));
        // The accessible name is the group title without its mnemonic "&"; the shortcut label's
        // text becomes the description.
        m_edits[i]->setAccessibleName(WithoutMnemonic(m_groups[i]->title()));
        m_edits[i]->setAccessibleDescription(m_shortcuts[i]->text());
    }
    m_dateFormatLabel->setText(Text(QStringLiteral("dateFormat")));
    m_dateFormat->setAccessibleName(WithoutMnemonic(m_dateFormatLabel->text()));
}
