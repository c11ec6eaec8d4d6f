#pragma once

#include <QString>

class QWidget;

// The editors' refusals of OK: a warning with an OK button over the editor,
// which stays open with its fields as typed. The box does not block the
// caller; it is modal to the editor only.
class EditorMessage {
public:
    static void Show(QWidget* editor, const QString& text);
};
