#include "cli/CheckEntryCommand.h"

#include "cli/ConsoleField.h"
#include "cli/PrintingMessageBoxService.h"
#include "common/NumberService.h"
#include "datasets/DatasetValidator.h"
#include "datasets/EditableCells.h"
#include "datasets/ToolSettings.h"
#include "platform/registry/RegistryAccess.h"
#include "platform/registry/SqliteRegistryStore.h"

namespace quarnet::cli {
namespace {

struct EntryOptions {
    std::string path;
    std::string extension;
    std::string instance;
    int mode = kOutputMustBeNew;
    bool batch = false;
};

bool ParseOptions(EntryKind kind, const std::vector<std::string>& args, EntryOptions& options) {
    bool havePath = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--batch") {
            options.batch = true;
        } else if (arg == "--instance" && hasValue) {
            options.instance = args[++i];
        } else if (arg == "--ext" && hasValue && kind == EntryKind::File) {
            options.extension = args[++i];
        } else if (arg == "--mode" && hasValue && kind == EntryKind::Output) {
            const std::string& mode = args[++i];
            if (mode != "1" && mode != "2") return false;
            options.mode = mode == "1" ? kOutputNameOnly : kOutputMustBeNew;
        } else if (!havePath && (arg.rfind("--", 0) != 0 || arg == "--")) {
            options.path = arg == "--" && hasValue ? args[++i] : arg;
            havePath = true;
        } else {
            return false;
        }
    }
    return havePath;
}

int Usage(std::ostream& err) {
    err << "usage: quarnet check-input PATH [--batch] [--instance ID]\n"
           "       quarnet check-file PATH [--ext EXT] [--batch] [--instance ID]\n"
           "       quarnet check-output PATH [--mode 1|2] [--batch] [--instance ID]\n";
    return 2;
}

// The grid column of each entry.
int ColumnOf(EntryKind kind) {
    switch (kind) {
        case EntryKind::Input: return 2;
        case EntryKind::Output: return 3;
        case EntryKind::File: return 4;
    }
    return 2;
}

bool CheckInField(DatasetValidator& validator, EntryKind kind, EntryOptions& options) {
    ConsoleField field(options.path);
    switch (kind) {
        case EntryKind::Input: return validator.ValidateInputDataset(field, kKindCoverageOrGrid, "", 1);
        case EntryKind::File: return validator.ValidateInputFile(field, "", 1, options.extension);
        case EntryKind::Output: return validator.ValidateOutputDataset(field, "", options.mode);
    }
    return false;
}

// The one cell of a check in the batch grid's form: what the check writes
// back is kept, and nothing is shown.
class OneCell final : public EditableCells {
public:
    void SetCellValue(const std::string& text, int, int) override { value = text; }
    void HighLightCells(int, int, int, int) override {}
    std::string value;
};

bool CheckInCell(DatasetValidator& validator, EntryKind kind, EntryOptions& options) {
    OneCell grid;
    const int column = ColumnOf(kind);
    grid.SetCellValue(options.path, column, 1);
    std::string value = options.path;
    switch (kind) {
        case EntryKind::Input:
            return validator.ValidateInputDatasetCells(value, kKindCoverageOrGrid, grid, column, 1, 1, "", 1);
        case EntryKind::File: return validator.ValidateInputFileCells(value, grid, column, 1, 1, "", 1, options.extension);
        case EntryKind::Output: return validator.ValidateOutputDatasetCells(value, grid, column, 1, 1, "", options.mode);
    }
    return false;
}

}  // namespace

int RunCheckEntry(EntryKind kind, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    EntryOptions options;
    if (!ParseOptions(kind, args, options)) return Usage(err);
    zandrel::registry::SqliteRegistryStore store;
    const RegistryAccess registry(store);
    const NumberService numbers;
    // A fresh instance has no key in the store, so it reads no folders and keeps none.
    const ToolSettings settings(registry, numbers,
                                options.instance.empty() ? "fresh-" + ToolSettings::CurrentProcessInstanceId()
                                                         : options.instance);
    PrintingMessageBoxService boxes(out);
    DatasetValidator validator(boxes, settings);
    const bool accepted = options.batch ? CheckInCell(validator, kind, options) : CheckInField(validator, kind, options);
    out << (accepted ? "accepted" : "refused") << '\n';
    return accepted ? 0 : 1;
}

}  // namespace quarnet::cli
