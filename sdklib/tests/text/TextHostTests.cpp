// Resource strings, saved settings, memory handles and refresh suspension
// through the host stand-in and the text fixture plug-in.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "TXGenericArray.h"
#include "TXString.h"
#include "fixture/TextFixture.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"

namespace {

// Gives each test a fresh strict host with the plug-in loaded. Whatever the host objects to is
// collected in violations, and TearDown fails if anything is left there, so a test that provokes a
// violation on purpose has to check it and then clear the vector.
class TextHostTest : public ::testing::Test {
 protected:
  // The handler is installed before Load, so objections raised while loading are collected too. A
  // failed ASSERT here returns from SetUp; gtest then skips the test body but still runs TearDown.
  void SetUp() override {
    host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
    host->SetStrict(true);
    host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    std::string error;
    module = host->Load(std::string(YD_PLUGIN_DIR) + "/textfixture.so", &error);
    ASSERT_NE(module, nullptr) << error;
    auto get = reinterpret_cast<TextFixtureApiFn>(dlsym(module->library, "textfixture_api"));
    ASSERT_NE(get, nullptr);
    api = get();
    // Points into the module's own data, so it must not be used once TearDown has reset the host.
    block = &module->block;
    // Cleared last, so that the call counts in a test start after the load.
    host->Log().Clear();
  }
  void TearDown() override {
    // The host goes while violations is still alive. As the last member, violations would
    // otherwise be destroyed before host, and an objection raised during the host's shutdown would
    // be pushed into a dead vector. front() is evaluated only when the expectation fails, hence
    // never on an empty vector.
    host.reset();
    EXPECT_TRUE(violations.empty()) << violations.front();
  }

