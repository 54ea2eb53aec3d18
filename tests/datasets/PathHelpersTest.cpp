/*
 * Runs the path helpers over tables of sample text: last part, parent folder and raised first
 * letter, including blank, slash-ended and root-level input.
 */
#include <gtest/gtest.h>

#include "datasets/PathHelpers.h"

namespace quarnet {
namespace {

TEST(PathHelpers, LastPathPart) {
    // Trailing blanks are dropped before the split, so "/data/cov1  " gives "cov1". A trailing
    // slash leaves an empty last part.
    const std::pair<const char*, const char*> cases[] = {
        {"/data/cov1", "cov1"}, {"/data/cov1  ", "cov1"}, {"/cov1", "cov1"}, {"cov1", "cov1"},
        {"", ""},               {"   ", ""},              {"/data/", ""},    {"//srv/share/cov", "cov"},
    };
    for (const auto& [path, part] : cases) EXPECT_EQ(GetLastPathPart(path), part) << '"' << path << '"';
}

TEST(PathHelpers, ParentFolderKeepsTheRootForANameDirectlyBelowIt) {
    // "/cov1" has the root as its parent, but "cov1" has no slash and so no parent. "/a/a" must
    // give "/a": the cut is at the last slash, not at the first match of the part's text.
    const std::pair<const char*, const char*> cases[] = {
        {"/cov1", "/"},   {"/data/cov1", "/data"}, {"//srv/share/cov", "//srv/share"}, {"/a/b/c/d", "/a/b/c"},
        {"", ""},         {"   ", ""},             {"cov1", ""},                      {"/data/", "/data"},
        {"/", "/"},       {"/a/a", "/a"},          {"/data/cov1 ", "/data"},
    };
    for (const auto& [path, parent] : cases) EXPECT_EQ(GetParentFolder(path), parent) << '"' << path << '"';
}

TEST(PathHelpers, CapitalizeFirst) {
    EXPECT_EQ(CapitalizeFirst("c:\\data"), "C:\\data");
    EXPECT_EQ(CapitalizeFirst("/data"), "/data");
    EXPECT_EQ(CapitalizeFirst(""), "");
}

}  // namespace
}  // namespace quarnet
