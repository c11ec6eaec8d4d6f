#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// "Select Skin": picks one name from a list, with "N/A" (no skin) first. OK
// does nothing until a line is selected.
class CSelectSkinDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kNone = "N/A";

    explicit CSelectSkinDlg(const QStringList& names, QWidget* parent = nullptr);

    // The text of the chosen line ("N/A" included); empty before OK.
    QString Selected() const { return m_selected; }
    // Whether the chosen line is "N/A", which stands for no skin at all.
    bool IsNoneSelected() const { return m_selectedRow == 0; }

    void accept() override;

private:
    QListWidget* m_list = nullptr;
    QString m_selected;
    int m_selectedRow = -1;
};
