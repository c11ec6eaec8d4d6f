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

}  // namespace

TextBlock LayOutText(const QString& text, const CTextFonts& fonts, AdvanceCache* advances) {
    const QFontMetrics mainMetrics(fonts.Main());
    const QFontMetrics smallMetrics(fonts.Small());
    const QFontMetrics symbolMetrics(fonts.Symbol());
    auto metrics = [&](TextFontRole role) -> const QFontMetrics& {
        switch (role) {
            case TextFontRole::Small:
                return smallMetrics;
            case TextFontRole::Symbol:
                return symbolMetrics;
            case TextFontRole::Main:
                break;
        }
        return mainMetrics;
    };

    auto advance = [&](TextFontRole role, const QString& character) {
        if (advances == nullptr) {
            return Advance(metrics(role), character);
        }
        // A bound, not a history: texts come and go with the user's settings.
        constexpr std::size_t kMaxKept = 1024;
        if (advances->size() >= kMaxKept) {
            advances->clear();
        }
        const auto [at, added] = advances->try_emplace({role, character}, 0);
        if (added) {
            at->second = Advance(metrics(role), character);
        }
        return at->second;
    };

    TextBlock block;
    int line = 0;
    int x = 0;         // pen position as drawn
    int measured = 0;  // the line at main font widths
    int width = 0;
    bool symbolNext = false;
    bool drawsSymbol = false;
    TextFontRole current = TextFontRole::Main;
    std::vector<int> glyphLines;

    for (const uint code : text.toUcs4()) {
        const char32_t c = code;
        if (c == U'\n') {
            width = std::max({width, x, measured});
            x = 0;
            measured = 0;
            ++line;
            continue;
        }
        const QString own = QString::fromUcs4(&c, 1);
        measured += advance(TextFontRole::Main, own);
        // The character after a symbol mark is always a symbol, even one
        // whose code is itself a mark (the symbols 0x80 to 0x82).
        if (!symbolNext) {
            if (c == kSymbolMark) {
                symbolNext = true;
                continue;
            }
            if (c == kSmallMark) {
                current = TextFontRole::Small;
                continue;
            }
            if (c == kMainMark) {
                current = TextFontRole::Main;
                continue;
            }
        }
        TextGlyph glyph;
        if (symbolNext) {
            glyph.role = TextFontRole::Symbol;
            glyph.text = SymbolText(c);
            // After a symbol the main font is selected again.
            current = TextFontRole::Main;
            symbolNext = false;
            drawsSymbol = true;
        } else {
            glyph.role = current;
            glyph.text = own;
        }
        glyph.topLeft = QPoint(x, 0);
        x += advance(glyph.role, glyph.text);
        glyphLines.push_back(line);
        block.glyphs.push_back(std::move(glyph));
    }
    width = std::max({width, x, measured});

    block.lineHeight = mainMetrics.height();
    if (drawsSymbol) {
        block.lineHeight = std::max(block.lineHeight, symbolMetrics.height());
    }
    for (std::size_t i = 0; i < block.glyphs.size(); ++i) {
        block.glyphs[i].topLeft.setY(glyphLines[i] * block.lineHeight);
    }
    block.size = QSize(width, block.lineHeight * (line + 1));
    return block;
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
