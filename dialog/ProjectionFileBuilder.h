#pragma once
// The projection file builder, as the main dialog opens it: shown modally
// for the dialog's input dataset, with the dialog's keyword tables, it gives
// back the path of the file it saved.

#include <string>

namespace quarnet {

class KeywordTables;

class ProjectionFileBuilder {
public:
    virtual ~ProjectionFileBuilder() = default;
    // The path of the file the user saved and kept with OK; "" when the user
    // cancelled or saved nothing. dataset seeds the content when its folder
    // holds a prj.adf.
    virtual std::string Build(const std::string& dataset, const KeywordTables& keywords) = 0;
};

}  // namespace quarnet
