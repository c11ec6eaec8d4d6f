#pragma once

#include <string>
#include <vector>

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

class CPreviewStatic;
class QGroupBox;
class QListWidget;
class QPushButton;

// What the notifier page and the sticker page share: the installed skins in
// a list with a mark on the default one, a preview of the selected skin, and
// "Set as default". The page keeps its own copy of the skins and of their
// default marks, so nothing outside it changes until the dialog reads
// DefaultName() on OK.
//
// Tests find the controls as "group", "skinList", "setDefaultButton" and
// "preview".
class CSetSkinListDlgBar : public QWidget {
    Q_OBJECT

public:
    // The skin list's column width and the size of the mark.
    static constexpr int kListWidth = 110;
    static constexpr int kIconSize = 16;

    // The name the settings hold now; kept unless a listed skin is marked as
    // default or the user chooses one.
    void SetDefaultName(const std::string& name) { m_strDefaultName = name; }
    std::string DefaultName() const { return m_strDefaultName; }

    // Texts in the interface language, the list with the marks, the last
    // skin in the preview, "Set as default" disabled.
    void Initialise();
    void ReloadTexts();
    // Nothing on these pages can be refused.
    bool Commit() { return true; }

    // The selection changed: the button and the preview follow it.
    void OnSelChange();
    // Makes the selected skin the default.
    void OnSetDefault();

    // The page's default marks, one per skin in list order (1 = default).
    const std::vector<int>& DefaultFlags() const { return m_flags; }
    // The rows showing the mark.
    QList<int> MarkedRows() const;
    CPreviewStatic* Preview() const { return m_preview; }

protected:
    // `groupTitleId`: the string of the group's title; `dialogKey`: the page's
    // texts in the string table.
    CSetSkinListDlgBar(int groupTitleId, const char* dialogKey, QWidget* parent);

    // To be called by the page whenever its copy of the skins is replaced.
    void SkinsReplaced();

    virtual int SkinCount() const = 0;
    virtual std::string SkinName(int index) const = 0;
    // The skin's default flag as it was loaded.
    virtual bool SkinIsDefault(int index) const = 0;
    // Puts skin `index` into the preview.
    virtual void ShowSkin(int index) = 0;

private:
    QString Text(const char* key) const;
    void SetMark(int row, bool marked);

    const int m_groupTitleId;
    const QString m_dialogKey;
    QGroupBox* m_group = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_setDefault = nullptr;
    CPreviewStatic* m_preview = nullptr;
    QIcon m_markIcon;
    QIcon m_noMarkIcon;
    std::vector<int> m_flags;
    std::string m_strDefaultName;
};
