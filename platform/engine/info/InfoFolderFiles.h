#pragma once
// The info folder's files as a registration reads and writes them: through
// the folder's handle only, never through a link, a FIFO or a device put
// there by another user of the workspace. A file is replaced by writing it
// whole under a hidden temporary name and renaming it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/files/FolderHandle.h"
#include "platform/engine/info/InfoRecords.h"

namespace vel::info {

// arc.dir's whole records (a torn last one left out); none when the file does not exist.
std::vector<ArcDirRecord> ReadArcDirRecords(const files::FolderHandle& info, const std::string& name);
// The data path an arcNNNN.dat holds, without its padding; none when it cannot be read.
std::optional<std::string> ReadDataPath(const files::FolderHandle& info, int number);

// ".NAME.tmp-PID": written by this process, flushed, not yet in place.
std::string TemporaryName(const std::string& name);
bool IsTemporaryName(const std::string& name);
// ".arc.dir.ready-PID": a new arc.dir waiting for its datasets to be put in
// place; the registration commits from the moment it exists.
std::string ReadyName();
bool IsReadyName(const std::string& name);

// Writes bytes whole as the new file name (which must not exist) and flushes it.
void WriteNewFile(const files::FolderHandle& info, const std::string& name, std::span<const std::uint8_t> bytes);
// Raises EngineError naming the target when the rename fails.
void RenameInFolder(const files::FolderHandle& info, const std::string& from, const std::string& to);
// Removes a file; nothing when it is gone already.
void RemoveFile(const files::FolderHandle& info, const std::string& name);

}  // namespace vel::info
