#pragma once
// The projection file builder, frmPrjBuilder, without its window: the
// subcommand list and its descriptions, the keyword inserted at the caret,
// the content seeded from the dataset's own projection, the Save that checks
// the content and writes a new file, and OK, Cancel and Help.

#include <cstdint>
#include <string>
#include <vector>

#include "projection/ValidationState.h"
#include "projection/builder/PrjBuilderEvents.h"
#include "projection/builder/PrjBuilderServices.h"
#include "ui/ErrorReporter.h"

namespace quarnet {

struct KeywordTables;
class PrjBuilderView;

class PrjBuilder final : public PrjBuilderEvents, public ReportingForm {
public:
    // keywords are the main dialog's tables, looked up by the checks as they
    // stand; they must outlive the builder.
    PrjBuilder(PrjBuilderView& view, PrjBuilderServices services, const KeywordTables& keywords);

    // The main dialog's input dataset, whose prj.adf seeds the content.
    void SetDataset(const std::string& dataset) { dataset_ = dataset; }
    const std::string& Dataset() const { return dataset_; }
    // The file saved and kept with OK; "" after Cancel or when nothing was saved.
    const std::string& FileName() const { return fileName_; }
    const KeywordTables& Keywords() const { return keywords_; }
    // A save was refused or failed since the last one that succeeded.
    bool SaveFailed() const { return saveFailed_; }
    bool IsLoaded() const { return loaded_; }

    void Load();
    void Show(std::int32_t modality);
    void Unload();

    // The common error report's view of the builder.
    std::string Caption() const override;
    void Close() override { Unload(); }

    // The window's events.
    void OnListClick() override;
    void OnListDoubleClick() override;
    bool OnKeyPress(PrjBuilderControl control, int character) override;
    void OnClick(PrjBuilderControl control) override;
    void OnHelpKey(PrjBuilderControl control) override;
    void OnActivate() override;
    void OnCloseRequested() override;

    // The buttons.
    void Save();
    void PressOK();
    void Cancel();

private:
    template <typename Handler>
    void Guarded(Handler&& handler);
    void ReportFault(const std::exception* fault);
    void ShowHelp(std::int32_t contextId);
    void SaveContent();
    void ShowDescription(int index);
    void InsertSubcommand(int index);
    void SeedFromDataset();
    std::string ChooseSaveFile();
    bool WriteProjectionFile(const std::string& path);

    PrjBuilderView& view_;
    PrjBuilderServices services_;
    const KeywordTables& keywords_;
    ValidationState validationState_;
    std::vector<std::string> descriptions_;
    std::string dataset_;
    std::string fileName_;
    // The path of the last successful save of this opening; "" for none.
    std::string savedPath_;
    bool saveFailed_ = false;
    bool loaded_ = false;
    bool seeded_ = false;
};

}  // namespace quarnet
