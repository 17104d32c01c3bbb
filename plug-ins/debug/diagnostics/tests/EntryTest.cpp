// The real diagnostics.so loaded by the host: its registration table in
// order, the debug menu, and creation and destruction by class identifier.
#include "DiagnosticsTest.h"
#include "HostServices.h"
#include "ISystemTest.h"

namespace diagnosticstest {
namespace {

struct Row {
  int number;
  const char* id;
  const YDIID* kind;  // null: provider
};

// The library's 39 rows, in the order of its table.
const Row kRows[] = {
    {1, "{99C9413D-CF83-4CD6-BC88-B5A14E25686A}", &IID_ExtensionKindMenu},
    {2, "{6D55780D-8256-4D5B-8F42-126D6ECF662C}", &IID_ExtensionKindMenu},
    {3, "{220B9D95-16BA-44D4-8570-B4DAF4831300}", &IID_ExtensionKindParametric},
    {4, "{2935AB3E-30CD-422B-A08E-AF76F3205F84}", &IID_ExtensionKindParametric},
    {5, "{47C9BF71-D46E-4568-94A2-D373BC4BE420}", &IID_ExtensionKindTool},
    {6, "{E6359C55-4506-478C-9120-69F6190589FA}", &IID_ExtensionKindTool},
    {7, "{8C9F6045-E2D1-42C9-BF60-0051752C1E38}", &IID_ExtensionKindTool},
    {8, "{162FF09F-4A6B-4803-BEDE-04E65CF4806C}", &IID_ExtensionKindTool},
    {9, "{9E55DBD7-3101-49D2-AEC1-28E09851D7E1}", &IID_ExtensionKindTool},
    {10, "{1DF63E51-D28E-44FD-81B7-D9EE3CAFDCEA}", &IID_ExtensionKindTool},
    {11, "{977F8545-F5F1-4075-B11E-8DA8F8F73307}", &IID_ExtensionKindTool},
    {12, "{3AF0A4E6-1254-46A7-AA4F-9E153B992511}", &IID_ExtensionKindTool},
    {13, "{B688DE95-B5D7-43C5-ADF5-AA86D90A0BF8}", &IID_ExtensionKindTool},
    {14, "{4FCE2B70-7F4D-4E87-B1F8-C3598EC5144B}", &IID_ExtensionKindTool},
    {15, "{17C3EA00-112C-4AF6-8CEF-DF002932AB67}", &IID_ExtensionKindTool},
    {16, "{D129A100-2799-4038-8BF8-DEAB5D3CD471}", &IID_ExtensionKindTool},
    {17, "{DDFBF8C6-7DD2-4235-8EF8-CB8225164AEA}", &IID_ExtensionKindTool},
    {18, "{D3D84B1A-173B-44BA-A12A-2C74AAC87487}", &IID_ExtensionKindTool},
    {19, "{8FD1C62C-DF59-48FD-9D54-93873D172605}", &IID_ExtensionKindTool},
    {20, "{78528ED9-5A7C-4FA2-84BE-249DFDAB5A27}", &IID_ExtensionKindTool},
    {21, "{B0480954-47E6-451D-A17A-15148BC664A7}", &IID_ExtensionKindObjectUpdate},
    {22, "{95FCE1E5-ECAA-4499-B671-240B9DDA7073}", &IID_ExtensionKindMenu},
    {23, "{75EF91FF-A073-419A-B4B7-30B0D1DB7DCF}", &IID_ExtensionKindSystemTest},
    {24, "{7BF1A17D-8BB9-4A78-B509-43A6F58DC6B9}", &IID_ExtensionKindMenu},
    {25, "{ABBB734E-D16B-4FAF-99A8-5FFCF0138ABD}", &IID_ExtensionKindScriptFunctions},
    {26, "{DCFFF62E-1820-4F88-950A-8F93D6564FEA}", &IID_ExtensionKindDataTranslate},
    {27, "{DDF2A1CD-03A8-4AF1-9DC3-97375CA28820}", &IID_ExtensionKindMenu},
    {28, "{00E15BBC-65F3-4E89-AB7F-5C4C384ED958}", &IID_ExtensionKindMenu},
    {29, "{333B3564-633B-4705-A61A-CC03569BD3CD}", &IID_ExtensionKindSystemTest},
    {30, "{9ADE13A5-4BD4-47E5-9875-9590E2303972}", &IID_ExtensionKindSystemTest},
    {31, "{068924F4-3180-401C-831C-A82A357C73DA}", nullptr},
    {32, "{7588B94A-732A-4FFA-B929-23E3C937872F}", &IID_ExtensionKindMenu},
    {33, "{C63BAE8A-71EE-4FE3-B269-32BE86021732}", &IID_ExtensionKindMenu},
    {34, "{1FCC5877-B056-476A-88DD-CAF6C29FB72B}", &IID_ExtensionKindSystemTest},
    {35, "{7E4C56FE-393D-4475-AB37-4CD6A768340F}", &IID_ExtensionKindMenu},
    {36, "{6E9C496B-A92A-4AB2-9B48-51E01898A0EB}", &IID_ExtensionKindMenu},
    {37, "{01E5A991-BEA2-4107-8F9B-F1AD560397C9}", &IID_ExtensionKindMenu},
    {38, "{087B4192-DFDD-4B59-9264-1F96D349936D}", &IID_ExtensionKindSystemTest},
    {39, "{E2DBEB34-B8BB-4B98-87BB-76779FFE1F1E}", &IID_ExtensionKindScriptFunctions},
};

class EntryTest : public DiagnosticsTest {};

TEST_F(EntryTest, RegistersItsRowsInTableOrderAndFillsTheDebugMenu) {
  LoadPlugin();
  ASSERT_EQ(module->version(), 2500);
  const auto& regs = module->registrations;
  ASSERT_EQ(regs.size(), std::size(kRows));
  for (size_t i = 0; i < regs.size(); ++i) {
    SCOPED_TRACE(kRows[i].number);
    EXPECT_EQ(regs[i].classID, YDIID::FromString(kRows[i].id));
    EXPECT_EQ(regs[i].provider, kRows[i].kind == nullptr);
    if (kRows[i].kind) {
      EXPECT_EQ(regs[i].kind, *kRows[i].kind);
    }
  }
  const std::vector<YDIID> expected = {
      YDIID::FromString("{95FCE1E5-ECAA-4499-B671-240B9DDA7073}"),
      YDIID::FromString("{99C9413D-CF83-4CD6-BC88-B5A14E25686A}"),
      YDIID::FromString("{7BF1A17D-8BB9-4A78-B509-43A6F58DC6B9}"),
      YDIID::FromString("{DDF2A1CD-03A8-4AF1-9DC3-97375CA28820}"),
      YDIID::FromString("{00E15BBC-65F3-4E89-AB7F-5C4C384ED958}"),
      YDIID::FromString("{7588B94A-732A-4FFA-B929-23E3C937872F}"),
      YDIID::FromString("{C63BAE8A-71EE-4FE3-B269-32BE86021732}"),
      YDIID::FromString("{01E5A991-BEA2-4107-8F9B-F1AD560397C9}"),
      YDIID::FromString("{0AC51BF7-B213-4FB6-9650-617A3DFD8E6A}"),
  };
  EXPECT_EQ(ydhost::DebugMenuCommands(host), expected);
}

TEST_F(EntryTest, WithoutTheDebugMenuEveryRowIsStillRegistered) {
  ydhost::SetDebugMenuOffered(host, false);
  LoadPlugin();
  EXPECT_EQ(module->registrations.size(), std::size(kRows));
  EXPECT_TRUE(ydhost::DebugMenuCommands(host).empty());
}

TEST_F(EntryTest, CreatesAndDestroysEveryRowByIdentifier) {
  LoadPlugin();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.number);
    const YDIID id = YDIID::FromString(row.id);
    IYDUnknown* object = nullptr;
    ASSERT_EQ(host.Entry(module, -4, id, object), 0);
    ASSERT_NE(object, nullptr);
    if (row.kind == &IID_ExtensionKindSystemTest) {
      EXPECT_NE(dynamic_cast<Yardlow::Debug::ISystemTest*>(object), nullptr);
    }
    // Another row's object is refused and left alone.
    const Row& other = row.number == kRows[0].number ? kRows[1] : kRows[0];
    IYDUnknown* wrong = object;
    EXPECT_EQ(host.Entry(module, -5, YDIID::FromString(other.id), wrong), 12);
    EXPECT_EQ(wrong, object);
    IYDUnknown* mine = object;
    EXPECT_EQ(host.Entry(module, -5, id, mine), 0);
  }
}

TEST_F(EntryTest, AnswersTheOtherActionsAsFixed) {
  LoadPlugin();
  const YDIID unknown = YDIID::FromString("{00000000-1111-2222-3333-444444444444}");
  struct Case {
    const char* what;
    int action;
    int result;
  };
  const Case cases[] = {{"create unknown", -4, 12}, {"delete unknown", -5, 0}, {"start-up", -1, 32},
                        {"shut down", -2, 0},        {"other", 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IYDUnknown* sentinel = reinterpret_cast<IYDUnknown*>(&host);
    IYDUnknown* inOut = sentinel;
    EXPECT_EQ(host.Entry(module, c.action, unknown, inOut), c.result);
    EXPECT_EQ(inOut, sentinel);  // an identifier of no row leaves the object alone
  }
}

TEST_F(EntryTest, TheContextIsCreatedWhenFirstAskedFor) {
  LoadPlugin();
  EXPECT_EQ(host.LiveExtensionCount(), 0u);
  void* raw = nullptr;
  ASSERT_EQ(host.Query(IID_IAutomatedTesterContext, &raw), 0);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(host.LiveExtensionCount(), 1u);
  static_cast<IYDUnknown*>(raw)->Release();
}

}  // namespace
}  // namespace diagnosticstest
