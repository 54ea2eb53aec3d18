#pragma once
// What a host may hand a tool as its input: a list of dataset names, an
// enumerator of them, or one name.

#include <memory>
#include <variant>

#include "platform/objects/NameEnumerator.h"
#include "platform/objects/Names.h"

namespace zandrel {

using ToolInput = std::variant<std::monostate, ostrel::NameList, std::shared_ptr<ostrel::NameEnumerator>, ostrel::NamePtr>;

}  // namespace zandrel
