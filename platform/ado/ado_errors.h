// How the ADO stand-in reports failures: ADO's own errors carry ADO's error
// numbers (3021, 3265, 3704, ...) and the object's ProgID as source; what
// the JET provider and its Exchange driver refuse carries the provider's
// HRESULT as a negative number and "Microsoft JET Database Engine".
#pragma once

#include <cstdint>
#include <string>

namespace tw::platform::ado {

inline constexpr const char* kConnectionSource = "ADODB.Connection";
inline constexpr const char* kRecordsetSource = "ADODB.Recordset";
inline constexpr const char* kFieldSource = "ADODB.Field";
inline constexpr const char* kJetSource = "Microsoft JET Database Engine";

namespace aderr {
// ADO's ErrorValueEnum.
inline constexpr int32_t kInvalidArgument = 3001;
inline constexpr int32_t kNoCurrentRecord = 3021;
inline constexpr int32_t kItemNotFound = 3265;
inline constexpr int32_t kObjectClosed = 3704;
inline constexpr int32_t kObjectOpen = 3705;
inline constexpr int32_t kProviderNotFound = 3706;
inline constexpr int32_t kInvalidConnection = 3709;
// The provider's HRESULTs as Visual Basic shows them.
inline constexpr int32_t kProviderFailure = -2147467259;    // E_FAIL
inline constexpr int32_t kNoSuchTable = -2147217865;        // DB_E_NOTABLE
inline constexpr int32_t kErrorsInCommand = -2147217900;    // DB_E_ERRORSINCOMMAND
}  // namespace aderr

// Raises `number` from `source` with ADO's own text for that number when
// `description` is empty.
[[noreturn]] void RaiseAdo(int32_t number, const char* source, std::string description = {});

// Raises E_FAIL from the JET provider with `description`.
[[noreturn]] void RaiseJet(std::string description);

}  // namespace tw::platform::ado
