// What GDAL reports while a request runs reaches the request's capture from
// the thread that made it and from threads GDAL starts, which have no handler
// of their own.

#include <cpl_error.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/base/GdalErrorCapture.h"

namespace vel {
namespace {

void ReportOnAnotherThread(CPLErr errorClass, CPLErrorNum number, const char* message) {
    std::thread([=] { CPLError(errorClass, number, "%s", message); }).join();
}

void ReportOnThisThread(CPLErr errorClass, CPLErrorNum number, const char* message) {
    CPLError(errorClass, number, "%s", message);
}

TEST(GdalErrorCapture, WhatAnyThreadReportsIsAFailureOrAWarning) {
    const struct Case {
        const char* name;
        CPLErr errorClass;
        CPLErrorNum number;
        const char* message;
        const char* failures;               // Failures(), joined
        std::vector<std::string> warnings;  // Warnings()
    } cases[] = {
        {"AFailure", CE_Failure, CPLE_AppDefined, "Block too small", "Block too small.", {}},
        {"AFailedRead", CE_Failure, CPLE_FileIO, "Read of 4098 bytes failed.", "Read of 4098 bytes failed.", {}},
        {"AFileThatCannotBeOpened", CE_Warning, CPLE_OpenFailed, "Failed to open grid file, assuming region is nodata",
         "Failed to open grid file, assuming region is nodata.", {}},
        {"AWarning", CE_Warning, CPLE_AppDefined, "Cannot compute statistics", "", {"Cannot compute statistics"}},
        {"AMessageOnTwoLines", CE_Warning, CPLE_AppDefined, "Failed to read:\n/data/w001001.adf\n", "",
         {"Failed to read: /data/w001001.adf"}},
    };
    for (const auto& [thread, report] : {std::pair{"this thread", &ReportOnThisThread},
                                         std::pair{"another thread", &ReportOnAnotherThread}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + thread);
            GdalErrorCapture capture;
            report(c.errorClass, c.number, c.message);
            EXPECT_EQ(capture.Failures(), c.failures);
            EXPECT_EQ(capture.HasFailures(), *c.failures != '\0');
            EXPECT_EQ(capture.Warnings(), c.warnings);
        }
    }
}

// A corrupt grid reports a fault for every block it reads, first as the
// driver's text, then again in a message that names the dataset.
TEST(GdalErrorCapture, ARepeatedFaultIsKeptOnceInItsFullestFormAndTheRestCounted) {
    GdalErrorCapture capture;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker) {
        workers.emplace_back([] {
            for (int block = 0; block < 1000; ++block) {
                CPLError(CE_Failure, CPLE_AppDefined, "Block too small");
                CPLError(CE_Failure, CPLE_AppDefined, "/data/dem, band 1: IReadBlock failed: Block too small");
            }
        });
    }
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(capture.Failures(), "/data/dem, band 1: IReadBlock failed: Block too small.");
    for (int other = 0; other < 10; ++other) CPLError(CE_Failure, CPLE_AppDefined, "fault %d", other);
    const std::size_t others = 10 - (GdalErrorCapture::kKeptMessages - 1);
    EXPECT_NE(capture.Failures().find("fault 3; and " + std::to_string(others) + " other failures."),
              std::string::npos)
        << capture.Failures();
}

// Each capture hears its own thread; a thread of GDAL's reaches every capture
// that is active, and none that has ended.
TEST(GdalErrorCapture, OnlyActiveCapturesHearOtherThreads) {
    std::string afterwards;
    {
        GdalErrorCapture first;
        std::thread([&] {
            GdalErrorCapture second;
            CPLError(CE_Failure, CPLE_AppDefined, "of the second thread");
            afterwards = second.Failures();
        }).join();
        EXPECT_EQ(afterwards, "of the second thread.") << "a capture hears its own thread";
        EXPECT_EQ(first.Failures(), "") << "a thread with a capture of its own is not another's worker";
        ReportOnAnotherThread(CE_Failure, CPLE_AppDefined, "of a worker");
        EXPECT_EQ(first.Failures(), "of a worker.");
    }
    GdalErrorCapture later;
    EXPECT_EQ(later.Failures(), "") << "nothing is left over from an earlier capture";
}

}  // namespace
}  // namespace vel
