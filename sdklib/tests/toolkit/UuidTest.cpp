// Object UUIDs: text forms against libuuid's parser and printer, the reading
// of texts that are not in a canonical form, order and hash; the UUID index
// of a document.
#include <uuid/uuid.h>

#include <set>

#include "ToolkitTest.h"
#include "Win32Rpc.h"
#include "ydfc/tools/ObjectUuid.h"
#include "ydhost/Document.h"
#include "ydhost/DocumentFile.h"

namespace toolkittest {
namespace {

using YDFC::Tools::DocumentUuidIndex;
using YDFC::Tools::kNullUuid;
using YDFC::Tools::ObjectUuid;

class UuidTest : public ToolkitTest {};

TEST_F(UuidTest, TextFormsAgreeWithLibuuid) {
  EXPECT_EQ(Utf8(kNullUuid.ToText()), "00000000-0000-0000-0000-000000000000");
  EXPECT_TRUE(kNullUuid.IsNull());
  for (int i = 0; i < 200; ++i) {
    ObjectUuid u;
    ASSERT_TRUE(u.Generate());
    EXPECT_FALSE(u.IsNull());
    char printed[37];
    uuid_unparse_lower(u.Bytes(), printed);
    EXPECT_EQ(Utf8(u.ToText()), printed);
    uuid_t parsed;
    ASSERT_EQ(uuid_parse(Utf8(u.ToText()).c_str(), parsed), 0);
    EXPECT_EQ(std::memcmp(parsed, u.Bytes(), 16), 0);
    // Upper case, braces, no dashes: the same bytes.
    char upper[37];
    uuid_unparse_upper(u.Bytes(), upper);
    std::string plain;
    for (char c : std::string(upper))
      if (c != '-') plain += c;
    for (const std::string& form : {std::string(upper), "{" + std::string(upper) + "}", plain, "{" + plain + "}"}) {
      ObjectUuid back;
      back.FromText(TXString(form));
      EXPECT_EQ(back, u) << form;
    }
  }
  ObjectUuid a, b;
  a.Generate();
  b.Generate();
  EXPECT_NE(a, b);
}

// A value whose generation fails keeps what it held.
TEST_F(UuidTest, AFailedGenerationLeavesTheValue) {
  ObjectUuid u;
  u.FromText(TXString("6eef7e80-90f8-11db-b606-0800200c9a66"));
  ydwin32::FailGuidCreation(true);
  const bool made = u.Generate();
  ydwin32::FailGuidCreation(false);
  EXPECT_FALSE(made);
  EXPECT_EQ(Utf8(u.ToText()), "6eef7e80-90f8-11db-b606-0800200c9a66");
  ASSERT_TRUE(u.Generate());
  EXPECT_NE(Utf8(u.ToText()), "6eef7e80-90f8-11db-b606-0800200c9a66");
  // A random identifier: version 4, variant 1.
  EXPECT_EQ(u.Bytes()[6] >> 4, 4);
  EXPECT_EQ(u.Bytes()[8] >> 6, 2);
}

// Any text is read nibble by nibble: dashes and braces skipped, other
// characters that are no digit counting as 0, at most 32 nibbles, the rest 0.
TEST_F(UuidTest, AnyTextIsReadNibbleByNibble) {
  struct Case {
    const char* text;
    const char* value;
  };
  const Case cases[] = {
      {"{6EEF7E80-90F8-11DB-B606-0800200C9A66}", "6eef7e80-90f8-11db-b606-0800200c9a66"},
      {"6eef7e8090f811dbb6060800200c9a66", "6eef7e80-90f8-11db-b606-0800200c9a66"},
      {"6eef7e8090f811dbb6060800200c9a66ff12", "6eef7e80-90f8-11db-b606-0800200c9a66"},  // the first 32
      {"6eef7e8090f811dbb6060800200c9a6", "6eef7e80-90f8-11db-b606-0800200c9a60"},      // odd: upper nibble only
      {"6eef7e80", "6eef7e80-0000-0000-0000-000000000000"},
      {"6eef7e80-90f8-11db-b606-0800200c9a6g", "6eef7e80-90f8-11db-b606-0800200c9a60"},  // no digit: 0
      {"6e ef", "6e0ef000-0000-0000-0000-000000000000"},
      {"--{}}{-", "00000000-0000-0000-0000-000000000000"},
      {"", "00000000-0000-0000-0000-000000000000"},
  };
  for (const Case& c : cases) {
    ObjectUuid u;
    u.Generate();  // whatever it held before does not count
    u.FromText(TXString(c.text));
    EXPECT_EQ(Utf8(u.ToText()), c.value) << c.text;
  }
}

TEST_F(UuidTest, OrderAndHash) {
  ObjectUuid low, high;
  low.FromText(TXString("7f000000000000000000000000000000"));
  high.FromText(TXString("80000000000000000000000000000000"));
  EXPECT_TRUE(low < high);  // bytes compare unsigned
  EXPECT_FALSE(high < low);
  EXPECT_FALSE(low < low);
  EXPECT_EQ(kNullUuid.Hash(), [] {
    uint64_t h = 17;
    for (int i = 0; i < 16; ++i) h *= 19;
    return h;
  }());
  ObjectUuid one;
  one.FromText(TXString("00000000000000000000000000000001"));
  EXPECT_EQ(one.Hash(), kNullUuid.Hash() + 1);
  std::set<ObjectUuid> ordered{high, low, one};
  EXPECT_EQ(*ordered.begin(), one);
  one.Clear();
  EXPECT_TRUE(one.IsNull());
}

// An object's identifier text leads back to the object, in either case;
// a text no object carries, or that of an object deleted, to none.
TEST_F(UuidTest, TheHostFindsAnObjectByItsIdentifier) {
  ydhost::Document& doc = host.Doc();
  KDObjectHandle kept = ydhost::Document::HandleOf(doc.NewObject(5).id);
  KDObjectHandle gone = ydhost::Document::HandleOf(doc.NewObject(5).id);
  TXString keptText, goneText;
  gSDK->GetObjectUUID(kept, keptText);
  gSDK->GetObjectUUID(gone, goneText);
  ASSERT_FALSE(keptText.IsEmpty());
  gSDK->DeleteObject(gone, false);
  std::string lower = Utf8(keptText);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  const struct {
    std::string text;
    KDObjectHandle found;
  } rows[] = {
      {Utf8(keptText), kept},
      {lower, kept},
      {Utf8(goneText), nullptr},
      {"{00000000-0000-0000-0000-000000000000}", nullptr},
      {"", nullptr},
      {"kept", nullptr},
  };
  for (const auto& r : rows) EXPECT_EQ(gSDK->GetObjectByUUID(TXString(r.text)), r.found) << r.text;
}

TEST_F(UuidTest, IndexOfTheActiveDocument) {
  ydhost::Document& doc = host.Doc();
  std::vector<std::string> uuids;
  for (int i = 0; i < 5; ++i) {
    ydhost::Object& o = doc.NewObject(5);  // rectangles on the active layer
    TXString text;
    gSDK->GetObjectUuid(ydhost::Document::HandleOf(o.id), text);
    uuids.push_back(Utf8(text));
  }
  ydhost::DocumentFile(host).path = u"/projects/Site Plan.ydd";
  const size_t walks = host.Log().Count("ISDK::ForEachObjectFn");
  DocumentUuidIndex index;
  // One walk of the host's traversal with a function object.
  EXPECT_EQ(host.Log().Count("ISDK::ForEachObjectFn"), walks + 1);
  EXPECT_EQ(ydhost::DocumentFile(host).bulkReadSwitches, 2);  // on around the walk, then off
  EXPECT_FALSE(ydhost::DocumentFile(host).bulkRead);
  for (const std::string& u : uuids) {
    EXPECT_TRUE(index.Contains(TXString(u))) << u;
    std::string bare;
    for (char c : u)
      if (c != '-' && c != '{' && c != '}') bare += c;
    EXPECT_TRUE(index.Contains(TXString(bare))) << bare;
  }
  ObjectUuid fresh;
  fresh.Generate();
  EXPECT_FALSE(index.Contains(fresh.ToText()));
  index.Insert(fresh.ToText());
  EXPECT_TRUE(index.Contains(fresh.ToText()));
  index.Erase(TXString(uuids[0]));
  EXPECT_FALSE(index.Contains(TXString(uuids[0])));
  // A text that is no UUID stands for the value it reads as.
  EXPECT_FALSE(index.Contains(TXString("not a uuid")));
  index.Insert(TXString("not a uuid"));
  EXPECT_TRUE(index.Contains(TXString("not a uuid")));
  EXPECT_TRUE(index.Contains(TXString("0000a0000d")));

  EXPECT_TRUE(index.IsActiveDocument());
  ydhost::DocumentFile(host).path = u"/PROJECTS/site plan.YDD";
  EXPECT_TRUE(index.IsActiveDocument());  // only the case differs
  ydhost::DocumentFile(host).path = u"/projects/Other.ydd";
  EXPECT_FALSE(index.IsActiveDocument());
}

}  // namespace
}  // namespace toolkittest
