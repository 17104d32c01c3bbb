// spellcheck.so loaded by the host stand-in and driven as the host drives it:
// the menu command over text blocks with a scripted user, in filter and
// selection mode, its dialogs, corrections with their character attributes,
// the user dictionary, and the one undo event.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ClxWriter.h"
#include "HostRoutines.h"
#include "TXString.h"
#include "TaggedValueRecord.h"
#include "ydhost/UIWorksheets.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace {

namespace fs = std::filesystem;

class SpellcheckPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() / ("spellcheck-plugin-" + std::string(info->name()) + "-" +
                                        std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Application" / "Help");
    fs::create_directories(root / "User" / "Help");
    host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
    host->SetStrict(true);
    host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    std::string error;
    module = host->Load(std::string(YD_PLUGIN_DIR) + "/spellcheck.so", &error);
    ASSERT_NE(module, nullptr) << error;
    Run("folders " + (root / "Application").string() + " " + (root / "User").string());
  }
  void TearDown() override {
    host->UnloadAll();
    host.reset();
    for (const auto& v : violations) ADD_FAILURE() << "host violation: " << v;
    fs::remove_all(root);
  }
  void Lexicon(const std::vector<std::u16string>& words, const std::string& name = "English.clx",
               std::uint16_t language = 0x616D) {
    clxtest::ClxOptions o;
    o.language = language;
    clxtest::WriteFile((root / "Application" / "Help" / name).string(), clxtest::BuildClx(words, o));
  }
  void StandardLexicon() {
    Lexicon({u"the", u"The", u"quick", u"brown", u"fox", u"jumped", u"jumps", u"over", u"lazy", u"dog", u"again",
             u"said", u"to", u"a", u"cat", u"sat"});
  }
  std::string Run(const std::string& line) {
    std::ostringstream out;
    ydhost::Session session(*host, out, YD_PLUGIN_DIR, root.string());
    EXPECT_EQ(session.RunLine(line), 0) << line << ": " << session.lastError;
    return out.str();
  }
  std::string Text(const std::string& label) {
    KDObjectHandle h = ydhost::Extensions::Of(*host).named[label];
    ydhost::Object* o = host->Doc().Get(h);
    return o && o->text ? ydhost::ToUtf8(o->text->chars) : "<none>";
  }
  const ydhost::TextData& TextData(const std::string& label) {
    return *host->Doc().Get(ydhost::Extensions::Of(*host).named[label])->text;
  }
  // The help names of the dialogs that ran, in creation order.
  std::vector<std::string> DialogsRun() {
    std::vector<std::string> out;
    for (const auto& d : ydhost::UIModel::Of(*host).Dialogs())
      if (d->runs > 0) out.push_back(ydhost::ToUtf8(std::u16string(d->context.begin(), d->context.end())));
    return out;
  }
  std::string UserDictionary() {
    std::ifstream f(root / "User" / "Help" / "User Dictionary.txt", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {}), text;
    for (std::size_t i = 1; i < bytes.size(); i += 2) text.push_back(bytes[i]);
    return text;
  }

  fs::path root;
  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::vector<std::string> violations;
};

TEST_F(SpellcheckPlugin, RegistersOneMenuCommand) {
  ASSERT_EQ(module->registrations.size(), 1u);
  EXPECT_EQ(module->registrations[0].classID, YDIID::FromString("{94AD667D-53ED-4066-9860-5D8991088180}"));
  EXPECT_NE(Run("extensions").find("Spellcheck"), std::string::npos);
}

