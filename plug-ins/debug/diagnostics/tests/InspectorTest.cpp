// The object inspector's data layer: the name tables and the node search
// over the host stand-in's document, checked against the host's own JSON
// dump of the same document.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <cstring>

#include "ydhost/Extensions.h"
#include "ydhost/Faults.h"
#include "ydhost/UI.h"
#include "ydhost/UIExtra.h"
#include "ydhost/Session.h"
#include "Win32Window.h"

#include "DiagnosticsTest.h"
#include "HostDrawing.h"
#include "HostQuery.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "objectinspector/ListViewDlg.h"
#include "objectinspector/NodeDataDlg.h"
#include "objectinspector/Utils.h"
#include "ydhost/DocDump.h"
#include "ydhost/Document.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/tools/DataSerializer.h"

using DebugListView::Data::CUtils;
using namespace DebugListView::UI;
using SFindParams = CFindObjDlg::SFindParams;
using CListViewDlg = DebugListView::UI::CListViewDlg;

namespace diagnosticstest {
namespace {

uint32_t Code(const char* c) {
  return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 | uint8_t(c[3]);
}

TEST(InspectorNames, NodeTypesByNumberAndName) {
  const CUtils& u = CUtils::Instance();
  EXPECT_EQ(&u, &CUtils::Instance());
  struct Case {
    int16_t type;
    const char* name;
  } cases[] = {{0, "kTermNode"}, {2, "kLineNode"}, {7, "kUnusedNode7"}, {43, "saveViewNode"},
               {127, "kWallStyleNode"}, {128, ""}, {-1, ""}};
  for (const Case& c : cases) EXPECT_EQ(u.GetNodeTypeName(c.type).GetStdString(), c.name) << c.type;
  // An enumeration from 0 stops at the first empty name, after 128 names.
  int16_t n = 0;
  while (!u.GetNodeTypeName(n).IsEmpty()) ++n;
  EXPECT_EQ(n, 128);
  EXPECT_EQ(u.GetNodeTypeByName(TXString("klinenode")), 2);
  EXPECT_EQ(u.GetNodeTypeByName(TXString("KLINENODE")), 2);
  EXPECT_EQ(u.GetNodeTypeByName(TXString(" kLineNode")), 0);
  EXPECT_EQ(u.GetNodeTypeByName(TXString("nothing")), 0);
  EXPECT_EQ(u.GetNodeTypeByName(TXString("kWallStyleNode")), 127);
  // The same names as the host's dump of node types.
  for (int16_t t = 0; t < 128; ++t) EXPECT_EQ(u.GetNodeTypeName(t).GetStdString(), ydhost::NodeTypeName(t)) << t;
}

TEST(InspectorNames, TagCodesMostSignificantFirstAndCaseKept) {
  const CUtils& u = CUtils::Instance();
  TXString name("unchanged");
  EXPECT_FALSE(u.GetTagName(Code("gtap"), name));
  EXPECT_EQ(name.GetStdString(), "unchanged");
  struct Case {
    const char* code;
    const char* name;
  } cases[] = {{"patg", "kPathGroupTag"}, {"ifbg", "kFeedbackGroupTag"}, {"FSac", "kSlabPlugInAddClipTag"},
               {"PSEL", "kPluginStyleEditListDatamark"}, {"GHC2", "kSubHatchResourcesDataTypeTag"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(u.GetTagName(Code(c.code), name)) << c.code;
    EXPECT_EQ(name.GetStdString(), c.name);
  }
  EXPECT_EQ(Code("patg"), 0x70617467u);
  EXPECT_FALSE(u.GetTagName(Code("FSAC"), name));
  EXPECT_FALSE(u.GetTagName(Code("IFBG"), name));
}

TEST(InspectorNumbers, ParseNumber) {
  struct Case {
    const char* text;
    int64_t value;
  } cases[] = {{"0x1A", 26}, {"0X1a", 26}, {"0x", 0},  {"0xZZ", 0},  {"0x1G", 1},          {"42", 42},
               {"042", 42},  {"-7", -7}, {"abc", 0}, {"0x100000005", 0x100000005LL}, {"0x11223344556677889", 0x1223344556677889LL}};
  for (const Case& c : cases) EXPECT_EQ(CFindObjDlg::ParseNumber(TXString(c.text)), c.value) << c.text;
  EXPECT_EQ(int32_t(CFindObjDlg::ParseNumber(TXString("0x100000005"))), 5);
}

class InspectorSearch : public DiagnosticsTest {
 protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    AttachModule();
    ydhost::Document& doc = host.Doc();
    layer = doc.State().activeLayer;
    ydhost::Object& group = doc.NewObject(ydhost::kGroupNode);
    group.name = u"";
    groupId = group.id;
    ydhost::Object& inner = doc.NewObject(ydhost::kLineNode, groupId);
    doc.SetName(inner.id, u"WALL-1");
    innerId = inner.id;
    ydhost::Object& after = doc.NewObject(ydhost::kLineNode);
    doc.SetName(after.id, u"Wall-10");
    afterId = after.id;
    // An attached record on the later line: found before its owner's members.
    ydhost::Object& aux = doc.NewObject(ydhost::kLocusNode);
    doc.Unlink(aux.id);
    doc.LinkAtEnd(aux.id, afterId, ydhost::ListKind::Aux);
    auxId = aux.id;
  }
  KDObjectHandle H(ydhost::ObjectId id) { return ydhost::Document::HandleOf(id); }
  KDObjectHandle Header() { return gSDK->GetDrawingHeader(); }
  ydhost::ObjectId layer = 0, groupId = 0, innerId = 0, afterId = 0, auxId = 0;
};

TEST_F(InspectorSearch, FindFirstByEachCriterionWithItsPath) {
  SFindParams p;
  std::vector<KDObjectHandle> path{Header()};
  p.mode = kFindByName;
  p.name = TXString("Wall-1");
  ASSERT_TRUE(CListViewDlg::SearchNode(Header(), p, path, false));
  EXPECT_EQ(p.handle, H(innerId));
  // The path ends with the owner of the list that holds the match.
  EXPECT_EQ(path, (std::vector<KDObjectHandle>{Header(), H(layer), H(groupId)}));

  struct Case {
    int32_t mode;
    ydhost::ObjectId expected;
  } cases[] = {{kFindByType, auxId}, {kFindByIndex, afterId}, {kFindByHandle, groupId}, {kFindSelected, innerId},
               {6, innerId}};
  for (const Case& c : cases) {
    SFindParams q;
    q.mode = c.mode;
    q.nodeType = ydhost::kLocusNode;
    q.internalIndex = int32_t(afterId);
    q.handle = H(groupId);
    q.selectedObject = H(innerId);
    std::vector<KDObjectHandle> qp{Header()};
    EXPECT_TRUE(CListViewDlg::SearchNode(Header(), q, qp, false)) << c.mode;
    EXPECT_EQ(q.handle, H(c.expected)) << c.mode;
  }
  // Nothing selected never matches; an empty UUID finds nothing.
  SFindParams none;
  none.mode = kFindSelected;
  std::vector<KDObjectHandle> np{Header()};
  EXPECT_FALSE(CListViewDlg::SearchNode(Header(), none, np, false));
  none.mode = kFindByUuid;
  EXPECT_FALSE(CListViewDlg::SearchNode(Header(), none, np, false));
  EXPECT_EQ(np.size(), 1u);
}

// Among one owner's entries, the attached list and everything below it come
// before the member list.
TEST_F(InspectorSearch, AttachedEntriesComeBeforeMembers) {
  ydhost::Document& doc = host.Doc();
  ydhost::Object& member = doc.NewObject(ydhost::kLocusNode, groupId);
  ydhost::Object& attached = doc.NewObject(ydhost::kLocusNode);
  doc.Unlink(attached.id);
  doc.LinkAtEnd(attached.id, groupId, ydhost::ListKind::Aux);
  SFindParams p;
  p.mode = kFindByType;
  p.nodeType = ydhost::kLocusNode;
  std::vector<KDObjectHandle> path{Header()};
  ASSERT_TRUE(CListViewDlg::SearchNode(Header(), p, path, false));
  EXPECT_EQ(p.handle, H(attached.id));
  EXPECT_EQ(path, (std::vector<KDObjectHandle>{Header(), H(layer), H(groupId)}));
  SFindParams all = p;
  std::vector<KDObjectHandle> allPath{Header()};
  CListViewDlg::SearchNode(Header(), all, allPath, true);
  ASSERT_EQ(all.matchPaths.size(), 3u);
  EXPECT_EQ(all.matchPaths[0].back(), H(attached.id));
  EXPECT_EQ(all.matchPaths[1].back(), H(member.id));
  EXPECT_EQ(all.matchPaths[2].back(), H(auxId));
}

TEST_F(InspectorSearch, FindAllRecordsEveryPathInVisitingOrder) {
  SFindParams p;
  p.mode = kFindByType;
  p.nodeType = ydhost::kLineNode;
  std::vector<KDObjectHandle> path{Header()};
  EXPECT_FALSE(CListViewDlg::SearchNode(Header(), p, path, true));
  ASSERT_EQ(p.matchPaths.size(), 2u);
  EXPECT_EQ(p.matchPaths[0], (std::vector<KDObjectHandle>{Header(), H(layer), H(groupId), H(innerId)}));
  EXPECT_EQ(p.matchPaths[1], (std::vector<KDObjectHandle>{Header(), H(layer), H(afterId)}));
  EXPECT_EQ(path.size(), 1u);
}

// Every node row of the full tree, against the host's own JSON dump of the
// document: the same nodes in the same order (attached lists before member
// lists, the header's attached list holding the resource list's node with
// the document's resources in it), with
// the same types and names at the same depths.
void Flatten(CListViewDlg::CDataItem& row, int depth, std::vector<std::string>& out) {
  if (row.GetKind() == 0) {
    TXString name;
    gSDK->GetObjectName(row.GetNode(), name);
    const int16_t type = gSDK->GetObjectType(row.GetNode());
    out.push_back(std::to_string(depth) + " " + CUtils::Instance().GetNodeTypeName(type).GetStdString() + " " +
                  name.GetStdString());
    ++depth;
  }
  for (size_t i = 0; i < row.GetChildCount(); ++i) Flatten(row.GetChild(i), depth, out);
}
void FlattenDump(const nlohmann::json& o, int depth, std::vector<std::string>& out) {
  out.push_back(std::to_string(depth) + " " + o.value("type", std::string()) + " " + o.value("name", std::string()));
  for (const char* list : {"aux", "members"})
    if (o.contains(list))
      for (const auto& e : o[list]) FlattenDump(e, depth + 1, out);
}

TEST_F(InspectorSearch, TreeEqualsTheHostDumpOfTheDocument) {
  // Something in every list: a record format among the resources, a record
  // attached to a line, a second layer.
  ydhost::Document& doc = host.Doc();
  doc.NewResource(ydhost::kFormatNode, u"Tags");
  doc.NewLayer(u"Upper");
  doc.NewObject(ydhost::kBoxNode, doc.FindNamed(u"Upper"));
  const nlohmann::json dump = nlohmann::json::parse(ydhost::DumpJson(doc));
  std::vector<std::string> dumped{"0 kHeaderNode ", "1 kDataNode "};
  for (const auto& r : dump["resources"]) FlattenDump(r, 2, dumped);
  for (const auto& l : dump["layers"]) FlattenDump(l, 1, dumped);
  CListViewDlg dlg;
  std::vector<std::string> tree;
  Flatten(dlg.Rows().front(), 0, tree);
  EXPECT_EQ(tree, dumped);
  EXPECT_GE(tree.size(), 9u);
  ExpectNoViolations();
}

TEST(InspectorRows, FormatByteSize) {
  struct Case {
    uint64_t bytes;
    const char* text;
  } cases[] = {{0, "0 bytes"},          {1023, "1023 bytes"},     {1024, "1.00 KB"},
               {1048575, "1024.00 KB"}, {1048576, "1.00 MB"},     {1073741824, "1.00 GB"},
               {5ull << 40, "5120.00 GB"}};
  for (const Case& c : cases) EXPECT_EQ(CListViewDlg::FormatByteSize(c.bytes).GetStdString(), c.text) << c.bytes;
}

// A list walk of the sizes also ends at an entry whose memory block is
// gone: the entries after it are not counted.
TEST_F(InspectorSearch, ASizeWalkEndsAtAnEntryWhoseBlockIsGone) {
  const uint64_t group = CListViewDlg::GetSubtreeSize(H(groupId), true, true, true);
  const uint64_t line = CListViewDlg::GetSubtreeSize(H(afterId), true, true, true);
  ASSERT_EQ(CListViewDlg::GetSubtreeSize(H(layer), false, true, false), group + line);
  for (const auto& [gone, expected] : {std::pair{H(afterId), group}, std::pair{H(groupId), uint64_t(0)}}) {
    host.SDK().On<YDFC::SDKOps::GetNodeBlockPointer>(
        [gone = gone](KDObjectHandle h) -> const void* { return h == gone ? nullptr : h; });
    EXPECT_EQ(CListViewDlg::GetSubtreeSize(H(layer), false, true, false), expected);
  }
}

TEST_F(InspectorSearch, TreeRowsTextsSizesAndLazyLists) {
  CListViewDlg dlg;
  ASSERT_EQ(dlg.Rows().size(), 1u);
  auto& top = dlg.Rows().front();
  char header[64];
  std::snprintf(header, sizeof header, "Drawing Header (%llX)",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(Header())));
  EXPECT_EQ(top.GetText().GetStdString(), header);
  // Expanded to its two group rows, each collapsed.
  ASSERT_EQ(top.GetChildCount(), 2u);
  EXPECT_EQ(top.GetChild(0).GetText().GetStdString(), "AUX->");
  EXPECT_EQ(top.GetChild(1).GetText().GetStdString(), "FIRST->");
  EXPECT_TRUE(top.GetChild(0).IsVisible());
  EXPECT_FALSE(top.GetChild(1).IsLoaded());
  auto& members = top.GetChild(1);
  ASSERT_EQ(members.GetChildCount(), 1u);  // the layer
  auto& layerRow = members.GetChild(0);
  EXPECT_FALSE(layerRow.IsVisible());
  // The layer row's size covers everything below it; the top row covers all.
  EXPECT_EQ(layerRow.GetSize(), CListViewDlg::GetSubtreeSize(H(layer), true, true, true));
  EXPECT_GT(layerRow.GetSize(), CListViewDlg::GetSubtreeSize(H(afterId), true, true, true));
  EXPECT_EQ(top.GetSize(), CListViewDlg::GetSubtreeSize(Header(), true, true, true));
  // ... that is the memory of the node and of every member and auxiliary
  // object below it, each counted once.
  std::function<uint64_t(KDObjectHandle)> below = [&](KDObjectHandle h) {
    size_t bytes = 0;
    gSDK->GetObjectMemorySize(h, bytes);
    uint64_t total = bytes;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) total += below(m);
    for (KDObjectHandle a = JD_FirstAuxObject(gHostCallBack, h); a; a = gSDK->GetNextObject(a)) total += below(a);
    return total;
  };
  EXPECT_EQ(layerRow.GetSize(), below(H(layer)));
  EXPECT_EQ(top.GetSize(), below(Header()));
  EXPECT_GT(below(H(layer)), below(H(afterId)));
  // The row text of a named line.
  const std::string after = dlg.GetNodeRowText(H(afterId)).GetStdString();
  char tail[64];
  std::snprintf(tail, sizeof tail, "[lVs] (%llX)", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(H(afterId))));
  EXPECT_EQ(after, "kLineNode(2) Class: None(1) SysName: Wall-10(" + std::to_string(afterId) + ") " + tail);
  // A list read once keeps its entries though the drawing changed.
  auto& layerMembers = layerRow.GetChild(layerRow.GetChildCount() - 1);
  EXPECT_EQ(layerMembers.GetText().GetStdString(), "FIRST->");
  EXPECT_EQ(layerMembers.GetChildCount(), 2u);  // the group and the later line
  host.Doc().NewObject(ydhost::kLineNode);
  EXPECT_EQ(layerMembers.GetChildCount(), 2u);
  dlg.RebuildTree();
  auto& freshLayers = dlg.Rows().front().GetChild(1);
  ASSERT_EQ(freshLayers.GetChildCount(), 1u);
  auto& fresh = freshLayers.GetChild(0);
  EXPECT_EQ(fresh.GetChild(fresh.GetChildCount() - 1).GetChildCount(), 3u);
  // A row given another node takes that node's size, keeping its text.
  CListViewDlg::CDataItem moved = fresh;
  const TXString text = moved.GetText();
  moved.SetNode(H(afterId));
  EXPECT_EQ(moved.GetNode(), H(afterId));
  EXPECT_EQ(moved.GetSize(), below(H(afterId)));
  EXPECT_EQ(moved.GetSizeText().GetStdString(), CListViewDlg::FormatByteSize(below(H(afterId))).GetStdString());
  EXPECT_EQ(moved.GetText().GetStdString(), text.GetStdString());
  ExpectNoViolations();
}

