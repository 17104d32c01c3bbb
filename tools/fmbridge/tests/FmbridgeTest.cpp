// The entry point, registration, texts, the host-window search, the strings
// file and the catalogue folder, driven through the loaded plug-in.
#include <sys/stat.h>

#include "TestUtil.h"

using namespace fmtest;

namespace {

// The plug-in is loaded but not initialised here: the tests call Init themselves, so they can
// first pick the version and the failure to inject. The log is cleared after the load, so it holds
// what the test's own calls cause.
class Entry : public ::testing::Test {
 protected:
  void SetUp() override {
    TestTemp();
    fmhost::FailRegistrationOf(0);
    ASSERT_TRUE(plugin.Load(FMBRIDGE_MODULE));
    fmhost::ClearRegistrationLog();
  }
  void TearDown() override {
    plugin.Shutdown();
    fmhost::FailRegistrationOf(0);
  }
  fmhost::Plugin plugin;
};

TEST_F(Entry, InterfaceVersionBounds) {
  struct Case {
    uint16_t version;
    // Both bounds are tested from both sides: 50 to 255 are accepted, 49 and 256 are not. An
    // accepted version always gets the same answer, 54, whatever number was passed in.
    int32_t answer;
  } cases[] = {{49, -1}, {50, 54}, {255, 54}, {256, -1}, {0, -1}};
  for (const Case& c : cases) {
    fmhost::ClearRegistrationLog();
    EXPECT_EQ(plugin.Init(c.version), c.answer) << c.version;
    // A refused version must be turned down before the first registration, so not even an attempt
    // may show in the log.
    if (c.answer == -1) EXPECT_TRUE(fmhost::RegistrationLog().empty()) << c.version;
    else EXPECT_EQ(fmhost::RegisteredFunctions().size(), 6u);
    // Each round has to start with nothing registered. This also runs after a refused Init, and
    // TearDown calls it once more, so Shutdown must cope with having nothing to undo.
    plugin.Shutdown();
  }
}

TEST_F(Entry, RegistersSixFunctionsAndRemovesThemInReverse) {
  ASSERT_EQ(plugin.Init(80), 54);
  auto functions = fmhost::RegisteredFunctions();
  ASSERT_EQ(functions.size(), 6u);
  struct Want {
    const char* name;
    int16_t min, max;
  } want[] = {{"Yardlow_FileOpened", 1, 1},      {"Yardlow_GetCommPath", 0, 0}, {"Yardlow_ActivateApp", 0, 0},
              {"Yardlow_CheckForChanges", 0, 0}, {"Yardlow_GetLocString", 3, 3}, {"Yardlow_CreateCatalogFolder", 1, 1}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(functions[i].pluginId, "Yard");
    // Ids start at 1 and follow the order of the table, so the function at index 4 has id 5.
    // Inserting a function in the middle shifts the ids after it.
    EXPECT_EQ(functions[i].id, int16_t(i + 1));
    EXPECT_EQ(functions[i].name, want[i].name);
    EXPECT_EQ(functions[i].minArgs, want[i].min);
    EXPECT_EQ(functions[i].maxArgs, want[i].max);
    EXPECT_EQ(functions[i].flags, 0xFF01u);
  }
  EXPECT_EQ(functions[4].prototype,
            "Yardlow_GetLocString( Get(ApplicationLanguage) ; \"<string key>\" ; \"<default string>\" )");
  EXPECT_EQ(functions[0].prototype, "Yardlow_FileOpened( )");
  // Drops the six register lines, so that the comparison below sees the removals alone.
  fmhost::ClearRegistrationLog();
  plugin.Shutdown();
  EXPECT_EQ(fmhost::RegistrationLog(),
            (std::vector<std::string>{"unregister Yard 6", "unregister Yard 5", "unregister Yard 4",
                                      "unregister Yard 3", "unregister Yard 2", "unregister Yard 1"}));
  EXPECT_TRUE(fmhost::RegisteredFunctions().empty());
}

// The log records attempts, so the refused id appears as registered but never as unregistered:
// with id 4 failing, 3, 2 and 1 are taken back, newest first. The answer -2 tells this case from a
// refused version, which is -1.
TEST_F(Entry, FailedRegistrationRollsBack) {
  fmhost::FailRegistrationOf(4);
  EXPECT_EQ(plugin.Init(60), -2);
  EXPECT_EQ(fmhost::RegistrationLog(),
            (std::vector<std::string>{"register Yard 1", "register Yard 2", "register Yard 3", "register Yard 4",
                                      "unregister Yard 3", "unregister Yard 2", "unregister Yard 1"}));
  EXPECT_TRUE(fmhost::RegisteredFunctions().empty());

  fmhost::ClearRegistrationLog();
  // With the very first registration failing there is nothing to take back, so the log ends at the
  // attempt.
  fmhost::FailRegistrationOf(1);
  EXPECT_EQ(plugin.Init(60), -2);
  EXPECT_EQ(fmhost::RegistrationLog(), (std::vector<std::string>{"register Yard 1"}));

  // A failure the program reports through its error record counts the same.
  fmhost::ClearRegistrationLog();
  fmhost::FailRegistrationOf(3, true);
  EXPECT_EQ(plugin.Init(60), -2);
  EXPECT_EQ(fmhost::RegistrationLog(), (std::vector<std::string>{"register Yard 1", "register Yard 2", "register Yard 3",
                                                                 "unregister Yard 2", "unregister Yard 1"}));
  EXPECT_TRUE(fmhost::RegisteredFunctions().empty());
}

// An id that is not handled must not even write a terminator, hence the full count of 'x' in the
// answers. In the last case a size of 5 leaves room for the four letters "Yard" and the
// terminator.
TEST_F(Entry, GetStringIds) {
  EXPECT_EQ(plugin.GetString(128), u"Yardlow Exchange Plug-In");
  EXPECT_EQ(plugin.GetString(129), u"This plug-in extends FileMaker applications by adding connection to Yardlow.");
  EXPECT_EQ(plugin.GetString(131), u"Yard1nnYnnn");
  // Other ids leave the buffer as it was (the stand-in fills it with 'x').
  EXPECT_EQ(plugin.GetString(132, 8), u"xxxxxxxx");
  EXPECT_EQ(plugin.GetString(130, 4), u"xxxx");
  // The buffer size of the call record bounds what is written.
  EXPECT_EQ(plugin.GetString(128, 5), u"Yard");
}

// A title matches when a product name is followed by a number of at least 2016. Spaces and a plus
// sign may precede the number, and other text may surround the whole. 2147483647 still passes,
// while 99999999999 does not fit 32 bits and fails. Case counts, and a second product with a good
// number does not rescue a first one with 2010.
TEST(HostWindow, Titles) {
  struct Case {
    const char* title;
    bool match;
  } cases[] = {
      {"Yardlow Compendia 2016", true},
      {"Yardlow Compendia 2015", false},
      {"Yardlow Compendia 2020 - Plan.ydx", true},
      {"Plan.ydx - Yardlow Edifex 2030", true},
      {"Yardlow Terravant  +2017", true},
      {"Yardlow Corestage Design", false},
      {"Yardlow Compendia ", false},
      {"Yardlow Compendia", false},
      {"Yardlow Compendia 2010 and Yardlow Edifex 2020", false},
      {"Yardlow Edifex 99999999999", false},
      {"Yardlow Edifex 2147483647", true},
      {"yardlow compendia 2020", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(fmbridge::MatchHostWindow(c.title), c.match) << c.title;
}

class Functions : public Bridge {};

// The order of the windows decides, not the highest number: "Tour" has no number and is passed
// over, then 2021 wins although 2024 follows it.
TEST_F(Functions, ActivateAppBringsTheFirstMatchingWindowForward) {
  ydwin32::AddDesktopWindow("Notes");
  ydwin32::AddDesktopWindow("Yardlow Compendia Tour");
  HWND first = ydwin32::AddDesktopWindow("Yardlow Edifex 2021");
  ydwin32::AddDesktopWindow("Yardlow Compendia 2024");
  fmhost::Value v = Call("Yardlow_ActivateApp");
  EXPECT_EQ(v.nativeType, kFMNative_Boolean);
  EXPECT_EQ(v.text, "1");
  EXPECT_EQ(GetForegroundWindow(), first);

  // A matching window is still there, so "0" here means that it could not be brought forward, not
  // that none was found.
  ydwin32::RefuseForeground(true);
  EXPECT_EQ(Call("Yardlow_ActivateApp").text, "0");
  ydwin32::RefuseForeground(false);
  // Without this the 2021 window would still match and hide the result for 2015.
  ydwin32::ClearDesktopWindows();
  ydwin32::AddDesktopWindow("Yardlow Compendia 2015");
  EXPECT_EQ(Call("Yardlow_ActivateApp").text, "0");
}

TEST_F(Functions, CommPathIsAPrivateFolderOfTheUser) {
  const fmhost::Value answer = Call("Yardlow_GetCommPath");
  const std::string& path = answer.text;
  EXPECT_EQ(path, TestTemp() + "/yardlow-fm-" + std::to_string(geteuid()) + "/");
  // A text answer is set as text in the system's locale.
  EXPECT_EQ(answer.nativeType, kFMNative_Text);
  EXPECT_EQ(answer.localeType, 1);
  struct stat st;
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(Call("Yardlow_FileOpened", {"x"}).text, "");
}

TEST(ExchangeFolder, RefusesFoldersOthersCanWriteOrLinks) {
  std::string base = TestTemp() + "/folders";
  fs::create_directories(base);
  // The folder does not exist yet: a missing one is created and accepted.
  EXPECT_TRUE(fmbridge::PrepareExchangeFolder(base + "/fresh/"));
  fs::create_directory(base + "/open");
  // The mode is set separately because the process's umask may strip write bits from a folder as
  // it is created.
  chmod((base + "/open").c_str(), 0777);
  EXPECT_FALSE(fmbridge::PrepareExchangeFolder(base + "/open/"));
  chmod((base + "/open").c_str(), 0755);
  EXPECT_TRUE(fmbridge::PrepareExchangeFolder(base + "/open/"));
  // The target was accepted above, so the refusal is due to the link alone. Looking up "link/"
  // with its trailing slash leads through to the target, so checking the path exactly as given
  // would see an acceptable folder.
  fs::create_directory_symlink(base + "/fresh", base + "/link");
  EXPECT_FALSE(fmbridge::PrepareExchangeFolder(base + "/link/"));
  WriteFile(base + "/file", "x");
  EXPECT_FALSE(fmbridge::PrepareExchangeFolder(base + "/file/"));
  EXPECT_FALSE(fmbridge::PrepareExchangeFolder(""));
}

// A copy of the plug-in two folders deep, with a strings file of the test's
// own beside it.
class ModuleCopy : public Bridge {
 protected:
  // The base set-up initialises the module from the build, which is shut down again before the
  // copy is loaded in its place. The inherited TearDown then shuts down the copy.
  void SetUp() override {
    Bridge::SetUp();
    root = TestTemp() + "/app" + std::to_string(++copies);
    fs::create_directories(root + "/FM/Extensions");
    fs::copy_file(FMBRIDGE_MODULE, root + "/FM/Extensions/fmbridge.fmx");
    plugin.Shutdown();
    ASSERT_TRUE(plugin.Load(root + "/FM/Extensions/fmbridge.fmx"));
    ASSERT_EQ(plugin.Init(57), 54);
  }
  void Strings(const std::string& bytes) { WriteFile(root + "/FM/Extensions/fmbridge.ydstrings", bytes); }
  std::string root;
  // Static because every test gets a new fixture object while the temporary folder lasts for the
  // whole process. A repeated number would make copy_file fail on the existing file.
  static inline int copies = 0;
};

TEST_F(ModuleCopy, CreateCatalogFolder) {
  std::string expect;
  // The answer is the path with each "/" doubled and the ".." steps left unresolved, so "/app1/"
  // would read "//app1//". It names the parent of the new folder, without "Doors".
  for (char c : root + "/FM/Extensions/../../") expect += c == '/' ? std::string("//") : std::string(1, c);
  EXPECT_EQ(Call("Yardlow_CreateCatalogFolder", {"Doors"}).text, expect);
  EXPECT_TRUE(fs::is_directory(root + "/Doors"));
  // A folder that already exists counts as success, with the same answer.
  EXPECT_EQ(Call("Yardlow_CreateCatalogFolder", {"Doors"}).text, expect);
  EXPECT_EQ(Call("Yardlow_CreateCatalogFolder", {""}).text, "");
  // Names that would place the folder elsewhere are refused.
  for (const char* bad : {"..", "../Out", "a/b", "a\\b", "/tmp/abs", ".", "C:x"}) {
    EXPECT_EQ(Call("Yardlow_CreateCatalogFolder", {bad}).text, "") << bad;
  }
  // An empty answer alone would not prove that nothing was made, so the places where "../Out" and
  // "a/b" would have landed are checked too.
  EXPECT_FALSE(fs::exists(root + "/../Out"));
  EXPECT_FALSE(fs::exists(root + "/a"));
}

TEST_F(ModuleCopy, GetLocStringFallsBackToTheDefault) {
  Strings("\"German.Title\" = \"Titel\";\n\"German.Empty\" = \"\";\n");
  EXPECT_EQ(Call("Yardlow_GetLocString", {"German", "Title", "Fallback"}).text, "Titel");
  // An entry with an empty value is treated like a missing one.
  EXPECT_EQ(Call("Yardlow_GetLocString", {"German", "Empty", "Fallback"}).text, "Fallback");
  EXPECT_EQ(Call("Yardlow_GetLocString", {"English", "Title", "Fallback"}).text, "Fallback");
  // The same key was found a moment ago, so "Gone" shows that the file is read again on each call
  // and that its absence is no error.
  fs::remove(root + "/FM/Extensions/fmbridge.ydstrings");
  EXPECT_EQ(Call("Yardlow_GetLocString", {"German", "Title", "Gone"}).text, "Gone");
}

// An empty result stands for "not found" as well as for an empty value. An override applies from
// where it stands: placed after the German entry it comes too late, and "de" is answered. Of two
// equal keys the first wins.
TEST(LocStrings, Scanner) {
  std::string path = TestTemp() + "/strings.ydstrings";
  struct Case {
    const char* file;
    const char* language;
    const char* key;
    const char* value;
  } cases[] = {
      {"\"German.Title\"=\"Titel\";", "German", "Title", "Titel"},
      {"\xEF\xBB\xBF  \"German.Title\"\n =\n \"Titel\"\n ;", "German", "Title", "Titel"},
      {"\xEF\x00\"German.Title\"=\"Titel\";", "German", "Title", ""},
      {"\"LocaleOverride\"=\"English\";\"German.T\"=\"de\";\"English.T\"=\"en\";", "German", "T", "en"},
      {"\"German.T\"=\"de\";\"LocaleOverride\"=\"English\";\"English.T\"=\"en\";", "German", "T", "de"},
      {"\"LocaleOverride\"=\"\";\"German.T\"=\"de\";", "German", "T", "de"},
      {"\"German.T\"=\"say \\\"hi\\\"\";", "German", "T", "say \"hi\""},
      {"\"German.T\"=\"first\";\"German.T\"=\"second\";", "German", "T", "first"},
      {"\"German.T\"=\"\";", "German", "T", ""},
      {"\"German.\\\"q\\\"\"=\"quoted key\";", "German", "\"q\"", "quoted key"},
      // In an entry that neither matches nor overrides, backslash-quote ends
      // the value early; the scanner then waits for the next ";".
      {"\"German.A\"=\"x\\\";\"German.T\"=\"early\";", "German", "T", "early"},
      {"\"german.T\"=\"lower\";", "German", "T", ""},
      {"\"German.T\"=\"unterminated", "German", "T", ""},
  };
  for (const Case& c : cases) {
    // Every case reuses the one path, so each write must replace the former content entirely.
    WriteFile(path, c.file);
    EXPECT_EQ(fmbridge::LookUpLocString(path, c.language, c.key), c.value) << c.file;
  }
  EXPECT_EQ(fmbridge::LookUpLocString("", "German", "T"), "");
  EXPECT_EQ(fmbridge::LookUpLocString(TestTemp() + "/missing", "German", "T"), "");
}

}  // namespace
