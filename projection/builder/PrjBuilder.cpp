/*
 * Runs the projection file builder behind its window: it fills the subcommand list, seeds and
 * edits the content, and saves it as a new file. Load must succeed before the first activation can
 * seed the content, and the window's events then arrive at the On methods. Work that can fail runs
 * inside Guarded, which passes a fault to the error reporter. Save and OK both go through
 * SaveContent, which checks the name, then the content, and only then writes. savedPath_ remembers
 * the last successful save, while fileName_ is the result the owner reads and is cleared by
 * Cancel.
 */
#include "projection/builder/PrjBuilder.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "common/AsciiText.h"
#include "common/FileNameLookup.h"
#include "common/TextEncoding.h"
#include "datasets/DatasetValidator.h"
#include "datasets/PathHelpers.h"
#include "datasets/ToolSettings.h"
#include "projection/ProjectionContentValidator.h"
#include "projection/ProjectionFileReader.h"
#include "projection/ProjectionFileTooLarge.h"
#include "projection/builder/NewTextFile.h"
#include "projection/builder/PrjBuilderContent.h"
#include "projection/builder/PrjBuilderView.h"
#include "resources/ResourceLibrary.h"
#include "ui/FileDialogService.h"
#include "ui/MessageBoxService.h"
#include "ui/MousePointerService.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {

using C = PrjBuilderControl;

// The keyword is both the text shown in the list and the text inserted into the content;
// descriptionId names the resource text that explains it.
struct Subcommand {
    const char* keyword;
    std::int32_t descriptionId;
};

// In the order of the list.
constexpr std::array<Subcommand, 19> kSubcommands = {{
    {"INPUT", 112},   {"OUTPUT", 113},  {"PROJECTION", 115}, {"UNITS", 119},      {"PARAMETERS", 114},
    {"END", 107},     {"DATUM", 105},   {"SPHEROID", 117},   {"ZONE", 122},       {"FIPSZONE", 108},
    {"XSHIFT", 120},  {"YSHIFT", 121},  {"DENSIFY", 106},    {"FLIP", 109},       {"FORMAT", 110},
    {"GENERALIZE", 111}, {"QUADRANT", 116}, {"SWITCH", 118}, {"ZUNITS", 123},
}};

constexpr std::int32_t kSavePicture = 15098;
constexpr std::int32_t kSaveToolTipId = 124;     // "Save contents to a prj file."
constexpr std::int32_t kProjectionFileId = 130;  // "Projection file"
constexpr std::int32_t kHelpContext = 7200014;
constexpr const char* kHelpFile = "Quarnet.hlp";
constexpr const char* kProjectionAdf = "prj.adf";
constexpr const char* kProjectionPattern = "*.prj";
constexpr int kEnter = 13;
// The save failed after every check passed: the file, then the system's reason.
constexpr const char* kCannotWriteFile = "The projection file %1 could not be written: %2.";

// Both markers must stay in kCannotWriteFile: if one were missing, find would return npos and
// replace would throw.
std::string CannotWriteText(const std::string& path, const std::string& reason) {
    std::string text = kCannotWriteFile;
    text.replace(text.find("%1"), 2, path);
    text.replace(text.find("%2"), 2, reason);
    return text;
}

// For a system error only the code's message is used. Its what() also carries the text it was
// raised with, which for WriteNewTextFile is the path, and the warning already names the path.
std::string ReasonOf(const std::exception& fault) {
    if (const auto* system = dynamic_cast<const std::system_error*>(&fault)) return system->code().message();
    return fault.what();
}

}  // namespace

PrjBuilder::PrjBuilder(PrjBuilderView& view, PrjBuilderServices services, const KeywordTables& keywords)
    : view_(view), services_(std::move(services)), keywords_(keywords) {}

// Wraps a handler so that a fault inside it is reported through ReportFault. Each public action
// guards itself, so OnClick and OnCloseRequested need no guard of their own.
template <typename Handler>
void PrjBuilder::Guarded(Handler&& handler) {
    RunGuarded(handler, [this](const std::exception* fault) { ReportFault(fault); });
}

