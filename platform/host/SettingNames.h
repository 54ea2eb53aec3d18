#pragma once
// Key paths, sections, value names and defaults of the settings the tool reads
// and writes. Stored files and the host rely on these exact texts.

#include <cstdint>

namespace quarnet::settings {

inline constexpr const char* kRoot = "\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel\\";

// Sections below the instance key. "Settings" is also resource 25086, which is
// where the running flag, always-on-top and precision values take it from.
inline constexpr const char* kSettingsSection = "Settings";
inline constexpr std::int32_t kSettingsSectionId = 25086;
inline constexpr const char* kRemoteSection = "Dorvix";
inline constexpr const char* kRemoteConnectionSectionPrefix = "Dorvix-";

// Section "Settings".
inline constexpr const char* kInputPath = "Input Path";
inline constexpr const char* kOutputPath = "Output Path";
inline constexpr std::int32_t kToolCurrentlyRunningId = 25095;
inline constexpr std::int32_t kAlwaysOnTopId = 25085;
inline constexpr const char* kToolLeft = "ToolLeft";
inline constexpr const char* kToolTop = "ToolTop";
inline constexpr const char* kPrecisionNew = "PrecisionNew";
inline constexpr const char* kPrecisionNewDefault = "Single";
inline constexpr const char* kPrecisionDerived = "PrecisionDerived";
inline constexpr const char* kPrecisionDerivedDefault = "Highest";

// Section "Dorvix" and the per-connection sections.
inline constexpr const char* kProcessRemotely = "ProcessRemotely";
inline constexpr const char* kSelectedServer = "SelectedServer";
inline constexpr const char* kScheduleJobs = "Schedule Jobs";
inline constexpr const char* kServerName = "Server Name";
inline constexpr const char* kServerInstance = "Server Instance";
inline constexpr const char* kUserLogin = "User Login";
inline constexpr const char* kPassword = "Password";
// Not read by the tool's own steps: the certificates a connection's https server must chain to.
inline constexpr const char* kCertificateFile = "CA File";
inline constexpr const char* kRemoteMissing = "-99";

// Keys outside the settings root, read only.
inline constexpr const char* kEngineInstallKey = "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel\\Korvane\\Workstation\\8.0";
inline constexpr const char* kSourceDir = "SourceDir";
inline constexpr const char* kSourceDirDefault = "UNDEFINED";
inline constexpr const char* kInternationalKey = "\\HKEY_CURRENT_USER\\Control Panel\\International";
inline constexpr const char* kLocale = "Locale";
inline constexpr const char* kShellFoldersKey =
    "\\HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr const char* kPersonal = "Personal";

}  // namespace quarnet::settings