  // Runs f as a call of the plug-in, credited to it.
  template <class F>
  auto InModule(F f) {
    // The scope outlives the call of f, because the result is built before locals are destroyed.
    // Plain auto returns by value, so no reference into the scope leaks out; an f returning void
    // works as well.
    ydhost::ModuleScope scope(*host, module);
    return f();
  }
  // f receives the buffer and its size and must write a terminated string even when it finds
  // nothing: the buffer starts uninitialised and is read up to its first null.
  template <class F>
  std::string Text(F f) {
    char buffer[512];
    InModule([&] { f(buffer, sizeof buffer); });
    return buffer;
  }
  bool Logged(const std::string& name) const { return host->Log().Count(name) > 0; }

  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  const TextFixtureApi* api = nullptr;
  CallBackBlock* block = nullptr;
  // Filled by the handler from SetUp.
  std::vector<std::string> violations;
};

// --- resource strings -----------------------------------------------------

TEST_F(TextHostTest, FindsTextsInTheHostsAndThePluginsFolders) {
  // The calls run while the table is being initialised, in the order written; the loop below only
  // compares. A crash inside a call therefore shows no case label.
  struct Case {
    const char* what;
    std::string got;
    std::string expected;
  } cases[] = {
      {"host list below 10000", Text([&](char* o, size_t n) { api->indexedString(4000, 2, 0, o, n); }), "Favorites"},
      {"plug-in list from 10000", Text([&](char* o, size_t n) { api->indexedString(10000, 1, 0, o, n); }),
       "first fixture message"},
      {"list in a named folder",
       Text([&](char* o, size_t n) { api->indexedStringInFolder("textfixture", 10000, 2, o, n); }),
       "second fixture message"},
      {"help text", Text([&](char* o, size_t n) { api->helpText(2, o, n); }), "Help two"},
      {"named file", Text([&](char* o, size_t n) { api->moduleString("Messages", "Greeting", o, n); }),
       "Hello \"world\""},
      {"names and keys ignore case", Text([&](char* o, size_t n) { api->moduleString("MESSAGES", "accent", o, n); }),
       "Caf\xC3\xA9"},
      {"escapes", Text([&](char* o, size_t n) { api->moduleString("Messages", "Lines", o, n); }),
       "one\ntwo\ttab \\ end"},
      {"after a block comment", Text([&](char* o, size_t n) { api->moduleString("Messages", "After", o, n); }),
       "after a block comment"},
      {"list pattern of the plug-in", Text([&](char* o, size_t n) { api->moduleString("10000 *", "2", o, n); }),
       "second fixture message"},
      {"whole path", Text([&](char* o, size_t n) {
         // The name carries both the folders and the suffix here, whereas "Messages" above is
         // completed to a file in the plug-in's own folder.
         api->moduleString("Yardlow/Strings/PluginStyles.ydstrings", "StyleButtonByStyle", o, n);
       }),
       "By style"},
      {"suffix in other case is not the suffix", Text([&](char* o, size_t n) {
         // Differs from the case above only in the capitals of the suffix. Names otherwise ignore
         // case, but the suffix has to match exactly for the name to count as a whole path.
         api->moduleString("Yardlow/Strings/PluginStyles.YDSTRINGS", "StyleButtonByStyle", o, n);
       }),
       ""},
      {"UTF-16 file as the exporter writes it", Text([&](char* o, size_t n) { api->moduleString("Wide", "3", o, n); }),
       "\xC3\x9C" "bersicht \xF0\x9F\x98\x80"},
      {"path and key", Text([&](char* o, size_t n) {
         api->resourceString("Yardlow/Strings/PluginStyles.ydstrings", "StyleGroupAllByInstance", o, n);
       }),
       "All by instance"},
      {"host list pattern with a key",
       Text([&](char* o, size_t n) { api->resourceString("Yardlow/Strings/700 *", "NotDefined", o, n); }),
       "<not defined>"},
      {"function form", Text([&](char* o, size_t n) { api->indexedResourceString(4000, 3, o, n); }), "Libraries"},
      {"missing key", Text([&](char* o, size_t n) { api->moduleString("Messages", "Nothing", o, n); }), ""},
      {"empty name makes no call", Text([&](char* o, size_t n) { api->moduleString("", "Greeting", o, n); }), ""},
  };
  // The count checked after the loop is a lower bound, not the number of cases, since some cases,
  // such as the empty name, load nothing.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  // Every loaded text came from the host, credited to the plug-in.
  EXPECT_GT(host->Log().Count("textfixture", "ISDK::LoadResourceString"), 10u);
}

TEST_F(TextHostTest, ListIdsBelow10000GoToTheHostsFolder) {
  struct Case {
    // Signed, so a negative id counts as below 10000: -5 is looked up in the host's folder just as
    // 9999 is.
    int16_t list;
    const char* record;
  } cases[] = {
      {9999, "missing Yardlow/Strings/9999 * key 1"},
      {-5, "missing Yardlow/Strings/-5 * key 1"},
      {10001, "missing TextFixture/Strings/10001 * key 1"},
  };
  for (const auto& c : cases) {
    // The lookup has to come first: it is what writes the "missing" record that the next line
    // searches for.
    EXPECT_EQ(Text([&](char* o, size_t n) { api->indexedString(c.list, 1, 0, o, n); }), "") << c.list;
    EXPECT_TRUE(Logged(c.record)) << c.record;
  }
  // The form with an output string looks in the plug-in's folder whatever
  // the id, and fills both strings alike.
  char buffer[64];
  EXPECT_TRUE(InModule([&] { return api->indexedStringWithOutput(4000, 1, buffer, sizeof buffer); }));
  // The same id 4000 finds "Favorites" through indexedString, which goes to the host's folder.
  // This form still returns true although the text is missing, so its result does not tell whether
  // a text was found.
  EXPECT_TRUE(Logged("missing TextFixture/Strings/4000 * key 1"));
  EXPECT_TRUE(InModule([&] { return api->indexedStringWithOutput(10000, 1, buffer, sizeof buffer); }));
  EXPECT_STREQ(buffer, "first fixture message");
}

TEST_F(TextHostTest, RawResourceFilesAreHandlesDecodedOnce) {
  char text[128];
  size_t bytes = 0;
  // UTF-8, its byte-order mark kept as a unit.
  EXPECT_TRUE(InModule([&] { return api->resourceFile("textfixture/scripts/setup.py", text, sizeof text, &bytes); }));
  EXPECT_STREQ(text, "\xEF\xBB\xBFprint(\"caf\xC3\xA9\")\n");
  // Counts UTF-8 bytes without the terminator: 3 for the mark, 7 for print(", 5 for the word with
  // its two-byte accent, 2 for the closing quote and bracket, 1 for the newline.
  EXPECT_EQ(bytes, 18u);
  // The Mac code page for numbered files.
  EXPECT_TRUE(InModule([&] { return api->indexedFile("DialogLayout", 128, text, sizeof text, &bytes); }));
  EXPECT_STREQ(text, "<dialog title=\"Caf\xC3\xA9\"/>");
  EXPECT_FALSE(InModule([&] { return api->resourceFile("TextFixture/Scripts/None.py", text, sizeof text, &bytes); }));
  // The buffer still held the dialog text from the call before, so this shows that a failed call
  // empties its outputs instead of leaving them.
  EXPECT_STREQ(text, "");
  EXPECT_EQ(bytes, 0u);
  EXPECT_EQ(Text([&](char* o, size_t n) { api->resourceFileKeepsText("TextFixture/Scripts/Setup.py", o, n); }),
            "changed");
  // Every handle went back to the host.
  EXPECT_EQ(ydhost::LiveMemoryHandles(), 0u);
  // Three of the four calls found a file and so had a handle to free; the one for None.py had
  // none.
  EXPECT_EQ(host->Log().Count("textfixture", "ISDK::FreeResourceHandle"), 3u);
}

// A numbered file whose size the code page converter cannot count (its count
// is a signed 32-bit int) stays empty; nothing is read past the bytes.
TEST_F(TextHostTest, ANumberedFileTooLargeToConvertStaysEmpty) {
  // Replaces the host's answer about the size while the block itself stays small, so the huge size
  // is tested without allocating 2 GB.
  host->SDK().On<YDFC::SDKOps::GetObjectMemorySize>([](const void*, size_t& bytes) { bytes = size_t(INT32_MAX); });
  // A visible start value tells an emptied buffer from one that was never written.
  char text[128] = "unchanged";
  size_t bytes = 0;
  EXPECT_TRUE(InModule([&] { return api->indexedFile("DialogLayout", 128, text, sizeof text, &bytes); }));
  EXPECT_STREQ(text, "");
  // The call succeeds and passes on the size the host reported, even though no text could be made
  // from it.
  EXPECT_EQ(bytes, size_t(INT32_MAX));
  EXPECT_EQ(ydhost::LiveMemoryHandles(), 0u);
}

TEST_F(TextHostTest, DialogLayoutPathAnnouncesTheFolder) {
  // This call must precede the two checks below, as it is what announces the folder. The returned
  // path keeps its wildcard; Resolve then matches it to the real file, "128 Settings.xml", in a
  // folder whose case differs on disk.
  EXPECT_EQ(Text([&](char* o, size_t n) { api->dialogLayoutPath(128, o, n); }), "TextFixture/DialogLayout/128 *");
  EXPECT_EQ(ydhost::AnnouncedResourceFolder("textfixture"), "TextFixture");
  EXPECT_EQ(ydhost::Resources().Resolve("TextFixture/DialogLayout/128 *"),
            std::string(YD_RESOURCE_DIR) + "/textfixture/DialogLayout/128 Settings.xml");
}

TEST_F(TextHostTest, ResourcePathsStayBelowTheRoot) {
  // Covers a leading and an inner "..", an absolute path, an empty one, and a folder where a file
  // is needed.
  for (const char* path : {"../Resources/Yardlow/Strings/PluginStyles.ydstrings", "Yardlow/Strings/../Strings/x",
                           "/etc/passwd", "", "Yardlow/Strings"})
    EXPECT_EQ(ydhost::Resources().Resolve(path), "") << path;
  // The counterpart that must resolve: neither backslashes nor a different case stand in the way
  // of a valid path.
  EXPECT_NE(ydhost::Resources().Resolve("yardlow\\STRINGS\\pluginstyles.ydstrings"), "");
}

TEST_F(TextHostTest, ABrokenStringFileIsReported) {
  EXPECT_EQ(Text([&](char* o, size_t n) { api->moduleString("Broken", "Good", o, n); }), "");
  // Fatal on a wrong count, because violations[0] is read next.
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("Broken.ydstrings: not a string file (line 2)"), std::string::npos) << violations[0];
  // This violation was expected; left in place it would fail TearDown.
  violations.clear();
}

