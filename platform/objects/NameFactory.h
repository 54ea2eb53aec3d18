#pragma once
// The "Ostrel Names" drag-and-drop format: the names of several datasets
// packed into one text, and unpacked again by the receiver.
//
// Version 1, UTF-8, one line per name after the header line "OSTREL-NAMES 1",
// fields separated by TAB, with backslash escapes \t, \n, \r and \\ inside fields:
//   workspace    PATH  FACTORY
//   dataset      NAME  TYPE  WORKSPACE-PATH  FACTORY
//   featureclass NAME  WORKSPACE-PATH  FACTORY  [FEATURE-DATASET-NAME]
//   file         PATH
// A wrapping name is packed as the dataset name it stands for.

#include <string>
#include <string_view>

#include "platform/objects/Names.h"

namespace ostrel {

class NameFactory {
public:
    static constexpr const char* kFormatName = "Ostrel Names";
    static constexpr const char* kMimeType = "application/x-ostrel-names";

    static std::string Pack(const NameList& names);
    // Raises ObjectError for data that is not in the format.
    static NameList Unpack(std::string_view data);
};

}  // namespace ostrel
