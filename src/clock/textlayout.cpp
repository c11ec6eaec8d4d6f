#include "clock/textlayout.h"

#include <algorithm>

#include <QFontMetrics>
#include <QList>

#include "clock/webdingsmap.h"

namespace {

// What a symbol-marked character draws: its Webdings picture, or the
// character itself when Webdings has no picture for it.
QString SymbolText(char32_t code) {
    const char32_t mapped = WebdingsToUnicode(code);
    const char32_t shown = mapped != 0 ? mapped : code;
    return QString::fromUcs4(&shown, 1);
}

// A character's advance: one of the basic plane without shaping a string
// for it (the on-screen clock lays out its text anew each minute).
int Advance(const QFontMetrics& metrics, const QString& character) {
    return character.size() == 1 ? metrics.horizontalAdvance(character.front())
                                 : metrics.horizontalAdvance(character);
}

// The code point at `pos` of `text`, moving `pos` past it; a lone surrogate
// reads as U+FFFD, as QString::toUcs4 reads it.
char32_t NextCodePoint(const QString& text, qsizetype& pos) {
    const char16_t unit = text[pos++].unicode();
    if (!QChar::isSurrogate(unit)) {
        return unit;
    }
    if (QChar::isHighSurrogate(unit) && pos < text.size() &&
        QChar::isLowSurrogate(text[pos].unicode())) {
        return QChar::surrogateToUcs4(unit, text[pos++].unicode());
    }
    return QChar::ReplacementCharacter;
}

// The font state a text carries from one character to the next.
struct FontState {
    TextFontRole current = TextFontRole::Main;
    bool symbolNext = false;  // the next character is a symbol
};

// Where a line could end in an ellipsis: after this many glyphs, with the pen
// and the measured width there.
struct Checkpoint {
    std::size_t glyphs = 0;
    int x = 0;
    int measured = 0;
};

class Layouter {
public:
    Layouter(const QString& text, const CTextFonts& fonts, AdvanceCache* advances, QSize bounds)
        : m_text(text),
          m_main(fonts.Main()),
          m_small(fonts.Small()),
          m_symbol(fonts.Symbol()),
          m_advances(advances),
          m_bounded(bounds.width() > 0 && bounds.height() > 0),
          m_maxWidth(m_bounded ? bounds.width() : 0),
          m_maxHeight(m_bounded ? bounds.height() : 0) {}

    TextBlock Run();

private:
    const QFontMetrics& Metrics(TextFontRole role) const {
        switch (role) {
            case TextFontRole::Small:
                return m_small;
            case TextFontRole::Symbol:
                return m_symbol;
            case TextFontRole::Main:
                break;
        }
        return m_main;
    }
    int AdvanceOf(TextFontRole role, const QString& character);
    // Lays out the line from m_pos to its line feed (or the end) as line
    // `line`; false when the text ends with it.
    bool LayOutLine(int line, bool& drawsSymbol);
    // Reads the rest of a cut line for its font marks only; false when the
    // text ends with it.
    bool SkipLine();
    // Ends line `line`, laid out with `points`, in an ellipsis where it fits.
    void EndInEllipsis(const std::vector<Checkpoint>& points, int line);

    const QString& m_text;
    const QFontMetrics m_main;
    const QFontMetrics m_small;
    const QFontMetrics m_symbol;
    AdvanceCache* m_advances;
    const bool m_bounded;
    const int m_maxWidth;
    const int m_maxHeight;