TEST_F(SpellcheckPlugin, FilterRunCorrectsTextsAndKeepsAttributes) {
  StandardLexicon();
  Run("text first 0 0 Teh quick brown fox jumpd over the lazy dog.");
  Run("text-style first 20 5 1");  // "jumpd" in bold
  Run("text second 0 -20 The fox jumpd again, said Yardlow to Qwzx.");
  Run("dialog-script for SpellCheckFilter ok");
  // Teh: typed; jumpd: change all (the first suggestion); Yardlow: added; Qwzx: ignored.
  Run("dialog-script for SpellCheck set 13 The; click 1; click 3; click 6; click 4");
  Run("dialog-script for CreateFinished ok");
  Run("menu Spellcheck");
  EXPECT_EQ(Text("first"), "The quick brown fox jumped over the lazy dog.");
  EXPECT_EQ(Text("second"), "The fox jumped again, said Yardlow to Qwzx.");
  const auto& d = TextData("first");
  for (std::size_t i = 0; i < d.runs.size(); ++i)
    EXPECT_EQ(d.runs[i].style, (i >= 20 && i < 26) ? 1 : 0) << "character " << i;
  EXPECT_EQ(DialogsRun(), (std::vector<std::string>{"SpellCheckFilter", "SpellCheck", "CreateFinished"}));
  EXPECT_NE(UserDictionary().find("Yardlow\ti\n"), std::string::npos) << UserDictionary();
  EXPECT_EQ(ydhost::UIModel::Of(*host).PendingScripts(), 0u);
  // The filter choice is remembered.
  EXPECT_NE(Run("setting SpellingCheckFilter TextBlockCheck").find("1"), std::string::npos);
  // One undo event brings every text back.
  Run("undo");
  EXPECT_EQ(Text("first"), "Teh quick brown fox jumpd over the lazy dog.");
  EXPECT_EQ(Text("second"), "The fox jumpd again, said Yardlow to Qwzx.");
}

// The filter dialog reads its five choices from the host's saved settings
// and stores them back as numbers through the host's setting requests (3653
// to read, 3652 to write), one for each kind of object.
TEST_F(SpellcheckPlugin, TheFilterChoicesTravelThroughTheHostsSettingRequests) {
  StandardLexicon();
  Run("text first 0 0 The fox sat");
  const size_t reads = host->Log().Count("HostRequest 3653"), writes = host->Log().Count("HostRequest 3652");
  Run("dialog-script for SpellCheckFilter ok");
  Run("dialog-script for CreateFinished ok");
  Run("menu Spellcheck");
  EXPECT_EQ(host->Log().Count("HostRequest 3653") - reads, 5u);
  EXPECT_EQ(host->Log().Count("HostRequest 3652") - writes, 5u);
  for (const char* name : {"TextBlockCheck", "SymbolCheck", "RecordCheck", "WorksheetCheck", "ViewportCheck"})
    EXPECT_NE(Run(std::string("setting SpellingCheckFilter ") + name).find("1"), std::string::npos) << name;
}

TEST_F(SpellcheckPlugin, AddedWordsAreKnownInTheNextRun) {
  StandardLexicon();
  Run("text first 0 0 Yardlow sat");
  Run("dialog-script for SpellCheckFilter ok");
  Run("dialog-script for SpellCheck click 6");
  Run("dialog-script for CreateFinished ok");
  Run("menu Spellcheck");
  // The second run finds nothing: no spelling dialog, only the closing message.
  Run("dialog-script for SpellCheckFilter ok");
  Run("dialog-script for CreateFinished ok");
  Run("menu Spellcheck");
  EXPECT_EQ(DialogsRun(), (std::vector<std::string>{"SpellCheckFilter", "SpellCheck", "CreateFinished",
                                                     "SpellCheckFilter", "CreateFinished"}));
}

// A user dictionary whose full path is longer than 260 bytes is not opened
// under a cut path: the run has none, and no lexicon file is written.
TEST_F(SpellcheckPlugin, AUserDictionaryPastTheLongestPathIsNotCut) {
  StandardLexicon();
  const fs::path user = root / std::string(240, 'u');
  fs::create_directories(user / "Help");
  Run("folders " + (root / "Application").string() + " " + user.string());
  ASSERT_GT((user / "Help" / "User Dictionary.txt").string().size(), 260u);
  Run("text first 0 0 Yardlow sat");
  Run("dialog-script for SpellCheckFilter ok");
  Run("dialog-script for SpellCheck click 6");
  Run("dialog-script for CreateFinished ok");
  Run("menu Spellcheck");
  EXPECT_FALSE(fs::exists(user / "Help" / "User Dictionary.txt"));
  for (const fs::path& folder : {root, user, user / "Help", root / "Application" / "Help", root / "User" / "Help"})
    for (const auto& e : fs::directory_iterator(folder))
      if (e.is_regular_file() && e.path().extension() != ".clx") ADD_FAILURE() << e.path();
  EXPECT_EQ(ydhost::UIModel::Of(*host).PendingScripts(), 0u);
}

