// rendersetup loaded by the host stand-in: the document's three preference
// blocks made with their defaults, upgraded from older versions or left
// alone when short, the slots and the Lumatrace record the routines
// exchange, the free option handles, and the two dialogs driven by a
// scripted user.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "HostRoutines.h"
#include "ToolSessionFixture.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace {

using namespace YDFC::ExtensionSupport;
using ydhost::Document;

// Each tag is four ASCII characters with the first in the high byte: 0x7264676C is 'rdgl',
// 0x72647277 is 'rdrw' and 0x7264686C is 'rdhl'.
constexpr int32_t kGL = 0x7264676C, kLU = 0x72647277, kHL = 0x7264686C;

// The record passed by pointer in slot 0 of the Lumatrace routines. It mirrors the block from
// offset 86 on: b is 86 to 91, s the five shorts from 92 to 100, f16 is 102 and f17 is 103. Its
// shorts are in machine order, the block's are big-endian.
struct LuRecord {
  uint8_t b[6];
  int16_t s[5];
  uint8_t f16, f17;
};
// The routines fill the record through a bare pointer, and a test compares it with memcmp, so
// padding between the fields would break both.
static_assert(sizeof(LuRecord) == 18);

// Shorts in the blocks have the high byte first, so bytes FF FD read as 0xFFFD. The caller has to
// check the size first, as the index is not tested.
uint16_t BE(const std::vector<uint8_t>& b, size_t at) { return uint16_t((b[at] << 8) | b[at + 1]); }
void PutBE(uint8_t* b, size_t at, uint16_t v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}
// For the crease angle at 98 of the OpenGL block, which is stored low byte first, unlike the other
// shorts there.
uint16_t LE16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

class RendersetupTest : public ToolSessionTest {
 protected:
  void SetUp() override {
    ToolSessionTest::SetUp();
    Run("load rendersetup");
  }
  // Calls a function with the records as they are; true when it ran.
  bool Call(const char* name, YDPluginLibraryArgTable& table) {
    ydhost::ModuleScope asHost(host, nullptr);
    // Widens byte by byte, which is right for plain ASCII routine names only.
    std::u16string wide(name, name + std::strlen(name));
    return ydhost::Extensions::Of(host).CallFunction(wide, table.GetData());
  }
  // Views the table's data as an array of records and returns a reference, so a test can fill a
  // slot before the call and read it after.
  PluginLibraryValueRecord& Slot(YDPluginLibraryArgTable& t, int k) {
    return static_cast<PluginLibraryValueRecord*>(t.GetData())[k];
  }
  KDObjectHandle Header() { return Document::HandleOf(host.Doc().Header()); }
  // Gives null when the header has no block of the tag, which the tests use to show that nothing
  // was attached.
  KDObjectHandle Find(int32_t tag) {
    ydhost::ModuleScope asHost(host, nullptr);
    return (*host.SDK().Get<YDFC::SDKOps::FindAttachedData>())(Header(), tag);
  }
  // Copies the block, so that a snapshot taken before a call can be compared with the state after
  // it. The size is the host's and includes the 84 bytes in front of the version.
  static std::vector<uint8_t> Bytes(KDObjectHandle h, ydhost::Host& host) {
    ydhost::ModuleScope asHost(host, nullptr);
    size_t size = 0;
    host.Routines().Get<YDFC::Routines::Info::GetHandleSize>()(reinterpret_cast<JDHandle>(h), &size);
    // A handle points to the pointer to the data, hence the double indirection.
    const auto* p = *reinterpret_cast<uint8_t**>(h);
    return std::vector<uint8_t>(p, p + size);
  }
  // A missing block gives an empty vector, so tests assert the size before they index into it.
  std::vector<uint8_t> Block(int32_t tag) {
    KDObjectHandle h = Find(tag);
    return h ? Bytes(h, host) : std::vector<uint8_t>();
  }
  // The document's block of the tag goes (as when another document is open).
  void Clear(int32_t tag) {
    ydhost::ModuleScope asHost(host, nullptr);
    // Looks the tag up again after each deletion, so that several blocks of one tag all go.
    while (KDObjectHandle h = (*host.SDK().Get<YDFC::SDKOps::FindAttachedData>())(Header(), tag))
      (*host.SDK().Get<YDFC::SDKOps::DeleteAttachedData>())(h, Header());
  }
  // A block of a document written by an older version.
  uint8_t* Plant(int32_t tag, size_t size, uint16_t version) {
    // The size counts the 84-byte header, which stays as the host wrote it; the rest is zeroed and
    // the version put at 84, so size must be at least 86. The returned pointer is for filling in
    // the fields before a routine runs, because an upgrade may resize or delete the block.
    ydhost::ModuleScope asHost(host, nullptr);
    KDObjectHandle h = (*host.SDK().Get<YDFC::SDKOps::CreateAttachedData>())(Header(), tag, size);
    auto* b = *reinterpret_cast<uint8_t**>(h);
    std::memset(b + 84, 0, size - 84);
    PutBE(b, 84, version);
    return b;
  }
  // Keeps the first text of each error alert in the order shown; alerts of other kinds are passed
  // over.
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const auto& a : ydhost::UIModel::Of(host).Alerts())
      if (a.kind == "error") out.push_back(ydhost::ToUtf8(a.texts.at(0)));
    return out;
  }

};

