#include "platform/remote/PartitionNodes.h"

#include <gtest/gtest.h>

namespace zandrel::remote {
namespace {

// Trimmed answers of GET partitions and GET partition/{name}.
TEST(PartitionNodes, TheNodesOfTheNamedOrTheDefaultPartition) {
    const nlohmann::json two = nlohmann::json::parse(R"({"errors": [], "partitions": [
        {"flags": [], "name": "debug", "nodes": "n1", "total_nodes": 1, "total_cpus": 8},
        {"flags": ["default"], "name": "batch", "nodes": "n[1-4]", "total_nodes": 4, "total_cpus": 32}]})");
    const struct {
        const char* name;
        nlohmann::json answer;
        std::string partition;
        int nodes;
    } cases[] = {
        {"the named one", two, "debug", 1},
        {"the default one for no name", two, "", 4},
        {"no such partition", two, "gpu", 0},
        {"no default partition", nlohmann::json::parse(R"({"partitions": [{"flags": [], "name": "a", "total_nodes": 3}]})"),
         "", 0},
        {"no node count", nlohmann::json::parse(R"({"partitions": [{"name": "a", "total_nodes": "3"}]})"), "a", 0},
        {"no partitions at all", nlohmann::json::parse(R"({"errors": []})"), "a", 0},
        {"not an object", nlohmann::json::array(), "a", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PartitionNodes(c.answer, c.partition), c.nodes) << c.name;
}

}  // namespace
}  // namespace zandrel::remote
