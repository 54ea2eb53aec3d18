// Fuzzes the builder's pass over content text, in both decimal separators.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/NumberService.h"
#include "projection/KeywordTables.h"
#include "projection/ProjectionContentValidator.h"
#include "projection/ValidationState.h"
#include "tests/support/SilentServices.h"

// Hands one input as a string to ProjectionContentValidator, with a new ValidationState and silent
// message boxes each time. The parity of the length picks the decimal separator: 10 bytes run with
// the point, 11 with the comma.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quarnet;
    // Static, so the tables are loaded once and not for every input.
    static const KeywordTables tables = KeywordTables::LoadFromResources();
    static const NumberService point(NumberLocale::WithSeparator('.'));
    static const NumberService comma(NumberLocale::WithSeparator(','));
    const std::string content(reinterpret_cast<const char*>(data), size);
    testing::SilentMessageBoxService boxes;
    ValidationState state;
    ProjectionContentValidator validator(tables, state, boxes, size % 2 == 0 ? point : comma);
    validator.ValidateProjectionContent(content);
    return 0;
}
