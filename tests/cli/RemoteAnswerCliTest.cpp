// `quarnet run` processing remotely against a server whose answer never
// ends: the run stops reading at the answer limit and fails with a message
// that names the server, rather than buffer without end.
#include <gtest/gtest.h>

#include "tests/support/RemoteTestSetup.h"
#include "tests/support/RunCommand.h"
#include "tests/support/StubHttpServer.h"
#include "tests/support/TempDir.h"

namespace quarnet::testing {
namespace {

TEST(RemoteAnswerCli, AnEndlessAnswerFailsTheRunNamingTheServer) {
    TempDir dir;
    RemoteTestSetup setup(dir.Path());
    StubHttpServer server;
    server.AnswerAs(StubBody::Endless);
    setup.tool.AddConnection({"stub", server.Url(), "", "ana", ""}, "tok.en.value");
    setup.ProcessRemotely(true, false);

    const auto run = RunCommand(setup.Environment() + " " + QUARNET_BIN_DIR + "/quarnet run --type Grid --in " +
                                ShellQuote(setup.input.string()) + " --out " +
                                ShellQuote((setup.workspace / "never").string()) + " --prj " +
                                ShellQuote(setup.prj.string()) + " </dev/null 2>&1");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("The job could not be sent to the server."), std::string::npos) << run.output;
    // The tool's own account of the answer, not words of the server's.
    EXPECT_NE(run.output.find("the answer of the server " + server.Url() +
                              " is too large: it holds more than 67108864 bytes"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("The server says:"), std::string::npos) << run.output;
    EXPECT_EQ(setup.History(), "") << "no job was recorded";
    EXPECT_EQ(server.Received().size(), 1u) << "the job was posted once";
}

}  // namespace
}  // namespace quarnet::testing
