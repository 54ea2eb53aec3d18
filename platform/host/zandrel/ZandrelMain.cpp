// zandrel: the host toolbox. Shows the catalog of a folder tree and the tools
// registered with it, runs them on the catalog's selection, and hands every
// tool the one engine object of the process.
//
//   zandrel [START-FOLDER] [--select PATH]... [--run TOOL]
//   zandrel --version
//
// The catalog starts at START-FOLDER, or at the home folder; --select opens
// the catalog at each PATH and selects it; --run runs the tool of that name
// once the window shows, as a double-click in the toolbox does.

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <optional>
#include <string_view>

#include "common/ProgramLine.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/host/HostInstance.h"
#include "platform/host/HostPreferences.h"
#include "platform/host/ToolLoader.h"
#include "platform/host/qt/ZandrelWindow.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "platform/remote/RemoteSettings.h"

namespace {

int signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// A terminal's Ctrl+C or a kill ends the event loop, so the instance key is
// removed as on a normal exit.
void QuitOnTerminationSignals(QApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    // exit, not quit: a tool window that answers its close box itself would cancel a quit.
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::exit(0); });
    std::signal(SIGTERM, OnTerminationSignal);
    std::signal(SIGINT, OnTerminationSignal);
    std::signal(SIGHUP, OnTerminationSignal);
}

struct Arguments {
    QString startFolder = QDir::homePath();
    QStringList selected;
    QString run;
};

bool ParseArguments(const QStringList& arguments, Arguments& parsed) {
    bool folderGiven = false;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == "--select" && i + 1 < arguments.size()) {
            parsed.selected << QDir(arguments.at(++i)).absolutePath();
        } else if (arguments.at(i) == "--run" && i + 1 < arguments.size() && parsed.run.isEmpty()) {
            parsed.run = arguments.at(++i);
        } else if (!folderGiven && !arguments.at(i).startsWith("--")) {
            parsed.startFolder = arguments.at(i);
            folderGiven = true;
        } else {
            return false;
        }
    }
    parsed.startFolder = QDir(parsed.startFolder).absolutePath();
    return true;
}

const quarnet::ProgramLine kLine("zandrel", "usage: zandrel [START-FOLDER] [--select PATH]... [--run TOOL]\n");

// The first argument that is an option zandrel does not know, if any.
std::optional<std::string> UnknownOptionIn(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--select" || argument == "--run") {
            ++i;
        } else if (argument.size() > 1 && argument.front() == '-') {
            return std::string(argument);
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before the application is made, so that they need no display.
    if (const auto answered = kLine.AnswerStandardOptions({argv + 1, argv + argc}, std::cout)) return *answered;
    if (const auto unknown = UnknownOptionIn(argc, argv)) return kLine.UnknownOption(*unknown, std::cerr);
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(quarnet::ProgramLine::Version());
    app.setApplicationName("zandrel");
    QuitOnTerminationSignals(app);
    Arguments arguments;
    if (!ParseArguments(app.arguments(), arguments)) {
        return kLine.Usage(std::cerr);
    }
    const QString& startFolder = arguments.startFolder;
    if (!QDir(startFolder).exists()) {
        std::cerr << "zandrel: " << startFolder.toStdString() << ": no such folder\n";
        return 2;
    }
    try {
        zandrel::registry::SqliteRegistryStore store;
        zandrel::HostInstance::DropEndedInstances(store);
        zandrel::HostInstance::WriteUserLocale(store);
        const auto preferences = zandrel::HostPreferences::Load(store);
        zandrel::HostInstance instance(store, std::to_string(::getpid()), preferences);
        zandrel::remote::RemoteSettings::Load(store).ApplyTo(store, instance.Key());

        zandrel::ToolLoader loader(store);
        std::vector<std::string> problems;
        loader.LoadRegisteredTools(problems);
        for (const auto& problem : problems) std::cerr << "zandrel: " << problem << "\n";
        if (loader.Tools().empty()) std::cerr << "zandrel: no tools are registered\n";

        const auto engine = vel::CreateVelAutomationServer();
        for (auto& tool : loader.Tools()) {
            if (tool.toolbox != nullptr) tool.toolbox->SetVelObject(engine);
            if (tool.ode != nullptr) tool.ode->SetVelObject(engine);
        }
        zandrel::ZandrelWindow window({store, instance, preferences, loader.Tools(), startFolder});
        for (const auto& path : arguments.selected) window.SelectPath(path);
        window.show();
        if (!arguments.run.isEmpty()) {
            QTimer::singleShot(0, &window, [&window, &arguments] {
                if (!window.RunToolNamed(arguments.run)) {
                    std::cerr << "zandrel: no tool " << arguments.run.toStdString() << "\n";
                }
            });
        }
        return app.exec();
    } catch (const std::exception& e) {
        std::cerr << "zandrel: " << e.what() << "\n";
        return 1;
    }
}
