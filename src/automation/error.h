// Errors that cross late-bound calls, carried as a Visual Basic error object
// carries them: a number, the source that raised it and a description.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tw::automation {

// Visual Basic's run-time error numbers that this system raises or relies on.
namespace vberr {
inline constexpr int32_t kInvalidProcedureCall = 5;
inline constexpr int32_t kOverflow = 6;
inline constexpr int32_t kSubscriptOutOfRange = 9;
inline constexpr int32_t kDivisionByZero = 11;
inline constexpr int32_t kTypeMismatch = 13;
inline constexpr int32_t kFileNotFound = 53;
inline constexpr int32_t kPathFileAccess = 75;
inline constexpr int32_t kObjectNotSet = 91;
inline constexpr int32_t kInvalidUseOfNull = 94;
inline constexpr int32_t kCannotCreateObject = 429;
inline constexpr int32_t kAutomationError = 440;
inline constexpr int32_t kMemberNotSupported = 438;
inline constexpr int32_t kNamedArgumentNotFound = 448;
inline constexpr int32_t kWrongArgumentCount = 450;
inline constexpr int32_t kArgumentNotOptional = 449;
inline constexpr int32_t kApplicationDefined = 1004;
// A rowset with no current record (empty, or moved past its end).
inline constexpr int32_t kNoCurrentRecord = 3021;
// A file that cannot be opened as a persisted rowset.
inline constexpr int32_t kRowsetFormat = -2147467259;
}  // namespace vberr

// The text Visual Basic shows for a standard error number, or
// "Application-defined or object-defined error" for any other number.
std::string_view StandardErrorText(int32_t number);

class AutomationError : public std::runtime_error {
 public:
  // An empty description takes the standard text of the number.
  AutomationError(int32_t number, std::string source, std::string description = {});

  int32_t number() const { return number_; }
  const std::string& source() const { return source_; }
  const std::string& description() const { return description_; }

 private:
  int32_t number_;
  std::string source_;
  std::string description_;
};

[[noreturn]] void Raise(int32_t number, std::string source, std::string description = {});

// The source of the errors the component raises on its own account, as a
// Visual Basic project's errors carry the project's name.
inline constexpr const char* kComponentErrorSource = "Tagwright";

}  // namespace tw::automation
