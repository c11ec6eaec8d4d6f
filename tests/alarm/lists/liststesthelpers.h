#pragma once

// What the tests of the lists window and the editors share: finding controls
// by name, working them as a user would, a skin catalog with fixed names and
// the interface language for the length of a test.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "alarm/lists/editorchoosers.h"
#include "model/skincatalog.h"
#include "strings/stringtable.h"

template <typename T>
T* Control(QWidget* dialog, const char* name) {
    T* control = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Clicks where the button reacts: the indicator of a box, not the empty space
// a layout may add to its right.
inline void ClickButton(QAbstractButton* button) {
    QPoint at = button->rect().center();
    if (button->inherits("QCheckBox")) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect indicator =
            button->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, button);
        if (indicator.isValid()) {
            at = indicator.center();
        }
    }
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

// The refusal an editor shows over itself, or null. Closing it removes it.
inline QMessageBox* EditorMessageBox(QWidget* editor) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QMessageBox* box : editor->findChildren<QMessageBox*>()) {
        if (box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

inline void CloseMessageBox(QMessageBox* box) {
    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The letters marked with "&" in the labels and buttons of a dialog.
inline QStringList AcceleratorLetters(QWidget* dialog) {
    QStringList letters;
    const auto add = [&letters](const QString& text) {
        const qsizetype at = text.indexOf(u'&');
        if (at >= 0 && at + 1 < text.size()) {
            letters.append(text.mid(at + 1, 1).toLower());
        }
    };
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        add(label->text());
    }
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        add(button->text());
    }
    return letters;
}

class FixedSkinCatalog : public SkinCatalog {
public:
    void LoadNotifierSkins() override {}
    void LoadStickerSkins() override {}
    void DeleteAll() override {}
    std::string GetDefaultNotifierName() const override { return defaultNotifier; }
    std::string GetDefaultStickerName() const override { return defaultSticker; }
    std::vector<std::string> NotifierNames() const override { return notifiers; }
    std::vector<std::string> StickerNames() const override { return stickers; }

    std::string defaultNotifier = "Blue Slide";
    std::string defaultSticker = "Post-it";
    std::vector<std::string> notifiers{"Blue Slide", "Green Bar"};
    std::vector<std::string> stickers{"Post-it", "Pin", "Tape"};
};

// The interface language for one test; English again afterwards.
class ScopedLanguage {
public:
    explicit ScopedLanguage(int language) { StringTable::Instance().SetLanguage(language); }
    ~ScopedLanguage() { StringTable::Instance().SetLanguage(StringTable::kEnglish); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;
};

// Choosers for an editor that answer from the test and note what they were
// asked: the kinds of file (the last one too) and the path to start from, and
// the skin names offered.
struct ChooserAnswers {
    QString fileAnswer;
    std::optional<QString> skinAnswer;
    std::vector<EditorFileFilters::Kind> askedKinds;
    std::optional<EditorFileFilters::Kind> askedKind;
    QString askedWith;
    QStringList offeredNames;

    EditorChoosers Choosers() {
        EditorChoosers choosers;
        choosers.chooseFile = [this](EditorFileFilters::Kind kind, const QString& current) {
            askedKinds.push_back(kind);
            askedKind = kind;
            askedWith = current;
            return fileAnswer;
        };
        choosers.chooseSkin = [this](const QStringList& names) {
            offeredNames = names;
            return skinAnswer;
        };
        return choosers;
    }
};
