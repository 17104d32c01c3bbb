// The inspector's type formatter over a definitions document held in a host
// memory block: look-ups, base chains (with a cycle), keywords table by
// table, bitfields, and reads bounded by the bytes that are there.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "DiagnosticsTest.h"
#include "HostRoutines.h"
#include "ModuleLink.h"
#include "objectinspector/TypeFormatter.h"
#include "objectinspector/Utils.h"
#include "ISDK.h"

using namespace DebugListView::Data;

namespace diagnosticstest {
namespace {

// The definitions the tests read, with odd spellings on purpose: blanks around attribute values
// and names, an item tag in capitals, bit numbers outside the byte, elements with unknown tags,
// and two types that name each other as base. The tests count on the order of the entries in D, so
// a new one belongs at the end.
const char kDefinitions[] = R"(<types>
  <definition type="A"><item type="uint8"><name> first </name></item></definition>
  <definition type="B" base="A"/>
  <definition type="D" base="B" tdType="kLineNode">
    <item type=" sint8 " id=" x "><name>Sign</name><help> a help </help></item>
    <ITEM type="uint16"/>
    <Group type="x"><item type="hex8"/></Group>
    <bitfield type="uint8"><bits>
      <bit num="0"><name>zero</name><help>h0</help></bit>
      <bit num="7"><name>seven</name></bit>
      <bit num="9"><name>nine</name></bit>
      <bit num="-1"><name>minus</name></bit>
      <other num="1"><name>skipped</name></other>
    </bits></bitfield>
  </definition>
  <definition type=" Spaced"/>
  <definition type="Loop1" base="Loop2"/>
  <definition type="Loop2" base="Loop1"/>
  <other type="Hidden"/>
</types>)";

// Keeps the definitions in a host memory block, with a manager that reads them from there. Format
// covers single keywords without touching that shared document.
class TypeFormatterTest : public DiagnosticsTest {
 protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    AttachModule();
    // The size leaves out the closing NUL of the literal, so the manager has to go by the size of
    // the block and cannot rely on a terminator.
    block = JD_NewHandle(gHostCallBack, sizeof kDefinitions - 1);
    ASSERT_NE(block, nullptr);
    std::memcpy(*block, kDefinitions, sizeof kDefinitions - 1);
    manager = std::make_unique<CTypeFormatterManager>(block);
  }
  void TearDown() override {
    // The manager works on the block and so has to be gone before the block is disposed of.
    manager.reset();
    JD_DisposeHandle(gHostCallBack, block);
    DiagnosticsTest::TearDown();
  }
  // An item of its own for a keyword: a one-item definition read the same way.
  CTypeFormatterResult Format(const std::string& keyword, const void* bytes, size_t available = SIZE_MAX) {
    const std::string text = "<t><definition type=\"K\"><item type=\"" + keyword + "\"/></definition></t>";
    JDHandle h = JD_NewHandle(gHostCallBack, text.size());
    std::memcpy(*h, text.data(), text.size());
    CTypeFormatterResult r;
    {
      // The inner braces end the iterator and the manager before their block is released below.
      // The result is declared outside and outlives them.
      CTypeFormatterManager m(h);
      CTypeFormatterIterator it = m.GetDefinition(TXString("K"));
      EXPECT_TRUE(it.IsValid()) << keyword;
      if (it.IsValid()) r = it.GetItem().FormatItem(bytes, available);
    }
    JD_DisposeHandle(gHostCallBack, h);
    return r;
  }
  JDHandle block = nullptr;
  std::unique_ptr<CTypeFormatterManager> manager;
};

