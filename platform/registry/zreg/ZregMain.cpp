// zreg: looks at and changes the registry store, as a registry editor would.
//   zreg query KEY          the key's values (value TAB name TAB data) and sub keys (key TAB name)
//   zreg query KEY VALUE    the data of one value
//   zreg set KEY VALUE TEXT sets a value, creating the key as needed
//   zreg delete KEY VALUE   removes a value
//   zreg add KEY            creates a key and any missing keys above it
//   zreg list KEY           the key and every key below it (key TAB path) with
//                           their values (value TAB path TAB name TAB data)
//   zreg delete-key KEY     removes a key with everything below it
// Exit status: 0 done, 1 not found or the store failed, 2 wrong usage.

#include <iostream>
#include <string>
#include <vector>

#include "common/ProgramLine.h"
#include "common/AsciiText.h"
#include "platform/registry/RegistryKeyPath.h"
#include "platform/registry/SqliteRegistryStore.h"

namespace {

using zandrel::registry::RegistryError;
using zandrel::registry::SqliteRegistryStore;

const quarnet::ProgramLine kLine("zreg", "usage: zreg query KEY [VALUE]\n"
                                       "       zreg set KEY VALUE TEXT\n"
                                       "       zreg delete KEY VALUE\n"
                                       "       zreg add KEY\n"
                                       "       zreg list KEY\n"
                                       "       zreg delete-key KEY\n");

int Usage() { return kLine.Usage(std::cerr); }

int Query(SqliteRegistryStore& store, const std::vector<std::string>& args) {
    const auto values = store.ListValues(args[0]);
    if (args.size() == 2) {
        for (const auto& value : values) {
            if (quarnet::EqualsIgnoreCase(value.name, args[1])) {
                std::cout << value.data << '\n';
                return 0;
            }
        }
        std::cerr << "zreg: no value " << args[1] << " in " << args[0] << '\n';
        return 1;
    }
    for (const auto& value : values) std::cout << "value\t" << value.name << '\t' << value.data << '\n';
    for (const auto& key : store.ListSubKeys(args[0])) std::cout << "key\t" << key << '\n';
    return 0;
}

// Parents before their sub keys, so that a listing reads as the tree does and
// two listings of one store compare line by line.
void List(SqliteRegistryStore& store, const std::string& key) {
    std::cout << "key\t" << key << '\n';
    for (const auto& value : store.ListValues(key)) {
        std::cout << "value\t" << key << '\t' << value.name << '\t' << value.data << '\n';
    }
    for (const auto& sub : store.ListSubKeys(key)) List(store, key + "\\" + sub);
}

int ReportMissingKey(const std::string& key) {
    std::cerr << "zreg: no key " << key << '\n';
    return 1;
}

int Run(const std::string& verb, const std::vector<std::string>& args) {
    SqliteRegistryStore store;
    if (verb == "query" && (args.size() == 1 || args.size() == 2)) return Query(store, args);
    if (verb == "set" && args.size() == 3) {
        store.CreateKeyPath(args[0]);
        store.SetValue(args[0], args[1], args[2]);
        return 0;
    }
    if (verb == "delete" && args.size() == 2) {
        if (store.DeleteValue(args[0], args[1])) return 0;
        std::cerr << "zreg: no value " << args[1] << " in " << args[0] << '\n';
        return 1;
    }
    if (verb == "list" && args.size() == 1) {
        if (!store.KeyExists(args[0])) return ReportMissingKey(args[0]);
        List(store, zandrel::registry::RegistryKeyPath::Parse(args[0]).ToString());
        return 0;
    }
    if (verb == "delete-key" && args.size() == 1) {
        return store.DeleteKeyTree(args[0]) ? 0 : ReportMissingKey(args[0]);
    }
    if (verb == "add" && args.size() == 1) {
        store.CreateKeyPath(args[0]);
        return 0;
    }
    return Usage();
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto answered = kLine.AnswerStandardOptions({argv + 1, argv + argc}, std::cout)) return *answered;
    if (argc > 1 && argv[1][0] == '-') return kLine.UnknownOption(argv[1], std::cerr);
    if (argc < 3) return Usage();
    try {
        return Run(argv[1], std::vector<std::string>(argv + 2, argv + argc));
    } catch (const RegistryError& e) {
        std::cerr << "zreg: " << e.what() << '\n';
        return 1;
    }
}
