#pragma once

#include "desktop/pages/setskincontextsdlgbar.h"
#include "desktop/tbnotifiercontext.h"

// The "Task Bar Notifiers" page: the installed notifier skins, a preview of
// the selected one, and the choice of the default notifier.
class CSetNotifiersDlgBar : public CSetSkinContextsDlgBar<CTBNotifierContext> {
    Q_OBJECT

public:
    explicit CSetNotifiersDlgBar(QWidget* parent = nullptr);
};
