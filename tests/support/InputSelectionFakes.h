#pragma once
// Scripted stand-ins for the ways a user chooses inputs: the dataset browser,
// the name filter, the file-open dialog and the projection file builder.
// Each records what it was asked and gives the answer the test set.

#include <stdexcept>
#include <string>
#include <vector>

#include "datasets/DatasetFiles.h"
#include "datasets/DropData.h"
#include "dialog/ProjectionFileBuilder.h"
#include "ui/DatasetBrowser.h"
#include "ui/FileDialogService.h"

namespace quarnet::testing {

class FakeBrowser final : public DatasetBrowser {
public:
    ostrel::NameList BrowseToOpen(const DatasetBrowseRequest& request) override {
        asked.push_back(request);
        return names;
    }
    std::string BrowseToSave(const DatasetBrowseRequest& request) override {
        asked.push_back(request);
        return path;
    }
    std::vector<DatasetBrowseRequest> asked;
    ostrel::NameList names;
    std::string path;
};

// Keeps what lies on disk as a coverage or a grid.
class FakeNameFilter final : public DatasetNameFilter {
public:
    ostrel::NameList KeepTypes(ostrel::NameEnumerator& names, const std::string& types) override;
    std::vector<std::string> askedTypes;
};

class FakeFiles final : public FileDialogService {
public:
    std::string ChooseFileToOpen(const FileDialogRequest& request) override {
        asked.push_back(request);
        return path;
    }
    std::string ChooseFileToSave(const FileDialogRequest& request) override {
        asked.push_back(request);
        return path;
    }
    std::vector<FileDialogRequest> asked;
    std::string path;
};

class FakeBuilder final : public ProjectionFileBuilder {
public:
    std::string Build(const std::string& dataset, const KeywordTables&) override {
        datasets.push_back(dataset);
        return savedFile;
    }
    std::vector<std::string> datasets;
    std::string savedFile;
};

class FakeDropData final : public DropData {
public:
    FakeDropData(std::string mimeType, std::string bytes) : mimeType_(std::move(mimeType)), bytes_(std::move(bytes)) {}
    bool HasFormat(const std::string& mimeType) const override { return mimeType == mimeType_; }
    std::string Data(const std::string& mimeType) const override {
        if (mimeType != mimeType_) throw std::runtime_error("no " + mimeType);
        return bytes_;
    }

private:
    std::string mimeType_;
    std::string bytes_;
};

}  // namespace quarnet::testing
