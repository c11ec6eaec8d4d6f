/*
 * Checks that SplitCommandLine splits text into words by shell quoting rules and does no
 * expansion. Single quotes keep everything literally. Double quotes honour a backslash only before
 * ", \, $, ` and newline. A bare backslash escapes any character. Operators, substitutions and
 * globs stay plain words. When a quote or a trailing backslash is left open, it returns no value.
 */
#include "platform/commandsplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(SplitCommandLine, SplitsLikeAShellWithoutExpanding) {
    // Each case pairs an input with the exact words expected; empty quotes still yield an empty
    // word, as in "'' \"\" x".
    struct Case {
        const char* text;
        Words words;
    } cases[] = {
        {"", {}},
        {" \t \n", {}},
        {"prog", {"prog"}},
        {"  prog  a\tb\r\nc  ", {"prog", "a", "b", "c"}},
        {"'a b' c", {"a b", "c"}},
        {"x'a b'y", {"xa by"}},
        {"'a\\b \"c\"'", {"a\\b \"c\""}},
        {"\"a b\"", {"a b"}},
        {"\"\\\" \\\\ \\$ \\` \\n \\'\"", {"\" \\ $ ` \\n \\'"}},
        {"\"'single'\"", {"'single'"}},
        {"a\\ b", {"a b"}},
        {"a\\'b \\\"c\\\"", {"a'b", "\"c\""}},
        {"\\\\server\\share", {"\\servershare"}},
        {"'it'\\''s'", {"it's"}},
        {"'' \"\" x", {"", "", "x"}},
        {"a'' b", {"a", "b"}},
        {"a\\\nb", {"ab"}},
        {"\"a\\\nb\"", {"ab"}},
        // Nothing a shell would act on is special.
        {"a;b | c > d && $(id) `id` $HOME * ~",
         {"a;b", "|", "c", ">", "d", "&&", "$(id)", "`id`", "$HOME", "*", "~"}},
        {"'Мой файл' ü", {"Мой файл", "ü"}},
    };
    // ASSERT_TRUE ends the whole test at the first input that fails to split, printing that input.
    for (const auto& c : cases) {
        const auto words = SplitCommandLine(c.text);
        ASSERT_TRUE(words.has_value()) << c.text;
        EXPECT_EQ(*words, c.words) << c.text;
    }
}

// Each input leaves something open: "'a'\"" closes its single quote but opens a double one, and in
// "prog \"a\\\"" the escaped quote does not close the string.
TEST(SplitCommandLine, UnfinishedQuotingIsAnError) {
    for (const char* text :
         {"'abc", "prog 'a b", "\"abc", "prog \"a\\\"", "prog a\\", "'a'\"", "\"a'b"}) {
        EXPECT_FALSE(SplitCommandLine(text).has_value()) << text;
    }
}

}  // namespace
