/*
 * Table-driven tests of the text helpers: NextToken splits the first token off a string at any
 * divider of a set, IntFromText turns a whole string into an int or returns the fallback, MaxOf
 * picks the larger value, and NaturalLess orders names with runs of digits compared by value. Each
 * row runs under SCOPED_TRACE, so a failure names its case.
 */
#include "core/support/text_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zil {
namespace {

// One NextToken row: the input, the divider set, and the token and rest it must produce.
struct TokenCase {
  const char* name;
  std::string text;
  std::string dividers;
  std::string token;
  std::string rest;
};

TEST(TextUtilTest, NextTokenSplitsOffTheFirstToken) {
  // Only the single divider that ends the token is dropped: "  12  34 5" gives "12" and the rest "
  // 34 5". The two long inputs are 20478 and 20479 characters, so the length limit falls between
  // them.
  const TokenCase cases[] = {
      {"leading and doubled spaces", "  12  34 5", " ", "12", " 34 5"},
      {"rest keeps its leading space", " 34 5", " ", "34", "5"},
      {"last token", "5", " ", "5", ""},
      {"token ended by the last character", "5 ", " ", "5", ""},
      {"empty", "", " ", "", ""},
      {"only dividers", " ,, ", " ,", "", ""},
      {"any divider of the set ends it", ",a b,c", ", ", "a", "b,c"},
      {"tab is not a divider", "1\t2 3", " ", "1\t2", "3"},
      {"20478 characters still split", "a " + std::string(20476, 'b'), " ", "a", std::string(20476, 'b')},
      {"20479 characters give nothing", "a " + std::string(20477, 'b'), " ", "", ""},
      {"no dividers given", "a b", "", "a b", ""},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from "stale" shows that NextToken overwrites the token even when it yields an empty
    // one.
    std::string token = "stale";
    const std::string rest = NextToken(c.text, c.dividers, token);
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(rest, c.rest);
  }
}

// Each call is fed the previous rest, and the leading divider left on it is skipped, so three
// calls walk "12", "34", "5" and end with an empty rest.
TEST(TextUtilTest, NextTokenWalksTheWholeExampleLine) {
  std::string token;
  std::string rest = NextToken("  12  34 5", " ", token);
  EXPECT_EQ(token, "12");
  rest = NextToken(rest, " ", token);
  EXPECT_EQ(token, "34");
  rest = NextToken(rest, " ", token);
  EXPECT_EQ(token, "5");
  EXPECT_EQ(rest, "");
}

TEST(TextUtilTest, IntFromTextConvertsOrFallsBack) {
  constexpr int kFallback = -77;
  // The whole string must be the number, with no spaces. Decimal takes a sign and leading zeros
  // but must fit in int. "0x" or "0X" takes up to eight hex digits with no sign and keeps the bit
  // pattern, so "0xFFFFFFFF" gives -1.
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"255", 255},
      {"256", 256},
      {"300", 300},
      {"-1", -1},
      {"+5", 5},
      {"007", 7},
      {"-0", 0},
      {"0x1F", 31},
      {"0XfF", 255},
      {"0x0", 0},
      {"0x7FFFFFFF", 2147483647},
      {"0xFFFFFFFF", -1},
      {"0x80000000", -2147483647 - 1},
      {"0x00000001F", kFallback},  // nine hex digits
      {"0x100000000", kFallback},
      {"2147483647", 2147483647},
      {"2147483648", kFallback},
      {"-2147483648", -2147483647 - 1},
      {"-2147483649", kFallback},
      {"99999999999999999999999999", kFallback},
      {"00000000000000000000000012", 12},
      {"12,", kFallback},
      {"1e3", kFallback},
      {"", kFallback},
      {"x1", kFallback},
      {" 1", kFallback},
      {"1 ", kFallback},
      {"-", kFallback},
      {"+", kFallback},
      {"0x", kFallback},
      {"0xG", kFallback},
      {"-0x10", kFallback},
      {"+0x10", kFallback},
      {"$1F", kFallback},
      {"1\t2", kFallback},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IntFromText(c.text, kFallback), c.expected);
  }
}

// Equal arguments return that same value.
TEST(TextUtilTest, MaxOf) {
  EXPECT_EQ(MaxOf(1, 2), 2);
  EXPECT_EQ(MaxOf(2, 1), 2);
  EXPECT_EQ(MaxOf(-3, -3), -3);
}

// Each pair is in natural order: the first strictly before the second, never the other way.
TEST(TextUtilTest, NaturalLessOrdersNamesAsPeopleRead) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"walk2.bmp", "walk10.bmp"},
      {"walk9", "walk10"},
      {"Walk2", "walk10"},                                  // case does not count
      {"apple", "Banana"},                                  // nor between words
      {"a", "a1"},                                          // a prefix first
      {"a1b", "a01c"},                                      // zeros before a number do not count
      {"A01", "a1"},                                        // equal otherwise: plain comparison decides
      {"x007", "x7"},                                       //   so does it between equal numbers
      {"f99999999999999999999", "f100000000000000000000"},  // beyond 64 bits, by value
      {"1.png", "a.png"},                                   // digits before letters, as their codes are
      {"img_2_3", "img_2_10"},                              // every run of digits on its own
      {"", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " < " + c.after);
    EXPECT_TRUE(NaturalLess(c.before, c.after));
    EXPECT_FALSE(NaturalLess(c.after, c.before));
  }
  // Equal names are not less than each other, which std::sort needs from its comparison.
  EXPECT_FALSE(NaturalLess("same10", "same10"));

  // "run002" precedes "run2" because the values are equal and plain comparison decides ('0' before
  // '2'); "Run1" precedes "run1a" as a prefix.
  std::vector<std::string> names{"run10", "Run1", "run2", "run002", "RUN20", "run1a"};
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return NaturalLess(a, b); });
  EXPECT_EQ(names, (std::vector<std::string>{"Run1", "run1a", "run002", "run2", "run10", "RUN20"}));
}

}  // namespace
}  // namespace zil
