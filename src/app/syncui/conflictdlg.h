#pragma once

#include <QDialog>
#include <QString>

#include <string>

#include "model/datetime.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// One side's version of a reminder changed here and on the server.
struct ConflictVersion {
    std::string text;  // UTF-8
    DateTime time;
};

// Shows both versions of a reminder that was changed on this computer and
// on the server since they last agreed, and asks which one to keep. Closing
// it without a choice leaves both as they are, to be asked again.
//
// Tests find the controls as "introLabel", "mineGroup", "mineTimeLabel",
// "mineText", "theirsGroup", "theirsTimeLabel", "theirsText",
// "keepMineButton", "keepTheirsButton" and "laterButton".
class CConflictDlg : public QDialog {
    Q_OBJECT

public:
    enum class Choice { kUndecided, kKeepMine, kKeepTheirs };

    CConflictDlg(const ConflictVersion& mine, const ConflictVersion& theirs,
                 QWidget* parent = nullptr);

    // What the user chose; kUndecided until a keep button is pressed.
    Choice GetChoice() const { return m_choice; }

signals:
    void chosen(CConflictDlg::Choice choice);

private:
    struct Side {
        QGroupBox* group = nullptr;
        QLabel* time = nullptr;
        QPlainTextEdit* text = nullptr;
        ConflictVersion version;
    };

    void MakeSide(Side& side, const char* name);
    void Choose(Choice choice);
    void ReloadTexts();

    QLabel* m_intro = nullptr;
    Side m_mine;
    Side m_theirs;
    QPushButton* m_keepMine = nullptr;
    QPushButton* m_keepTheirs = nullptr;
    QPushButton* m_later = nullptr;
    Choice m_choice = Choice::kUndecided;
};
