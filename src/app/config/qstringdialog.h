#pragma once

#include <array>
#include <string>
#include <vector>

#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The QuickPaste page of the configuration dialog: the three texts that
// Ctrl+Shift+1, 2 and 3 put on the clipboard, and the date format of Copy
// Date. Its labels are the page's own English texts in every language.
//
// A document may hold fewer than three strings (an old or damaged file): the
// page shows the ones it has and gives back three; strings beyond the third
// are given back untouched. A string the user did not edit is given back
// exactly as it came, line breaks included.
//
// Tests find the controls as "string1Group" .. "string3Group", "string1Edit"
// .. "string3Edit", "string1Shortcut" .. "string3Shortcut", "dateFormatLabel"
// and "dateFormatEdit".
class CQStringDialog : public QWidget {
    Q_OBJECT

public:
    static constexpr int kStringCount = 3;

    explicit CQStringDialog(QWidget* parent = nullptr);

    void SetStrings(const std::vector<std::string>& strings) { m_strings = strings; }
    std::vector<std::string> Strings() const;
    void SetDateFormat(const std::string& format) { m_strDateFormat = format; }
    std::string DateFormat() const { return m_strDateFormat; }

    // Loads the texts and puts the values into the controls.
    void Initialise();
    // Reads the controls back into the values. Nothing here can be refused.
    bool Commit();
    void ReloadTexts();

private:
    std::array<QGroupBox*, kStringCount> m_groups{};
    std::array<QPlainTextEdit*, kStringCount> m_edits{};
    std::array<QLabel*, kStringCount> m_shortcuts{};
    // What each edit was given, so an untouched string keeps its own bytes.
    std::array<QString, kStringCount> m_shown;
    QLabel* m_dateFormatLabel = nullptr;
    QLineEdit* m_dateFormat = nullptr;

    std::vector<std::string> m_strings;
    std::string m_strDateFormat;
};