TEST_F(RendersetupTest, ADocumentWithoutBlocksGetsAllThreeWithTheDefaults) {
  YDPluginLibraryArgTable gl, hl, lu;
  LuRecord record{};
  // The Lumatrace routine takes its record from here, while the other two put their values
  // straight into the slots.
  Slot(lu, 0).value.pointer = &record;
  ASSERT_TRUE(Call("RetrieveOpenGLPrefs", gl));
  ASSERT_TRUE(Call("RetrieveHLPrefs", hl));
  ASSERT_TRUE(Call("RetrieveCustomLUPrefs", lu));

  const std::vector<uint8_t> g = Block(kGL), r = Block(kLU), h = Block(kHL);
  // The sizes are the 84-byte header plus 20 bytes for OpenGL and Lumatrace, and plus 18 for
  // hidden line.
  ASSERT_EQ(g.size(), 104u);
  ASSERT_EQ(r.size(), 104u);
  ASSERT_EQ(h.size(), 102u);
  EXPECT_EQ(BE(g, 84), 8);
  EXPECT_EQ(g[86], 1);
  EXPECT_EQ(BE(g, 88), 1);
  EXPECT_EQ(g[90], 1);
  EXPECT_EQ(g[91], 0);
  EXPECT_EQ(g[92], 0);
  EXPECT_EQ(BE(g, 94), 1);
  EXPECT_EQ(g[96], 1);
  EXPECT_EQ(LE16(g, 98), 70);
  EXPECT_EQ(g[100] | g[101] << 8 | g[102] << 16 | g[103] << 24, 1);
  const std::vector<uint8_t> expectLu = {4, 1, 1, 1, 1, 1, 0, 0, 3, 0, 2, 0, 64, 0, 3, 0, 3, 1, 0};
  EXPECT_EQ(BE(r, 84), 4);
  // The five switches at 86 to 90 start on; the one at 91, dithering, starts off.
  for (size_t i = 86; i <= 91; ++i) EXPECT_EQ(r[i], i <= 90 ? 1 : 0) << i;
  EXPECT_EQ(BE(r, 92), 3);
  EXPECT_EQ(BE(r, 94), 2);
  EXPECT_EQ(BE(r, 96), 64);
  EXPECT_EQ(BE(r, 98), 3);
  EXPECT_EQ(BE(r, 100), 3);
  EXPECT_EQ(r[102], 1);
  EXPECT_EQ(r[103], 0);
  // Hidden line from the host's preferences: the angle 30 as a reversed
  // double, line style 2, shade factor 3, switches 47, 144, 280, 281.
  EXPECT_EQ(BE(h, 84), 4);
  double angle;
  uint8_t reversed[8];
  // The double fills 86 to 93 with its high byte first. Index 93 - i turns it round: h[93] becomes
  // byte 0 and h[86] byte 7, the order a little-endian machine needs for the memcpy.
  for (int i = 0; i < 8; ++i) reversed[i] = h[size_t(93 - i)];
  std::memcpy(&angle, reversed, 8);
  EXPECT_EQ(angle, 30.0);
  EXPECT_EQ(BE(h, 94), 2);
  EXPECT_EQ(BE(h, 96), 3);
  EXPECT_EQ(h[98], 1);
  EXPECT_EQ(h[99], 1);
  EXPECT_EQ(h[100], 1);
  EXPECT_EQ(h[101], 0);

  // What the routines read from them.
  EXPECT_TRUE(Slot(gl, 0).value.boolean);
  // Slots and offsets run in the same order but with gaps: slot 1 is 88, 3 to 6 are 90 to 93, 7 is
  // 94, 9 is 96, 10 is 98 and 11 is 100.
  EXPECT_EQ(Slot(gl, 1).value.shortValue, 1);
  EXPECT_TRUE(Slot(gl, 3).value.boolean);
  EXPECT_FALSE(Slot(gl, 4).value.boolean);
  EXPECT_FALSE(Slot(gl, 5).value.boolean);
  EXPECT_EQ(Slot(gl, 7).value.shortValue, 1);
  EXPECT_TRUE(Slot(gl, 9).value.boolean);
  EXPECT_EQ(Slot(gl, 10).value.shortValue, 70);
  EXPECT_EQ(Slot(gl, 11).value.shortValue, 1);
  EXPECT_EQ(Slot(gl, 2).type, 0);  // slots 2 and 8 are not touched
  EXPECT_EQ(Slot(gl, 8).type, 0);
  EXPECT_EQ(Slot(hl, 0).value.real, 30.0);
  EXPECT_EQ(Slot(hl, 1).value.shortValue, 2);
  EXPECT_EQ(Slot(hl, 2).value.shortValue, 3);
  EXPECT_TRUE(Slot(hl, 3).value.boolean);
  EXPECT_FALSE(Slot(hl, 6).value.boolean);
  EXPECT_EQ(record.b[0], 1);
  EXPECT_EQ(record.b[5], 0);
  EXPECT_EQ(record.s[0], 3);
  EXPECT_EQ(record.s[1], 2);
  EXPECT_EQ(record.s[2], 64);
  EXPECT_EQ(record.f16, 1);
  EXPECT_EQ(record.f17, 0);

  // The blocks are made once.
  ASSERT_TRUE(Call("RetrieveOpenGLPrefs", gl));
  EXPECT_EQ(Find(kGL), Find(kGL));
  // Counted in the header's own list, because a lookup by tag returns one block even if a second
  // had been added.
  size_t blocks = 0;
  for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().Header(), ydhost::ListKind::Aux))
    if (host.Doc().Find(id)->type == ydhost::kDataNode && host.Doc().Find(id)->tag == uint32_t(kGL)) ++blocks;
  EXPECT_EQ(blocks, 1u);
}

