// The HTTP/HTTPs runner against the loopback HTTP server of the tests.
#include "LoopbackHttpServer.h"
#include "RunnerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace runnertest;
using namespace std::chrono_literals;

namespace {

CSnNodeCfg HttpCheck(const testsupport::LoopbackHttpServer& server, const std::string& path) {
    CSnNodeCfg check = MakeCheck(kTypeHttp);
    check.Function.ParamServer = "127.0.0.1:" + std::to_string(server.Port());
    check.Function.Param1 = path;
    return check;
}

void MatchContent(CSnNodeCfg& check, const std::string& text) {
    check.Function.ParamByteCodes = "0x1x000";
    check.Function.Param2 = text;
}

} // namespace

TEST(HttpRunner, StatusDecidesWithoutContentMatch) {
    testsupport::LoopbackHttpServer server;
    const std::string page = "<html><body>All systems go</body></html>";
    server.SetPage("/status", page);
    server.SetPage("/broken", "<html>oops</html>", 500);
    const RunContext context = Context();

    const CheckOutcome ok = RunCheck(HttpCheck(server, "/status"), context);
    ASSERT_EQ(ok.kind, CheckOutcome::Kind::Success) << Describe(ok);
    EXPECT_EQ(ok.Response.Str(), "HTTP 200 OK (" + std::to_string(page.size()) + " bytes)");
    EXPECT_TRUE(ok.Data.EndsWith(" ms")) << ok.Data.Str();
    EXPECT_EQ(ok.Comment.Str(), "GET " + server.BaseUrl() + "status");

    EXPECT_EQ(RunCheck(HttpCheck(server, "/nowhere"), context).Response.Str(), "HTTP 404 Not Found");
    const CheckOutcome failing = RunCheck(HttpCheck(server, "broken"), context); // no leading "/"
    EXPECT_EQ(failing.kind, CheckOutcome::Kind::Error) << Describe(failing);
    EXPECT_EQ(failing.Response.Str(), "HTTP 500 Internal Server Error");
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/status", "/nowhere", "/broken"}));
}

TEST(HttpRunner, AcceptedStatusCodesFollowTheRule) {
    testsupport::LoopbackHttpServer server;
    server.SetPage("/page", "hello");
    const RunContext context = Context();
    CSnNodeCfg check = HttpCheck(server, "/nowhere");
    check.Function.Param3 = "200, 404";
    EXPECT_EQ(RunCheck(check, context).kind, CheckOutcome::Kind::Success);
    check.Function.Param3 = "400-403;405-599";
    EXPECT_EQ(RunCheck(check, context).kind, CheckOutcome::Kind::Error);
    check = HttpCheck(server, "/page");
    check.Function.Param3 = "404";
    EXPECT_EQ(RunCheck(check, context).kind, CheckOutcome::Kind::Error);
    check.Function.Param3 = "2xx";
    EXPECT_EQ(Describe(RunCheck(check, context)), "Uncertain: The accepted status codes '2xx' are not valid [] {}");
    check.Function.Param3 = "300-200";
    EXPECT_EQ(RunCheck(check, context).kind, CheckOutcome::Kind::Uncertain);
}

TEST(HttpRunner, PageContentMustMatchWhenAsked) {
    testsupport::LoopbackHttpServer server;
    server.SetPage("/", "<html><body>Status: <b>ALL GREEN</b></body></html>");
    server.SetPage("/error", "<html>Database ERROR</html>", 500);
    const RunContext context = Context();

    CSnNodeCfg check = HttpCheck(server, "");
    MatchContent(check, "all green");
    const CheckOutcome found = RunCheck(check, context);
    ASSERT_EQ(found.kind, CheckOutcome::Kind::Success) << Describe(found);
    EXPECT_EQ(found.Response.Str(), "HTTP 200 OK, page contains 'all green'");

    MatchContent(check, "all red");
    const CheckOutcome absent = RunCheck(check, context);
    ASSERT_EQ(absent.kind, CheckOutcome::Kind::Error) << Describe(absent);
    EXPECT_EQ(absent.Response.Str(), "HTTP 200 OK, page does not contain 'all red'");

    // A failing status is an error even when the text is on the error page.
    check = HttpCheck(server, "/error");
    MatchContent(check, "Database");
    EXPECT_EQ(Describe(RunCheck(check, context)).rfind("Error: HTTP 500 Internal Server Error [", 0), 0u);

    MatchContent(check, "");
    EXPECT_EQ(RunCheck(check, context).kind, CheckOutcome::Kind::Uncertain);

    // A page far larger than any buffer, the text only at its very end.
    server.SetPage("/large", std::string(6u << 20, 'x') + "End Of Report");
    check = HttpCheck(server, "/large");
    MatchContent(check, "end of report");
    const CheckOutcome large = RunCheck(check, context);
    EXPECT_EQ(large.kind, CheckOutcome::Kind::Success) << Describe(large);
}