// A plain TEST: the parser works on bytes alone and needs neither host nor plug-in.
TEST(StringFileFormat, ParsesWhatTheExporterWrites) {
  struct Case {
    std::string bytes;
    bool ok;
    size_t entries;
    // Lines count from 1. An unterminated string is reported at the line where it opens, not where
    // the input ends. This field is compared only for rejected input, and entries only for
    // accepted input.
    int errorLine;
  } cases[] = {
      {"\"a\" = \"b\";\n\"c\"=\"d\"", true, 2, 0},
      {"// only a comment\n\n", true, 0, 0},
      {"\xEF\xBB\xBF\"k\" = \"v\";", true, 1, 0},
      {"\"k\" = \"v\"\n\"k2\" = \"v2\";", true, 2, 0},  // the semicolon may be left out
      {"\"k\" = \"unterminated\n\";", false, 0, 1},
      {"\n\n\"k\" \"v\";", false, 0, 3},
      {"/* never closed", false, 0, 1},
      {"\"k\" = ", false, 0, 1},
  };
  for (const auto& c : cases) {
    std::vector<ydhost::StringEntry> entries;
    int line = 0;
    EXPECT_EQ(ydhost::ParseStringFile(c.bytes, entries, &line), c.ok) << c.bytes;
    if (c.ok) EXPECT_EQ(entries.size(), c.entries) << c.bytes;
    else EXPECT_EQ(line, c.errorLine) << c.bytes;
  }
}

