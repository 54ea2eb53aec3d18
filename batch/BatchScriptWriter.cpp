/*
 * Builds the whole text of a save in memory and touches the target only at the end.
 * WriteBatchScript settles append or overwrite, checks the folder, takes in the old text when
 * appending, adds the lines of BatchScriptBlock and hands the result to ReplaceFile, which swaps
 * it in by rename. Every outcome is told through Tell. The value behind RememberedSaveOperation is
 * the one state shared between saves; it is set before the folder check, so it changes even when
 * the save then fails.
 */
#include "batch/BatchScriptWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "batch/FileExistsPrompt.h"
#include "batch/ScriptLines.h"
#include "datasets/DatasetFiles.h"
#include "datasets/PathHelpers.h"
#include "execution/PrecisionCommand.h"
#include "resources/ResourceLibrary.h"
#include "ui/MessageBoxService.h"

namespace quarnet {
namespace {

constexpr std::int32_t kScriptCreatedWith = 23601;  // "BAT script created with Zandrel"
constexpr std::int32_t kForTool = 23602;            // "for tool:"
constexpr std::int32_t kEditingWarning = 23603;
constexpr std::int32_t kAppendedTo = 23701;
constexpr std::int32_t kFullStop = 23702;
constexpr std::int32_t kSavedTo = 23703;
constexpr std::int32_t kNoWriteAccess = 25109;
constexpr std::int32_t kSaveCancelledText = 25110;
constexpr std::int32_t kAppendCaption = 25111;
constexpr std::int32_t kOverwriteCaption = 25112;
constexpr const char* kLineEnd = "\r\n";
// The string table holds no text for a save that failed on the disk.
constexpr const char* kNotWritten = "The batch script could not be written to ";

void Tell(MessageBoxService& boxes, const std::string& title, const std::string& text, MessageIcon icon) {
    MessageBox box;
    box.title = title;
    box.text = text;
    box.icon = icon;
    boxes.Show(box);
}

// False when the file cannot be read in full.
bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return !in.bad();
}

// The new text written beside the file, flushed to the disk and renamed over
// it with the old file's permissions; the reason when that fails, with
// nothing left behind.
std::string ReplaceFile(const std::string& path, const std::string& text) {
    const std::string folder = GetParentFolder(path);
    // Placed in the target's own folder because rename cannot cross file systems. For
    // /data/run.teq and process 4711 the name is /data/.run.teq.saving-4711; without a folder part
    // it stays relative to the current directory.
    const std::string temporary = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + "." +
                                  GetLastPathPart(path) + ".saving-" + std::to_string(::getpid());
    struct stat old {};
    const bool existed = ::stat(path.c_str(), &old) == 0;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return std::strerror(errno);
    std::size_t written = 0;
    bool failed = false;
    while (written < text.size() && !failed) {
        // write may take only part of the data, so each pass goes on from written. An interrupted
        // call is tried again, and a count of 0 is taken as a failure so that the loop cannot
        // spin.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        failed = n <= 0;
        if (!failed) written += static_cast<std::size_t>(n);
    }
    // The mask drops the file type bits: 0100644 gives 0644. fsync comes before the rename, so the
    // path does not come to name a file whose data has not reached the disk.
    failed = failed || (existed && ::fchmod(fd, old.st_mode & 07777) != 0) || ::fsync(fd) != 0;
    // Saved before close, which may change errno.
    const int error = errno;
    failed = ::close(fd) != 0 || failed;
    if (!failed && ::rename(temporary.c_str(), path.c_str()) == 0) return {};
    // Turned into text before unlink can change errno. When failed is still false here, the rename
    // is what went wrong and errno is its own.
    const std::string reason = std::strerror(failed ? error : errno);
    ::unlink(temporary.c_str());
    return reason;
}

// The folder as the message names it: without its last separator.
std::string FolderOf(const std::string& path) {
    std::string folder = GetParentFolder(path);
    // The size check keeps the root folder "/" whole; "/data/" becomes "/data".
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

int& RememberedSaveOperation() {
    static int operation = kAppendToScript;
    return operation;
}

std::vector<std::string> BatchScriptBlock(const std::string& toolWord, const std::string& title,
                                          const std::vector<std::string>& requests, const ToolSettings& settings) {
    // The frame is five lines, so three requests give a block of eight; without requests the frame
    // alone remains.
    std::vector<std::string> block = {
        "/* Begin: " + title,
        "/* " + ResText(kScriptCreatedWith) + " " + ResText(kForTool) + " " + title,
        "/* " + ResText(kEditingWarning),
        " " + BuildPrecisionCommand(settings),
    };
    for (const auto& request : requests) block.push_back(ScriptLineOf(toolWord, request));
    block.push_back("/* End: " + title);
    return block;
}

bool WriteBatchScript(const std::string& path, const std::string& toolWord, const std::string& title,
                      const std::vector<std::string>& requests, ScriptWriterServices services) {
    const bool existed = IsExistingFile(path);
    if (existed) {
        RememberedSaveOperation() = services.prompt.AskSaveOperation(ResText(kAppendCaption) + path,
                                                                      ResText(kOverwriteCaption) + path);
    }
    if (RememberedSaveOperation() == kSaveCancelled) {
        Tell(services.boxes, title, ResText(kSaveCancelledText), MessageIcon::Information);
        // The value outlives this call. Left at cancelled, it would make the next save to a new
        // file, which asks nothing, end here at once.
        RememberedSaveOperation() = kOverwriteScript;
        return false;
    }
    if (IsReadOnly(GetParentFolder(path))) {
        Tell(services.boxes, title, ResText(kNoWriteAccess) + FolderOf(path) + ".", MessageIcon::Warning);
        return false;
    }
    // The remembered value can be append for a file that does not exist yet, so existed is needed
    // too; such a save has nothing to read and is reported as saved, not appended.
    const bool append = existed && RememberedSaveOperation() == kAppendToScript;
    std::string text;
    if (append && !ReadWholeFile(path, text)) {
        Tell(services.boxes, title, kNotWritten + path + ": " + std::strerror(errno) + ".", MessageIcon::Warning);
        return false;
    }
    // The last line gets its line end as well, so a block appended later starts on a line of its
    // own.
    for (const auto& line : BatchScriptBlock(toolWord, title, requests, services.settings)) text += line + kLineEnd;
    if (const std::string reason = ReplaceFile(path, text); !reason.empty()) {
        Tell(services.boxes, title, kNotWritten + path + ": " + reason + ".", MessageIcon::Warning);
        return false;
    }
    Tell(services.boxes, title, ResText(append ? kAppendedTo : kSavedTo) + kLineEnd + path + ResText(kFullStop),
         MessageIcon::Information);
    return true;
}

}  // namespace quarnet