TEST_F(InspectorSearch, FindAllPrunesTheTreeToTheMatchPaths) {
  CListViewDlg dlg;
  SFindParams p;
  p.mode = kFindByType;
  p.nodeType = ydhost::kLineNode;
  std::vector<KDObjectHandle> path{Header()};
  CListViewDlg::SearchNode(Header(), p, path, true);
  for (const auto& match : p.matchPaths) {
    std::vector<KDObjectHandle> owners(match.begin(), match.end() - 1);
    auto* row = dlg.ExpandToNodeMarked(match.back(), owners);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetNode(), match.back());
  }
  for (auto& row : dlg.Rows()) row.Prune();
  // Left: header, FIRST->, layer, FIRST->, group, FIRST->, inner line, and
  // the later line.
  std::vector<std::string> shown;
  for (auto* row : dlg.VisibleRows()) {
    std::string t = row->GetText().GetStdString();
    shown.push_back(t.substr(0, t.find(' ')));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Drawing", "FIRST->", "kLayerNode(31)", "FIRST->", "kGroupNode(11)",
                                             "FIRST->", "kLineNode(2)", "kLineNode(2)"}));
}

TEST_F(InspectorSearch, FindFirstExpandsToTheMatchAndDescribesIt) {
  CListViewDlg dlg;
  SFindParams p;
  p.mode = kFindByName;
  p.name = TXString("wall-1");
  std::vector<KDObjectHandle> path{Header()};
  ASSERT_TRUE(CListViewDlg::SearchNode(Header(), p, path, false));
  auto* row = dlg.ExpandToNode(p.handle, path);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetNode(), H(innerId));
  // Every row down to it shows; the resource list stays closed.
  std::vector<KDObjectHandle> nodes;
  for (auto* r : dlg.VisibleRows())
    if (r->GetKind() == 0) nodes.push_back(r->GetNode());
  EXPECT_EQ(nodes, (std::vector<KDObjectHandle>{Header(), H(layer), H(groupId), H(innerId), H(afterId)}));
  // WorldPt holds y first.
  host.Doc().Find(innerId)->verts = {{WorldPt{20, 10}}, {WorldPt{5, 30}}};
  // The description, the row text, the walks and the path to a node ask the
  // wide interface; the numbered routines of the same queries stay unused.
  const std::vector<std::string> asked{"ISDK::IsObjectSelected", "ISDK::GetObjectClass", "ISDK::GetClassName",
                                       "ISDK::GetPlanarRef",      "ISDK::GetFirstAuxObject", "ISDK::GetParentObject",
                                       "ISDK::IsObjectVisible"};
  const std::vector<std::string> routines{"JD_IsObjectSelected", "JD_GetObjectClass", "JD_GetClassName",
                                          "JD_FirstAuxObject", "JD_GetParentObject", "JD_IsObjectVisible"};
  std::map<std::string, size_t> before;
  for (const auto& name : asked) before[name] = host.Log().Count(name);
  for (const auto& name : routines) before[name] = host.Log().Count(name);
  dlg.UpdateNodeInfo(H(innerId));
  dlg.GetNodeRowText(H(innerId));
  std::vector<KDObjectHandle> noPath;
  dlg.ExpandToNode(H(innerId), noPath);
  EXPECT_GT(CListViewDlg::GetSubtreeSize(Header(), true, true, true), 0u);
  for (const auto& name : asked) EXPECT_GT(host.Log().Count(name), before[name]) << name;
  for (const auto& name : routines) EXPECT_EQ(host.Log().Count(name), before[name]) << name;
  const std::string info = dlg.GetInfoText().GetStdString();
  EXPECT_EQ(info.rfind("kLineNode(2)\r\nAddress: 0x", 0), 0u) << info;
  EXPECT_NE(info.find("\r\nList: members Owner: " + std::to_string(groupId)), std::string::npos) << info;
  EXPECT_NE(info.find("\r\nTagSel: vis,\r\nClass: None(1) SysName: WALL-1(" + std::to_string(innerId) + ")"),
            std::string::npos)
      << info;
  EXPECT_NE(info.find("\r\nBox: (L: 10.00, T: 20.00, R: 30.00, B: 5.00)"), std::string::npos) << info;
  // The header and nothing describe nothing.
  dlg.UpdateNodeInfo(Header());
  EXPECT_TRUE(dlg.GetInfoText().IsEmpty());
  ExpectNoViolations();
}

