// The identifier, text, adapter, finder and progress routines through the
// host, with the platform's adapters and the host's clock set by the test.
#include <uuid/uuid.h>

#include <set>

#include "GeomkitTestHost.h"
#include "HostRoutines.h"
#include "Platform.h"
#include "SystemRoutines.h"
#include "ydfc/tools/CProgressDlg.h"
#include "ydhost/Clock.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Progress.h"

namespace {

using namespace YDFC::ExtensionSupport;

std::string Text(const TXString& t) { return ydhost::ToUtf8(std::u16string(t.GetData(), t.GetLength())); }

class SystemRoutineTest : public GeomkitHostTest {
 protected:
  void SetUp() override {
    GeomkitHostTest::SetUp();
    YDFC::Tools::CProgressDlg::ResetRefreshClock();
    ydhost::SetManualClock(*host, true);
  }
  void TearDown() override {
    Geomkit::Platform::SetAdapterSource(nullptr);
    GeomkitHostTest::TearDown();
  }
  // One call on a block prepared by fill.
  template <class Fill>
  YDPluginLibraryArgTable& Run(const char* name, Fill fill) {
    tables.push_back(std::make_unique<YDPluginLibraryArgTable>());
    YDPluginLibraryArgTable& t = *tables.back();
    fill(t);
    EXPECT_TRUE(Call(name, t)) << name;
    return t;
  }
  std::vector<std::unique_ptr<YDPluginLibraryArgTable>> tables;
};

TEST_F(SystemRoutineTest, UuidsParseAndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    auto& t = Run("CreateUUID", [](YDPluginLibraryArgTable&) {});
    ASSERT_EQ(Rec(t, 11).type, 18);
    const std::string text = Text(Rec(t, 11).text);
    ASSERT_EQ(text.size(), 38u);
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.back(), '}');
    uuid_t parsed;
    ASSERT_EQ(uuid_parse(text.substr(1, 36).c_str(), parsed), 0) << text;
    char back[37];
    uuid_unparse_upper(parsed, back);
    EXPECT_EQ(text.substr(1, 36), back);
    EXPECT_EQ(uuid_type(parsed), UUID_TYPE_DCE_TIME);
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 20u);
  // Each field in its own width, leading zeros kept, upper-case digits.
  const GUID fields{0x00010203, 0x0405, 0x0607, {8, 9, 10, 11, 12, 13, 14, 255}};
  EXPECT_EQ(Geomkit::UuidText(fields), "{00010203-0405-0607-0809-0A0B0C0D0EFF}");
  const GUID wide{0xABCDEF01, 0x000A, 0xF000, {0, 0, 0, 0, 0, 0, 0, 1}};
  EXPECT_EQ(Geomkit::UuidText(wide), "{ABCDEF01-000A-F000-0000-000000000001}");
}

std::vector<Geomkit::Platform::AdapterInfo> TwoAdapters() {
  return {{"eth0", {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}}, {"wlan0", {0xde, 0xad, 0xbe, 0xef, 0x00, 0x01}}};
}

