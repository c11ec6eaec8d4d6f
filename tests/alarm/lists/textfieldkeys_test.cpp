/*
 * Tests the filter that gives text fields the Windows edit keys: Ctrl+Insert copies, Shift+Delete
 * cuts, Shift+Insert pastes and Alt+Backspace undoes. ActionOf maps a key and its modifiers to an
 * action. InstallOn, called on a widget tree, collects the line edits that do not belong to spin
 * or combo boxes. The filter then consumes those keys, both as key presses and as shortcut
 * overrides. The tests drive the filter directly on a form and then check both real editors.
 */
#include "alarm/lists/textfieldkeys.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "alarm/lists/alarmdlg.h"
#include "alarm/lists/editday.h"
#include "liststesthelpers.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

using Action = TextFieldKeys::Action;

// One key, with its modifiers, and the action expected from ActionOf.
struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    Action action;
};

TEST(TextFieldKeysTest, TheKeysOfTheTableAndNoOthers) {
    const KeyCase cases[] = {
        {Qt::Key_Insert, Qt::ControlModifier, Action::Copy},
        {Qt::Key_Insert, Qt::ControlModifier | Qt::KeypadModifier, Action::Copy},
        {Qt::Key_Delete, Qt::ShiftModifier, Action::Cut},
        {Qt::Key_Delete, Qt::ShiftModifier | Qt::KeypadModifier, Action::Cut},
        {Qt::Key_Insert, Qt::ShiftModifier, Action::Paste},
        {Qt::Key_Backspace, Qt::AltModifier, Action::Undo},
        // Their own keys the fields keep.
        {Qt::Key_C, Qt::ControlModifier, Action::None},
        {Qt::Key_Z, Qt::ControlModifier, Action::None},
        {Qt::Key_Backspace, Qt::NoModifier, Action::None},
        {Qt::Key_Delete, Qt::NoModifier, Action::None},
        {Qt::Key_Insert, Qt::NoModifier, Action::None},
        // Another modifier makes another key.
        {Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier, Action::None},
        {Qt::Key_Backspace, Qt::AltModifier | Qt::ControlModifier, Action::None},
        {Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier, Action::None},
        {Qt::Key_Delete, Qt::ShiftModifier | Qt::MetaModifier, Action::None},
    };
    for (const KeyCase& c : cases) {
        // A failure names the key combination that broke.
        EXPECT_EQ(TextFieldKeys::ActionOf(c.key, c.modifiers), c.action)
            << QKeySequence(c.key | c.modifiers).toString().toStdString();
    }
}

// A form with every kind of text field the editors have.
class TextFieldKeysFieldTest : public ::testing::Test {
protected:
    TextFieldKeysFieldTest() {
        // The form is declared before the pointer members, so it already exists when they are
        // created as its children. As their parent it also deletes them.
        auto* layout = new QVBoxLayout(&form);
        for (QWidget* w : std::initializer_list<QWidget*>{field, readOnly, spin, combo}) {
            layout->addWidget(w);
        }
        readOnly->setReadOnly(true);
        readOnly->setText("Blue Slide");
        // The combo is made editable before InstallOn, so its inner line edit already exists when
        // the fields are collected and can be shown to be skipped.
        combo->setEditable(true);
        keys = TextFieldKeys::InstallOn(&form);
    }

    // The key as the filter alone handles it, Qt's own bindings aside.
    bool Press(QLineEdit* target, int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        // The return value tells whether the filter consumed the key.
        return keys->eventFilter(target, &press);
    }

    static void SetClipboard(const QString& text) { QApplication::clipboard()->setText(text); }
    static QString Clipboard() { return QApplication::clipboard()->text(); }

    QWidget form;
    QLineEdit* field = new QLineEdit(&form);
    QLineEdit* readOnly = new QLineEdit(&form);
    QSpinBox* spin = new QSpinBox(&form);
    QComboBox* combo = new QComboBox(&form);
    TextFieldKeys* keys = nullptr;
};

TEST_F(TextFieldKeysFieldTest, GoesToTheLineEditsButNotToTheEditsOfSpinAndComboBoxes) {
    // The spin box's and the combo's inner edits are left out, so only the two free-standing edits
    // remain, in layout order.
    ASSERT_EQ(keys->Fields().size(), 2);
    EXPECT_EQ(keys->Fields()[0], field);
    EXPECT_EQ(keys->Fields()[1], readOnly);
    // The filter is a child of the form, so it lives and dies with it.
    EXPECT_EQ(keys->parent(), &form);
}

TEST_F(TextFieldKeysFieldTest, CopyCutPasteAndUndo) {
    field->setText("Call home");
    field->setSelection(0, 4);  // "Call"
    // The clipboard is preset so the next check proves that the copy wrote to it.
    SetClipboard("-");
    EXPECT_TRUE(Press(field, Qt::Key_Insert, Qt::ControlModifier));
    EXPECT_EQ(Clipboard(), "Call");
    EXPECT_EQ(field->text(), "Call home");

    // The selection starts at position 4 and runs for 5 characters, " home".
    field->setSelection(4, 5);  // " home"
    EXPECT_TRUE(Press(field, Qt::Key_Delete, Qt::ShiftModifier));
    EXPECT_EQ(Clipboard(), " home");
    EXPECT_EQ(field->text(), "Call");

    // With nothing selected, the paste goes in at the cursor, which sits at the start.
    field->setCursorPosition(0);
    SetClipboard("Please ");
    EXPECT_TRUE(Press(field, Qt::Key_Insert, Qt::ShiftModifier));
    EXPECT_EQ(field->text(), "Please Call");

    // Undo takes back the paste, then the cut.
    EXPECT_TRUE(Press(field, Qt::Key_Backspace, Qt::AltModifier));
    EXPECT_EQ(field->text(), "Call");
    EXPECT_TRUE(Press(field, Qt::Key_Backspace, Qt::AltModifier));
    EXPECT_EQ(field->text(), "Call home");
}