// One paint of the inspector's tree: the commands of its off-screen picture
// and each text with the point it was drawn at and its index there.
struct TreePaint {
  struct Text {
    int32_t x = 0, y = 0;
    std::string text;
    size_t at = 0;
  };
  std::vector<ydhost::UIDrawCommand> commands;
  std::vector<Text> texts;
  // The colour state in force at command i (the last one before it).
  std::vector<int32_t> StateBefore(size_t i) const {
    for (size_t k = i; k-- > 0;)
      if (commands[k].op == "state") return {commands[k].values[0], commands[k].values[1], commands[k].values[2]};
    return {};
  }
  size_t Count(const std::string& op, const std::vector<int32_t>& values) const {
    size_t n = 0;
    for (const auto& c : commands) n += c.op == op && c.values == values;
    return n;
  }
  // Index of the first command of that kind and those values, or npos.
  size_t IndexOf(const std::string& op, const std::vector<int32_t>& values) const {
    for (size_t i = 0; i < commands.size(); ++i)
      if (commands[i].op == op && commands[i].values == values) return i;
    return std::string::npos;
  }
};

TreePaint PaintTree(ydhost::Host& host, CListViewDlg& dlg) {
  TreePaint p;
  HWND window = dlg.TreeList().GetCtrlWindow();
  auto& pictures = ydhost::UIExtra::Of(host).Offscreen();
  const size_t before = pictures.size();
  if (!window) {
    ADD_FAILURE() << "the tree has no window";
    return p;
  }
  SendMessageW(window, WM_PAINT, 0, 0);
  if (pictures.size() != before + 1) {
    ADD_FAILURE() << "one off-screen picture a paint";
    return p;
  }
  p.commands = pictures.back()->commands;
  int32_t x = 0, y = 0;
  for (size_t i = 0; i < p.commands.size(); ++i) {
    const auto& c = p.commands[i];
    if (c.op == "move") {
      x = c.values[0];
      y = c.values[1];
    } else if (c.op == "text") {
      p.texts.push_back(TreePaint::Text{x, y, ydhost::ToUtf8(c.text), i});
    }
  }
  return p;
}

int32_t Width(const std::string& text) { return ydhost::MeasureDrawnText(ydhost::FromUtf8(text), 12); }

void Click(CListViewDlg& dlg, int32_t x, int32_t y, bool twice = false) {
  const LPARAM at = LPARAM(uint32_t(uint16_t(int16_t(x))) | uint32_t(uint16_t(int16_t(y))) << 16);
  HWND window = dlg.TreeList().GetCtrlWindow();
  if (twice) {
    SendMessageW(window, WM_LBUTTONDBLCLK, 0, at);
  } else {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
  }
}

// Runs the list view with the scripted user doing body, then closing it.
void RunListView(ydhost::Host& host, CListViewDlg& dlg, std::function<void(ydhost::UIDialog&)> body) {
  ydhost::UIDialogScript script;
  script.match = "InspectorTree";
  ydhost::UIStep step;
  step.verb = "call";
  step.call = std::move(body);
  script.steps.push_back(std::move(step));
  std::string error;
  EXPECT_TRUE(ydhost::UIModel::ParseSteps("ok", script.steps, &error)) << error;
  ydhost::UIModel::Of(host).QueueScript(std::move(script));
  dlg.RunDialogLayout(TXString("InspectorTree"));
}

TEST_F(InspectorSearch, TheTreeDrawsEachRowInItsBandWithExpanderTextBarAndSize) {
  // The later line is selected in the drawing and in the inspector; its name
  // spells the marker in other letter cases, which the marker's band ignores.
  gSDK->SetObjectSelected(H(afterId), true);
  ASSERT_EQ(JD_SetObjectName(gHostCallBack, H(afterId), TXString("(Selected)")), 0);
  CListViewDlg dlg;
  SFindParams byHandle;
  byHandle.mode = kFindByHandle;
  byHandle.handle = H(afterId);
  std::vector<KDObjectHandle> path{Header()};
  ASSERT_TRUE(CListViewDlg::SearchNode(Header(), byHandle, path, false));
  ASSERT_NE(dlg.ExpandToNode(H(afterId), path), nullptr);
  dlg.SetSelectedNode(H(afterId));
  EXPECT_EQ(dlg.GetIndentWidth(), 16) << "the expander image's width";
  EXPECT_EQ(dlg.GetImageHeight(), 16);
  // Each image is loaded from its resource path with the two further numbers 0.
  EXPECT_GE(host.Log().Count("image load Yardlow/Images/YSDebugger/Expandable.png 0 0"), 1u);
  EXPECT_GE(host.Log().Count("image load Yardlow/Images/YSDebugger/Expanded.png 0 0"), 1u);
  // The image service tells whether it holds an image and gives its icon.
  auto image = QueryHostInterface<IImageData>(IID_IImageData);
  ASSERT_TRUE(image);
  bool has = true;
  void* icon = nullptr;
  ASSERT_EQ(image->HasImage(has), 0);
  EXPECT_FALSE(has);
  EXPECT_NE(image->GetIconHandle(icon), 0);
  ASSERT_EQ(image->Load(TXString("Yardlow/Images/YSDebugger/Expandable.png"), 0, 0), 0);
  ASSERT_EQ(image->HasImage(has), 0);
  EXPECT_TRUE(has);
  EXPECT_EQ(image->GetIconHandle(icon), 0);
  EXPECT_NE(icon, nullptr);
  RunListView(host, dlg, [&](ydhost::UIDialog& d) {
    const TreePaint p = PaintTree(host, dlg);
    const int32_t h = dlg.TreeList().GetRowHeight(), w = 16;
    ASSERT_GT(h, 0);
    const auto rows = dlg.VisibleRows();
    ASSERT_GE(rows.size(), 7u);
    const double whole = double(dlg.Rows().front().GetSize());
    int32_t widest = 0;
    size_t checked = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      CListViewDlg::CDataItem& row = *rows[i];
      const int32_t bottom = int32_t(i + 1) * h, top = bottom - h;
      if (bottom > d.Find(4)->rect.Height()) break;
      const std::string text = row.GetText().GetStdString(), size = row.GetSizeText().GetStdString();
      const int32_t x0 = row.GetLevel() * w + 2, x1 = x0 + w + 1, x2 = x1 + Width(text) + 4;
      SCOPED_TRACE(text);
      // The expander at the row's top left, open while the first child shows.
      if (row.GetChildCount()) {
        const size_t at = p.IndexOf("image", {top, x0, top + 16, x0 + 16});
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(ydhost::ToUtf8(p.commands[at].text), row.GetChild(0).IsVisible()
                                                          ? "Yardlow/Images/YSDebugger/Expanded.png"
                                                          : "Yardlow/Images/YSDebugger/Expandable.png");
      } else {
        EXPECT_EQ(p.Count("image", {top, x0, top + 16, x0 + 16}), 0u);
      }
      // The text on the baseline 3 above the band's bottom, the size after the bar.
      // Each row draws its text, then its size.
      ASSERT_LT(2 * i + 1, p.texts.size());
      const TreePaint::Text* t = &p.texts[2 * i];
      const TreePaint::Text* sizeText = &p.texts[2 * i + 1];
      EXPECT_EQ(t->text, text);
      EXPECT_EQ(t->x, x1 + 1);
      EXPECT_EQ(t->y, bottom - 3);
      EXPECT_EQ(sizeText->text, size);
      EXPECT_EQ(sizeText->x, x2 + 52);
      EXPECT_EQ(sizeText->y, bottom - 3);
      // The bar: a 50-pixel frame filled by the row's share of the whole.
      const int32_t fill = int32_t(50.0 * double(row.GetSize()) / whole);
      EXPECT_EQ(p.Count("frame", {top + 7, x2, bottom - 4, x2 + 50}), 1u);
      const size_t bar = p.IndexOf("fill", {top + 7, x2, bottom - 4, x2 + fill});
      ASSERT_NE(bar, std::string::npos);
      EXPECT_EQ(p.StateBefore(bar), (std::vector<int32_t>{128, 0, 0}));
      if (i == 0) EXPECT_EQ(fill, 50) << "the top row holds the whole drawing";
      const bool selected = row.GetKind() == 0 && row.GetNode() == H(afterId);
      EXPECT_EQ(p.StateBefore(t->at), selected ? (std::vector<int32_t>{255, 255, 255}) : (std::vector<int32_t>{0, 0, 0}));
      EXPECT_EQ(p.StateBefore(sizeText->at), p.StateBefore(t->at)) << "the size in the text's colour";
      if (selected) {
        // The blue band behind the whole row, the yellow one behind the marker.
        const size_t blue = p.IndexOf("fill", {top, x1, bottom + 1, x1 + Width(text) + 58 + Width(size)});
        ASSERT_NE(blue, std::string::npos);
        EXPECT_EQ(p.StateBefore(blue), (std::vector<int32_t>{51, 153, 255}));
        const size_t marker = text.find("(selected)");
        ASSERT_NE(marker, std::string::npos);
        const int32_t px = x1 + Width(text.substr(0, marker));
        const size_t yellow = p.IndexOf("fill", {top, px, bottom + 1, px + Width("(selected)")});
        ASSERT_NE(yellow, std::string::npos);
        EXPECT_EQ(p.StateBefore(yellow), (std::vector<int32_t>{255, 242, 0}));
      }
      widest = std::max(widest, x1 + Width(text) + 56 + Width(size));
      ++checked;
    }
    EXPECT_EQ(checked, rows.size()) << "every row fits the view";
    // Only the selected node's own row is blue, not its group rows.
    size_t blues = 0;
    for (size_t i = 0; i < p.commands.size(); ++i)
      blues += p.commands[i].op == "fill" && p.StateBefore(i) == std::vector<int32_t>{51, 153, 255};
    EXPECT_EQ(blues, 1u);
    const ydhost::UIControl* c = d.Find(4);
    ASSERT_TRUE(c->scroll.set);
    EXPECT_EQ(c->scroll.contentWidth, widest + c->rect.Width() / 4);
    EXPECT_EQ(c->scroll.contentHeight, int32_t(rows.size()) * h);
  });
  ExpectNoViolations();
}

