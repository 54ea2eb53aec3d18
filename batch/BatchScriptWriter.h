#pragma once
// Writes one block of a batch script: the header, the precision line and a
// request line per request, in the file's place. An existing file is
// appended to or overwritten as the user answers the file-exists prompt,
// whose answer is remembered for the next save; either way the file is
// written anew beside its place and renamed over it, so a failed save never
// loses what the file held.

#include <string>
#include <vector>

namespace quarnet {

class FileExistsPrompt;
class MessageBoxService;
class ToolSettings;

struct ScriptWriterServices {
    MessageBoxService& boxes;
    FileExistsPrompt& prompt;
    const ToolSettings& settings;
};

// The lines of one block, without their line ends.
std::vector<std::string> BatchScriptBlock(const std::string& toolWord, const std::string& title,
                                          const std::vector<std::string>& requests, const ToolSettings& settings);

// The save operation remembered for the life of the tool library: 0 append,
// 1 overwrite; a save to a file that does not exist yet uses it.
int& RememberedSaveOperation();

// True when the block was written; every outcome is told to the user.
bool WriteBatchScript(const std::string& path, const std::string& toolWord, const std::string& title,
                      const std::vector<std::string>& requests, ScriptWriterServices services);

}  // namespace quarnet