TEST_F(SpellcheckPlugin, IgnoreAllHoldsForTheRunOnly) {
  StandardLexicon();
  Run("text first 0 0 Zorp sat Zorp");
  Run("text second 0 -20 Zorp");
  Run("dialog-script for SpellCheckFilter ok");
  Run("dialog-script for SpellCheck click 5");
  Run("dialog-script for CreateFinished ok");
  Run("menu Spellcheck");
  // A new run asks again.
  Run("dialog-script for SpellCheckFilter ok");
  Run("dialog-script for SpellCheck click 4; click 4; click 4");
  Run("dialog-script for CreateFinished ok");
  Run("menu Spellcheck");
  EXPECT_EQ(ydhost::UIModel::Of(*host).PendingScripts(), 0u);
  EXPECT_EQ(Text("first"), "Zorp sat Zorp");
}

TEST_F(SpellcheckPlugin, SelectionModeChecksOnlyTheSelection) {
  StandardLexicon();
  Run("text first 0 0 Teh cat");
  Run("text second 0 -20 Teh dog");
  Run("select second");
  Run("dialog-script for SpellCheck set 13 The; click 1");
  Run("dialog-script for CreateFinished ok");
  Run("menu Spellcheck");
  EXPECT_EQ(Text("first"), "Teh cat");
  EXPECT_EQ(Text("second"), "The dog");
  EXPECT_EQ(DialogsRun(), (std::vector<std::string>{"SpellCheck", "CreateFinished"}));
}

TEST_F(SpellcheckPlugin, CancelPaths) {
  StandardLexicon();
  Run("text first 0 0 Teh cat jumpd");
  // Cancelling the filter: no message, no undo event, nothing changed.
  Run("dialog-script for SpellCheckFilter cancel");
  Run("menu Spellcheck");
  EXPECT_EQ(DialogsRun(), std::vector<std::string>{"SpellCheckFilter"});
  // Cancelling the spelling dialog keeps what was corrected and shows no closing message.
  Run("dialog-script for SpellCheckFilter ok");
  Run("dialog-script for SpellCheck set 13 The; click 1; cancel");
  Run("menu Spellcheck");
  EXPECT_EQ(Text("first"), "The cat jumpd");
  EXPECT_EQ(DialogsRun(),
            (std::vector<std::string>{"SpellCheckFilter", "SpellCheckFilter", "SpellCheck"}));
  Run("undo");
  EXPECT_EQ(Text("first"), "Teh cat jumpd");
}

TEST_F(SpellcheckPlugin, EmptiedReplacementDeletesTheWord) {
  StandardLexicon();
  Run("text first 0 0 the cat xxzq sat");
  Run("dialog-script for SpellCheckFilter ok");
  // An empty text in the edit field (the session's own syntax has no empty word).
  ydhost::UIDialogScript script;
  script.match = "SpellCheck";
  script.steps.push_back(ydhost::UIStep{"set", {"13", ""}, nullptr});
  script.steps.push_back(ydhost::UIStep{"click", {"1"}, nullptr});
  ydhost::UIModel::Of(*host).QueueScript(script);
  Run("dialog-script for CreateFinished ok");
  Run("menu Spellcheck");
  EXPECT_EQ(Text("first"), "the cat sat");
}