TEST_F(TextFieldKeysFieldTest, AReadOnlyFieldIsCopiedButNeverChanged) {
    readOnly->selectAll();
    // A sentinel value, so the copy from the read-only field is seen to happen.
    SetClipboard("-");
    EXPECT_TRUE(Press(readOnly, Qt::Key_Insert, Qt::ControlModifier));
    EXPECT_EQ(Clipboard(), "Blue Slide");

    SetClipboard("Green Bar");
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Delete, Qt::ShiftModifier},
                                         std::pair{Qt::Key_Insert, Qt::ShiftModifier},
                                         std::pair{Qt::Key_Backspace, Qt::AltModifier}}) {
        readOnly->selectAll();
        // The filter still consumes the key, but a read-only field's text is left unchanged.
        EXPECT_TRUE(Press(readOnly, key, modifiers)) << "the key still belongs to the field";
        EXPECT_EQ(readOnly->text(), "Blue Slide");
    }
    // The clipboard is untouched, so Shift+Delete did not copy the read-only text either.
    EXPECT_EQ(Clipboard(), "Green Bar");
}

TEST_F(TextFieldKeysFieldTest, OtherKeysAndEventsPassOn) {
    field->setText("Tea");
    field->selectAll();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C is not in the table, so it passes through to QLineEdit's own binding.
    EXPECT_FALSE(keys->eventFilter(field, &copy));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::AltModifier);
    // Only KeyPress and ShortcutOverride events are handled; releases pass on.
    EXPECT_FALSE(keys->eventFilter(field, &release));
    EXPECT_EQ(field->text(), "Tea");
}

TEST_F(TextFieldKeysFieldTest, TheFieldTakesItsKeysBeforeTheShortcutsOfItsWindow) {
    QKeyEvent undo(QEvent::ShortcutOverride, Qt::Key_Backspace, Qt::AltModifier);
    // The event starts out ignored, so its acceptance after the call proves the filter accepted
    // it. In Qt, an accepted ShortcutOverride sends the key to the widget rather than to a window
    // shortcut.
    undo.ignore();
    EXPECT_TRUE(keys->eventFilter(field, &undo));
    EXPECT_TRUE(undo.isAccepted());

    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_F6, Qt::NoModifier);
    other.ignore();
    EXPECT_FALSE(keys->eventFilter(field, &other));
    // A key outside the table is left for the window's shortcuts.
    EXPECT_FALSE(other.isAccepted());
}

// Every free-standing text field of a dialog.
QList<QLineEdit*> TextFields(QWidget* dialog) {
    QList<QLineEdit*> fields;
    // A line edit whose parent is a spin box or a combo box is part of that control, not a
    // free-standing field.
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) &&
            !qobject_cast<QComboBox*>(edit->parentWidget())) {
            fields << edit;
        }
    }
    return fields;
}

void ExpectKeysOnEveryField(QWidget* dialog) {
    // The filter is looked up as a child object of the dialog.
    const auto* keys = dialog->findChild<TextFieldKeys*>();
    ASSERT_NE(keys, nullptr);
    const QList<QLineEdit*> fields = TextFields(dialog);
    EXPECT_GE(fields.size(), 3);  // the day editor's note, wallpaper and sticker
    for (QLineEdit* field : fields) {
        EXPECT_TRUE(keys->Fields().contains(field)) << field->objectName().toStdString();
    }
}

TEST(TextFieldKeysEditorTest, EveryTextFieldOfBothEditorsHasTheKeys) {
    ManualClock clock(DateTime(2024, 5, 15, 10, 15, 42));
    CAlarmDoc doc(clock);
    // A new reminder from the document's defaults, as the editor gets one.
    CAlarmLine line = doc.MakeAlarm();
    CAlarmDlg alarmEditor(line, doc, clock);
    ExpectKeysOnEveryField(&alarmEditor);

    CDayInfo day(DateTime(2024, 5, 31, 0, 0, 0));
    CEditDay dayEditor(day, doc);
    ExpectKeysOnEveryField(&dayEditor);

    // Typed, then taken back with Alt+Backspace as a user does it.
    auto* message = Control<QLineEdit>(&alarmEditor, "messageEdit");
    // The editor must be shown for the simulated key clicks to reach the message field.
    alarmEditor.show();
    message->clear();
    QTest::keyClicks(message, "Tea");
    QTest::keyClick(message, Qt::Key_Backspace, Qt::AltModifier);
    // A single Alt+Backspace takes back all three typed letters.
    EXPECT_EQ(message->text(), "");
}

}  // namespace
