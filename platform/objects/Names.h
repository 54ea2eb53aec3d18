#pragma once
// The object library's name objects: light descriptions of workspaces,
// datasets and files that the catalog hands around and that can be opened.

#include <memory>
#include <string>
#include <vector>

namespace ostrel {

class Name {
public:
    virtual ~Name() = default;
};

using NamePtr = std::shared_ptr<Name>;
using NameList = std::vector<NamePtr>;

inline constexpr const char* kCoverageWorkspaceFactory = "ostrelCore.KorvaneWorkspaceFactory";
inline constexpr const char* kShapefileWorkspaceFactory = "ostrelCore.ShapefileWorkspaceFactory";

class WorkspaceName final : public Name {
public:
    WorkspaceName(std::string path, std::string factoryId) : path_(std::move(path)), factoryId_(std::move(factoryId)) {}
    const std::string& PathName() const { return path_; }
    const std::string& WorkspaceFactoryId() const { return factoryId_; }

private:
    std::string path_;
    std::string factoryId_;
};

// Dataset types as the library lists them.
enum DatasetType { kFeatureDataset = 4, kFeatureClass = 5, kRasterDataset = 12, kTable = 10 };

class DatasetName : public Name {
public:
    DatasetName(std::string name, int type, std::shared_ptr<WorkspaceName> workspace)
        : name_(std::move(name)), type_(type), workspace_(std::move(workspace)) {}
    const std::string& DatasetNameText() const { return name_; }
    int Type() const { return type_; }
    const std::shared_ptr<WorkspaceName>& Workspace() const { return workspace_; }

private:
    std::string name_;
    int type_;
    std::shared_ptr<WorkspaceName> workspace_;
};

class FeatureClassName final : public DatasetName {
public:
    FeatureClassName(std::string name, std::shared_ptr<WorkspaceName> workspace,
                     std::shared_ptr<DatasetName> featureDataset = nullptr)
        : DatasetName(std::move(name), kFeatureClass, std::move(workspace)), featureDataset_(std::move(featureDataset)) {}
    // The feature dataset that holds the class; may be none.
    const std::shared_ptr<DatasetName>& FeatureDataset() const { return featureDataset_; }

private:
    std::shared_ptr<DatasetName> featureDataset_;
};

class FileName final : public Name {
public:
    explicit FileName(std::string path) : path_(std::move(path)) {}
    const std::string& PathName() const { return path_; }

private:
    std::string path_;
};

// Stands for a dataset name, which it hands out.
class NameWrapper final : public Name {
public:
    explicit NameWrapper(std::shared_ptr<DatasetName> wrapped) : wrapped_(std::move(wrapped)) {}
    const std::shared_ptr<DatasetName>& Wrapped() const { return wrapped_; }

private:
    std::shared_ptr<DatasetName> wrapped_;
};

}  // namespace ostrel
