#pragma once

#include <QFont>
#include <QString>

// Which of the three fonts of an on-screen text draws a character.
enum class TextFontRole { Main, Small, Symbol };

// The three fonts of an on-screen text: the main font, the small raised font
// (three quarters of the main height) and the symbol font (same height).
//
// Heights are logical font heights as the settings store them: a negative
// height asks for that character height (em size) in pixels, a positive one
// for that cell height (ascent plus descent) in pixels, 0 for the default
// size. Weights run from 100 to 900 on the scale Qt uses as well.
//
// All three fonts draw without anti-aliasing: the window's shape is cut from
// the text's pixels and cannot blend with the desktop, so a half-covered edge
// pixel would show as a dark fringe. Kerning is off because every character
// is drawn on its own at its own advance.
class CTextFonts {
public:
    CTextFonts();

    // Builds all three fonts from a face, logical height, weight and slant.
    void SetFontFace(int height, int weight, bool italic, const QString& face);
    // Takes `font` as the main font; the small and symbol fonts follow its
    // character height, weight and slant.
    void SetFont(const QFont& font);

    const QFont& Main() const { return m_fontMain; }
    const QFont& Small() const { return m_fontSmall; }
    const QFont& Symbol() const { return m_fontSymbol; }
    const QFont& Font(TextFontRole role) const;
    // Logical height of the main font.
    int Height() const { return m_nHeight; }

    // The pixel size (em) that gives `font` the logical height `height`.
    static int PixelSizeFor(const QFont& font, int height);

private:
    void MakeSmallAndSymbol(int weight, bool italic, const QString& face);

    int m_nHeight = 0;
    QFont m_fontMain;
    QFont m_fontSmall;
    QFont m_fontSymbol;
};
