/*
 * Checks a string holder that keeps one program-wide copy of each distinct text, which
 * SharedString::DistinctCount reports. The tests cover reading the text back, equality, copies,
 * assignments and moves. They also check that the count rises once per distinct text and falls
 * when that text's last holder goes, that thousands of texts read back after others are freed, and
 * that holders can come and go on several threads at once. Each count test notes the count first
 * and compares against that, with texts built by Unique so only this file's holders move it.
 */
#include "model/sharedstring.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Texts no other test holds, so the program-wide count moves only with ours.
std::string Unique(const std::string& what, int n) {
    // Unique("read", 0) gives "sharedstring_test read 0", so a different what or n always gives a
    // different text.
    return "sharedstring_test " + what + " " + std::to_string(n);
}

TEST(SharedString, ReadsAsTheTextItWasGiven) {
    const std::string text = Unique("read", 0);
    // The same text is built through each of the three constructors, and every holder must read
    // and compare as that text.
    const struct {
        const char* name;
        SharedString value;
    } cases[] = {
        {"std::string", SharedString(text)},
        {"const char*", SharedString(text.c_str())},
        {"string_view", SharedString(std::string_view(text))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.str(), text) << c.name;
        EXPECT_EQ(c.value.size(), text.size()) << c.name;
        EXPECT_STREQ(c.value.c_str(), text.c_str()) << c.name;
        EXPECT_FALSE(c.value.empty()) << c.name;
        EXPECT_TRUE(c.value == text && c.value == text.c_str()) << c.name;
        // Comparing against cases[0] shows that holders made through different constructors still
        // compare equal.
        EXPECT_TRUE(c.value == cases[0].value) << c.name;
        EXPECT_FALSE(c.value == Unique("read", 1)) << c.name;
        // Relies on the implicit conversion to std::string.
        const std::string copied = c.value;
        EXPECT_EQ(copied, text) << c.name;
    }
    const SharedString empty("");
    EXPECT_TRUE(empty.empty());
    // An empty text must equal a default-constructed holder, so both forms count as the same empty
    // value.
    EXPECT_TRUE(empty == SharedString());
    EXPECT_TRUE(empty == "");
    EXPECT_STREQ(empty.c_str(), "");
    EXPECT_FALSE(empty == cases[0].value);
}

TEST(SharedString, CopiesAssignmentsAndMovesKeepEachHolderItsOwnText) {
    const std::string a = Unique("holder", 1);
    const std::string b = Unique("holder", 2);
    SharedString first(a);
    SharedString second(first);
    second = b;
    EXPECT_EQ(first.str(), a);
    EXPECT_EQ(second.str(), b);

    SharedString& alias = first;
    // Self-assignment through a reference must leave the text as it was.
    first = alias;
    EXPECT_EQ(first.str(), a);

    SharedString moved(std::move(second));
    EXPECT_EQ(moved.str(), b);
    EXPECT_TRUE(second.empty());  // a holder moved from is empty
    // Move-assigning over moved drops text b's only remaining holder.
    moved = std::move(first);
    EXPECT_EQ(moved.str(), a);
    moved.clear();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(moved.str(), "");
}

TEST(SharedString, OneCopyOfEachTextGoesWithItsLastHolder) {
    const size_t before = SharedString::DistinctCount();
    {
        std::vector<SharedString> holders;
        // 300 holders share three texts (i % 3 gives 0, 1, 2), so the count rises by 3, not by
        // 300.
        for (int i = 0; i < 300; ++i) {
            holders.emplace_back(Unique("count", i % 3));
        }
        EXPECT_EQ(SharedString::DistinctCount(), before + 3);
        // This leaves only the holder made at i = 299, and 299 % 3 = 2, so only "count 2" stays
        // counted.
        holders.erase(holders.begin(), holders.begin() + 299);
        EXPECT_EQ(SharedString::DistinctCount(), before + 1);
        EXPECT_EQ(holders.back().str(), Unique("count", 2));
    }
    EXPECT_EQ(SharedString::DistinctCount(), before);
}

// Thousands of texts, so the table grows through several of its blocks, and
// numbers freed by one text are taken by another.
TEST(SharedString, ManyTextsReadBackAfterOthersComeAndGo) {
    const size_t before = SharedString::DistinctCount();
    std::vector<SharedString> kept;
    std::vector<SharedString> dropped;
    // Even i goes to kept and odd i to dropped, 2500 texts each.
    for (int i = 0; i < 5000; ++i) {
        (i % 2 == 0 ? kept : dropped).emplace_back(Unique("many", i));
    }
    // Freeing 2500 texts before adding 2500 more lets the new texts take the numbers the dropped
    // ones gave up.
    dropped.clear();
    for (int i = 5000; i < 7500; ++i) {
        kept.emplace_back(Unique("many", i));
    }
    EXPECT_EQ(SharedString::DistinctCount(), before + kept.size());
    for (size_t k = 0; k < kept.size(); ++k) {
        // The first 2500 kept slots hold the even texts (k = 3 gives 6). Later slots hold the
        // added ones (k = 2500 gives 5000, k = 4999 gives 7499).
        const int i = k < 2500 ? static_cast<int>(2 * k) : static_cast<int>(k + 2500);
        ASSERT_EQ(kept[k].str(), Unique("many", i));
        ASSERT_TRUE(kept[k] == SharedString(Unique("many", i)));
    }
    kept.clear();
    EXPECT_EQ(SharedString::DistinctCount(), before);
}

// Records are made and dropped on worker threads as well: holders of the same
// texts come and go on several threads at once, and each always reads its own.
TEST(SharedString, HoldersOnSeveralThreadsAtOnce) {
    const size_t before = SharedString::DistinctCount();
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong] {
            std::vector<SharedString> held;
            for (int r = 0; r < kRounds; ++r) {
                // A few texts every thread shares, and some of this thread's own.
                const std::string text =
                    r % 5 == 0 ? Unique("thread " + std::to_string(t), r) : Unique("shared", r % 7);
                SharedString s(text);
                SharedString copy = s;
                held.push_back(std::move(copy));
                // Keeping at most 16 holders, by dropping the oldest 8, destroys holders of the
                // shared texts on this thread while other threads still make them.
                if (held.size() > 16) {
                    held.erase(held.begin(), held.begin() + 8);
                }
                if (s.str() != text || !(s == held.back())) {
                    // Each thread counts only into its own slot, so no two threads write the same
                    // int.
                    ++wrong[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
    }
    // The threads' held vectors are gone once join returns, so every text they made must have been
    // freed.
    EXPECT_EQ(SharedString::DistinctCount(), before);
}

}  // namespace
