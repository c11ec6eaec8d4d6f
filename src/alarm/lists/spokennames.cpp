/*
 * Sets what screen readers say for controls. Texts come from the "accessibleNames" table, and
 * labels lose their mnemonic marker through WithoutMnemonic.
 */
#include "alarm/lists/spokennames.h"

#include <QPushButton>
#include <QWidget>

#include "strings/mnemonic.h"
#include "strings/stringtable.h"

QString SpokenText(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("accessibleNames"),
                                          QString::fromLatin1(key));
}

void NameAfterLabel(QWidget* control, const QString& label) {
    control->setAccessibleName(WithoutMnemonic(label));
}

void NameBrowseButton(QPushButton* button, const char* descriptionKey) {
    button->setAccessibleName(SpokenText("browse"));
    button->setAccessibleDescription(SpokenText(descriptionKey));
}
