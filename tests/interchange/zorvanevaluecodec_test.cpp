/*
 * Checks the calendar value codec. Text is percent-escaped so that DecodeText(EncodeText(x)) gives
 * back x byte for byte, while readable characters pass through unchanged. Date-times are written
 * as a status number followed by either a readable timestamp or the raw 64 bits of the OLE value.
 * Malformed input to each decoder yields an empty optional. DisplayText and ValidUtf8 are checked
 * on their own because they drop or replace characters and have no decoder to compare with.
 */
#include "interchange/zorvanevaluecodec.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>

namespace {

using Codec = ZorvaneValueCodec;

// Each case gives the exact encoded form as well as the round trip, so a change that still decodes
// but escapes more or fewer characters fails. Escaped are the percent sign, control bytes, bytes
// outside well-formed UTF-8 and blanks at either end, each as %XX with upper-case hex. A lone
// space becomes %20, while the inner double spaces of "  two  inner  " stay.
TEST(ZorvaneValueCodecTest, TextComesBackExactlyAndStaysReadable) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"\u041f\u0440\u0438\u0432\u0456\u0442 \U0001F600",
         "\u041f\u0440\u0438\u0432\u0456\u0442 \U0001F600"},
        {"100% sure", "100%25 sure"},
        {"a\nb\r\nc\td", "a%0Ab%0D%0Ac%09d"},
        {std::string("nul\0byte", 8), "nul%00byte"},
        {"del\x7f", "del%7F"},
        // The font marks are well-formed characters and stay as they are.
        {"\u0080sym\u0081up\u0082", "\u0080sym\u0081up\u0082"},
        // Bytes outside well-formed UTF-8, one by one.
        {"bad\xff\xc3(\xe2\x82", "bad%FF%C3(%E2%82"},
        {"; , \\ :", "; , \\ :"},
        // libical trims blanks around values.
        {"  two  inner  ", "%20%20two  inner%20%20"},
        {" ", "%20"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Codec::EncodeText(c.text), c.encoded);
        // Decoding the encoder's own output must succeed and give back the original. That includes
        // the NUL inside the eight-byte string and the lone \xc3, whose following "(" is not a
        // continuation byte.
        const auto back = Codec::DecodeText(Codec::EncodeText(c.text));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.text);
    }
}

TEST(ZorvaneValueCodecTest, MalformedEscapesAreRefused) {
    // Each value has a percent that is not followed by two hex digits: nothing after it, only one
    // digit, a non-hex digit in either place, or a second percent.
    for (const char* value : {"%", "abc%4", "%G0", "%0g", "x%%"}) {
        EXPECT_FALSE(Codec::DecodeText(value).has_value()) << value;
    }
    // Hex digits are accepted in either case, and escaped bytes are joined back into one
    // multi-byte character.
    EXPECT_EQ(Codec::DecodeText("%c3%A9").value(), "\u00e9");
}

// Every status must survive, including the values cast from 7 and -3 that name no enumerator. The
// OLE value is compared through bit_cast, so -0.0 against 0.0 and a NaN payload count as
// differences.
TEST(ZorvaneValueCodecTest, DateTimesKeepStatusAndBits) {
    const DateTime cases[] = {
        DateTime(2024, 5, 15, 10, 0, 42),
        DateTime(1899, 12, 29, 6, 0, 0),  // negative OLE day
        DateTime(),
        DateTime(45000.123456789),  // not a whole second: no readable form
        DateTime(0.0, DateTime::Invalid),
        DateTime(45000.5, DateTime::Null),
        DateTime(-0.0),
        DateTime(std::numeric_limits<double>::quiet_NaN()),
        DateTime(std::numeric_limits<double>::infinity(), static_cast<DateTime::Status>(7)),
        DateTime(1e308, static_cast<DateTime::Status>(-3)),
    };
    for (const DateTime& dt : cases) {
        const std::string encoded = Codec::EncodeDateTime(dt);
        const auto back = Codec::DecodeDateTime(encoded);
        ASSERT_TRUE(back.has_value()) << encoded;
        EXPECT_EQ(back->status(), dt.status()) << encoded;
        EXPECT_EQ(std::bit_cast<uint64_t>(back->ole()), std::bit_cast<uint64_t>(dt.ole()))
            << encoded;
    }
    // The readable form is the status number, a space and the ISO timestamp when the value maps
    // exactly to one. Otherwise the value is written as 0x and sixteen hex digits of the double's
    // bits, as -0.0 shows. A Null status is written as 2 and still carries the timestamp.
    EXPECT_EQ(Codec::EncodeDateTime(DateTime(2024, 5, 15, 10, 0, 42)), "0 2024-05-15T10:00:42");
    EXPECT_EQ(Codec::EncodeDateTime(DateTime(0.0, DateTime::Null)), "2 1899-12-30T00:00:00");
    EXPECT_EQ(Codec::EncodeDateTime(DateTime(-0.0)), "0 0x8000000000000000");
}

TEST(ZorvaneValueCodecTest, UnreadableNumbersAndDatesAreRefused) {
    // Refused here: a missing status, a missing value after the status, month 13, a status that is
    // not a number, a bit form with too few or non-hex digits, and trailing text.
    for (const char* value : {"", "x", "0", "0 ", "0 2024-13-01T00:00:00", "a 2024-05-15T10:00:00",
                              "0 0x12", "0 0xZZZZZZZZZZZZZZZZ", "0 2024-05-15T10:00:00 more"}) {
        EXPECT_FALSE(Codec::DecodeDateTime(value).has_value()) << value;
    }
    // DecodeInt takes only a plain signed decimal inside the int32_t range: no surrounding blanks,
    // no fraction and no hex prefix. One past either limit fails.
    for (const char* value : {"", " 1", "1 ", "1.5", "0x10", "2147483648", "-2147483649"}) {
        EXPECT_FALSE(Codec::DecodeInt(value).has_value()) << value;
    }
    EXPECT_EQ(Codec::DecodeInt("-2147483648").value(), std::numeric_limits<int32_t>::min());
}

TEST(ZorvaneValueCodecTest, DisplayTextDropsWhatOtherCalendarsCannotShow) {
    // The U+0080..U+0082 marks vanish and other characters stay. CRLF becomes LF, a tab is kept,
    // and other control characters, DEL included, are dropped.
    EXPECT_EQ(Codec::DisplayText("\u0080\u00a9\u0082 2024"), "\u00a9 2024");
    EXPECT_EQ(Codec::DisplayText("a\r\nb\tc\x01\x7f"), "a\nb\tc");
    // A byte outside well-formed UTF-8 becomes U+FFFD. In ValidUtf8 the cut-off two-byte tail
    // yields one replacement per byte.
    EXPECT_EQ(Codec::DisplayText("bad\xff"), "bad\ufffd");
    EXPECT_EQ(Codec::ValidUtf8("ok \xe2\x82"), "ok \ufffd\ufffd");
}

}  // namespace