TEST(HttpRunner, SlowServerRunsIntoTheTimeout) {
    testsupport::LoopbackHttpServer server;
    testsupport::LoopbackHttpServer::Route slow;
    slow.body = "late";
    slow.delay = 20s;
    server.SetRoute("/slow", slow);
    CSnNodeCfg check = HttpCheck(server, "/slow");
    check.Function.Param5 = "1"; // seconds
    const RunContext context = Context();
    const auto start = std::chrono::steady_clock::now();
    const CheckOutcome outcome = RunCheck(check, context);
    const double took = SecondsSince(start);
    ASSERT_EQ(outcome.kind, CheckOutcome::Kind::Error) << Describe(outcome);
    EXPECT_EQ(outcome.Response.Str(), "No answer from " + server.BaseUrl() + "slow within 1000 ms");
    EXPECT_GE(took, 0.9);
    EXPECT_LT(took, 10.0);

    // The engine's stop ends the wait long before the time-out.
    check.Function.Param5 = "60";
    const auto [stopped, tookToStop] = RunStoppedAfter(check, 300ms);
    EXPECT_EQ(stopped, "Uncertain: Check cancelled: the engine is stopping");
    EXPECT_LT(tookToStop, 10.0);
}

TEST(HttpRunner, UrlPartsAndUnreachableServers) {
    testsupport::LoopbackHttpServer server;
    server.SetPage("/app/health?full=1", "ok");
    const RunContext context = Context(5s);

    // A URL typed whole into the host field, with the rest of the path in Param1.
    CSnNodeCfg check = MakeCheck(kTypeHttp);
    check.Function.ParamServer = "HTTP://127.0.0.1:" + std::to_string(server.Port()) + "/app/";
    check.Function.Param1 = "/health?full=1";
    const CheckOutcome typed = RunCheck(check, context);
    EXPECT_EQ(typed.kind, CheckOutcome::Kind::Success) << Describe(typed);
    EXPECT_EQ(server.Requests().back(), "/app/health?full=1");

    check.Function.ParamServer = "";
    EXPECT_EQ(RunCheck(check, context).Response.Str(), "No URL configured");

    // Nothing listens here any more.
    int port = 0;
    {
        testsupport::LoopbackHttpServer gone;
        port = gone.Port();
    }
    check.Function.ParamServer = "127.0.0.1:" + std::to_string(port);
    const CheckOutcome refused = RunCheck(check, context);
    EXPECT_EQ(refused.kind, CheckOutcome::Kind::Error) << Describe(refused);
    EXPECT_EQ(refused.Comment.Str(), "GET http://127.0.0.1:" + std::to_string(port) + "/health?full=1");

    // A URL that cannot be parsed is the configuration's fault, not the server's.
    check.Function.ParamServer = "127.0.0.1:" + std::to_string(port) + ":x";
    const CheckOutcome malformed = RunCheck(check, context);
    EXPECT_EQ(malformed.kind, CheckOutcome::Kind::Uncertain) << Describe(malformed);
    EXPECT_EQ(malformed.Response.Str().rfind("The URL 'http://127.0.0.1:" + std::to_string(port) + ":x/health?full=1' is not valid: ", 0), 0u)
        << malformed.Response.Str();
}

TEST(HttpRunner, ProxyOfTheCheckCarriesTheRequest) {
    // The loopback server plays the proxy: it gets the whole URL as the request path.
    testsupport::LoopbackHttpServer proxy;
    proxy.SetPage("http://intranet.invalid/portal", "portal up");
    CSnNodeCfg check = MakeCheck(kTypeHttp);
    check.Function.ParamServer = "intranet.invalid";
    check.Function.Param1 = "/portal";
    check.Function.ParamByteCodes = "0x1x010";
    check.Function.Param2 = "PORTAL UP";
    check.Function.Param4 = "127.0.0.1:" + std::to_string(proxy.Port());
    const RunContext context = Context(5s);
    const CheckOutcome outcome = RunCheck(check, context);
    EXPECT_EQ(outcome.kind, CheckOutcome::Kind::Success) << Describe(outcome);
    EXPECT_EQ(proxy.Requests(), (std::vector<std::string>{"http://intranet.invalid/portal"}));
}