    TextBlock m_block;
    std::vector<int> m_glyphLines;
    std::vector<int> m_lineWidths;
    // Where the current and the previous line could be cut (with bounds).
    std::vector<Checkpoint> m_points;
    std::vector<Checkpoint> m_previousPoints;
    FontState m_state;
    qsizetype m_pos = 0;
};

int Layouter::AdvanceOf(TextFontRole role, const QString& character) {
    if (m_advances == nullptr) {
        return Advance(Metrics(role), character);
    }
    // A bound, not a history: texts come and go with the user's settings.
    constexpr std::size_t kMaxKept = 1024;
    if (m_advances->size() >= kMaxKept) {
        m_advances->clear();
    }
    const auto [at, added] = m_advances->try_emplace({role, character}, 0);
    if (added) {
        at->second = Advance(Metrics(role), character);
    }
    return at->second;
}

bool Layouter::LayOutLine(int line, bool& drawsSymbol) {
    int x = 0;         // pen position as drawn
    int measured = 0;  // the line at main font widths
    // A character of no width still costs a glyph: one per pixel at most.
    const std::size_t maxPoints = static_cast<std::size_t>(m_maxWidth) + 1;
    m_points.clear();
    if (m_bounded) {
        m_points.push_back({m_block.glyphs.size(), 0, 0});
    }
    while (m_pos < m_text.size()) {
        const char32_t c = NextCodePoint(m_text, m_pos);
        if (c == U'\n') {
            m_lineWidths.push_back(std::max(x, measured));
            return true;
        }
        const QString own = QString::fromUcs4(&c, 1);
        measured += AdvanceOf(TextFontRole::Main, own);
        bool drawn = true;
        // The character after a symbol mark is always a symbol, even one
        // whose code is itself a mark (the symbols 0x80 to 0x82).
        if (!m_state.symbolNext) {
            if (c == kSymbolMark) {
                m_state.symbolNext = true;
                drawn = false;
            } else if (c == kSmallMark) {
                m_state.current = TextFontRole::Small;
                drawn = false;
            } else if (c == kMainMark) {
                m_state.current = TextFontRole::Main;
                drawn = false;
            }
        }
        if (drawn) {
            TextGlyph glyph;
            if (m_state.symbolNext) {
                glyph.role = TextFontRole::Symbol;
                glyph.text = SymbolText(c);
                // After a symbol the main font is selected again.
                m_state.current = TextFontRole::Main;
                m_state.symbolNext = false;
                drawsSymbol = true;
            } else {
                glyph.role = m_state.current;
                glyph.text = own;
            }
            glyph.topLeft = QPoint(x, 0);
            x += AdvanceOf(glyph.role, glyph.text);
            m_glyphLines.push_back(line);
            m_block.glyphs.push_back(std::move(glyph));
        }
        if (!m_bounded) {
            continue;
        }
        m_points.push_back({m_block.glyphs.size(), x, measured});
        if (std::max(x, measured) > m_maxWidth || m_points.size() > maxPoints) {
            EndInEllipsis(m_points, line);
            return SkipLine();
        }
    }
    m_lineWidths.push_back(std::max(x, measured));
    return false;
}

bool Layouter::SkipLine() {
    while (m_pos < m_text.size()) {
        const char32_t c = NextCodePoint(m_text, m_pos);
        if (c == U'\n') {
            return true;
        }
        if (m_state.symbolNext) {
            m_state.symbolNext = false;
            m_state.current = TextFontRole::Main;
        } else if (c == kSymbolMark) {
            m_state.symbolNext = true;
        } else if (c == kSmallMark) {
            m_state.current = TextFontRole::Small;
        } else if (c == kMainMark) {
            m_state.current = TextFontRole::Main;
        }
    }
    return false;
}

void Layouter::EndInEllipsis(const std::vector<Checkpoint>& points, int line) {
    const QString ellipsis(QChar(0x2026));
    const int width = AdvanceOf(TextFontRole::Main, ellipsis);
    // The last place the ellipsis still fits after, with no more characters
    // on the line than it has pixels; the line's start at worst.
    const auto fits = [&](std::size_t i) {
        return i + 1 <= static_cast<std::size_t>(m_maxWidth) &&
               std::max(points[i].x, points[i].measured) + width <= m_maxWidth;
    };
    std::size_t i = points.size() - 1;
    while (i > 0 && !fits(i)) {
        --i;
    }
    const Checkpoint* at = &points[i];
    m_block.glyphs.resize(at->glyphs);
    m_glyphLines.resize(at->glyphs);
    m_block.glyphs.push_back({ellipsis, TextFontRole::Main, QPoint(at->x, 0)});
    m_glyphLines.push_back(line);
    m_lineWidths.resize(static_cast<std::size_t>(line));
    m_lineWidths.push_back(std::max(at->x, at->measured) + width);
    m_block.cut = true;
}

TextBlock Layouter::Run() {
    const int mainHeight = m_main.height();
    const int symbolHeight = std::max(mainHeight, m_symbol.height());
    bool drawsSymbol = false;
    int line = 0;
    for (;; ++line) {
        const std::size_t lineStart = m_block.glyphs.size();
        bool lineSymbol = false;
        const bool more = LayOutLine(line, lineSymbol);
        const int height = (drawsSymbol || lineSymbol) ? symbolHeight : mainHeight;
        if (m_bounded && line > 0 && (line + 1) * height > m_maxHeight) {
            // This line does not fit below the others: the one before ends
            // what is shown, in an ellipsis.
            m_block.glyphs.resize(lineStart);
            m_glyphLines.resize(lineStart);
            --line;
            EndInEllipsis(m_previousPoints, line);
            break;
        }
        drawsSymbol = drawsSymbol || lineSymbol;
        std::swap(m_points, m_previousPoints);
        if (!more) {
            break;
        }
    }

    m_block.lineHeight = drawsSymbol ? symbolHeight : mainHeight;
    for (std::size_t i = 0; i < m_block.glyphs.size(); ++i) {
        m_block.glyphs[i].topLeft.setY(m_glyphLines[i] * m_block.lineHeight);
    }
    const int width =
        m_lineWidths.empty() ? 0 : *std::max_element(m_lineWidths.begin(), m_lineWidths.end());
    m_block.size = QSize(width, m_block.lineHeight * (line + 1));
    return std::move(m_block);
}

}  // namespace

TextBlock LayOutText(const QString& text, const CTextFonts& fonts, AdvanceCache* advances,
                     QSize bounds) {
    return Layouter(text, fonts, advances, bounds).Run();
}

QPoint PlaceTextBlock(int align, QSize window, QSize block) {
    int x = 0;
    if (align & kAlignRight) {
        x = window.width() - block.width() - 5;
    } else if (align & kAlignCenterHorz) {
        x = (window.width() - block.width()) / 2;
    }
    int y = 0;
    if (align & kAlignBottom) {
        y = window.height() - block.height() - 5;
    } else if (align & kAlignCenterVert) {
        y = (window.height() - block.height()) / 2;
    }
    return {x, y};
}
