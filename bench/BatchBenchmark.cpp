// Measures batch mode on the dialog's real window (offscreen): opening a
// script of N grid lines into the grid and checking every row, and what the
// request runner adds to each request of a batch on top of the engine's own
// time (locks, progress window, output lines), and prints both figures.
//   build/bin/quarnet-bench-batch [N] [WORKDIR]     (default 1000, a temp folder)

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "batch/BatchGridModel.h"
#include "common/NumberService.h"
#include "datasets/ToolSettings.h"
#include "dialog/QuarnetDialog.h"
#include "dialog/qt/FrmQuarnet.h"
#include "execution/OutputView.h"
#include "execution/ProgressWindow.h"
#include "execution/RunResultReporter.h"
#include "execution/qt/FrmProcessing.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/registry/RegistryAccess.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "request/ProjectRun.h"
#include "request/RequestFinishing.h"
#include "ui/ErrorReporter.h"
#include "ui/FileDialogService.h"
#include "ui/MessageBoxService.h"
#include "ui/MousePointerService.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace quarnet;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Every box is counted; a benchmark whose rows are refused measures nothing.
class CountingBoxes final : public MessageBoxService {
public:
    MessageAnswer Show(const MessageBox& box) override {
        // Only the first message is printed; later ones just raise the count, which main checks
        // for its exit code.
        if (shown++ == 0) std::fprintf(stderr, "quarnet-bench-batch: unexpected message: %s\n", box.text.c_str());
        // Answered at once, so no message can hold up the run.
        return MessageAnswer::Ok;
    }
    int shown = 0;
};

class NoPointer final : public MousePointerService {
public:
    void SetHourglass() override {}
    void SetArrow() override {}
};

class NoOutput final : public OutputView {
public:
    void ShowModal(const std::string&) override {}
};

// Ends the process at the first reported fault, since times taken after one would mean nothing.
// std::exit does not return to main, so the work folder is not removed.
class FailOnReport final : public ErrorReporter {
public:
    void ReportError(ReportingForm&, int, int, const std::exception* fault) override {
        std::fprintf(stderr, "quarnet-bench-batch: fault: %s\n", fault ? fault->what() : "(unknown)");
        std::exit(1);
    }
};

class ChosenFile final : public FileDialogService {
public:
    // The path given here is returned for opening and saving alike, which lets the dialog's open
    // action run without a user.
    explicit ChosenFile(std::string path) : path_(std::move(path)) {}
    std::string ChooseFileToOpen(const FileDialogRequest&) override { return path_; }
    std::string ChooseFileToSave(const FileDialogRequest&) override { return path_; }

private:
    std::string path_;
};

// The engine's answer to a request at once, with the time spent inside it kept.
class TimedEngine final : public vel::VelAutomationServer {
public:
    // Stands in for the projection work: it adds one message and returns 0. What it spends is
    // summed over all calls, so that main can subtract it from the runner's total.
    int Command(vel::MessageList* messages, const std::string& line) override {
        const auto start = Clock::now();
        if (messages) messages->Add("Project: " + line.substr(0, 40) + " projected.");
        engineMilliseconds += MillisecondsSince(start);
        return 0;
    }
    std::string GetVariable(const std::string&) override { return {}; }
    double engineMilliseconds = 0;
};

// A grid as the checks know one: its header and its first tile.
void MakeGrid(const fs::path& folder) {
    fs::create_directories(folder);
    // The unnamed stream is destroyed at the end of the statement, so the file is closed before
    // the next step.
    std::ofstream(folder / "hdr.adf") << "hdr";
    std::ofstream(folder / "w001001.adf") << "w";
}

// Writes a script framed like the writer's own blocks, with CRLF line ends. Each request line must
// have exactly 9 words to be read as a Grid line, so the paths must hold no blanks.
void WriteScript(const fs::path& script, const fs::path& work, const fs::path& prj, int lines) {
    std::ofstream out(script, std::ios::binary);
    out << "/* Begin: Quarnet\r\n/* BAT script created with Zandrel for tool: Quarnet\r\n"
           "/* Editing this file may make it unreadable to the Zandrel\r\n Precision Single Highest\r\n";
    for (int i = 0; i < lines; ++i) {
        const fs::path input = work / "in" / ("dem" + std::to_string(i % 50));
        out << "PROJECT Grid " << input.string() << " " << (work / "out" / ("geo" + std::to_string(i))).string() << " "
            << prj.string() << " Bilinear 30 # #\r\n";
    }
    out << "/* End: Quarnet\r\n";
}

