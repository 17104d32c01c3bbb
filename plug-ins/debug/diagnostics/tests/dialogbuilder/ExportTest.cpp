// The Dialog Builder's code export in this process: the statement writers on
// real control objects, the texts and strings files, the Yardscript, test,
// Python and C++ exports, the test-run tool, the menu and the script
// functions. Generated Python is compiled by python3, the C++ class by g++.
#include <cstdlib>
#include <fstream>

#include "dialogbuilder/DialogBuilderFixture.h"
#include "HostChoosers.h"
#include "dialogbuilder/ExtDBCommands.h"
#include "dialogbuilder/library/DialogNameLocator.h"
#include "dialogbuilder/library/ydfcexporter/YDFCExporter.h"
#include "dialogbuilder/library/ysexporter/ExportScripts.h"
#include "ydhost/Choosers.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"
#include "ydhost/ScriptPlugins.h"
#include "ydhost/DialogBuilderServices.h"
#include "ydhost/ScriptEngines.h"
#include "ydhost/SystemTests.h"
#include "ydhost/UIOps.h"

namespace diagnosticstest {
namespace {

using namespace DialogBuilder::Library::YSExporter;
using DialogBuilder::Library::YDFCExporter::CYDFCExporter;
using Lines = std::vector<std::string>;

Lines SplitText(const std::string& text) {
  Lines out;
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

bool Contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
size_t IndexOf(const Lines& lines, const std::string& line) {
  return size_t(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

class DialogBuilderExportTest : public DialogBuilderTest {
 protected:
  // What a writer puts into a fresh file of the host.
  template <class Fn>
  Lines Written(Fn&& fn) {
    const std::string path = (folder / ("out" + std::to_string(++fFiles) + ".txt")).string();
    YCOMPtr<Yardlow::Filing::IFileIdentifier> id = File(path);
    YCOMPtr<Yardlow::Filing::IStdFile> file = OpenNewFile(id.Get());
    EXPECT_TRUE(file);
    if (!file) return {};
    fn(file.Get());
    file->Close();
    return SplitText(Read(path));
  }
  static YCOMPtr<Yardlow::Filing::IFileIdentifier> File(const std::string& path) {
    YCOMPtr<Yardlow::Filing::IFileIdentifier> id =
        QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    id->Set(TXString(path));
    return id;
  }
  // A control record as a layout holds it.
  static CControlData Record(const char* kind, const char* name, int64_t id = 4) {
    CControlData d;
    d.type = T(kind);
    d.constName = T(name);
    d.id = id;
    d.ctrlWidth = T("20");
    d.sizeToText = false;
    d.visible = d.enabled = true;
    return d;
  }
  // One control's creation statements in one form.
  Lines Created(CControlData d, bool python, bool indexed = false) {
    ExportContext context;
    context.layout.exportIndexedResource = indexed;
    return Written([&](Yardlow::Filing::IStdFile* f) {
      CCreationExporter w(f, context, python);
      AcceptControl(d, w);
    });
  }
  static void Set(KDObjectHandle h, const char* param, const char* value) {
    YDParametricObj(h).SetParamTextValue(T(param), T(value));
  }
  static KDObjectHandle Named(const char* kind, const char* name, double x, double y) {
    KDObjectHandle h = NewControl(kind, x, y);
    YDParametricObj p(h);
    p.SetParamTextValue(T("constName"), T(name));
    p.ResetObject();
    return h;
  }
  int fFiles = 0;
};

// ---------------------------------------------------------------- creation

TEST_F(DialogBuilderExportTest, CreationStatementsPerKindInBothForms) {
  struct Case {
    const char* kind;
    void (*setup)(CControlData&);
    bool indexed;
    const char* yardscript;
    const char* python;
  } cases[] = {
      {"kStaticText", [](CControlData& d) { d.sizeToText = true; }, false,
       "    CreateStaticText( dialog, kHello, GetStr('kHello'), -1 );",
       "    ys.CreateStaticText( dialog, kHello, GetStr('kHello'), -1 )"},
      {"kStaticText", [](CControlData& d) { d.ctrlWidth = T("#grp"); }, true,
       "    CreateStaticText( dialog, kHello, GetStr(kHello), _grpWidth_grp );",
       "    ys.CreateStaticText( dialog, kHello, GetStr(kHello), _grpWidth_grp )"},
      {"kCenteredStaticText", [](CControlData& d) { d.ctrlWidth = T("-3"); }, false,
       "    CreateCenteredStaticText( dialog, kHello, GetStr('kHello'), 5 );",
       "    ys.CreateCenteredStaticText( dialog, kHello, GetStr('kHello'), 5 )"},
      {"kPushButton", [](CControlData& d) { d.label = T("$kTitle(Title text)"); }, false,
       "    CreatePushButton( dialog, kHello, kTitle );", "    ys.CreatePushButton( dialog, kHello, kTitle )"},
      {"kPushButton", [](CControlData& d) { d.isLeftCtrl = true; }, false,
       "    CreatePushButton( dialog, 12605\t{kHello} , GetStr('kHello') );",
       "    ys.CreatePushButton( dialog, 12605, GetStr('kHello') )"},
      {"kEditRealBox", [](CControlData& d) { d.realEditType = 2; }, false,
       "    CreateEditReal( dialog, kHello, 3, 0, 20 );", "    ys.CreateEditReal( dialog, kHello, 3, 0, 20 )"},
      {"kEditTextBox", [](CControlData& d) { d.ctrlLinesCnt = T("1"); }, false,
       "    CreateEditText( dialog, kHello, GetStr('kHello'), 20 );",
       "    ys.CreateEditText( dialog, kHello, GetStr('kHello'), 20 )"},
      {"kEditTextBox", [](CControlData& d) { d.ctrlLinesCnt = T("3"); }, false,
       "    CreateEditTextBox( dialog, kHello, GetStr('kHello'), 20, 3 );",
       "    ys.CreateEditTextBox( dialog, kHello, GetStr('kHello'), 20, 3 )"},
      {"kEditTextBox", [](CControlData& d) { d.ctrlLinesCnt = T("2"); }, false,
       "    CreateEditTextBox( dialog, kHello, GetStr('kHello'), 20, 2 );",
       "    ys.CreateEditTextBox( dialog, kHello, GetStr('kHello'), 20, 2 )"},
      {"kListBox", [](CControlData& d) { d.multiSelect = true, d.ctrlLinesCnt = T("6"); }, false,
       "    CreateListBoxN( dialog, kHello, 20, 6, TRUE );", "    ys.CreateListBoxN( dialog, kHello, 20, 6, True )"},
      {"kStaticTextGroup", [](CControlData& d) { d.hasFrame = true; }, false,
       "    CreateGroupBox( dialog, kHello, GetStr('kHello'), TRUE );",
       "    ys.CreateGroupBox( dialog, kHello, GetStr('kHello'), True )"},
      {"kImagePanel", [](CControlData& d) { d.ctrlHeight = T("40"); }, false,
       "    CreateImageControl( dialog, kHello, 40, 20, NIL );",
       "    ys.CreateImageControl( dialog, kHello, 40, 20, None )"},
      {"kSymbolDisplayControl", [](CControlData& d) { d.renderMode = 13, d.viewMode = 14, d.value = T("$sym"); }, false,
       "    CreateSymbolDisplayControl( dialog, kHello, 'sym', 16, 20, 1, 18, 16 );",
       "    ys.CreateSymbolDisplayControl( dialog, kHello, 'sym', 16, 20, 1, 18, 16 )"},
      {"kSlider", [](CControlData& d) { d.value = T("7"); }, false, "    CreateControl( dialog, kHello, 3, '', 7);",
       "    ys.CreateControl( dialog, kHello, 3, '', 7)"},
      // An image's value stands as it is, a "$" reference too.
      {"kPushButtonIcon", [](CControlData& d) { d.value = T("$img(Icons/a.png)"); }, false,
       "    CreateImagePushButton( dialog, kHello, 20, '$img(Icons/a.png)');",
       "    ys.CreateImagePushButton( dialog, kHello, 20, '$img(Icons/a.png)')"},
      {"kImagePanel", [](CControlData& d) { d.sizeToText = true, d.value = T("$pic(it's)"); }, false,
       "    CreateImageControl2( dialog, kHello, 0, 0, '$pic(it''s)');",
       "    ys.CreateImageControl2( dialog, kHello, 0, 0, '$pic(it\\'s)')"},
      {"kImageControlPath", [](CControlData& d) { d.value = T("$v"); }, false,
       "    CreateImageControl2( dialog, kHello, 20, 16, '$v' );",
       "    ys.CreateImageControl2( dialog, kHello, 20, 16, '$v' )"},
      // A pane's key is its identifier expression, the left control's too.
      {"kTabPane", [](CControlData& d) { d.isLeftCtrl = true; }, false,
       "    CreateGroupBox( dialog, 12605\t{kHello} , GetStr('12605\t{kHello} '), TRUE );",
       "    ys.CreateGroupBox( dialog, 12605, GetStr('12605'), True )"},
      {"kTabPane", [](CControlData& d) { d.isLeftCtrl = true; }, true,
       "    CreateGroupBox( dialog, 12605\t{kHello} , GetStr(12605\t{kHello} ), TRUE );",
       "    ys.CreateGroupBox( dialog, 12605, GetStr(12605), True )"},
  };
  for (const Case& c : cases) {
    CControlData d = Record(c.kind, "Hello");
    c.setup(d);
    EXPECT_EQ(Created(d, false, c.indexed), Lines{c.yardscript}) << c.kind;
    EXPECT_EQ(Created(d, true, c.indexed), Lines{c.python}) << c.kind;
  }
  // A line count held in a variable chooses between the two statements at run time.
  CControlData lines = Record("kEditTextBox", "Hello");
  lines.ctrlLinesCnt = T("$kLines");
  EXPECT_EQ(Created(lines, false), (Lines{"    IF (kLines) = 1 THEN BEGIN",
                                          "        CreateEditText( dialog, kHello, GetStr('kHello'), 20 );",
                                          "    END ELSE",
                                          "        CreateEditTextBox( dialog, kHello, GetStr('kHello'), 20, kLines );"}));
  EXPECT_EQ(Created(lines, true), (Lines{"    if (kLines) == 1:",
                                         "        ys.CreateEditText( dialog, kHello, GetStr('kHello'), 20 )",
                                         "    else:",
                                         "        ys.CreateEditTextBox( dialog, kHello, GetStr('kHello'), 20, kLines )"}));
  // A static text's style and colour; black and colours out of range write none.
  CControlData styled = Record("kStaticText", "Hello");
  styled.staticTextStyle = T("kItalicStyle");
  styled.staticTextColor = T("255:0:0");
  EXPECT_EQ(Created(styled, false), (Lines{"    CreateStaticText( dialog, kHello, GetStr('kHello'), 20 );",
                                           "    SetStaticTextStyle( dialog, kHello, 2 );",
                                           "    SetStaticTextColor( dialog, kHello, 255, 0, 0);"}));
  for (const char* color : {"0:0:0", "300:0:0"}) {
    styled.staticTextColor = T(color);
    styled.staticTextStyle = T("kRegStyle");
    EXPECT_EQ(Created(styled, false).size(), 1u) << color;
  }
  // A type that names no kind writes nothing.
  EXPECT_TRUE(Created(Record("kNoSuchKind", "Hello"), false).empty());
}

// Labels, names and sizes are the user's texts: none of them can end a
// literal or a line, or put code into a generated script.
TEST_F(DialogBuilderExportTest, HostileTextsStayLiteralsAndIdentifiers) {
  struct Case {
    const char* text;
    const char* yardscript;
    const char* python;
  } literals[] = {
      {"it's", "'it''s'", "'it\\'s'"},
      {"a''b", "'a''''b'", "'a\\'\\'b'"},
      {"two\nlines", "'two' + CHR(10) + 'lines'", "'two\\nlines'"},
      {"back\\slash\t", "'back\\slash' + CHR(9) + ''", "'back\\\\slash\\t'"},
      {"$v(it's)", "'it''s'", "'it\\'s'"},
  };
  for (const Case& c : literals) {
    EXPECT_EQ(LiteralOf(T(c.text), false), c.yardscript) << c.text;
    EXPECT_EQ(LiteralOf(T(c.text), true), c.python) << c.text;
  }
  struct Operand {
    const char* text;
    const char* code;
  } operands[] = {{"12", "12"},     {"-1.5", "-1.5"},          {"#w x", "_grpWidth_wx"}, {"$k(3)", "k"},
                  {"kWidth", "kWidth"}, {"1); DeleteAll(", "0"}, {"w); DeleteAll(", "0"}, {"", "0"},              {"#9", "_grpWidth_9"},
                  // Letters, digits and the underscore at both ends of their ranges; the characters beside them
                  // are no part of a name.
                  {"a_zAZ09", "a_zAZ09"}, {"w`", "0"}, {"w{", "0"}, {"w@", "0"}, {"w[", "0"}, {"w/", "0"}, {"w:", "0"}};
  for (const Operand& o : operands) EXPECT_EQ(OperandOf(T(o.text)), o.code) << o.text;
  // A whole layout of hostile texts exports as Python that compiles, and as
  // Yardscript whose every line closes its literals.
  KDObjectHandle a = Named("kStaticText", "x'); Evil('", 0, 0);
  Set(a, "label", "He said 'hi'\nthen left");
  Set(a, "ctrlWidth", "#w'; Evil()");
  Set(a, "helpText", "\"quoted\" \\ help");
  KDObjectHandle b = Named("kTextPopup", "9 lives", 200, 0);
  Set(b, "value", "Red;it's;Blue&DCMGreen");
  Link(a, true, b);
  YDParametricObj(a).SetParamTextValue(T("bindLeft"), T("kProp"));
  YDParametricObj(a).ResetObject();
  CLayoutData layout;
  layout.LoadFromLayer(Layer());
  layout.controlsPrefix = T("k-");
  layout.title = T("Title ' with\nbreak");
  layout.resizableWidth = true;
  layout.SaveToLayer(Layer());
  CLayerTraverser traverser(Layer());
  CExportPYScript py;
  py.Context().Load(Layer());
  const std::string script = (folder / "hostile.py").string();
  py.WriteScript(File(script).Get(), traverser, true, false);
  EXPECT_EQ(std::system(("python3 -m py_compile " + script).c_str()), 0) << Read(script);
  CExportYSScript ys;
  ys.Context().Load(Layer());
  const std::string ysPath = (folder / "hostile.ys").string();
  ys.WriteScript(File(ysPath).Get(), traverser, true, false);
  const Lines lines = SplitText(Read(ysPath));
  bool inXml = false;
  for (const std::string& l : lines) {
    if (l == "{<BEGIN_XML>") inXml = true;
    if (inXml || l.rfind("{", 0) == 0 || l.rfind("\t", 0) == 0) continue;
    EXPECT_EQ(std::count(l.begin(), l.end(), '\'') % 2, 0) << l;
    EXPECT_EQ(l.find("Evil("), std::string::npos) << l;
  }
  EXPECT_TRUE(Contains(lines, "    kx_Evil" + std::string(14, ' ') + " = 4;")) << Read(ysPath);
  EXPECT_TRUE(Contains(lines, "    _grpWidth_wEvil    : INTEGER;")) << Read(ysPath);
  EXPECT_TRUE(Contains(lines, "    CreatePullDownMenu( dialog, k9_lives, 16 );")) << Read(ysPath);
  // The resizable layout binds the first control's left edge, in Yardscript's own form.
  EXPECT_TRUE(Contains(lines, "    SetEdgeBinding        ( dialog, kx_Evil, TRUE, FALSE, FALSE, FALSE );")) << Read(ysPath);
  EXPECT_TRUE(Contains(lines, "    SetProportionalBinding( dialog, kx_Evil, TRUE, FALSE, FALSE, FALSE );")) << Read(ysPath);
}

// ---------------------------------------------------------------- relations

TEST_F(DialogBuilderExportTest, RelationsWithConditionsAndPanes) {
  KDObjectHandle g = Named("kStaticTextGroup", "G", 0, 0);
  KDObjectHandle a = Named("kCheckBox", "A", 0, -100);
  KDObjectHandle b = Named("kCheckBox", "B", 0, -200);
  KDObjectHandle x = Named("kStaticText", "X", 0, -300);
  Set(a, "createCondition", "cA");
  Set(b, "horzOffset", "3");
  Set(b, "vertOffset", "4");
  auto load = [](KDObjectHandle h) {
    auto c = std::make_unique<CDBControlObj>(h);
    c->LoadControl();
    return c;
  };
  ExportContext context;
  // Group G, first child A under cA, B right of A; then D below A, once the
  // group's pending condition was used up by B.
  KDObjectHandle dd = Named("kCheckBox", "D", 0, -400);
  {
    auto G = load(g), A = load(a), B = load(b), D = load(dd);
    Lines yardscript = Written([&](Yardlow::Filing::IStdFile* f) {
      DialogBuilder::Library::YSExporter::CObjectRelationsExporter w(f, context, false);
      w.OnInnerRelation(nullptr, G.get(), A.get());
      w.OnRightRelation(G.get(), A.get(), B.get());
      w.OnBelowRelation(G.get(), A.get(), D.get());
    });
    EXPECT_EQ(yardscript, (Lines{"    IF cA THEN SetFirstGroupItem( dialog, kG, kA );",
                                 "    IF cA THEN SetRightItem( dialog, kA, kB, 3, 4 );",
                                 "    IF NOT (cA) THEN SetFirstGroupItem( dialog, kG, kB );",
                                 "    IF cA THEN SetBelowItem( dialog, kA, kD, 0, 0 );",
                                 "    IF NOT (cA) THEN SetBelowItem( dialog, kG, kD, 0, 0 );"}));
  }
  {
    auto G = load(g), A = load(a), B = load(b);
    Lines python = Written([&](Yardlow::Filing::IStdFile* f) {
      DialogBuilder::Library::YSExporter::CObjectRelationsExporter w(f, context, true);
      w.OnInnerRelation(nullptr, G.get(), A.get());
      w.OnRightRelation(G.get(), A.get(), B.get());
    });
    EXPECT_EQ(python, (Lines{"    if (cA): ys.SetFirstGroupItem( dialog, kG, kA )",
                             "    if (cA): ys.SetRightItem( dialog, kA, kB, 3, 4 )",
                             "    if ((cA) == False): ys.SetFirstGroupItem( dialog, kG, kB )"}));
  }
  // X, A right of it under cA, B right of A: the alternative places B after X.
  {
    auto X = load(x), A = load(a), B = load(b);
    Lines lines = Written([&](Yardlow::Filing::IStdFile* f) {
      DialogBuilder::Library::YSExporter::CObjectRelationsExporter w(f, context, false);
      w.OnRightRelation(nullptr, X.get(), A.get());
      w.OnRightRelation(nullptr, A.get(), B.get());
    });
    EXPECT_EQ(lines, (Lines{"    IF cA THEN SetRightItem( dialog, kX, kA, 0, 0 );",
                            "    IF cA THEN SetRightItem( dialog, kA, kB, 3, 4 );",
                            "    IF NOT (cA) THEN SetRightItem( dialog, kX, kB, 3, 4 );"}));
  }
  // A tab control's panes and a pane's contents; a left control gets no placement.
  KDObjectHandle t = Named("kTabControl", "T", 400, 0);
  KDObjectHandle p1 = Named("kTabPane", "P1", 400, -100);
  KDObjectHandle p2 = Named("kTabPane", "P2", 600, -100);
  KDObjectHandle c = Named("kPushButton", "C", 400, -200);
  KDObjectHandle left = Named("kPushButton", "L", 800, -200);
  YDParametricObj(left).SetParamBool(T("isLeftCtrl"), true);
  {
    auto T1 = load(t), P1 = load(p1), P2 = load(p2), C = load(c), L = load(left);
    Lines lines = Written([&](Yardlow::Filing::IStdFile* f) {
      DialogBuilder::Library::YSExporter::CObjectRelationsExporter w(f, context, false);
      w.OnInnerRelation(nullptr, T1.get(), P1.get());
      w.OnInnerRelation(T1.get(), P1.get(), C.get());
      w.OnRightRelation(T1.get(), P1.get(), P2.get());
      w.OnRightRelation(P1.get(), C.get(), L.get());
    });
    EXPECT_EQ(lines, (Lines{"    CreateTabPane( dialog, kT, kP1 );", "    SetFirstGroupItem( dialog, kP1, kC );",
                            "    CreateTabPane( dialog, kT, kP2 );"}));
  }
}

// ---------------------------------------------------------------- constants and the rest

TEST_F(DialogBuilderExportTest, ConstantsWidthGroupsAlignmentsAndBindings) {
  KDObjectHandle a = Named("kStaticText", "A", 0, 0);
  KDObjectHandle b = Named("kStaticText", "B", 0, -100);
  KDObjectHandle c = Named("kStaticText", "ALongerConstantName_25xx", 0, -200);
  for (KDObjectHandle h : {a, b, c}) Set(h, "ctrlWidth", "#w");
  Set(a, "alignments", "");
  YDParametricObj(a).SetParamTextValue(T("alignGroup"), T("2"));
  YDParametricObj(b).SetParamTextValue(T("alignGroup"), T("1"));
  YDParametricObj(b).SetParamTextValue(T("alignEdge"), T("kLeft"));
  YDParametricObj(c).SetParamTextValue(T("alignGroup"), T("01"));
  YDParametricObj(c).SetParamTextValue(T("alignMode"), T("kShift"));
  YDParametricObj(a).SetParamTextValue(T("bindLeft"), T("kProp"));
  for (KDObjectHandle h : {a, b, c}) YDParametricObj(h).ResetObject();
  CLayerTraverser traverser(Layer());
  ExportContext context;
  context.Load(Layer());
  DialogBuilder::Library::CNameMaxLenListener names(20);
  traverser.TraverseElements(&names);
  EXPECT_EQ(names.GetMaxLength(), 24u);
  Lines constants = Written([&](Yardlow::Filing::IStdFile* f) {
    DialogBuilder::Library::YSExporter::CConstantExporter w(f, context, false);
    w.SetNameWidth(names.GetMaxLength());
    traverser.TraverseElements(&w);
  });
  ASSERT_EQ(constants.size(), 3u);
  EXPECT_EQ(constants[0], "    kA" + std::string(23, ' ') + " = 4;");
  Lines widths = Written([&](Yardlow::Filing::IStdFile* f) {
    CControlWidthGroupsExporter w(f, context);
    w.SetDeclareMode();
    traverser.TraverseElements(&w);
    w.SetComputeMode();
    traverser.TraverseElements(&w);
    w.WriteWidthAssignments();
  });
  EXPECT_EQ(widths, (Lines{"    _grpWidth_w    : INTEGER;", "    _grpWidth_w := GetDlgCtrlWidthStdCh( GetStr('kA') );",
                           "    IF _grpWidth_w < GetDlgCtrlWidthStdCh( GetStr('kB') ) THEN _grpWidth_w := "
                           "GetDlgCtrlWidthStdCh( GetStr('kB') );",
                           "    IF _grpWidth_w < GetDlgCtrlWidthStdCh( GetStr('kALongerConstantName_25xx') ) THEN "
                           "_grpWidth_w := GetDlgCtrlWidthStdCh( GetStr('kALongerConstantName_25xx') );",
                           ""}));
  // Without a group nothing is written, not even the empty line after the assignments.
  Lines none = Written([&](Yardlow::Filing::IStdFile* f) {
    CControlWidthGroupsExporter w(f, context);
    w.SetComputeMode();
    w.WriteWidthAssignments();
  });
  EXPECT_EQ(none, Lines{});
  // Groups by number: B (1), then C ("01", equal key but another text), then A (2).
  Lines alignments = Written([&](Yardlow::Filing::IStdFile* f) {
    CAlignmentsExporter w(context, false);
    traverser.TraverseElements(&w);
    w.WriteAlignments(f);
  });
  EXPECT_EQ(alignments, (Lines{"    AlignItemEdge( dialog, kB, kLeft, 1, kResize );", "",
                               "    AlignItemEdge( dialog, kALongerConstantName_25xx, kRight, 01, kShift );", "",
                               "    AlignItemEdge( dialog, kA, kRight, 2, kResize );"}));
  Lines bindings = Written([&](Yardlow::Filing::IStdFile* f) {
    CYSBindingsExporter w(f, context, false);
    traverser.TraverseElements(&w);
  });
  EXPECT_EQ(bindings, (Lines{"    SetEdgeBinding        ( dialog, kA, TRUE, FALSE, FALSE, FALSE );",
                             "    SetProportionalBinding( dialog, kA, TRUE, FALSE, FALSE, FALSE );"}));
}

TEST_F(DialogBuilderExportTest, SetUpHandlerLines) {
  ExportContext context;
  auto handled = [&](CControlData d) {
    return Written([&](Yardlow::Filing::IStdFile* f) {
      CYSHandlerExporter w(f, context);
      w.SetPass(1);
      AcceptControl(d, w);
    });
  };
  EXPECT_TRUE(handled(Record("kPushButton", "P")).empty());
  CControlData check = Record("kCheckBox", "C");
  check.enabled = check.visible = false;
  check.bValue = true;
  EXPECT_EQ(handled(check), (Lines{"            EnableItem( dialog, kC, FALSE );", "            ShowItem( dialog, kC, FALSE );",
                                   "            SetBooleanItem( dialog, kC, TRUE );"}));
  check.isLeftCtrl = true;
  EXPECT_EQ(handled(check)[0], "            EnableItem( dialog, 12605, FALSE );");
  CControlData popup = Record("kTextPopup", "M");
  popup.value = T("Red;Blue&DCMGreen;it's");
  EXPECT_EQ(handled(popup), (Lines{"            AddChoice( dialog, kM, 'Red', 0 );",
                                   "            AddChoice( dialog, kM, 'Blue;Green', 1 );",
                                   "            AddChoice( dialog, kM, 'it''s', 2 );"}));
  CControlData swap = Record("kSwapControl", "S");
  swap.value = T("2");
  EXPECT_EQ(handled(swap), Lines{"            DisplayTabPane( dialog, kS, 3 );"});
  // Passes 2 and 3 write nothing, not even the case's frame.
  Lines other = Written([&](Yardlow::Filing::IStdFile* f) {
    CYSHandlerExporter w(f, context);
    w.SetPass(2);
    w.OnBegin();
    AcceptControl(check, w);
    w.OnEnd();
  });
  EXPECT_TRUE(other.empty());
}

// ---------------------------------------------------------------- texts

// The Python lookup of the texts outside the indexed mode compares its
// keys as texts, and it runs: every fixed key finds its text.
TEST_F(DialogBuilderExportTest, ThePythonLookupByKeyRuns) {
  Set(Named("kStaticText", "A", 0, 0), "label", "First");
  CLayerTraverser traverser(Layer());
  ExportContext context;
  context.Load(Layer());
  context.layout.exportIndexedResource = false;
  context.layout.okText = T("Fine");
  CTextsExporter texts(context);
  traverser.TraverseElements(&texts);
  const Lines lookup =
      Written([&](Yardlow::Filing::IStdFile* f) { texts.WritePluginStringFunction(f, 1000, 2000, true); });
  EXPECT_TRUE(Contains(lookup, "        if ndx == 'ok_button':\t\t\treturn 'Fine'")) << lookup.size();
  std::string program;
  for (const std::string& l : lookup) program += l.substr(std::min<size_t>(4, l.size())) + "\n";
  program += "import sys\nsys.exit(0 if GetPluginString('ok_button') == 'Fine' and "
             "GetPluginString('cancel_button_help') is not None else 3)\n";
  const std::filesystem::path py = folder / "lookup.py";
  std::ofstream(py) << program;
  EXPECT_EQ(std::system(("/usr/bin/python3 " + py.string()).c_str()), 0) << program;
}

TEST_F(DialogBuilderExportTest, TextsByNumberWithGapsAndDuplicates) {
  KDObjectHandle a = Named("kStaticText", "A", 0, 0);
  KDObjectHandle b = Named("kStaticText", "B", 0, -100);
  Set(a, "label", "First");
  Set(b, "label", "Second");
  Set(b, "helpText", "say \"x\" \\ y");
  YDParametricObj(b).SetParamLong(T("id"), 7);
  YDParametricObj(b).ResetObject();
  CLayerTraverser traverser(Layer());
  ExportContext context;
  context.Load(Layer());
  context.layout.exportIndexedResource = true;
  CTextsExporter texts(context);
  traverser.TraverseElements(&texts);
  Lines strings = Written([&](Yardlow::Filing::IStdFile* f) { texts.WriteStringsFile(f, nullptr); });
  const size_t four = IndexOf(strings, "\"4\" = \"First\";");
  ASSERT_LT(four + 3, strings.size());
  EXPECT_EQ(strings[four + 1], "\"5\" = \"\";");
  EXPECT_EQ(strings[four + 2], "\"6\" = \"\";");
  EXPECT_EQ(strings[four + 3], "\"7\" = \"Second\";");
  EXPECT_TRUE(Contains(strings, "\"14\" = \"say \\\"x\\\" \\\\ y\";")) << strings.size();
  TXStringArray array;
  texts.FillStringArray(array);
  ASSERT_GE(array.GetSize(), 7u);
  EXPECT_EQ(S(array.GetAt(3)), "First");
  EXPECT_EQ(S(array.GetAt(6)), "Second");
  // Two controls with one ID: the walk keeps its numbers and the later texts.
  CTextsExporter dup(context);
  KDObjectHandle c = NewControl("kStaticText", 0, -200);
  KDObjectHandle d = NewControl("kStaticText", 0, -300);
  std::vector<std::unique_ptr<CDBControlObj>> controls;
  for (KDObjectHandle h : {a, c, d, b}) {
    controls.push_back(std::make_unique<CDBControlObj>(h));
    controls.back()->LoadControl();
  }
  controls[1]->GetControlData()->id = 5;
  controls[2]->GetControlData()->id = 5;
  for (auto& ctl : controls) dup.OnElement(ctl.get());
  dup.OnEnd();
  EXPECT_EQ(dup.GetDuplicates(), std::vector<int64_t>{5});
  Lines withDup = Written([&](Yardlow::Filing::IStdFile* f) { dup.WriteStringsFile(f, nullptr); });
  EXPECT_TRUE(Contains(withDup, "\"7\" = \"Second\";"));
  // Random texts: the extremes of the generator.
  EXPECT_EQ(S(RandomLabel(0)), "ab:");
  EXPECT_EQ(S(RandomLabel(32767)), "abcdefghijklmnopqrstuvwxya" + std::string("bc") + ":");
  EXPECT_EQ(S(RandomHelp(0)), "aaa");
  EXPECT_EQ(S(RandomHelp(32767)), std::string(99, 'a'));
}

// ---------------------------------------------------------------- the test run

class TestRunTest : public DialogBuilderExportTest {
 protected:
  // The small layout of the demo: a text with an edit box right of it, a
  // group below holding OK and Cancel.
  void Layout() {
    name = Named("kStaticText", "Name", 0, 0);
    Set(name, "label", "Name:");
    edit = Named("kEditTextBox", "Edit", 120, 10);
    group = Named("kStaticTextGroup", "Group", 0, -60);
    YDParametricObj(group).SetParamReal(T("ControlPoint02X"), 260);
    YDParametricObj(group).SetParamReal(T("ControlPoint02Y"), -90);
    YDParametricObj(group).ResetObject();
    ok = Named("kPushButton", "OK2", 30, -90);
    Set(ok, "label", "OK");
    cancel = Named("kPushButton", "Cancel2", 140, -90);
    Set(cancel, "label", "Cancel");
    Link(name, true, edit);
    Link(name, false, group);
    Link(ok, true, cancel);
  }
  std::string TestScript() {
    return Read(ydhost::StandardFolder(host, 2, true, u"") / CExportTestScript::kTestFileName);
  }
  // The user of the next test dialogs: each presses OK.
  void AnswerTestDialogs(int count) {
    for (int i = 0; i < count; ++i) {
      ydhost::UIDialogScript script;
      ydhost::UIStep ok;
      ok.verb = "ok";
      script.steps.push_back(ok);
      ydhost::UIModel::Of(host).QueueScript(script);
    }
  }
  // The test-run tool's resource-folder export into a new folder `out`.
  void ExportResourceFolder(const std::filesystem::path& out) {
    std::filesystem::create_directories(out);
    Say("alert-answer 1");
    ydhost::QueueChooserAnswer(host, {true, {out}});
    Say("tool {78528ED9-5A7C-4FA2-84BE-249DFDAB5A27}");
    Say("tool-mode 5 3");
    Say("tool-end");
  }
  KDObjectHandle name = nullptr, edit = nullptr, group = nullptr, ok = nullptr, cancel = nullptr;
};

TEST_F(TestRunTest, TheRunnerGetsTheScriptAndItsRunLine) {
  Layout();
  ydhost::ClearScriptRuns(host);
  CLayoutData before;
  before.LoadFromLayer(Layer());
  ASSERT_FALSE(before.exportIndexedResource);
  AnswerTestDialogs(1);
  CExportTestScript().RunTestDialog(0);
  const Lines file = SplitText(TestScript());
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.front(), "PROCEDURE RUN_DB6TestDialog;");
  EXPECT_TRUE(Contains(file, "    IF RunLayoutDialog( dialog, dialog_Handler ) = 1 then BEGIN"));
  EXPECT_TRUE(Contains(file, "    CreateStaticText( dialog, kName, GetStr(kName), 20 );") ||
              std::any_of(file.begin(), file.end(), [](const std::string& l) {
                return l.rfind("    CreateStaticText( dialog, kName, GetStr(kName)", 0) == 0;
              }));
  EXPECT_TRUE(Contains(file, "    SetRightItem( dialog, kName, kEdit, 0, 0 );"));
  EXPECT_TRUE(Contains(file, "    SetFirstGroupItem( dialog, kGroup, kOK2 );"));
  EXPECT_TRUE(Contains(file, "    ELSE IF ndx = 1004 THEN\t\tGetPlugInString := 'Name:'"));
  ASSERT_EQ(ydhost::ScriptRuns(host).size(), 1u);
  const std::string ran = ydhost::ToUtf8(ydhost::ScriptRuns(host).front().text);
  // The lines joined by CR LF, the run line after the last one.
  size_t joined = 0;
  for (const std::string& l : file) joined += l.size() + 2;
  EXPECT_EQ(ran.size(), joined + std::string("RUN( RUN_DB6TestDialog );").size());
  EXPECT_EQ(ran.substr(ran.size() - 27), "\r\nRUN( RUN_DB6TestDialog );");
  // The host ran it: the test dialog holds the layout's controls with their
  // ids, texts and relations, and the user's OK ended it.
  EXPECT_EQ(ydhost::ScriptRuns(host).front().error, "");
  ydhost::UIDialog* d = ydhost::UIModel::Of(host).Last();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->source, "yardscript");
  EXPECT_EQ(d->result, 1);
  EXPECT_EQ(d->state, ydhost::UIDialogState::Closed);
  using K = ydhost::UIControlKind;
  using P = ydhost::UIPlacement;
  const struct {
    KDObjectHandle object;
    K kind;
    const char* text;
    P placement;
    KDObjectHandle reference;
  } expected[] = {
      {name, K::StaticText, "Name:", P::First, nullptr},    {edit, K::EditText, "", P::Right, name},
      {group, K::GroupBox, "None", P::Below, name},         {ok, K::PushButton, "OK", P::FirstInGroup, group},
      {cancel, K::PushButton, "Cancel", P::Right, ok},
  };
  for (const auto& e : expected) {
    const int32_t id = int32_t(Data(e.object).id);
    SCOPED_TRACE(id);
    const ydhost::UIControl* c = d->Find(id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, e.kind);
    EXPECT_EQ(ydhost::ToUtf8(c->text), e.text);
    EXPECT_EQ(c->placement, e.placement);
    if (e.reference) EXPECT_EQ(c->reference, int32_t(Data(e.reference).id));
    EXPECT_EQ(ydhost::ToUtf8(c->help), "Help text.");
  }
  // Five controls besides OK and Cancel, the set-up and set-down events.
  EXPECT_EQ(d->controls.size(), 7u);
  ASSERT_EQ(d->events.size(), 3u);
  EXPECT_EQ(d->events.front().code, ydhost::kUIEventSetUp);
  // The layout keeps its own setting.
  CLayoutData after;
  after.LoadFromLayer(Layer());
  EXPECT_FALSE(after.exportIndexedResource);
}

// The set-up case of the test script's handler sets the dialog up as the
// layout says: a ticked check box, a disabled and a hidden control, the
// choices of a pop-up.
TEST_F(TestRunTest, TheHandlerSetsTheTestDialogUp) {
  KDObjectHandle check = Named("kCheckBox", "Check", 0, 0);
  Set(check, "label", "Tick");
  YDParametricObj(check).SetParamBool(T("bValue"), true);
  YDParametricObj(check).ResetObject();
  KDObjectHandle popup = Named("kTextPopup", "Colours", 0, -40);
  Set(popup, "value", "Red;Blue");
  YDParametricObj(popup).SetParamBool(T("enabled"), false);
  YDParametricObj(popup).ResetObject();
  KDObjectHandle hidden = Named("kPushButton", "Hidden", 0, -80);
  YDParametricObj(hidden).SetParamBool(T("visible"), false);
  YDParametricObj(hidden).ResetObject();
  Link(check, false, popup);
  Link(popup, false, hidden);
  ydhost::ClearScriptRuns(host);
  AnswerTestDialogs(1);
  CExportTestScript().RunTestDialog(0);
  ASSERT_EQ(ydhost::ScriptRuns(host).size(), 1u);
  EXPECT_EQ(ydhost::ScriptRuns(host)[0].error, "");
  ydhost::UIDialog* d = ydhost::UIModel::Of(host).Last();
  ASSERT_NE(d, nullptr);
  const ydhost::UIControl* c = d->Find(int32_t(Data(check).id));
  const ydhost::UIControl* p = d->Find(int32_t(Data(popup).id));
  const ydhost::UIControl* h = d->Find(int32_t(Data(hidden).id));
  ASSERT_TRUE(c && p && h);
  EXPECT_TRUE(c->state);
  EXPECT_EQ(ydhost::ToUtf8(c->text), "Tick");
  EXPECT_FALSE(p->enabled);
  ASSERT_EQ(p->choices.size(), 2u);
  EXPECT_EQ(ydhost::ToUtf8(p->choices[0]), "Red");
  EXPECT_EQ(ydhost::ToUtf8(p->choices[1]), "Blue");
  EXPECT_FALSE(h->visible);
  EXPECT_TRUE(c->enabled && c->visible && h->enabled);
}

TEST_F(TestRunTest, RandomModesRepeatAndRenew) {
  Layout();
  CExportTestScript::PreviousSeed() = 0;
  auto labelLine = [this]() {
    for (const std::string& l : SplitText(TestScript()))
      if (l.rfind("    ELSE IF ndx = 1004 THEN", 0) == 0) return l;
    return std::string();
  };
  AnswerTestDialogs(5);
  // Mode 2 before any randomized run: the layout's own texts.
  CExportTestScript().RunTestDialog(2);
  EXPECT_NE(labelLine().find("'Name:'"), std::string::npos);
  CExportTestScript().RunTestDialog(1);
  const std::string first = labelLine();
  EXPECT_EQ(first.find("'Name:'"), std::string::npos);
  const int32_t seed = CExportTestScript::PreviousSeed();
  EXPECT_NE(seed, 0);
  CExportTestScript().RunTestDialog(2);
  EXPECT_EQ(labelLine(), first);
  EXPECT_EQ(CExportTestScript::PreviousSeed(), seed);
  // A new randomized run draws a new seed: the time plus the previous one.
  CExportTestScript().RunTestDialog(1);
  EXPECT_NE(CExportTestScript::PreviousSeed(), seed);
  CExportTestScript().RunTestDialog(0);
  EXPECT_NE(labelLine().find("'Name:'"), std::string::npos);
}

TEST_F(TestRunTest, AnEmptyLayerRunsTheStub) {
  ydhost::ClearScriptRuns(host);
  CExportTestScript().RunTestDialog(0);
  EXPECT_EQ(SplitText(TestScript()), (Lines{"PROCEDURE RUN_DB6TestDialog;", "BEGIN", "END;"}));
  ASSERT_EQ(ydhost::ScriptRuns(host).size(), 1u);
}

// ---------------------------------------------------------------- the exports

TEST_F(TestRunTest, TheThreeExportsOfOneLayout) {
  Layout();
  Set(edit, "helpText", "say \"so\"\nthen \\ go");
  // Python through the tool's export, the texts in the script.
  const std::string py = (folder / "out" / "Layout.py").string();
  // The host's answer 3 is the question's fourth button: the texts in the script.
  Say("alert-answer 3");
  ydhost::QueueChooserAnswer(host, {true, {py}});
  Say("tool {78528ED9-5A7C-4FA2-84BE-249DFDAB5A27}");
  // Radio choices count from 1 in the session: 5 is the fourth export, Python.
  Say("tool-mode 5 5");
  Say("tool-end");
  const std::string pyText = Read(py);
  ASSERT_FALSE(pyText.empty()) << out.str();
  EXPECT_EQ(std::system(("python3 -m py_compile " + py).c_str()), 0) << pyText;
  EXPECT_NE(pyText.find("        result = GetPluginString( ndx + 1000 )"), std::string::npos);
  // The relations as calls of the ys module, without Yardscript's semicolons.
  for (const std::string& l : SplitText(pyText)) {
    if (l.find("Item( dialog, ") == std::string::npos || l.find("Set") == std::string::npos) continue;
    EXPECT_EQ(l.rfind("    ys.Set", 0), 0u) << l;
    EXPECT_NE(l.back(), ';') << l;
  }
  EXPECT_NE(pyText.find("    ys.SetRightItem( dialog, "), std::string::npos) << pyText;
  EXPECT_NE(pyText.find("    ys.SetBelowItem( dialog, "), std::string::npos) << pyText;
  // The resource folder export: script and strings beside it, read back by the
  // host's resource reader with the same keys.
  const std::filesystem::path out = folder / "ydr";
  ExportResourceFolder(out);
  CLayoutData layout;
  layout.LoadFromLayer(Layer());
  layout.Normalize();
  const std::string base = S(layout.name);
  const Lines ys = SplitText(Read(out / "DialogLayout" / (base + ".ys")));
  ASSERT_FALSE(ys.empty());
  EXPECT_TRUE(Contains(ys, "    SetHelpText(dialog, kName, GetStr('kName_help'));"));
  const std::string strings = Read(out / "Strings" / (base + ".ydstrings"));
  // The host's reader of strings files sees the same keys and texts, the
  // line break and quotes of the help text among them.
  std::vector<ydhost::StringEntry> entries;
  int errorLine = 0;
  ASSERT_TRUE(ydhost::ParseStringFile(strings, entries, &errorLine)) << errorLine << "\n" << strings;
  std::map<std::string, std::string> read;
  for (const auto& e : entries) read[ydhost::ToUtf8(e.key)] = ydhost::ToUtf8(e.text);
  EXPECT_EQ(read["kName"], "Name:");
  EXPECT_EQ(read["kEdit_help"], "say \"so\"\nthen \\ go");
  EXPECT_EQ(read["ok_button"], S(layout.okText));
  EXPECT_EQ(read["dialog_title"], S(layout.title));
  // The dialog script runs in the host's engine and builds the layout's
  // dialog (its texts come from the strings file under the resource root the
  // layout names, which this host does not have: they stay empty).
  std::string error;
  EXPECT_EQ(ydhost::RunYardscriptProgram(host, Read(out / "DialogLayout" / (base + ".ys")), error), 0) << error;
  const ydhost::UIDialog* built = ydhost::UIModel::Of(host).Last();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->source, "yardscript");
  EXPECT_EQ(built->controls.size(), 7u);
  ASSERT_NE(built->Find(int32_t(Data(cancel).id)), nullptr);
  EXPECT_EQ(built->Find(int32_t(Data(cancel).id))->placement, ydhost::UIPlacement::Right);
  // The C++ class compiles against the SDK's headers.
  const std::string cpp = (folder / "cpp" / "LayoutDlg.cpp").string();
  std::filesystem::create_directories(folder / "cpp");
  ydhost::QueueChooserAnswer(host, {true, {cpp}});
  Say("tool {78528ED9-5A7C-4FA2-84BE-249DFDAB5A27}");
  Say("tool-mode 5 4");
  Say("tool-end");
  const std::string header = Read(folder / "cpp" / "LayoutDlg.h");
  ASSERT_FALSE(header.empty());
  EXPECT_NE(header.find("\tvoid\t\t\t\tOnOK2(TControlID controlID, YDDialogEventArgs& eventArgs);"), std::string::npos);
  EXPECT_NE(header.find("\tTXString                  fEdit;"), std::string::npos) << header;
  Write("cpp/StdAfx.h",
        "#pragma once\n#include <cstdint>\n#include \"ydfc/ui/YDDialog.h\"\n#include \"ydfc/ui/YDControls.h\"\n"
        "using namespace YDFC::YDUI;\nusing Sint32 = int32_t;\n");
  Write("cpp/PluginResource.h", "#pragma once\n");
  const std::string compile = "g++ -std=c++17 -fsyntax-only -I" + std::string(YD_SOURCE_DIR) + "/sdklib/include -I" +
                              (folder / "cpp").string() + " " + cpp;
  EXPECT_EQ(std::system(compile.c_str()), 0) << Read(cpp);
}

// The Python script's fixed lines follow the layout's flags; every form
// compiles.
TEST_F(TestRunTest, ThePythonScriptsFixedLinesFollowTheLayoutsFlags) {
  int files = 0;
  const auto script = [&](auto&& setUp) {
    CExportPYScript exporter;
    exporter.Context().Load(Layer());
    exporter.Context().layout.name = T("Dlg");
    setUp(exporter.Context().layout);
    const std::string path = (folder / ("flags" + std::to_string(++files) + ".py")).string();
    exporter.WriteScript(File(path).Get(), CLayerTraverser(Layer()), false, false);
    EXPECT_EQ(std::system(("python3 -m py_compile " + path).c_str()), 0) << Read(path);
    return SplitText(Read(path));
  };
  // The padded width of a fixed constant: where its "  = " begins.
  auto width = [](const Lines& lines, const std::string& name) {
    for (const std::string& l : lines) {
      const size_t indent = l.rfind("    ", 0) == 0 ? 4 : 0;
      if (l.compare(indent, name.size() + 1, name + " ") == 0) return l.find("  = ") - indent;
    }
    return std::string::npos;
  };
  // No controls: the constants, an empty CreateDialog and the call.
  const Lines empty = script([](CLayoutData&) {});
  const size_t def = IndexOf(empty, "def CreateDialog():");
  ASSERT_LT(def + 3, empty.size());
  EXPECT_TRUE(Contains(empty, "# control IDs"));
  EXPECT_EQ(Lines(empty.begin() + long(def) + 1, empty.begin() + long(def) + 4), (Lines{"    pass", "", "Dlg()"}));
  EXPECT_TRUE(Contains(empty, "# <BEGIN_XML>"));  // the layout's XML block follows
  Layout();
  // Not resizable: a plain layout and no bindings; help strings after the
  // last control ID when they have no table of their own.
  const Lines plain = script([](CLayoutData& l) {
    l.resizableWidth = l.resizableHeight = false;
    l.helpStringsInTable = false;
    l.exportIndexedResource = true;
  });
  EXPECT_NE(std::find_if(plain.begin(), plain.end(),
                         [](const std::string& l) { return l.rfind("    dialog = ys.CreateLayout( ", 0) == 0; }),
            plain.end());
  EXPECT_FALSE(Contains(plain, "    # set bindings"));
  for (const std::string& l : plain) EXPECT_EQ(l.find("kHelpStrTableID"), std::string::npos) << l;
  EXPECT_TRUE(Contains(plain, "        result = ys.GetResourceString(result, kTextStrTableID, ndx + " +
                                  std::to_string(CLayerTraverser(Layer()).GetMaxControlID()) + ")"));
  const Lines resizable = script([](CLayoutData& l) {
    l.resizableHeight = true;
    l.helpStringsInTable = true;
  });
  EXPECT_TRUE(Contains(resizable, "    # set bindings"));
  EXPECT_TRUE(std::any_of(resizable.begin(), resizable.end(),
                          [](const std::string& l) { return l.rfind("    kHelpStrTableID ", 0) == 0; }));
  // Short names pad the fixed constants to 20, a long one to its length.
  for (const char* c : {"kOK", "kCancel", "kRight", "kShift"}) EXPECT_EQ(width(plain, c), 20u) << c;
  Named("kStaticText", "AConstantNameOfThirtyChars_30x", 0, -200);
  const Lines padded = script([](CLayoutData&) {});
  for (const char* c : {"kOK", "kCancel", "kRight", "kShift"}) EXPECT_EQ(width(padded, c), 30u) << c;
}

// A platform branch without values of its own holds "pass" alone; one with
// values holds only them. Without the host's XML service the layout's XML
// cannot be made: the heading stays and the marked block is left out.
TEST_F(TestRunTest, EmptyPlatformBranchesPassAndAScriptWithoutItsXmlKeepsTheHeading) {
  Layout();
  int files = 0;
  const auto script = [&](bool python, auto&& setUp) {
    const std::string path = (folder / ("vars" + std::to_string(++files) + (python ? ".py" : ".ys"))).string();
    if (python) {
      CExportPYScript exporter;
      exporter.Context().Load(Layer());
      setUp(exporter.Context().layout);
      exporter.WriteScript(File(path).Get(), CLayerTraverser(Layer()), false, false);
      EXPECT_EQ(std::system(("python3 -m py_compile " + path).c_str()), 0) << Read(path);
    } else {
      CExportYSScript exporter;
      exporter.Context().Load(Layer());
      setUp(exporter.Context().layout);
      exporter.WriteScript(File(path).Get(), CLayerTraverser(Layer()), false, false);
    }
    return SplitText(Read(path));
  };
  const Lines winOnly = script(true, [](CLayoutData& l) { l.SetVariables({{T("v_W"), T("INTEGER"), T("4"), T("")}}); });
  const size_t branch = IndexOf(winOnly, "    if (platform == 1): # IsMac");
  ASSERT_LT(branch + 3, winOnly.size());
  EXPECT_EQ(Lines(winOnly.begin() + long(branch) + 1, winOnly.begin() + long(branch) + 5),
            (Lines{"      pass", "    else:", "      v_W    = 4", ""}));
  const Lines both = script(true, [](CLayoutData& l) { l.SetVariables({{T("v_W"), T("INTEGER"), T("4"), T("5")}}); });
  const size_t at = IndexOf(both, "    if (platform == 1): # IsMac");
  ASSERT_LT(at + 4, both.size());
  EXPECT_EQ(Lines(both.begin() + long(at) + 1, both.begin() + long(at) + 5),
            (Lines{"      v_W    = 5", "    else:", "      v_W    = 4", ""}));

  host.RemoveFactory(IID_IXMLFile);
  const auto tail = [](const Lines& lines, size_t n) { return Lines(lines.end() - long(n), lines.end()); };
  const Lines py = script(true, [](CLayoutData& l) { l.SetExportXmlInScript(true); });
  ASSERT_GE(py.size(), 3u);
  EXPECT_EQ(tail(py, 3), (Lines{"", "# XML defintion of the layout", "#"}));
  EXPECT_FALSE(Contains(py, "# <BEGIN_XML>"));
  const Lines ys = script(false, [](CLayoutData& l) { l.SetExportXmlInScript(true); });
  ASSERT_GE(ys.size(), 2u);
  EXPECT_EQ(tail(ys, 2), (Lines{"", "{XML defintion of the layout}"}));
  EXPECT_FALSE(Contains(ys, "{<BEGIN_XML>"));
}

// The Yardscript script carries the layout text as one written entry: the
// text's own line breaks stay as the text has them between the markers.
TEST_F(TestRunTest, TheYardscriptScriptCarriesTheLayoutTextWithItsOwnLineBreaks) {
  Layout();
  TXString xml;
  ASSERT_TRUE(Library::Serializator::CXMLSerializator().LayoutToString(xml));
  std::string escaped = S(xml);
  ASSERT_NE(escaped.find('\n'), std::string::npos);
  for (size_t at = 0; (at = escaped.find_first_of("{}", at)) != std::string::npos;)
    escaped.replace(at, 1, escaped[at] == '{' ? "%LB" : "%RB");
  const std::string path = (folder / "embedded.ys").string();
  CExportYSScript exporter;
  exporter.Context().Load(Layer());
  exporter.Context().layout.SetExportXmlInScript(true);
  exporter.WriteScript(File(path).Get(), CLayerTraverser(Layer()), false, false);
  const std::string text = Read(path);
  const std::string lineEnd = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::string begin = "{<BEGIN_XML>" + lineEnd, end = lineEnd + "<END_XML>}";
  const size_t from = text.find(begin), to = text.find(end);
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  EXPECT_EQ(text.substr(from + begin.size(), to - from - begin.size()), escaped);
}

// A layout name with path separators names files inside the chosen folder:
// the separators become "_" in the script, strings and help-strings files.
TEST_F(TestRunTest, TheResourceFolderExportKeepsItsFilesInTheChosenFolder) {
  Layout();
  CLayoutData layout;
  layout.LoadFromLayer(Layer());
  layout.name = T("up/../../gone");
  layout.exportIndexedResource = true;
  layout.helpStringsInTable = true;
  layout.stringStartID = 13005;
  layout.helpStringStartID = 13006;
  // Custom tables get files of their own beside the strings; a table whose
  // name holds a path writes none.
  layout.addTablesToDialogResource = false;
  layout.SetTables({{7, T("Extra"), {{T("Hi"), T("kHi")}}}, {0, T("../../escaped"), {{T("No"), T("kNo")}}}});
  layout.SaveToLayer(Layer());
  const std::filesystem::path out = folder / "keep" / "ydr";
  ExportResourceFolder(out);
  EXPECT_TRUE(std::filesystem::exists(out / "Strings" / "7 Extra.ydstrings"));
  EXPECT_NE(Read(out / "Strings" / "7 Extra.ydstrings").find("// Custom strings \"Extra\""), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder / "escaped.ydstrings"));
  EXPECT_FALSE(std::filesystem::exists(folder / "keep" / "escaped.ydstrings"));
  EXPECT_FALSE(std::filesystem::exists(out / "escaped.ydstrings"));
  EXPECT_TRUE(std::filesystem::exists(out / "DialogLayout" / "13005 up_.._.._gone.ys")) << out;
  EXPECT_TRUE(std::filesystem::exists(out / "Strings" / "13005 up_.._.._gone.ydstrings"));
  EXPECT_TRUE(std::filesystem::exists(out / "Strings" / "13006 up_.._.._gone_HelpStrings.ydstrings"));
  for (const std::filesystem::path& outside :
       {out / "gone.ys", out / "gone.ydstrings", out / "gone_HelpStrings.ydstrings", folder / "keep" / "gone.ys"})
    EXPECT_FALSE(std::filesystem::exists(outside)) << outside;
}

// The texts stored in a plug-in file's string table: the table of the
// layout's string ID is renamed and refilled, else one is added.
TEST_F(TestRunTest, TheTextsGoIntoAPluginFilesStringTable) {
  Layout();
  const std::string header = "YSPLUGIN 1\nuniversal name = Fixture\n";
  const std::string script = "BEGIN SCRIPT\nPROCEDURE x; BEGIN END;\n";
  const std::string withTable =
      Write("plug/with.yso", header + "strings = 13005 Old\nstring = old text\nstrings = 7 Other\nstring = keep\n" + script);
  const std::string without = Write("plug/without.yso", header + script);
  ExportContext context;
  context.Load(Layer());
  context.layout.stringStartID = 13005;
  context.layout.name = T("Layout1");
  // A fixed text that names a variable is stored as the controls' texts are.
  context.layout.okText = T("$v_ok(Fine)");
  CLayerTraverser traverser(Layer());
  auto tables = [](const std::string& path) {
    ydhost::ScriptPlugin p;
    EXPECT_TRUE(ydhost::ParseScriptPlugin(Read(path), p)) << Read(path);
    return p.tables;
  };
  ydhost::QueueChooserAnswer(host, {true, {withTable}});
  StoreStringsInPluginFile(context, traverser);
  auto after = tables(withTable);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].name, "Layout1");
  EXPECT_EQ(after[0].id, 13005);
  ASSERT_GE(after[0].texts.size(), 4u);
  EXPECT_EQ(after[0].texts[0], "v_ok(Fine)");
  EXPECT_EQ(after[0].texts[2], S(context.layout.title));
  EXPECT_EQ(after[0].texts[3], "Name:");
  EXPECT_EQ(after[1].texts, std::vector<std::string>{"keep"});
  EXPECT_NE(Read(withTable).find("PROCEDURE x; BEGIN END;"), std::string::npos);
  ydhost::QueueChooserAnswer(host, {true, {without}});
  StoreStringsInPluginFile(context, traverser);
  after = tables(without);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].name, "Layout1");
  // A file that is no plug-in gives the alert and stays as it was.
  const std::string foreign = Write("plug/foreign.yso", "not a plug-in");
  ydhost::QueueChooserAnswer(host, {true, {foreign}});
  StoreStringsInPluginFile(context, traverser);
  EXPECT_EQ(Read(foreign), "not a plug-in");
  ASSERT_FALSE(ydhost::UIModel::Of(host).Alerts().empty());
  EXPECT_EQ(ydhost::ToUtf8(ydhost::UIModel::Of(host).Alerts().back().texts[0]), "The plug-in file could not be opened.");
}

