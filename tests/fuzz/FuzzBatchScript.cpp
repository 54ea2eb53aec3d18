// Fuzzes the batch script reader as `quarnet run --script` uses it: each
// input is written as a script file and read, every request line of the
// tool's blocks split into a row by its shape, and the rows put into a batch
// grid that forms the requests.

#include <cstddef>
#include <cstdint>
#include <string>

#include "batch/BatchGridModel.h"
#include "batch/BatchScriptReader.h"
#include "batch/ScriptLines.h"
#include "tests/fuzz/FuzzScratch.h"
#include "tests/support/SilentServices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quarnet;
    static const fuzz::FuzzScratch scratch("batch-script");
    static const std::string path = (scratch.Root() / "batch.teq").string();
    fuzz::FuzzScratch::Write(path, data, size, true);

    testing::SilentMessageBoxService boxes;
    BatchGridModel grid;
    for (const std::string& line : ReadBatchScript(path, "Quarnet", boxes)) {
        const auto values = RowValuesOfScriptLine(line);
        if (!values) break;
        BatchGridModel::Texts row;
        for (const auto& value : *values) row.push_back(value == "#" ? "" : value);
        grid.AddRowValues(row);
    }
    grid.ReturnBatchCommands(grid.ColCount(), 1);
    return 0;
}
