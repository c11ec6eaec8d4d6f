/*
 * Shows a warning titled with string-table entry kProgramName over the editor. open() makes it
 * window-modal without blocking the caller, and WA_DeleteOnClose frees it once closed.
 */
#include "alarm/lists/editormessage.h"

#include <QMessageBox>

#include "strings/stringtable.h"

void EditorMessage::Show(QWidget* editor, const QString& text) {
    constexpr int kProgramName = 57344;
    auto* box = new QMessageBox(QMessageBox::Warning, StringTable::Instance().Get(kProgramName),
                                text, QMessageBox::Ok, editor);
    box->setObjectName(QStringLiteral("editorMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