TEST(HttpRunner, RedirectsFollowedOrJudgedAsTheyCome) {
    testsupport::LoopbackHttpServer server;
    testsupport::LoopbackHttpServer::Route moved;
    moved.status = 302;
    moved.headers = "Location: /new-home\r\n";
    server.SetRoute("/old-home", moved);
    server.SetPage("/new-home", "welcome home");
    const RunContext context = Context();

    CSnNodeCfg check = HttpCheck(server, "/old-home");
    MatchContent(check, "Welcome");
    const CheckOutcome followed = RunCheck(check, context);
    ASSERT_EQ(followed.kind, CheckOutcome::Kind::Success) << Describe(followed);
    EXPECT_EQ(followed.Comment.Str(),
              "GET " + server.BaseUrl() + "old-home, redirected to " + server.BaseUrl() + "new-home");

    // Not followed: the redirect itself is the answer, judged by the status rule.
    check = HttpCheck(server, "/old-home");
    check.Function.ParamByteCodes = "0x0x0000";
    const CheckOutcome kept = RunCheck(check, context);
    EXPECT_EQ(kept.kind, CheckOutcome::Kind::Success) << Describe(kept);
    EXPECT_EQ(kept.Response.Str().rfind("HTTP 302 Found", 0), 0u) << kept.Response.Str();
    check.Function.Param3 = "200";
    EXPECT_EQ(RunCheck(check, context).kind, CheckOutcome::Kind::Error);
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/old-home", "/new-home", "/old-home", "/old-home"}));

    // A loop of redirects ends.
    testsupport::LoopbackHttpServer::Route loop;
    loop.status = 302;
    loop.headers = "Location: /loop\r\n";
    server.SetRoute("/loop", loop);
    EXPECT_EQ(Describe(RunCheck(HttpCheck(server, "/loop"), context)).rfind("Error: Too many redirects from " + server.BaseUrl() + "loop [", 0), 0u);

    // A redirect to where nothing listens: the failure names the URL that failed.
    const std::string dead = "http://127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort()) + "/moved";
    moved.headers = "Location: " + dead + "\r\n";
    server.SetRoute("/away", moved);
    const CheckOutcome away = RunCheck(HttpCheck(server, "/away"), context);
    ASSERT_EQ(away.kind, CheckOutcome::Kind::Error) << Describe(away);
    EXPECT_EQ(away.Response.Str().rfind(dead + ": ", 0), 0u) << away.Response.Str();
    EXPECT_EQ(away.Comment.Str(), "GET " + server.BaseUrl() + "away, redirected to " + dead);
}

TEST(HttpRunner, WebsiteAccountAnswersTheChallenge) {
    testsupport::LoopbackHttpServer server;
    testsupport::LoopbackHttpServer::Route locked;
    locked.status = 401;
    locked.headers = "WWW-Authenticate: Basic realm=\"monitoring\"\r\n";
    server.SetRoute("/private", locked);
    CSnNodeCfg check = HttpCheck(server, "/private");
    check.Function.ParamByteCodes = "0x0x100";
    check.Function.ParamLogin = "monitor";
    check.Function.ParamPassword = CQvcString::Scramble("s3cret");
    const CheckOutcome outcome = RunCheck(check, Context());
    // This server never lets anyone in; what matters is what the second request carried.
    EXPECT_EQ(outcome.kind, CheckOutcome::Kind::Error);
    EXPECT_EQ(outcome.Response.Str(), "HTTP 401 Unauthorized");
    const std::vector<std::string> heads = server.RequestHeads();
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[0].find("Authorization:"), std::string::npos);
    EXPECT_NE(heads[1].find("Authorization: Basic bW9uaXRvcjpzM2NyZXQ="), std::string::npos) << heads[1];

    // Without the option the account is not used.
    server.ClearRequests();
    check.Function.ParamByteCodes = "0x0x000";
    RunCheck(check, Context());
    ASSERT_EQ(server.RequestHeads().size(), 1u);
    EXPECT_EQ(server.RequestHeads()[0].find("Authorization:"), std::string::npos);
}
