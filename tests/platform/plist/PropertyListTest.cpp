/*
 * Feeds property list text to PropertyList::Parse() and checks both outcomes. One test reads a
 * sample document back through Find() and the typed getters, and also asks values for a type they
 * do not have. The other goes through a table of broken documents, where Parse() must return no
 * value and leave a reason with a line number in the error string, and ends with a file that
 * cannot be read.
 */
#include <gtest/gtest.h>

#include "platform/plist/PropertyList.h"

namespace {

TEST(PropertyListTest, SampleWithEveryTypeReadsBack) {
  const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>data</key>
  <array>
    <dict>
      <key>name</key><string>Sea &amp; Sky</string>
      <key>googlePackageName</key><string>com.example.sea</string>
    </dict>
  </array>
  <key>count</key><integer> -42 </integer>
  <key>ratio</key><real>2.5</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>blob</key><data>
    SGVs
    bG8=
  </data>
  <key>when</key><date>2011-07-28T12:00:00Z</date>
  <key>empty</key><string/>
</dict>
</plist>)";
  std::string error;
  std::optional<engine::PlistValue> root = engine::PropertyList::Parse(text, &error);
  ASSERT_TRUE(root) << error;
  ASSERT_TRUE(root->isDictionary());
  // Keys come back in document order, not sorted.
  EXPECT_EQ(root->keys(), (std::vector<std::string>{"data", "count", "ratio", "on", "off", "blob",
                                                    "when", "empty"}));
  const engine::PlistValue* data = root->Find("data");
  // Find() answers null for an absent key, so the pointer is tested first; a failure ends the test
  // before items()[0] is read.
  ASSERT_TRUE(data && data->isArray() && data->size() == 1);
  EXPECT_EQ(data->items()[0].Find("name")->AsString(), "Sea & Sky");
  EXPECT_EQ(data->items()[0].Find("appleId"), nullptr);
  // The element holds " -42 ", so spaces round a number must be accepted.
  EXPECT_EQ(root->Find("count")->AsInteger(), -42);
  EXPECT_DOUBLE_EQ(root->Find("ratio")->AsReal(), 2.5);
  EXPECT_TRUE(root->Find("on")->AsBoolean());
  EXPECT_FALSE(root->Find("off")->AsBoolean());
  const std::vector<uint8_t>& blob = root->Find("blob")->AsData();
  // The base64 text is split over two lines, SGVs giving "Hel" and bG8= giving "lo", so whitespace
  // inside it must be skipped.
  EXPECT_EQ(std::string(blob.begin(), blob.end()), "Hello");
  // Seconds since the start of 1970 in UTC: 15183 days * 86400, plus 43200 for noon.
  EXPECT_EQ(root->Find("when")->AsDateSeconds(), 1311854400);
  EXPECT_EQ(root->Find("when")->AsString(), "2011-07-28T12:00:00Z");
  EXPECT_TRUE(root->Find("empty")->isString());
  // Reads of the wrong kind answer empty, not garbage.
  EXPECT_EQ(root->Find("count")->AsString(), "");
  EXPECT_EQ(root->Find("on")->AsInteger(), 0);
}

TEST(PropertyListTest, MalformedInputFailsWithAReason) {
  struct Case {
    std::string text;
    std::string errorPart;
  };
  // The tags balance, so the text is well-formed XML and only its depth of 200 can be the reason
  // for refusal.
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "<array>";
  for (int i = 0; i < 200; ++i) deep += "</array>";
  // The first two fail as XML; the others are well-formed but break a plist rule.
  // 99999999999999999999 is above the 64-bit maximum of 9223372036854775807 and must be refused,
  // not wrapped or clamped.
  std::vector<Case> cases = {
      {"", "XML error"},
      {"<plist version=\"1.0\"><dict>", "XML error"},
      {"<root/>", "no <plist> element"},
      {"<plist version=\"2.0\"><dict/></plist>", "unsupported plist version"},
      {"<plist version=\"1.0\"></plist>", "holds no value"},
      {"<plist version=\"1.0\"><dict/><dict/></plist>", "more than one value"},
      {"<plist version=\"1.0\"><dict><key>a</key></dict></plist>", "key \"a\" has no value"},
      {"<plist version=\"1.0\"><dict><string>x</string></dict></plist>", "expects <key>"},
      {"<plist version=\"1.0\"><integer>12x</integer></plist>", "not a 64-bit integer"},
      {"<plist version=\"1.0\"><integer>99999999999999999999</integer></plist>",
       "not a 64-bit integer"},
      {"<plist version=\"1.0\"><real>abc</real></plist>", "not a number"},
      {"<plist version=\"1.0\"><data>@@@</data></plist>", "not valid base64"},
      {"<plist version=\"1.0\"><date>yesterday</date></plist>", "<date>"},
      {"<plist version=\"1.0\"><set/></plist>", "unknown element <set>"},
      {"<plist version=\"1.0\">" + deep + "</plist>", "nested too deeply"},
  };
  for (const Case& c : cases) {
    // Cut to 80 characters because the deeply nested text runs to over 3000.
    SCOPED_TRACE(c.text.substr(0, 80));
    std::string error;
    EXPECT_FALSE(engine::PropertyList::Parse(c.text, &error).has_value());
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    EXPECT_NE(error.find("(line "), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(engine::PropertyList::ParseFile("/nonexistent/MoreGames.plist", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
