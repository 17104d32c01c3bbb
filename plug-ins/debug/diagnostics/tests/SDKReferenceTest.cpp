// The SDK reference: the type table, the header analyser (against clang's
// own reading of the fixture headers), and the command with its class
// dialog writing the wiki and .NET files (against goldens, xmllint and mcs).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DiagnosticsTest.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "sdkreference/DotNetExporter.h"
#include "sdkreference/SDKClassDlg.h"
#include "sdkreference/SDKFileAnalyser.h"
#include "ydhost/Choosers.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace diagnosticstest {
namespace {

namespace fs = std::filesystem;
using namespace SDKFR::Data;

std::string S(const TXString& t) { return t.GetStdString(); }

// Inputs and goldens share this directory, whose root is a build-time macro, so the tests do not
// depend on the working directory.
fs::path Fixture(const std::string& name) { return fs::path(YD_DIAGNOSTICS_TEST_DATA) / "sdkreference" / name; }

// Walks one fresh table through growing input. AddType parses the text into a base name, const and
// unsigned flags and a passing kind, then returns the index of an equal entry or of a new one, so
// the order of the calls matters for the indexes compared.
TEST(SDKDefinitionTest, TypesAreEntriesOfOneTableUnderTheirCaseInsensitiveEquality) {
  CSDKDefinition d;
  uint64_t cursor = d.GetFirstTypeIndex();
  // The count starts at one because the cursor already stands on the first entry before
  // GetNextTypeIndex moves it. A new table therefore holds exactly one type, void at index 0.
  int visits = 1;
  while (d.GetNextTypeIndex(cursor)) ++visits;
  EXPECT_EQ(visits, 1);
  EXPECT_EQ(S(d.GetType(0).GetTypeText()), "void");
  const uint64_t ref = d.AddType(TXString("const TXString&"));
  // Adding an equal type again gives back the existing index. The next line differs only in letter
  // case and still matches, and the entry keeps the spelling that was added first, as the fName
  // check shows.
  EXPECT_EQ(d.AddType(TXString("const TXString&")), ref);
  EXPECT_EQ(d.AddType(TXString("const txstring&")), ref);
  EXPECT_EQ(S(d.GetType(ref).fName), "TXString");
  EXPECT_EQ(S(d.GetType(ref).GetTypeText()), "const TXString&");
  EXPECT_EQ(S(d.GetType(ref).GetWikiTypeText()), "const [[SDK:TXString]]&");
  // Constness and passing kind are part of the equality: const TXString&, TXString& and TXString*
  // share a name but take three different entries.
  const uint64_t plain = d.AddType(TXString("TXString&")), pointer = d.AddType(TXString("TXString*"));
  EXPECT_NE(plain, ref);
  EXPECT_NE(pointer, plain);
  EXPECT_NE(pointer, ref);
  // The built-in void entry is found again, so no second one is made. Index 0 can thus stand for
  // void by value wherever a type index is stored.
  EXPECT_EQ(d.AddType(TXString("void")), 0u);
  const uint64_t voidPointer = d.AddType(TXString("void*"));
  EXPECT_EQ(S(d.GetType(voidPointer).fName), "void");
  EXPECT_EQ(d.GetType(voidPointer).fPassing, kByPointer);
  // One trailing star is taken off as the passing kind and the rest stays in the name: Sint32**
  // becomes the name Sint32* passed by pointer.
  const uint64_t twice = d.AddType(TXString("Sint32**"));
  EXPECT_EQ(S(d.GetType(twice).fName), "Sint32*");
  EXPECT_EQ(d.GetType(twice).fPassing, kByPointer);
  // Empty text is accepted and gives an entry with an empty name passed by value.
  const uint64_t empty = d.AddType(TXString(""));
  EXPECT_EQ(S(d.GetType(empty).fName), "");
  EXPECT_EQ(d.GetType(empty).fPassing, kByValue);
  const uint64_t both = d.AddType(TXString("const unsigned short"));
  EXPECT_TRUE(d.GetType(both).fIsConst && d.GetType(both).fIsUnsigned);
  EXPECT_EQ(S(d.GetType(both).fName), "short");
  // The prefixes are looked for in one order, const and then unsigned. With unsigned first, the
  // later const is no longer seen as a flag and stays in the name as "const short".
  const uint64_t reversed = d.AddType(TXString("unsigned const short"));
  EXPECT_FALSE(d.GetType(reversed).fIsConst);
  EXPECT_EQ(S(d.GetType(reversed).fName), "const short");
  // The prefix match ignores case and needs no blank after it, so the first five letters of
  // ConstantSet are cut and antSet is left.
  const uint64_t constant = d.AddType(TXString("ConstantSet"));  // the letters alone count
  EXPECT_TRUE(d.GetType(constant).fIsConst);
  EXPECT_EQ(S(d.GetType(constant).fName), "antSet");
  // Built directly, without a table, to show that GetWikiTypeText works from the type's own fields
  // and links the name in the case it was given.
  SSDKType world{TXString("worldpt3"), false, false, kByValue};
  EXPECT_EQ(S(world.GetWikiTypeText()), "[[SDK:worldpt3]]");
}

// Shared helpers for the analyser tests and the command tests. Analyser tests call AttachModule
// and use Analyse directly, while command tests call LoadPlugin and drive a session through Say.
class SDKReferenceTest : public DiagnosticsTest {
 protected:
  void SetUp() override { DiagnosticsTest::SetUp(); }
  // The analyser over a header; the alerts it showed are kept.
  bool Analyse(const fs::path& header, CSDKDefinition& d) {
    auto file = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    file->Set(TXString(header.string()));
    // Detach hands the file reference over to the analyser, so the local pointer must not be used
    // after this. The definition is only borrowed and is filled in place, which lets callers
    // inspect what was read even when Analyse returns false.
    CSDKFileAnalyser analyser(file.Detach(), &d);
    return analyser.Analyse();
  }
  // Every text goes to the same file name, so a test can analyse many texts one after another but
  // must not expect an earlier one to remain.
  bool AnalyseText(const std::string& text, CSDKDefinition& d) { return Analyse(Write("h.h", text), d); }
  // Returns the host's live list, not a copy. A test that wants to know what one call added must
  // take the size before it.
  const std::vector<ydhost::UIAlert>& Alerts() { return ydhost::UIModel::Of(host).Alerts(); }
  // A failing line is reported with the session's error text but does not stop the test, since
  // EXPECT is used here. Callers that rely on the effect need their own ASSERT.
  int Say(ydhost::Session& session, const std::string& line) {
    int rc = session.RunLine(line);
    EXPECT_EQ(rc, 0) << line << ": " << session.lastError;
    return rc;
  }
};

TEST_F(SDKReferenceTest, TheFixtureHeaderGivesItsClassMethodsParametersAndDefaults) {
  AttachModule();
  CSDKDefinition d;
  // The checks below index into the definition, so a failed analysis or a wrong count must end the
  // test here, hence ASSERT instead of EXPECT.
  ASSERT_TRUE(Analyse(Fixture("IFixtureShapes.h"), d));
  ASSERT_EQ(d.GetClassCount(), 1u);  // the forward declaration records nothing
  const SSDKClass& c = d.GetClass(0);
  EXPECT_EQ(S(c.fName), "IShapeList");
  EXPECT_EQ(S(c.fBase), "IYDUnknown");
  ASSERT_EQ(c.fNamespaces.size(), 2u);
  EXPECT_EQ(S(c.fNamespaces[1]), "Shapes");
  ASSERT_EQ(c.fMethods.size(), 8u);
  // Parameters hold an index into the definition's type table and not the type itself, so reading
  // one always needs the definition it was analysed into.
  auto type = [&](const SSDKParam& p) { return S(d.GetType(uint64_t(p.fTypeIndex)).GetTypeText()); };
  EXPECT_EQ(S(c.fMethods[0].fName), "GetCount");
  EXPECT_TRUE(c.fMethods[0].fParams.empty());
  EXPECT_TRUE(c.fMethods[3].fParams.empty());  // (void)
  const SSDKMethod& setName = c.fMethods[2];
  ASSERT_EQ(setName.fParams.size(), 3u);
  EXPECT_EQ(type(setName.fParams[1]), "const TXString&");
  // An empty default text means that the parameter has no default. Otherwise the text is kept as
  // written, including a cast such as (Uint32)0 further down.
  EXPECT_EQ(S(setName.fParams[1].fDefault), "");
  EXPECT_EQ(S(setName.fParams[2].fDefault), "true");
  const SSDKMethod& data = c.fMethods[4];
  EXPECT_EQ(S(d.GetType(data.fReturnType).GetTypeText()), "void*");
  EXPECT_EQ(type(data.fParams[0]), "void*");  // a single void pointer stays
  EXPECT_EQ(S(data.fParams[1].fDefault), "(Uint32)0");
  const SSDKMethod& bounds = c.fMethods[5];
  // The brackets of an array parameter go into fArrayCount, and the name is stored without them.
  EXPECT_EQ(S(bounds.fParams[2].fName), "values");
  EXPECT_EQ(bounds.fParams[2].fArrayCount, 4);
  const SSDKMethod& move = c.fMethods[6];
  EXPECT_EQ(type(move.fParams[1]), "unsigned short");
  // A parameter without a name is kept with an empty one, so the parameter count still matches the
  // declaration.
  EXPECT_EQ(S(move.fParams[2].fName), "");
  EXPECT_EQ(c.fMethods[7].fParams.size(), 2u);
  EXPECT_EQ(S(d.GetType(0).fName), "void");
  EXPECT_EQ(S(d.GetType(1).fName), "Sint32");  // the first return type enters first
  EXPECT_TRUE(Alerts().empty());
  ExpectNoViolations();
}

// clang reads the same headers (with the macros and types defined): the
// classes, pure virtual methods, parameter names, types and defaults agree.
TEST_F(SDKReferenceTest, TheAnalyserAgreesWithClangOnTheFixtureHeaders) {
  if (std::system("command -v clang >/dev/null 2>&1") != 0) GTEST_SKIP() << "no clang";
  AttachModule();
  for (const char* header : {"IFixtureShapes.h", "IFixtureISDK.h"}) {
    SCOPED_TRACE(header);
    // The same wrapper and ast.json names serve both headers; each round writes them anew before
    // reading.
    const fs::path wrapper = folder / "wrapper.cpp";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // clang runs. The two macros are defined as nothing and the types are stubs, which leaves
    // declarations that clang can parse without the real SDK headers.
    std::ofstream(wrapper) << "#define YCOM_CALLTYPE\n#define DYNAMIC_ATTRIBUTE\n"
                              "typedef int Sint32; typedef unsigned Uint32; typedef int YCOMError; typedef bool Boolean;\n"
                              "struct TXString {}; struct WorldPt {}; struct IYDUnknown {}; typedef void* KDObjectHandle;\n"
                              "#include \""
                           << Fixture(header).string() << "\"\n";
    const fs::path json = folder / "ast.json";
    // Only the syntax pass runs, and the syntax tree goes to standard output as JSON. A header
    // that clang rejects gives a non-zero exit and ends the test before the JSON is parsed.
    ASSERT_EQ(std::system(("clang -x c++ -std=c++17 -Xclang -ast-dump=json -fsyntax-only '" + wrapper.string() +
                           "' > '" + json.string() + "'")
                              .c_str()),
              0);
    std::ifstream in(json);
    const nlohmann::json ast = nlohmann::json::parse(in);
    // Every class with a definition that holds pure methods, as clang sees it.
    struct Method {
      std::string name;
      // The three vectors run in parallel, with one entry per parameter, so the same index reads
      // type, name and default of one parameter.
      std::vector<std::string> types, names;
      std::vector<bool> defaults;
    };
    std::vector<std::pair<std::string, std::vector<Method>>> classes;
    // A std::function and not auto, because the lambda calls itself by name to go down the tree.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
      // Forward declarations have no complete definition and are passed over, just as the analyser
      // records nothing for them.
      if (n.value("kind", "") == "CXXRecordDecl" && n.value("completeDefinition", false) && n.contains("inner")) {
        std::vector<Method> methods;
        for (const auto& m : n["inner"])
          if (m.value("kind", "") == "CXXMethodDecl" && m.value("pure", false)) {
            Method one{m.value("name", "")};
            if (m.contains("inner"))
              for (const auto& p : m["inner"])
                if (p.value("kind", "") == "ParmVarDecl") {
                  std::string t = p["type"].value("qualType", "");
                  // Clang and the table put blanks in different places, such as "const TXString &"
                  // against "const TXString&". Both sides lose their blanks before the comparison
                  // and become constTXString&.
                  t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
                  one.types.push_back(t);
                  one.names.push_back(p.value("name", ""));
                  one.defaults.push_back(p.contains("init"));
                }
            methods.push_back(one);
          }
        // The stub structs of the wrapper are complete definitions too, but they have no pure
        // methods, and this test keeps them out of the list.
        if (!methods.empty()) classes.emplace_back(n.value("name", ""), methods);
      }
      // Goes on into the children of every node, so classes inside nested namespaces are reached,
      // in source order. That order is what lets index i mean the same class on both sides.
      if (n.contains("inner"))
        for (const auto& c : n["inner"]) walk(c);
    };
    walk(ast);
    CSDKDefinition d;
    ASSERT_TRUE(Analyse(Fixture(header), d));
    // Equal counts are required before the loops, because classes[i] and theirs.types[j] are read
    // by the analyser's indexes.
    ASSERT_EQ(d.GetClassCount(), classes.size());
    for (size_t i = 0; i < classes.size(); ++i) {
      const SSDKClass& c = d.GetClass(i);
      EXPECT_EQ(S(c.fName), classes[i].first);
      ASSERT_EQ(c.fMethods.size(), classes[i].second.size());
      for (size_t m = 0; m < c.fMethods.size(); ++m) {
        const Method& theirs = classes[i].second[m];
        const SSDKMethod& ours = c.fMethods[m];
        EXPECT_EQ(S(ours.fName), theirs.name);
        ASSERT_EQ(ours.fParams.size(), theirs.types.size()) << theirs.name;
        for (size_t j = 0; j < ours.fParams.size(); ++j) {
          const SSDKParam& p = ours.fParams[j];
          std::string t = S(d.GetType(uint64_t(p.fTypeIndex)).GetTypeText());
          t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
          if (p.fArrayCount > 0) t += "*";  // an array parameter is a pointer to clang
          EXPECT_EQ(t, theirs.types[j]) << theirs.name << " " << j;
          EXPECT_EQ(S(p.fName), theirs.names[j]) << theirs.name << " " << j;
          // Only the presence of a default is compared with clang. Its text is checked against the
          // fixture in the test above.
          EXPECT_EQ(!p.fDefault.IsEmpty(), bool(theirs.defaults[j])) << theirs.name << " " << j;
        }
      }
    }
  }
  ExpectNoViolations();
}