TEST_F(TypeFormatterTest, DefinitionsItemsKindsAndNodeTypes) {
  // The definition is called D, so this look-up also shows that case does not matter.
  CTypeFormatterIterator it = manager->GetDefinition(TXString("d"));
  ASSERT_TRUE(it.IsValid());
  CTypeFormatterItem first = it.GetItem();
  EXPECT_EQ(first.GetKind(), 0);
  EXPECT_EQ(first.GetType().GetStdString(), "sint8");
  EXPECT_EQ(first.GetId().GetStdString(), "x");
  EXPECT_EQ(first.GetName().GetStdString(), "Sign");
  EXPECT_EQ(first.GetHelp().GetStdString(), "a help");
  std::vector<int32_t> kinds;
  for (; it.IsValid(); it.Next()) kinds.push_back(it.GetItem().GetKind());
  // Kind 0 is an item, 1 a bitfield and 2 a group. The second 0 comes from the tag in capitals,
  // which counts as an item like the others.
  EXPECT_EQ(kinds, (std::vector<int32_t>{0, 0, 2, 1}));
  // A group formats nothing itself; its members are reached as children.
  CTypeFormatterIterator d = manager->GetDefinition(TXString("D"));
  d.Next();
  d.Next();
  const uint8_t byte = 0xAB;
  // The size of 0 means that the group itself takes up no bytes; the child below reads the same
  // byte as 0xAB.
  EXPECT_EQ(d.GetItem().FormatItem(&byte).fSize, 0);
  EXPECT_EQ(d.GetItem().GetChildren().GetItem().FormatItem(&byte).fText.GetStdString(), "0xAB");
  // Blanks in a definition's own name are not trimmed, unlike those around an item's type, so the
  // name without its leading blank finds nothing.
  EXPECT_FALSE(manager->GetDefinition(TXString("Spaced")).IsValid());
  EXPECT_FALSE(manager->GetDefinition(TXString("Hidden")).IsValid());
  // The number 2 is matched through its constant's name: it stands for kLineNode, which D gives as
  // its tdType. No definition names the type with number 3.
  EXPECT_EQ(manager->GetTypeForNodeType(2).GetStdString(), "D");
  EXPECT_TRUE(manager->GetTypeForNodeType(3).IsEmpty());
  // The module's own manager has no definitions block: everything is empty.
  EXPECT_FALSE(CTypeFormatterManager::Instance().GetDefinition(TXString("D")).IsValid());
}

TEST_F(TypeFormatterTest, BaseChainsInOrderAndCyclesEnd) {
  struct Case {
    const char* type;
    std::vector<std::string> chain;
  } cases[] = {{"D", {"A", "B", "D"}}, {"XXX", {}}, {"Nothing", {}}, {"Loop1", {"Loop2", "Loop1"}}};
  for (const Case& c : cases) {
    TXStringArray types;
    // The chain runs from the outermost base down to the type itself, and an unknown type gives an
    // empty one. For Loop1 the walk goes to Loop2 and stops when that leads back to Loop1, which
    // leaves Loop2 and Loop1.
    manager->GetBaseTypes(TXString(c.type), types);
    std::vector<std::string> got;
    for (size_t i = 0; i < types.GetSize(); ++i) got.push_back(types.GetAt(i).GetStdString());
    EXPECT_EQ(got, c.chain) << c.type;
  }
}

TEST_F(TypeFormatterTest, KeywordsTable) {
  // The pair is stored low byte first, so 0x34 and 0x12 read as 0x1234, which is 4660 in decimal.
  const uint8_t ff = 0xFF, two = 2, pair[2] = {0x34, 0x12};
  const double inf = INFINITY, big = DBL_MAX, half = 1.5;
  const int32_t ref = -9;
  struct Case {
    const char* keyword;
    const void* bytes;
    const char* text;
    int64_t size;
  } cases[] = {
      {"sint8", &ff, "-1", 1},
      {"uint8", &ff, "255", 1},
      {"hex8", &ff, "0xFF", 1},
      {"hex16", pair, "0x1234", 2},
      {"uint16", pair, "4660", 2},
      {"tdType", &two, "2 (kLineNode)", 1},
      {"tdType", &ff, "-1 ()", 1},
      {"double", &inf, "kMaxOutOfRangeDouble", 8},
      {"double", &big, "kMaxOutOfRangeDouble", 8},
      {"double", &half, "1.500000", 8},
      {"WorldCoord", &half, "1.500000 mm", 8},
      {"RefNumber", &ref, "RefNumber: -9", 4},
      {"Boolean", &two, "TRUE", 1},
      {"OpacityRef", &ff, "OpacityRef: 0xFF", 1},
      {"byte[8]", &two, "<no data>", 8},
      {"float", &two, "<unknown type from item> : float", 0},
  };
  // The size says how far a reader moves on to the next field, so it is checked along with the
  // text. The entry byte[8] takes its 8 from the brackets and shows no data, while an unknown
  // keyword has size 0. The signed tdType turns 0xFF into -1, for which there is no name.
  for (const Case& c : cases) {
    CTypeFormatterResult r = Format(c.keyword, c.bytes);
    EXPECT_EQ(r.fText.GetStdString(), c.text) << c.keyword;
    EXPECT_EQ(r.fSize, c.size) << c.keyword;
    EXPECT_EQ(r.fType.GetStdString(), c.keyword);
  }
  const uint64_t zero = 0;
  EXPECT_EQ(Format("BlankHandle", &zero).fText.GetStdString(), "BlankHandle: 0x0 ");
  // A handle the host knows is named with its node type and kept as the value.
  const KDObjectHandle header = gSDK->GetDrawingHeader();
  ASSERT_NE(header, nullptr);
  const uint64_t bits = uint64_t(reinterpret_cast<uintptr_t>(header));
  // The address of the variable is passed, because the formatter expects the bytes of a field that
  // holds a handle and not the handle itself.
  const CTypeFormatterResult handle = Format("BlankHandle", &header);
  char expected[128];
  const int16_t headerType = gSDK->GetObjectType(header);
  std::snprintf(expected, sizeof expected, "BlankHandle: 0x%llX : %s(%d)", static_cast<unsigned long long>(bits),
                CUtils::Instance().GetNodeTypeName(headerType).GetStdString().c_str(), headerType);
  EXPECT_EQ(handle.fText.GetStdString(), expected);
  EXPECT_EQ(handle.fSize, 8);
  EXPECT_EQ(uint64_t(handle.GetAsInt64()), bits);
  // A null source answers an empty result.
  EXPECT_EQ(Format("uint8", nullptr).fSize, 0);
  EXPECT_TRUE(Format("uint8", nullptr).fText.IsEmpty());
}

