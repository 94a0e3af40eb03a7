#include "core/support/text_util.h"

#include <cstdint>
#include <new>

namespace zil {

namespace {
// Texts this long or longer are not split at all (0x4FFF).
constexpr std::size_t kLongestSplitText = 0x4FFF;

static_assert(sizeof(int) == 4, "IntFromText yields 32-bit values");

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string NextToken(std::string_view text, std::string_view dividers, std::string& token) {
  token.clear();
  if (text.empty() || text.size() >= kLongestSplitText) return {};
  try {
    const std::size_t start = text.find_first_not_of(dividers);
    if (start == std::string_view::npos) return {};
    const std::size_t end = text.find_first_of(dividers, start);
    if (end == std::string_view::npos) {
      token.assign(text.substr(start));
      return {};
    }
    token.assign(text.substr(start, end - start));
    // Only the divider that ended the token is consumed; any that follow stay in the rest.
    return std::string(text.substr(end + 1));
  } catch (const std::bad_alloc&) {
    token.clear();
    return {};
  }
}

int IntFromText(std::string_view text, int fallback) {
  if (text.empty()) return fallback;
  const char first = text.front();
  if (!IsDecimalDigit(first) && first != '+' && first != '-') return fallback;

  if (text.size() >= 2 && first == '0' && (text[1] == 'x' || text[1] == 'X')) {
    const std::string_view digits = text.substr(2);
    if (digits.empty() || digits.size() > 8) return fallback;
    std::uint32_t value = 0;
    for (const char c : digits) {
      const int digit = HexDigitValue(c);
      if (digit < 0) return fallback;
      value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    // Eight hex digits are a 32-bit pattern: 0xFFFFFFFF is -1 (modular conversion).
    return static_cast<int>(static_cast<std::int32_t>(value));
  }

  std::size_t pos = 0;
  const bool negative = first == '-';
  if (first == '+' || first == '-') pos = 1;
  if (pos == text.size()) return fallback;
  // Accumulate the magnitude in 64 bits and stop as soon as it leaves the 32-bit range,
  // so arbitrarily long digit runs cannot overflow.
  constexpr std::int64_t kLargestMagnitude = 2147483648LL;
  std::int64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (!IsDecimalDigit(c)) return fallback;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kLargestMagnitude) return fallback;
  }
  if (negative) return static_cast<int>(-magnitude);
  if (magnitude == kLargestMagnitude) return fallback;
  return static_cast<int>(magnitude);
}

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The run of digits at the start of `text`, without its leading zeros (a run of only
// zeros keeps none), and where the run ends.
std::string_view DigitRun(std::string_view text, std::size_t& end) {
  end = 0;
  while (end < text.size() && IsDecimalDigit(text[end])) ++end;
  std::size_t start = 0;
  while (start < end && text[start] == '0') ++start;
  return text.substr(start, end - start);
}

// -1, 0 or 1 as `a` comes before, with or after `b` in natural order, ties left open.
// Digit runs compare by length once their leading zeros are gone, then digit by digit,
// so numbers of any length compare by value without overflow.
int NaturalCompare(std::string_view a, std::string_view b) {
  while (!a.empty() && !b.empty()) {
    if (IsDecimalDigit(a.front()) && IsDecimalDigit(b.front())) {
      std::size_t endA = 0, endB = 0;
      const std::string_view numberA = DigitRun(a, endA), numberB = DigitRun(b, endB);
      if (numberA.size() != numberB.size()) return numberA.size() < numberB.size() ? -1 : 1;
      if (const int order = numberA.compare(numberB); order != 0) return order < 0 ? -1 : 1;
      a.remove_prefix(endA);
      b.remove_prefix(endB);
      continue;
    }
    const auto ca = static_cast<unsigned char>(LowerAscii(a.front()));
    const auto cb = static_cast<unsigned char>(LowerAscii(b.front()));
    if (ca != cb) return ca < cb ? -1 : 1;
    a.remove_prefix(1);
    b.remove_prefix(1);
  }
  if (a.empty() != b.empty()) return a.empty() ? -1 : 1;
  return 0;
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  const int order = NaturalCompare(a, b);
  if (order != 0) return order < 0;
  return a < b;
}

}  // namespace zil