TEST_F(SDKReferenceTest, SyntaxFailuresAreShownWithTheirLineAndEndTheAnalysis) {
  AttachModule();
  // A header text with the message and the line, counted from 1, that its failure must show.
  struct Case {
    const char* text;
    const char* message;
    int line;
  };
  const Case cases[] = {
      {"namespace A B", "Expected '{'", 1},
      {"using std;", "Expected 'namespace'", 1},
      {"enum E { a };\nenum F { b } x;", "Expected ';'", 2},
      {"class C : private B {", "Expected 'public'", 1},
      {"class C {\n virtual ~C() = 0;\n};", "Expected 'YCOM_CALLTYPE'", 2},
      {"class C {\n virtual unsigned int YCOM_CALLTYPE F() = 0;\n};", "Expected 'YCOM_CALLTYPE'", 2},
      {"class C : public A::B {};", "Expected '{'", 1},
      {"class C {\n\n virtual void YCOM_CALLTYPE F x() = 0;};", "Expected '('", 3},
      {"class C { virtual void YCOM_CALLTYPE F(Sint32 a = (Sint32 0) = 0; };", "Expected ')'", 1},
      {"class C { virtual void YCOM_CALLTYPE F(A::B x) = 0; };", "Expected function list close ')'", 1},
      {"class C { virtual void YCOM_CALLTYPE F() ; };", "Expected '='", 1},
      {"class C { virtual void YCOM_CALLTYPE F() = 1; };", "Expected '0'", 1},
      {"class C { virtual void YCOM_CALLTYPE F() = 0 }", "Expected ';'", 1},
      // The end of the file inside a construct is a failure, one line past the last.
      {"class C {\n virtual void YCOM_CALLTYPE F() = 0;\n", "Unexpected end of file", 3},
      {"struct S { int a;\n", "Unexpected end of file", 2},
      {"using namespace std\n", "Unexpected end of file", 2},
      {"static const int x = 1\n\n", "Unexpected end of file", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Taken before each case so that the check below proves exactly one alert per failure: neither
    // silence nor a follow-up message.
    const size_t before = Alerts().size();
    CSDKDefinition d;
    EXPECT_FALSE(AnalyseText(c.text, d));
    ASSERT_EQ(Alerts().size(), before + 1);
    const ydhost::UIAlert& alert = Alerts().back();
    EXPECT_EQ(ydhost::ToUtf8(alert.texts[0]), "CSDKFileAnalyser::Analyse failed! Line: " + std::to_string(c.line));
    EXPECT_EQ(ydhost::ToUtf8(alert.texts[1]), c.message);
  }
  // What the header holds before the failure stays; a nested brace ends the class.
  CSDKDefinition d;
  // Only A and B count: C and D stand inside comments and E is only declared. B closes at the
  // brace of its enum, so G is not recorded, and the analysis still returns true.
  EXPECT_TRUE(AnalyseText("class A { virtual void YCOM_CALLTYPE F() = 0; };\n"
                          "class B { enum E { x }; virtual void YCOM_CALLTYPE G() = 0; };\n"
                          "// class C {\n/* class D {\n*/ class E;\n",
                          d));
  ASSERT_EQ(d.GetClassCount(), 2u);
  EXPECT_EQ(d.GetClass(1).fMethods.size(), 0u);
  // A "}" at file level ends the file: what follows is not read.
  CSDKDefinition e;
  // The class after the brace is never closed and would be a failure if it were read. True with no
  // class shows that reading stopped at the brace.
  EXPECT_TRUE(AnalyseText("}\nclass X {", e));
  EXPECT_EQ(e.GetClassCount(), 0u);
  // A file that cannot be opened gives false without a message.
  const size_t before = Alerts().size();
  CSDKDefinition f;
  EXPECT_FALSE(Analyse(folder / "missing.h", f));
  EXPECT_EQ(Alerts().size(), before);
  // A line and the tokens of a file are bounded: past either the analysis
  // fails with its message and what was read before stays.
  std::string wide = "class Wide { virtual void YCOM_CALLTYPE F() = 0; };\n// " +
                     std::string(CSDKFileAnalyser::kMaxLineLength + 1, 'w') + "\n";
  CSDKDefinition w;
  // The overlong line is a comment, so the length limit applies before comments are dropped. The
  // class on the line before it is already recorded and remains.
  EXPECT_FALSE(AnalyseText(wide, w));
  EXPECT_EQ(ydhost::ToUtf8(Alerts().back().texts[1]), "Line too long");
  EXPECT_EQ(w.GetClassCount(), 1u);
  std::string many;
  // Each row adds 10000 tokens and the loop runs once more than the whole quotient, so the total
  // passes the limit whatever its value. With a limit of 25000, for example, rows 0 to 2 give
  // 30000. Splitting into rows keeps the line length limit from failing first.
  for (size_t line = 0; line <= CSDKFileAnalyser::kMaxTokens / 10000; ++line) {
    for (int i = 0; i < 10000; ++i) many += "; ";
    many += "\n";
  }
  CSDKDefinition t;
  EXPECT_FALSE(AnalyseText(many, t));
  EXPECT_EQ(ydhost::ToUtf8(Alerts().back().texts[1]), "Too many tokens");
  // Nesting is bounded.
  std::string deep;
  // The namespaces are never closed either, so the message expected below also shows that the
  // depth limit is reached before the end of the file.
  for (int i = 0; i < 200; ++i) deep += "namespace N {\n";
  CSDKDefinition g;
  EXPECT_FALSE(AnalyseText(deep, g));
  EXPECT_EQ(ydhost::ToUtf8(Alerts().back().texts[1]), "Nesting too deep");
  violations.clear();  // the alerts were answered by default
}

// The pages carry the time of writing, which differs from the golden on each run. The pattern
// stops at the next angle bracket, so every stamp is blanked on its own and the text between two
// stamps is still compared.
std::string WithoutTimestamps(std::string text) {
  return std::regex_replace(text, std::regex("<timestamp>[^<]*</timestamp>"), "<timestamp/>");
}

// The command end to end: the header chosen, methods 1 and 2 selected, both
// pages, then the .NET export; the files against goldens and real readers.
TEST_F(SDKReferenceTest, TheCommandWritesTheWikiAndDotNetFilesOfTheFirstClass) {
  LoadPlugin();
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, folder.string());
  const fs::path wiki = folder / "shapes.wiki.xml", cs = folder / "IShapeList.cs";
  // The answers to the file choosers are used up in the order they are queued: header, wiki file,
  // C# file. They and the dialog script must be in place before the menu line, because the command
  // runs its dialogs inside that call.
  Say(session, "choose-file " + Fixture("IFixtureShapes.h").string());
  Say(session, "choose-file " + wiki.string());
  Say(session, "choose-file " + cs.string());
  // Selects the method rows and turns on the interface page before button 12 writes the wiki file,
  // since that export follows the state of the controls at the click. Button 14 then writes the
  // .NET files.
  Say(session, "dialog-script for SDKFunctionReference lbselect 6 1 2; click 10; click 12; click 14; ok");
  Say(session, "menu SDKFuntionReferenceMenu");
  const auto& runs = ydhost::ChooserRuns(host);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(ydhost::ToUtf8(runs[0].title), "Choose YCOM interface .h file");
  EXPECT_EQ(ydhost::ToUtf8(runs[0].defaultName), "ISDK.h");
  EXPECT_EQ(ydhost::ToUtf8(runs[1].defaultName), "sdk.wiki.xml");
  EXPECT_EQ(runs[2].kind, "save");
  EXPECT_EQ(ydhost::ToUtf8(runs[2].defaultName), "IShapeList.cs");
  ASSERT_FALSE(Alerts().empty());
  EXPECT_NE(ydhost::ToUtf8(Alerts().back().texts[0]).find("Make sure the export XML contains"), std::string::npos);

  const std::string written = Read(wiki);
  EXPECT_EQ(WithoutTimestamps(written), WithoutTimestamps(Read(Fixture("IShapeList.wiki.xml"))));
  // The golden comparison ignores the stamps, so their form is checked here: a UTC time such as
  // 2001-02-03T04:05:06Z.
  EXPECT_EQ(std::regex_search(written, std::regex("<timestamp>\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ</timestamp>")),
            true);
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0)
    EXPECT_EQ(std::system(("xmllint --noout '" + wiki.string() + "'").c_str()), 0);
  EXPECT_EQ(Read(cs), Read(Fixture("IShapeList.cs")));
  const std::string divider = "<< " + std::string(84, '-') + " >\r\n";
  // The proxy files take their names from the class and land beside the chosen C# file without a
  // chooser of their own, which is why three choosers serve five files. The two dividers frame
  // each fragment, and the definition file is created but stays empty.
  EXPECT_EQ(Read(folder / "IShapeListProxy.h"), divider + divider);
  EXPECT_EQ(Read(folder / "IShapeListProxy.cpp"), divider + divider);
  EXPECT_EQ(Read(folder / "IShapeListProxy_Def.cpp"), "");
  ExpectNoViolations();
}

