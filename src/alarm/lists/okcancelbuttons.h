#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;

// The OK and Cancel buttons of the editors and pickers: OK is the default
// button and accepts, Cancel rejects. Tests find them as "okButton" and
// "cancelButton".
QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog, const QString& ok, const QString& cancel);