constexpr const char* kPrj =
    "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
    "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n";

}  // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is made, which picks its platform then. The final 0 keeps a
    // value the caller has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000;
    // The process number keeps the temporary folders of runs at the same time apart.
    const fs::path work = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("quarnet-bench-batch-" + std::to_string(getpid()));
    fs::create_directories(work / "out");
    // Set before the registry store is constructed, and with 1, so that a value from the caller's
    // environment gives way to the work folder.
    setenv("ZANDREL_REGISTRY_DIR", (work / "store").c_str(), 1);
    for (int i = 0; i < 50; ++i) MakeGrid(work / "in" / ("dem" + std::to_string(i)));
    const fs::path prj = work / "toutm.prj", script = work / "batch.teq";
    std::ofstream(prj) << kPrj;
    WriteScript(script, work, prj, lines);

    // Has to exist before the first widget, here the processing window.
    QApplication application(argc, argv);
    zandrel::registry::SqliteRegistryStore store;
    const RegistryAccess registry(store);
    const NumberService numbers;
    const ToolSettings settings(registry, numbers, "bench");
    CountingBoxes boxes;
    NoPointer pointer;
    FailOnReport reporter;
    FrmProcessing processingWindow(registry);
    ProgressWindow progress(processingWindow, settings);
    NoOutput output;
    RunResultReporter results(boxes, output, pointer, settings);
    ChosenFile files(script.string());
    FrmQuarnet window(registry);
    // The stubs above take the place of boxes, pointer, error reports and file choice, while the
    // window, grid and settings are the real classes.
    QuarnetDialog dialog(window, DialogServices{boxes, pointer, settings, registry, numbers, reporter, progress, results,
                                                {}, {}, {}, nullptr, work.string(), {}, nullptr, &files, nullptr});
    // Connected before Load, so that the window can reach the dialog from the start.
    window.SetEvents(&dialog);
    dialog.Load();
    // This server belongs to the dialog; the timed run further down is given a TimedEngine
    // instead.
    dialog.VelInit(vel::CreateVelAutomationServer());
    dialog.Show(0);
    dialog.SwitchToBatchMode();
    // Handles the events left over from showing the window and changing mode, which would
    // otherwise count towards the opening time.
    application.processEvents();

    const auto opening = Clock::now();
    dialog.OnOpenRequested();
    // Inside the timed span, so that work the opening has queued in the event loop is measured
    // too.
    application.processEvents();
    const double openMs = MillisecondsSince(opening);
    // GetLastRow is one past the data: 1000 rows give 1001.
    const int rows = dialog.Grid().GetLastRow() - 1;
    std::printf("opening a script of %d grid lines and checking every row: %.0f ms (%d rows, %d messages)\n", lines,
                openMs, rows, boxes.shown);

    // Turns the rows just read into requests, so the second figure runs on the same lines as the
    // first; a grid that yields none ends the benchmark with 1.
    RequestList requests = dialog.Grid().ReturnBatchCommands(dialog.Grid().ColCount(), 1);
    if (!requests) {
        std::fprintf(stderr, "quarnet-bench-batch: the rows form no requests\n");
        return 1;
    }
    FinishRequests(requests, numbers);
    TimedEngine engine;
    vel::MessageList messages;
    const auto running = Clock::now();
    const ProjectRunResult run = RunProject({RunServices{boxes, progress, results, settings, registry, numbers, nullptr,
                                                         nullptr, nullptr, work.string()},
                                             engine, messages, {dialog.Grid().Rows().begin(), dialog.Grid().Rows().end()},
                                             &dialog.Grid(), *requests});
    const double runMs = MillisecondsSince(running);
    // With 1200 ms in all, 200 ms of them in the engine, and 1000 requests, the runner costs 1 ms
    // per request.
    const double perRequest = (runMs - engine.engineMilliseconds) / static_cast<double>(requests->size());
    std::printf("the runner on top of the engine: %.3f ms per request (%zu requests, %.0f ms in all, %.0f ms in the "
                "engine, result %d)\n",
                perRequest, requests->size(), runMs, engine.engineMilliseconds, run.result);
    // Disconnected before Unload, so the window no longer calls the dialog while it is being taken
    // down.
    window.SetEvents(nullptr);
    dialog.Unload();
    // Only a temporary folder is removed; one named on the command line stays with its contents.
    if (argc <= 2) fs::remove_all(work);
    // Success needs a row for each line written, no message in the opening or the run, and a
    // result of 0, so a run that skipped work does not pass as a fast one.
    return rows == lines && boxes.shown == 0 && run.result == 0 ? 0 : 1;
}
