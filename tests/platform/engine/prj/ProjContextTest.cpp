#include "platform/engine/prj/ProjContext.h"

#include <gtest/gtest.h>

#include <thread>

#include "TranslatorTestSupport.h"

namespace vel::prj {
namespace {

using testing::Section;
using testing::TranslationError;

const ProjectionSection kUtm = Section({"PROJECTION UTM", "ZONE 13", "DATUM NAD83"});
const ProjectionSection kShiftedGeographic = Section({"PROJECTION GEOGRAPHIC", "DATUM NAD27", "XSHIFT 1", "YSHIFT 2"});
// PROJ itself refuses the parameters: its reason is in the message.
const ProjectionSection kRefusedLambert =
    Section({"PROJECTION LAMBERT"}, {"30 00 00", "-30 00 00", "0", "0", "0", "0"});

template <typename Work>
void OnFreshThread(Work work) {
    std::thread thread(work);
    thread.join();
}

TEST(ProjContextTest, AThreadMakesOneContextForAllItsWork) {
    int made = 0;
    OnFreshThread([&] {
        const int before = ProjContext::MadeContexts();
        for (int round = 0; round < 3; ++round) {
            EXPECT_EQ(TranslationError(kUtm), "");
            EXPECT_EQ(TranslationError(kShiftedGeographic), "");
            EXPECT_NE(TranslationError(kRefusedLambert), "");
        }
        made = ProjContext::MadeContexts() - before;
    });
    EXPECT_EQ(made, 1);
}

// The thread's context outlives each piece of work: an error number an
// earlier one left would stand in a later one's message (PROJ keeps the first
// error number of a failure).
TEST(ProjContextTest, EachPieceOfWorkStartsWithoutAnError) {
    OnFreshThread([] {
        {
            const ProjContext earlier;
            EXPECT_EQ(proj_create(earlier.get(), "+proj=nonsense"), nullptr);
            ASSERT_NE(proj_context_errno(earlier.get()), 0);
        }
        const ProjContext later;
        EXPECT_EQ(proj_context_errno(later.get()), 0);
        EXPECT_TRUE(later.Errors().empty());
    });
}

TEST(ProjContextTest, ErrorsReachTheInnermostLivingContextOnly) {
    const ProjContext outer;
    {
        const ProjContext inner;
        EXPECT_EQ(proj_create(inner.get(), "+proj=nonsense"), nullptr);
        EXPECT_FALSE(inner.Errors().empty());
    }
    EXPECT_TRUE(outer.Errors().empty());
    EXPECT_EQ(proj_create(outer.get(), "+proj=nonsense"), nullptr);
    EXPECT_FALSE(outer.Errors().empty());
}

}  // namespace
}  // namespace vel::prj
