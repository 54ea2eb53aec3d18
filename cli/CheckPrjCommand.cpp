#include "cli/CheckPrjCommand.h"

#include <optional>

#include "cli/ConsoleErrorReporter.h"
#include "cli/PrintingMessageBoxService.h"
#include "common/NumberService.h"
#include "common/TextEncoding.h"
#include "common/ToolError.h"
#include "projection/KeywordTables.h"
#include "projection/ProjectionContentValidator.h"
#include "projection/ProjectionFileReader.h"
#include "projection/ProjectionFileTooLarge.h"
#include "projection/ProjectionFileValidator.h"
#include "projection/ValidationState.h"
#include "ui/WarningBox.h"

namespace quarnet::cli {
namespace {

// The builder's content window ends its lines with CR LF. A file that cannot
// be read is an empty window; one too large to be a projection file is
// refused as the file check refuses it, and is none.
std::optional<std::string> ReadAsBuilderContent(const std::string& path, MessageBoxService& boxes) {
    std::string bytes;
    try {
        bytes = ReadProjectionFileBytes(path);
    } catch (const ProjectionFileTooLarge& refusal) {
        ShowWarning(boxes, refusal.what(), kValidationWarningTitleId);
        return std::nullopt;
    } catch (const ToolError&) {
        return std::string();
    }
    const std::string text = DecodeTextFile(bytes);
    std::string content;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) content += '\r';
        content += text[i];
    }
    return content;
}

}  // namespace

int RunCheckPrj(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool builder = false;
    std::vector<std::string> files;
    for (const auto& arg : args) {
        if (arg == "--builder") {
            builder = true;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        err << "usage: quarnet check-prj [--builder] FILE...\n";
        return 2;
    }
    const KeywordTables tables = KeywordTables::LoadFromResources();
    const NumberService numbers;
    PrintingMessageBoxService boxes(out);
    ConsoleErrorReporter reporter(boxes, err);
    ConsoleForm form;
    int status = 0;
    for (const auto& file : files) {
        if (files.size() > 1) out << "== " << file << '\n';
        ValidationState state;
        bool accepted = false;
        if (builder) {
            ProjectionContentValidator validator(tables, state, boxes, numbers);
            const std::optional<std::string> content = ReadAsBuilderContent(file, boxes);
            accepted = content && validator.ValidateProjectionContent(*content);
        } else {
            ProjectionFileValidator validator(tables, state, boxes, numbers, reporter, form);
            accepted = validator.ValidateProjectionFile(file);
        }
        out << (accepted ? "accepted" : "refused") << '\n';
        if (!accepted) status = 1;
    }
    return status;
}

}  // namespace quarnet::cli
