#pragma once
// The boundary between Qt's event delivery and our handlers. Qt must never see an exception:
// whatever escapes a handler goes to the application's exception display, and the program
// goes on. Used inside vcl/ only.

#include <exception>
#include <utility>

// Shows the exception in flight with the application's exception display.
void HandleException(std::exception_ptr Error) noexcept;

template <class Handler>
void Dispatch(Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    HandleException(std::current_exception());
  }
}