// Names from the header are escaped in the page titles as in the bodies, so
// that the file stays well-formed; an ISDK method page has no error lines
// and a second category line.
TEST_F(SDKReferenceTest, WikiPagesEscapeNamesAndMarkTheWideInterface) {
  AttachModule();
  CSDKDefinition d;
  // The analyser takes names as it finds them, without checking that they are identifiers. That
  // lets this text bring angle brackets and a quote into the namespace, class and method names.
  ASSERT_TRUE(AnalyseText("namespace A<B> { class X<Y> : public Z {\n"
                          "virtual void YCOM_CALLTYPE F\"G(const TXString& s) = 0; }; }\n"
                          "class ISDK { virtual void YCOM_CALLTYPE Reset() = 0; };\n",
                          d));
  ASSERT_EQ(d.GetClassCount(), 2u);
  // Writes pages without running the dialog, calling the page writers on an open file. The ASSERT
  // inside leaves only this lambda, so a failed open shows up again in the checks on the file's
  // text. Index 1 is ISDK, which is what the last argument to WriteMethodPage marks.
  auto write = [&](size_t index, const fs::path& path, bool methods) {
    SDKFR::UI::SDKClassDlg dialog(&d, index);
    auto file = QueryHostInterface<Yardlow::Filing::IStdFile>(IID_IStdFile);
    auto id = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    id->Set(TXString(path.string()));
    ASSERT_EQ(file->OpenWrite(id.Get(), false, false), 0);
    dialog.WriteInterfacePage(*file);
    if (methods) dialog.WriteMethodPage(*file, d.GetClass(index).fMethods[0], index == 1);
    file->Close();
  };
  const fs::path named = folder / "named.xml", wide = folder / "wide.xml";
  write(0, named, true);
  const std::string text = Read(named);
  EXPECT_NE(text.find("<title>YCOM:A&lt;B&gt;:X&lt;Y&gt;</title>"), std::string::npos);
  EXPECT_NE(text.find("<title>YCOM:A&lt;B&gt;:X&lt;Y&gt;::F&quot;G</title>"), std::string::npos);
  EXPECT_NE(text.find("const [[SDK:TXString]]&amp;"), std::string::npos);
  EXPECT_NE(text.find("kYCOMError_Failed"), std::string::npos);
  // The pages are written one after another with no common root element, and XML allows only one
  // root, so they are wrapped before xmllint reads them.
  std::ofstream(folder / "wrapped.xml") << "<r>" << text << "</r>";
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0)
    EXPECT_EQ(std::system(("xmllint --noout '" + (folder / "wrapped.xml").string() + "'").c_str()), 0);
  write(1, wide, true);
  const std::string isdk = Read(wide);
  EXPECT_EQ(isdk.find("kYCOMError_Failed"), std::string::npos);
  EXPECT_NE(isdk.find("[[Category:YCOM:ISDK(Unspecified)|Reset]]"), std::string::npos);
  // ISDK stands outside any namespace, so the page shows an empty name between the code tags.
  EXPECT_NE(isdk.find("namespace &lt;code&gt;&lt;/code&gt;"), std::string::npos);
  EXPECT_NE(isdk.find("[[Category:YCOM|ISDK]]"), std::string::npos);
  // The ampersand of the input is escaped once, and those of the new entities are not escaped
  // again. The apostrophe is left as it is.
  EXPECT_EQ(S(SDKFR::UI::SDKClassDlg::XMLEscape(TXString("a&<b>\"c'"))), "a&amp;&lt;b&gt;&quot;c'");
  ExpectNoViolations();
}

