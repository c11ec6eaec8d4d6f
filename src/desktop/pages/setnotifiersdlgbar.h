#pragma once

#include <memory>
#include <string>
#include <vector>

#include "desktop/pages/setskinlistdlgbar.h"
#include "desktop/tbnotifiercontext.h"

// The "Task Bar Notifiers" page: the installed notifier skins, a preview of
// the selected one, and the choice of the default notifier.
class CSetNotifiersDlgBar : public CSetSkinListDlgBar {
    Q_OBJECT

public:
    explicit CSetNotifiersDlgBar(QWidget* parent = nullptr);

    // The document's notifier skins; the page works on its own copy of them.
    void SetSkinList(const std::vector<std::unique_ptr<CTBNotifierContext>>& skins);
    const std::vector<CTBNotifierContext>& Skins() const { return m_skins; }

protected:
    int SkinCount() const override { return static_cast<int>(m_skins.size()); }
    std::string SkinName(int index) const override;
    bool SkinIsDefault(int index) const override;
    void ShowSkin(int index) override;

private:
    std::vector<CTBNotifierContext> m_skins;
};
