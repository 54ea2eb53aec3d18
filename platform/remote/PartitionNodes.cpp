/*
 * Looks through the answer for the named partition, or for the one flagged "default" when the name
 * is empty, and gives its total_nodes. Missing fields and ones of another type read as 0, so a
 * caller must take 0 as "not known" and not just as a partition without nodes.
 */
#include "platform/remote/PartitionNodes.h"

#include <algorithm>

namespace zandrel::remote {
namespace {

bool IsDefault(const nlohmann::json& partition) {
    const auto flags = partition.find("flags");
    if (flags == partition.end() || !flags->is_array()) return false;
    for (const auto& flag : *flags) {
        if (flag.is_string() && flag.get<std::string>() == "default") return true;
    }
    return false;
}

bool IsThePartition(const nlohmann::json& partition, const std::string& name) {
    if (name.empty()) return IsDefault(partition);
    const auto found = partition.find("name");
    return found != partition.end() && found->is_string() && found->get<std::string>() == name;
}

}  // namespace

int PartitionNodes(const nlohmann::json& answer, const std::string& partition) {
    const auto partitions = answer.find("partitions");
    if (!answer.is_object() || partitions == answer.end() || !partitions->is_array()) return 0;
    for (const auto& entry : *partitions) {
        if (!entry.is_object() || !IsThePartition(entry, partition)) continue;
        const auto nodes = entry.find("total_nodes");
        // The first entry that matches decides, even when it has no usable number; a negative one
        // reads as 0.
        return nodes != entry.end() && nodes->is_number_integer() ? std::max(0, nodes->get<int>()) : 0;
    }
    return 0;
}

}  // namespace zandrel::remote
