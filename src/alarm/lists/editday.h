#pragma once

#include <QDialog>

#include "alarm/lists/dayeditorform.h"
#include "alarm/lists/editorchoosers.h"

class CAlarmDoc;
class CDayInfo;
class NumberSpinBox;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The day editor: text, date, repetition, type, and the wallpaper and sticker
// of a day note. It works on the note it is given, which the caller passes as
// a copy, and writes into it only when OK is accepted.
class CEditDay : public QDialog {
    Q_OBJECT

public:
    // doc: the sticker skins offered by the picker and the default sticker.
    CEditDay(CDayInfo& day, const CAlarmDoc& doc, QWidget* parent = nullptr);

    // How the "..." buttons ask for a picture or a sticker (the real dialogs by default).
    void SetChoosers(EditorChoosers choosers) { m_choosers = std::move(choosers); }

    // The icon that shows day `day` of the month (1 to 31).
    static QPixmap DayIcon(int day, qreal ratio = 1.0);

    void accept() override;

private:
    void BuildControls();
    void LoadFields(const DayEditorForm::Fields& fields);
    DayEditorForm::Fields ReadFields() const;
    void ApplyEnableRules();
    void OnDateChanged();
    void OnStickerClicked();
    void OnChooseWallpaper();
    void OnChooseSticker();

    CDayInfo& m_day;
    const CAlarmDoc& m_doc;
    EditorChoosers m_choosers;

    QLabel* m_dayIcon = nullptr;
    QLineEdit* m_noteEdit = nullptr;
    QDateEdit* m_dateField = nullptr;
    QComboBox* m_weekDayList = nullptr;
    QComboBox* m_typeList = nullptr;
    QComboBox* m_repeatList = nullptr;
    NumberSpinBox* m_intervalEdit = nullptr;
    QCheckBox* m_wallpaperBox = nullptr;
    QLineEdit* m_wallpaperEdit = nullptr;
    QPushButton* m_wallpaperButton = nullptr;
    QCheckBox* m_blockBox = nullptr;
    QCheckBox* m_stickerBox = nullptr;
    QLineEdit* m_stickerField = nullptr;
    QPushButton* m_stickerButton = nullptr;
};
