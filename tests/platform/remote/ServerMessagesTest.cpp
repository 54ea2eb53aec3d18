#include "platform/remote/ServerMessages.h"

#include <gtest/gtest.h>

#include "platform/remote/HttpClient.h"
#include "platform/remote/ServerStatus.h"
#include "platform/remote/SlurmAnswer.h"

namespace zandrel::remote {
namespace {

// A connection with a wrong address (nothing listens on its port) is told
// as that, with the address, and not as a server whose scheduler is down:
// the user has their own address to check before asking anyone.
TEST(ServerMessages, AnAddressNothingAnswersAtIsToldAsSuch) {
    HttpRequest request;
    request.url = "http://127.0.0.1:1/slurm/v0.0.38/jobs";
    const HttpReply reply = HttpClient({5, 5, 5}).Send(request);
    ASSERT_EQ(reply.fault, TransportFault::NotListening) << reply.faultText;
    const SlurmAnswer answer = ReadSlurmAnswer(reply, "");
    EXPECT_EQ(answer.reason, "nothing answered at http://127.0.0.1:1: check the server's address and port");

    const auto [first, second] = ServerErrorText(answer.status);
    EXPECT_EQ(first.find("The server is not running"), std::string::npos) << first;
    EXPECT_NE(first.find("Nothing answered at the server's address"), std::string::npos) << first;
    EXPECT_NE(second.find("Check the server address of the connection"), std::string::npos) << second;
}

}  // namespace
}  // namespace zandrel::remote