// For the wide interface the interface page cannot be chosen, and the wiki
// button waits for a selected method with the method pages on.
TEST_F(SDKReferenceTest, TheClassDialogEnablesItsExportsByTheSelectionAndTheClass) {
  LoadPlugin();
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, folder.string());
  std::vector<std::vector<bool>> states;  // controls 10, 11, 12, 14
  std::vector<std::string> typeRows;
  // Records the enabled state of the four controls at the moment the script reaches it. Find's
  // result is used without a check, so the dialog must have all four.
  auto look = [&](ydhost::UIDialog& d) {
    states.push_back({d.Find(10)->enabled, d.Find(11)->enabled, d.Find(12)->enabled, d.Find(14)->enabled});
  };
  ydhost::UIDialogScript script;
  script.match = "SDKFunctionReference";
  std::string error;
  // ParseSteps adds to the steps already there, which is what allows text steps and call steps to
  // be mixed in one script.
  auto steps = [&](const std::string& text) {
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(text, script.steps, &error)) << error;
  };
  // A call step runs a C++ function while the dialog is open, between two text steps. It keeps
  // references to the test's locals, which outlive the menu line that runs it.
  auto call = [&](std::function<void(ydhost::UIDialog&)> f) {
    ydhost::UIStep s;
    s.verb = "call";
    s.call = std::move(f);
    script.steps.push_back(std::move(s));
  };
  call(look);
  steps("lbselect 6 1");
  call(look);
  steps("click 11");
  call(look);
  steps("ok");
  // The script is moved into the host here, so the local one must not be extended afterwards, and
  // this has to come before the menu line.
  ydhost::UIModel::Of(host).QueueScript(std::move(script));
  Say(session, "choose-file " + Fixture("IFixtureISDK.h").string());
  Say(session, "menu SDKFuntionReferenceMenu");
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0], (std::vector<bool>{false, false, false, true}));
  // Selecting a method enables the method page box and, because that box is on, the wiki button.
  // Once click 11 turns it off, no page is left to write and the button is disabled again. The
  // .NET button does not depend on the selection.
  EXPECT_EQ(states[1], (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(states[2], (std::vector<bool>{false, true, false, true}));  // method pages off
  // A header without a class says so.
  Say(session, "choose-file " + Write("none.h", "namespace A { enum E { x }; }\n"));
  Say(session, "menu SDKFuntionReferenceMenu");
  EXPECT_EQ(ydhost::ToUtf8(Alerts().back().texts[0]), "There are no classes defined in the header file.");
  ExpectNoViolations();
}

// The fragment, wrapped in a class with the proxy's stubs, compiles as C#.
TEST_F(SDKReferenceTest, TheDotNetFragmentCompilesWithARealCSharpCompiler) {
  if (std::system("command -v mcs >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mcs";
  const fs::path source = folder / "Wrapper.cs";
  // The fragment holds only class members. The alias, the struct, the doCall stub and the
  // fInterfaceID field supply every outside name it needs. It is read from the golden, which the
  // command test holds equal to the real output.
  std::ofstream(source) << "using Sint32 = System.Int32;\n"
                           "public struct WorldPt {}\n"
                           "public static class YardlowProxy { public static object doCall(object id, int index, "
                           "params object[] args) { return null; } }\n"
                           "public class IShapeListWrapper {\n  object fInterfaceID = null;\n"
                        << Read(Fixture("IShapeList.cs")) << "}\n";
  // Both output streams go to a log, which is printed only if the compiler fails.
  EXPECT_EQ(std::system(("mcs -target:library -out:'" + (folder / "w.dll").string() + "' '" + source.string() +
                         "' > '" + (folder / "mcs.log").string() + "' 2>&1")
                            .c_str()),
            0)
      << Read(folder / "mcs.log");
}

// The wiki file is set to the host's text line ends before its first line.
TEST_F(SDKReferenceTest, TheWikiExportSetsTheLineOutputBeforeItsFirstLine) {
  LoadPlugin();
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, folder.string());
  RecordingStdFile file;
  ydhost::UIDialogScript script;
  script.match = "SDKFunctionReference";
  std::string error;
  auto call = [&](std::function<void(ydhost::UIDialog&)> f) {
    ydhost::UIStep s;
    s.verb = "call";
    s.call = std::move(f);
    script.steps.push_back(std::move(s));
  };
  // The header is read through the real service; only the export records.
  call([&](ydhost::UIDialog&) {
    // The factory is exchanged while the dialog is open, after the header has been read. AddRef
    // gives the caller a reference of its own to release, so the count on this stack object stays
    // balanced.
    host.AddFactory(IID_IStdFile, [&file] {
      file.AddRef();
      return static_cast<IYDUnknown*>(&file);
    });
  });
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("lbselect 6 1; click 12", script.steps, &error)) << error;
  // The factory refers to a local object, so it is taken out again before the dialog closes and
  // well before that object goes out of scope.
  call([&](ydhost::UIDialog&) { host.RemoveFactory(IID_IStdFile); });
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("ok", script.steps, &error)) << error;
  ydhost::UIModel::Of(host).QueueScript(std::move(script));
  Say(session, "choose-file " + Fixture("IFixtureShapes.h").string());
  Say(session, "choose-file " + (folder / "shapes.wiki.xml").string());
  Say(session, "menu SDKFuntionReferenceMenu");
  // Guards the fixed indexes below. The prefix test with rfind at position 0 accepts any
  // attributes after the opening mediawiki tag.
  ASSERT_GE(file.calls.size(), 4u);
  EXPECT_EQ(file.calls[0], "OpenWrite");
  EXPECT_EQ(file.calls[1], "LineOutput 1");
  EXPECT_EQ(file.calls[2].rfind("Line <mediawiki", 0), 0u) << file.calls[2];
  EXPECT_EQ(file.calls.back(), "Close");
  ExpectNoViolations();
}

