#pragma once
// How many nodes a partition has, from the answer of GET partition/{name}
// (or of GET partitions, where the default partition is the one flagged
// "default"). A batch goes as no more array tasks than that: each task
// takes a node of its own, and tasks beyond the nodes would each wait for
// the scheduler's next pass (about a second) before they start.

#include <nlohmann/json.hpp>

#include <string>

namespace zandrel::remote {

// 0 when the answer lists no such partition or does not say.
int PartitionNodes(const nlohmann::json& answer, const std::string& partition);

}  // namespace zandrel::remote