TEST_F(TypeFormatterTest, TextsAreBoundedByTheBlockAndTheCapacity) {
  const unsigned char pstr[] = {5, 'h', 'e', 'l', 'l', 'o', 'X'};
  CTypeFormatterResult full = Format("PStr31", pstr);
  // The size is the length byte plus the capacity of 31, however short the text is. The text
  // itself comes back as the value, and fText stays empty.
  EXPECT_EQ(full.fSize, 32);
  EXPECT_TRUE(full.fText.IsEmpty());
  EXPECT_EQ(full.GetAsString().GetStdString(), "hello");
  // The length byte says 5: a capacity of 3 keeps 3, a block of 3 bytes 2.
  EXPECT_EQ(Format("PStr3", pstr).GetAsString().GetStdString(), "hel");
  // Three bytes in the block leave two for characters after the length byte.
  EXPECT_EQ(Format("PStr31", pstr, 3).GetAsString().GetStdString(), "he");
  // A C string without its NUL in the block ends with the block.
  const char c[] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(Format("cstring", c, 3).GetAsString().GetStdString(), "abc");
  const char z[] = {'o', 'k', 0, 'x'};
  EXPECT_EQ(Format("cstring", z).GetAsString().GetStdString(), "ok");
}

TEST_F(TypeFormatterTest, BitfieldNamesItsBits) {
  CTypeFormatterIterator it = manager->GetDefinition(TXString("D"));
  while (it.IsValid() && it.GetItem().GetKind() != 1) it.Next();
  ASSERT_TRUE(it.IsValid());
  TXStringArray names, helps;
  // An entry from before the call must not survive it; the count of names below would be 11 if it
  // did.
  names.Append(TXString("stale"));
  const uint8_t value = 0x81;
  CTypeFormatterResult r = it.GetItem().FormatBitfield(&value, names, helps);
  EXPECT_EQ(r.fText.GetStdString(), "0x81");
  EXPECT_EQ(r.fSize, 1);
  // Numbers that do not fit the byte are appended in document order, so bit 9 lands at index 8 and
  // bit -1 at index 9.
  ASSERT_EQ(names.GetSize(), 10u);  // eight bits, the ninth and the negative one appended
  EXPECT_EQ(names.GetAt(0).GetStdString(), "zero");
  // Bit 1 has no name, because the element that carries its number is not a bit element and is
  // passed over.
  EXPECT_EQ(names.GetAt(1).GetStdString(), "");
  EXPECT_EQ(names.GetAt(7).GetStdString(), "seven");
  EXPECT_EQ(names.GetAt(8).GetStdString(), "nine");
  EXPECT_EQ(names.GetAt(9).GetStdString(), "minus");
  EXPECT_EQ(helps.GetAt(0).GetStdString(), "h0");
  // The two appended bits have no help text in the definitions, and the helps stay at one entry
  // for each of the eight bits.
  EXPECT_EQ(helps.GetSize(), 8u);
  // An item of another kind gives nothing and empties the arrays.
  EXPECT_EQ(manager->GetDefinition(TXString("D")).GetItem().FormatBitfield(&value, names, helps).fSize, 0);
  EXPECT_EQ(names.GetSize(), 0u);
  ExpectNoViolations();
}

}  // namespace
}  // namespace diagnosticstest
