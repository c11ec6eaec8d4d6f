#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// "Special symbols": a list of the 224 Webdings codes, each shown as the
// picture the on-screen text draws for it, a large preview of the chosen one,
// and "&Copy to clipboard", which puts the symbol mark and the code on the
// clipboard as text, to be pasted into a reminder's message. The dialog stays
// open after copying; Cancel closes it and leaves the clipboard alone.
//
// Tests find the controls as "explanationLabel", "symbolList", "previewLabel",
// "copyButton" and "cancelButton".
class CSpecialSymDlg : public QDialog {
    Q_OBJECT

public:
    explicit CSpecialSymDlg(QWidget* parent = nullptr);

    // The chosen Webdings code, or -1 when none is chosen.
    int SelectedCode() const;
    // Chooses `code` (32 to 255); anything else clears the choice.
    void SelectCode(int code);
    // Puts the chosen symbol on the clipboard; nothing without a choice.
    void OnCopy();

private:
    void OnSelectionChanged();

    QLabel* m_explanation = nullptr;
    QComboBox* m_list = nullptr;
    QLabel* m_preview = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_cancel = nullptr;
};
