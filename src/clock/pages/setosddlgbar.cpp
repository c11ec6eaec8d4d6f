/*
 * Builds the OSD page's controls and keeps two OsdLook copies, one per tab, with Current()
 * choosing between them by m_nTab. The caller sets the looks with SetLooks and then calls
 * Initialise, which shows the Clock tab; SetLooks alone does not refresh the controls. Colour,
 * check box and radio signals write straight into Current(). The shift fields are parsed only by
 * StoreShifts, when a tab is left or on Commit. LoadTab refills every control from Current() with
 * the toggle signals blocked, then UpdateEnabled greys the gradient and shadow controls that their
 * check boxes switch off.
 */
#include "clock/pages/setosddlgbar.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "clock/pages/osdlookrules.h"
#include "strings/mnemonic.h"
#include "strings/stringtable.h"

namespace {

constexpr int kTextTabNameId = 134;
constexpr int kClockTabNameId = 135;
// Room for a sign and two digits, so "-12" can be typed; ParseShadowShift then refuses it as out
// of range.
constexpr int kShiftChars = 3;

QString PageText(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("osdPage"), QString::fromLatin1(key));
}

// The dialog's ok flag is false on cancel, which becomes nullopt so OnFont leaves the look
// untouched.
std::optional<QFont> AskFont(const QFont& current, QWidget* parent) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, current, parent);
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

// A control and its text, by the key of the text in the page's table.
template <typename Control>
void SetLabel(Control* control, const char* key) {
    control->setText(PageText(key));
    control->setAccessibleName(WithoutMnemonic(control->text()));
}

}  // namespace

CSetOSDDlgBar::CSetOSDDlgBar(QWidget* parent) : QWidget(parent), m_chooseFont(AskFont) {
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->addTab(QString());
    m_tabs->addTab(QString());
    // This runs before the currentChanged connection below, so it does not reach OnTabChanged, and
    // m_nTab already matches it.
    m_tabs->setCurrentIndex(kClockTab);
    m_tabs->setExpanding(false);

    m_font = new QPushButton(this);
    m_font->setObjectName(QStringLiteral("fontButton"));
    m_color = new CColorButton(this);
    m_color->setObjectName(QStringLiteral("colorButton"));

    m_gradient = new QCheckBox(this);
    m_gradient->setObjectName(QStringLiteral("gradientCheck"));
    m_vertical = new QRadioButton(this);
    m_vertical->setObjectName(QStringLiteral("verticalRadio"));
    m_horizontal = new QRadioButton(this);
    m_horizontal->setObjectName(QStringLiteral("horizontalRadio"));
    m_gradColor = new CColorButton(this);
    m_gradColor->setObjectName(QStringLiteral("gradColorButton"));

    m_shadow = new QCheckBox(this);
    m_shadow->setObjectName(QStringLiteral("shadowCheck"));
    m_shadowColor = new CColorButton(this);
    m_shadowColor->setObjectName(QStringLiteral("shadowColorButton"));

    // Signed, at most three characters as typed; the range is checked when
    // the value is taken, so the user learns why it is refused.
    auto* shiftValidator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9]*")), this);
    m_xLabel = new QLabel(this);
    m_xLabel->setObjectName(QStringLiteral("shadowXLabel"));
    m_x = new QLineEdit(this);
    m_x->setObjectName(QStringLiteral("shadowXEdit"));
    m_yLabel = new QLabel(this);
    m_yLabel->setObjectName(QStringLiteral("shadowYLabel"));
    m_y = new QLineEdit(this);
    m_y->setObjectName(QStringLiteral("shadowYEdit"));
    for (QLineEdit* field : {m_x, m_y}) {
        field->setMaxLength(kShiftChars);
        field->setValidator(shiftValidator);
        field->setAlignment(Qt::AlignRight);
        // Wide enough for "-00" plus three average character widths.
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-00")) +
                             field->fontMetrics().averageCharWidth() * 3);
    }
    m_xLabel->setBuddy(m_x);
    m_yLabel->setBuddy(m_y);

    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(m_font, 1);
    fontRow->addWidget(m_color);

    auto* gradientRow = new QHBoxLayout;
    gradientRow->addWidget(m_gradient);
    gradientRow->addStretch(1);
    gradientRow->addWidget(m_vertical);
    gradientRow->addWidget(m_horizontal);
    gradientRow->addWidget(m_gradColor);

    auto* shadowRow = new QHBoxLayout;
    shadowRow->addWidget(m_shadow);
    shadowRow->addStretch(1);
    shadowRow->addWidget(m_xLabel);
    shadowRow->addWidget(m_x);
    shadowRow->addWidget(m_yLabel);
    shadowRow->addWidget(m_y);
    shadowRow->addWidget(m_shadowColor);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(fontRow);
    layout->addLayout(gradientRow);
    layout->addLayout(shadowRow);
    layout->addStretch(1);

    connect(m_tabs, &QTabBar::currentChanged, this, &CSetOSDDlgBar::OnTabChanged);
    connect(m_font, &QPushButton::clicked, this, &CSetOSDDlgBar::OnFont);
    // Each colour button passes a pointer to the OsdLook member it edits, so one OnColor serves
    // all three.
    connect(m_color, &CColorButton::colorChosen, this,
            [this](std::uint32_t colorref) { OnColor(&OsdLook::color, colorref); });
    connect(m_gradColor, &CColorButton::colorChosen, this,
            [this](std::uint32_t colorref) { OnColor(&OsdLook::gradColor, colorref); });
    connect(m_shadowColor, &CColorButton::colorChosen, this,
            [this](std::uint32_t colorref) { OnColor(&OsdLook::shadowColor, colorref); });
    connect(m_gradient, &QCheckBox::toggled, this, &CSetOSDDlgBar::OnGradient);
    // Only the vertical radio is connected: checking horizontal unchecks its auto-exclusive
    // sibling, which sends toggled(false) and stores vertGrad false.
    connect(m_vertical, &QRadioButton::toggled, this, &CSetOSDDlgBar::OnVertical);
    connect(m_shadow, &QCheckBox::toggled, this, &CSetOSDDlgBar::OnShadow);

    connect(&StringTable::Instance(), &StringTable::languageChanged, this,
            &CSetOSDDlgBar::ReloadTexts);
    ReloadTexts();
    LoadTab();
}

