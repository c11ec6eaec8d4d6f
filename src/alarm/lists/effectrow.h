#pragma once

#include <QString>

#include "alarm/lists/editorchoosers.h"

class CAlarmDoc;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

// One effect line of the editors: its check box, the field with the file or
// skin name, and the "..." button that asks for one. Both editors build the
// wallpaper and sticker lines the same way, the reminder editor also its
// notifier line.
struct EffectRow {
    QCheckBox* box = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* button = nullptr;

    // The widgets are named `<name>Box`, `<name><fieldSuffix>` and `<name>Button`
    // for the tests; a skin name field is read-only (only the picker fills it).
    static EffectRow Make(QWidget* parent, const QString& text, const QString& name,
                          const QString& fieldSuffix, bool readOnly);
};

// The "..." button of a file or skin field.
QPushButton* MakeBrowseButton(QWidget* parent, const QString& name);

// Asks for a file of `kind` starting at the field's path; the field takes the
// answer unless the user cancelled.
void ChooseFileInto(const EditorChoosers& choosers, EditorFileFilters::Kind kind, QLineEdit* field);

// Asks for one of the document's notifier (or sticker) skin names; "N/A"
// gives an empty name, cancelling leaves the field as it was.
void ChooseSkinInto(const EditorChoosers& choosers, const CAlarmDoc& doc, bool notifier,
                    QLineEdit* field);