void PrjBuilder::ReportFault(const std::exception* fault) {
    services_.reporter.ReportError(*this, ErrorReporter::kReportOnly, ErrorReporter::kRunning, fault);
}

std::string PrjBuilder::Caption() const { return view_.Caption(); }

void PrjBuilder::Load() {
    Guarded([&] {
        descriptions_.clear();
        for (const Subcommand& subcommand : kSubcommands) {
            // List rows and descriptions_ are filled in the same pass, so a row's index is also
            // the index of its description. Reordering one without the other would show the wrong
            // text.
            view_.AddListItem(subcommand.keyword);
            descriptions_.push_back(ResText(subcommand.descriptionId));
        }
        view_.SetListIndex(0);
        ShowDescription(0);
        view_.SetPicture(C::cmdSave, kSavePicture);
        view_.Localize();
        view_.ApplyLocaleFont();
        view_.SetToolTip(C::cmdSave, ResText(kSaveToolTipId));
        services_.settings.RestoreWindowPosition(view_.Placement());
        // The main dialog opens the builder under its hourglass; the user works here.
        services_.pointer.SetArrow();
        // Set last, so a fault earlier in Load leaves the builder marked as not loaded and
        // OnActivate will not seed it.
        loaded_ = true;
    });
}

void PrjBuilder::Show(std::int32_t modality) { view_.ShowWindow(modality); }

void PrjBuilder::Unload() {
    if (!loaded_) return;
    // Cleared before the window closes, so a further Unload, even one made during the closing,
    // returns at once.
    loaded_ = false;
    view_.CloseWindow();
}

void PrjBuilder::ShowDescription(int index) {
    // A negative index, as for a list without a selection, or one past the end leaves the shown
    // description unchanged.
    if (index < 0 || static_cast<std::size_t>(index) >= descriptions_.size()) return;
    view_.SetText(C::txtDescribe, descriptions_[static_cast<std::size_t>(index)]);
}

void PrjBuilder::OnListClick() {
    Guarded([&] { ShowDescription(view_.ListIndex()); });
}

void PrjBuilder::OnListDoubleClick() {
    Guarded([&] { InsertSubcommand(view_.ListIndex()); });
}

void PrjBuilder::InsertSubcommand(int index) {
    if (index < 0 || index >= view_.ListCount()) return;
    // The edit is worked out from the current text and caret together. The new text is set before
    // the new caret, because that position refers to the new text, and the focus then leaves the
    // list so the user can type the argument.
    const ContentEdit edit = InsertKeyword(view_.Text(C::rtbFile), view_.CaretPosition(), view_.ListItem(index));
    view_.SetText(C::rtbFile, edit.text);
    view_.SetCaretPosition(edit.caret);
    view_.SetFocus(C::rtbFile);
}

// The description is read-only: Enter there is no edit and no press of a button.
bool PrjBuilder::OnKeyPress(PrjBuilderControl control, int character) {
    return control == C::txtDescribe && character == kEnter;
}

void PrjBuilder::OnClick(PrjBuilderControl control) {
    switch (control) {
        case C::cmdSave: Save(); break;
        case C::cmdOK: PressOK(); break;
        case C::cmdCancel: Cancel(); break;
        case C::cmdHelp: ShowHelp(kHelpContext); break;
        default: break;
    }
}

void PrjBuilder::OnHelpKey(PrjBuilderControl control) { ShowHelp(HelpContextOf(control)); }

void PrjBuilder::ShowHelp(std::int32_t contextId) {
    Guarded([&] {
        // The help service is optional; without one the request does nothing.
        if (services_.showHelp) services_.showHelp(kHelpFile, contextId);
    });
}

// Seeded once an opening: a later activation is the user coming back to
// the edits made since.
void PrjBuilder::OnActivate() {
    if (!loaded_ || seeded_) return;
    // Set before the work starts, so neither a fault while seeding nor another activation during
    // it seeds the content a second time.
    seeded_ = true;
    Guarded([&] { SeedFromDataset(); });
}