TEST_F(InspectorSearch, ClicksOpenCloseSelectHighlightAndShowTheNodeData) {
  host.Doc().Find(afterId)->verts = {{WorldPt{20, 10}}, {WorldPt{5, 30}}};
  std::vector<KDObjectHandle> highlighted;
  std::vector<WorldRect> redrawn;
  host.SDK().On<YDFC::SDKOps::HighlightObject>([&](KDObjectHandle h) { highlighted.push_back(h); });
  host.SDK().On<YDFC::SDKOps::RedrawRect>([&](const WorldRect& r) { redrawn.push_back(r); });
  std::vector<std::string> shown;
  ydhost::UIDialogScript nodeData;
  nodeData.match = "ListView_DataItemType";
  ydhost::UIStep look;
  look.verb = "call";
  look.call = [&shown](ydhost::UIDialog& d) { shown.push_back(ydhost::ToUtf8(d.title)); };
  nodeData.steps.push_back(look);
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("ok", nodeData.steps, &error)) << error;
  ydhost::UIModel::Of(host).QueueScript(std::move(nodeData));
  CListViewDlg dlg;
  RunListView(host, dlg, [&](ydhost::UIDialog& d) {
    PaintTree(host, dlg);
    const int32_t h = dlg.TreeList().GetRowHeight();
    auto rowAt = [&](size_t i) { return int32_t(i) * h + h / 2; };
    auto rows = dlg.VisibleRows();
    ASSERT_EQ(rows.size(), 3u);  // header, AUX->, FIRST->
    // A group row opens wherever it is clicked; nothing is selected.
    Click(dlg, 400, rowAt(2));
    rows = dlg.VisibleRows();
    ASSERT_GT(rows.size(), 4u) << "the layer and its open group rows";
    ASSERT_EQ(rows[3]->GetNode(), H(layer));
    EXPECT_EQ(rows.size(), 4u + rows[3]->GetChildCount());
    EXPECT_EQ(dlg.GetSelectedNode(), nullptr);
    EXPECT_TRUE(highlighted.empty());
    // The layer row (level 2): its expander column ends at 3 x 16 + 2 = 50.
    CListViewDlg::CDataItem& layerRow = *rows[3];
    ASSERT_GT(layerRow.GetChildCount(), 0u);
    Click(dlg, 50, rowAt(3));
    EXPECT_EQ(dlg.GetSelectedNode(), H(layer)) << "right of the column: selected";
    EXPECT_EQ(dlg.GetInfoText().GetStdString().rfind("kLayerNode(31)", 0), 0u);
    EXPECT_TRUE(layerRow.GetChild(0).IsVisible());
    Click(dlg, 49, rowAt(3));
    EXPECT_FALSE(layerRow.GetChild(0).IsVisible()) << "inside the column: closed";
    EXPECT_EQ(dlg.GetSelectedNode(), H(layer)) << "the selection stays";
    // Scrolled 20 to the right, the column ends 20 further left.
    ydhost::UIControl* c = d.Find(4);
    c->scroll.x = 20;
    Click(dlg, 30, rowAt(3));
    EXPECT_FALSE(layerRow.GetChild(0).IsVisible()) << "selected, not toggled";
    Click(dlg, 29, rowAt(3));
    EXPECT_TRUE(layerRow.GetChild(0).IsVisible());
    c->scroll.x = 0;
    // Open the layer's members; click the later line: selected, highlighted.
    rows = dlg.VisibleRows();
    size_t members = 0, later = 0;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->GetKind() == 1 && rows[i]->GetNode() == H(layer)) members = i;
    ASSERT_GT(members, 3u);
    Click(dlg, 400, rowAt(members));
    rows = dlg.VisibleRows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->GetKind() == 0 && rows[i]->GetNode() == H(afterId)) later = i;
    ASSERT_GT(later, members);
    // The layer has bounds: each of its four clicks highlighted it, toggling or not.
    EXPECT_EQ(highlighted, std::vector<KDObjectHandle>(4, H(layer)));
    highlighted.clear();
    redrawn.clear();
    Click(dlg, 400, rowAt(later));
    EXPECT_EQ(dlg.GetSelectedNode(), H(afterId));
    ASSERT_EQ(highlighted.size(), 1u);
    EXPECT_EQ(highlighted[0], H(afterId));
    ASSERT_EQ(redrawn.size(), 1u);
    EXPECT_EQ(redrawn[0].left, 10);
    EXPECT_EQ(redrawn[0].right, 30);
    EXPECT_TRUE(shown.empty()) << "a single click shows no fields";
    // A node the host answers no bounds for is not highlighted, whatever
    // the rectangle was left holding.
    const auto bounds = *host.SDK().Get<YDFC::SDKOps::GetObjectBounds>();
    host.SDK().On<YDFC::SDKOps::GetObjectBounds>([](KDObjectHandle, WorldRect& r) {
      r = WorldRect{20, 10, 5, 30};
      return false;
    });
    highlighted.clear();
    Click(dlg, 400, rowAt(later));
    EXPECT_TRUE(highlighted.empty());
    host.SDK().On<YDFC::SDKOps::GetObjectBounds>(bounds);
    Click(dlg, 400, rowAt(later));
    ASSERT_EQ(highlighted.size(), 1u);
    // A group row takes the highlight down with a redraw of nothing.
    redrawn.clear();
    Click(dlg, 400, rowAt(members));
    ASSERT_EQ(redrawn.size(), 1u);
    EXPECT_EQ(redrawn[0].left, DBL_MAX);
    EXPECT_EQ(redrawn[0].top, -DBL_MAX);
    Click(dlg, 400, rowAt(members));
    // A double click on the row's text opens the node data dialog.
    Click(dlg, 400, rowAt(later), true);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(dlg.GetSelectedNode(), H(afterId));
    // Alt on the top row's member list: everything loaded below closes,
    // then opens, together.
    // The key the host holds is the one the module's control reads.
    ydwin32::SetKeyDown(VK_MENU, true);
    Click(dlg, 400, rowAt(2));
    EXPECT_EQ(dlg.VisibleRows().size(), 3u);
    std::function<size_t(CListViewDlg::CDataItem&)> loaded = [&](CListViewDlg::CDataItem& r) {
      size_t n = 1;
      if (r.IsLoaded())
        for (size_t i = 0; i < r.GetChildCount(); ++i) n += loaded(r.GetChild(i));
      return n;
    };
    const size_t wasLoaded = loaded(dlg.Rows().front().GetChild(1));
    Click(dlg, 400, rowAt(2));
    ydwin32::SetKeyDown(VK_MENU, false);
    rows = dlg.VisibleRows();
    // The header, its closed attached list, and every row below the member
    // list that was loaded; the lists the repaint reads now start closed.
    EXPECT_EQ(rows.size(), 2 + wasLoaded) << "every loaded row shows";
    bool locus = false, inner = false;
    for (auto* r : rows) {
      locus = locus || r->GetNode() == H(auxId);
      inner = inner || r->GetNode() == H(innerId);
    }
    EXPECT_TRUE(locus && inner) << "rows never opened before show now, down to the deepest";
    // Below the last row a click finds nothing.
    const size_t before = rows.size();
    Click(dlg, 400, rowAt(before + 1));
    EXPECT_EQ(dlg.VisibleRows().size(), before);
  });
  ExpectNoViolations();
}

// With the host's own highlight: each click first takes the old one down
// (the default tool's cursor step), so a click on a group row leaves none.
TEST_F(InspectorSearch, EachClickTakesTheHostsHighlightDownFirst) {
  host.Doc().Find(afterId)->verts = {{WorldPt{20, 10}}, {WorldPt{5, 30}}};
  CListViewDlg dlg;
  SFindParams byHandle;
  byHandle.mode = kFindByHandle;
  byHandle.handle = H(afterId);
  std::vector<KDObjectHandle> path{Header()};
  ASSERT_TRUE(CListViewDlg::SearchNode(Header(), byHandle, path, false));
  ASSERT_NE(dlg.ExpandToNode(H(afterId), path), nullptr);
  RunListView(host, dlg, [&](ydhost::UIDialog&) {
    PaintTree(host, dlg);
    const int32_t h = dlg.TreeList().GetRowHeight();
    auto highlights = [this]() {
      std::ostringstream out;
      ydhost::Session session(host, out, "", folder.string());
      EXPECT_EQ(session.RunLine("interaction"), 0);
      std::vector<std::string> lines;
      std::istringstream in(out.str());
      for (std::string line; std::getline(in, line);)
        if (line.rfind("highlighted ", 0) == 0) lines.push_back(line);
      return lines;
    };
    const auto rows = dlg.VisibleRows();
    size_t later = 0, layerRow = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i]->GetKind() == 0 && rows[i]->GetNode() == H(afterId)) later = i;
      if (rows[i]->GetKind() == 0 && rows[i]->GetNode() == H(layer)) layerRow = i;
    }
    ASSERT_GT(later, layerRow);
    Click(dlg, 400, int32_t(layerRow) * h + h / 2);
    EXPECT_EQ(highlights(), (std::vector<std::string>{"highlighted " + std::to_string(layer)}));
    Click(dlg, 400, int32_t(later) * h + h / 2);
    EXPECT_EQ(highlights(), (std::vector<std::string>{"highlighted " + std::to_string(afterId)}));
    Click(dlg, 400, 1 * h + h / 2);  // the header's attached list
    EXPECT_TRUE(highlights().empty());
  });
  ExpectNoViolations();
}

