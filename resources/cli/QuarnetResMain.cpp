// quarnet-res: prints texts of the resource library the tool would load.
//   quarnet-res ID...   the text of each id, one per line
//   quarnet-res --dump  every id and text of the table, id TAB text per line
// Translators use it to check a library; QUARNET_RES_LIBRARY picks the file.

#include <charconv>
#include <cstdint>
#include <iostream>
#include <string_view>

#include "common/ToolError.h"
#include "resources/ResourceLibrary.h"

namespace {

// Ids of the table lie well inside this range; a dump asks for each in turn,
// through the same one operation the tool uses.
constexpr std::int32_t kDumpFirstId = 0;
constexpr std::int32_t kDumpLastId = 99999;

int Usage() {
    std::cerr << "usage: quarnet-res ID...\n       quarnet-res --dump\n";
    return 2;
}

int Dump(const quarnet::ResourceLibrary& library) {
    for (std::int32_t id = kDumpFirstId; id <= kDumpLastId; ++id) {
        try {
            const std::string text = library.GetString(id);
            std::cout << id << '\t' << text << '\n';
        } catch (const quarnet::ToolError&) {
            // not in the table
        }
    }
    return 0;
}

bool ParseId(std::string_view arg, std::int32_t& id) {
    const auto [ptr, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), id);
    return ec == std::errc() && ptr == arg.data() + arg.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const auto& library = quarnet::ResourceLibrary::Instance();
    if (std::string_view(argv[1]) == "--dump") return argc == 2 ? Dump(library) : Usage();
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::int32_t id = 0;
        if (!ParseId(argv[i], id)) {
            std::cerr << "quarnet-res: not a resource id: " << argv[i] << '\n';
            status = 1;
            continue;
        }
        try {
            std::cout << library.GetString(id) << '\n';
        } catch (const quarnet::ToolError& e) {
            std::cerr << "quarnet-res: " << e.what() << '\n';
            status = 1;
        }
    }
    return status;
}