TEST_F(SystemRoutineTest, AdapterAddressesFromThePlatformSeam) {
  Geomkit::Platform::SetAdapterSource(&TwoAdapters);
  const struct {
    int16_t index;
    bool found;
    const char* text;
  } cases[] = {{1, true, "00-1A-2B-3C-4D-5E\n"}, {2, true, "DE-AD-BE-EF-00-01\n"}, {0, false, "kept"},
               {-1, false, "kept"},                {3, false, "kept"}};
  for (const auto& c : cases) {
    auto& t = Run("GetNetAdapterInfo", [&](YDPluginLibraryArgTable& a) {
      a.GetArgument(0).SetShort(c.index);
      Rec(a, 1).type = kArgStringOut;
      Rec(a, 1).text = TXString("kept");
    });
    EXPECT_EQ(Rec(t, 11).value.boolean, c.found) << c.index;
    EXPECT_EQ(Rec(t, 1).type, kArgStringOut);
    EXPECT_EQ(Text(Rec(t, 1).text), c.text) << c.index;
  }
  EXPECT_EQ(Geomkit::HardwareAddressText({1, 2, 3, 4, 5, 6}).size(), 18u);
  // Two adapters do not fit the first 704 bytes: the routine's second buffer
  // of the size the call asks for holds them (the cases above reach the
  // second adapter that way).
  uint32_t size = 704;
  std::vector<uint8_t> small(size);
  auto* buffer = reinterpret_cast<Geomkit::Platform::AdapterInfoRecord*>(small.data());
  EXPECT_EQ(Geomkit::Platform::GetAdaptersInfo(buffer, &size), Geomkit::Platform::kErrorBufferOverflow);
  EXPECT_EQ(size, 2 * sizeof(Geomkit::Platform::AdapterInfoRecord));
  std::vector<Geomkit::Platform::AdapterInfoRecord> enough(2);
  EXPECT_EQ(Geomkit::Platform::GetAdaptersInfo(enough.data(), &size), Geomkit::Platform::kNoError);
  EXPECT_EQ(enough[0].next, &enough[1]);
  EXPECT_EQ(enough[1].next, nullptr);
  EXPECT_EQ(enough[1].address[0], 0xde);
}

TEST_F(SystemRoutineTest, TextsComeBackUnchanged) {
  for (const char* name : {"StringAnsiToMac", "StringMacToAnsi"}) {
    auto& t = Run(name, [](YDPluginLibraryArgTable& a) { a.GetArgument(0).SetString(TXString(u"Grüße – ñ")); });
    EXPECT_EQ(Rec(t, 11).type, 18);
    EXPECT_EQ(Text(Rec(t, 11).text), "Grüße – ñ");
    // A record that is not a string reads as the empty text.
    auto& n = Run(name, [](YDPluginLibraryArgTable& a) { a.GetArgument(0).SetReal(3); });
    EXPECT_EQ(Text(Rec(n, 11).text), "");
  }
}

TEST_F(SystemRoutineTest, FindersByIdentifier) {
  KDObjectHandle a = MakePolygon({{0, 0, 0, 0}, {0, 10, 0, 0}, {10, 10, 0, 0}, {10, 0, 0, 0}});
  MakePolygon({{100, 100, 0, 0}, {100, 110, 0, 0}, {110, 110, 0, 0}});
  auto create = [&](double x, double y, double r, int16_t obj = 0, int16_t trav = 0) {
    auto& t = Run("FindObjAtPt_Create", [&](YDPluginLibraryArgTable& b) {
      b.GetArgument(0).SetHandle(nullptr);
      b.GetArgument(1).SetShort(obj);
      b.GetArgument(2).SetShort(trav);
      b.GetArgument(3).SetReal(x);
      b.GetArgument(4).SetReal(y);
      b.GetArgument(5).SetReal(r);
    });
    EXPECT_EQ(Rec(t, 11).type, 3);
    return Rec(t, 11).value.longValue;
  };
  auto count = [&](int32_t id) {
    auto& t = Run("FindObjAtPt_GetCount", [&](YDPluginLibraryArgTable& b) { b.GetArgument(0).SetLong(id); });
    return Rec(t, 11).value.shortValue;
  };
  auto object = [&](int32_t id, int16_t index) {
    auto& t = Run("FindObjAtPt_GetObj", [&](YDPluginLibraryArgTable& b) {
      b.GetArgument(0).SetLong(id);
      b.GetArgument(1).SetShort(index);
    });
    return Rec(t, 11).value.handle;
  };
  const int32_t first = create(5, 0, 0.5);
  const int32_t second = create(50, 50, 0.5, 7, 5);  // options past their range count as 0 and 1
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(count(first), 1);
  EXPECT_EQ(object(first, 0), a);
  EXPECT_EQ(object(first, 1), nullptr);
  EXPECT_EQ(count(second), 0);
  Run("FindObjAtPt_Delete", [&](YDPluginLibraryArgTable& b) { b.GetArgument(0).SetLong(first); });
  EXPECT_EQ(count(first), 0);
  EXPECT_EQ(object(first, 0), nullptr);
  EXPECT_EQ(create(5, 0, 0.5), 3);
  // In an inch document a pick radius of 1 is 25.4 mm: (5, -20 mm) is found
  // from (5 mm, 0) in inches.
  SetUnitsPerInch(1);
  EXPECT_EQ(count(create(5 / 25.4, -20 / 25.4, 1)), 1);
  EXPECT_EQ(count(create(5 / 25.4, -20 / 25.4, 0.5)), 0);
  // A 16-bit identifier is read too.
  auto& t = Run("FindObjAtPt_GetCount", [&](YDPluginLibraryArgTable& b) { b.GetArgument(0).SetShort(3); });
  EXPECT_EQ(Rec(t, 11).value.shortValue, 1);
}