// Old blocks: kept fields, new fields, the version they end with.
TEST_F(RendersetupTest, OldOpenGLBlocksAreUpgradedOrReplaced) {
  // What a planted version has to turn into. With replaced set, the old block is deleted and a new
  // one holds the defaults; otherwise the at fields tell which planted values survive. Versions 4,
  // 5 and 7 keep 90 to 94, while 2 and 3 keep only 86 and 88 and get defaults for the rest.
  struct Case {
    uint16_t version;
    bool replaced;
    uint8_t at90, at91, at92, at93;
    uint16_t at94;
  };
  // Fields 90 to 94 planted as 0, 1, 1, 1, 3.
  for (const Case& c : {Case{7, false, 0, 1, 1, 1, 3}, Case{5, false, 0, 1, 1, 1, 3}, Case{4, false, 0, 1, 1, 1, 3},
                        Case{3, false, 1, 0, 0, 0, 1}, Case{2, false, 1, 0, 0, 0, 1}, Case{1, true, 1, 0, 0, 0, 1},
                        Case{0, true, 1, 0, 0, 0, 1}}) {
    SCOPED_TRACE(c.version);
    Clear(kGL);
    // 96 bytes end right after the short at 94, so the fields from 96 to 103 can only come from
    // the upgrade.
    uint8_t* b = Plant(kGL, 96, c.version);
    b[86] = 0;
    PutBE(b, 88, 4);
    b[90] = 0, b[91] = 1, b[92] = 1, b[93] = 1;
    PutBE(b, 94, 3);
    YDPluginLibraryArgTable gl;
    // The log runs on through all the cases, so each case compares against the counts taken just
    // before its call.
    const size_t finds = host.Log().Count("rendersetup", "JD_FindTaggedAuxData"),
                 deletions = host.Log().Count("rendersetup", "JD_DeleteObject");
    ASSERT_TRUE(Call("RetrieveOpenGLPrefs", gl));
    // The header's block is found by its tag; a block too old to upgrade is
    // deleted, and the one block of the tag left is the new one.
    EXPECT_EQ(host.Log().Count("rendersetup", "JD_FindTaggedAuxData"), finds + 1);
    EXPECT_EQ(host.Log().Count("rendersetup", "JD_DeleteObject"), deletions + (c.replaced ? 1 : 0));
    size_t blocks = 0;
    for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().Header(), ydhost::ListKind::Aux))
      blocks += host.Doc().Find(id)->tag == uint32_t(kGL);
    EXPECT_EQ(blocks, 1u);
    const std::vector<uint8_t> g = Block(kGL);
    ASSERT_EQ(g.size(), 104u);
    EXPECT_EQ(BE(g, 84), 8);
    // The planted 0 and 4 differ from the default 1 and 1, so these two lines tell an upgraded
    // block from a new one.
    EXPECT_EQ(g[86], c.replaced ? 1 : 0);
    EXPECT_EQ(BE(g, 88), c.replaced ? 1 : 4);
    EXPECT_EQ(g[90], c.at90);
    EXPECT_EQ(g[91], c.at91);
    EXPECT_EQ(g[92], c.at92);
    EXPECT_EQ(g[93], c.replaced ? 0 : c.at93);
    EXPECT_EQ(BE(g, 94), c.at94);
    // These fields lie past the planted end and get their defaults in every case, upgraded or
    // replaced.
    EXPECT_EQ(g[96], 1);
    EXPECT_EQ(LE16(g, 98), 70);
    EXPECT_EQ(g[100], 1);
    EXPECT_EQ(g[101] | g[102] | g[103], 0);
  }
}

