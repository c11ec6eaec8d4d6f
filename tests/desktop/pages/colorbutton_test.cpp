// The colour button of the pages: the swatch it shows, and what a click asks
// and reports. The chooser is answered by the tests.
#include "desktop/pages/colorbutton.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <QImage>
#include <QPixmap>

namespace {

// Records every call to the chooser and every colorChosen signal, so each test can check what a
// click asked and reported.
class ColorButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The chooser is replaced so that no dialog opens. It returns m_answer, where std::nullopt
        // stands for cancelling.
        m_button.SetColorChooser([this](const QColor& current, QWidget* parent) {
            m_offered.push_back(current);
            m_parents.push_back(parent);
            return m_answer;
        });
        QObject::connect(&m_button, &CColorButton::colorChosen,
                         [this](std::uint32_t colorref) { m_reported.push_back(colorref); });
    }

    // The colour in the middle of the swatch.
    QColor Swatch() const {
        // The icon is rendered at the button's own icon size, and the swatch colour is sampled
        // from its centre.
        const QSize size = m_button.iconSize();
        const QImage image = m_button.icon().pixmap(size).toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    QWidget m_window;
    // m_window is declared first, so it is built before the button that uses it as parent and
    // destroyed after it.
    CColorButton m_button{&m_window};
    std::optional<QColor> m_answer;
    std::vector<QColor> m_offered;
    std::vector<QWidget*> m_parents;
    std::vector<std::uint32_t> m_reported;
};

TEST_F(ColorButtonTest, ShowsItsColourWithoutTheTopByte) {
    EXPECT_EQ(m_button.Color(), 0u);
    EXPECT_EQ(Swatch(), QColor(Qt::black));
    // The low byte is red and the top byte is dropped: 0xAB563412 gives red 0x12, green 0x34 and
    // blue 0x56.
    m_button.SetColor(0xAB563412);
    EXPECT_EQ(m_button.Color(), 0x563412u);
    EXPECT_EQ(Swatch(), QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(m_reported.empty());  // only the user's choice is reported
}

TEST_F(ColorButtonTest, AClickOffersTheShownColourOverTheWindow) {
    m_button.SetColor(0x785ADC);
    m_button.click();
    ASSERT_EQ(m_offered.size(), 1u);
    // 0x785ADC splits into red 0xDC, green 0x5A and blue 0x78.
    EXPECT_EQ(m_offered[0], QColor(0xDC, 0x5A, 0x78));
    EXPECT_EQ(m_parents[0], &m_window);
}

TEST_F(ColorButtonTest, AChosenColourIsShownAndReportedOnce) {
    m_button.SetColor(0x785ADC);
    m_answer = QColor(0x11, 0x22, 0x33);
    m_button.click();
    // The chosen QColor(0x11, 0x22, 0x33) is stored as 0x332211, with red in the low byte.
    EXPECT_EQ(m_button.Color(), 0x332211u);
    EXPECT_EQ(Swatch(), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(m_reported, std::vector<std::uint32_t>{0x332211u});

    // The same colour chosen again is still the user's choice.
    m_button.click();
    EXPECT_EQ(m_reported, (std::vector<std::uint32_t>{0x332211u, 0x332211u}));
}

TEST_F(ColorButtonTest, CancellingOrAnInvalidAnswerChangesNothing) {
    // std::nullopt is a cancelled chooser, and a default QColor is an invalid answer.
    const std::optional<QColor> answers[] = {std::nullopt, QColor()};
    for (const std::optional<QColor>& answer : answers) {
        m_button.SetColor(0x785ADC);
        m_answer = answer;
        m_button.click();
        EXPECT_EQ(m_button.Color(), 0x785ADCu);
        EXPECT_EQ(Swatch(), QColor(0xDC, 0x5A, 0x78));
    }
    // Each click still asks the chooser, even when its answer is discarded.
    EXPECT_EQ(m_offered.size(), 2u);
    EXPECT_TRUE(m_reported.empty());
}

}  // namespace
