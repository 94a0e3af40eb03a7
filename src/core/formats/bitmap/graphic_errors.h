#pragma once
// Errors raised by the bitmap class and its file reader, each with a fixed message.
#include <string>

#include "core/support/error.h"

namespace zil {

// Base of every bitmap error, so callers can catch them together.
class GraphicError : public Error {
 public:
  using Error::Error;
};

// "DIB is invalid": the file is not a bitmap this reader accepts.
class InvalidGraphicError : public GraphicError {
 public:
  using GraphicError::GraphicError;
};

// "Bitcount in invalid (%d)", "PixelFormat in invalid".
class InvalidGraphicOperationError : public GraphicError {
 public:
  using GraphicError::GraphicError;
};

// "Cannot open file %s". Keeps the system's error code, so a caller can tell a
// file that does not exist from one it may not read.
class FileOpenError : public GraphicError {
 public:
  FileOpenError(const std::string& message, int code) : GraphicError(message), Code(code) {}
  int Code;
};

// "Stream read error": the file ends before data its header announces.
class ReadError : public GraphicError {
 public:
  using GraphicError::GraphicError;
};

// "%s cannot be made".
class OutOfResourcesError : public GraphicError {
 public:
  using GraphicError::GraphicError;
};

}  // namespace zil
