#pragma once
// Whether a process may be an engine run that is still writing: the owner
// named in a hidden output folder (".NAME.partial-PID"), told apart from a
// process that took its number after it was killed.

namespace vel {

// False only when the process is gone, or exists but has no engine library
// loaded (its number was taken again, or it is a zombie). A process whose
// memory map this user cannot read is taken to be a run: its folder stays.
bool MayBeEngineRun(long pid);

}  // namespace vel