TEST_F(RendersetupTest, LumatraceVersionTwoKeepsItsFieldsAndThreeIsReplaced) {
  // 98 bytes end after the short at 96. The upgrade has to add 98 to 103, which it fills partly
  // from older fields.
  uint8_t* b = Plant(kLU, 98, 2);
  b[86] = 0, b[87] = 1, b[88] = 0, b[89] = 1, b[90] = 0;
  PutBE(b, 92, 2);
  PutBE(b, 94, 1);
  // 200 is not the default of 64, so it shows later whether the stored value or a default came
  // back.
  PutBE(b, 96, 200);
  LuRecord record{};
  YDPluginLibraryArgTable lu;
  Slot(lu, 0).value.pointer = &record;
  ASSERT_TRUE(Call("RetrieveCustomLUPrefs", lu));
  std::vector<uint8_t> r = Block(kLU);
  ASSERT_EQ(r.size(), 104u);
  EXPECT_EQ(BE(r, 84), 4);
  EXPECT_EQ(BE(r, 96), 200);
  EXPECT_EQ(BE(r, 98), 2);  // copies of the detail at 92
  EXPECT_EQ(BE(r, 100), 2);
  EXPECT_EQ(r[102], 1);  // a copy of 87
  EXPECT_EQ(r[103], 0);
  EXPECT_EQ((std::vector<uint8_t>{record.b[0], record.b[1], record.b[2], record.b[3], record.b[4]}),
            (std::vector<uint8_t>{0, 1, 0, 1, 0}));
  EXPECT_EQ(record.s[1], 1);
  EXPECT_EQ(record.s[2], 200);

  Clear(kLU);
  // This block already has the full 104 bytes, so it is the version alone that gets it replaced:
  // the planted 200 turns into 64.
  b = Plant(kLU, 104, 3);
  PutBE(b, 96, 200);
  ASSERT_TRUE(Call("RetrieveCustomLUPrefs", lu));
  r = Block(kLU);
  EXPECT_EQ(BE(r, 84), 4);
  EXPECT_EQ(BE(r, 96), 64);  // the defaults
}

TEST_F(RendersetupTest, OldHiddenLineBlocksAreRewrittenEachTimeAndOthersReplaced) {
  // The expected switches at 98 and 99 depend on the version: 1 keeps neither, 2 keeps the 7 at
  // 98, and 3 keeps both 7 and 9. Versions 0, 5 and 9 are replaced by a block of version 4.
  struct Case {
    uint16_t version;
    uint8_t at98, at99;
    bool replaced;
  };
  for (const Case& c : {Case{1, 0, 1, false}, Case{2, 7, 1, false}, Case{3, 7, 9, false},
                        Case{0, 1, 1, true}, Case{5, 1, 1, true}, Case{9, 1, 1, true}}) {
    SCOPED_TRACE(c.version);
    Clear(kHL);
    uint8_t* b = Plant(kHL, 102, c.version);
    PutBE(b, 94, 5);
    PutBE(b, 96, 6);
    // 7 and 9 can't be mistaken for a default of 1 or a reset to 0, so a kept byte is plain to
    // see.
    b[98] = 7, b[99] = 9, b[100] = 0, b[101] = 0;
    YDPluginLibraryArgTable hl;
    ASSERT_TRUE(Call("RetrieveHLPrefs", hl));
    const std::vector<uint8_t> h = Block(kHL);
    ASSERT_EQ(h.size(), 102u);
    EXPECT_EQ(BE(h, 84), c.replaced ? 4 : c.version);  // the version stays as stored
    EXPECT_EQ(BE(h, 94), c.replaced ? 2 : 5);
    EXPECT_EQ(BE(h, 96), c.replaced ? 3 : 6);
    EXPECT_EQ(h[98], c.at98);
    EXPECT_EQ(h[99], c.at99);
    EXPECT_EQ(h[100], 1);
    // An upgrade sets this switch to 1 although a new block has 0, so an upgraded block is not
    // simply filled up with the defaults.
    EXPECT_EQ(h[101], c.replaced ? 0 : 1);
    EXPECT_EQ(Slot(hl, 1).value.shortValue, c.replaced ? 2 : 5);
  }
}

