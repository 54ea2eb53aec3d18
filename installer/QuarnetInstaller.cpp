/*
 * Installs and uninstalls the tool by running the registration programs and by keeping the help
 * pages and their table entry in step. Both directions first look up the product's folder and stop
 * with a box when there is none; after that, each step reports its own outcome and a failed one
 * does not stop the next. The two boolean results therefore say only whether the product was
 * found, and failures are learned from the report.
 */
#include "installer/QuarnetInstaller.h"

#include "common/AsciiText.h"
#include "installer/HelpFileTable.h"
#include "installer/InstallReport.h"
#include "installer/InstallTexts.h"
#include "installer/ProgramLauncher.h"
#include "platform/registry/RegistryAccess.h"
#include "platform/registry/RegistryStore.h"
#include "ui/MessageBoxService.h"
#include "ui/MousePointerService.h"

namespace quarnet::installer {
namespace {

namespace fs = std::filesystem;

// These follow the library's path in the argument vector. Each removing list is its adding list
// with /u in front.
const std::vector<std::string> kRegisterSwitches = {"/s"};
const std::vector<std::string> kUnregisterSwitches = {"/u", "/s"};
const std::vector<std::string> kCategorySwitches = {"/s", "/a2", "/a3"};
const std::vector<std::string> kCategoryRemoveSwitches = {"/u", "/s", "/a2", "/a3"};

// An argument as a shell would need it, for the report only: the program gets
// the argument vector itself.
std::string ShownArgument(const std::string& argument) {
    // An empty argument is quoted too, so that it shows as '' instead of vanishing from the line.
    const bool plain = !argument.empty() && argument.find_first_of(" \t\n'\"\\$`*?[]{}()<>|&;#~") == std::string::npos;
    if (plain) return argument;
    std::string quoted = "'";
    // A quote inside closes the quoted text, adds an escaped quote and opens it again: it's
    // becomes 'it'\''s'.
    for (const char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ShownCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    // The separating blank depends on the line being non-empty after the first argument, which
    // holds because ShownArgument returns at least two quotes.
    for (const auto& argument : arguments) line += (line.empty() ? "" : " ") + ShownArgument(argument);
    return line;
}

std::string Failed(const std::string& reason) { return "failed: " + reason; }

}  // namespace

QuarnetInstaller::QuarnetInstaller(InstallerServices services, fs::path registrationProgram)
    : services_(services), registrationProgram_(std::move(registrationProgram)) {}

bool QuarnetInstaller::Install(const fs::path& sourceFolder) {
    const fs::path source = AbsoluteFolder(sourceFolder);
    services_.pointer.SetHourglass();
    const auto product = FindProduct(texts::kInstallProductFirst);
    // The hourglass is already showing here, but FindProduct has put the arrow back before its
    // box, so this return needs no reset.
    if (!product) return false;
    RunRegistration(source / kToolLibrary, kRegisterSwitches);
    RunRegistration(source / kResourceLibrary, kRegisterSwitches);
    RunCategoryProgram(*product, true, source / kToolLibrary, kCategorySwitches);
    // The copy is an argument and so runs before the entry is made; its result decides whether the
    // table may name the folder.
    EnterHelpFile(*product, CopyHelpPages(source, *product));
    services_.pointer.SetArrow();
    return true;
}

bool QuarnetInstaller::Uninstall(const fs::path& sourceFolder) {
    const auto product = FindProduct(texts::kStoppingUninstall);
    // Without the product nothing is undone, not even the two libraries' registration.
    if (!product) return false;
    services_.pointer.SetHourglass();
    const fs::path source = AbsoluteFolder(sourceFolder);
    // Runs before the tool library is unregistered, the reverse of Install, where the library is
    // registered first.
    RunCategoryProgram(*product, false, source / kToolLibrary, kCategoryRemoveSwitches);
    RunRegistration(source / kToolLibrary, kUnregisterSwitches);
    RunRegistration(source / kResourceLibrary, kUnregisterSwitches);
    RemoveHelpPages(*product);
    RemoveHelpFile();
    services_.pointer.SetArrow();
    return true;
}

// A blank SourceDir counts as no product: its folders would be the root's.
std::optional<ProductFolders> QuarnetInstaller::FindProduct(const char* whatNow) {
    // ReadRegistryValue returns kProductMissing when there is no value, so that text stands for
    // absence in the test below.
    const std::string sourceDir =
        RegistryAccess(services_.store).ReadRegistryValue(kProductKey, kProductSourceDir, kProductMissing);
    if (sourceDir != kProductMissing && !IsBlank(sourceDir)) return ProductFolders{AbsoluteFolder(sourceDir)};
    services_.pointer.SetArrow();
    MessageBox box;
    box.title = texts::kWarningTitle;
    box.text = std::string(texts::kProductNotInstalled) + kMessageLineBreak + whatNow;
    services_.boxes.Show(box);
    return std::nullopt;
}

void QuarnetInstaller::RunRegistration(const fs::path& library, const std::vector<std::string>& switches) {
    std::vector<std::string> arguments = {registrationProgram_.string(), library.string()};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    Run(arguments);
}

void QuarnetInstaller::RunCategoryProgram(const ProductFolders& product, bool binFirst, const fs::path& library,
                                          const std::vector<std::string>& switches) {
    const auto program = FindCategoryProgram(product, binFirst);
    if (!program) {
        // Only this step is passed over: the caller goes on with its remaining steps.
        Report(std::string("run ") + kCategoryProgram,
               "skipped: neither " + product.Bin().string() + " nor " + product.sourceDir.string() + " holds it");
        return;
    }
    std::vector<std::string> arguments = {program->string(), library.string()};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    Run(arguments);
}

void QuarnetInstaller::Run(const std::vector<std::string>& arguments) {
    // The exit status is reported as text and not judged, so a program ending with 5 gives "exit
    // 5" and the work goes on. When the program could not start, the reason is shown in place of a
    // status.
    const LaunchOutcome outcome = services_.launcher.LaunchAppAndWait(arguments);
    Report("run " + ShownCommandLine(arguments),
           outcome.Started() ? "exit " + std::to_string(outcome.exitCode) : "not started: " + outcome.startFailure);
}

bool QuarnetInstaller::CopyHelpPages(const fs::path& sourceFolder, const ProductFolders& product) {
    // A source of /media/q gives /media/q/help/Quarnet, and a product in /opt/k receives it as
    // /opt/k/help/Quarnet.
    const fs::path pages = sourceFolder / kHelpFolderName / kHelpPagesName;
    const std::string action = "copy " + pages.string() + " to " + product.HelpPages().string();
    std::error_code ec;
    if (!fs::is_directory(pages, ec)) {
        Report(action, Failed("there is no such folder"), true);
        return false;
    }
    // Installing from the product's own help folder: the pages are in place.
    if (fs::equivalent(pages, product.HelpPages(), ec)) {
        // This return must come before remove_all, which would otherwise delete the very pages to
        // be copied. The comparison is of the folders themselves, so a link or another spelling of
        // the path is recognised as well. True is returned so that the table entry is still made.
        Report(action, "skipped: the pages are already there");
        return true;
    }
    // Pages of an earlier version that this one no longer has go too.
    fs::remove_all(product.HelpPages(), ec);
    // Each step runs only while ec is clear, so the report names the first error. Only the parent
    // help folder is made here: the recursive copy creates the Quarnet folder itself and fills it.
    if (!ec) fs::create_directories(product.Help(), ec);
    if (!ec) fs::copy(pages, product.HelpPages(), fs::copy_options::recursive, ec);
    Report(action, ec ? Failed(ec.message()) : "done", static_cast<bool>(ec));
    return !ec;
}

void QuarnetInstaller::EnterHelpFile(const ProductFolders& product, bool pagesCopied) {
    const std::string action = std::string("help-file table: ") + kHelpFileName + " = " + product.Help().string();
    if (!pagesCopied) {
        Report(action, "skipped: the help was not copied");
        return;
    }
    try {
        // The entry names the help folder, not the Quarnet folder of pages inside it.
        const HelpEntryChange change = HelpFileTable(services_.store).Enter(kHelpFileName, product.Help().string());
        Report(action, change == HelpEntryChange::Updated ? "updated" : "added");
    } catch (const std::exception& e) {
        // An exception from the store becomes a failed step here, so Install still reaches its end
        // and restores the pointer.
        Report(action, Failed(e.what()), true);
    }
}

void QuarnetInstaller::RemoveHelpPages(const ProductFolders& product) {
    const std::string action = "remove " + product.HelpPages().string();
    std::error_code ec;
    if (!fs::exists(product.HelpPages(), ec)) {
        // Missing pages are no failure, so uninstalling a second time is not reported as one.
        Report(action, "skipped: not there");
        return;
    }
    fs::remove_all(product.HelpPages(), ec);
    Report(action, ec ? Failed(ec.message()) : "done", static_cast<bool>(ec));
}

void QuarnetInstaller::RemoveHelpFile() {
    const std::string action = std::string("help-file table: remove ") + kHelpFileName;
    try {
        // Tried whatever became of the pages, so an entry left without its folder can still be
        // removed.
        const HelpEntryChange change = HelpFileTable(services_.store).Remove(kHelpFileName);
        Report(action, change == HelpEntryChange::Removed ? "removed" : "skipped: not there");
    } catch (const std::exception& e) {
        Report(action, Failed(e.what()), true);
    }
}

void QuarnetInstaller::Report(const std::string& action, const std::string& result, bool failed) {
    // The step is a temporary: a report that wants it later has to copy it.
    services_.report.StepDone({action, result, failed});
}

}  // namespace quarnet::installer
