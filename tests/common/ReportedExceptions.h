#pragma once
// Takes the exceptions that would reach the application's exception display (a worker's that
// ended it, a synchronised call's) into a list of their messages, for tests without a window.
// Installed for its lifetime.

#include <exception>
#include <string>
#include <vector>

#include "vcl/Thread.h"

class TReportedExceptions {
 public:
  explicit TReportedExceptions(std::vector<std::string>& Messages) {
    SetApplicationHandleException([&Messages](std::exception_ptr Error) {
      try {
        std::rethrow_exception(Error);
      } catch (const std::exception& e) {
        Messages.push_back(e.what());
      }
    });
  }
  ~TReportedExceptions() { SetApplicationHandleException(nullptr); }
  TReportedExceptions(const TReportedExceptions&) = delete;
  TReportedExceptions& operator=(const TReportedExceptions&) = delete;
};
