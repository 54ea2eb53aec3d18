// wexmarl: records the classes of a component library under the host
// toolbox's component categories, or removes them from there.
//
//   wexmarl LIBRARY [/u] [/s] /a2 [/a3]
//
// /a2 toolbox tools, /a3 catalog commands; /u removes; /s prints nothing on
// success. Exit status: 0 done, 2 wrong usage, 3 the library does not load
// or does not list its classes, 5 the store could not be written.

#include <iostream>
#include <string>
#include <vector>

#include "common/ProgramLine.h"
#include "common/AsciiText.h"
#include "platform/components/ComponentIds.h"
#include "platform/components/ComponentLibraryFile.h"
#include "platform/components/ComponentRegistry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/SqliteRegistryStore.h"

namespace {

using namespace zandrel::components;

struct Category {
    const char* id;
    const char* description;
};

struct Options {
    std::string library;
    bool silent = false;
    bool unregister = false;
    std::vector<Category> categories;
};

bool AddCategory(const std::string& number, Options& options) {
    if (number == "2") {
        options.categories.push_back({kToolboxToolsCategory, kToolboxToolsDescription});
    } else if (number == "3") {
        options.categories.push_back({kCatalogCommandsCategory, kCatalogCommandsDescription});
    } else {
        return false;
    }
    return true;
}

// False for a wrong usage; unknown: the switch that is no switch of wexmarl, if that was it.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& unknown) {
    for (const auto& arg : args) {
        const std::string lower = quarnet::ToLowerAscii(arg);
        // Library paths begin with a slash too: a switch is short and has no other.
        const bool isSwitch = lower.size() >= 2 && lower.size() <= 3 && (lower[0] == '/' || lower[0] == '-') &&
                              lower.find('/', 1) == std::string::npos;
        if (isSwitch && lower == "/s") {
            options.silent = true;
        } else if (isSwitch && lower == "/u") {
            options.unregister = true;
        } else if (isSwitch && lower[1] == 'a') {
            if (!AddCategory(lower.substr(2), options)) {
                unknown = arg;
                return false;
            }
        } else if (options.library.empty() && !isSwitch && lower.rfind("--", 0) != 0) {
            options.library = arg;
        } else {
            if (isSwitch || lower.rfind("--", 0) == 0) unknown = arg;
            return false;
        }
    }
    return !options.library.empty() && !options.categories.empty();
}

int Run(const Options& options) {
    std::vector<std::string> classIds;
    try {
        classIds = ComponentLibraryFile(options.library).ClassIds();
    } catch (const ComponentError& e) {
        std::cerr << "wexmarl: " << e.what() << "\n";
        return 3;
    }
    zandrel::registry::SqliteRegistryStore store;
    ComponentRegistry registry(store);
    try {
        for (const auto& classId : classIds) {
            for (const auto& category : options.categories) {
                if (options.unregister) {
                    registry.RemoveClassFromCategory(classId, category.id);
                } else {
                    registry.AddClassToCategory(classId, category.id, category.description);
                }
                if (!options.silent) {
                    std::cout << (options.unregister ? "removed " : "registered ") << classId << " "
                              << category.description << "\n";
                }
            }
        }
    } catch (const zandrel::registry::RegistryError& e) {
        std::cerr << "wexmarl: " << e.what() << "\n";
        return 5;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const quarnet::ProgramLine line("wexmarl", "usage: wexmarl LIBRARY [/u] [/s] /a2 [/a3]\n");
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto answered = line.AnswerStandardOptions(args, std::cout)) return *answered;
    Options options;
    std::string unknown;
    if (!ParseOptions(args, options, unknown)) return unknown.empty() ? line.Usage(std::cerr) : line.UnknownOption(unknown, std::cerr);
    return Run(options);
}