// The script-file exports and the layout's own XML export: one filter list
// each, the layout's name proposed; the script-file exports do not stop at a
// file that is write-protected (only the resource-folder export checks). The
// precode's line ends are joined as Windows pairs first, then reversed pairs.
TEST_F(TestRunTest, TheScriptFileExportsChoosersAndTheirLines) {
  Layout();
  CLayoutData layout;
  layout.LoadFromLayer(Layer());
  layout.name = T("Dlg");
  layout.precode = T("    a := 1;\r\n\r    b := 2;\n\r    c := 3;");
  layout.SaveToLayer(Layer());
  const size_t alertsBefore = ydhost::UIModel::Of(host).Alerts().size();
  const struct {
    bool python;
    const char* file;
    const char* filter;
    const char* label;
  } cases[] = {{false, "out/Dlg.ys", "ys;px", "Yardscript Files"}, {true, "out/Dlg.py", "py", "Python Script Files"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Write(c.file, "old");
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    // The question's fourth button: the texts in the script.
    Say("alert-answer 3");
    ydhost::QueueChooserAnswer(host, {true, {path}});
    if (c.python)
      CExportPYScript().Export();
    else
      CExportYSScript().Export();
    const ydhost::ChooserRun& run = ydhost::ChooserRuns(host).back();
    EXPECT_EQ(run.filters, (std::vector<std::pair<std::u16string, std::u16string>>{
                               {ydhost::FromUtf8(c.filter), ydhost::FromUtf8(c.label)}}));
    EXPECT_EQ(ydhost::ToUtf8(run.defaultName), "Dlg");
    const Lines lines = SplitText(Read(path));
    ASSERT_GT(lines.size(), 3u) << Read(path);
    const size_t a = IndexOf(lines, "    a := 1;");
    ASSERT_LT(a + 3, lines.size());
    EXPECT_EQ(Lines(lines.begin() + long(a), lines.begin() + long(a) + 4),
              (Lines{"    a := 1;", "    b := 2;", "    c := 3;", ""}));
  }
  // The two questions and no locked-file alert.
  EXPECT_EQ(ydhost::UIModel::Of(host).Alerts().size(), alertsBefore + 2);
  // The layout XML export proposes the layout's name and shows its one filter.
  const std::string xml = (folder / "out" / "Dlg.xml").string();
  ydhost::QueueChooserAnswer(host, {true, {xml}});
  CXMLSerializator().ExportLayout();
  const ydhost::ChooserRun& run = ydhost::ChooserRuns(host).back();
  EXPECT_EQ(ydhost::ToUtf8(run.defaultName), "Dlg");
  EXPECT_EQ(run.setUp, (std::vector<std::string>{"default name", "title", "filter xml", "end filters", "select filter 0"}));
  EXPECT_NE(Read(xml).find("<DialogBuilder"), std::string::npos);
}

TEST_F(TestRunTest, TheControlIDsBothForms) {
  Layout();
  YDParametricObj(cancel).SetParamBool(T("isLeftCtrl"), true);
  YDParametricObj(cancel).ResetObject();
  CYDFCExporter exporter;
  exporter.Context().layout.exportIndexedResource = true;
  exporter.Context().layout.stringStartID = 13005;
  TXString defines, enumeration;
  exporter.BuildControlIDs(CLayerTraverser(Layer()), defines, enumeration);
  const Lines d = SplitText(S(defines)), e = SplitText(S(enumeration));
  EXPECT_EQ(d[1], "#define\t\tkDialogID" + std::string(11, ' ') + "  13005");
  EXPECT_TRUE(Contains(d, "#define\t\tkName" + std::string(16, ' ') + " 4"));
  EXPECT_TRUE(Contains(d, "#define\t\tkCancel2" + std::string(13, ' ') + " 12605\t// (12605) This is left control"));
  EXPECT_EQ(e[1], "enum Edlg {");
  EXPECT_EQ(e.back(), "};");
}

// The constants dialog through the scripted user: the defines first, the
// enum after its radio button, and typing into the field is undone.
TEST_F(TestRunTest, TheConstantsDialogShowsEitherForm) {
  Layout();
  std::vector<std::string> shown;
  std::string source;
  ydhost::UIDialogScript script;
  script.match = "YDFCExporterShowCPPCtrlIDs";
  auto look = [&]() {
    ydhost::UIStep step;
    step.verb = "call";
    step.call = [&](ydhost::UIDialog& d) {
      const ydhost::UIControl* field = d.Find(6);
      shown.push_back(field ? ydhost::ToUtf8(field->text) : std::string("<none>"));
      source = d.source;
    };
    return step;
  };
  script.steps.push_back(look());
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("click 5", script.steps, &error)) << error;
  script.steps.push_back(look());
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("set 6 typed", script.steps, &error)) << error;
  script.steps.push_back(look());
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("click 4", script.steps, &error)) << error;
  script.steps.push_back(look());
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("ok", script.steps, &error)) << error;
  ydhost::UIModel::Of(host).QueueScript(std::move(script));
  Say("menu DBMenu 5");
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].rfind("// dialog control IDs\r\n#define", 0), 0u) << shown[0];
  EXPECT_NE(shown[1].find("enum Edlg {"), std::string::npos) << shown[1];
  EXPECT_EQ(shown[2], shown[1]);
  EXPECT_EQ(shown[3], shown[0]);
  // The layout is the module's dialog resource 13021.
  EXPECT_NE(source.find("13021"), std::string::npos) << source;
  ExpectNoViolations();
}

