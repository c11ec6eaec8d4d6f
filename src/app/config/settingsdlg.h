#pragma once

#include <array>

#include <QDialog>
#include <QString>

#include "app/config/settingscopy.h"

class Clock;
class CQStringDialog;
class CSetAccountDlgBar;
class CSetCommonDlgBar;
class CSetNotifiersDlgBar;
class CSetOSDDlgBar;
class CSetPluginsDlgBar;
class CSetSkinsDlgBar;
class CSetSoundDlgBar;
class CSetStickersDlgBar;
class CSetTimeFormatDlgBar;
class CSetWallPaperDlgBar;
class DesktopSkins;
class PluginList;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

// The configuration dialog: the list of the eleven pages on the left, the
// selected page's name above the page, OK and Cancel. The pages work on the
// copy the dialog is given; OK writes their values into it, Cancel leaves it
// exactly as it was.
//
// Tests find the list as "pageList", the banner as "banner", the page area as
// "pageStack" and the buttons as "okButton" and "cancelButton".
class CSettingsDlg : public QDialog {
    Q_OBJECT

public:
    // The pages in list order.
    enum Page {
        kGeneral,
        kOsd,
        kClockFormat,
        kSound,
        kQuickPaste,
        kPlugins,
        kWallpaper,
        kNotifiers,
        kStickers,
        kSkins,
        kAccount,
        kPageCount
    };

    // Everything the dialog reads besides the copy; all must outlive it.
    struct Sources {
        const Clock& clock;         // drives the skins page's preview clock
        const DesktopSkins& skins;  // the installed notifier and sticker skins
        const PluginList& plugins;  // the loaded plug-ins
    };

    CSettingsDlg(Sources sources, CSettingsCopy& copy, QWidget* parent = nullptr);

    // Shows page `page`, as a click on its entry does.
    void SelectPage(int page);
    int CurrentPage() const;
    QWidget* PageWidget(int page) const;

    CSetCommonDlgBar* GeneralPage() const { return m_general; }
    CSetOSDDlgBar* OsdPage() const { return m_osd; }
    CSetTimeFormatDlgBar* ClockFormatPage() const { return m_clockFormat; }
    CSetSoundDlgBar* SoundPage() const { return m_sound; }
    CQStringDialog* QuickPastePage() const { return m_quickPaste; }
    CSetPluginsDlgBar* PluginsPage() const { return m_plugins; }
    CSetWallPaperDlgBar* WallpaperPage() const { return m_wallpaper; }
    CSetNotifiersDlgBar* NotifiersPage() const { return m_notifiers; }
    CSetStickersDlgBar* StickersPage() const { return m_stickers; }
    CSetSkinsDlgBar* SkinsPage() const { return m_skins; }
    CSetAccountDlgBar* AccountPage() const { return m_account; }

    // Every page takes its controls' values; a page that refuses one keeps
    // the dialog open on that page. Otherwise the copy gets every value and
    // the dialog closes.
    void accept() override;

private:
    void FillPages();
    void OnSelChange();
    void ReloadTexts();
    void ReadPages();

    CSettingsCopy& m_copy;
    // The wallpaper page works on this copy directly; it reaches m_copy on OK.
    CWallpaperContext m_wallpaperCopy;

    QListWidget* m_list = nullptr;
    QLabel* m_banner = nullptr;
    QStackedWidget* m_stack = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;

    CSetCommonDlgBar* m_general = nullptr;
    CSetOSDDlgBar* m_osd = nullptr;
    CSetTimeFormatDlgBar* m_clockFormat = nullptr;
    CSetSoundDlgBar* m_sound = nullptr;
    CQStringDialog* m_quickPaste = nullptr;
    CSetPluginsDlgBar* m_plugins = nullptr;
    CSetWallPaperDlgBar* m_wallpaper = nullptr;
    CSetNotifiersDlgBar* m_notifiers = nullptr;
    CSetStickersDlgBar* m_stickers = nullptr;
    CSetSkinsDlgBar* m_skins = nullptr;
    CSetAccountDlgBar* m_account = nullptr;
    std::array<QWidget*, kPageCount> m_pages{};
};
