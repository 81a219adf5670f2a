#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "backend/BackendFolder.h"
#include "backend/BackendServer.h"
#include "platform/net/HttpClient.h"
#include "support/EngineFixture.h"

namespace {

class BackendServerTest : public engine_test::EngineFixture {
 protected:
  std::shared_ptr<engine::HttpRequest> Fetch(const std::string& path) {
    auto request = engine::HttpClient::Get(served.url() + path);
    for (int i = 0; i < 2000 && !request->isDone(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Step();
    }
    return request;
  }
  backend_test::BackendFolder served;
};

TEST_F(BackendServerTest, ServesFilesWithTheirTypesAndRefusesWhatLeavesTheFolder) {
  served.Write("config.json", "{\"a\":1}");
  served.Write("cloud/MoreGames.plist", "<plist/>");
  served.Write("cloud/MoreGames/Sea Gull.png", "png");
  std::ofstream(served.outside() / "secret.txt") << "not served";
  std::filesystem::create_symlink(served.outside() / "secret.txt", served.served() / "link.txt");
  struct Case {
    std::string path;
    int status;
    std::string body;
    std::string type;
  };
  std::vector<Case> cases = {
      {"/config.json", 200, "{\"a\":1}", "application/json"},
      {"/cloud/MoreGames.plist", 200, "<plist/>", "application/xml"},
      {"/cloud/MoreGames/Sea%20Gull.png", 200, "png", "image/png"},
      {"/missing.json", 404, "", ""},
      {"/cloud", 404, "", ""},
      {"/../secret.txt", 400, "", ""},
      {"/cloud/%2e%2e/%2e%2e/secret.txt", 400, "", ""},
      {"/cloud/..%2f..%2fsecret.txt", 400, "", ""},
      {"/%2Fetc%2Fpasswd", 400, "", ""},
      {"//etc/passwd", 400, "", ""},
      {"/cloud%5C..%5Csecret.txt", 400, "", ""},
      {"/link.txt", 403, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto request = Fetch(c.path);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->status(), c.status) << request->error();
    if (c.status == 200) {
      EXPECT_EQ(request->text(), c.body);
      EXPECT_EQ(request->contentType(), c.type);
    } else {
      EXPECT_EQ(request->text().find("not served"), std::string::npos);
    }
  }
}

TEST(BackendServerStartTest, RefusesARootThatIsNotAFolder) {
  backend::BackendServer server("/nonexistent/brine/root");
  EXPECT_EQ(server.Start(), -1);
  EXPECT_FALSE(server.isRunning());
}

TEST(BackendServerStartTest, ListensOnLoopbackByDefault) {
  backend_test::BackendFolder served;
  EXPECT_GT(served.port(), 0);
  EXPECT_EQ(served.url().rfind("http://127.0.0.1:", 0), 0u);
}

}  // namespace
