// Fuzzes the file reader and the validation pass: each input is written to a
// file and checked as the dialog checks a projection file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/NumberService.h"
#include "projection/KeywordTables.h"
#include "projection/ProjectionFileValidator.h"
#include "projection/ValidationState.h"
#include "tests/support/SilentServices.h"

namespace {

std::string ScratchFile() {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/quarnet-fuzz-" + std::to_string(getpid()) + ".prj";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quarnet;
    static const KeywordTables tables = KeywordTables::LoadFromResources();
    static const NumberService numbers(NumberLocale::WithSeparator('.'));
    static const std::string path = ScratchFile();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    testing::SilentMessageBoxService boxes;
    testing::SilentErrorReporter reporter;
    testing::SilentForm form;
    ValidationState state;
    ProjectionFileValidator validator(tables, state, boxes, numbers, reporter, form);
    validator.ValidateProjectionFile(path);
    return 0;
}
