#pragma once
// File open and save dialogs, as the core asks for them.

#include <string>

namespace quarnet {

struct FileDialogRequest {
    std::string title;
    // Pairs of caption and pattern separated by vertical bars, as
    // "Projection Files (*.prj)|*.prj|All files (*.*)|*.*".
    std::string filter;
    int filterIndex = 1;  // from 1
    std::string startFolder;
    std::string defaultExtension;  // without the dot
    bool mustExist = false;        // open: only existing files
    bool refuseReadOnly = false;   // save: no read-only targets
    bool confirmOverwrite = true;  // save: ask before an existing file is chosen
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen path, or empty when the user cancelled.
    virtual std::string ChooseFileToOpen(const FileDialogRequest& request) = 0;
    virtual std::string ChooseFileToSave(const FileDialogRequest& request) = 0;
};

}  // namespace quarnet
