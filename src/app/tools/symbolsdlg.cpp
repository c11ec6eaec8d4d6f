/*
 * Builds a dialog whose combo box holds one item per Webdings code, with the code stored as the
 * item's data so a choice reads back directly. Item order matches code order: item i holds code
 * kFirstSymbolCode + i, which SelectCode depends on. Every change of index, including to -1, runs
 * OnSelectionChanged, which enables Copy and refreshes the preview. OnCopy writes the symbol mark
 * and code to the clipboard and leaves the dialog open.
 */
#include "app/tools/symbolsdlg.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/tools/symbolpictures.h"
#include "clock/textfonts.h"
#include "strings/mnemonic.h"
#include "strings/stringtable.h"

namespace {

QString Text(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("specialSymbols"),
                                          QString::fromLatin1(key));
}

// The symbol font of the on-screen windows at a logical height (0 for the
// default size), smoothed: unlike the shaped windows, a dialog blends its
// edges with its own background.
QFont SymbolFont(int height) {
    // Borrows the on-screen text's font setup, so the list and the preview draw each symbol with
    // the same font the windows use.
    CTextFonts fonts;
    fonts.SetFontFace(height, 400, false, QStringLiteral("DejaVu Sans"));
    QFont font = fonts.Symbol();
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

constexpr int kPreviewHeight = 32;
// Room for the preview's tallest picture with a margin.
constexpr int kPreviewBox = 56;
// The code a preview without a choice shows.
constexpr int kNoChoiceCode = '0';

}  // namespace

CSpecialSymDlg::CSpecialSymDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SpecialSymDlg"));
    setWindowTitle(Text("title"));

    m_explanation = new QLabel(Text("text"), this);
    m_explanation->setObjectName(QStringLiteral("explanationLabel"));
    m_explanation->setWordWrap(true);

    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("symbolList"));
    m_list->setAccessibleName(Text("symbol"));
    m_list->setFont(SymbolFont(0));
    m_list->setMaxVisibleItems(16);
    // Index 0 holds code 32 and index 223 holds code 255.
    for (int code = kFirstSymbolCode; code <= kLastSymbolCode; ++code) {
        m_list->addItem(SymbolPicture(code), code);
    }
    // Nothing is chosen until the user chooses.
    m_list->setCurrentIndex(-1);
    // The label's mnemonic, when its text has one, moves focus to the list.
    m_explanation->setBuddy(m_list);

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("previewLabel"));
    // Read by the symbol it shows; the caption describes it.
    m_preview->setAccessibleDescription(Text("preview"));
    m_preview->setFont(SymbolFont(kPreviewHeight));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setFixedSize(kPreviewBox, kPreviewBox);

    m_copy = new QPushButton(Text("copy"), this);
    m_copy->setObjectName(QStringLiteral("copyButton"));
    m_copy->setAccessibleName(WithoutMnemonic(Text("copy")));
    m_copy->setDefault(true);
    m_cancel = new QPushButton(Text("cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAccessibleName(WithoutMnemonic(Text("cancel")));

    auto* buttons = new QDialogButtonBox(this);
    // Copy has ActionRole, so a click on it does not close the dialog; Cancel closes it through
    // its own connection to reject.
    buttons->addButton(m_copy, QDialogButtonBox::ActionRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);

    auto* choice = new QHBoxLayout;
    choice->addWidget(m_list, 1);
    choice->addWidget(m_preview);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_explanation);
    layout->addLayout(choice);
    layout->addWidget(buttons);

    // Fires on a user choice and on SelectCode alike, so the preview and Copy always follow the
    // current index.
    connect(m_list, &QComboBox::currentIndexChanged, this, &CSpecialSymDlg::OnSelectionChanged);
    connect(m_copy, &QPushButton::clicked, this, &CSpecialSymDlg::OnCopy);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The index was set to -1 before this connection existed, so this call sets the starting
    // state: Copy disabled and the preview showing kNoChoiceCode.
    OnSelectionChanged();
}

int CSpecialSymDlg::SelectedCode() const {
    // An index of -1 means no choice; otherwise the item's data is the code itself.
    return m_list->currentIndex() < 0 ? -1 : m_list->currentData().toInt();
}

void CSpecialSymDlg::SelectCode(int code) {
    const bool known = code >= kFirstSymbolCode && code <= kLastSymbolCode;
    // Follows the item order, so code 65 selects index 33; codes such as 31 or 256 clear the
    // choice.
    m_list->setCurrentIndex(known ? code - kFirstSymbolCode : -1);
}

void CSpecialSymDlg::OnSelectionChanged() {
    const int code = SelectedCode();
    m_copy->setEnabled(code >= 0);
    // Without a choice the preview still shows a picture, that of kNoChoiceCode, so the box is
    // never blank.
    m_preview->setText(SymbolPicture(code >= 0 ? code : kNoChoiceCode));
}

void CSpecialSymDlg::OnCopy() {
    const int code = SelectedCode();
    // OnCopy is public, so it can run while nothing is chosen and Copy is disabled; the clipboard
    // is then left as it was.
    if (code < 0) {
        return;
    }
    QApplication::clipboard()->setText(SymbolClipboardText(code));
}
