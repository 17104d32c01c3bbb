// ImportResToCurFileN: a library's entry imported into the document, the
// name conflicts settled by the host's name call-back, by the routine's
// call-back in Python and in Yardscript functions the scripts hand it.
// The library holds "Chair" (a 100 x 50 rectangle) and "Table"; the
// document holds its own "Chair" (a 10 x 10 rectangle).
#include <unistd.h>

#include <filesystem>
#include <string>

#include "GeomkitTestHost.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "IPythonEngine.h"
#include "IScriptEngines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "SystemRoutines.h"
#include "ydhost/Document.h"
#include "ydhost/ScriptEngines.h"

namespace {

namespace fs = std::filesystem;
using namespace YDFC::ExtensionSupport;
using ydhost::Document;
using ydhost::ObjectId;

std::string Utf8(const TXString& t) { return ydhost::ToUtf8(std::u16string(t.GetData(), t.GetLength())); }

class ImportConflictTest : public GeomkitHostTest {
 protected:
  void SetUp() override {
    GeomkitHostTest::SetUp();
    dir = fs::temp_directory_path() / ("geomkit_import_" + std::to_string(getpid()));
    fs::create_directories(dir);
    library = (dir / "furniture.ydlib").string();
    fs::remove(library);
    Session("rect big 0 0 100 50");
    Session("scene-symbol Chair big");
    Session("rect top 0 0 80 80");
    Session("scene-symbol Table top");
    Session("library-export Chair " + library);
    Session("library-export Table " + library);
    // The document's own Chair is small; Table is only in the library.
    Document& doc = host->Doc();
    doc.Delete(doc.FindNamed(u"Table"));
    const ObjectId chair = doc.FindNamed(u"Chair");
    for (ObjectId m : doc.ListOf(chair, ydhost::ListKind::Members)) doc.Delete(m);
    Session("rect small 0 0 10 10");
    const ObjectId small = Document::IdOf(Labelled("small"));
    doc.Unlink(small);
    doc.LinkAtEnd(small, chair, ydhost::ListKind::Members);
    chairId = chair;
    Session("open-files add " + library + " 7");
    int32_t count = 0;
    list = gSDK->BuildResourceListFromOpenFile(16, 7, count);
    ASSERT_EQ(count, 2);
    for (int32_t i = 1; i <= count; ++i) {
      TXString name;
      gSDK->GetResourceListItemName(list, i, name);
      (Utf8(name) == "Chair" ? chairIndex : tableIndex) = i;
    }
    ASSERT_TRUE(chairIndex && tableIndex);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
    GeomkitHostTest::TearDown();
  }
  // A new host with the fixture, for the next case of a table.
  void Fresh() {
    TearDown();
    violations.clear();
    SetUp();
  }

  // The width of the rectangle inside the document's resource of that name;
  // -1 when there is no such resource, 0 when it holds no rectangle.
  double Width(const std::u16string& name) {
    const Document& doc = host->Doc();
    const ObjectId id = doc.FindNamed(name);
    if (!id) return -1;
    for (ObjectId m : doc.ListOf(id, ydhost::ListKind::Members))
      if (const auto* o = doc.Find(m); o && o->type == ydhost::kBoxNode) return o->box.right - o->box.left;
    return 0;
  }
  size_t SymbolDefinitions() {
    size_t n = 0;
    for (ObjectId id : host->Doc().ListOf(0, ydhost::ListKind::Resources))
      if (host->Doc().Find(id)->type == ydhost::kSymDefNode) ++n;
    return n;
  }