// --- refresh suspension and host scopes -----------------------------------

TEST_F(TextHostTest, RefreshSuspensionNests) {
  // Each begin returns a token that its matching end needs, and the scopes are closed inner first.
  void* outer = InModule([&] { return api->beginRefreshScope(); });
  EXPECT_FALSE(ydhost::ScreenRefresh().on);
  void* inner = InModule([&] { return api->beginRefreshScope(); });
  EXPECT_EQ(InModule([&] { return api->refreshDepth(); }), 2);
  InModule([&] { api->endRefreshScope(inner); });
  // Ending the inner scope lowers the depth from 2 to 1, so refresh must stay off until the outer
  // one ends.
  EXPECT_FALSE(ydhost::ScreenRefresh().on);
  InModule([&] { api->endRefreshScope(outer); });
  EXPECT_TRUE(ydhost::ScreenRefresh().on);
  EXPECT_EQ(ydhost::ScreenRefresh().switchedOff, 1);
  EXPECT_EQ(ydhost::ScreenRefresh().switchedOn, 1);
  // The host is told only at the outermost transitions.
  EXPECT_EQ(host->Log().Count("textfixture", "ISDK::SetHostVariable"), 2u);

  EXPECT_EQ(InModule([&] { return api->refreshDepth(); }), 0);
}

TEST_F(TextHostTest, BracketsAndShortValues) {
  InModule([&] { api->bracket(); });
  InModule([&] { api->bracket(); });
  EXPECT_EQ(ydhost::ScreenRefresh().brackets, 2);
  EXPECT_EQ(ydhost::ScreenRefresh().bracketDepth, 0);
  struct Case {
    int32_t in;
    // Values outside 16 bits come back whole. Cut to 16 bits, 70000 would have become 4464 (70000
    // - 65536) and -40000 would have become 25536.
    int32_t out;
  } toShort[] = {{5, 5}, {-32768, -32768}, {70000, 70000}, {-40000, -40000}};
  for (const auto& c : toShort) EXPECT_EQ(InModule([&] { return api->toShortValue(c.in); }), c.out) << c.in;
  EXPECT_EQ(InModule([&] { return api->fromShortValue(int16_t(-1)); }), -1);
  // A host that declines: the plug-in's own value comes back.
  host->SDK().Remove<YDFC::SDKOps::ConvertFromShortValue>();
  // Strict mode goes off before the host is asked for the routine just removed.
  host->SetStrict(false);
  // As a signed 16-bit value 0xFFFF is -1; the fallback keeps the sign and does not answer 65535.
  EXPECT_EQ(InModule([&] { return api->fromShortValue(int16_t(0xFFFF)); }), -1);
}

// --- memory ---------------------------------------------------------------