// ---------------------------------------------------------------- menu and script functions

TEST_F(DialogBuilderExportTest, MenuItemsThroughTheScriptedUser) {
  KDObjectHandle a = NewControl("kStaticText", 300, 300);
  ydhost::ClearScriptRuns(host);
  Say("dialog-script ok");
  Say("menu DBMenu 1");
  EXPECT_EQ(ydhost::ScriptRuns(host).size(), 1u);
  EXPECT_EQ(ydhost::ScriptRuns(host)[0].error, "");
  // Arranging moves the lone control to the layout's origin.
  Say("menu DBMenu 4");
  EXPECT_EQ(Data(a).position.x, 0);
  // The layout XML under a name given without its extension gets ".xml".
  ydhost::QueueChooserAnswer(host, {true, {folder / "named"}});
  Say("menu DBMenu 8");
  EXPECT_TRUE(std::filesystem::exists(folder / "named.xml"));
  EXPECT_FALSE(std::filesystem::exists(folder / "named"));
  Say("menu DBMenu 10");
  Say("menu DBMenu 0");
  ExpectNoViolations();
}

TEST_F(DialogBuilderExportTest, ScriptFunctionsCallTheHostInOrder) {
  DialogBuilder::CExtYSDebugRoutines debug;
  YDFC::ExtensionSupport::YDPluginLibraryArgTable table;
  debug.Execute(0, table);
  debug.Execute(0, table);
  EXPECT_EQ(ydhost::DebugMenuSwitches(host), (std::vector<int>{1, 1}));
  EXPECT_EQ(ydhost::MenuRefreshes(host), 2);
  debug.Execute(1, table);
  EXPECT_FALSE(ydhost::DebugMenuShown(host));
  debug.Execute(2, table);
  debug.Execute(2, table);
  const std::vector<std::string> once = {"name Dialog Builder", "menu DBMenu", "tool DBTestRun 1", "tool DBTools 1",
                                         "tool DBTool 1", "tool DBStaticText 1", "finish 1"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(ydhost::WorkspaceEdits(host), twice);
  // Out of the table, and without the service: nothing.
  debug.Execute(3, table);
  debug.Execute(-1, table);
  ydhost::SetWorkspaceEditorOffered(host, false);
  debug.Execute(2, table);
  EXPECT_EQ(ydhost::WorkspaceEdits(host).size(), twice.size());
  // A model point on the pad; without an answer the results stay 0.
  YSInternal::CExtYSInternalRoutines internal;
  YDFC::ExtensionSupport::YDPluginLibraryArgTable point;
  point.GetArgument(0).SetPoint3D(WorldPt3{12.4, -30, 5});
  internal.Execute(0, point);
  EXPECT_EQ(point.GetArgument(1).GetShort(), 12);
  EXPECT_EQ(point.GetArgument(2).GetShort(), 30);
  YDFC::ExtensionSupport::YDPluginLibraryArgTable far;
  far.GetArgument(0).SetPoint3D(WorldPt3{1e300, 0, 0});
  internal.Execute(0, far);
  EXPECT_EQ(far.GetArgument(1).GetShort(), 0);
  EXPECT_EQ(far.GetArgument(2).GetShort(), 0);
}

// The renumber tool's two buttons call the debug library's named routines:
// the second shows the layout properties.
TEST_F(DialogBuilderExportTest, TheRenumberToolsButtonsReachTheNamedRoutines) {
  NewControl("kStaticText", 0, 0);
  Say("dialog-script for LayoutPropertiesShow set 8 Renamed; ok");
  Say("tool {E6359C55-4506-478C-9120-69F6190589FA}");
  Say("tool-mode 2 0");
  Say("tool-mode 3 0");
  Say("tool-end");
  CLayoutData d;
  d.LoadFromLayer(Layer());
  EXPECT_EQ(S(d.name), "Renamed");
  ExpectNoViolations();
}

TEST_F(DialogBuilderExportTest, TheTestRunToolsModes) {
  Say("tool {78528ED9-5A7C-4FA2-84BE-249DFDAB5A27}");
  Say("tool-log");
  EXPECT_NE(out.str().find("message \"Dialog Builder Tester: Normal Test Export Mode'\""), std::string::npos);
  // The randomizer's third choice, then the export group's title item.
  Say("tool-mode 4 3");
  Say("tool-mode 5 1");
  Say("tool-log");
  EXPECT_NE(out.str().find("message \"Dialog Builder Tester: Old Random Texts Text Export Mode\""), std::string::npos)
      << out.str();
  Say("tool-end");
  ExpectNoViolations();
}

}  // namespace
}  // namespace diagnosticstest

