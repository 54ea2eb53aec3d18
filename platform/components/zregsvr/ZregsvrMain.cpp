// zregsvr: registers a component library's classes in the settings store, or
// removes them, by running the library's own entry points.
//
//   zregsvr LIBRARY [/s] [/u]
//
// /u unregisters; /s prints nothing on success. Exit status: 0 done, 2 wrong
// usage, 3 the library does not load, 4 it lacks the entry point, 5 the entry
// point failed.

#include <memory>
#include <iostream>
#include <string>
#include <vector>

#include "common/ProgramLine.h"
#include "common/AsciiText.h"
#include "platform/components/ComponentLibraryFile.h"
#include "platform/components/ComponentRegistry.h"
#include "platform/registry/SqliteRegistryStore.h"

namespace {

using namespace zandrel::components;

struct Options {
    std::string library;
    bool silent = false;
    bool unregister = false;
};

bool IsSwitch(const std::string& arg) { return arg.size() == 2 && (arg[0] == '/' || arg[0] == '-'); }

// False for a wrong usage; unknown: the switch that is no switch of zregsvr, if that was it.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& unknown) {
    for (const auto& arg : args) {
        const std::string lower = quarnet::ToLowerAscii(arg);
        if (IsSwitch(lower) && lower[1] == 's') {
            options.silent = true;
        } else if (IsSwitch(lower) && lower[1] == 'u') {
            options.unregister = true;
        } else if (options.library.empty() && !IsSwitch(lower) && lower.rfind("--", 0) != 0) {
            options.library = arg;
        } else {
            if (IsSwitch(lower) || lower.rfind("--", 0) == 0) unknown = arg;
            return false;
        }
    }
    return !options.library.empty();
}

int Run(const Options& options) {
    std::unique_ptr<ComponentLibraryFile> library;
    try {
        library = std::make_unique<ComponentLibraryFile>(options.library);
    } catch (const ComponentError& e) {
        std::cerr << "zregsvr: " << e.what() << "\n";
        return 3;
    }
    zandrel::registry::SqliteRegistryStore store;
    ComponentRegistry registry(store);
    const ZdrRegistrar registrar = registry.Registrar();
    const char* entry = options.unregister ? kUnregisterServerSymbol : kRegisterServerSymbol;
    int result = 0;
    try {
        result = options.unregister ? library->UnregisterServer(registrar) : library->RegisterServer(registrar);
    } catch (const ComponentError& e) {
        std::cerr << "zregsvr: " << e.what() << "\n";
        return 4;
    }
    if (result != 0) {
        std::cerr << "zregsvr: " << entry << " in " << library->Path() << " failed (" << result << ").\n";
        return 5;
    }
    if (!options.silent) std::cout << entry << " in " << library->Path() << " succeeded.\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const quarnet::ProgramLine line("zregsvr", "usage: zregsvr LIBRARY [/s] [/u]\n");
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto answered = line.AnswerStandardOptions(args, std::cout)) return *answered;
    Options options;
    std::string unknown;
    if (!ParseOptions(args, options, unknown)) return unknown.empty() ? line.Usage(std::cerr) : line.UnknownOption(unknown, std::cerr);
    return Run(options);
}