TEST_F(SystemRoutineTest, ProgressWithTheHostClock) {
  auto& progress = ydhost::Progress(*host);
  auto call = [&](const char* name, auto fill) { Run(name, fill); };
  auto none = [](YDPluginLibraryArgTable&) {};
  auto& hasCancel = Run("ProgressDlgHasCancel", none);
  EXPECT_EQ(Rec(hasCancel, 11).type, 16);
  EXPECT_FALSE(Rec(hasCancel, 11).value.boolean);
  call("ProgressDlgOpen", [](YDPluginLibraryArgTable& t) {
    t.GetArgument(0).SetString(TXString("Working"));
    t.GetArgument(1).SetBool(true);
  });
  ASSERT_EQ(progress.dialogs.size(), 1u);
  auto dialog = progress.dialogs.back();
  EXPECT_EQ(dialog->title, u"Working");
  EXPECT_TRUE(dialog->canCancel);
  EXPECT_EQ(dialog->maximum, 100);
  call("ProgressDlgSetTopMsg", [](YDPluginLibraryArgTable& t) { t.GetArgument(0).SetString(TXString("top")); });
  EXPECT_EQ(dialog->lines[0], u"top");
  call("ProgressDlgStart", [](YDPluginLibraryArgTable& t) {
    t.GetArgument(0).SetReal(50);
    t.GetArgument(1).SetLong(10);
  });
  // Five steps, each more than a second apart: the bar at 25.
  const int before = dialog->updates;
  for (int i = 0; i < 5; ++i) {
    ydhost::AdvanceClock(*host, 1500);
    call("ProgressDlgYield", [](YDPluginLibraryArgTable& t) { t.GetArgument(0).SetLong(1); });
  }
  EXPECT_EQ(dialog->position, 25);  // the first step only starts the refresh clock; the later ones catch up
  call("ProgressDlgEnd", none);
  EXPECT_EQ(dialog->position, 25);
  EXPECT_GT(dialog->updates, before);
  // Many steps within one second: at most one refresh.
  call("ProgressDlgStart", [](YDPluginLibraryArgTable& t) {
    t.GetArgument(0).SetReal(50);
    t.GetArgument(1).SetLong(100);
  });
  ydhost::AdvanceClock(*host, 1500);
  const int quiet = dialog->updates;
  for (int i = 0; i < 30; ++i) {
    ydhost::AdvanceClock(*host, 10);
    call("ProgressDlgYield", [](YDPluginLibraryArgTable& t) { t.GetArgument(0).SetLong(1); });
  }
  EXPECT_LE(dialog->updates - quiet, 1);
  progress.cancelled = true;
  auto& cancelled = Run("ProgressDlgHasCancel", none);
  EXPECT_TRUE(Rec(cancelled, 11).value.boolean);
  call("ProgressDlgClose", none);
  EXPECT_TRUE(dialog->ended);
  // A delayed open shows nothing until its time has passed.
  call("ProgressDlgOpenDelay", [](YDPluginLibraryArgTable& t) {
    t.GetArgument(0).SetString(TXString("Later"));
    t.GetArgument(1).SetBool(false);
    t.GetArgument(2).SetShort(2000);
  });
  call("ProgressDlgStart", [](YDPluginLibraryArgTable& t) {
    t.GetArgument(0).SetReal(100);
    t.GetArgument(1).SetLong(4);
  });
  EXPECT_EQ(progress.dialogs.size(), 1u);
  ydhost::AdvanceClock(*host, 2500);
  call("ProgressDlgYield", [](YDPluginLibraryArgTable& t) { t.GetArgument(0).SetLong(1); });
  ASSERT_EQ(progress.dialogs.size(), 2u);
  EXPECT_EQ(progress.dialogs.back()->title, u"Later");
  call("ProgressDlgClose", none);
}