void PrjBuilder::SeedFromDataset() {
    // A missing dataset, or one without a regular prj.adf file, is no error: the content simply
    // stays as it is. The file is looked up without regard to case.
    if (IsBlank(dataset_)) return;
    const auto found = FindEntryIgnoringCase(dataset_, kProjectionAdf);
    if (!found || !std::filesystem::is_regular_file(*found)) return;
    std::string text;
    try {
        text = DecodeTextFile(ReadProjectionFileBytes(found->string()));
    } catch (const ProjectionFileTooLarge& tooLarge) {
        // The dataset's to mend; the user can still write the file by hand.
        return ShowWarning(services_.boxes, tooLarge.what(), kValidationWarningTitleId);
    }
    const std::string content = SeededContent(text);
    // Replaces the whole content, which is why seeding may happen only before the user's edits.
    view_.SetText(C::rtbFile, content);
    // The output section follows.
    view_.SetCaretPosition(content.size());
}

void PrjBuilder::OnCloseRequested() { Cancel(); }

void PrjBuilder::Cancel() {
    Guarded([&] {
        // Drops the result even when a save has succeeded, so the owner sees no file name. The
        // file itself is not removed.
        fileName_.clear();
        Unload();
    });
}

void PrjBuilder::Save() {
    Guarded([&] { SaveContent(); });
}

void PrjBuilder::PressOK() {
    Guarded([&] {
        // With no content there is nothing to save, so OK just closes the window.
        if (view_.Text(C::rtbFile).empty()) return Unload();
        if (savedPath_.empty()) SaveContent();
        // An empty savedPath_ means that the file dialog was cancelled or that the name, content
        // or write failed. In each case the window stays open so the user can try again.
        if (savedPath_.empty() || saveFailed_) return;
        fileName_ = savedPath_;
        Unload();
    });
}

// A refused name or content leaves the content as it is, for a correction.
void PrjBuilder::SaveContent() {
    // Starts each attempt afresh, so a cancelled file dialog does not count as a failed save.
    saveFailed_ = false;
    const std::string path = ChooseSaveFile();
    // Shown only once the file dialog is done. Each return below sets the arrow again, and a new
    // early return must do the same.
    services_.pointer.SetHourglass();
    if (path.empty()) return services_.pointer.SetArrow();
    DatasetValidator names(services_.boxes, services_.settings);
    // The name is checked before the content, and nothing is written until both have passed.
    if (!names.ValidateOutputFile(path)) {
        saveFailed_ = true;
        return services_.pointer.SetArrow();
    }
    ProjectionContentValidator content(keywords_, validationState_, services_.boxes, services_.numbers);
    if (!content.ValidateProjectionContent(view_.Text(C::rtbFile))) return services_.pointer.SetArrow();
    std::string folder = GetParentFolder(path);
    // The folder is stored before the write, so it is remembered even when the write then fails.
    services_.settings.SaveOutputPath(folder);
    if (WriteProjectionFile(path)) {
        fileName_ = path;
        savedPath_ = path;
    } else {
        saveFailed_ = true;
    }
    services_.pointer.SetArrow();
}

std::string PrjBuilder::ChooseSaveFile() {
    FileDialogRequest request;
    // The label and the pattern are separated by a bar, which gives "Projection file
    // (*.prj)|*.prj".
    request.filter = ResText(kProjectionFileId) + " (" + kProjectionPattern + ")|" + kProjectionPattern;
    request.startFolder = services_.settings.GetInputPath();
    // The builder refuses an existing file with its own message.
    request.confirmOverwrite = false;
    return services_.files.ChooseFileToSave(request);
}

bool PrjBuilder::WriteProjectionFile(const std::string& path) {
    const std::string text = SavedFileText(view_.Text(C::rtbFile));
    try {
        // A supplied writer takes the place of WriteNewTextFile. The default one creates the file
        // exclusively, so a file that appeared after the name check makes the save fail and is not
        // overwritten.
        if (services_.writeNewFile) services_.writeNewFile(path, text);
        else WriteNewTextFile(path, text);
        return true;
    } catch (const std::exception& fault) {
        // The fault ends here as a warning and a false result and does not reach Guarded, so
        // SaveContent can still record the failure and restore the pointer.
        ShowWarning(services_.boxes, CannotWriteText(path, ReasonOf(fault)), kValidationWarningTitleId);
        return false;
    }
}

}  // namespace quarnet
