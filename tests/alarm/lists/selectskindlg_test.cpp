/*
 * Checks the skin chooser dialog by driving its list and buttons as a user would. It shows "N/A"
 * followed by the given skin names. OK closes the dialog only when a row is chosen. Selected and
 * IsNoneSelected report the choice after the dialog is accepted, and both stay empty or false
 * after Cancel.
 */
#include "alarm/lists/selectskindlg.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include "liststesthelpers.h"

namespace {

// Gathers every row's text, top to bottom.
QStringList Lines(QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) {
        lines << list->item(i)->text();
    }
    return lines;
}

TEST(SelectSkinDlg, ListsNoSkinFirstThenTheNamesInOrder) {
    CSelectSkinDlg dialog({"Pin", "Post-it"});
    EXPECT_EQ(dialog.windowTitle(), "Select Skin");
    EXPECT_EQ(Lines(Control<QListWidget>(&dialog, "skinList")),
              QStringList({"N/A", "Pin", "Post-it"}));
    EXPECT_EQ(Control<QPushButton>(&dialog, "okButton")->text(), "OK");
    EXPECT_EQ(Control<QPushButton>(&dialog, "cancelButton")->text(), "Cancel");
}

TEST(SelectSkinDlg, OkWithoutALineStaysOpen) {
    CSelectSkinDlg dialog({"Pin"});
    dialog.open();
    // With no row current, pressing OK leaves the dialog open and unaccepted.
    ClickButton(Control<QPushButton>(&dialog, "okButton"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.Selected().isEmpty());
    // Closes the dialog, which is still open, before it is destroyed.
    dialog.reject();
}

TEST(SelectSkinDlg, OkReturnsTheChosenLine) {
    struct Case {
        int row;
        const char* text;
        // The row marked none is "N/A", which counts as a choice of no skin.
        bool none;
    } const cases[] = {{0, "N/A", true}, {2, "Post-it", false}};
    for (const Case& c : cases) {
        CSelectSkinDlg dialog({"Pin", "Post-it"});
        dialog.open();
        auto* list = Control<QListWidget>(&dialog, "skinList");
        // The click lands on the centre of the row's rectangle inside the viewport, which is where
        // Qt delivers list mouse events.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(c.row)).center());
        ClickButton(Control<QPushButton>(&dialog, "okButton"));
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Selected(), c.text);
        EXPECT_EQ(dialog.IsNoneSelected(), c.none);
    }
}

TEST(SelectSkinDlg, DoubleClickChoosesALine) {
    CSelectSkinDlg dialog({"Pin", "Post-it"});
    dialog.open();
    auto* list = Control<QListWidget>(&dialog, "skinList");
    // Row 1 is "Pin", because "N/A" takes row 0.
    const QPoint at = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Selected(), "Pin");
}

TEST(SelectSkinDlg, CancelChoosesNothing) {
    CSelectSkinDlg dialog({"Pin"});
    dialog.open();
    auto* list = Control<QListWidget>(&dialog, "skinList");
    // A row chosen before Cancel must not survive as the result.
    list->setCurrentRow(1);
    ClickButton(Control<QPushButton>(&dialog, "cancelButton"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.Selected().isEmpty());
}

}  // namespace
