#pragma once
// What a registration killed in its commit left in an info folder, set right
// by the next registration there, under the folder's lock (so the run that
// left it is over, whatever its process number). Temporary files are
// removed. A new arc.dir that was ready (.arc.dir.ready-PID) is put in place
// when every dataset its new records name is in place, with their .nit and
// .dat files: the run died after its dataset's rename. Otherwise it died
// before, and the new arc.dir goes together with the table files that only
// it named.

#include "platform/engine/files/FolderHandle.h"

namespace vel::info {

// workspace holds info; arcDir is arc.dir's name.
void MendInterruptedRegistrations(const files::FolderHandle& workspace, const files::FolderHandle& info,
                                  const char* arcDir);

}  // namespace vel::info
