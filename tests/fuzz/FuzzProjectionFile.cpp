// Fuzzes the file reader and the validation pass: each input is written to a
// file and checked as the dialog checks a projection file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/NumberService.h"
#include "projection/KeywordTables.h"
#include "projection/ProjectionFileValidator.h"
#include "projection/ValidationState.h"
#include "tests/fuzz/FuzzScratch.h"
#include "tests/support/SilentServices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quarnet;
    static const KeywordTables tables = KeywordTables::LoadFromResources();
    static const NumberService numbers(NumberLocale::WithSeparator('.'));
    static const fuzz::FuzzScratch scratch("prj");
    static const std::string path = (scratch.Root() / "checked.prj").string();
    fuzz::FuzzScratch::Write(path, data, size);

    testing::SilentMessageBoxService boxes;
    testing::SilentErrorReporter reporter;
    testing::SilentForm form;
    ValidationState state;
    ProjectionFileValidator validator(tables, state, boxes, numbers, reporter, form);
    validator.ValidateProjectionFile(path);
    return 0;
}
