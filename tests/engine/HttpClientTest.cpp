/*
 * Checks that send() answers no request on the spot: it stays pending until the next frame, when
 * the callback gets a failed response with an error text and the request's own tag, by which a
 * caller can tell answers apart.
 */
#include "EngineTest.h"
#include "engine/HttpClient.h"
#include <vector>

namespace {

class HttpClientTest : public test::EngineTest {};

TEST_F(HttpClientTest, EveryRequestFailsOnTheNextFrame) {
    std::vector<eng::HttpResponse> got;
    eng::HttpRequest req;
    req.url = "https://example.invalid/picture?access_token=secret";
    req.tag = "friend-7";
    eng::HttpClient::instance().send(req, [&](const eng::HttpResponse& r) { got.push_back(r); });
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(eng::HttpClient::instance().pending(), 1u);
    frames(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].succeeded);
    EXPECT_FALSE(got[0].error.empty());
    EXPECT_EQ(got[0].tag, "friend-7");
    EXPECT_EQ(eng::HttpClient::instance().pending(), 0u);
    // The query, which may carry a token, stays out of the log.
    EXPECT_TRUE(logged("https://example.invalid/picture"));
    EXPECT_FALSE(logged("secret"));
}

} // namespace