// After a deletion the stream stands where the deleted word began, so the
// next change replaces the word that follows and nothing around it; a word
// deleted at the end of the text ends the check of that text.
TEST_F(SpellcheckPlugin, AChangeAfterADeletionReplacesTheNextWord) {
  StandardLexicon();
  struct Case {
    const char* before;
    std::vector<const char*> replacements;  // in the order the words are shown; "" deletes
    const char* after;
  } cases[] = {
      {"the cat xxzq sqt", {"", "sat"}, "the cat sat"},
      {"xxzq the sqt", {"", "sat"}, "the sat"},
      {"the cat,xxzq,sqt", {"", "sat"}, "the cat,,sat"},
      {"sqt the xxzq", {"sat", ""}, "sat the"},
      {"the xxzq sqt xxzq", {"", "sat", ""}, "the sat"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    const std::string label = "t" + std::to_string(n++);
    Run("text " + label + " 0 " + std::to_string(-30 * n) + " " + c.before);
    Run("select " + label);
    ydhost::UIDialogScript script;
    script.match = "SpellCheck";
    for (const char* r : c.replacements) {
      script.steps.push_back(ydhost::UIStep{"set", {"13", r}, nullptr});
      script.steps.push_back(ydhost::UIStep{"click", {"1"}, nullptr});
    }
    ydhost::UIModel::Of(*host).QueueScript(script);
    Run("dialog-script for CreateFinished ok");
    Run("menu Spellcheck");
    EXPECT_EQ(Text(label), c.after);
    EXPECT_EQ(ydhost::UIModel::Of(*host).PendingScripts(), 0u);
    const auto runs = DialogsRun();
    EXPECT_NE(std::find(runs.begin(), runs.end(), "CreateFinished"), runs.end());
  }
}

// The suggestion list's own event with nothing typed or chosen deletes the
// word; the word that followed is shown next, not passed over, and Add stays
// as the edit field left it.
TEST_F(SpellcheckPlugin, AListEventThatDeletesShowsTheFollowingWord) {
  StandardLexicon();
  Run("text first 0 0 the xxzq sqt dog");
  Run("select first");
  ydhost::UIDialogScript script;
  script.match = "SpellCheck";
  script.steps.push_back(ydhost::UIStep{"set", {"13", ""}, nullptr});
  script.steps.push_back(ydhost::UIStep{"event", {"-14"}, nullptr});
  std::string shown;
  bool addEnabled = true;
  script.steps.push_back(ydhost::UIStep{"", {}, [&](ydhost::UIDialog& d) {
                                          shown = ydhost::ToUtf8(d.Find(13)->text);
                                          addEnabled = d.Find(6)->enabled;
                                        }});
  script.steps.push_back(ydhost::UIStep{"set", {"13", "sat"}, nullptr});
  script.steps.push_back(ydhost::UIStep{"click", {"1"}, nullptr});
  ydhost::UIModel::Of(*host).QueueScript(script);
  Run("dialog-script for CreateFinished ok");
  Run("menu Spellcheck");
  EXPECT_EQ(shown, "sqt");
  EXPECT_FALSE(addEnabled);
  EXPECT_EQ(Text("first"), "the sat dog");
  EXPECT_EQ(ydhost::UIModel::Of(*host).PendingScripts(), 0u);
}

// A typed replacement that is itself unknown is asked about first: yes
// replaces the word, no keeps it and stays on it with the typed text.
TEST_F(SpellcheckPlugin, AnUnknownTypedReplacementIsAskedAbout) {
  StandardLexicon();
  struct Case {
    const char* answer;
    const char* steps;
    const char* text;
  } cases[] = {
      {"ok", "set 13 qqzz; click 1", "the cat qqzz sat"},
      {"cancel", "set 13 qqzz; click 1; click 4", "the cat xxzq sat"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const std::string label = "t" + std::to_string(n++);
    Run("text " + label + " 0 " + std::to_string(-30 * n) + " the cat xxzq sat");
    Run("select " + label);  // only the selection is checked, without the filter
    Run(std::string("dialog-script for SpellCheck ") + c.steps);
    Run(std::string("dialog-script for CreateWordError ") + c.answer);
    Run("dialog-script for CreateFinished ok");
    Run("menu Spellcheck");
    EXPECT_EQ(Text(label), c.text);
    const auto runs = DialogsRun();
    EXPECT_NE(std::find(runs.begin(), runs.end(), "CreateWordError"), runs.end());
    EXPECT_EQ(ydhost::UIModel::Of(*host).PendingScripts(), 0u);
  }
}

// With Change All the typed replacement is in place before the question; a
// refusal keeps it there unregistered, and the dialog shows the text as it now
// reads, with the typed word in the edit field and Add enabled.
TEST_F(SpellcheckPlugin, ARefusedChangeAllShowsTheTextAsItNowReads) {
  StandardLexicon();
  Run("text first 0 0 the cat xxzq sat xxzq");
  Run("select first");
  std::string context, edit;
  bool addEnabled = false;
  ydhost::UIDialogScript script;
  script.match = "SpellCheck";
  script.steps.push_back(ydhost::UIStep{"set", {"13", "qqzz"}, nullptr});
  script.steps.push_back(ydhost::UIStep{"click", {"3"}, nullptr});
  script.steps.push_back(ydhost::UIStep{"call", {}, [&](ydhost::UIDialog& d) {
    context = ydhost::ToUtf8(std::u16string(d.Find(21)->text.begin(), d.Find(21)->text.end()));
    edit = ydhost::ToUtf8(std::u16string(d.Find(13)->text.begin(), d.Find(13)->text.end()));
    addEnabled = d.Find(6)->enabled;
  }});
  script.steps.push_back(ydhost::UIStep{"click", {"4"}, nullptr});
  script.steps.push_back(ydhost::UIStep{"click", {"2"}, nullptr});
  ydhost::UIModel::Of(*host).QueueScript(script);
  Run("dialog-script for CreateWordError cancel");
  Run("menu Spellcheck");
  EXPECT_EQ(context, "the cat qqzz sat xxzq");
  EXPECT_EQ(edit, "qqzz");
  EXPECT_TRUE(addEnabled);
  // Nothing registered: the later occurrence was not changed silently.
  EXPECT_EQ(Text("first"), "the cat qqzz sat xxzq");
}

TEST_F(SpellcheckPlugin, NoLanguageLexiconSaysSo) {
  Run("text first 0 0 Teh cat");
  Run("dialog-script for CreateDictionaryError ok");
  Run("dialog-script for CreateFinished ok");
  Run("menu Spellcheck");
  EXPECT_EQ(DialogsRun(), (std::vector<std::string>{"CreateDictionaryError", "CreateFinished"}));
  EXPECT_EQ(Text("first"), "Teh cat");
}

TEST_F(SpellcheckPlugin, EveryLanguageLexiconIsConsulted) {
  Lexicon({u"the", u"cat"}, "English.clx");
  Lexicon({u"Haus", u"Garten", u"tür", u"zaun"}, "German.CLX", 0x6765);
  Run("text first 0 0 the cat Haus Haustür Gartenzaun");  // compounds are accepted with a German lexicon
  Run("dialog-script for SpellCheckFilter ok");
  Run("dialog-script for CreateFinished ok");
  Run("menu Spellcheck");
  EXPECT_EQ(DialogsRun(), (std::vector<std::string>{"SpellCheckFilter", "CreateFinished"}));
}

}  // namespace

namespace {

void SetVariableText(ydhost::Host& host, KDObjectHandle h, int16_t number, const TXString& text) {
  TaggedValueRecord value;
  value.SetText(text);
  auto fn = reinterpret_cast<YDFC::Routines::Info::SetObjectVariable::Fn>(
      host.Routines().Find(YDFC::Routines::Info::SetObjectVariable::selector));
  ASSERT_TRUE(fn(h, number, &value, true));
}

std::string VariableText(ydhost::Host& host, KDObjectHandle h, int16_t number) {
  TaggedValueRecord value;
  auto fn = reinterpret_cast<YDFC::Routines::Info::GetObjectVariable::Fn>(
      host.Routines().Find(YDFC::Routines::Info::GetObjectVariable::selector));
  TXString text;
  if (fn(h, number, &value, true)) value.GetText(text);
  return ydhost::ToUtf8(std::u16string(text.GetData(), text.GetLength()));
}

TEST_F(SpellcheckPlugin, WorksheetTextsInOrderAndWrittenBack) {
  Lexicon({u"the", u"The", u"header", u"jumped", u"jumps", u"cat", u"dog", u"sat"});
  Run("worksheet Sheet 2 2");
  Run("cell Sheet 1 1 \"jumpd cat\"");
  Run("cell Sheet 1 2 42");
  Run("cell Sheet 2 1 =A1");
  Run("cell Sheet 2 2 \"the dgo sat\"");
  KDObjectHandle ws = ydhost::Worksheets::Of(*host).FindByName("Sheet");
  ASSERT_NE(ws, nullptr);
  SetVariableText(*host, ws, 80, TXString("Teh header"));
  // Only worksheets.
  Run("dialog-script for SpellCheckFilter set 10 0; set 11 0; set 12 0; set 13 1; set 14 0; ok");
  // Variable 80, then the cells in row-major order.
  Run("dialog-script for SpellCheck set 13 The; click 1; click 1; set 13 dog; click 1");
  Run("dialog-script for CreateFinished ok");
  Run("menu Spellcheck");
  EXPECT_EQ(VariableText(*host, ws, 80), "The header");
  auto cell = [&](int16_t r, int16_t c) {
    const ydhost::UIWorksheetCell* x = ydhost::Worksheets::Of(*host).Cell(ws, r, c);
    return x ? ydhost::ToUtf8(x->text) : std::string("<none>");
  };
  EXPECT_EQ(cell(1, 1), "jumped cat");
  EXPECT_EQ(cell(2, 2), "the dog sat");
  EXPECT_EQ(ydhost::UIModel::Of(*host).PendingScripts(), 0u);
}

}  // namespace

namespace {

TEST_F(SpellcheckPlugin, DefaultRecordFieldsOneAfterAnother) {
  StandardLexicon();
  Run("rect room 0 0 4000 2500");
  Run("record room Room Note text \"Teh kitchen\"");  // a record of a plain object is not checked
  Run("label roomformat Room");
  Run("record roomformat Room Note text \"Teh cat\"");
  Run("record roomformat Room Seats integer 6");
  Run("record roomformat Room Remark text \"a dgo sat\"");
  Run("dialog-script for SpellCheckFilter set 10 0; set 11 0; set 12 1; set 13 0; set 14 0; ok");
  Run("dialog-script for SpellCheck set 13 The; click 1; set 13 dog; click 1");
  Run("dialog-script for CreateFinished ok");
  Run("menu Spellcheck");
  std::ostringstream json;
  Run("dump-json rec.json");
  std::ifstream f(root / "rec.json");
  std::string dump((std::istreambuf_iterator<char>(f)), {});
  EXPECT_NE(dump.find("\"Note\": \"Teh kitchen\""), std::string::npos);
  // The format's default record holds its field defaults: the corrections
  // are the defaults of the format's fields.
  EXPECT_NE(dump.find("\"default\": \"The cat\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"default\": \"a dog sat\""), std::string::npos);
  EXPECT_EQ(ydhost::UIModel::Of(*host).PendingScripts(), 0u);
}

}  // namespace

namespace {

// With both filters on, every default record comes before every worksheet,
// whatever their order among the resources.
TEST_F(SpellcheckPlugin, DefaultRecordsComeBeforeWorksheets) {
  StandardLexicon();
  Run("worksheet Sheet 1 1");
  Run("cell Sheet 1 1 \"a dgo\"");
  KDObjectHandle ws = ydhost::Worksheets::Of(*host).FindByName("Sheet");
  ASSERT_NE(ws, nullptr);
  Run("rect room 0 0 4000 2500");
  Run("record room Room Note text \"cat\"");
  Run("label roomformat Room");
  Run("record roomformat Room Note text \"Teh cat\"");
  Run("dialog-script for SpellCheckFilter set 10 0; set 11 0; set 12 1; set 13 1; set 14 0; ok");
  Run("dialog-script for SpellCheck set 13 The; click 1; set 13 dog; click 1");
  Run("dialog-script for CreateFinished ok");
  Run("menu Spellcheck");
  const ydhost::UIWorksheetCell* cell = ydhost::Worksheets::Of(*host).Cell(ws, 1, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(ydhost::ToUtf8(cell->text), "a dog");
  Run("dump-json rec.json");
  std::ifstream f(root / "rec.json");
  std::string dump((std::istreambuf_iterator<char>(f)), {});
  EXPECT_NE(dump.find("\"default\": \"The cat\""), std::string::npos) << dump;
  EXPECT_EQ(ydhost::UIModel::Of(*host).PendingScripts(), 0u);
}

// More objects than the check list holds: the run checks the first 32,767
// and tells the user how many it left out before its closing message.
TEST_F(SpellcheckPlugin, ObjectsBeyondTheListAreReported) {
  StandardLexicon();
  for (int i = 0; i < 32767 + 3; ++i) {
    ydhost::Object& t = host->Doc().NewObject(ydhost::kTextNode);
    ydhost::TextData& d = ydhost::Own(t.text);
    d.chars = u"cat";
    d.runs.assign(d.chars.size(), d.defaults);
  }
  Run("dialog-script for SpellCheckFilter ok");
  Run("dialog-script for CreateFinished ok");
  Run("menu Spellcheck");
  const auto& alerts = ydhost::UIModel::Of(*host).Alerts();
  ASSERT_EQ(alerts.size(), 1u);
  ASSERT_FALSE(alerts[0].texts.empty());
  const std::string text = ydhost::ToUtf8(alerts[0].texts[0]);
  EXPECT_EQ(text.substr(text.size() - 2), " 3") << text;
  EXPECT_EQ(DialogsRun(), (std::vector<std::string>{"SpellCheckFilter", "CreateFinished"}));
}

}  // namespace
