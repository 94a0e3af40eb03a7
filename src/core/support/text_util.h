#pragma once
// Small text and number routines shared by the file readers and the windows.
// Path helpers are in core/file_path.h.
#include <string>
#include <string_view>

namespace zil {

// Splits the first token off `text`. Dividers are single characters; leading
// dividers are skipped, the one divider that ends the token is consumed and
// the rest is returned. Texts of 20479 characters or more give empty results.
std::string NextToken(std::string_view text, std::string_view dividers, std::string& token);

// The integer that `text` spells (decimal with optional sign, or 0x followed by
// one to eight hexadecimal digits as a 32-bit two's complement value), or `fallback`.
int IntFromText(std::string_view text, int fallback);

// Natural name order: letters compared without regard to case, and runs of digits by
// their value, so "walk2" comes before "walk10". Names equal in that order (such as
// "a1" and "A01") fall back to plain byte comparison, so the order is total.
bool NaturalLess(std::string_view a, std::string_view b);

constexpr int MaxOf(int a, int b) { return a > b ? a : b; }

}  // namespace zil