// A block too short for the fields its version promises is neither read
// nor written, nor replaced.
TEST_F(RendersetupTest, ShortBlocksAreLeftAlone) {
  // Each block is cut below what its version needs: 96 bytes against 104, 90 against 98 and 94
  // against 102.
  Plant(kGL, 96, 8);
  Plant(kLU, 90, 2);
  Plant(kHL, 94, 4);
  const auto gl = Block(kGL), lu = Block(kLU), hl = Block(kHL);
  YDPluginLibraryArgTable t;
  // Only slot 0 is given a type. Slot 1 still having type 0 after the call shows that no value was
  // handed out.
  Slot(t, 0).type = kArgBoolOut;
  ASSERT_TRUE(Call("RetrieveOpenGLPrefs", t));
  EXPECT_EQ(Slot(t, 1).type, 0);
  ASSERT_TRUE(Call("SetOpenGLPrefs", t));
  LuRecord record{};
  // A marker: it would be overwritten if the routine read anything from the short block.
  record.s[2] = 99;
  YDPluginLibraryArgTable r;
  Slot(r, 0).value.pointer = &record;
  ASSERT_TRUE(Call("RetrieveCustomLUPrefs", r));
  EXPECT_EQ(record.s[2], 99);
  ASSERT_TRUE(Call("SetCustomLUPrefs", r));
  YDPluginLibraryArgTable h;
  ASSERT_TRUE(Call("RetrieveHLPrefs", h));
  EXPECT_EQ(Slot(h, 1).type, 0);
  // Whole blocks are compared, header and length included, so a resize would show as well as a
  // changed byte.
  EXPECT_EQ(Block(kGL), gl);
  EXPECT_EQ(Block(kLU), lu);
  EXPECT_EQ(Block(kHL), hl);
}

// The document has no blocks at the start, so the Set routines must make them before they can
// store anything.
TEST_F(RendersetupTest, SetRoutinesWriteTheirOffsetsAndNeverStoreDithering) {
  YDPluginLibraryArgTable gl;
  YDPluginLibraryArgument(&Slot(gl, 0)).SetBool(false);
  YDPluginLibraryArgument(&Slot(gl, 1)).SetShort(3);
  YDPluginLibraryArgument(&Slot(gl, 3)).SetBool(false);
  YDPluginLibraryArgument(&Slot(gl, 4)).SetBool(true);
  YDPluginLibraryArgument(&Slot(gl, 5)).SetBool(true);
  YDPluginLibraryArgument(&Slot(gl, 6)).SetBool(true);
  // The raw byte is set after SetBool to get a true that isn't 1; the block must still hold
  // exactly 1 at 93.
  Slot(gl, 6).value.bytes[0] = 0x60;  // any non-zero byte is true
  YDPluginLibraryArgument(&Slot(gl, 7)).SetShort(4);
  YDPluginLibraryArgument(&Slot(gl, 9)).SetBool(false);
  YDPluginLibraryArgument(&Slot(gl, 10)).SetShort(135);
  // 70000 is 0x11170 and does not fit in 16 bits, so it proves that all four bytes from 100 on are
  // stored, low byte first: 70 11 01 00.
  YDPluginLibraryArgument(&Slot(gl, 11)).SetLong(70000);
  ASSERT_TRUE(Call("SetOpenGLPrefs", gl));
  const auto g = Block(kGL);
  EXPECT_EQ(g[86], 0);
  EXPECT_EQ(BE(g, 88), 3);
  EXPECT_EQ(g[90], 0);
  EXPECT_EQ(g[91], 1);
  EXPECT_EQ(g[92], 1);
  EXPECT_EQ(g[93], 1);
  EXPECT_EQ(BE(g, 94), 4);
  EXPECT_EQ(g[96], 0);
  EXPECT_EQ(LE16(g, 98), 135);
  EXPECT_EQ(uint32_t(g[100] | g[101] << 8 | g[102] << 16 | g[103] << 24), 70000u);

  // The last of the six switches is dithering. It is passed as 1 here, yet must be stored as 0 at
  // 91.
  LuRecord in{{1, 0, 1, 0, 1, 1}, {4, 1, 255, 2, 1}, 0, 1};
  YDPluginLibraryArgTable set;
  Slot(set, 0).value.pointer = &in;
  ASSERT_TRUE(Call("SetCustomLUPrefs", set));
  const auto r = Block(kLU);
  EXPECT_EQ(r[86], 1);
  EXPECT_EQ(r[87], 0);
  EXPECT_EQ(r[91], 0);  // dithering
  EXPECT_EQ(BE(r, 92), 4);
  EXPECT_EQ(BE(r, 94), 1);
  EXPECT_EQ(BE(r, 96), 255);
  EXPECT_EQ(BE(r, 98), 2);
  EXPECT_EQ(BE(r, 100), 1);
  EXPECT_EQ(r[102], 0);
  EXPECT_EQ(r[103], 1);
  LuRecord out{};
  // Filled with a pattern first, so that a field the routine fails to write shows up in the
  // comparison.
  std::memset(&out, 0x55, sizeof out);
  YDPluginLibraryArgTable get;
  Slot(get, 0).value.pointer = &out;
  ASSERT_TRUE(Call("RetrieveCustomLUPrefs", get));
  // Dithering is the one field that does not survive the round trip; all the others must return as
  // they were set.
  in.b[5] = 0;
  EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
  // No record: nothing happens.
  YDPluginLibraryArgTable none;
  ASSERT_TRUE(Call("RetrieveCustomLUPrefs", none));
  EXPECT_EQ(Slot(none, 1).type, 0);
}