TEST_F(InspectorSearch, TheFindDialogsEventTableIsEmpty) {
  SFindParams p;
  p.mode = kFindByName;
  CFindObjDlg dlg(p);
  // The dialog's own table is made at the first event and holds no handler.
  EXPECT_FALSE(dlg.EventMapSlot());
  YDFC::YDUI::YDControlsContainer& container = dlg;
  YDFC::YDUI::YDDialogEventArgs args;
  container.DispatchEvent(5, args);
  YDFC::YDUI::YDListBrowserEventArgs listArgs(0, nullptr);
  container.DispatchListBrowserEvent(5, listArgs);
  ASSERT_TRUE(dlg.EventMapSlot());
  EXPECT_TRUE(static_cast<YDFC::YDUI::TEventDispatchMap<CFindObjDlg>*>(dlg.EventMapSlot().get())->empty());
}

TEST_F(InspectorSearch, FindAllBringsTheLastMatchIntoViewAfterThePrune) {
  for (int i = 0; i < 40; ++i) host.Doc().NewObject(ydhost::kLineNode);
  ydhost::UIDialogScript find;
  find.match = "ListViewFindObject";
  std::string layout;
  ydhost::UIStep source;
  source.verb = "call";
  source.call = [&layout](ydhost::UIDialog& d) { layout = d.source; };
  find.steps.push_back(source);
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("click 4; select 5 2; ok", find.steps, &error)) << error;
  ydhost::UIModel::Of(host).QueueScript(std::move(find));
  CListViewDlg dlg;
  RunListView(host, dlg, [&](ydhost::UIDialog& d) {
    PaintTree(host, dlg);
    dlg.FindAll() = true;
    YDFC::YDUI::YDDialogEventArgs args;
    dlg.OnFindAll(11, args);
    const int32_t h = dlg.TreeList().GetRowHeight();
    const auto rows = dlg.VisibleRows();
    ASSERT_GT(rows.size(), 42u);
    // The last match is the layer's last line and the last row.
    ASSERT_EQ(rows.back()->GetNode(), dlg.GetSelectedNode());
    const ydhost::UIControl* c = d.Find(4);
    const int32_t total = int32_t(rows.size()) * h;
    ASSERT_GT(total, c->rect.Height());
    EXPECT_EQ(c->scroll.y, total - c->rect.Height()) << "scrolled to the end to show it";
  });
  // The find dialog's layout is the module's dialog resource 24003.
  EXPECT_EQ(layout.rfind("diagnostics/DialogLayout/24003 ", 0), 0u) << layout;
  ExpectNoViolations();
}

TEST_F(InspectorSearch, TheMenuCommandRunsTheInspectorEndToEnd) {
  gSDK->SetObjectSelected(H(afterId), true);
  struct Seen {
    std::vector<std::string> rows;
    std::string info, layout;
  };
  std::vector<Seen> seen;
  ydhost::UIDialogScript script;
  script.match = "MenuDebugListView";
  auto look = [&seen, this]() {
    ydhost::UIStep s;
    s.verb = "call";
    s.call = [&seen, this](ydhost::UIDialog& d) {
      Seen one;
      // The row texts the tree drew; each row draws its text, then its size.
      HWND window = ydhost::UIExtra::Of(host).ControlWindow(d.id, 4);
      ASSERT_NE(window, nullptr);
      auto& pictures = ydhost::UIExtra::Of(host).Offscreen();
      SendMessageW(window, WM_PAINT, 0, 0);
      ASSERT_FALSE(pictures.empty());
      bool text = true;
      for (const auto& c : pictures.back()->commands)
        if (c.op == "text") {
          if (text) one.rows.push_back(ydhost::ToUtf8(c.text));
          text = !text;
        }
      one.info = ydhost::ToUtf8(d.Find(5)->text);
      one.layout = d.source;
      seen.push_back(one);
    };
    return s;
  };
  std::string error;
  std::vector<ydhost::UIStep> steps;
  script.steps.push_back(look());
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("click 9", steps, &error)) << error;
  for (auto& s : steps) script.steps.push_back(std::move(s));
  script.steps.push_back(look());
  steps.clear();
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("ok", steps, &error)) << error;
  for (auto& s : steps) script.steps.push_back(std::move(s));
  ydhost::UIModel::Of(host).QueueScript(std::move(script));
  ydhost::Extensions::Entry* menu = ydhost::Extensions::Of(host).FindByName(IID_ExtensionKindMenu, u"DebugListViewEx");
  ASSERT_NE(menu, nullptr);
  ydhost::Extensions::Of(host).RunMenu(*menu);
  ASSERT_EQ(seen.size(), 2u);
  // The list view's layout is the module's dialog resource 24002.
  EXPECT_EQ(seen[0].layout.rfind("diagnostics/DialogLayout/24002 ", 0), 0u) << seen[0].layout;
  ASSERT_EQ(seen[0].rows.size(), 3u);  // header, AUX->, FIRST->
  EXPECT_EQ(seen[0].rows[0].rfind("Drawing Header (", 0), 0u) << seen[0].rows[0];
  EXPECT_EQ(seen[0].rows[1], "AUX->");
  EXPECT_EQ(seen[0].rows[2], "FIRST->");
  // Find selected: the layer's list opened down to the selected line.
  ASSERT_GE(seen[1].rows.size(), 6u);
  bool found = false;
  for (const auto& r : seen[1].rows) found = found || r.find("SysName: Wall-10(") != std::string::npos;
  EXPECT_TRUE(found);
  EXPECT_EQ(seen[1].info.rfind("kLineNode(2)", 0), 0u) << seen[1].info;
  EXPECT_NE(seen[1].info.find("sel,"), std::string::npos);
  ExpectNoViolations();
}

// The node data dialog as the host shows it: its rows (field, value) for
// a kind, read when the scripted user first sees the dialog.
std::vector<std::string> ShownRows(ydhost::Host& host, KDObjectHandle node, std::string* title = nullptr,
                                   std::map<int32_t, int64_t>* listFlags = nullptr) {
  std::vector<std::string> rows;
  ydhost::UIDialogScript script;
  script.match = "ListView_ShowNode";
  ydhost::UIStep look;
  look.verb = "call";
  look.call = [&](ydhost::UIDialog& d) {
    if (title) *title = ydhost::ToUtf8(d.title);
    const ydhost::UIListBrowser* list = ydhost::UIModel::Of(host).List(d.id, 3);
    if (list && listFlags) *listFlags = list->flags;
    for (size_t r = 0; list && r < list->rows.size(); ++r) {
      const auto& cells = list->rows[r].cells;
      rows.push_back(ydhost::ToUtf8(cells.size() > 1 ? cells[1].text : u"") + "=" +
                     ydhost::ToUtf8(cells.size() > 2 ? cells[2].text : u""));
    }
  };
  script.steps.push_back(look);
  std::string error;
  EXPECT_TRUE(ydhost::UIModel::ParseSteps("ok", script.steps, &error)) << error;
  ydhost::UIModel::Of(host).QueueScript(std::move(script));
  DebugListView::UI::CNodeDataDlg dialog(node);
  dialog.RunDialogLayout(TXString("ListView_ShowNode"));
  return rows;
}

TEST_F(InspectorSearch, NodeDataDialogDumpsASavedView) {
  ydhost::Document& doc = host.Doc();
  ydhost::Object& view = doc.NewResource(43, u"Front");
  auto& data = ydhost::Own(view.view);
  data.matrix.mat[3][0] = 100;
  data.layers = {{int32_t(layer), 0}, {int32_t(layer), -1}};
  data.classes = {{1, 2}};
  const size_t before = doc.Size();
  std::string title;
  const auto rows = ShownRows(host, H(view.id), &title);
  EXPECT_EQ(title.substr(title.find(" : ")), " : saveViewNode(43)");
  const std::string id = std::to_string(layer);
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "Matrix=",          "   a00=1.000000",  "   a01=0.000000",    "   a02=0.000000",
                      "   a10=0.000000",  "   a11=1.000000",  "   a12=0.000000",    "   a20=0.000000",
                      "   a21=0.000000",  "   a22=1.000000",  "   xOff=100.000000", "   yOff=0.000000",
                      "   zOff=0.000000", "Number of layers=2", "   Layer-1 (" + id + ")=Visible",
                      "   Layer-1 (" + id + ")=Invisible", "Number of classes=1", "   None (1)=Grayed"}));
  // The dump read a duplicate and let it go: the document's view is there,
  // nothing else is left.
  EXPECT_EQ(doc.Size(), before);
  ExpectNoViolations();
}

