#pragma once
// The one place where errors raised inside event handlers end: the handler stops and
// the failure is reported (see error_report.h).
#include <exception>
#include <new>

#include "ui/app/error_report.h"
#include "ui/app/out_of_memory.h"

namespace zil::ui {

// Runs a handler. An error it raises ends the handler here and shows in the error box.
template <typename Handler>
void RunGuarded(const Handler& handler) {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  } catch (const std::exception& error) {
    ReportFailure(error);
  }
}

// A handler for a signal, guarded as above. Signals reach our handlers through the
// toolkit's own frames, which are not built to be unwound through, so their handlers
// catch here; events that reach our overrides are caught by EditorApplication::notify.
template <typename Handler>
auto Guarded(Handler handler) {
  return [handler = std::move(handler)] { RunGuarded(handler); };
}

}  // namespace zil::ui