TEST_F(RendersetupTest, OptionHandlesAreFreeAndCarryTheHiddenLineStyle) {
  YDPluginLibraryArgTable a, b, c;
  ASSERT_TRUE(Call("CreateHLHandle", a));
  ASSERT_TRUE(Call("CreateOpenGLHandle", b));
  ASSERT_TRUE(Call("CreateLUHandle", c));
  KDObjectHandle hl = Slot(a, 0).value.handle;
  ASSERT_NE(hl, nullptr);
  ASSERT_NE(Slot(b, 0).value.handle, nullptr);
  // Attached to nothing: the document still has no blocks.
  EXPECT_EQ(Find(kHL), nullptr);
  EXPECT_EQ(Find(kGL), nullptr);
  EXPECT_EQ(Find(kLU), nullptr);
  // A free handle has the same layout, size and defaults as an attached block, so the same offsets
  // apply.
  const auto free = Bytes(hl, host);
  ASSERT_EQ(free.size(), 102u);
  EXPECT_EQ(BE(free, 84), 4);
  EXPECT_EQ(BE(free, 94), 2);
  EXPECT_EQ(Bytes(Slot(b, 0).value.handle, host).size(), 104u);
  EXPECT_EQ(BE(Bytes(Slot(c, 0).value.handle, host), 96), 64);

  YDPluginLibraryArgTable set;
  Slot(set, 0).value.handle = hl;
  // A negative style checks the sign: -3 is stored as FF FD and has to come back as -3, not as
  // 65533.
  YDPluginLibraryArgument(&Slot(set, 1)).SetShort(-3);
  ASSERT_TRUE(Call("SetHLLineStyle", set));
  EXPECT_EQ(BE(Bytes(hl, host), 94), 0xFFFD);
  YDPluginLibraryArgTable get;
  Slot(get, 0).value.handle = hl;
  Slot(get, 1).type = kArgShortOut;
  ASSERT_TRUE(Call("GetHLLineStyle", get));
  EXPECT_EQ(Slot(get, 1).value.shortValue, -3);

  // A document object is not an options handle: slot 1 stays as it was.
  Run("rect r 0 0 10 10");
  KDObjectHandle rect = nullptr;
  // The loop ends with the last member of the active layer, here the rectangle just drawn.
  for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members))
    rect = Document::HandleOf(id);
  ASSERT_NE(rect, nullptr);
  YDPluginLibraryArgTable other;
  Slot(other, 0).value.handle = rect;
  Slot(other, 1).type = kArgShortOut;
  // The marker 77 shows that the routine recognised a foreign handle and left the slot alone.
  Slot(other, 1).value.shortValue = 77;
  ASSERT_TRUE(Call("GetHLLineStyle", other));
  EXPECT_EQ(Slot(other, 1).value.shortValue, 77);
  ASSERT_TRUE(Call("SetHLLineStyle", other));

  // Nothing in the document owns these three handles, so the test has to dispose of them itself.
  ydhost::ModuleScope asHost(host, nullptr);
  for (KDObjectHandle h : {hl, Slot(b, 0).value.handle, Slot(c, 0).value.handle})
    host.Routines().Get<YDFC::Routines::Info::DisposeHandle>()(reinterpret_cast<JDHandle>(h));
}

