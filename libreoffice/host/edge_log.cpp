/*
 * Writes prefixed lines to a process-wide sink or standard error, one at a time under a mutex, and
 * puts the current exception into words.
 */
#include "edge_log.h"

#include <cstdio>
#include <exception>
#include <mutex>

#include "automation/error.h"

namespace tw::libreoffice {

namespace {

std::mutex log_mutex;
std::function<void(std::string_view)> log_sink;

}  // namespace

void LogLine(std::string_view line) {
  const std::string text = "Tagwright: " + std::string(line) + "\n";
  std::lock_guard lock(log_mutex);
  // The sink runs with the mutex held, so it must not call LogLine or SetLogSink.
  if (log_sink) return log_sink(text);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void SetLogSink(std::function<void(std::string_view)> sink) {
  std::lock_guard lock(log_mutex);
  log_sink = std::move(sink);
}

std::string DescribeCurrentException() {
  try {
    // Rethrowing recovers the exception's type; with none being handled, this ends the process.
    throw;
  } catch (const automation::AutomationError& error) {
    return error.source() + " error " + std::to_string(error.number()) + ": " + error.description();
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an unknown error";
  }
}

}  // namespace tw::libreoffice