TEST_F(InspectorSearch, NodeDataDialogDumpsAPolygonAndWritesItsClosedFlag) {
  ydhost::Document& doc = host.Doc();
  ydhost::Object& poly = doc.NewObject(ydhost::kPolylineNode);
  auto P = [](double x, double y) {
    WorldPt p;
    p.x = x;
    p.y = y;
    return p;
  };
  poly.verts = {{P(0, 0)}, {P(10, 0), 0, 3, true}, {P(10, 5)}};
  const auto rows = ShownRows(host, H(poly.id));
  ASSERT_EQ(rows.size(), 4u + 3 * 7);
  EXPECT_EQ(rows[0], "Is Polyline=True");
  EXPECT_EQ(rows[1], "Vertex Count=3");
  EXPECT_EQ(rows[2], "Is Closed=False");
  EXPECT_EQ(rows[3], std::string("===================") + "=");  // the separator, no value
  EXPECT_EQ(rows[4 + 5], "   Max Radius=0.000000");  // a corner
  EXPECT_EQ(rows[4 + 7], "Vertex: 1=");
  EXPECT_EQ(rows[4 + 7 + 1], "   x=10.000000");
  // The arc vertex's corner between edges of 10 and 5 at a right angle
  // takes a radius of at most 5.
  EXPECT_EQ(rows[4 + 7 + 5], "   Max Radius=5.000000");
  EXPECT_EQ(rows[4 + 7 + 6], "   Type=Arc");
  DebugListView::UI::CNodeDataDlg dialog(H(poly.id));
  EXPECT_TRUE(dialog.WriteBack(0, TXString("Is Closed"), TXString("TRUE")));
  EXPECT_TRUE(poly.closed);
  EXPECT_TRUE(dialog.WriteBack(0, TXString("Is Closed"), TXString("yes")));
  EXPECT_FALSE(poly.closed);
  // A vertex row, a heading: refused with the host's error alert.
  const size_t alerts = ydhost::UIModel::Of(host).Alerts().size();
  EXPECT_FALSE(dialog.WriteBack(0x10001, TXString("   x"), TXString("3")));
  EXPECT_FALSE(dialog.WriteBack(-1, TXString("Vertex: 1"), TXString("3")));
  ASSERT_EQ(ydhost::UIModel::Of(host).Alerts().size(), alerts + 2);
  EXPECT_EQ(ydhost::ToUtf8(ydhost::UIModel::Of(host).Alerts().back().texts[0]), "Cannot edit the value.");
  EXPECT_DOUBLE_EQ(poly.verts[1].pt.x, 10);
  // A 3D polygon's vertex row (coordinate in the high half, vertex in the
  // low) is refused too and leaves the vertex where it was.
  ydhost::Object& poly3 = doc.NewObject(ydhost::kPoly3DNode);
  WorldPt3 a{}, b{};
  b.x = 4;
  b.y = 2;
  b.z = 7;
  poly3.verts3 = {a, b};
  DebugListView::UI::CNodeDataDlg dialog3(H(poly3.id));
  EXPECT_FALSE(dialog3.WriteBack(0x30001, TXString("   z"), TXString("9")));
  EXPECT_FALSE(dialog3.WriteBack(0x10005, TXString("   x"), TXString("9")));
  ASSERT_EQ(ydhost::UIModel::Of(host).Alerts().size(), alerts + 4);
  ASSERT_EQ(poly3.verts3.size(), 2u);
  EXPECT_DOUBLE_EQ(poly3.verts3[1].x, 4);
  EXPECT_DOUBLE_EQ(poly3.verts3[1].z, 7);
  // The reset button has the host regenerate the node and closes the dialog
  // as its default button does.
  ydhost::UIDialogScript reset;
  reset.match = "ListView_ShowNode";
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("click 12605", reset.steps, &error)) << error;
  ydhost::UIModel::Of(host).QueueScript(std::move(reset));
  const size_t resets = host.Log().Count("ISDK::ResetObject");
  DebugListView::UI::CNodeDataDlg dialog2(H(poly.id));
  EXPECT_EQ(dialog2.RunDialogLayout(TXString("ListView_ShowNode")), 1);
  EXPECT_EQ(host.Log().Count("ISDK::ResetObject"), resets + 1);
  ExpectNoViolations();
}

// Every cell of every row, joined by "|" (the record dumps fill six columns).
std::vector<std::string> ShownCells(ydhost::Host& host, KDObjectHandle node) {
  std::vector<std::string> rows;
  ydhost::UIDialogScript script;
  script.match = "ListView_ShowNode";
  ydhost::UIStep look;
  look.verb = "call";
  look.call = [&](ydhost::UIDialog& d) {
    const ydhost::UIListBrowser* list = ydhost::UIModel::Of(host).List(d.id, 3);
    for (size_t r = 0; list && r < list->rows.size(); ++r) {
      std::string row;
      for (size_t c = 0; c < 6; ++c) {
        if (c) row += "|";
        if (c < list->rows[r].cells.size()) row += ydhost::ToUtf8(list->rows[r].cells[c].text);
      }
      while (row.size() && row.back() == '|') row.pop_back();
      rows.push_back(row);
    }
  };
  script.steps.push_back(look);
  std::string error;
  EXPECT_TRUE(ydhost::UIModel::ParseSteps("ok", script.steps, &error)) << error;
  ydhost::UIModel::Of(host).QueueScript(std::move(script));
  DebugListView::UI::CNodeDataDlg dialog(node);
  dialog.RunDialogLayout(TXString("ListView_ShowNode"));
  return rows;
}

TEST(InspectorNodeData, FieldKindAndNumberStyleNames) {
  struct Kind {
    int32_t kind;
    const char* name;
  } kinds[] = {{0, "Unknown"},  {1, "kFieldLongInt"},   {4, "kFieldText"},  {11, "kFieldCoordLocY"},
               {12, "Unknown"}, {13, "Unknown"},        {14, "kFieldStaticText"}, {22, "kFieldVolume"},
               {23, "Unknown"}, {-1, "Unknown"}};
  for (const Kind& k : kinds) EXPECT_EQ(CNodeDataDlg::GetFieldKindName(k.kind).GetStdString(), k.name) << k.kind;
  struct Style {
    int32_t style;
    const char* name;
  } styles[] = {{0, "nsGeneral"}, {14, "nsPercentage"}, {15, "15"},  {126, "126"}, {127, "nsUseDefault"},
                {128, "128"},     {200, "200"},         {255, "255"}, {0x105, "nsDimension"}};
  for (const Style& s : styles) EXPECT_EQ(GetNumStyleName(s.style).GetStdString(), s.name) << s.style;
}

TEST_F(InspectorSearch, NodeDataDialogDumpsFormatRecordAndParametricObject) {
  using YDFC::YDObjects::YDParametricObj;
  using YDFC::YDObjects::YDRecordFormatObj;
  KDObjectHandle formatHandle = YDParametricObj::DefineParametric(TXString("Bench"), 0);
  YDRecordFormatObj format(formatHandle, 1);
  format.AddFieldReal(TXString("Length"), 1800);
  format.AddFieldText(TXString("Finish"), TXString("Oak"));
  const auto formatRows = ShownCells(host, formatHandle);
  ASSERT_EQ(formatRows.size(), 5u + 2);
  EXPECT_EQ(formatRows[0], "|Format Record Name|Bench");
  EXPECT_EQ(formatRows[2], "|Is Parametric|True");
  EXPECT_EQ(formatRows[4], "|===================");
  // The "#" column counts from 1.
  EXPECT_EQ(formatRows[5].substr(0, 9), "1|Length|");
  EXPECT_NE(formatRows[5].find("|kFieldReal|"), std::string::npos) << formatRows[5];
  EXPECT_EQ(formatRows[6].substr(0, formatRows[6].find("|", 10)), "2|Finish|Oak");

  KDObjectHandle bench = YDParametricObj(TXString("Bench"), YDFC::Math::YDPoint2D(10, 20), 0).GetHandle();
  const auto rows = ShownCells(host, bench);
  ASSERT_EQ(rows.size(), 6u + 12 + 1 + 2);
  EXPECT_EQ(rows[0], "|Universal Name|Bench");
  EXPECT_EQ(rows[1], "|Has Path Group|No");
  EXPECT_EQ(rows[5], "|Transform Matrix:");
  EXPECT_EQ(rows[6], "|    u.x|1.000000");
  EXPECT_EQ(rows[10], "|    v.y|1.000000");
  EXPECT_EQ(rows[15], "|    pos.x|10.000000");
  EXPECT_EQ(rows[16], "|    pos.y|20.000000");
  EXPECT_EQ(rows[18], "|===================");
  EXPECT_EQ(rows[19], "|Length|1800|kFieldReal");
  EXPECT_EQ(rows[20], "|Finish|Oak|kFieldText");

  CNodeDataDlg dialog(bench);
  // Matrix rows: the one component, atof of the text; letters give 0.
  EXPECT_TRUE(dialog.WriteBack(-19, TXString("    pos.x"), TXString("12.5")));
  EXPECT_TRUE(dialog.WriteBack(-21, TXString("    pos.z"), TXString("3.5")));
  EXPECT_TRUE(dialog.WriteBack(-20, TXString("    pos.y"), TXString("abc")));
  YDFC::Math::YDTransformMatrix m;
  YDParametricObj(bench).GetEntityMatrix(m);
  EXPECT_DOUBLE_EQ(m.GetOffset().x, 12.5);
  EXPECT_DOUBLE_EQ(m.GetOffset().y, 0);
  EXPECT_DOUBLE_EQ(m.GetOffset().z, 3.5);
  EXPECT_DOUBLE_EQ(m.GetUVector().x, 1);
  EXPECT_DOUBLE_EQ(m.GetVVector().y, 1);
  // A parameter row writes its text, the empty text too.
  EXPECT_TRUE(dialog.WriteBack(1, TXString("Finish"), TXString()));
  EXPECT_TRUE(YDParametricObj(bench).GetParamStringByIndex(1).IsEmpty());
  EXPECT_TRUE(dialog.WriteBack(1, TXString("Finish"), TXString("Ash")));
  EXPECT_EQ(YDParametricObj(bench).GetParamStringByIndex(1).GetStdString(), "Ash");
  // Past the parameters, the heading, a key beyond the matrix: refused.
  const size_t alerts = ydhost::UIModel::Of(host).Alerts().size();
  EXPECT_FALSE(dialog.WriteBack(2, TXString("x"), TXString("1")));
  EXPECT_FALSE(dialog.WriteBack(-1, TXString("Transform Matrix:"), TXString("1")));
  EXPECT_FALSE(dialog.WriteBack(-22, TXString("x"), TXString("1")));
  EXPECT_FALSE(dialog.WriteBack(-9, TXString("x"), TXString("1")));
  EXPECT_EQ(ydhost::UIModel::Of(host).Alerts().size(), alerts + 4);
  YDParametricObj(bench).GetEntityMatrix(m);
  EXPECT_DOUBLE_EQ(m.GetOffset().x, 12.5);

  // The format's fields write their default text.
  CNodeDataDlg formatDialog(formatHandle);
  EXPECT_TRUE(formatDialog.WriteBack(1, TXString("Finish"), TXString("Teak")));
  EXPECT_EQ(YDRecordFormatObj(formatHandle, 1).GetFieldStringByIndex(1).GetStdString(), "Teak");
  EXPECT_FALSE(formatDialog.WriteBack(2, TXString("x"), TXString("1")));
  // The visibility: only "true" (in any case) and "1" make the format
  // visible; the record lists see the same flag the row writes.
  ASSERT_NE(host.Doc().Get(formatHandle), nullptr);
  ASSERT_TRUE(format.GetFormatVariable900()) << "a new format is visible";
  struct Entry {
    const char* text;
    bool visible;
  };
  for (const Entry& e : {Entry{"yes", false}, Entry{"TRUE", true}, Entry{"0", false}, Entry{"1", true},
                         Entry{"", false}, Entry{"true", true}}) {
    EXPECT_TRUE(formatDialog.WriteBack(-2, TXString("Is Visible"), TXString(e.text))) << e.text;
    EXPECT_EQ(format.GetFormatVariable900(), e.visible) << e.text;
    EXPECT_EQ(format.IsFormatVisible(), e.visible) << e.text;
    ASSERT_NE(host.Doc().Get(formatHandle)->format, nullptr);
    EXPECT_EQ(host.Doc().Get(formatHandle)->format->hidden, !e.visible) << e.text;
  }
  // The row shows what was written.
  EXPECT_TRUE(formatDialog.WriteBack(-2, TXString("Is Visible"), TXString("no")));
  EXPECT_EQ(ShownCells(host, formatHandle)[3], "|Is Visible|False");
  EXPECT_TRUE(formatDialog.WriteBack(-2, TXString("Is Visible"), TXString("1")));
  EXPECT_EQ(ShownCells(host, formatHandle)[3], "|Is Visible|True");
  ExpectNoViolations();
}


