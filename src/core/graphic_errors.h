#pragma once
// Errors raised by the bitmap class and its file reader, each with a fixed message.
#include <stdexcept>
#include <string>

namespace zil {

// Base of every bitmap error, so callers can catch them together.
class EGraphicError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "DIB is invalid": the file is not a bitmap this reader accepts.
class EInvalidGraphic : public EGraphicError {
 public:
  using EGraphicError::EGraphicError;
};

// "Bitcount in invalid (%d)", "PixelFormat in invalid".
class EInvalidGraphicOperation : public EGraphicError {
 public:
  using EGraphicError::EGraphicError;
};

// "Cannot open file %s". Keeps the system's error code, so a caller can tell a
// file that does not exist from one it may not read.
class EFOpenError : public EGraphicError {
 public:
  EFOpenError(const std::string& message, int error) : EGraphicError(message), Error(error) {}
  int Error;
};

// "Stream read error": the file ends before data its header announces.
class EReadError : public EGraphicError {
 public:
  using EGraphicError::EGraphicError;
};

// "%s cannot be made".
class EOutOfResources : public EGraphicError {
 public:
  using EGraphicError::EGraphicError;
};

}  // namespace zil
