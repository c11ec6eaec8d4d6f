// Every text the configuration pages show comes from the string tables: in
// Russian and Ukrainian no label, button, box title, tab, list entry or help
// text is left in English, whether the dialog opens in that language or the
// language changes while it is open. Only what reads the same in every
// language (the program's name, "OK", axis letters, "...", key names,
// numbers) may stay as it is.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTreeWidget>

#include <memory>
#include <vector>

#include "app/appsettings.h"
#include "app/config/settingsdlg.h"
#include "app/pluginlist.h"
#include "desktop/desktopskins.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"
#include "skinsfolder.h"
#include "strings/stringtable.h"

namespace {

struct ShownText {
    QString where;  // the widget's class and name, for failure messages
    QString text;
};

QString Where(const QWidget* widget) {
    QString path = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (!w->objectName().isEmpty()) {
            path += QLatin1Char(' ') + w->objectName();
            break;
        }
    }
    return path;
}

// Every text the dialog shows, widget by widget in the order they were made.
std::vector<ShownText> ShownTexts(const QDialog& dialog) {
    std::vector<ShownText> shown;
    const auto add = [&](const QWidget* widget, const QString& text) {
        shown.push_back({Where(widget), text});
    };
    add(&dialog, dialog.windowTitle());
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            add(label, label->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            add(button, button->text());
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            add(group, group->title());
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(tabs, tabs->tabText(i));
            }
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            if (!combo->isEditable()) {
                for (int i = 0; i < combo->count(); ++i) {
                    add(combo, combo->itemText(i));
                }
            }
        } else if (const auto* help = qobject_cast<const QPlainTextEdit*>(widget)) {
            if (help->isReadOnly()) {
                for (const QString& line : help->toPlainText().split(QLatin1Char('\n'))) {
                    add(help, line);
                }
            }
        } else if (const auto* tree = qobject_cast<const QTreeWidget*>(widget)) {
            for (int i = 0; i < tree->headerItem()->columnCount(); ++i) {
                add(tree, tree->headerItem()->text(i));
            }
        } else if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
            // The page list; the skin lists hold the skins' own file names.
            if (list->objectName() == QLatin1String("pageList")) {
                for (int i = 0; i < list->count(); ++i) {
                    add(list, list->item(i)->text());
                }
            }
        }
    }
    return shown;
}

// Texts that read the same in every language (Ukrainian keeps "OK", as its
// desktops do).
bool SameInEveryLanguage(const QString& text) {
    static const QRegularExpression neutral(
        QStringLiteral("^(|Zorvane|OK|&?X|&?Y|\\.\\.\\.|Ctrl\\+Shift\\+\\d|[^\\p{L}]*)$"));
    return neutral.match(text.trimmed()).hasMatch();
}

class PageTextsTest : public SkinsFolderTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        SkinsFolderTest::SetUp();
        m_skins.LoadNotifierSkins();
        m_skins.LoadStickerSkins();
        AddSkin("Blue.xml");
        // What a new user sees: the settings and document of a first start.
        m_copy.FillFrom(AppSettings(), m_document);
        m_copy.SkinPath = SkinPath("Blue.xml").toStdString();
    }

    std::unique_ptr<CSettingsDlg> OpenDialog() {
        return std::make_unique<CSettingsDlg>(CSettingsDlg::Sources{m_clock, m_skins, m_plugins},
                                              m_copy);
    }

    // Every shown text of `other` that is still the English one.
    static void ExpectTranslated(const std::vector<ShownText>& english,
                                 const std::vector<ShownText>& other) {
        ASSERT_EQ(english.size(), other.size());
        for (std::size_t i = 0; i < english.size(); ++i) {
            SCOPED_TRACE(english[i].where.toStdString());
            EXPECT_EQ(english[i].where, other[i].where);
            if (!SameInEveryLanguage(english[i].text)) {
                EXPECT_NE(other[i].text, english[i].text);
            }
        }
    }

    ManualClock m_clock{DateTime(2024, 5, 15, 10, 0, 0)};
    CAlarmDoc m_document{m_clock};
    DesktopSkins m_skins{ZRV_RES_DIR};
    PluginList m_plugins;
    CSettingsCopy m_copy;
};

TEST_P(PageTextsTest, NoPageShowsEnglishInAnotherLanguage) {
    const int language = GetParam();
    const std::unique_ptr<CSettingsDlg> english = OpenDialog();
    const std::vector<ShownText> englishTexts = ShownTexts(*english);
    ASSERT_GT(englishTexts.size(), 100u);

    // Opened in the language.
    StringTable::Instance().SetLanguage(language);
    const std::unique_ptr<CSettingsDlg> opened = OpenDialog();
    {
        SCOPED_TRACE("opened in the language");
        ExpectTranslated(englishTexts, ShownTexts(*opened));
    }
    // Switched to it while open: the English dialog follows.
    {
        SCOPED_TRACE("switched while open");
        ExpectTranslated(englishTexts, ShownTexts(*english));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PageTextsTest,
                         ::testing::Values(StringTable::kRussian, StringTable::kUkrainian),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == StringTable::kRussian ? "Russian"
                                                                                    : "Ukrainian");
                         });

}  // namespace