// Copies both looks without touching the controls; Initialise must follow for them to be shown.
void CSetOSDDlgBar::SetLooks(const OsdLook& text, const OsdLook& clock) {
    m_text = text;
    m_clock = clock;
}

void CSetOSDDlgBar::SetColorChooser(const ColorChooser& chooser) {
    for (CColorButton* button : {m_color, m_gradColor, m_shadowColor}) {
        button->SetColorChooser(chooser);
    }
}

void CSetOSDDlgBar::Initialise() {
    ReloadTexts();
    {
        // Blocked so that going back to the Clock tab skips OnTabChanged and stores nothing;
        // whatever was typed is dropped when LoadTab refills the fields.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(kClockTab);
    }
    m_nTab = kClockTab;
    LoadTab();
}

void CSetOSDDlgBar::ReloadTexts() {
    const StringTable& strings = StringTable::Instance();
    m_tabs->setTabText(kTextTab, strings.Get(kTextTabNameId));
    m_tabs->setTabText(kClockTab, strings.Get(kClockTabNameId));
    m_tabs->setAccessibleName(PageText("window"));
    m_font->setAccessibleName(PageText("font"));
    m_font->setAccessibleDescription(PageText("fontDescription"));
    SetLabel(m_gradient, "gradient");
    SetLabel(m_vertical, "vertical");
    SetLabel(m_horizontal, "horizontal");
    SetLabel(m_shadow, "shadow");
    m_xLabel->setText(PageText("shadowX"));
    m_x->setAccessibleName(WithoutMnemonic(m_xLabel->text()));
    m_yLabel->setText(PageText("shadowY"));
    m_y->setAccessibleName(WithoutMnemonic(m_yLabel->text()));
    UpdateFontCaption();
    m_color->setAccessibleName(PageText("textColor"));
    m_color->setAccessibleDescription(PageText("textColorDescription"));
    m_gradColor->setAccessibleName(PageText("gradColor"));
    m_gradColor->setAccessibleDescription(PageText("gradColorDescription"));
    m_shadowColor->setAccessibleName(PageText("shadowColor"));
    m_shadowColor->setAccessibleDescription(PageText("shadowColorDescription"));
}

bool CSetOSDDlgBar::Commit() {
    // Only the current tab's fields are parsed here; the other tab's shifts were stored when it
    // was left.
    return StoreShifts();
}