TEST_F(SystemRoutineTest, InstallerProgressBar) {
  auto& bar = ydhost::Progress(*host).bar;
  Run("InstallProgress", [](YDPluginLibraryArgTable& t) {
    t.GetArgument(0).SetString(TXString("Installing"));
    t.GetArgument(1).SetShort(-1);
  });
  EXPECT_TRUE(bar.shown);
  EXPECT_EQ(bar.total, 100);
  EXPECT_EQ(bar.text, u"Installing");
  Run("InstallProgress", [](YDPluginLibraryArgTable& t) {
    t.GetArgument(0).SetString(TXString("ignored"));
    t.GetArgument(1).SetShort(-2);
  });
  EXPECT_EQ(bar.ends, 1);
}

}  // namespace

namespace {

// The tool requests with a tool that exists: the fixture module's tool
// starts (its setup counts itself in a saved setting) and the routines
// answer true; by name and by its place among the host's tools.
TEST_F(SystemRoutineTest, ToolRequestsStartAToolOfAnotherModule) {
  std::string error;
  ASSERT_NE(host->Load(std::string(YD_PLUGIN_DIR) + "/geomkit_toolfixture.so", &error), nullptr) << error;
  ydhost::Extensions& ext = ydhost::Extensions::Of(*host);
  const std::vector<ydhost::Extensions::Entry*> tools = ext.All(IID_ExtensionKindTool);
  int16_t place = 0;
  for (size_t i = 0; i < tools.size(); ++i)
    if (ydhost::ToUtf8(tools[i]->universalName) == "Geomkit Fixture Tool") place = int16_t(i + 1);
  ASSERT_GT(place, 0);
  auto setups = [&] {
    TXString value;
    JD_GetSavedSetting(gHostCallBack, TXString("GeomkitToolFixture"), TXString("Setups"), value);
    return Text(value);
  };
  const struct {
    const char* routine;
    const char* name;  // by name when set, else by place
    int16_t place;
    bool started;
  } cases[] = {
      {"SetToolByName", "Geomkit Fixture Tool", 0, true},
      {"CallToolByName", "Geomkit Fixture Tool", 0, true},
      {"SetToolByIndex", nullptr, place, true},
      {"CallToolByIndex", nullptr, place, true},
      {"SetToolByIndex", nullptr, int16_t(tools.size() + 1), false},
      {"CallToolByIndex", nullptr, 0, false},
      {"CallToolByName", "Geomkit Fixture", 0, false},
  };
  int started = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.routine << " " << (c.name ? c.name : std::to_string(c.place)));
    ext.Tool().End();
    auto& t = Run(c.routine, [&](YDPluginLibraryArgTable& a) {
      if (c.name)
        a.GetArgument(0).SetString(TXString(c.name));
      else
        Short(a, 0, c.place);
      Rec(a, 11).type = kArgBool;
      Rec(a, 11).value.boolean = !c.started;
    });
    EXPECT_EQ(Result(t), c.started);
    if (c.started) ++started;
    EXPECT_EQ(setups(), started ? std::to_string(started) : "");
    ASSERT_EQ(ext.Tool().Running(), c.started);
    if (c.started) EXPECT_EQ(ydhost::ToUtf8(ext.Tool().Current()->universalName), "Geomkit Fixture Tool");
  }
  ext.Tool().End();
}

}  // namespace
