// The component's fixed COM identity: the same in every build, because
// Office and automation clients find the classes by these values.
#pragma once

namespace tw {

inline constexpr const char* kTypeLibraryName = "Orvello";
inline constexpr const char* kTypeLibraryId = "{11487F55-253D-4212-AE4B-EA1BD1BEC943}";
inline constexpr int kTypeLibraryMajor = 1;
inline constexpr int kTypeLibraryMinor = 1;
inline constexpr int kTypeLibraryLocale = 0x409;
inline constexpr const char* kTypeLibrary = "Orvello 1.1";

inline constexpr const char* kRecognizerProgId = "Orvello.SmartTagRecognizerMeridel";
inline constexpr const char* kRecognizerClassId = "{48E02425-D8AC-4058-8140-1574A5D934AB}";
inline constexpr const char* kActionProgId = "Orvello.SmartTagActionMeridel";
inline constexpr const char* kActionClassId = "{AF849D33-0A25-4C8F-BD47-A701B8806DE8}";
// The dual default interface of the action class.
inline constexpr const char* kActionInterfaceId = "{02CA4038-5541-4397-A474-A62A21BCC23B}";

// The one smart tag type the recognizer commits and the action provider serves.
inline constexpr const char* kSmartTagType = "my-company-com#brisklet";

}  // namespace tw