TEST_F(TextHostTest, MemoryHandlesComeFromThePartition) {
  // Held for the whole test, because the JD_ routines are called directly here and not through
  // InModule.
  ydhost::ModuleScope scope(*host, module);
  JDHandle h = JD_NewHandle(block, 16);
  ASSERT_NE(h, nullptr);
  // Copies the 16 characters without the literal's terminator, filling the block exactly.
  std::memcpy(*h, "0123456789abcdef", 16);
  size_t size = 0;
  JD_GetHandleSize(block, h, &size);
  EXPECT_EQ(size, 16u);
  // An unlocked block may move, and keeps its contents.
  EXPECT_TRUE(JD_SetHandleSize(block, h, 32));
  // Reads through *h afresh: a pointer kept from before the resize could be stale if the block
  // moved.
  EXPECT_EQ(std::memcmp(*h, "0123456789abcdef", 16), 0);
  // A locked block stays: it can shrink but not grow.
  JD_LockHandle(block, h);
  // Keeping the raw address is sound only while the handle is locked.
  void* pinned = *h;
  EXPECT_FALSE(JD_SetHandleSize(block, h, 64));
  EXPECT_TRUE(JD_SetHandleSize(block, h, 8));
  EXPECT_EQ(*h, pinned);
  JD_UnlockHandle(block, h);
  // The same request for 64 bytes that was refused under the lock now succeeds.
  EXPECT_TRUE(JD_SetHandleSize(block, h, 64));
  JD_GetHandleSize(block, h, &size);
  EXPECT_EQ(size, 64u);
  EXPECT_EQ(ydhost::LiveMemoryHandles(), 1u);
  JD_DisposeHandle(block, h);
  EXPECT_EQ(ydhost::LiveMemoryHandles(), 0u);

  void* memory = JD_AllocateMemory(block, 100);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(ydhost::LiveMemoryBlocks(), 1u);
  JD_FreeMemory(block, memory);
  EXPECT_EQ(ydhost::LiveMemoryBlocks(), 0u);

  // Freeing what the host did not hand out is caught.
  int local = 0;
  JD_FreeMemory(block, &local);
  JD_DisposeHandle(block, reinterpret_cast<JDHandle>(&local));
  // One violation for each of the two calls above; both are cleared so that TearDown passes.
  EXPECT_EQ(violations.size(), 2u);
  violations.clear();
}

TEST_F(TextHostTest, GenericArraysTakeHostBlocksWhileTheModuleHasACallBack) {
  // Inside the plug-in, with its call-back block: the host's allocator.
  EXPECT_EQ(InModule([&] { return api->genericArrayOrigin(11); }), 1);
  // The array was local to the call, so its host blocks are already freed when it returns.
  EXPECT_EQ(ydhost::LiveMemoryBlocks(), 0u);
  EXPECT_GE(host->Log().Count("textfixture", "JD_AllocateMemory"), 2u);  // 10, then 20 elements
  // Here, without one: the C heap.
  ASSERT_EQ(gHostCallBack, nullptr);
  TXGenericArray<WorldPt> points;
  points.Append(WorldPt{1, 2});
  EXPECT_EQ(points.Origin(), 0);
}

// --- saved settings and other routines ------------------------------------

TEST_F(TextHostTest, SavedSettingsAreKeptPerCategoryAndName) {
  ydhost::ModuleScope scope(*host, module);
  struct Setting {
    const char* category;
    const char* name;
    const char* value;
  } settings[] = {
      {"SettingsDialog", "Size", "400x300"},
      {"SettingsDialog", "Position", "10,20"},
      {"OtherDialog", "Size", "100x50"},
      {"SettingsDialog", "Size", "500x300"},  // replaces the first
  };
  for (const auto& s : settings) JD_SetSavedSetting(block, TXString(s.category), TXString(s.name), TXString(s.value));
  struct Lookup {
    const char* category;
    const char* name;
    bool found;
    const char* value;
  } lookups[] = {
      {"SettingsDialog", "Size", true, "500x300"},
      {"settingsdialog", "SIZE", true, "500x300"},
      {"OtherDialog", "Size", true, "100x50"},
      {"SettingsDialog", "Position", true, "10,20"},
      {"OtherDialog", "Position", false, "untouched"},
      {"Nowhere", "Size", false, "untouched"},
  };
  for (const auto& l : lookups) {
    // The preset text shows that a failed lookup leaves the caller's string alone.
    TXString value("untouched");
    EXPECT_EQ(JD_GetSavedSetting(block, TXString(l.category), TXString(l.name), value), l.found)
        << l.category << "/" << l.name;
    EXPECT_STREQ(value.GetCharPtr(), l.value) << l.category << "/" << l.name;
  }
  // Four writes but three settings, as the second "Size" of SettingsDialog replaced the first.
  EXPECT_EQ(ydhost::SavedSettingCount(), 3u);
}

