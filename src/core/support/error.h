#pragma once
// The one way the core reports a failure: it throws an exception derived from Error, whose
// what() is a complete message for the user (naming the file and the reason where a file
// is involved). Callers catch Error, or one of its subclasses where they treat that case
// apart, and show what() as it is.
#include <stdexcept>
#include <string>

namespace zil {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that was chosen no longer exists. Callers that work through a list of chosen
// files skip it without a message; everyone else shows it like any other error.
class MissingFileError : public Error {
 public:
  using Error::Error;
};

// A file could not be written in full (see AtomicFile); nothing on disk has changed.
class FileWriteError : public Error {
 public:
  using Error::Error;
};

}  // namespace zil
