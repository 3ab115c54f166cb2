#pragma once
// The class library's exception family: an English message that the exception display shows.
// Toolkit-free.

#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
  const std::string& Message() const noexcept { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  std::string FMessage;
};

// Raised when a list is read at an index it does not hold.
class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

// Writes Error's message to standard error: where no exception display is set.
void PrintException(std::exception_ptr Error) noexcept;

// "List index out of bounds (5)", the message of every index error of a list.
[[noreturn]] void RaiseListIndexError(long long Index);

// Raised when the system cannot supply a resource, such as a timer.
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};
