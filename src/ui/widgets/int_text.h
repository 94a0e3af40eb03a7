#pragma once
// Reading a whole integer out of a text box, as the frame-count box needs.
#include <QString>
#include <stdexcept>

namespace zil::ui {

// Raised for a text that is not an integer: "'<text>' is not a valid integer value".
class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The integer the text spells (after leading spaces: decimal with an optional sign, or
// 0x and up to eight hexadecimal digits); anything else raises ConvertError.
int StrToInt(const QString& text);

}  // namespace zil::ui
