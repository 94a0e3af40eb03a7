// The error box text, the integer reader of the frame-count box and the dialog filters.
#include "ui/app/error_guard.h"

#include <gtest/gtest.h>

#include "ui/app/error_report.h"
#include "ui/app/user_dialogs.h"
#include "ui/widgets/int_text.h"

namespace zil::ui {
namespace {

// The cases expect a full stop only when the last character sorts after '.', so ')' and '-' leave
// the text alone, while '/' and a Hangul syllable get one; an empty text stays empty.
TEST(ErrorBoxText, AppendsFullStopAfterCharactersSortingAfterIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"DIB is invalid", "DIB is invalid."},
      {"Stream read error.", "Stream read error."},
      {"Bitcount in invalid (2)", "Bitcount in invalid (2)"},  // ')' sorts before '.'
      {"end-", "end-"},
      {"a/b/", "a/b/."},  // '/' sorts after '.'
      {"", ""},
      {"Frame Count를 입력하시요", "Frame Count를 입력하시요."},
      {"현재 열린 창이 없습니다.", "현재 열린 창이 없습니다."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
  }
}

TEST(StrToInt, ReadsIntegersAndRaisesTheConversionErrorOtherwise) {
  EXPECT_EQ(StrToInt("8"), 8);
  EXPECT_EQ(StrToInt("-3"), -3);
  EXPECT_EQ(StrToInt("  12"), 12);
  // The "0x1F" case shows that a hexadecimal prefix is accepted: 0x1F reads as 31.
  EXPECT_EQ(StrToInt("0x1F"), 31);
  EXPECT_EQ(StrToInt("0"), 0);
  EXPECT_EQ(StrToInt("1"), 1);
  // Each case must throw ConvertError quoting the text: empty, letters, trailing letters, a value
  // beyond a 32-bit int, blanks and a decimal.
  for (const char* text : {"", "abc", "8a", "9999999999", " ", "1.5"}) {
    try {
      StrToInt(QString::fromUtf8(text));
      // Reached only when StrToInt returned instead of throwing.
      ADD_FAILURE() << "no error for '" << text << "'";
    } catch (const ConvertError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

TEST(QtNameFilters, TurnsDescriptionPatternPairsIntoQtFilters) {
  // Each description|pattern pair becomes "description (pattern)", and the pairs are joined with
  // ";;".
  EXPECT_EQ(QtNameFilters("ZIL(Zorvek Image Library)|*.zil|All Files|*.*"),
            "ZIL(Zorvek Image Library) (*.zil);;All Files (*.*)");
  EXPECT_EQ(QtNameFilters(""), "");
}

}  // namespace
}  // namespace zil::ui
