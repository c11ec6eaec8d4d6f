/*
 * Creates a button box owned by the dialog whose OK and Cancel buttons accept and reject it. The
 * accessible names drop the mnemonic marker from the captions, so a screen reader speaks plain
 * words.
 */
#include "alarm/lists/okcancelbuttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "strings/mnemonic.h"

QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog, const QString& ok, const QString& cancel) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* okButton = buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setAccessibleName(WithoutMnemonic(ok));
    // As the default button, OK is the one Enter presses in the dialog.
    okButton->setDefault(true);
    QPushButton* cancelButton = buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setAccessibleName(WithoutMnemonic(cancel));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