// The four files are opened, each is set to the host's text line ends, and
// only then written and closed.
TEST_F(SDKReferenceTest, TheDotNetExportSetsTheLineOutputOfItsFourFilesBeforeWriting) {
  AttachModule();  // the host interfaces are asked of this test's host, not the last one's
  RecordingStdFile file;
  // All four files of the export are this one recorder, so its list shows the order of the calls
  // across the files and not just within one.
  host.AddFactory(IID_IStdFile, [&file] {
    file.AddRef();
    return static_cast<IYDUnknown*>(&file);
  });
  CSDKDefinition definition;
  // A class without methods leaves only the fixed parts of the output, so the expected list can be
  // written out in full.
  SSDKClass empty;
  empty.fName = TXString("IEmpty");
  auto chosen = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  ASSERT_TRUE(chosen);
  chosen->Set(TXString((folder / "IEmpty.cs").string()));
  SDKFR::DotNetExporter::CExporter(&definition, &empty).Export(chosen.Detach());
  host.RemoveFactory(IID_IStdFile);
  const std::string divider = "Line << " + std::string(84, '-') + " >";
  // The four dividers match the command test, where the proxy .h and .cpp files hold two each and
  // the definition file none.
  const std::vector<std::string> expected = {"OpenWrite",    "OpenWrite",    "OpenWrite",    "OpenWrite",
                                             "LineOutput 1", "LineOutput 1", "LineOutput 1", "LineOutput 1",
                                             divider,        divider,        divider,        divider,
                                             "Close",        "Close",        "Close",        "Close"};
  EXPECT_EQ(file.calls, expected);
}