// A user-data node tagged ABCD (A the most significant byte) with a payload.
ydhost::Object& UserDataNode(ydhost::Document& doc, const std::vector<uint8_t>& payload) {
  ydhost::Object& node = doc.NewObject(ydhost::kUserDataNode);
  node.tag = MakeOSType("ABCD");
  node.data = payload;
  return node;
}
std::vector<uint8_t> Bytes(const std::string& text, bool zero) {
  std::vector<uint8_t> b(text.begin(), text.end());
  if (zero) b.push_back(0);
  return b;
}

TEST_F(InspectorSearch, UserDataShowsItsTagAndAShortTextOnly) {
  ydhost::Document& doc = host.Doc();
  const std::string tag = "Data Tag='DCBA'";  // least significant byte first
  struct Case {
    const char* what;
    std::vector<uint8_t> payload;
    std::vector<std::string> rows;
  } cases[] = {
      {"a zero-ended text", Bytes("note123", true), {tag, "Value=note123"}},
      {"a text without its zero", Bytes("abc", false), {tag, "Value=abc"}},
      {"a text with bytes after its zero", Bytes(std::string("ab\0cd", 5), false), {tag, "Value=ab"}},
      {"no payload", {}, {tag}},
      {"2000 text bytes", Bytes(std::string(2000, 'x'), false), {tag}},
      {"1023 text bytes", Bytes(std::string(1023, 'y'), false), {tag, "Value=" + std::string(1023, 'y')}},
      {"1024 text bytes", Bytes(std::string(1024, 'y'), false), {tag}},
      {"first byte 20", {20, 'a', 0}, {tag, "Value=\x14" "a"}},
      {"first byte 19", {19, 'a', 0}, {tag}},
      {"first byte 128", {128, 'a', 0}, {tag}},
      {"first byte 127", {127, 0}, {tag, "Value=\x7f"}},
  };
  for (const Case& c : cases) {
    ydhost::Object& node = UserDataNode(doc, c.payload);
    size_t size = 0;
    gSDK->GetObjectMemorySize(H(node.id), size);
    EXPECT_EQ(size, 84 + c.payload.size()) << c.what;
    EXPECT_EQ(ShownRows(host, H(node.id)), c.rows) << c.what;
  }
  ExpectNoViolations();
}

// The rows the dialog shows after a step run inside it (the dialog of a
// user-data node without payload: only its tag row before the step).
std::vector<std::string> RowsAfter(ydhost::Host& host, KDObjectHandle node, std::function<void(CNodeDataDlg&)> step) {
  std::vector<std::string> rows;
  CNodeDataDlg dialog(node);
  ydhost::UIDialogScript script;
  script.match = "ListView_ShowNode";
  ydhost::UIStep look;
  look.verb = "call";
  look.call = [&](ydhost::UIDialog& d) {
    step(dialog);
    const ydhost::UIListBrowser* list = ydhost::UIModel::Of(host).List(d.id, 3);
    for (size_t r = 0; list && r < list->rows.size(); ++r) {
      const auto& cells = list->rows[r].cells;
      rows.push_back(ydhost::ToUtf8(cells.size() > 1 ? cells[1].text : u"") + "=" +
                     ydhost::ToUtf8(cells.size() > 2 ? cells[2].text : u""));
    }
  };
  script.steps.push_back(look);
  std::string error;
  EXPECT_TRUE(ydhost::UIModel::ParseSteps("ok", script.steps, &error)) << error;
  ydhost::UIModel::Of(host).QueueScript(std::move(script));
  dialog.RunDialogLayout(TXString("ListView_ShowNode"));
  return rows;
}

TEST_F(InspectorSearch, UserDataGroupRowsArePathsWithRepeatsAndValuesUpToAGap) {
  YDFC::Tools::YDDataSerializer tree("");
  using CValue = YDFC::Tools::YDDataSerializer::CValue;
  auto* main = tree.AddGroup(1, "Main");
  auto* cx = main->GetContext();
  main->AddValue(CValue(cx, int32_t(-7)), 0, "Width");
  main->AddValue(CValue(cx, 2.5), 1);                       // unnamed: its key
  main->AddValue(CValue(cx, TXString("gone")), 3, "Late");  // after the gap at 2
  main->AddGroup(5, "A")->AddValue(CValue(cx, int16_t(12)), 0, "Short");
  main->AddGroup(5, "A")->AddValue(CValue(cx, "xyz", 3), 0, "Three");  // 3 bytes: its text
  main->AddGroup(6, "B")->AddGroup(0x12, "Size")->AddValue(CValue(cx, 1.0), 0, "W");
  main->AddGroup(6, "B")->AddValue(CValue(cx, uint8_t(200)), 0, "Byte");
  main->AddGroup(5, "A")->AddValue(CValue(cx, int8_t(1)), 0, "After");
  ydhost::Object& node = UserDataNode(host.Doc(), {});
  const auto rows = RowsAfter(host, H(node.id), [&](CNodeDataDlg& d) { d.DumpSerializerGroup(TXString(), *main, 0); });
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "Data Tag='DCBA'",
                      "0x1 (Main)-Values-Width=-7",
                      "0x1 (Main)-Values-1=2.500000",
                      "0x1 (Main)-0x5 (A)-Values-Short=12",
                      "0x1 (Main)-0x5 (A) [1]-Values-Three=" + CValue(cx, "xyz", 3).GetText().GetStdString(),
                      "0x1 (Main)-0x6 (B)-0x12 (Size)-Values-W=1.000000",
                      "0x1 (Main)-0x6 (B) [1]-Values-Byte=" + std::to_string(CValue(cx, uint8_t(200)).GetInt()),
                      "0x1 (Main)-0x5 (A)-Values-After=1",
                  }));
  // A repeat index given by the caller is the group's own suffix.
  const auto again = RowsAfter(host, H(node.id), [&](CNodeDataDlg& d) {
    d.DumpSerializerGroup(TXString("0x9 (P)"), *main->GetGroupAt(0), 4);
  });
  EXPECT_EQ(again.back(), "0x9 (P)-0x5 (A) [4]-Values-Short=12");
  ExpectNoViolations();
}

TEST_F(InspectorSearch, UserDataTreePayloadSwitchesTheListToATree) {
  YDFC::Tools::YDDataSerializer tree("");
  using CValue = YDFC::Tools::YDDataSerializer::CValue;
  auto* main = tree.AddGroup(1, "Main");
  main->AddValue(CValue(main->GetContext(), int32_t(-7)), 0, "Width");
  main->AddGroup(5, "A")->AddValue(CValue(main->GetContext(), int16_t(12)), 0);
  std::vector<uint8_t> bytes(tree.GetSerializedSize());
  tree.WriteTo(bytes.data());
  ydhost::Object& node = UserDataNode(host.Doc(), bytes);
  std::map<int32_t, int64_t> flags;
  const std::vector<std::string> rows = ShownRows(host, H(node.id), nullptr, &flags);
  // The stored tree keeps identifiers, not names: the reader names groups
  // by their identifier and values by their key. The host's tree display
  // shows every level of the Field column's paths as a group row.
  EXPECT_EQ(rows, (std::vector<std::string>{"Data Tag='DCBA'", "===================" "=", "0x1 (Gr1)=",
                                            "0x1 (Gr1)-Values=", "0x1 (Gr1)-Values-0=-7", "0x1 (Gr1)-0x5 (Gr5)=",
                                            "0x1 (Gr1)-0x5 (Gr5)-Values=", "0x1 (Gr1)-0x5 (Gr5)-Values-0=12"}));
  // The list shows the rows as a tree of the Field column's paths.
  EXPECT_EQ(flags[1460], 1);
  EXPECT_EQ(flags[1461], 1);
  // A plain text payload leaves the list flat.
  std::map<int32_t, int64_t> plain;
  ShownRows(host, H(UserDataNode(host.Doc(), Bytes("note", true)).id), nullptr, &plain);
  EXPECT_EQ(plain.count(1460), 0u);
  ExpectNoViolations();
}

