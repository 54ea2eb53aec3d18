#pragma once
// The engine library's entry points by C name, for a program that loads the
// library when it first needs it (vel::EngineLibrary) instead of linking it:
// the same as CreateVelAutomationServer and RemovePartialOutputsOnTermination.
// The engine object crosses as the C++ interface itself, so a member added to
// VelAutomationServer needs nothing here, only both sides rebuilt.

namespace vel {
class VelAutomationServer;
}

extern "C" {
// A new engine object, the caller's to delete through the interface.
[[gnu::visibility("default")]] vel::VelAutomationServer* VelNewAutomationServer();
[[gnu::visibility("default")]] void VelRemovePartialOutputsOnTermination();
}

namespace vel {

inline constexpr const char* kEngineLibraryName = "libvel.so";
inline constexpr const char* kNewAutomationServerEntry = "VelNewAutomationServer";
inline constexpr const char* kRemovePartialOutputsEntry = "VelRemovePartialOutputsOnTermination";
using NewAutomationServerEntry = decltype(&VelNewAutomationServer);
using RemovePartialOutputsEntry = decltype(&VelRemovePartialOutputsOnTermination);

}  // namespace vel