// GetNetType and GetNetParamName are static, so no definition or class is needed.
TEST(DotNetExporterTest, TypesAndNamesMapByTheTable) {
  struct Case {
    const char* name;
    bool isConst, isUnsigned;
    EPassing passing;
    const char* net;
  };
  // Void depends on the passing kind: by value it stays void, by reference or pointer it becomes
  // object. Names match without regard to case, as txstring and sint32 show. Unsigned changes
  // short and char but not Sint32, and a name the table does not know becomes object.
  const Case cases[] = {
      {"void", false, false, kByValue, "void"},        {"void", false, false, kByRef, "object"},
      {"void", false, false, kByPointer, "object"},    {"BOOL", false, false, kByValue, "bool"},
      {"short", false, false, kByValue, "short"},      {"short", false, true, kByValue, "ushort"},
      {"char", false, true, kByRef, "byte"},           {"char", false, false, kByValue, "sbyte"},
      {"txstring", true, false, kByRef, "string"},     {"Sint32", false, true, kByValue, "Sint32"},
      {"sint32", false, false, kByValue, "Sint32"},    {"CBWorldCoord_param", false, false, kByValue, "double"},
      {"Vector", false, false, kByValue, "WorldPt3"},  {"FolderSpecifier", false, false, kByValue, "EFolderSpecifier"},
      {"EDefaultToolType", false, false, kByValue, "EDefaultToolType"}, {"Unknown", false, false, kByValue, "object"},
  };
  for (const Case& c : cases) {
    SSDKType t{TXString(c.name), c.isConst, c.isUnsigned, c.passing};
    EXPECT_EQ(S(SDKFR::DotNetExporter::CExporter::GetNetType(t)), c.net) << c.name;
  }
  // Names that would clash with C# keywords are replaced, again ignoring case, and others pass
  // through unchanged.
  EXPECT_EQ(S(SDKFR::DotNetExporter::CExporter::GetNetParamName(TXString("LOCK"))), "lockValue");
  EXPECT_EQ(S(SDKFR::DotNetExporter::CExporter::GetNetParamName(TXString("Object"))), "theObj");
  EXPECT_EQ(S(SDKFR::DotNetExporter::CExporter::GetNetParamName(TXString("x"))), "x");
  // An unnamed parameter gets a generated name, different on each call, so two of them in one
  // signature do not collide. Only the prefix is checked, because the number depends on the calls
  // made earlier in the process.
  const std::string first = S(SDKFR::DotNetExporter::CExporter::GetNetParamName(TXString()));
  const std::string second = S(SDKFR::DotNetExporter::CExporter::GetNetParamName(TXString()));
  EXPECT_EQ(first.rfind("Undefined", 0), 0u);
  EXPECT_NE(first, second);  // the counter only grows
}

}  // namespace
}  // namespace diagnosticstest