void CSetOSDDlgBar::LoadTab() {
    const OsdLook& look = Current();
    UpdateFontCaption();
    m_color->SetColor(look.color);
    m_gradColor->SetColor(look.gradColor);
    m_shadowColor->SetColor(look.shadowColor);
    {
        // Blocked so refilling does not feed the toggles back through OnGradient, OnVertical and
        // OnShadow; UpdateEnabled is therefore called by hand at the end.
        const QSignalBlocker gradient(m_gradient);
        const QSignalBlocker vertical(m_vertical);
        const QSignalBlocker horizontal(m_horizontal);
        const QSignalBlocker shadow(m_shadow);
        m_gradient->setChecked(look.grad);
        (look.vertGrad ? m_vertical : m_horizontal)->setChecked(true);
        m_shadow->setChecked(look.shadow);
    }
    // No signal is connected to these fields, so setting their text stores nothing.
    m_x->setText(QString::number(look.shadowX));
    m_y->setText(QString::number(look.shadowY));
    UpdateEnabled();
}

bool CSetOSDDlgBar::StoreShifts() {
    // x is checked first; if it is refused, y is not examined. Example: x "7" and y "2" shows the
    // range message for x and keeps the old shadowX and shadowY.
    const std::optional<int> x = ParseShadowShift(m_x->text());
    if (!x) {
        RefuseShift(m_x);
        return false;
    }
    const std::optional<int> y = ParseShadowShift(m_y->text());
    if (!y) {
        RefuseShift(m_y);
        return false;
    }
    // Written only after both parse, so a look never gets one new shift beside a refused one.
    Current().shadowX = *x;
    Current().shadowY = *y;
    return true;
}

void CSetOSDDlgBar::RefuseShift(QLineEdit* field) {
    auto* box = new QMessageBox(QMessageBox::Warning, PageText("errorTitle"),
                                PageText("rangeError").arg(kMinShadowShift).arg(kMaxShadowShift),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("RangeError"));
    // open() returns at once, so the box deletes itself on close instead of living in this frame.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    // The next keystroke replaces the refused value.
    field->setFocus();
    field->selectAll();
}

void CSetOSDDlgBar::UpdateFontCaption() {
    const QString face = QString::fromStdString(Current().face);
    if (face.isEmpty()) {
        m_font->setText(PageText("noFont"));
        m_font->setFont(font());
        return;
    }
    m_font->setText(PageText("fontCaption").arg(face));
    // The face at the button's usual height, so the caption shows the font.
    QFont caption = font();
    caption.setFamilies({face});
    m_font->setFont(caption);
}

// The looks keep their gradient and shadow values while the controls are greyed.
void CSetOSDDlgBar::UpdateEnabled() {
    const bool gradient = m_gradient->isChecked();
    m_vertical->setEnabled(gradient);
    m_horizontal->setEnabled(gradient);
    m_gradColor->setEnabled(gradient);
    const bool shadow = m_shadow->isChecked();
    m_shadowColor->setEnabled(shadow);
    m_xLabel->setEnabled(shadow);
    m_x->setEnabled(shadow);
    m_yLabel->setEnabled(shadow);
    m_y->setEnabled(shadow);
}

void CSetOSDDlgBar::OnTabChanged(int index) {
    // index < 0 comes when the tab bar has no current tab; an index equal to m_nTab has nothing to
    // store or reload.
    if (index == m_nTab || index < 0) {
        return;
    }
    // The shifts typed on the tab being left belong to its look; a refused
    // one keeps the user there, so no out-of-range shift slips past OK.
    if (!StoreShifts()) {
        // Blocked so putting the index back does not come here again.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(m_nTab);
        return;
    }
    m_nTab = index;
    LoadTab();
}

void CSetOSDDlgBar::OnFont() {
    // Empty after SetFontChooser with an empty function; the button then does nothing.
    if (!m_chooseFont) {
        return;
    }
    // The same resolution goes to ChooserFont and TakeChosenFont, so pixels and points convert
    // both ways alike.
    const double dpi = logicalDpiY();
    const QFont offered = ChooserFont(Current(), dpi);
    const std::optional<QFont> chosen = m_chooseFont(offered, this);
    if (!chosen) {
        return;
    }
    // The offered font lets TakeChosenFont tell an unchanged size or weight from a new one.
    TakeChosenFont(Current(), offered, *chosen, dpi);
    UpdateFontCaption();
}

void CSetOSDDlgBar::OnColor(std::uint32_t OsdLook::*color, std::uint32_t colorref) {
    // Example: a colour from m_gradColor arrives with &OsdLook::gradColor and lands in the shown
    // tab's gradColor.
    Current().*color = colorref;
}

void CSetOSDDlgBar::OnGradient(bool on) {
    Current().grad = on;
    UpdateEnabled();
}

void CSetOSDDlgBar::OnVertical(bool on) {
    Current().vertGrad = on;
}

void CSetOSDDlgBar::OnShadow(bool on) {
    Current().shadow = on;
    UpdateEnabled();
}