TEST_F(InspectorSearch, UserDataTextEditAsksThenWritesAfterTheHeader) {
  ydhost::Object& node = UserDataNode(host.Doc(), Bytes("old", true));
  const ydhost::ObjectId id = node.id;
  CNodeDataDlg dialog(H(id));
  auto& ui = ydhost::UIModel::Of(host);
  ui.QueueAnswer(0);  // declined: nothing changes, no message
  const size_t alerts = ui.Alerts().size();
  EXPECT_FALSE(dialog.WriteBack(-1, TXString("value"), TXString("new")));
  EXPECT_EQ(host.Doc().Get(H(id))->data, Bytes("old", true));
  ui.QueueAnswer(1);
  // The node is known as user data by the host's node type.
  const size_t typeAsked = host.Log().Count("ISDK::GetNodeType");
  EXPECT_TRUE(dialog.WriteBack(-1, TXString("Value"), TXString(u"d\u00e9j\u00e0 vu")));
  EXPECT_GT(host.Log().Count("ISDK::GetNodeType"), typeAsked);
  EXPECT_EQ(host.Doc().Get(H(id))->data, Bytes("d\xc3\xa9j\xc3\xa0 vu", true));  // full UTF-8 length, one zero
  size_t size = 0;
  gSDK->GetObjectMemorySize(H(id), size);
  EXPECT_EQ(size, 84u + 9 + 1);
  // Only the "Value" row is written; the tag row is refused.
  EXPECT_FALSE(dialog.WriteBack(-1, TXString("Data Tag"), TXString("x")));
  ASSERT_EQ(ui.Alerts().size(), alerts + 3);
  EXPECT_EQ(ydhost::ToUtf8(ui.Alerts().back().texts[0]), "Cannot edit the value.");
  // The host's header cannot be written, nor past the block.
  EXPECT_FALSE(gSDK->WriteObjectMemory(H(id), 10, "x", 1));
  EXPECT_FALSE(gSDK->WriteObjectMemory(H(id), 84 + 10, "x", 1));
  EXPECT_FALSE(gSDK->SetObjectMemorySize(H(id), 83));
  char probe[4] = {1, 1, 1, 1};
  EXPECT_EQ(gSDK->ReadObjectMemory(H(id), 84 + 8, probe, 4), 2u);  // "u" and the zero
  EXPECT_EQ(probe[0], 'u');
  EXPECT_EQ(probe[1], 0);
  ExpectNoViolations();
}

TEST(InspectorNodeData, CharWidthsTakeDigitsByTheirSize) {
  struct {
    double w;
    const char* text;
  } cases[] = {{7.25, "7.25"}, {12.3456, "12.35"}, {9.9999, "10"}, {123.456, "123.46"}, {6, "6"}, {0.125, "0.125"}};
  for (const auto& c : cases) EXPECT_EQ(CNodeDataDlg::FormatCharWidth(c.w).GetStdString(), c.text) << c.w;
}

TEST(InspectorNodeData, TextRecordsDecodeFromTheirLittleEndianForm) {
  using YDFC::YDObjects::YDTextBlockObj;
  std::vector<uint8_t> style(32 + 5, 0);  // one record and a part record, dropped
  style[0] = 0x0C;                        // height 12
  style[2] = 0x0A;                        // ascent 10
  style[4] = 0x03;                        // font 3
  style[6] = 0x05;                        // bold, underline
  style[8] = 0x60;                        // superscript, subscript
  style[10] = 0x34, style[11] = 0x12;     // colour 0x1234
  const double size = 9.5;
  std::memcpy(&style[16], &size, 8);
  style[24] = 0xFF, style[25] = 0xFF, style[26] = 0xFF, style[27] = 0xFF;  // -1
  const float tracking = -0.5f;
  std::memcpy(&style[28], &tracking, 4);
  const auto styles = YDTextBlockObj::DecodeStyles(style);
  ASSERT_EQ(styles.size(), 1u);
  EXPECT_EQ(styles[0].height, 12);
  EXPECT_EQ(styles[0].ascent, 10);
  EXPECT_EQ(styles[0].font, 3);
  EXPECT_EQ(styles[0].face, 0x05);
  EXPECT_EQ(styles[0].more, 0x60);
  EXPECT_EQ(styles[0].color, 0x1234);
  EXPECT_DOUBLE_EQ(styles[0].size, 9.5);
  EXPECT_EQ(styles[0].textStyle, -1);
  EXPECT_FLOAT_EQ(styles[0].tracking, -0.5f);
  const auto runs = YDTextBlockObj::DecodeRuns({0x05, 0x00, 0xFF, 0xFF, 0x01});
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].start, 5);
  EXPECT_EQ(runs[0].style, -1);
  std::vector<uint8_t> tab(16, 0);
  const double offset = 36;
  std::memcpy(&tab[0], &offset, 8);
  tab[8] = 3;
  const auto tabs = YDTextBlockObj::DecodeTabStops(tab);
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_DOUBLE_EQ(tabs[0].offset, 36);
  EXPECT_EQ(tabs[0].alignment, 3);
  EXPECT_EQ(YDTextBlockObj::DecodeLineStarts({0, 0, 7, 0, 9}), (std::vector<int16_t>{0, 7}));
}

// The rows of a text from its field name on, the rows of the lists only.
std::vector<std::string> From(const std::vector<std::string>& rows, const std::string& first, size_t count) {
  auto at = std::find_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.rfind(first, 0) == 0; });
  if (at == rows.end()) return {};
  return std::vector<std::string>(at, at + long(std::min<size_t>(count, size_t(rows.end() - at))));
}

TEST_F(InspectorSearch, TextDumpShowsPlacementLinesWidthsStylesAndRuns) {
  ydhost::Document& doc = host.Doc();
  ydhost::Object& t = doc.NewObject(ydhost::kTextNode);
  auto& d = ydhost::Own(t.text);
  d.chars = u"ab\rXYZ";
  ydhost::TextRun plain, bold;
  plain.size = 10, plain.font = 0, plain.style = 0;
  bold.size = 20, bold.font = 0, bold.style = 0x05, bold.color = 7;
  d.runs = {plain, plain, plain, bold, bold, plain};
  d.justification = 3;
  d.verticalAlignment = 5;
  d.value507 = 1;  // a spacing code without a row
  d.angle = 30;
  d.flip = 2;
  t.location.x = 100, t.location.y = -200;
  const auto rows = ShownRows(host, H(t.id));
  EXPECT_EQ(From(rows, "Origin", 3), (std::vector<std::string>{"Origin=", "   x=100.000000", "   y=-200.000000"}));
  EXPECT_EQ(From(rows, "Angle:", 2), (std::vector<std::string>{"Angle:=30.000000", "Has Vertical Flip=True"}));
  EXPECT_EQ(From(rows, "Vertical Alignment", 3),
            (std::vector<std::string>{"Vertical Alignment=Bottom", "Horizontal Alignment=Right", "Is Note Text=False"}));
  EXPECT_EQ(From(rows, "Number of Characters", 6),
            (std::vector<std::string>{"Number of Characters=6", "Number of Lines=2", "Line Starts:=0  3  ",
                                      "The Text=ab\r", "=XYZ", "Character Widths="}));
  EXPECT_EQ(From(rows, "   Line 1", 2), (std::vector<std::string>{"   Line 1=6 6 0 ", "   Line 2=12 12 6 "}));
  EXPECT_EQ(From(rows, "Number of Styles", 1), (std::vector<std::string>{"Number of Styles=2"}));
  EXPECT_EQ(From(rows, "Style 2", 10),
            (std::vector<std::string>{"Style 2=", "   Height=20.000000", "   Ascent=16.000000", From(rows, "   Font", 1)[0],
                                      "   Bold=True", "   Italic=False", "   Underline=True", "   Outline=False",
                                      "   Shadow=False", "   Diagonal Fraction=False"}));
  EXPECT_EQ(From(rows, "   Color", 4)[0], "   Color=255");  // style 1's colour
  EXPECT_EQ(From(rows, "   Text Style", 1), (std::vector<std::string>{"   Text Style=Unstyled (0)"}));
  EXPECT_EQ(From(rows, "Number of Runs", 10),
            (std::vector<std::string>{"Number of Runs=3", "Run 1=", "   Start Char=0", "   Style Index=0", "Run 2=",
                                      "   Start Char=3", "   Style Index=1", "Run 3=", "   Start Char=5",
                                      "   Style Index=0"}));
  EXPECT_EQ(rows.back(), "Number of Tab Stops=0");
  EXPECT_TRUE(From(rows, "Spacing", 1).empty());
  // The box goes round: top left, top right, bottom right, bottom left.
  const auto box = From(rows, "Text Boundary", 13);
  ASSERT_EQ(box.size(), 13u);
  EXPECT_EQ(box[1], "   Top Left=");
  EXPECT_EQ(box[4], "   Top Right=");
  EXPECT_EQ(box[7], "   Bottom Right=");
  EXPECT_EQ(box[10], "   Bottom Left=");
  WorldPt c[4];
  gSDK->GetTextBoxCorners(H(t.id), c);
  char text[64];
  // The host's corners: top left, top right, bottom left, bottom right.
  std::snprintf(text, sizeof text, "      x=%f", c[3].x);
  EXPECT_EQ(box[8], text);
  std::snprintf(text, sizeof text, "      y=%f", c[3].y);
  EXPECT_EQ(box[9], text);
  std::snprintf(text, sizeof text, "      y=%f", c[0].y);
  EXPECT_EQ(box[3], text);
  EXPECT_NE(c[0].y, c[2].y);
  ExpectNoViolations();
}

TEST_F(InspectorSearch, OneLineTextAndSpacingRows) {
  ydhost::Document& doc = host.Doc();
  struct {
    int16_t code;
    const char* row;
  } cases[] = {{2, "Spacing=Single"}, {3, "Spacing=1-1/2"}, {4, "Spacing=Double"}, {0, "Spacing=Other: 0.000000"}};
  for (const auto& c : cases) {
    ydhost::Object& t = doc.NewObject(ydhost::kTextNode);
    auto& d = ydhost::Own(t.text);
    d.chars = u"one";
    d.runs.assign(3, ydhost::TextRun{});
    d.value507 = c.code;
    const auto rows = ShownRows(host, H(t.id));
    EXPECT_EQ(From(rows, "Spacing", 1), (std::vector<std::string>{c.row}));
    EXPECT_EQ(From(rows, "Number of Lines", 4),
              (std::vector<std::string>{"Number of Lines=1", "Line Starts:=0  ", "The Text=one", "Character Widths="}));
  }
  ExpectNoViolations();
}

}  // namespace
}  // namespace diagnosticstest
