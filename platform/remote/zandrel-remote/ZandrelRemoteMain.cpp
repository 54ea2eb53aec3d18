// zandrel-remote: the Remote Processing tool of the host family on the
// command line (see RemoteCommands.h). Its settings are the window's: they
// are saved for the user and handed to every running host at once.

#include <iostream>

#include "platform/registry/SqliteRegistryStore.h"
#include "platform/remote/HttpClient.h"
#include "platform/remote/PasswordConverter.h"
#include "platform/remote/RemoteProcessing.h"
#include "platform/remote/zandrel-remote/RemoteCommands.h"

int main(int argc, char** argv) {
    if (const auto answered = zandrel::remote::AnswerStandardOptions({argv + 1, argv + argc}, std::cout)) {
        return *answered;
    }
    try {
        zandrel::registry::SqliteRegistryStore store;
        const zandrel::remote::PasswordConverter converter;
        const zandrel::remote::HttpClient http;
        zandrel::remote::RemoteProcessing tool(store, converter, http);
        return zandrel::remote::RunRemoteCommand(std::vector<std::string>(argv + 1, argv + argc), tool, std::cout,
                                                 std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "zandrel-remote: " << e.what() << '\n';
        return zandrel::remote::kRemoteRefused;
    }
}