TEST_F(TextHostTest, IntersectsLines) {
  ydhost::ModuleScope scope(*host, module);
  // In the first case a runs along x from 0 to 2 and b stands at x = 1, so they cross on both. In
  // the second a ends at x = 1 and b stands at x = 3: the crossing of the extended lines is still
  // returned, with onBoth false. In the third both run diagonally, and the point keeps its preset
  // 7, 7.
  struct Case {
    WorldPt a1, a2, b1, b2;
    bool parallel, onBoth;
    WorldPt at;
  } cases[] = {
      // WorldPt is y first.
      {{0, 0}, {0, 2}, {-1, 1}, {1, 1}, false, true, {0, 1}},
      {{0, 0}, {0, 1}, {-1, 3}, {1, 3}, false, false, {0, 3}},
      {{0, 0}, {1, 1}, {1, 0}, {2, 1}, true, false, {7, 7}},
  };
  for (const auto& c : cases) {
    // Both flags start opposite to what the parallel case expects, so the routine has to write
    // them.
    bool parallel = false, onBoth = true;
    WorldPt at{7, 7};
    JD_LineLineIntersection(block, c.a1, c.a2, c.b1, c.b2, &parallel, &onBoth, &at);
    EXPECT_EQ(parallel, c.parallel);
    EXPECT_EQ(onBoth, c.onBoth);
    EXPECT_NEAR(at.x, c.at.x, 1e-12);
    EXPECT_NEAR(at.y, c.at.y, 1e-12);
  }
}

TEST_F(TextHostTest, StubsAnswerTheirMissingResults) {
  // The second pass asks for routines this host does not have, which a strict host is not meant to
  // be asked for.
  host->SetStrict(false);
  TXString text("x");
  int classIndex = 0;
  // With no block, and with a host that has no such routine.
  for (CallBackBlock* b : {static_cast<CallBackBlock*>(nullptr), block}) {
    // The fallback differs from stub to stub (-1, 3, 1, 0, false or null), so each one is pinned
    // separately and a change to a shared default would show.
    EXPECT_EQ(JD_FindClassIndex(b, text), -1);
    EXPECT_EQ(JD_Routine1337(b, nullptr, 0, nullptr), 3);
    EXPECT_EQ(JD_Routine561(b, text), 1);
    EXPECT_EQ(JD_GetLayerView(b, nullptr), -1);
    EXPECT_EQ(JD_Routine178(b, nullptr, 0, 0), -1);
    EXPECT_EQ(JD_Routine1201(b, 0, 0, 0, 0), -1);
    EXPECT_EQ(JD_Routine444(b), -1);
    EXPECT_EQ(JD_Routine440(b, 0, 0), 0);
    EXPECT_FALSE(JD_Routine438(b, 0, 0, 0));
    EXPECT_FALSE(JD_FindClass(b, text, &classIndex));
    EXPECT_EQ(JD_GetResourceFromList(b, 1, 1), nullptr);
  }
}

// The forms of the catalogue: a trailing constant, the stub's own block, and
// a value passed by the address of the stub's copy.
CallBackBlock* gSeenBlock = nullptr;
// Globals, because the replacements below must be plain function pointers and a lambda that
// captures cannot become one.
double gSeenValue = 0;
TEST_F(TextHostTest, StubsPassBlocksAndCopies) {
  // The unary plus turns the lambda into a function pointer, which reinterpret_cast needs. The
  // cast drops the type, so the parameter list has to match the stub's by hand; the compiler will
  // not notice a mismatch.
  host->Routines().SetRaw(1337, reinterpret_cast<void*>(+[](void*, int, void*, CallBackBlock* b) -> int {
    gSeenBlock = b;
    return 7;
  }));
  host->Routines().SetRaw(362, reinterpret_cast<void*>(+[](void*, void*, double* v) -> bool {
    // The value is recorded before it is overwritten with -1; the overwrite must reach only the
    // stub's copy.
    gSeenValue = *v;
    *v = -1;
    return true;
  }));
  // Shares the lookup of the real block but has its own address, so the check can tell the block
  // passed by the caller from the module's own.
  CallBackBlock other{block->lookup};
  EXPECT_EQ(JD_Routine1337(&other, nullptr, 0, nullptr), 7);
  EXPECT_EQ(gSeenBlock, &other);
  double value = 2.5;
  EXPECT_TRUE(JD_Routine362(block, nullptr, nullptr, value));
  EXPECT_EQ(gSeenValue, 2.5);
  // Still 2.5 although the routine wrote -1 through its pointer.
  EXPECT_EQ(value, 2.5);
}

}  // namespace
