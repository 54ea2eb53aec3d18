#pragma once
// The installer's own texts: it runs before the resource library is
// registered, so it cannot take them from there.

namespace quarnet::installer::texts {

inline constexpr const char* kWindowCaption = "Install Quarnet";
inline constexpr const char* kInstructions =
    "Click the appropriate  button below to install or uninstall the Quarnet extension for Zandrel.";
inline constexpr const char* kInstallCaption = "Install";
inline constexpr const char* kUninstallCaption = "Uninstall";

inline constexpr const char* kWarningTitle = "Warning";
inline constexpr const char* kProductNotInstalled = "Korvane Desktop is not installed on this machine.";
inline constexpr const char* kInstallProductFirst =
    "Please install Korvane Desktop and Zandrel before installing this tool.";
inline constexpr const char* kStoppingUninstall = "Stopping uninstall.";
// The box that lists the installer's own steps that failed.
inline constexpr const char* kStepsFailed = "These steps did not succeed:";

}  // namespace quarnet::installer::texts