namespace diagnosticstest {
namespace {

// ---------------------------------------------------------------- dialog names

TEST(DialogNameLocator, TheLastQuotedLiteralOfTheCall) {
  using DialogBuilder::Library::CDialogUniversalNameLocator;
  struct Case {
    const char* line;
    bool found;
    const char* name;
  } cases[] = {
      {"  RunLayoutDialog(dialog, \"Settings\");", true, "Settings"},
      {"RunDialog(Make(\"A\"), 'B')", true, "B"},
      {"RunDialog(x, \"\")", true, ""},
      {"RunDialogLayout(dialog)", false, ""},
      {"RunDialog(dialog, \"Open\"", false, ""},
      {"RunDialog \"name\"", false, ""},
  };
  for (const Case& c : cases) {
    std::string name = "unset";
    const std::string line = c.line;
    EXPECT_EQ(CDialogUniversalNameLocator::ExtractQuotedName(line, line.find("Run"), name), c.found) << c.line;
    if (c.found) EXPECT_EQ(name, c.name) << c.line;
  }
}

class DialogNameLocatorTest : public DiagnosticsTest {
 protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    AttachModule();
  }
};

TEST_F(DialogNameLocatorTest, ASourceTreeGivesOneRecordPerCallingLine) {
  Write("src/a.cpp",
        "void f() {\n"
        "  dlg.RunDialogLayout(dialog);  AddWhatIsThisWnd(w, 'Help1');\n"
        "  RunLayoutDialog(dialog, \"Settings\");\n"
        "  RunDialog(d,\n"
        "    \"Late\");\n"
        "}\n");
  Write("src/sub/B.CPP", "DisplayContextualHelp(\"ctx\");\n" + std::string(600, 'x') + "RunDialog(\"far\")\n");
  Write("src/c.hpp", "RunDialog(\"ignored\");\n");
  YCOMPtr<Yardlow::Filing::IFolderIdentifier> dir =
      QueryHostInterface<Yardlow::Filing::IFolderIdentifier>(IID_IFolderIdentifier);
  ASSERT_TRUE(dir);
  dir->Set(TXString((folder / "src").string()));
  DialogBuilder::Library::CDialogUniversalNameLocator locator;
  locator.ScanFolder(dir);
  std::vector<std::string> seen;
  for (const auto& r : locator.GetRecords())
    seen.push_back(r.kind + " " + r.name + " " + r.line.substr(0, r.line.find(':') + 1) + " " +
                   std::filesystem::path(r.file).filename().string());
  std::sort(seen.begin(), seen.end());
  // The long line is read in pieces: its call lies in the second piece, the
  // third line of the file; the call closed on the next line gives nothing.
  EXPECT_EQ(seen, (std::vector<std::string>{"Dialog Settings Line 3: a.cpp", "Dialog far Line 3: B.CPP",
                                            "Special Help1 Line 2: a.cpp", "Unknown ctx Line 1: B.CPP"}));
  ExpectNoViolations();
}

// A source with CR LF line ends reads as text: each record's line ends with
// LF alone, and a CR does not count toward the 499 bytes of a read.
TEST(DialogNameLocator, CrLfLineEndsReadAsText) {
  DialogBuilder::Library::CDialogUniversalNameLocator locator;
  const std::string filler(497, 'x');
  locator.ScanSourceText("RunDialog(\"a\");\r\n" + filler + "\r\nRunDialog(\"b\")\r\n", "s.cpp");
  ASSERT_EQ(locator.GetRecords().size(), 2u);
  EXPECT_EQ(locator.GetRecords()[0].line, "Line 1:RunDialog(\"a\");\n");
  // 497 bytes and the LF fill one read; the call is the third line.
  EXPECT_EQ(locator.GetRecords()[1].line, "Line 3:RunDialog(\"b\")\n");
  EXPECT_EQ(locator.GetRecords()[1].name, "b");
}

}  // namespace
}  // namespace diagnosticstest