TEST_F(RendersetupTest, OpenGLDialogRefusesABadAngleAndCancelPutsLiveChangesBack) {
  Run("layer-render-mode 11");
  // Item 8 enables item 16. 181 is one over the limit, so the first OK is refused and the dialog
  // stays open for the two live changes and the cancel.
  Run("dialog-script for OpenGLOptions set 8 1; set 16 181; ok; set 3 0; set 5 3; cancel");
  YDPluginLibraryArgTable t;
  ASSERT_TRUE(Call("EditOpenGLPrefs", t));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0], "The crease angle must be a whole number from 0 to 180.");
  // The live changes were shown (two render refreshes), then put back.
  EXPECT_NE(Run("render-switch").find("render refreshes 2"), std::string::npos);
  // All fields are back at their defaults, among them 86 and 88, which items 3 and 5 had changed.
  const auto g = Block(kGL);
  EXPECT_EQ(g[86], 1);
  EXPECT_EQ(BE(g, 88), 1);
  EXPECT_EQ(g[92], 0);
  EXPECT_EQ(LE16(g, 98), 70);
  // The result slots report what changed while the dialog was open, so they are true even after a
  // cancel.
  EXPECT_TRUE(Slot(t, 0).value.boolean);  // update
  EXPECT_TRUE(Slot(t, 1).value.boolean);  // the detail changed
  EXPECT_TRUE(Slot(t, 2).value.boolean);  // textures changed
}

TEST_F(RendersetupTest, OpenGLDialogStoresEveryFieldOnOK) {
  // Not an OpenGL layer: nothing live, the enabling by items 8 and 9 among
  // it. Their fields stay disabled until the dialog opens again.
  Run("dialog-script for OpenGLOptions set 3 0; set 8 1; set 16 45");
  YDPluginLibraryArgTable first;
  Call("EditOpenGLPrefs", first);
  // Ticking item 8 did not enable item 16 in the open dialog, so the scripted user is stopped at
  // the disabled control and the dialog gets no OK.
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("control 16 of dialog"), std::string::npos) << violations[0];
  EXPECT_NE(violations[0].find("is disabled"), std::string::npos) << violations[0];
  violations.clear();
  // This OK stores both boxes as ticked, and the next opening takes the state of items 16 and 18
  // from that.
  Run("dialog-script for OpenGLOptions set 3 0; set 8 1; set 9 1; ok");
  ASSERT_TRUE(Call("EditOpenGLPrefs", first));
  // Opened again with both boxes ticked: their fields are enabled.
  Run("dialog-script for OpenGLOptions set 16 45; set 18 17; ok; set 18 4; set 12 2; ok");
  YDPluginLibraryArgTable t;
  ASSERT_TRUE(Call("EditOpenGLPrefs", t));
  // 17 samples are one too many and give the only error; 4 is then accepted by the second OK.
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0], "The anti-aliasing samples must be a whole number from 1 to 16.");
  EXPECT_NE(Run("render-switch").find("render refreshes 0"), std::string::npos);
  const auto g = Block(kGL);
  EXPECT_EQ(g[86], 0);
  EXPECT_EQ(g[92], 1);
  EXPECT_EQ(LE16(g, 98), 45);
  EXPECT_EQ(g[100], 4);
  EXPECT_EQ(BE(g, 94), 3);  // choice 2 is stored as 3
  EXPECT_EQ(g[91], 1);
  EXPECT_TRUE(Slot(t, 0).value.boolean);
  // Items 3 and 5 were not touched in this last dialog: the 0 at 86 was stored by the one before,
  // so neither detail nor textures count as changed.
  EXPECT_FALSE(Slot(t, 1).value.boolean);
  EXPECT_FALSE(Slot(t, 2).value.boolean);
}