  fs::path dir;
  std::string library;
  int32_t list = 0, chairIndex = 0, tableIndex = 0;
  ObjectId chairId = 0;
};

// The host's import with a call-back that answers a fixed code and name.
struct Fixed {
  int16_t answer;
  const char* rename;
  std::string seen;
  int calls = 0;
};
int16_t FixedAnswer(TXString& name, void* context) {
  auto* f = static_cast<Fixed*>(context);
  ++f->calls;
  f->seen = Utf8(name);
  if (f->rename) name = TXString(f->rename);
  return f->answer;
}

TEST_F(ImportConflictTest, EachAnswerOfTheNameCallBack) {
  enum Handle { Existing, New, None };
  const struct {
    int16_t answer;
    const char* rename;
    Handle handle;
    const char16_t* landed;  // the name the answer's resource carries
    double chairWidth;       // the document's Chair afterwards
    size_t definitions;
  } cases[] = {
      {Yardlow::kImportConflictReplace, nullptr, Existing, u"Chair", 100, 1},
      // A replace keeps the document's name whatever the call-back left.
      {Yardlow::kImportConflictReplace, "Other", Existing, u"Chair", 100, 1},
      {Yardlow::kImportConflictKeep, nullptr, Existing, u"Chair", 10, 1},
      {Yardlow::kImportConflictRename, "Chair Imported", New, u"Chair Imported", 10, 2},
      // A rename to a taken name, or to none, is numbered by the host.
      {Yardlow::kImportConflictRename, nullptr, New, u"Chair-2", 10, 2},
      {Yardlow::kImportConflictRename, "", New, u"Chair-2", 10, 2},
      {3, nullptr, None, nullptr, 10, 1},
      {-1, "Chair Imported", None, nullptr, 10, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "answer " << c.answer << " name " << (c.rename ? c.rename : "(kept)"));
    Fresh();
    Fixed f{c.answer, c.rename};
    KDObjectHandle h = gSDK->ImportResourceFromList(list, chairIndex, &FixedAnswer, &f);
    EXPECT_EQ(f.calls, 1);
    EXPECT_EQ(f.seen, "Chair");
    switch (c.handle) {
      case Existing:
        EXPECT_EQ(Document::IdOf(h), chairId);
        break;
      case New:
        ASSERT_NE(h, nullptr);
        EXPECT_NE(Document::IdOf(h), chairId);
        EXPECT_EQ(host->Doc().Get(h)->name, c.landed);
        EXPECT_EQ(Width(c.landed), 100);
        break;
      case None:
        EXPECT_EQ(h, nullptr);
        break;
    }
    EXPECT_EQ(host->Doc().FindNamed(u"Chair"), chairId);
    EXPECT_EQ(Width(u"Chair"), c.chairWidth);
    EXPECT_EQ(SymbolDefinitions(), c.definitions);
  }
}

TEST_F(ImportConflictTest, NoConflictAsksNothingAndANameOfAnotherKindIsNeverReplaced) {
  Fixed f{Yardlow::kImportConflictReplace, nullptr};
  KDObjectHandle table = gSDK->ImportResourceFromList(list, tableIndex, &FixedAnswer, &f);
  EXPECT_EQ(f.calls, 0);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(host->Doc().Get(table)->name, u"Table");
  EXPECT_EQ(Width(u"Table"), 80);
  // Without a call-back the document's resource stays.
  EXPECT_EQ(Document::IdOf(gSDK->ImportResourceFromList(list, chairIndex,
                                                        static_cast<Yardlow::ImportResourceNameCallback>(nullptr),
                                                        nullptr)),
            chairId);
  EXPECT_EQ(Width(u"Chair"), 10);

  // The name "Chair" held by a layer: a replace brings the entry in beside
  // it under a numbered name, a keep answers nothing (the layer is no
  // symbol); the layer stays a layer.
  host->Doc().Delete(chairId);
  const ObjectId layer = host->Doc().NewLayer(u"Chair").id;
  Fixed replace{Yardlow::kImportConflictReplace, nullptr};
  KDObjectHandle beside = gSDK->ImportResourceFromList(list, chairIndex, &FixedAnswer, &replace);
  ASSERT_NE(beside, nullptr);
  EXPECT_EQ(host->Doc().Get(beside)->name, u"Chair-2");
  EXPECT_EQ(Width(u"Chair-2"), 100);
  EXPECT_EQ(host->Doc().Find(layer)->type, ydhost::kLayerNode);
  EXPECT_EQ(host->Doc().FindNamed(u"Chair"), layer);
  Fixed keep{Yardlow::kImportConflictKeep, nullptr};
  EXPECT_EQ(gSDK->ImportResourceFromList(list, chairIndex, &FixedAnswer, &keep), nullptr);
}

// A Python program calls the routine with a function of its own; the
// function sees the name and answers a code, or a code and a new name.
class PythonImportTest : public ImportConflictTest {
 protected:
  // Runs the program and answers what it left in h (the handle) and asked
  // (the names the function saw, comma-separated).
  std::pair<std::string, std::string> Run(const std::string& answer, int32_t index) {
    auto python = QueryHostInterface<Yardlow::Scripting::IPythonEngine>(IID_IPythonEngine);
    EXPECT_TRUE(python);
    if (!python) return {};
    const std::string program = "asked = []\n"
                                "def on_conflict(name):\n"
                                "    asked.append(name)\n"
                                "    return " + answer + "\n"
                                "h = ys.ImportResToCurFileN(" + std::to_string(list) + ", " + std::to_string(index) +
                                ", on_conflict)\n"
                                "asked = ','.join(asked)\n";
    python->SetScript(TXString(program.c_str()), 0, 0);
    EXPECT_EQ(python->Run(), 0) << program;
    YDVariant h, asked;
    python->GetVariable(TXString("h"), h);
    python->GetVariable(TXString("asked"), asked);
    return {Utf8(h.GetAsString()), Utf8(asked.GetAsString())};
  }
  std::string HandleText(ObjectId id) {
    return std::to_string(uint64_t(reinterpret_cast<uintptr_t>(Document::HandleOf(id))));
  }
};

TEST_F(PythonImportTest, TheFunctionsAnswerSettlesTheConflict) {
  auto [renamed, asked] = Run("(2, name + ' Imported')", chairIndex);
  EXPECT_EQ(asked, "Chair");
  const ObjectId imported = host->Doc().FindNamed(u"Chair Imported");
  ASSERT_NE(imported, 0u);
  EXPECT_EQ(renamed, HandleText(imported));
  EXPECT_EQ(Width(u"Chair Imported"), 100);
  EXPECT_EQ(Width(u"Chair"), 10);

  auto [kept, askedAgain] = Run("1", chairIndex);
  EXPECT_EQ(askedAgain, "Chair");
  EXPECT_EQ(kept, HandleText(chairId));
  EXPECT_EQ(SymbolDefinitions(), 2u);

  auto [replaced, _] = Run("0", chairIndex);
  EXPECT_EQ(replaced, HandleText(chairId));
  EXPECT_EQ(Width(u"Chair"), 100);
  EXPECT_EQ(SymbolDefinitions(), 2u);

  auto [cancelled, __] = Run("(5, 'Ignored')", chairIndex);
  EXPECT_EQ(cancelled, "None");
  EXPECT_EQ(host->Doc().FindNamed(u"Ignored"), 0u);

  // No conflict: the function is never asked.
  auto [table, none] = Run("0", tableIndex);
  EXPECT_EQ(none, "");
  EXPECT_EQ(table, HandleText(host->Doc().FindNamed(u"Table")));
}

TEST_F(PythonImportTest, AFunctionThatRaisesOrAnswersNonsenseKeepsTheDocumentsResource) {
  for (const char* answer : {"1 / 0", "'replace'", "(0, 'a', 'b')", "70000"}) {
    SCOPED_TRACE(answer);
    auto [h, asked] = Run(answer, chairIndex);
    EXPECT_EQ(asked, "Chair");
    EXPECT_EQ(h, HandleText(chairId));
    EXPECT_EQ(Width(u"Chair"), 10);
    EXPECT_EQ(SymbolDefinitions(), 1u);
  }
}

// A Yardscript program hands a function of its own (by itself or by its
// name as a text); the function's var argument is the name.
class YardscriptImportTest : public ImportConflictTest {
 protected:
  int32_t Run(const std::string& body, const std::string& callback, int32_t index, std::string* error = nullptr) {
    auto engine = QueryHostInterface<Yardlow::IYardscriptEngine>(IID_IYardscriptEngine);
    EXPECT_TRUE(engine);
    if (!engine) return -1;
    const std::string program = "PROCEDURE Main;\n"
                                "VAR h: HANDLE;\n"
                                "FUNCTION OnConflict(VAR name: STRING): INTEGER;\n"
                                "BEGIN\n" +
                                body +
                                "\nEND;\n"
                                "BEGIN\n"
                                "  h := importrestocurfilen(" +
                                std::to_string(list) + ", " + std::to_string(index) + ", " + callback +
                                ");\n"
                                "END;\n"
                                "RUN(Main);\n";
    const int32_t answer = engine->RunScriptText(TXString(program.c_str()));
    if (error) *error = ydhost::ScriptRuns(*host).back().error;
    return answer;
  }
};

TEST_F(YardscriptImportTest, TheFunctionsAnswerSettlesTheConflict) {
  const struct {
    const char* body;
    const char* callback;
    const char16_t* landed;
    double landedWidth;
    double chairWidth;
    size_t definitions;
  } cases[] = {
      {"  name := Concat(name, ' Imported');\n  OnConflict := 2;", "OnConflict", u"Chair Imported", 100, 10, 2},
      {"  name := Concat(name, ' Imported');\n  OnConflict := 2;", "'onconflict'", u"Chair Imported", 100, 10, 2},
      {"  OnConflict := 1;", "OnConflict", u"Chair", 10, 10, 1},
      {"  OnConflict := 0;", "OnConflict", u"Chair", 100, 100, 1},
      {"  name := 'Chair';\n  OnConflict := 2;", "OnConflict", u"Chair-2", 100, 10, 2},
      {"  OnConflict := 9;", "OnConflict", nullptr, -1, 10, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    Fresh();
    std::string error;
    ASSERT_EQ(Run(c.body, c.callback, chairIndex, &error), 0) << error;
    if (c.landed) EXPECT_EQ(Width(c.landed), c.landedWidth);
    EXPECT_EQ(host->Doc().FindNamed(u"Chair"), chairId);
    EXPECT_EQ(Width(u"Chair"), c.chairWidth);
    EXPECT_EQ(SymbolDefinitions(), c.definitions);
  }
}

TEST_F(YardscriptImportTest, AFailingFunctionFailsTheScriptAndKeepsTheResource) {
  std::string error;
  EXPECT_NE(Run("  OnConflict := 1 DIV 0;", "OnConflict", chairIndex, &error), 0);
  EXPECT_NE(error.find("division by zero"), std::string::npos) << error;
  EXPECT_EQ(Width(u"Chair"), 10);
  EXPECT_EQ(SymbolDefinitions(), 1u);
  // Something that is no routine of the script is refused before the call.
  EXPECT_NE(Run("  OnConflict := 0;", "'NoSuchFunction'", chairIndex, &error), 0);
  EXPECT_NE(error.find("must name a function"), std::string::npos) << error;
  EXPECT_EQ(Width(u"Chair"), 10);
}

// Any registered function by name in any case, its var arguments written
// back: the height over a slab through GetZatXY's var real, a text through
// a string function. The program fails on a wrong value, so its answer is
// the check.
TEST_F(YardscriptImportTest, RegisteredFunctionsWithVarArguments) {
  Session("slab s 0 0 1000 0 1000 1000 0 1000 top 900 thickness 100");
  auto engine = QueryHostInterface<Yardlow::IYardscriptEngine>(IID_IYardscriptEngine);
  ASSERT_TRUE(engine);
  const char* program =
      "PROCEDURE Main;\n"
      "VAR z: REAL; found: BOOLEAN; t: STRING; fail: INTEGER;\n"
      "BEGIN\n"
      "  z := -1;\n"
      "  found := GetZatXY(NIL, 500, 500, z);\n"
      "  IF NOT found OR (z <> 900) THEN fail := 1 DIV 0;\n"
      "  z := -1;\n"
      "  found := GETZATXY(NIL, 5000, 5000, z);\n"
      "  IF found OR (z <> -1) THEN fail := 1 DIV 0;\n"
      "  t := StringAnsiToMac('Chair');\n"
      "  IF t <> 'Chair' THEN fail := 1 DIV 0;\n"
      "END;\n"
      "RUN(Main);\n";
  EXPECT_EQ(engine->RunScriptText(TXString(program)), 0) << ydhost::ScriptRuns(*host).back().error;
  // A var argument needs a variable; a wrong count is refused.
  for (const char* call : {"found := GetZatXY(NIL, 500, 500, 3.5);", "found := GetZatXY(NIL, 500, 500);"}) {
    const std::string text = std::string("PROCEDURE Main;\nVAR z: REAL; found: BOOLEAN;\nBEGIN\n  ") + call +
                             "\nEND;\nRUN(Main);\n";
    EXPECT_NE(engine->RunScriptText(TXString(text.c_str())), 0) << call;
  }
}

// The call-back as the host calls it: a reference no engine handed out
// (here the address of a number) is run by neither; the name stays and the
// answer is 1, so the document's resource is kept.
TEST_F(ImportConflictTest, AReferenceNoEngineHandedOutKeepsTheName) {
  int notAFunction = 0;
  TXString name("Chair");
  EXPECT_EQ(Geomkit::ImportNameConflict(name, &notAFunction), 1);
  EXPECT_EQ(Utf8(name), "Chair");
  EXPECT_EQ(Geomkit::ImportNameConflict(name, nullptr), 1);
  YDPluginLibraryArgTable t;
  t.GetArgument(0).SetLong(list);
  t.GetArgument(1).SetLong(chairIndex);
  Rec(t, 2).type = kArgCallback;
  Rec(t, 2).value.pointer = &notAFunction;
  ASSERT_TRUE(Call("ImportResToCurFileN", t));
  EXPECT_EQ(Document::IdOf(Rec(t, 11).value.handle), chairId);
  EXPECT_EQ(SymbolDefinitions(), 1u);
}

}  // namespace