TEST_F(RendersetupTest, LumatraceDialogNeedsOneWholeRecursionDepth) {
  // Two entries are refused, 300 as too large and 12x because the whole text must be a number;
  // only 12 lets the dialog close.
  Run("dialog-script for EditLumatracePrefs set 23 300; ok; set 23 12x; ok; set 23 12; set 13 1; set 14 0; set 9 0; ok");
  YDPluginLibraryArgTable t;
  ASSERT_TRUE(Call("EditLumatracePrefs", t));
  EXPECT_TRUE(Slot(t, 0).value.boolean);
  const auto r = Block(kLU);
  EXPECT_EQ(BE(r, 96), 12);
  EXPECT_EQ(r[88], 0);
  EXPECT_EQ(BE(r, 92), 1);  // choice 0 is stored as 1
  EXPECT_EQ(BE(r, 98), 2);  // choice 1 as 2
  EXPECT_EQ(BE(r, 100), 3);
  EXPECT_EQ(BE(r, 94), 2);  // smooth shadows stay ticked
  EXPECT_EQ(r[91], 0);
  // Each refused OK leaves a "kept open" event in the dialog's record, so the count must match the
  // two bad entries.
  int keptOpen = 0;
  for (const auto& d : ydhost::UIModel::Of(host).Dialogs())
    for (const auto& e : d->events) keptOpen += e.note == "kept open";
  EXPECT_EQ(keptOpen, 2);

  // There are no live changes here: cancel drops the 40, the stored 12 stays, and slot 0 reports
  // no update.
  Run("dialog-script for EditLumatracePrefs set 23 40; cancel");
  YDPluginLibraryArgTable c;
  ASSERT_TRUE(Call("EditLumatracePrefs", c));
  EXPECT_FALSE(Slot(c, 0).value.boolean);
  EXPECT_EQ(BE(Block(kLU), 96), 12);
}

// Every field shown at set-up is what OK stores again: a block of values
// other than the defaults comes back unchanged from a dialog closed at once,
// and the pop-ups offer the choices of the string list.
TEST_F(RendersetupTest, DialogsShowEveryFieldAndOKStoresItBack) {
  Run("dialog-script for OpenGLOptions ok");
  YDPluginLibraryArgTable first;
  ASSERT_TRUE(Call("RetrieveOpenGLPrefs", first));  // the block made
  {
    // The values are written straight into the block, past the Set routine, so that only the
    // dialog is under test.
    ydhost::ModuleScope asHost(host, nullptr);
    auto* g = *reinterpret_cast<uint8_t**>(Find(kGL));
    g[86] = 0, g[90] = 0, g[91] = 1, g[92] = 1, g[93] = 1, g[96] = 0;
    PutBE(g, 88, 3);
    PutBE(g, 94, 2);
    g[98] = 0, g[99] = 0;  // a crease angle of 0 and one sample: the lowest values
    g[100] = 1, g[101] = g[102] = g[103] = 0;
  }
  // Taken after the direct writes; the dialog's OK must reproduce it byte for byte.
  const auto before = Block(kGL);
  YDPluginLibraryArgTable t;
  ASSERT_TRUE(Call("EditOpenGLPrefs", t));
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(Block(kGL), before);
  const ydhost::UIDialog* gl = ydhost::UIModel::Of(host).Dialogs().back().get();
  EXPECT_EQ(gl->Find(12)->choices.size(), 3u);
  EXPECT_EQ(gl->Find(5)->choices.size(), 4u);
  EXPECT_EQ(ydhost::ToUtf8(gl->Find(5)->choices[3]), "Very High");

  YDPluginLibraryArgTable lu;
  // The second short, 1, stands for sharp shadows; the default 2 is smooth. The pop-up values 2, 4
  // and 1 are stored one above the choice, so 4 is the last of four choices.
  LuRecord record{{0, 1, 1, 0, 0, 0}, {2, 1, 255, 4, 1}, 0, 1};
  Slot(lu, 0).value.pointer = &record;
  ASSERT_TRUE(Call("SetCustomLUPrefs", lu));
  const auto luBefore = Block(kLU);
  Run("dialog-script for EditLumatracePrefs ok");
  ASSERT_TRUE(Call("EditLumatracePrefs", t));
  EXPECT_EQ(Block(kLU), luBefore);
  const ydhost::UIDialog* d = ydhost::UIModel::Of(host).Dialogs().back().get();
  for (int32_t popup : {9, 13, 19}) EXPECT_EQ(d->Find(popup)->choices.size(), 4u) << popup;
  // Sharp shadows: the quality pop-up is open, the soft edges are not.
  EXPECT_TRUE(d->Find(17)->state);
  EXPECT_TRUE(d->Find(19)->enabled);
  EXPECT_FALSE(d->Find(16)->enabled);
  EXPECT_FALSE(d->Find(6)->enabled);  // no textures, no transparency box
}

}  // namespace
