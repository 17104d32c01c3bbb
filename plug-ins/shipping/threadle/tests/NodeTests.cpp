// Node objects driven through the host: parameters, identity, unique names,
// script records, port stores, definitions from NodeDef runs, programs of
// small networks, network runs with undo, errors mapped to script lines,
// wires by cursor events, context menus and injection cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <cstdio>
#include <cmath>
#include <string>

#include "HostFiling.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "ThreadleTestHost.h"
#include "YCOMPtr.h"
#include "threadle/ExtObjThreadle.h"
#include "threadle/ModuleEntry.h"
#include "threadle/ExtThreadleMenuDyn.h"
#include "threadle/ExtObjThreadleNodeTool.h"
#include "threadle/YSFuncs.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/controller/NodeRegeneration.h"
#include "threadle/data/ExceptionLogger.h"
#include "threadle/data/HostQuery.h"
#include "threadle/data/JsonText.h"
#include "threadle/data/NodeDataAccessor.h"
#include "threadle/data/PyExecuteScript.h"
#include "threadle/data/ScriptText.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/tools/TaggedData.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/ScriptEngines.h"
#include "ydhost/TypeProperties.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/UIToolState.h"

using namespace Threadle;
using Controller::CNodeParam;
using Controller::CNodeParamExecution;
using Data::CNodeDataAccessorContext;

namespace {

std::string S(const TXString& t) { return Utf8(t); }

std::string Param(KDObjectHandle node, const char* name) {
  return S(YDFC::YDObjects::YDParametricObj(node).GetParamString(TXString(name)));
}

// The objects of the document's active layer of one host type.
size_t CountOfType(ydhost::Host& host, int16_t type) {
  size_t n = 0;
  ydhost::Document& doc = host.Doc();
  for (ydhost::ObjectId id = 1; id < doc.SlotCount(); ++id)
    if (const ydhost::Object* o = doc.Find(id))
      if (o->type == type && o->links.list == ydhost::ListKind::Members) ++n;
  return n;
}

}  // namespace

class NodeTest : public ThreadleHostTest {};

// The module announces its nine classes in a fixed order, the three node
// objects under one kind, each with its own class.
TEST_F(NodeTest, TheModuleAnnouncesItsClassesInOrder) {
  const YDIID expected[] = {
      kExtObjThreadleNodeToolClass,
      kExtObjThreadleNodeClass,
      kExtObjThreadleObj2DClass,
      kExtObjThreadleObj3DClass,
      YDIID::FromString("{99882619-E31D-4CEF-8040-AA5E47F458AE}"),
      YDIID::FromString("{2E18CE80-3ADE-4599-8EAA-A8AE3E100316}"),
      YDIID::FromString("{D4B93C40-6AF5-4695-A801-E14151C388E1}"),
      YDIID::FromString("{4DAFD258-2564-4C9D-B6A7-EBEC6D7746E5}"),
      YDIID::FromString("{4D8F7671-1B56-488A-ACAA-99218FC88878}"),
  };
  const auto& announced = module->registrations;
  ASSERT_EQ(announced.size(), std::size(expected));
  for (size_t i = 0; i < announced.size(); ++i) EXPECT_TRUE(announced[i].classID == expected[i]) << i;
  for (size_t i = 1; i <= 3; ++i) EXPECT_TRUE(announced[i].kind == IID_ExtensionKindParametric) << i;
}

// The entry's answers to the host's create, destroy and other actions.
TEST_F(NodeTest, TheEntryAnswersCreateDestroyAndTheOtherActions) {
  ydhost::ModuleScope asHost(*host, nullptr);
  CallBackBlock* block = gHostCallBack;
  const YDIID none = YDIID::FromString("{00000000-0000-0000-0000-00000000BEEF}");
  IYDUnknown* object = nullptr;
  EXPECT_EQ(Threadle::ModuleMain(kYDActionCreate, nullptr, none, object, block), 12);
  EXPECT_EQ(object, nullptr);

  // Every class the host may ask for is built, the translator too.
  const YDIID made[] = {kExtObjThreadleNodeClass, Threadle::kExtThreadleMenuDynClass,
                        YDIID::FromString("{D4B93C40-6AF5-4695-A801-E14151C388E1}")};
  for (const YDIID& iid : made) {
    IYDUnknown* built = nullptr;
    ASSERT_EQ(Threadle::ModuleMain(kYDActionCreate, nullptr, iid, built, block), 0);
    ASSERT_NE(built, nullptr);
    // A destroy for another row's class deletes nothing.
    IYDUnknown* kept = built;
    EXPECT_EQ(Threadle::ModuleMain(kYDActionDelete, nullptr, kExtObjThreadleObj2DClass, kept, block), 12);
    EXPECT_EQ(kept, built);
    // The object is deleted; the host's pointer is its own to forget.
    EXPECT_EQ(Threadle::ModuleMain(kYDActionDelete, nullptr, iid, kept, block), 0);
    EXPECT_EQ(kept, built);
  }
  IYDUnknown* untouched = reinterpret_cast<IYDUnknown*>(uintptr_t(0x1234));
  EXPECT_EQ(Threadle::ModuleMain(kYDActionDelete, nullptr, none, untouched, block), 0);
  EXPECT_EQ(untouched, reinterpret_cast<IYDUnknown*>(uintptr_t(0x1234)));
  EXPECT_EQ(Threadle::ModuleMain(kYDActionStartUp, nullptr, none, untouched, block), 32);
  EXPECT_EQ(Threadle::ModuleMain(7, nullptr, none, untouched, block), 0);
}

// When the host sets up a node object type it gets its extended
// properties: the network node's differ from the object nodes' in 11 and 71.
TEST_F(NodeTest, ObjectTypesGetTheirExtendedProperties) {
  KDObjectHandle n = PlaceNode("number", 0, 0, "Number.py");
  Session("place ThreadleObject2D 0 0 as obj");
  KDObjectHandle obj = Labelled("obj");
  ASSERT_TRUE(obj);
  const struct {
    KDObjectHandle object;
    int32_t type, property11;
    bool has71;
  } cases[] = {{n, 9001, 3, true}, {obj, 9002, 0, false}};
  const std::pair<int32_t, int32_t> common[] = {{1, 3}, {3, 1}, {24, 2}, {2, 1},  {44, 1}, {9, 1},
                                                {47, 1}, {18, 1}, {19, 1}, {21, 1}, {28, 1}};
  for (const auto& c : cases) {
    Yardlow::Extension::ParametricInitXPropsMessage init(5, c.object);
    init.fID = c.type;
    EXPECT_EQ(ydhost::Extensions::Of(*host).SendParametric(c.object, init), 0);
    int32_t value = -1;
    EXPECT_TRUE(ydhost::ObjectTypeProperty(*host, c.type, 11, value)) << c.type;
    EXPECT_EQ(value, c.property11) << c.type;
    value = -1;
    EXPECT_EQ(ydhost::ObjectTypeProperty(*host, c.type, 71, value), c.has71) << c.type;
    for (const auto& [property, expected] : common) {
      value = -1;
      EXPECT_TRUE(ydhost::ObjectTypeProperty(*host, c.type, property, value)) << property;
      EXPECT_EQ(value, expected) << c.type << " " << property;
    }
  }
}

// A network node turned by the user stands upright again when it is drawn;
// it stays where it was.
TEST_F(NodeTest, ANetworkNodeIsDrawnUpright) {
  KDObjectHandle n = PlaceNode("n", 300, 200, "Number.py");
  TransformMatrix turned{};
  JD_GetEntityMatrix(gHostCallBack, n, &turned);
  const double x = turned.mat[3][0], y = turned.mat[3][1];
  EXPECT_DOUBLE_EQ(x, 300);
  EXPECT_DOUBLE_EQ(y, 200);
  turned.mat[0][0] = 0;
  turned.mat[0][1] = 1;
  turned.mat[1][0] = -1;
  turned.mat[1][1] = 0;
  JD_SetEntityMatrix(gHostCallBack, n, turned);
  Session("recalc n");
  TransformMatrix after{};
  JD_GetEntityMatrix(gHostCallBack, n, &after);
  const TransformMatrix upright{};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_DOUBLE_EQ(after.mat[row][column], upright.mat[row][column]) << row << " " << column;
  EXPECT_DOUBLE_EQ(after.mat[3][0], x);
  EXPECT_DOUBLE_EQ(after.mat[3][1], y);
}

TEST_F(NodeTest, NewNodeHasTheParameterTable) {
  EXPECT_EQ(NodeParameterCount(), 32u);
  Session("place ThreadleNode 0 0 as n");
  KDObjectHandle n = Labelled("n");
  ASSERT_TRUE(n);
  YDFC::YDObjects::YDParametricObj p(n);
  EXPECT_EQ(p.GetParamCount(), 32u);
  EXPECT_EQ(Param(n, "NodeType"), "NodeType");
  EXPECT_TRUE(p.GetParamBool(TXString("DoRecalc")));
  EXPECT_EQ(p.GetParamLong(TXString("TraversalLoops")), 0);
  EXPECT_EQ(Param(n, "NodeName"), "");
  EXPECT_EQ(S(p.GetParamName(0)), "NodeType");
  EXPECT_EQ(S(p.GetParamName(31)), "NumCharts");
  EXPECT_TRUE(IsNodeObject(n));
  EXPECT_FALSE(IsWrapperNode(n));
  EXPECT_FALSE(HasWrappedNetwork(n));
}

TEST_F(NodeTest, ScriptRecordAndEmitCode) {
  Session("place ThreadleNode 0 0 as n");
  KDObjectHandle n = Labelled("n");
  TXString text;
  EXPECT_FALSE(GetNodeScript(n, text));
  SetNodeScript(n, TXString("old"));
  YDFC::YDObjects::YDParametricObj(n).SetParamTextValue(TXString("EmitCode"), TXString("new \xe2\x82\xac"));
  ASSERT_TRUE(GetNodeScript(n, text));
  EXPECT_EQ(S(text), "new \xe2\x82\xac");
  EXPECT_EQ(Param(n, "EmitCode"), "");
  ASSERT_TRUE(GetNodeScript(n, text));
  EXPECT_EQ(S(text), "new \xe2\x82\xac");
  // One record: 84 + 2 x (length + 1) bytes.
  KDObjectHandle record = gSDK->FindAttachedData(n, 'TPSC');
  size_t bytes = 0;
  gSDK->GetObjectMemorySize(record, bytes);
  EXPECT_EQ(bytes, 84u + 2u * (5u + 1u));
  EXPECT_FALSE(gSDK->FindAttachedDataFrom(gSDK->GetNextObject(record), 'TPSC'));
  // A script replaced inside an undo event comes back with the undo.
  gSDK->BeginUndoEvent(21);
  SetNodeScript(n, TXString("newer"));
  gSDK->EndUndoEvent();
  ASSERT_TRUE(GetNodeScript(n, text));
  EXPECT_EQ(S(text), "newer");
  Session("undo");
  ASSERT_TRUE(GetNodeScript(n, text));
  EXPECT_EQ(S(text), "new \xe2\x82\xac");
}

TEST_F(NodeTest, UniqueNamesAreIdentifiers) {
  Session("place ThreadleNode 0 0 as n");
  KDObjectHandle n = Labelled("n");
  CNodeDataAccessorContext scope;
  const int32_t id = CNodeDataAccessorContext::GetNodeID(n);
  ASSERT_GT(id, 0);
  const std::string suffix = "_" + std::to_string(id);
  struct Case {
    const char* name;
    const char* type;
    std::string unique;
  } cases[] = {{"3 my node", "", "my_node" + suffix},
               {"", "Add-Point", "Add_Point" + suffix},
               {"#x", "", "Xx" + suffix},
               {"42", "", "X42" + suffix},
               {"a\")\nimport os #", "", "a___import_os___" + std::to_string(id)}};
  for (const auto& c : cases) {
    YDFC::YDObjects::YDParametricObj(n).SetParamTextValue(TXString("NodeName"), TXString(c.name));
    if (*c.type) YDFC::YDObjects::YDParametricObj(n).SetParamTextValue(TXString("NodeType"), TXString(c.type));
    EXPECT_EQ(S(CNodeParam(n).GetUniqueName()), c.unique) << c.name;
  }
}

TEST_F(NodeTest, PortStoreRoundTrip) {
  Session("place ThreadleNode 0 0 as n");
  KDObjectHandle n = Labelled("n");
  YDFC::YDObjects::YDParametricObj(n).SetParamLong(TXString("NumPortsIn"), 2);
  YDFC::YDObjects::YDParametricObj(n).SetParamLong(TXString("NumPortsOut"), 1);
  {
    Data::CDataPorts ports(n);
    ASSERT_EQ(ports.GetInputPorts().size(), 2u);  // two unnamed ports, nothing stored
    ASSERT_EQ(ports.GetOutputPorts().size(), 1u);
    ports.GetInputPorts()[0].name = "a";
    ports.GetInputPorts()[0].links = {{7, 2}, {-1, 0}};
    ports.GetOutputPorts()[0].name = "out";
    ports.GetOutputPorts()[0].links = {{9, 300, 1.5, -2.5}};
    ports.Save();
  }
  Data::CDataPorts back(n);
  ASSERT_EQ(back.GetInputPorts().size(), 2u);
  EXPECT_EQ(S(back.GetInputPorts()[0].name), "a");
  ASSERT_EQ(back.GetInputPorts()[0].links.size(), 1u);  // the -1 link is dropped
  EXPECT_EQ(back.GetInputPorts()[0].links[0].sourceNodeID, 7);
  EXPECT_EQ(back.GetInputPorts()[0].links[0].sourceOutput, 2);
  EXPECT_TRUE(back.GetInputPorts()[1].links.empty());
  const Data::SOutputLink& out = back.GetOutputPorts()[0].links.at(0);
  EXPECT_EQ(out.targetNodeID, 9);
  EXPECT_EQ(out.targetInput, 44);  // 300 in 8 bits
  EXPECT_DOUBLE_EQ(out.endX, 1.5);
  EXPECT_DOUBLE_EQ(out.endY, -2.5);
  // A save leaves in each container only the ports it writes, whatever the
  // container held before.
  constexpr OSType kInputs = 0x5450494E, kOutputs = 0x54504F54;  // 'TPIN', 'TPOT'
  YDFC::Tools::CTaggedDataContainer(n, kInputs).CreateRealTag(1000, 1);
  YDFC::Tools::CTaggedDataContainer(n, kOutputs).CreateRealTag(1000, 1);
  back.GetOutputPorts().clear();
  back.Save();
  EXPECT_EQ(YDFC::YDObjects::YDParametricObj(n).GetParamLong(TXString("NumPortsOut")), 0);
  const ydhost::Object* saved = host->Doc().Get(n);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->tagged.count(kOutputs), 0u) << "no output port: nothing under TPOT";
  ASSERT_EQ(saved->tagged.count(kInputs), 1u);
  EXPECT_EQ(saved->tagged.at(kInputs).items.count(1000), 0u);
  EXPECT_EQ(saved->tagged.at(kInputs).items.count(5), 1u) << "the first input's name";
  YDFC::YDObjects::YDParametricObj(n).SetParamLong(TXString("NumPortsIn"), 3);
  Data::CDataPorts three(n);
  ASSERT_EQ(three.GetInputPorts().size(), 3u);
  EXPECT_EQ(S(three.GetInputPorts()[2].name), "");
  // Counts from a damaged document: cut at the cap, a negative one is none.
  YDFC::YDObjects::YDParametricObj(n).SetParamLong(TXString("NumPortsIn"), 50000000);
  YDFC::YDObjects::YDParametricObj(n).SetParamLong(TXString("NumPortsOut"), -4);
  Data::CDataPorts damaged(n);
  EXPECT_EQ(damaged.GetInputPorts().size(), size_t(Data::kMaxStoredPorts));
  EXPECT_TRUE(damaged.GetOutputPorts().empty());
}

// The debug-value cache on the drawing header: a save writes the entry
// count and the entries anew over whatever "TDCA" held; clearing takes
// everything of both containers.
TEST_F(NodeTest, TheDebugValueCacheIsWrittenAnewAndClearedWhole) {
  constexpr OSType kCount = 0x4E554D45, kEntries = 0x54444341;  // 'NUME', 'TDCA'
  KDObjectHandle header = gSDK->GetDrawingHeader();
  ASSERT_TRUE(header);
  YDFC::Tools::CTaggedDataContainer(header, kEntries).CreateRealTag(900, 1);
  YDFC::Tools::CTaggedDataContainer(header, kCount).CreateRealTag(7, 1);
  SaveDebugValues({{{5, int16_t(1)}, {TXString("a\tb"), TXString("c")}}});
  const ydhost::Object* h = host->Doc().Get(header);
  ASSERT_TRUE(h && h->tagged.count(kEntries));
  EXPECT_EQ(h->tagged.at(kEntries).items.size(), 3u) << "one entry's three tags, nothing else";
  DebugValueMap back;
  LoadDebugValues(back);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back.begin()->second.size(), 3u);  // split at each tab
  // A stored text whose last value has no tab after it keeps that value.
  YDFC::Tools::CTaggedDataContainer(header, kEntries).CreateTextTag(2, TXString("x\ty"));
  LoadDebugValues(back);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back.begin()->second, (std::vector<TXString>{TXString("x"), TXString("y")}));
  // A damaged count is read up to 2^20 entries: the last of them is read,
  // the one past them is not, and the absent ones on the way come as one
  // empty entry.
  {
    constexpr int32_t past = 1 << 20;
    YDFC::Tools::CTaggedDataContainer count(header, kCount), entries(header, kEntries);
    count.CreateInt32Tag(4, 1).SetInt32At(0, INT32_MAX);
    for (const auto& [i, node] : {std::pair{past - 1, 66}, std::pair{past, 77}}) {
      entries.CreateArrayTag(3 * i + 3, 1).SetArrayInt(0, node);
      entries.CreateInt32Tag(3 * i + 1, 1).SetInt32At(0, 0);
      entries.CreateTextTag(3 * i + 2, TXString("z\t"));
    }
    LoadDebugValues(back);
    EXPECT_EQ(back.size(), 3u);
    EXPECT_EQ(back.count({66, int16_t(0)}), 1u);
    EXPECT_EQ(back.count({77, int16_t(0)}), 0u);
    EXPECT_EQ(back.count({5, int16_t(1)}), 1u);
  }
  ClearDebugValues();
  h = host->Doc().Get(header);
  EXPECT_EQ(h->tagged.count(kEntries), 0u);
  EXPECT_EQ(h->tagged.count(kCount), 0u);
  LoadDebugValues(back);
  EXPECT_TRUE(back.empty());
}

TEST_F(NodeTest, DefinitionFromNodeDefRun) {
  KDObjectHandle n = PlaceNode("add", 0, 0, "Add.py");
  ASSERT_TRUE(n);
  // A script taken as an edit of it gives the node a fresh definition.
  EXPECT_EQ(Param(n, "NodeType"), "Add");
  EXPECT_EQ(Param(n, "NodeLocalizedType"), "Add");  // the string table's text
  // The node's texts are read from the string table in mode 1.
  EXPECT_EQ(ydhost::LastResourceStringMode("Threadle/Strings/LocalizedNodeStrings.ydstrings", "Add.Name"), 1);
  EXPECT_EQ(ydhost::LastResourceStringMode("Threadle/Strings/LocalizedNodeStrings.ydstrings", "Add.PortIn.a.Description"), 1);
  const std::string ports = Param(n, "NodeDef_DataPorts");
  EXPECT_EQ(ports,
            "{\"data\":[{\"name\":\"a\",\"locName\":\"A\",\"valSize\":-1,\"description\":\"first number\",\"input\":1},"
            "{\"name\":\"b\",\"locName\":\"B\",\"valSize\":-1,\"description\":\"second number\",\"input\":1},"
            "{\"name\":\"sum\",\"locName\":\"Sum\",\"valSize\":-1,\"description\":\"\",\"input\":0}]}");
  // Python's reader takes it, with the members in this order.
  EXPECT_EQ(CommandOutput("/usr/bin/python3 -c \"import json,sys; d=json.load(sys.stdin); "
                          "print([list(e) for e in d['data']][0])\"",
                          ports),
            "['name', 'locName', 'valSize', 'description', 'input']\n");
  // The ports of the node follow the definition.
  CNodeDataAccessorContext scope;
  CNodeParam node(n);
  ASSERT_EQ(node.GetInputPorts().size(), 2u);
  EXPECT_EQ(S(node.GetInputPorts()[1].name), "b");
  ASSERT_EQ(node.GetOutputPorts().size(), 1u);
}

TEST_F(NodeTest, ControlsJsonKindsAndFailedRunsKeepTheDefinition) {
  KDObjectHandle n = PlaceNode("number", 0, 0, "Number.py");
  const std::string controls = Param(n, "NodeDef_OIPControls");
  EXPECT_EQ(controls,
            "{\"data\":[{\"varName\":\"number\",\"text\":\"Number\",\"type\":3,\"description\":\"\",\"valueType\":3,"
            "\"value\":40.0,\"minvalueType\":3,\"minvalue\":0.0,\"maxvalueType\":3,\"maxvalue\":0.0}]}");
  Data::CNodeDefinition read(nullptr);
  ASSERT_TRUE(read.ReadControls(TXString(
      "{\"data\":[{\"varName\":\"v\",\"text\":\"V\",\"type\":1,\"valueType\":2,\"value\":7.9},"
      "{\"varName\":\"b\",\"text\":\"B\",\"type\":2,\"valueType\":5,\"value\":3},"
      "{\"varName\":\"x\",\"text\":\"\",\"type\":8,\"valueType\":6,\"value\":\"dropped\"}]}")));
  ASSERT_EQ(read.GetControls().size(), 2u);
  EXPECT_EQ(read.GetControls()[0].value.GetType(), 1);
  EXPECT_EQ(read.GetControls()[0].value.GetAsInteger(), 7);
  EXPECT_TRUE(read.GetControls()[1].value.GetAsBool());
  EXPECT_NE(S(read.WriteControls()).find("\"valueType\":1,\"value\":7"), std::string::npos);
  EXPECT_FALSE(read.ReadControls(TXString("{\"data\": [")));
  // Ports: a nameless one is dropped, any positive "input" makes an input.
  ASSERT_TRUE(read.ReadPorts(TXString(
      "{\"data\":[{\"name\":\"a\",\"input\":0.5,\"valSize\":2.9},{\"name\":\"\",\"input\":1},"
      "{\"name\":\"o\",\"input\":0},{\"name\":\"p\"}]}")));
  ASSERT_EQ(read.GetInputPorts().size(), 1u);
  EXPECT_EQ(read.GetInputPorts()[0].valSize, 2);
  ASSERT_EQ(read.GetOutputPorts().size(), 2u);
  EXPECT_EQ(S(read.GetOutputPorts()[1].name), "p");
  EXPECT_EQ(read.GetOutputPorts()[1].valSize, 0);
  // A script that fails in its definition run leaves the ports as they were.
  SetNodeScript(n, TXString("\tclass Params:\n\t\tthis = Threadle.Node('Broken')\n\t\traise ValueError('no')\n"));
  Session("dialog-script for ThreadleException cancel");
  {
    CNodeDataAccessorContext scope;
    CNodeParam(n).GetDefinition().Rebuild();
  }
  EXPECT_EQ(Param(n, "NodeDef_OIPControls"), controls);
}

// A refresh keeps a control's value when the new script declares a control
// of the same variable name, in any letter case, and kind; a renamed control
// or one of another kind starts from the script's default.
TEST_F(NodeTest, ARefreshKeepsValuesByNameAndKind) {
  KDObjectHandle n = PlaceNodeWithScript(
      "sizes", 0, 0,
      "\tclass Params:\n\t\tthis = Threadle.Node('Sizes', linksObjects=False)\n"
      "\t\tWidth = Threadle.OIPReal('W', 1.0, '')\n\t\tDepth = Threadle.OIPReal('D', 2.0, '')\n"
      "\t\tCount = Threadle.OIPReal('C', 3.0, '')\n"
      "\tdef RunNode(self):\n\t\tpass\n");
  ASSERT_TRUE(n);
  {
    CNodeDataAccessorContext scope;
    CNodeParam node(n);
    ASSERT_EQ(node.GetControls().size(), 3u);
    for (size_t i = 0; i < 3; ++i) node.SetControlValue(i, YDVariant(double(10 + i)));
  }
  SetNodeScript(n, TXString("\tclass Params:\n\t\tthis = Threadle.Node('Sizes', linksObjects=False)\n"
                            "\t\twidth = Threadle.OIPReal('W', 1.0, '')\n\t\tLength = Threadle.OIPReal('D', 2.0, '')\n"
                            "\t\tCount = Threadle.OIPInt('C', 4, '')\n"
                            "\tdef RunNode(self):\n\t\tpass\n"));
  CNodeDataAccessorContext scope;
  Data::CNodeDefinition& def = CNodeParam(n).GetDefinition();
  def.RefreshKeepingValues();
  ASSERT_EQ(def.GetControls().size(), 3u);
  EXPECT_EQ(S(def.GetControls()[0].varName), "width");
  EXPECT_EQ(def.GetControls()[0].value.GetAsReal(), 10.0);
  EXPECT_EQ(def.GetControls()[1].value.GetAsReal(), 2.0);
  EXPECT_EQ(def.GetControls()[2].value.GetAsInteger(), 4);
  // What the refresh made is stored: a new definition reads it back.
  Data::CNodeDefinition stored(n);
  ASSERT_EQ(stored.GetControls().size(), 3u);
  EXPECT_EQ(stored.GetControls()[0].value.GetAsReal(), 10.0);
}

// Within one context every look-up of a node answers the entry built at the
// first: nothing is read from the node again. Without a context the
// caller's own entry stands in.
TEST_F(NodeTest, LookUpsInOneContextShareOneEntry) {
  KDObjectHandle n = PlaceNode("number", 0, 0, "Number.py");
  Data::SNodeData fallback(nullptr);
  EXPECT_EQ(&CNodeDataAccessorContext::GetNodePorts(fallback, n), &fallback);
  CNodeDataAccessorContext scope;
  Data::SNodeData& first = CNodeDataAccessorContext::GetNodePorts(fallback, n);
  ASSERT_NE(&first, &fallback);
  const size_t calls = host->Log().Records().size();
  Data::SNodeData& second = CNodeDataAccessorContext::GetNodePorts(fallback, n);
  EXPECT_EQ(&second, &first);
  EXPECT_EQ(&CNodeDataAccessorContext::GetNodeDefinition(fallback, n), &first.definition);
  EXPECT_EQ(host->Log().Records().size(), calls);
  {
    CNodeDataAccessorContext inner;  // a nested context shares the outer one's entries
    EXPECT_EQ(&CNodeDataAccessorContext::GetNodePorts(fallback, n), &first);
  }
  EXPECT_EQ(&CNodeDataAccessorContext::GetNodePorts(fallback, n), &first);
}

TEST_F(NodeTest, ControlValuesAreWrittenUnderTheControlsOwnName) {
  KDObjectHandle n = PlaceNodeWithScript(
      "odd", 0, 0,
      "\tclass Params:\n\t\tthis = Threadle.Node('Odd', linksObjects=False)\n"
      "\t\tlocals()['a-b'] = Threadle.OIPReal('A', 1.0, '')\n"
      "\tdef RunNode(self):\n\t\tpass\n");
  ASSERT_TRUE(n);
  CNodeDataAccessorContext scope;
  const std::string program = S(CNodeParamExecution(n).ExportProgramText());
  const std::string name = S(CNodeParam(n).GetUniqueName());
  EXPECT_NE(program.find("\t" + name + ".Params.a-b.value = 1.000000 \n"), std::string::npos) << program;
}

TEST_F(NodeTest, ProgramOfASmallNetworkCompiles) {
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  KDObjectHandle rect = PlaceNode("rect", 4000, 0, "Rectangle.py");
  CNodeDataAccessorContext scope;
  ASSERT_TRUE(Controller::ConnectPorts(number, 0, rect, 0));
  // Started from the rectangle, the number comes first.
  const std::string program = S(CNodeParamExecution(rect).ExportProgramText());
  const std::string numberName = S(CNodeParam(number).GetUniqueName());
  const std::string rectName = S(CNodeParam(rect).GetUniqueName());
  const size_t numberClass = program.find("class " + numberName + ": \n");
  const size_t rectClass = program.find("class " + rectName + ": \n");
  ASSERT_NE(numberClass, std::string::npos) << program;
  ASSERT_NE(rectClass, std::string::npos);
  EXPECT_LT(numberClass, rectClass);
  EXPECT_EQ(program.rfind("import Threadle \nimport math \nimport operator \n"
                          "Threadle.execution_mode = Threadle.ExecutionType.Export \n",
                          0),
            0u);
  EXPECT_NE(program.find("\t" + rectName + ".Params.width.value = Threadle.OutputMerge( " + rectName +
                         ".Params.width.value, " + numberName + ".Params.value )\n"),
            std::string::npos)
      << program;
  EXPECT_NE(program.find("\t" + numberName + ".Params.number.value = 40.000000 \n"), std::string::npos);
  EXPECT_NE(program.find("\t\tfor p0 in p0List:\n"), std::string::npos);
  EXPECT_NE(program.find("except Threadle.ThreadleError: \n\tpass \n"), std::string::npos);
  // CPython compiles it.
  EXPECT_EQ(CommandOutput("/usr/bin/python3 -c \"import sys; compile(sys.stdin.read(), '<string>', 'exec'); print('ok')\" 2>&1",
                          program),
            "ok\n");
}

TEST_F(NodeTest, NetworkRunMakesLinksAndUndoes) {
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  KDObjectHandle rect = PlaceNode("rect", 4000, 0, "Rectangle.py");
  {
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(Controller::ConnectPorts(number, 0, rect, 0));
  }
  const size_t groupsBefore = CountOfType(*host, 11);
  ASSERT_TRUE(CNodeParamExecution::RunNetwork(rect, true, false));
  // The rectangle node grouped what it made and linked the group.
  const std::string linked = Param(rect, "LinkedObj");
  ASSERT_FALSE(linked.empty());
  KDObjectHandle result = gSDK->GetNamedObject(TXString(linked.c_str()));
  ASSERT_TRUE(result);
  EXPECT_EQ(gSDK->GetObjectType(result), 11);
  KDObjectHandle made = gSDK->GetFirstMemberObject(result);
  ASSERT_TRUE(made);
  EXPECT_EQ(gSDK->GetObjectType(made), 3);
  WorldRect bounds{};
  gSDK->GetObjectBounds(made, bounds);
  EXPECT_DOUBLE_EQ(bounds.right - bounds.left, 40);  // the number's value as the width
  EXPECT_DOUBLE_EQ(bounds.top - bounds.bottom, 20);
  EXPECT_EQ(Param(number, "LinkedObj"), "");  // the number links nothing
  EXPECT_EQ(CountOfType(*host, 11), groupsBefore + 1);
  Session("undo");
  EXPECT_EQ(CountOfType(*host, 11), groupsBefore);
  EXPECT_EQ(Param(rect, "LinkedObj"), "");
  // A run without an undo event of its own still deletes the result it
  // replaces with undo.
  const auto* deleteBefore = host->SDK().Get<YDFC::SDKOps::DeleteObject>();
  ASSERT_NE(deleteBefore, nullptr);
  auto remove = *deleteBefore;
  size_t withUndo = 0;
  host->SDK().On<YDFC::SDKOps::DeleteObject>([remove, &withUndo](KDObjectHandle h, bool undo) {
    withUndo += undo ? 1 : 0;
    remove(h, undo);
  });
  ASSERT_TRUE(CNodeParamExecution::RunNetwork(rect, false, false));
  ASSERT_TRUE(CNodeParamExecution::RunNetwork(rect, false, false));
  EXPECT_EQ(CountOfType(*host, 11), groupsBefore + 1);
  EXPECT_GE(withUndo, 1u);
  host->SDK().On<YDFC::SDKOps::DeleteObject>(remove);
}

TEST_F(NodeTest, ErrorsMapToScriptLines) {
  KDObjectHandle n = PlaceNodeWithScript(
      "bad", 0, 0,
      "\tclass Params:\n\t\tthis = Threadle.Node('Bad')\n\t\tout = Threadle.OutPort('Out')\n\tdef RunNode(self):\n"
      "\t\tx = 1\n\t\tself.Params.out.value = x / 0\n");
  ASSERT_TRUE(n);
  CNodeDataAccessorContext scope;
  Controller::CGraphExecutor executor(Controller::kExecute, n);
  CNodeParamExecution node(n);
  node.ResetTraversal();
  node.Traverse(executor);
  executor.FinishProgram();
  // The failing line is the script's sixth line: the report counts the lines
  // of the node's own script, not of the program.
  Data::CPyExecuteScript run;
  run.Execute(executor.GetProgramText());
  ASSERT_FALSE(run.GetErrorText().IsEmpty());
  TXString message;
  std::vector<Data::SExceptLine> lines;
  ParseTracebackText(run.GetErrorText(), message, lines);
  EXPECT_EQ(S(message), "ZeroDivisionError: division by zero");
  Data::SScriptCodeMap& map = executor.GetCodeMap();
  std::vector<KDObjectHandle> nodes;
  const std::string report = S(BuildExceptionReport(map, lines, nodes));
  EXPECT_NE(report.find("Line: 6\n  self.Params.out.value = x / 0"), std::string::npos) << report;
  EXPECT_EQ(report.rfind("File: none", 0), 0u) << report;
  ASSERT_FALSE(nodes.empty());
  EXPECT_EQ(nodes[0], n);

  // The select button selects the failing node alone and has the host's
  // fitview command zoom to it; closing the dialog leaves both alone.
  Session("rect other 9000 9000 9100 9100");
  KDObjectHandle other = Labelled("other");
  ASSERT_TRUE(other);
  for (const bool select : {false, true}) {
    gSDK->DeselectAllObjects();
    gSDK->SetObjectSelected(other, true);
    sessionOutput.clear();
    Session(std::string("dialog-script for ThreadleException ") + (select ? "ok" : "cancel"));
    ShowExceptionReport(map, message, lines);
    EXPECT_EQ(YDFC::YDObjects::YDObject::IsSelected(n), select);
    EXPECT_EQ(YDFC::YDObjects::YDObject::IsSelected(other), !select);
    sessionOutput.clear();
    Session("view-fit");
    EXPECT_EQ(sessionOutput.find("view fitted by the fitview command 1 times") != std::string::npos, select)
        << sessionOutput;
  }
}

// The report of a hand-made code map: class code counts the lines of the
// node's script, call code those of the program; a new file's header follows
// the entry before it directly; a last line without a line end has no number.
TEST_F(NodeTest, ExceptionReportEntriesByRangeAndFile) {
  Data::SScriptCodeMap map;
  map.programText = TXString("l1\nl2\n  l3 \nl4");
  KDObjectHandle a = reinterpret_cast<KDObjectHandle>(uintptr_t(0x10));
  KDObjectHandle b = reinterpret_cast<KDObjectHandle>(uintptr_t(0x20));
  map.AddNodeCodeRange(3, 7, 0, a);    // program lines 2 and 3
  map.AddNodeCodeRange(3, 4, 1, b);    // program line 2, as call code
  map.AddNodeCodeRange(12, 13, 1, b);  // the last line: no number
  auto line = [](const char* file, int64_t number, const char* function) {
    Data::SExceptLine l;
    l.file = file;
    l.lineNumber = number;
    l.function = function;
    return l;
  };
  std::vector<KDObjectHandle> nodes;
  const std::string report = S(BuildExceptionReport(
      map, {line("<STRING>", 3, " in f"), line("b.py", 2, "none"), line("b.py", 4, "none")}, nodes));
  EXPECT_EQ(report,
            "File: none\nFunction:  in f    Line: 2\n  l3"
            "File: b.py\nFunction: none    Line: 1\n  l2"
            "\nFunction: none    Line: 2\n  l2")
      << report;
  EXPECT_EQ(nodes, (std::vector<KDObjectHandle>{a, a, b}));
  EXPECT_EQ(map.ranges[2].startLine, -1);
  // No line that lies in a range: no report at all.
  nodes.clear();
  EXPECT_TRUE(BuildExceptionReport(map, {line("x", 4, "none"), line("x", 0, "none")}, nodes).IsEmpty());
  EXPECT_TRUE(nodes.empty());
}

TEST_F(NodeTest, WiresByCursorEvents) {
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  KDObjectHandle rect = PlaceNode("rect", 4000, 0, "Rectangle.py");
  YDFC::Math::YDPoint2D input;
  {
    CNodeDataAccessorContext scope;
    input = CNodeParam(rect).GetInputPortPoint(0);
  }
  Session("tool-current " + std::to_string(input.x) + " " + std::to_string(input.y));
  Session("cursor-event number 36");
  Session("cursor-event number 37 511");
  {
    CNodeDataAccessorContext scope;
    CNodeParam source(number), target(rect);
    ASSERT_EQ(source.GetOutputPorts()[0].links.size(), 1u);
    EXPECT_EQ(source.GetOutputPorts()[0].links[0].targetNodeID, target.GetNodeID());
    ASSERT_EQ(target.GetInputPorts()[0].links.size(), 1u);
    EXPECT_EQ(target.GetInputPorts()[0].links[0].sourceNodeID, source.GetNodeID());
  }
  // Dropping the wire's end (wire 0: low byte 1) where no port is removes it
  // from both nodes.
  Session("tool-current -5000 -5000");
  Session("cursor-event number 36");
  Session("cursor-event number 37 257");
  CNodeDataAccessorContext scope;
  EXPECT_TRUE(CNodeParam(number).GetOutputPorts()[0].links.empty());
  EXPECT_TRUE(CNodeParam(rect).GetInputPorts()[0].links.empty());
}

// The drawing gives the node one control point per output port, at the
// port, and one per wire, at its end, in port order: a node with two
// outputs carrying two wires and one has 0x1FF, 0x101, 0x102, 0x2FF and
// 0x201 at indices 0 to 4.
TEST_F(NodeTest, PortsAndWireEndsGetControlPoints) {
  KDObjectHandle source = PlaceNodeWithScript(
      "source", 0, 0,
      "\tclass Params:\n\t\tthis = Threadle.Node('Split')\n\t\ta = Threadle.OutPort('A')\n"
      "\t\tb = Threadle.OutPort('B')\n\tdef RunNode(self):\n\t\tpass\n");
  KDObjectHandle first = PlaceNode("first", 4000, 0, "Print.py");
  KDObjectHandle second = PlaceNode("second", 4000, 3000, "Print.py");
  {
    CNodeDataAccessorContext scope;
    ASSERT_EQ(CNodeParam(source).GetOutputPorts().size(), 2u);
    ASSERT_TRUE(Controller::ConnectPorts(source, 0, first, 0));
    ASSERT_TRUE(Controller::ConnectPorts(source, 0, second, 0));
    ASSERT_TRUE(Controller::ConnectPorts(source, 1, first, 0));
  }
  Session("recalc source");
  sessionOutput.clear();
  Session("control-points source");
  std::vector<YDFC::Math::YDPoint2D> expected;
  {
    CNodeDataAccessorContext scope;
    CNodeParam view(source);
    YDFC::Math::YDTransformMatrix m;
    view.GetEntityMatrix(m);
    const auto end = [&](KDObjectHandle target) {
      CNodeParam t(target);
      return m.InverseTransformPoint2D(t.GetInputPortPoint(0));
    };
    expected = {view.GetOutputPortLocalPoint(0), end(first), end(second), view.GetOutputPortLocalPoint(1), end(first)};
  }
  const int ids[] = {0x1FF, 0x101, 0x102, 0x2FF, 0x201};
  std::istringstream lines(sessionOutput);
  std::string line;
  size_t n = 0;
  while (std::getline(lines, line)) {
    size_t index = 0;
    int id = 0;
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "control point %zu id %d at (%lf,%lf,%lf)", &index, &id, &x, &y, &z), 5) << line;
    ASSERT_LT(n, 5u) << sessionOutput;
    EXPECT_EQ(index, n);
    EXPECT_EQ(id, ids[n]) << n;
    EXPECT_NEAR(x, expected[n].x, 1e-3) << n;
    EXPECT_NEAR(y, expected[n].y, 1e-3) << n;
    EXPECT_EQ(line.find("hidden"), std::string::npos) << line;
    ++n;
  }
  EXPECT_EQ(n, 5u) << sessionOutput;
}

// The low byte of a wire's identifier names it, so a port's wires past the
// 254th get no control point (theirs would be the port's own or the next
// port's); and the host counts control points in 16 bits, so no more than
// that many are made.
TEST_F(NodeTest, ControlPointsStopWhereTheirIdentifiersAndCountEnd) {
  struct Case {
    size_t ports, wires, points;
  };
  for (const Case& c : {Case{1, 255, 255}, Case{129, 254, 32767}}) {
    std::string script = "\tclass Params:\n\t\tthis = Threadle.Node('Fan')\n";
    for (size_t p = 0; p < c.ports; ++p) script += "\t\to" + std::to_string(p) + " = Threadle.OutPort('O')\n";
    script += "\tdef RunNode(self):\n\t\tpass\n";
    const std::string label = "fan" + std::to_string(c.ports);
    KDObjectHandle fan = PlaceNodeWithScript(label, 0, 0, script);
    {
      CNodeDataAccessorContext scope;
      CNodeParam node(fan);
      const int32_t target = node.GetNodeID();
      ASSERT_EQ(node.GetOutputPorts().size(), c.ports);
      // Wire k goes into input k of the fan itself, which has no inputs: its
      // end is put where that input would sit all the same, so each wire
      // ends at a height of its own.
      for (auto& port : node.GetOutputPorts())
        for (size_t k = 0; k < c.wires; ++k) port.links.push_back({target, int32_t(k), 100.0 + double(k), 50.0});
      node.SaveDataPorts();
    }
    Session("recalc " + label);
    double H = 0, pitch = 0;
    {
      CNodeDataAccessorContext scope;
      CNodeParam node(fan);
      H = node.GetHeight();
      pitch = node.GetRowPitch();
    }
    ASSERT_GT(pitch, 0);
    sessionOutput.clear();
    Session("control-points " + label);
    std::istringstream lines(sessionOutput);
    std::string line;
    std::set<int> ids;
    size_t n = 0;
    while (std::getline(lines, line)) {
      size_t index = 0;
      int id = 0;
      double x = 0, y = 0, z = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "control point %zu id %d at (%lf,%lf,%lf)", &index, &id, &x, &y, &z), 5) << line;
      EXPECT_EQ(index, n);
      EXPECT_TRUE(ids.insert(id).second) << "identifier " << id << " twice";
      if ((id & 0xFF) != 0xFF) {
        EXPECT_NEAR(x, 0, 1e-6) << id;
        // The listing shows six significant digits.
        const double expected = H - ((id & 0xFF) - 1 + 0.5) * pitch;
        EXPECT_NEAR(y, expected, 1e-5 * std::max(1.0, std::fabs(expected))) << id;
      }
      ++n;
    }
    EXPECT_EQ(n, c.points) << c.ports;
  }
}

// A wire whose target names no node any more (a stored port list that
// outlived its target) is no longer drawn nor offered as a control point at
// the source's next regeneration.
TEST_F(NodeTest, AWireToAVanishedNodeGoesAtTheNextRegeneration) {
  KDObjectHandle source = PlaceNode("source", 0, 0, "Number.py");
  KDObjectHandle first = PlaceNode("first", 4000, 0, "Print.py");
  KDObjectHandle second = PlaceNode("second", 4000, 3000, "Print.py");
  {
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(Controller::ConnectPorts(source, 0, first, 0));
    ASSERT_TRUE(Controller::ConnectPorts(source, 0, second, 0));
  }
  Session("recalc source");
  sessionOutput.clear();
  Session("control-points source");
  EXPECT_NE(sessionOutput.find("id 258 "), std::string::npos) << sessionOutput;  // 0x102: the second wire
  {
    CNodeDataAccessorContext scope;
    CNodeParam view(source);
    view.GetOutputPorts()[0].links[0].targetNodeID = 99999;
    view.SaveDataPorts();
  }
  Session("recalc source");
  sessionOutput.clear();
  Session("control-points source");
  // The port and the one wire left (to the second node), which is now 0x101.
  std::istringstream lines(sessionOutput);
  std::vector<int> ids;
  for (std::string line; std::getline(lines, line);) {
    size_t index = 0;
    int id = 0;
    if (std::sscanf(line.c_str(), "control point %zu id %d", &index, &id) == 2) ids.push_back(id);
  }
  EXPECT_EQ(ids, (std::vector<int>{0x1FF, 0x101})) << sessionOutput;
  CNodeDataAccessorContext scope;
  CNodeParam view(source);
  YDFC::Math::YDTransformMatrix m;
  view.GetEntityMatrix(m);
  const auto end = m.InverseTransformPoint2D(CNodeParam(second).GetInputPortPoint(0));
  std::istringstream again(sessionOutput);
  std::string line;
  std::getline(again, line);
  std::getline(again, line);
  double x = 0, y = 0, z = 0;
  size_t index = 0;
  int id = 0;
  ASSERT_EQ(std::sscanf(line.c_str(), "control point %zu id %d at (%lf,%lf,%lf)", &index, &id, &x, &y, &z), 5) << line;
  EXPECT_NEAR(x, end.x, 1e-3);
  EXPECT_NEAR(y, end.y, 1e-3);
}

// The host gets the node's proxy geometry: one group without fill that a
// redraw replaces, the node's first member, holding copies of the input
// rings, then the body itself (put into the node's first member) with its
// copy, then copies of the output rings. Each input is drawn as a white disc
// without pen under a black ring, with a locus marked for the host at the
// port.
TEST_F(NodeTest, TheNodeHandsItsOutlineAndMarksItsInputs) {
  KDObjectHandle n = PlaceNode("add", 0, 0, "Add.py");
  ASSERT_TRUE(n);
  Session("recalc add");
  ydhost::Document& doc = host->Doc();
  const ydhost::ObjectId node = ydhost::Document::IdOf(n);
  std::vector<const ydhost::Object*> outlines;
  for (ydhost::ObjectId id : doc.ListOf(node, ydhost::ListKind::Members))
    if (const ydhost::Object* o = doc.Find(id); o && o->type == ydhost::kGroupNode) outlines.push_back(o);
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(doc.FirstOf(node, ydhost::ListKind::Members), outlines[0]->id);
  std::vector<int16_t> kinds;
  for (ydhost::ObjectId id : doc.ListOf(outlines[0]->id, ydhost::ListKind::Members)) kinds.push_back(doc.Find(id)->type);
  EXPECT_EQ(kinds, (std::vector<int16_t>{ydhost::kOvalNode, ydhost::kOvalNode, ydhost::kPolygonNode,
                                         ydhost::kPolygonNode, ydhost::kOvalNode}));
  // The body is the closed polygon of four arc corners.
  const auto members = doc.ListOf(outlines[0]->id, ydhost::ListKind::Members);
  EXPECT_EQ(gSDK->GetVertexCount(ydhost::Document::HandleOf(members[2])), 4);
  EXPECT_EQ(gSDK->GetFillPattern(ydhost::Document::HandleOf(outlines[0]->id)), 0);
  EXPECT_EQ(gSDK->GetObjectByteAttr(ydhost::Document::HandleOf(outlines[0]->id)), 0);
  // Each ring, of the two inputs and of the output, lies over a disc of its
  // own size, with a locus of its own.
  std::vector<WorldRect> discs, rings;
  size_t marked = 0;
  for (ydhost::ObjectId id : doc.ListOf(node, ydhost::ListKind::Members)) {
    const ydhost::Object* o = doc.Find(id);
    const KDObjectHandle h = ydhost::Document::HandleOf(id);
    WorldRect box{};
    if (o->type == ydhost::kOvalNode) gSDK->GetObjectBounds(h, box);
    if (o->type == ydhost::kOvalNode && o->attrs.fillPattern == 1 && o->attrs.lineType == 0) discs.push_back(box);
    if (o->type == ydhost::kOvalNode && o->attrs.fillPattern == 0 && o->attrs.lineType == 2) rings.push_back(box);
    if (o->type != ydhost::kLocusNode) continue;
    TaggedValueRecord shown, second;
    ASSERT_TRUE(gSDK->GetObjectProperty(h, 1400, &shown));
    ASSERT_TRUE(gSDK->GetObjectProperty(h, 1401, &second));
    EXPECT_EQ(shown.type, kTaggedBool);
    if (shown.value[0] == 1 && second.value[0] == 0) ++marked;
  }
  ASSERT_EQ(rings.size(), 3u);
  for (const WorldRect& ring : rings) {
    const bool under = std::any_of(discs.begin(), discs.end(), [&ring](const WorldRect& d) {
      return d.left == ring.left && d.right == ring.right && d.top == ring.top && d.bottom == ring.bottom;
    });
    EXPECT_TRUE(under) << ring.left << "," << ring.top;
  }
  EXPECT_EQ(marked, 3u);
  // A wire and the ring at its end join the outline of the source, with a
  // pen and without fill.
  KDObjectHandle number = PlaceNode("number", -4000, 0, "Number.py");
  {
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(Controller::ConnectPorts(number, 0, n, 0));
  }
  Session("recalc number");
  const ydhost::ObjectId source = ydhost::Document::IdOf(number);
  std::vector<const ydhost::Object*> sourceOutlines;
  for (ydhost::ObjectId id : doc.ListOf(source, ydhost::ListKind::Members))
    if (const ydhost::Object* o = doc.Find(id); o && o->type == ydhost::kGroupNode) sourceOutlines.push_back(o);
  ASSERT_EQ(sourceOutlines.size(), 1u);
  kinds.clear();
  for (ydhost::ObjectId id : doc.ListOf(sourceOutlines[0]->id, ydhost::ListKind::Members))
    kinds.push_back(doc.Find(id)->type);
  // The body and its copy, the wire (an open polygon), the ring at its end,
  // the output's ring.
  EXPECT_EQ(kinds, (std::vector<int16_t>{ydhost::kPolygonNode, ydhost::kPolygonNode, ydhost::kPolygonNode,
                                         ydhost::kOvalNode, ydhost::kOvalNode}));
  for (ydhost::ObjectId id : doc.ListOf(source, ydhost::ListKind::Members)) {
    const ydhost::Object* o = doc.Find(id);
    if (o->type != ydhost::kPolygonNode || o->closed) continue;
    EXPECT_EQ(o->attrs.fillPattern, 0);
    EXPECT_GE(gSDK->GetPenPattern(ydhost::Document::HandleOf(id)), 1);
  }
}

// The texts of a node stand where their measures put them: the name above
// the middle by half its height, the title below it by half the height it
// has at full size; input labels half the layer's scale beyond the marker,
// their underscores shown as blanks.
TEST_F(NodeTest, TextsStandByTheirMeasures) {
  JD_SetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), 100);
  std::string script = ReadFile(std::string(YD_RESOURCE_DIR) + "/Threadle/Library/Add.py");
  const size_t port = script.find("Threadle.InPort(\"B\"");
  ASSERT_NE(port, std::string::npos);
  script.replace(port, std::string("Threadle.InPort(\"B\"").size(), "Threadle.InPort(\"second_number\"");
  KDObjectHandle node = PlaceNodeWithScript("add", 0, 0, script);
  ASSERT_TRUE(node);
  YDFC::YDObjects::YDParametricObj(node).SetParamTextValue(TXString("NodeName"), TXString("my sum"));
  Session("recalc add");
  const double b = gSDK->PageToWorldLength(0.3936);
  double h = 0;
  std::vector<YDFC::Math::YDPoint2D> inputs;
  {
    CNodeDataAccessorContext scope;
    CNodeParam view(node);
    h = view.GetParamReal(TXString("NodeHeight"));
    inputs = {view.GetInputPortLocalPoint(0), view.GetInputPortLocalPoint(1)};
  }
  ydhost::Document& doc = host->Doc();
  std::map<std::string, WorldPt> origins;
  for (ydhost::ObjectId id : doc.ListOf(ydhost::Document::IdOf(node), ydhost::ListKind::Members)) {
    const ydhost::Object* o = doc.Find(id);
    if (!o || o->type != ydhost::kTextNode || !o->text) continue;
    const std::string text = ydhost::ToUtf8(o->text->chars);
    WorldPt at{};
    at.x = o->location.x;
    at.y = o->location.y;
    origins[text] = at;
    EXPECT_EQ(o->attrs.fillPattern, 0) << text;
  }
  auto measured = [](const std::string& text, double size) {
    KDObjectHandle t = JD_CreateText(gHostCallBack, TXString(text.c_str()), WorldPt{}, false, 0);
    JD_SetTextSize(gHostCallBack, t, 0, int32_t(text.size()), size);
    JD_SetTextJustification(gHostCallBack, t, 2);
    JD_SetTextVerticalAlignment(gHostCallBack, t, 3);
    WorldRect box{};
    gSDK->GetObjectBounds(t, box);
    gSDK->DeleteObject(t, false);
    return std::fabs(box.top - box.bottom);
  };
  ASSERT_TRUE(origins.count("my sum"));
  ASSERT_TRUE(origins.count("Add"));
  EXPECT_NEAR(origins["my sum"].y, h / 2 + measured("my sum", 0.3 * b) / 2, 1e-9);
  EXPECT_NEAR(origins["Add"].y, h / 2 - measured("Add", 0.3 * b) / 2, 1e-9);
  ASSERT_TRUE(origins.count("second number")) << "the underscore is shown as a blank";
  EXPECT_NEAR(origins["second number"].x, inputs[1].x + 0.5 * 100 + 0.15 * b, 1e-9);
  EXPECT_NEAR(origins["second number"].y, inputs[1].y, 1e-9);
}

// After the layer's scale changed the node is measured anew and its place
// scales with its size, so a network keeps its layout; the mark of the
// change is cleared.
TEST_F(NodeTest, AScaleChangeScalesTheNodesSizeAndPlace) {
  KDObjectHandle node = PlaceNode("number", 3000, 2000, "Number.py");
  double w0 = 0, h0 = 0;
  TransformMatrix m0{};
  {
    CNodeDataAccessorContext scope;
    YDFC::YDObjects::YDParametricObj param(node);
    w0 = param.GetParamReal(TXString("NodeWidth"));
    h0 = param.GetParamReal(TXString("NodeHeight"));
    JD_GetEntityMatrix(gHostCallBack, node, &m0);
  }
  ASSERT_GT(w0, 0);
  ASSERT_GT(h0, 0);
  JD_SetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), 2);
  Session("recalc number");
  CNodeDataAccessorContext scope;
  YDFC::YDObjects::YDParametricObj param(node);
  const double w1 = param.GetParamReal(TXString("NodeWidth")), h1 = param.GetParamReal(TXString("NodeHeight"));
  // Every length of the drawn node follows the base length, the host's
  // page-length conversion at the layer's scale (at 1:1 too).
  const double grown = 2;
  EXPECT_NEAR(w1, grown * w0, 1e-9 * w0);
  EXPECT_NEAR(h1, grown * h0, 1e-9 * h0);
  TransformMatrix m1{};
  JD_GetEntityMatrix(gHostCallBack, node, &m1);
  EXPECT_NEAR(m1.mat[3][0], m0.mat[3][0] * w1 / w0, 1e-6);
  EXPECT_NEAR(m1.mat[3][1], m0.mat[3][1] * h1 / h0, 1e-6);
  EXPECT_NEAR(m1.mat[3][0], grown * m0.mat[3][0], 1e-6);
  EXPECT_FALSE(param.GetParamBool(TXString("__ScaleChanged")));
  EXPECT_NEAR(param.GetParamReal(TXString("__CurrentScale")), 2, 1e-12);
}

// While a wire end is dragged (code 38) the tool preview shows the wire from
// the output port to the cursor (corner, two bezier vertices at a third and
// two thirds of the way, a corner short of the cursor by the marker radius)
// and a circle at the cursor, and the dragged control point follows the
// cursor; the drop clears the preview.
TEST_F(NodeTest, ADraggedWireIsPreviewedToTheCursor) {
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  YDFC::Math::YDPoint2D start;
  double b = 0;
  {
    CNodeDataAccessorContext scope;
    CNodeParam view(number);
    start = view.GetOutputPortPoint(0);
    b = Controller::CNodeParamRegeneration(number).GetBaseUnit();  // the drawing's base
  }
  const double ex = start.x + 900, ey = start.y - 600, r = 0.15 * b;
  Session("tool-current " + std::to_string(ex) + " " + std::to_string(ey));
  Session("cursor-event number 36");
  auto& feedback = ydhost::ToolState::Of(*host).feedback;
  const size_t before = feedback.size();
  const size_t planes = host->Log().Count("ISDK::SetPlanarRef");
  Session("cursor-event number 38 511");
  // Both preview polylines are put on the screen plane.
  EXPECT_EQ(host->Log().Count("ISDK::SetPlanarRef"), planes + 2);
  std::vector<const ydhost::Object*> shown;
  for (size_t i = before; i < feedback.size(); ++i)
    if (feedback[i].object) shown.push_back(host->Doc().Get(feedback[i].object));
  ASSERT_EQ(shown.size(), 2u);
  ASSERT_NE(shown[0], nullptr);
  struct V {
    double x, y;
    int16_t type;
  };
  const V wire[] = {{start.x, start.y, 0},
                    {start.x + 900 * 0.33, start.y, 1},
                    {start.x + 900 * 0.67, ey, 1},
                    {ex - r, ey, 0}};
  ASSERT_EQ(shown[0]->verts.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(shown[0]->verts[i].pt.x, wire[i].x, 1e-6) << i;
    EXPECT_NEAR(shown[0]->verts[i].pt.y, wire[i].y, 1e-6) << i;
    EXPECT_EQ(shown[0]->verts[i].type, wire[i].type) << i;
  }
  ASSERT_NE(shown[1], nullptr);
  ASSERT_EQ(shown[1]->verts.size(), 4u);
  for (const ydhost::Vertex& v : shown[1]->verts) {
    EXPECT_NEAR(std::hypot(v.pt.x - ex, v.pt.y - ey), std::sqrt(2.0) * r, 1e-6);
    EXPECT_NEAR(v.radius, r, 1e-9);
  }
  // The port's control point (index 0) went with the cursor.
  sessionOutput.clear();
  Session("control-points number");
  const size_t at = sessionOutput.find("control point 0 id 511 at (");
  ASSERT_NE(at, std::string::npos) << sessionOutput;
  double px = 0, py = 0;
  ASSERT_EQ(std::sscanf(sessionOutput.c_str() + at, "control point 0 id 511 at (%lf,%lf", &px, &py), 2);
  {
    CNodeDataAccessorContext scope;
    YDFC::Math::YDTransformMatrix m;
    CNodeParam(number).GetEntityMatrix(m);
    const auto local = m.InverseTransformPoint2D(YDFC::Math::YDPoint2D(ex, ey));
    EXPECT_NEAR(px, local.x, 1e-3);
    EXPECT_NEAR(py, local.y, 1e-3);
  }
  const size_t ends = host->Log().Count("ISDK::EndUndoEvent");
  const size_t finishes = host->Log().Count("ISDK::FinishUndoEvent");
  const size_t dropped = feedback.size();
  Session("cursor-event number 37 511");
  // The drop lets go of the kept polylines, empties the preview and closes
  // the edit's undo event; the edit's finish then closes nothing more.
  std::vector<std::string> ops;
  for (size_t i = dropped; i < feedback.size(); ++i) ops.push_back(feedback[i].op);
  const std::vector<std::string> ending{"feedback clear type 21 0", "feedback clear type 21 1", "feedback clear"};
  EXPECT_NE(std::search(ops.begin(), ops.end(), ending.begin(), ending.end()), ops.end());
  EXPECT_EQ(host->Log().Count("ISDK::EndUndoEvent"), ends + 1);
  Session("cursor-event number 40");
  EXPECT_EQ(host->Log().Count("ISDK::EndUndoEvent"), ends + 1);
  EXPECT_EQ(host->Log().Count("ISDK::FinishUndoEvent"), finishes);
  // An edit that ends without a drop is closed by its finish.
  Session("cursor-event number 36");
  Session("cursor-event number 40");
  EXPECT_EQ(host->Log().Count("ISDK::FinishUndoEvent"), finishes + 1);
  EXPECT_EQ(host->Log().Count("ISDK::EndUndoEvent"), ends + 1);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// After a node was moved its wires end where its ports now stand: the
// wire into it (kept on its source) and the wire out of it.
TEST_F(NodeTest, WireEndsFollowAMovedNode) {
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  KDObjectHandle add = PlaceNode("add", 4000, 0, "Add.py");
  KDObjectHandle sum = PlaceNode("sum", 8000, 0, "Add.py");
  {
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(Controller::ConnectPorts(number, 0, add, 1));
    ASSERT_TRUE(Controller::ConnectPorts(add, 0, sum, 0));
  }
  TransformMatrix m{};
  JD_GetEntityMatrix(gHostCallBack, add, &m);
  m.mat[3][0] += 700;
  m.mat[3][1] -= 300;
  JD_SetEntityMatrix(gHostCallBack, add, m);
  {
    CNodeDataAccessorContext scope;
    Controller::CNodeParamRegeneration(add).ReattachWireEnds();
  }
  // Read back from what the nodes stored.
  CNodeDataAccessorContext scope;
  // Each wire's end, in its source's frame, at the input it leads to.
  const struct {
    KDObjectHandle from, to;
    size_t input;
  } wires[] = {{number, add, 1}, {add, sum, 0}};
  for (const auto& wire : wires) {
    CNodeParam source(wire.from), target(wire.to);
    YDFC::Math::YDTransformMatrix own;
    source.GetEntityMatrix(own);
    const auto local = own.InverseTransformPoint2D(target.GetInputPortPoint(wire.input));
    ASSERT_EQ(source.GetOutputPorts()[0].links.size(), 1u);
    EXPECT_NEAR(source.GetOutputPorts()[0].links[0].endX, local.x, 1e-9) << wire.input;
    EXPECT_NEAR(source.GetOutputPorts()[0].links[0].endY, local.y, 1e-9) << wire.input;
  }
}

// Dragging a plain node previews it where it lands: its body moved by the
// drag, a circle at its output, and its wire from there to the input of the
// node that stays; the host hears -8.
TEST_F(NodeTest, ADraggedNodeIsPreviewedWhereItLands) {
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  KDObjectHandle rect = PlaceNode("rect", 4000, 0, "Rectangle.py");
  YDFC::Math::YDPoint2D origin, output, input;
  double w = 0, h = 0, r = 0;
  {
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(Controller::ConnectPorts(number, 0, rect, 0));
    CNodeParam view(number);
    YDFC::Math::YDTransformMatrix m;
    view.GetEntityMatrix(m);
    origin = m.TransformPoint2D(YDFC::Math::YDPoint2D(0, 0));
    output = view.GetOutputPortLocalPoint(0);
    input = CNodeParam(rect).GetInputPortPoint(0);
    w = view.GetParamReal(TXString("NodeWidth"));
    h = view.GetParamReal(TXString("NodeHeight"));
    r = 0.15 * Controller::CNodeParamRegeneration(number).GetBaseUnit();
  }
  ASSERT_GT(w, 0);
  sessionOutput.clear();
  const size_t planes = host->Log().Count("ISDK::SetPlanarRef");
  Session("drag number 100 100 600 400");
  // Every preview polyline is on the screen plane before it is filled.
  EXPECT_GE(host->Log().Count("ISDK::SetPlanarRef"), planes + 4);
  std::istringstream lines(sessionOutput);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line.rfind("drag number: -8, ", 0), 0u) << sessionOutput;
  // Each feedback line: its op, then the vertices its object showed.
  std::vector<std::vector<std::pair<double, double>>> shown;
  while (std::getline(lines, line)) {
    if (line.rfind("  feedback 21 ", 0) != 0) continue;
    shown.emplace_back();
    for (size_t at = line.find('('); at != std::string::npos; at = line.find('(', at + 1)) {
      double x = 0, y = 0;
      if (std::sscanf(line.c_str() + at, "(%lf,%lf)", &x, &y) == 2) shown.back().emplace_back(x, y);
    }
  }
  ASSERT_EQ(shown.size(), 4u) << sessionOutput;  // body, output circle, wire, end circle
  // The drag prints its vertices to three decimals.
  const double qx = origin.x + 500, qy = origin.y + 300;
  ASSERT_EQ(shown[0].size(), 4u);
  EXPECT_NEAR(shown[0][0].first, qx, 1e-3);
  EXPECT_NEAR(shown[0][0].second, qy, 1e-3);
  EXPECT_NEAR(shown[0][2].first, qx + w, 1e-3);
  EXPECT_NEAR(shown[0][2].second, qy + h, 1e-3);
  ASSERT_EQ(shown[2].size(), 4u);
  EXPECT_NEAR(shown[2][0].first, output.x + qx, 1e-3);
  EXPECT_NEAR(shown[2][0].second, output.y + qy, 1e-3);
  EXPECT_NEAR(shown[2][3].first, input.x - r, 1e-3);
  EXPECT_NEAR(shown[2][3].second, input.y, 1e-3);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

TEST_F(NodeTest, ContextMenuPerNodeKind) {
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  PlaceNode("rect", 4000, 0, "Rectangle.py");
  Session("select none");
  sessionOutput.clear();
  Session("context-menu number");
  EXPECT_EQ(sessionOutput,
            "menu item 0 \"Run\" (RunThreadleScript)\nmenu item 1 \"Save as Python Script\" (SaveThreadlePython)\n"
            "menu item 2 \"Wrap Network\" (WrapThreadleScript)\n");
  {
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(Controller::ConnectPorts(number, 0, Labelled("rect"), 0));
  }
  Session("select number");
  sessionOutput.clear();
  Session("context-menu number");
  EXPECT_EQ(sessionOutput,
            "menu item 0 \"Edit Script\" (EditScript)\nmenu item 1 \"Run\" (RunThreadleScript)\n"
            "menu item 2 \"Select Network\" (SelectThreadleNetwork)\n"
            "menu item 3 \"Save as Python Script\" (SaveThreadlePython)\nmenu item 4 \"Wrap Network\" (WrapThreadleScript)\n");
  Session("context-menu number 2");
  EXPECT_TRUE(YDFC::YDObjects::YDObject::IsSelected(Labelled("rect")));

  // The host's ids, not the items' places, name the chosen command: a host
  // that numbers its items from 200 on gets Select Network for id 202; the
  // place 2 and the id of an item not offered choose nothing.
  const auto* previous = host->SDK().Get<YDFC::SDKOps::AddContextMenuItem_2>();
  ASSERT_TRUE(previous);
  auto before = *previous;
  host->SDK().On<YDFC::SDKOps::AddContextMenuItem_2>(
      [before](void* menu, const TXString& text, const TXString& command, const TXString& extra) {
        // The node's items come with an empty third text.
        EXPECT_TRUE(extra.IsEmpty());
        return int16_t(before(menu, text, command, extra) + 200);
      });
  int menu = 0;
  auto choose = [&](int64_t id) {
    gSDK->DeselectAllObjects();
    gSDK->SetObjectSelected(number, true);
    Session("context-menu number");
    Yardlow::Extension::ObjectContextMenuEvent run(46, number);
    run.fContextMenu = &menu;
    run.fReserved = id;
    ydhost::Extensions::Of(*host).SendParametric(number, run);
    return YDFC::YDObjects::YDObject::IsSelected(Labelled("rect"));
  };
  EXPECT_FALSE(choose(2));
  EXPECT_FALSE(choose(9999));
  EXPECT_TRUE(choose(202));
}

TEST_F(NodeTest, DocumentTextStaysData) {
  // A text control whose value holds quotes, a line break and code.
  KDObjectHandle n = PlaceNodeWithScript(
      "echo", 0, 0,
      "\tclass Params:\n\t\tthis = Threadle.Node('Echo', linksObjects=False)\n\t\ttext = Threadle.OIPText('Text', '')\n"
      "\tdef RunNode(self):\n\t\tprint(repr(self.Params.text.value))\n");
  const TXString evil("\" + str(__import__('os').getpid()) + \"\\\nraise SystemExit\n");
  {
    CNodeDataAccessorContext scope;
    CNodeParam node(n);
    ASSERT_EQ(node.GetControls().size(), 1u);
    node.SetControlValue(0, YDVariant(evil));
  }
  CNodeDataAccessorContext scope;
  Controller::CGraphExecutor executor(Controller::kExecute, n);
  CNodeParamExecution node(n);
  node.ResetTraversal();
  node.Traverse(executor);
  executor.FinishProgram();
  Data::CPyExecuteScript run;
  run.Execute(executor.GetProgramText());
  EXPECT_TRUE(run.GetErrorText().IsEmpty()) << S(run.GetErrorText());
  const std::string printed = S(run.GetOutputText());
  EXPECT_EQ(printed, "'\" + str(__import__(\\'os\\').getpid()) + \"\\\\\\nraise SystemExit\\n'\n");
}

TEST_F(NodeTest, SystemExitEndsOnlyTheProgram) {
  Data::CPyExecuteScript run;
  run.Execute(TXString("print('before')\nraise SystemExit(3)\nprint('after')\n"));
  EXPECT_EQ(S(run.GetOutputText()), "before\n");
  EXPECT_TRUE(run.GetErrorText().IsEmpty());
  Data::CPyExecuteScript warn;
  warn.Execute(TXString("import warnings\nwarnings.warn('careful')\n"));
  EXPECT_TRUE(warn.GetErrorText().IsEmpty()) << S(warn.GetErrorText());
  EXPECT_NE(S(warn.GetOutputText()).find("careful"), std::string::npos);
}

TEST_F(NodeTest, SaveAsPythonScriptWritesTheExportProgram) {
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  const std::string path = testing::TempDir() + "threadle-network.py";
  std::remove(path.c_str());
  Session("choose-file " + path);
  Session("context-menu number 1");
  const std::string written = ReadFile(path);
  EXPECT_NE(written.find("Threadle.execution_mode = Threadle.ExecutionType.Export \n"), std::string::npos);
  CNodeDataAccessorContext scope;
  EXPECT_NE(written.find("class " + S(CNodeParam(number).GetUniqueName()) + ": \n"), std::string::npos) << written;
  std::remove(path.c_str());
  // A name typed without an extension gets the script's one.
  const std::string bare = testing::TempDir() + "threadle-network-bare";
  std::remove((bare + ".py").c_str());
  Session("choose-file " + bare);
  Session("context-menu number 1");
  EXPECT_EQ(ReadFile(bare + ".py"), written);
  std::remove((bare + ".py").c_str());
  std::remove(bare.c_str());
}

TEST_F(NodeTest, ScriptFunctionsThroughTheEngine) {
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  int32_t id = 0;
  {
    CNodeDataAccessorContext scope;
    id = CNodeDataAccessorContext::GetNodeID(number);
  }
  Data::CPyExecuteScript run;
  run.Execute(TXString(("h = ys.Thrdl_GetNodeHandle(" + std::to_string(id) +
                        ")\nprint(h == ys.Thrdl_GetNodeHandle(" + std::to_string(id) +
                        "), h is not None, ys.Thrdl_GetNodeHandle(0))\n"
                        "print(ys.Threadle_LinkObject(None, h), ys.Thrdl_GetValSize(h, 0) == '')\n"
                        "ys.Thrdl_ClearData(3)\n")
                           .c_str()));
  EXPECT_TRUE(run.GetErrorText().IsEmpty()) << S(run.GetErrorText());
  EXPECT_EQ(S(run.GetOutputText()), "True True None\nFalse True\n");
  // An object is linked to a node while the host's object-id lookup is
  // there; without it nothing is linked and the answer is false.
  KDObjectHandle box = PlaceNode("box", 4000, 0, "Rectangle.py");
  const std::string link = "print(ys.Threadle_LinkObject(" + std::to_string(uintptr_t(number)) + ", " +
                           std::to_string(uintptr_t(box)) + "))\n";
  Data::CPyExecuteScript linked;
  linked.Execute(TXString(link.c_str()));
  EXPECT_EQ(S(linked.GetOutputText()), "True\n") << S(linked.GetErrorText());
  // Linked again, the object that bears the name already stays and keeps it.
  const std::string linkedName = Param(number, "LinkedObj");
  ASSERT_FALSE(linkedName.empty());
  Data::CPyExecuteScript again;
  again.Execute(TXString(link.c_str()));
  EXPECT_EQ(S(again.GetOutputText()), "True\n") << S(again.GetErrorText());
  EXPECT_EQ(gSDK->GetNamedObject(TXString(linkedName.c_str())), box);
  EXPECT_EQ(Param(number, "LinkedObj"), linkedName);
  host->RemoveService(IID_IObjectIdLookup);  // the lookup the functions ask for
  Data::CPyExecuteScript unlinked;
  unlinked.Execute(TXString((link + "print(ys.Thrdl_GetNodeHandle(" + std::to_string(id) + "))\n").c_str()));
  EXPECT_EQ(S(unlinked.GetOutputText()), "False\nNone\n") << S(unlinked.GetErrorText());
  // A short argument outside 16 bits is refused, not cut.
  Data::CPyExecuteScript wide;
  wide.Execute(TXString("ys.Thrdl_GetNodeHandle(70000)\n"));
  EXPECT_NE(S(wide.GetErrorText()).find("OverflowError"), std::string::npos);
}

// A node refreshed from a script stores its definition back as it reads it,
// without running its script again: a script changed since keeps the stored
// ports and name. A library node, held by a symbol definition, gives the
// definition its localized name.
TEST_F(NodeTest, RefreshingALibraryNodeNamesItsDefinition) {
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  const std::string localized = Param(number, "NodeLocalizedType");
  const std::string ports = Param(number, "NodeDef_DataPorts");
  ASSERT_FALSE(localized.empty());
  SetNodeScript(number, TXString("\tclass Params:\n\t\tthis = Threadle.Node('Grown', linksObjects=False)\n"
                                 "\t\textra = Threadle.InPort('Extra', 'added later', default=0.0)\n"));
  KDObjectHandle definition = gSDK->CreateSymbolDefinition(TXString("Library Entry"));
  ASSERT_TRUE(definition);
  gSDK->AddObjectToContainer(number, definition);
  ASSERT_EQ(gSDK->GetParentObject(number), definition);
  int32_t id = 0;
  {
    CNodeDataAccessorContext scope;
    id = CNodeDataAccessorContext::GetNodeID(number);
  }
  Data::CPyExecuteScript run;
  run.Execute(TXString(("ys.Thrdl_RefreshNodeDef(ys.Thrdl_GetNodeHandle(" + std::to_string(id) + "))\n").c_str()));
  EXPECT_TRUE(run.GetErrorText().IsEmpty()) << S(run.GetErrorText());
  TXString name;
  gSDK->GetObjectName(definition, name);
  EXPECT_EQ(S(name), localized);
  EXPECT_EQ(Param(number, "NodeDef_DataPorts"), ports);
  EXPECT_EQ(Param(number, "NodeLocalizedType"), localized);
}

// The Python home's entries come first, the user's externals among them,
// then the application's and the user's plug-in folders.
TEST_F(NodeTest, TheSearchPathsEndWithTheApplicationsAndThenTheUsersPlugInFolder) {
  auto folder = [](int32_t kind, bool user) {
    YCOMPtr<Yardlow::Filing::IFolderIdentifier> f =
        QueryHost<Yardlow::Filing::IFolderIdentifier>(IID_IFolderIdentifier);
    TXString path;
    if (f && f->SetBySpecifier(kind, user, TXString()) == 0) f->GetFullPath(path);
    return S(path);
  };
  ASSERT_FALSE(folder(2, false).empty());
  ASSERT_NE(folder(2, false), folder(2, true));
  ASSERT_NE(folder(2, false), folder(3, false));
  // This host ships no Python home: its resolver is asked about the missing
  // "Python35" folder once, and the home entries come first all the same.
  const size_t resolved = host->Log().Count("IPathResolver Resolve");
  Data::CPyExecuteScript run;
  run.SetUpSearchPaths();
  EXPECT_EQ(host->Log().Count("IPathResolver Resolve"), resolved + 1);
  const TXStringArray& paths = run.GetSearchPaths();
  ASSERT_GE(paths.GetSize(), 9u);
  const std::string first = S(paths[0]);
  ASSERT_GE(first.size(), 14u);
  EXPECT_EQ(first.substr(first.size() - 13, 8), "Python35") << first;
  EXPECT_TRUE(first[first.size() - 5] == '/' || first[first.size() - 5] == '\\') << first;
  EXPECT_EQ(first.substr(first.size() - 4), "DLLs") << first;
  // The user's externals lie in the user's standard folder 0.
  ASSERT_FALSE(folder(0, true).empty());
  EXPECT_EQ(S(paths[4]), folder(0, true) + "Python Externals");
  EXPECT_EQ(S(paths[paths.GetSize() - 2]), folder(2, false));
  EXPECT_EQ(S(paths[paths.GetSize() - 1]), folder(2, true));
}

namespace {
std::string U8(const std::u16string& text) { return S(TXString(text.c_str())); }
// The script editor's requests whose text holds the marker.
std::vector<ydhost::ScriptEditorRequestNote> EditorRequestsWith(ydhost::Host& host, const std::string& marker) {
  std::vector<ydhost::ScriptEditorRequestNote> found;
  for (const ydhost::ScriptEditorRequestNote& note : ydhost::ScriptEditorRequests(host))
    if (U8(note.text).find(marker) != std::string::npos) found.push_back(note);
  return found;
}
}  // namespace

// At debug level 2 a network's program goes to the host's script editor
// before it runs, and the text the editor hands back is what runs instead;
// below that level, or with no editor, the program runs as assembled.
TEST_F(NodeTest, AtDebugLevelTwoTheScriptEditorSeesTheProgramAndItsEditRuns) {
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  KDObjectHandle rect = PlaceNode("rect", 4000, 0, "Rectangle.py");
  {
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(Controller::ConnectPorts(number, 0, rect, 0));
  }
  const std::string marker = "Threadle.execution_mode = Threadle.ExecutionType.Execute \n";
  SetThreadleSetting("DebugLevel", TXString("2"));
  ASSERT_TRUE(CNodeParamExecution::RunNetwork(rect, true, false));
  EXPECT_TRUE(ydhost::ScriptEditorRequests(*host).empty());
  ydhost::OfferScriptEditor(*host, true);
  SetThreadleSetting("DebugLevel", TXString("1"));
  ASSERT_TRUE(CNodeParamExecution::RunNetwork(rect, true, false));
  EXPECT_TRUE(EditorRequestsWith(*host, marker).empty());

  SetThreadleSetting("DebugLevel", TXString("2"));
  const size_t groups = CountOfType(*host, 11);
  const size_t loci = CountOfType(*host, ydhost::kLocusNode);
  ydhost::QueueScriptEditorAnswer(*host, true, u"import Threadle \nys.Locus(12.5, 7.25)\n");
  ASSERT_TRUE(CNodeParamExecution::RunNetwork(rect, true, false));
  const auto handed = EditorRequestsWith(*host, marker);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].kind, 2);
  EXPECT_TRUE(handed[0].flag && handed[0].lastFlag && handed[0].otherFieldsZero && handed[0].contextNull);
  EXPECT_EQ(U8(handed[0].sourceName), "Threadle Network");
  EXPECT_EQ(U8(handed[0].text).rfind("import Threadle \nimport math \nimport operator \n", 0), 0u);
  EXPECT_NE(U8(handed[0].text).find("\nclass Rectangle_"), std::string::npos) << U8(handed[0].text);
  // The edited text ran: a locus, and no group of the rectangle's.
  EXPECT_EQ(CountOfType(*host, ydhost::kLocusNode), loci + 1);
  EXPECT_EQ(CountOfType(*host, 11), groups);

  // A node's definition run is handed over the same way.
  ydhost::QueueScriptEditorAnswer(
      *host, true,
      u"import Threadle \nThreadle.execution_mode = Threadle.ExecutionType.NodeDef \n"
      u"class Params:\n\tthis = Threadle.Node(\"Edited\", \"Edited\", \"\", linksObjects=False)\n"
      u"\tvalue = Threadle.OutPort(\"Value\")\n");
  {
    CNodeDataAccessorContext scope;
    CNodeParam(number).GetDefinition().Rebuild();
  }
  const auto definition = EditorRequestsWith(*host, "ExecutionType.NodeDef \n");
  ASSERT_EQ(definition.size(), 1u);
  EXPECT_EQ(U8(definition[0].sourceName), "Threadle Network");
  EXPECT_EQ(Param(number, "NodeType"), "Edited");
  // A refresh keeping the values runs the definition unseen.
  {
    CNodeDataAccessorContext scope;
    CNodeParam(number).GetDefinition().RefreshKeepingValues();
  }
  EXPECT_EQ(EditorRequestsWith(*host, "ExecutionType.NodeDef \n").size(), 1u);
  EXPECT_EQ(Param(number, "NodeType"), "Number");
  SetThreadleSetting("DebugLevel", TXString("0"));
}

// The Edit command of a plain node edits its script one indentation level
// out in the host's script editor; a changed script is stored indented and
// the node's definition and ports follow it. An unchanged edit, or a host
// without the editor, leaves the node as it was.
TEST_F(NodeTest, EditingAPlainNodesScriptInTheScriptEditor) {
  KDObjectHandle n = PlaceNode("add", 0, 0, "Add.py");
  ASSERT_TRUE(n);
  TXString before;
  ASSERT_TRUE(Threadle::GetNodeScript(n, before));
  EXPECT_FALSE(CNodeParamExecution(n).EditScript());
  ydhost::OfferScriptEditor(*host, true);
  ydhost::QueueScriptEditorAnswer(*host, false, u"");
  EXPECT_FALSE(CNodeParamExecution(n).EditScript());
  TXString kept;
  Threadle::GetNodeScript(n, kept);
  EXPECT_EQ(S(kept), S(before));
  ASSERT_EQ(ydhost::ScriptEditorRequests(*host).size(), 1u);
  const ydhost::ScriptEditorRequestNote first = ydhost::ScriptEditorRequests(*host)[0];
  EXPECT_EQ(first.kind, 2);
  EXPECT_EQ(U8(first.sourceName), "Threadle Node");
  TXString unindented = before;
  UnindentScript(unindented);
  EXPECT_EQ(U8(first.text), S(unindented));
  EXPECT_EQ(U8(first.text).rfind("class Params:\n", 0), 0u);

  const std::u16string edited =
      u"class Params:\n\tthis = Threadle.Node(\"Add\", \"Add\", \"The sum of three numbers.\", linksObjects=False)\n"
      u"\ta = Threadle.InPort(\"A\", \"first number\", default=0.0)\n"
      u"\tb = Threadle.InPort(\"B\", \"second number\", default=0.0)\n"
      u"\tc = Threadle.InPort(\"C\", \"third number\", default=0.0)\n"
      u"\tsum = Threadle.OutPort(\"Sum\")\n"
      u"def RunNode(self):\n\tself.Params.sum.value = self.Params.a.value + self.Params.b.value + self.Params.c.value\n";
  ydhost::QueueScriptEditorAnswer(*host, true, edited);
  const size_t undoEvents = host->Log().Count("ISDK::BeginUndoEvent");
  {
    CNodeDataAccessorContext scope;
    CNodeParamExecution(n).EditNode();
  }
  EXPECT_EQ(host->Log().Count("ISDK::BeginUndoEvent"), undoEvents + 1);
  TXString stored;
  Threadle::GetNodeScript(n, stored);
  TXString expected(edited.c_str());
  IndentScript(expected);
  EXPECT_EQ(S(stored), S(expected));
  EXPECT_NE(Param(n, "NodeDef_DataPorts").find("\"name\":\"c\""), std::string::npos) << Param(n, "NodeDef_DataPorts");
  CNodeDataAccessorContext scope;
  EXPECT_EQ(CNodeParam(n).GetInputPorts().size(), 3u);
}

// With the host's script editor the module's folder joins the editor's own
// list of search folders, once, and that list governs: the standard folders
// are not added to the engine.
TEST_F(NodeTest, TheScriptEditorsFolderListGainsTheModulesFolderOnce) {
  ydhost::OfferScriptEditor(*host, true);
  ydhost::ScriptEditorFolders(*host) = {u"/somewhere/else/"};
  Data::CPyExecuteScript run;
  run.Execute(TXString("x = 1\n"));
  EXPECT_TRUE(run.GetErrorText().IsEmpty()) << S(run.GetErrorText());
  const std::string module = S(GetThreadleModuleFolder());
  ASSERT_FALSE(module.empty());
  ASSERT_EQ(ydhost::ScriptEditorFolders(*host).size(), 2u);
  EXPECT_EQ(U8(ydhost::ScriptEditorFolders(*host)[1]), module);
  EXPECT_EQ(run.GetSearchPaths().GetSize(), 0u);
  // Listed already (in another case): not added again.
  std::string upper = module;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  ydhost::ScriptEditorFolders(*host)[1] = std::u16string(upper.begin(), upper.end());
  InstallThreadleModule();
  EXPECT_EQ(ydhost::ScriptEditorFolders(*host).size(), 2u);
}

// The number list of a chart row arrives as a data record: element type 1,
// 3 or 5 (16-bit, 32-bit integer or double), a count and a byte size whose
// stride may be wider than the element.
TEST(ChartRowNumbers, ReadFromTheDataRecordByTypeAndStride) {
  using YDFC::ExtensionSupport::PluginLibraryValueRecord;
  using YDFC::ExtensionSupport::YDPluginLibraryArgument;
  auto read = [](int16_t kind, uint16_t type, int32_t count, std::vector<uint8_t> bytes) {
    PluginLibraryValueRecord record;
    record.type = kind;
    record.value.data.word = type;
    record.value.data.second = count;
    record.value.data.pointer1 = bytes.data();
    record.value.data.pointer2 = reinterpret_cast<void*>(uintptr_t(bytes.size()));
    YDPluginLibraryArgument argument(&record);
    return Threadle::ReadNumberList(argument);
  };
  auto bytesOf = [](auto... values) {
    std::vector<uint8_t> out;
    auto add = [&out](auto v) {
      const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
      out.insert(out.end(), p, p + sizeof v);
    };
    (add(values), ...);
    return out;
  };
  const int16_t record = YDFC::ExtensionSupport::kArgDataRecord;
  EXPECT_EQ(read(record, 1, 3, bytesOf(int16_t(-2), int16_t(7), int16_t(300))), (std::vector<double>{-2, 7, 300}));
  EXPECT_EQ(read(record, 3, 2, bytesOf(int32_t(-70000), int32_t(5))), (std::vector<double>{-70000, 5}));
  EXPECT_EQ(read(record, 5, 2, bytesOf(2.5, -0.25)), (std::vector<double>{2.5, -0.25}));
  // A stride of 4 bytes for 16-bit elements: each element's first two bytes.
  EXPECT_EQ(read(record, 1, 2, bytesOf(int16_t(9), int16_t(0), int16_t(4), int16_t(0))), (std::vector<double>{9, 4}));
  // Another element type, a stride shorter than the element, no count, or
  // an argument that is no data record: nothing.
  EXPECT_TRUE(read(record, 2, 2, bytesOf(int16_t(1), int16_t(2))).empty());
  EXPECT_TRUE(read(record, 5, 2, bytesOf(int32_t(1), int32_t(2))).empty());
  EXPECT_TRUE(read(record, 3, 0, bytesOf(int32_t(1))).empty());
  EXPECT_TRUE(read(int16_t(record + 1), 3, 1, bytesOf(int32_t(1))).empty());
}

TEST_F(NodeTest, WalksVisitUpstreamFirstAndEndInCycles) {
  KDObjectHandle a = PlaceNode("a", 0, 0, "Number.py");
  KDObjectHandle b = PlaceNode("b", 100, 0, "Add.py");
  KDObjectHandle c = PlaceNode("c", 200, 0, "Print.py");
  KDObjectHandle lonely = PlaceNode("lonely", 0, 100, "Number.py");
  CNodeDataAccessorContext scope;
  ASSERT_TRUE(Controller::ConnectPorts(a, 0, b, 0));
  ASSERT_TRUE(Controller::ConnectPorts(b, 0, c, 0));
  for (KDObjectHandle start : {a, b, c}) {
    Controller::CGraphCollector collector;
    CNodeParamExecution node(start);
    node.ResetTraversal();
    node.Traverse(collector);
    EXPECT_EQ(collector.m_nodes, (std::vector<KDObjectHandle>{a, b, c}));
  }
  // A cycle: b's output also feeds its own second input through a second Add.
  KDObjectHandle d = PlaceNode("d", 100, 100, "Add.py");
  ASSERT_TRUE(Controller::ConnectPorts(b, 0, d, 0));
  ASSERT_TRUE(Controller::ConnectPorts(d, 0, b, 1));
  Controller::CGraphCollector collector;
  CNodeParamExecution node(c);
  node.ResetTraversal();
  node.Traverse(collector);
  std::vector<KDObjectHandle> sorted = collector.m_nodes;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());  // each once
  EXPECT_EQ(collector.m_nodes.size(), 4u);
  EXPECT_EQ(std::count(collector.m_nodes.begin(), collector.m_nodes.end(), lonely), 0);
  for (KDObjectHandle h : collector.m_nodes) {
    CNodeParam view(h);
    EXPECT_LE(view.GetParamLong(TXString("TraversalLoops")), view.GetDefaultTraversalLoops() + 1);
  }
}

TEST_F(NodeTest, CallBlocksByPortShape) {
  auto script = [](const std::string& ports) {
    return "\tclass Params:\n\t\tthis = Threadle.Node('Shape')\n" + ports + "\tdef RunNode(self):\n\t\tpass\n";
  };
  KDObjectHandle none = PlaceNodeWithScript("none", 0, 0, script(""));
  KDObjectHandle one = PlaceNodeWithScript("one", 0, 100, script("\t\ta = Threadle.InPort('A')\n"));
  KDObjectHandle three = PlaceNodeWithScript(
      "three", 0, 200,
      script("\t\ta = Threadle.InPort('A')\n\t\tb = Threadle.InPort('B')\n\t\tc = Threadle.InPort('C')\n"
             "\t\to = Threadle.OutPort('O')\n"));
  CNodeDataAccessorContext scope;
  const std::string noPorts = S(CNodeParamExecution(none).EmitRunCall(1, false, false));
  EXPECT_EQ(noPorts.rfind("\tif Threadle.execution_mode != Threadle.ExecutionType.PIOExecute and ", 0), 0u) << noPorts;
  EXPECT_EQ(noPorts.find("else:"), std::string::npos);
  EXPECT_NE(noPorts.find("\tys.BeginGroup()\n"), std::string::npos);
  EXPECT_EQ(noPorts.substr(noPorts.size() - 74), std::string(73, '#') + "\n");
  // Inside a wrapper the grouping and linking lines are left out.
  const std::string wrapped = S(CNodeParamExecution(none).EmitRunCall(1, false, true));
  EXPECT_EQ(wrapped.find("ys.BeginGroup()"), std::string::npos);
  EXPECT_EQ(wrapped.find("ys.Threadle_LinkObject("), std::string::npos);
  const std::string oneInput = S(CNodeParamExecution(one).EmitRunCall(1, false, false));
  EXPECT_NE(oneInput.find(" in p0List:\n"), std::string::npos);
  EXPECT_EQ(oneInput.find(" in zip("), std::string::npos);
  EXPECT_EQ(oneInput.find("else:\n"), std::string::npos);  // no outputs: no blocked branch
  // An output wired to an input index the target does not have gives no merge.
  {
    CNodeParam source(three);
    source.GetOutputPorts()[0].links.push_back({CNodeParam(one).GetNodeID(), 5, 0, 0});
  }
  const std::string threeInputs = S(CNodeParamExecution(three).EmitRunCall(1, false, false));
  EXPECT_NE(threeInputs.find("\t\tfor p0, p1, p2 in zip(p0List, p1List, p2List): \n"), std::string::npos)
      << threeInputs;
  EXPECT_EQ(threeInputs.find("OutputMerge( " + S(CNodeParam(one).GetUniqueName())), std::string::npos);
  EXPECT_NE(threeInputs.find("\telse:\n\t\t" + S(CNodeParam(three).GetUniqueName()) + ".Params.o.blocked = True\n"),
            std::string::npos)
      << threeInputs;
  // A stored port name that is no identifier adds no statement of its own.
  {
    CNodeParam source(three);
    source.GetOutputPorts()[0].name = "o = 1\nimport os #";
  }
  const std::string stored = S(CNodeParamExecution(three).EmitRunCall(1, false, false));
  EXPECT_EQ(stored.find("import os"), std::string::npos) << stored;
  EXPECT_NE(stored.find(".Params.o___1_import_os__.blocked = True\n"), std::string::npos) << stored;
}

// The method call of a node runs only the named method (with the lifted
// values copied in); a run call reports debug values only in a debug run
// after a cached run and to the debug target's port; the blocked branch
// takes the downstream node's linked result away while the text is built.
TEST_F(NodeTest, MethodCallsDebugLinesBlockedResultsAndLiftedNames) {
  KDObjectHandle two = PlaceNodeWithScript(
      "two", 0, 0,
      "\tclass Params:\n\t\tthis = Threadle.Node('Shape')\n\t\ta = Threadle.InPort('A')\n"
      "\t\to = Threadle.OutPort('O')\n\t\tx = Threadle.OIPReal('Size_A', 3.0)\n\t\ty = Threadle.OIPReal('Y', 4.0)\n"
      "\tdef RunNode(self):\n\t\tpass\n\tdef Go(self):\n\t\tpass\n");
  KDObjectHandle solo = PlaceNodeWithScript(
      "solo", 0, 300,
      "\tclass Params:\n\t\tthis = Threadle.Node('Shape')\n\t\tx = Threadle.OIPReal('X', 3.0)\n"
      "\tdef RunNode(self):\n\t\tpass\n");
  KDObjectHandle down = PlaceNode("down", 3000, 0, "Print.py");
  YDFC::YDObjects::YDParametricObj(two).SetParamTextValue(TXString("NodeName"), TXString("My_Node"));
  YDFC::YDObjects::YDParametricObj(solo).SetParamTextValue(TXString("NodeName"), TXString("Solo_One"));
  KDObjectHandle result = gSDK->CreateLocus(WorldPt{});
  ASSERT_TRUE(result);
  ASSERT_TRUE(gSDK->SetObjectName(result, TXString("DownResult")));
  YDFC::YDObjects::YDParametricObj(down).SetParamTextValue(TXString("LinkedObj"), TXString("DownResult"));
  CNodeDataAccessorContext scope;
  ASSERT_TRUE(Controller::ConnectPorts(two, 0, down, 0));
  CNodeParamExecution node(two);
  const std::string N = S(node.GetUniqueName());
  const std::string D = S(CNodeParam(down).GetUniqueName()) + ".Params." + S(CNodeParam(down).GetInputPorts()[0].name);
  ASSERT_EQ(node.GetControls().size(), 2u);

  // Names: the parameter part only with more than one parameter.
  EXPECT_EQ(S(node.GetLiftedParamName(node.GetControls()[0])), N + "_x_Lifted");
  EXPECT_EQ(S(node.GetLiftedParamDisplayName(node.GetControls()[0])), "My Node Size A");
  EXPECT_EQ(S(node.GetWrapperPortName(TXString("in a"))), "My_Node_in_a");
  CNodeParamExecution single(solo);
  ASSERT_EQ(single.GetControls().size(), 1u);
  EXPECT_EQ(S(single.GetLiftedParamName(single.GetControls()[0])), S(single.GetUniqueName()) + "_Lifted");
  EXPECT_EQ(S(single.GetLiftedParamDisplayName(single.GetControls()[0])), "Solo One");
  EXPECT_EQ(S(single.GetWrapperPortName(TXString())), "Solo_One");

  // The method call: guard, lifted values, the method, the blocked branch.
  node.MethodName = TXString("Go");
  const std::string method = S(node.EmitMethodCall(1, true));
  EXPECT_EQ(method, "\tif not " + N + ".Params.a.blocked:\n" +                                  //
                        "\t\t" + N + ".Params.x.value = self.Params." + N + "_x_Lifted.value \n" +  //
                        "\t\t" + N + ".Params.y.value = self.Params." + N + "_y_Lifted.value \n" +  //
                        "\t\t" + N + ".Go(" + N + ") \n" +                                          //
                        "\telse:\n\t\t" + N + ".Params.o.blocked = True\n" +                        //
                        "\t\t" + D + ".value = Threadle.OutputMerge( " + D + ".value, " + N + ".Params.o )\n" +
                        "\t\t" + D + ".blocked = True\n" + std::string(73, '#') + "\n");
  // Building the blocked branch removed the downstream node's result.
  EXPECT_FALSE(gSDK->GetNamedObject(TXString("DownResult")));

  // Debug lines of the run call.
  const std::string notify = "\tThreadle.NotifyForOutValue( " + N + ", 0, " + N + ".Params.o ) \n";
  const std::string cached = "\tThreadle.NotifyDebugValue2( " + N + ", 0, " + N + ".Params.o ) \n";
  const std::string target = "\tThreadle.NotifyDebugValue( " + N + ", 0, " + N + ".Params.o ) \n";
  struct Case {
    const char* level;
    const char* lastCached;
    int64_t debugPort;  // -1: no debug target
    bool wantCached, wantTarget;
  } cases[] = {
      {"0", "true", -1, false, false}, {"1", "false", -1, false, false}, {"1", "true", -1, true, false},
      {"2", "true", 0, true, true},    {"0", "false", 0, false, true},   {"0", "false", 1, false, false},
  };
  for (const auto& c : cases) {
    SetThreadleSetting("DebugLevel", TXString(c.level));
    SetThreadleSetting("LastRunCashed", TXString(c.lastCached));
    std::unique_ptr<Data::CNodeDebugContext> debug;
    if (c.debugPort >= 0) debug = std::make_unique<Data::CNodeDebugContext>(two, c.debugPort);
    const std::string run = S(node.EmitRunCall(1, false, false));
    EXPECT_NE(run.find(notify), std::string::npos) << c.level << c.lastCached << c.debugPort;
    EXPECT_EQ(run.find(cached) != std::string::npos, c.wantCached) << c.level << c.lastCached << c.debugPort;
    EXPECT_EQ(run.find(target) != std::string::npos, c.wantTarget) << c.level << c.lastCached << c.debugPort;
  }
  SetThreadleSetting("DebugLevel", TXString("0"));
  SetThreadleSetting("LastRunCashed", TXString(""));
}

TEST_F(NodeTest, ProgramHeadersByMode) {
  const char* imports = "import Threadle \nimport math \nimport operator \n";
  struct Case {
    int32_t mode;
    std::string modeLines;
  } cases[] = {
      {1, "Threadle.execution_mode = Threadle.ExecutionType.Execute \n"},
      {2, "Threadle.execution_mode = Threadle.ExecutionType.PIOExecute \nThreadle.parametric_handle = 0 \n"},
      {3, "Threadle.execution_mode = Threadle.ExecutionType.Export \n"},
      {0, ""},
      {4, ""},
  };
  for (const auto& c : cases) {
    Controller::CGraphExecutor executor(c.mode, nullptr);
    EXPECT_EQ(S(executor.GetProgramText()), imports + c.modeLines) << c.mode;
    executor.FinishProgram();
    EXPECT_NE(S(executor.GetProgramText()).find("\nexcept Threadle.ThreadleError: \n\tpass \n"), std::string::npos);
  }
}

// The title is centred on the node (its box's middle at half the width, as
// its justification puts it) and clear of every port label; the labels of
// the middle ports count with their drawn (localized) names, so a long output
// label widens the node instead of running into the title.
TEST_F(NodeTest, TitleStandsCentredBetweenThePortLabels) {
  double x0 = 0;
  for (const char* file : {"Number.py", "Rectangle.py"}) {
    x0 += 1000;
    KDObjectHandle node = PlaceNode(file, x0, 0, file);
    ASSERT_TRUE(node) << file;
    const double width = YDFC::YDObjects::YDParametricObj(node).GetParamReal(TXString("NodeWidth"));
    ydhost::Document& doc = host->Doc();
    struct Box {
      std::string text;
      WorldRect bounds;
      double size;
    };
    std::vector<Box> texts;
    std::vector<ydhost::ObjectId> pending = doc.ListOf(ydhost::Document::IdOf(node), ydhost::ListKind::Members);
    while (!pending.empty()) {
      const ydhost::ObjectId id = pending.back();
      pending.pop_back();
      const ydhost::Object* o = doc.Find(id);
      if (!o) continue;
      for (ydhost::ObjectId m : doc.ListOf(id, ydhost::ListKind::Members)) pending.push_back(m);
      if (o->type != ydhost::kTextNode || !o->text || o->text->chars.empty()) continue;
      Box box{ydhost::ToUtf8(o->text->chars), {}, o->text->runs.empty() ? 0 : o->text->runs[0].size};
      gSDK->GetObjectBounds(ydhost::Document::HandleOf(id), box.bounds);
      texts.push_back(box);
    }
    ASSERT_GE(texts.size(), 2u) << file;
    // The texts stand in the node's own frame; the title is the largest.
    auto title = std::max_element(texts.begin(), texts.end(), [](const Box& a, const Box& b) { return a.size < b.size; });
    EXPECT_NEAR((title->bounds.left + title->bounds.right) / 2, width / 2, 1e-9) << file << " " << title->text;
    for (const Box& label : texts) {
      if (&label == &*title) continue;
      const bool apart = label.bounds.right <= title->bounds.left || label.bounds.left >= title->bounds.right;
      EXPECT_TRUE(apart) << file << ": \"" << label.text << "\" " << label.bounds.left << ".." << label.bounds.right
                         << " and the title \"" << title->text << "\" " << title->bounds.left << ".."
                         << title->bounds.right;
      EXPECT_GE(label.bounds.left, -1e-9) << label.text;  // inside the node
      EXPECT_LE(label.bounds.right, width + 1e-9) << label.text;
    }
  }
}

// The script functions that hand a run's information back: each calls what
// the slot of its kind holds and does nothing (or its own fallback) with an
// empty slot; nested contexts of one kind do not restore the outer one.
class RunContextTest : public ThreadleHostTest {
 protected:
  void Run(const std::string& program) {
    Data::CPyExecuteScript run;
    run.Execute(TXString(program.c_str()));
    EXPECT_TRUE(run.GetErrorText().IsEmpty()) << S(run.GetErrorText()) << "\n" << program;
  }
  size_t Loci() { return CountOfType(*host, 17); }
};

// Shut-down is no work of the module's: the engine the first run asked for
// serves every later run until the module is unloaded.
TEST_F(RunContextTest, TheEngineIsKeptThroughShutDown) {
  Run("x = 1\n");
  const size_t queries = host->Log().Count(module->name, "QueryInterface IPythonEngine");
  EXPECT_EQ(queries, 1u);
  IYDUnknown* none = nullptr;
  EXPECT_EQ(Threadle::ModuleMain(kYDActionShutDown, nullptr, YDIID{}, none, gHostCallBack), 0);
  Run("x = 2\n");
  EXPECT_EQ(host->Log().Count(module->name, "QueryInterface IPythonEngine"), queries);
}

TEST_F(RunContextTest, OutsideAnyRunTheFunctionsDoNothingAndDisposeDeletesAtOnce) {
  Run("ys.Thrdl_NodeDefinition('N', 'n', 'h', True)\n"
      "ys.Thrdl_PortDefinition(True, 'a', 'A', 'd')\n"
      "ys.Thrdl_PortValueSz(None, True, 0, 3)\n"
      "ys.Thrdl_DbgReportAdd('dropped')\n"
      "ys.Thrdl_DbgReportShow(None, 0, False)\n"
      "ys.Thrdl_DbgReportAdd2(None, 0, 'x')\n"
      "ys.Thrdl_OIPCtrlRegStr('v', 'V', 1, 'a', 'd')\n"
      "ys.Thrdl_OIPCtrlModifyValue('v', 'V', 1, 'a', 'd')\n"
      "ys.Thrdl_ControlPoint(None, 1.0, 2.0, 3.0, False)\n"
      "ys.Thrdl_ExceptReport('nothing to report')\n"
      "ys.Threadle_DisposeObj(None)\n"
      "ys.Locus(0, 0)\n");
  ASSERT_EQ(Loci(), 1u);
  // Disposed with undo even where no undo event takes the record.
  const auto* deleteBefore = host->SDK().Get<YDFC::SDKOps::DeleteObject>();
  ASSERT_NE(deleteBefore, nullptr);
  auto remove = *deleteBefore;
  std::vector<bool> undoFlags;
  host->SDK().On<YDFC::SDKOps::DeleteObject>([remove, &undoFlags](KDObjectHandle h, bool withUndo) {
    undoFlags.push_back(withUndo);
    remove(h, withUndo);
  });
  Run("ys.Threadle_DisposeObj(ys.LNewObj())\n");
  EXPECT_EQ(Loci(), 0u);
  EXPECT_EQ(undoFlags, std::vector<bool>{true});
  host->SDK().On<YDFC::SDKOps::DeleteObject>(remove);
  // A text added while nobody listened is not kept for a later report.
  std::vector<std::vector<std::string>> shown;
  Data::CDebugReportRegisterContext report(
      [&shown](KDObjectHandle, int32_t, const std::vector<TXString>& lines, bool) {
        shown.emplace_back();
        for (const TXString& l : lines) shown.back().push_back(S(l));
      });
  Run("ys.Thrdl_DbgReportShow(None, 0, False)\nys.Thrdl_DbgReportAdd('a')\nys.Thrdl_DbgReportAdd('b')\n"
      "ys.Thrdl_DbgReportShow(None, 0, False)\nys.Thrdl_DbgReportShow(None, 0, True)\n");
  const std::vector<std::vector<std::string>> expected{{}, {"a", "b"}, {}};
  EXPECT_EQ(shown, expected);
}

TEST_F(RunContextTest, PendingListsAreEmptiedAfterTheCallback) {
  // What a call-back adds while it runs belongs to the report it is showing, so it is gone afterwards.
  std::vector<std::vector<std::string>> shown;
  Data::CDebugReportRegisterContext report(
      [this, &shown](KDObjectHandle, int32_t, const std::vector<TXString>& lines, bool) {
        shown.emplace_back();
        for (const TXString& l : lines) shown.back().push_back(S(l));
        if (shown.size() == 1) Run("ys.Thrdl_DbgReportAdd('late')\n");
      });
  std::vector<std::string> reports;
  Data::CExceptionRegisterContext context(
      [this, &reports](const TXString& value, const std::vector<Data::SExceptLine>& lines) {
        reports.push_back(S(value) + " " + std::to_string(lines.size()));
        if (reports.size() == 1) Run("ys.Thrdl_ExceptAdd('late.py', 1, 'f', 'x')\n");
      });
  Run("ys.Thrdl_DbgReportAdd('a')\nys.Thrdl_DbgReportShow(None, 0, False)\nys.Thrdl_DbgReportShow(None, 0, False)\n"
      "ys.Thrdl_ExceptAdd('a.py', 7, 'f', 'x = 1')\nys.Thrdl_ExceptReport('one')\nys.Thrdl_ExceptReport('two')\n");
  const std::vector<std::vector<std::string>> expectedShown{{"a"}, {}};
  EXPECT_EQ(shown, expectedShown);
  const std::vector<std::string> expectedReports{"one 1"};
  EXPECT_EQ(reports, expectedReports);
}

TEST_F(RunContextTest, NestedContextsAndOtherKindsSlots) {
  std::vector<std::string> calls;
  Data::CDataPortRegisterContext ports([&calls](bool input, const TXString& name, const TXString&, const TXString&) {
    calls.push_back(std::string(input ? "in " : "out ") + S(name));
  });
  {
    Data::CNodeDefinitionRegisterContext outer(
        [&calls](const TXString& name, const TXString&, const TXString&, bool) { calls.push_back("outer " + S(name)); });
    Run("ys.Thrdl_NodeDefinition('one', '', '', False)\n");
    {
      Data::CNodeDefinitionRegisterContext inner([&calls](const TXString& name, const TXString& loc,
                                                         const TXString& help, bool absorb) {
        calls.push_back("inner " + S(name) + "/" + S(loc) + "/" + S(help) + (absorb ? "/absorb" : ""));
      });
      Run("ys.Thrdl_NodeDefinition('two', 'Two', 'Help', True)\n");
    }
    // The inner one's end emptied the slot: the outer one is not back.
    Run("ys.Thrdl_NodeDefinition('three', '', '', False)\nys.Thrdl_PortDefinition(False, 'p', '', '')\n");
  }
  const std::vector<std::string> expected{"outer one", "inner two/Two/Help/absorb", "out p"};
  EXPECT_EQ(calls, expected);
}

TEST_F(RunContextTest, ExceptionLinesWaitForAReportUnderAnInstalledCallback) {
  std::vector<std::string> reports;
  Run("ys.Thrdl_ExceptAdd('a.py', 7, 'f', 'x = 1')\nys.Thrdl_ExceptReport('lost?')\n");
  {
    Data::CExceptionRegisterContext context([&reports](const TXString& value, const std::vector<Data::SExceptLine>& lines) {
      std::string r = S(value);
      for (const auto& l : lines)
        r += " | " + S(l.message) + "," + S(l.file) + "," + std::to_string(l.lineNumber) + "," + S(l.function) + "," +
             S(l.lineText);
      reports.push_back(r);
    });
    Run("ys.Thrdl_ExceptAdd('b.py', -2, 'g', 'y')\nys.Thrdl_ExceptReport('Boom')\n"
        "ys.Thrdl_ExceptReport('none pending')\n");
  }
  const std::vector<std::string> expected{"Boom | ,a.py,7,f,x = 1 | ,b.py,-2,g,y"};
  EXPECT_EQ(reports, expected);
}

TEST_F(RunContextTest, TheRecordsHandedToTheCallbacks) {
  std::vector<Data::SOIPControlCallbackData> registered, modified;
  std::vector<Data::SControlPoint> points;
  std::vector<std::string> sizes, cached;
  std::vector<KDObjectHandle> disposed;
  Data::COIPControlRegisterContext reg([&](const Data::SOIPControlCallbackData& d) { registered.push_back(d); });
  Data::COIPControlModifyValueContext mod([&](const Data::SOIPControlCallbackData& d) { modified.push_back(d); });
  Data::CControlPointsContext cp([&](const Data::SControlPoint& p) { points.push_back(p); });
  Data::CPortValueListSizeRegisterContext sz([&](KDObjectHandle h, bool input, int32_t port, int32_t count) {
    sizes.push_back(std::to_string(uintptr_t(h)) + (input ? " in " : " out ") + std::to_string(port) + " " +
                    std::to_string(count));
  });
  Data::CDebugCasheRegisterContext cache([&](KDObjectHandle h, int32_t port, const TXString& v) {
    cached.push_back(std::to_string(uintptr_t(h)) + " " + std::to_string(port) + " " + S(v));
  });
  Data::CLazyDisposeObjectRegisterContext lazy([&](KDObjectHandle h) { disposed.push_back(h); });
  Run("ys.Locus(0, 0)\n"
      "ys.Thrdl_OIPCtrlRegStr('s', 'S', 1, 'txt', 'ds')\n"
      "ys.Thrdl_OIPCtrlRegInt('i', 'I', -2, -5, 'di')\n"
      "ys.Thrdl_OIPCtrlRegReal('r', 'R', 3, 1.5, 'dr')\n"
      "ys.Thrdl_OIPCtrlRegPup('p', 'P', 4, 'b', 'a;b', 'dp')\n"
      "ys.Thrdl_OIPCtrlRegSlid('l', 'L', 5, 2.5, 'dl', 1.0, 9.0)\n"
      "ys.Thrdl_OIPCtrlModifyValue('m', 'M', 6, 'new', 'dm')\n"
      "ys.Thrdl_ControlPoint(77, 1.0, -2.0, 3.5, True)\n"
      "ys.Thrdl_PortValueSz(78, False, -3, 4)\n"
      "ys.Thrdl_DbgReportAdd2(79, 2, 'v')\n"
      "ys.Threadle_DisposeObj(None)\nys.Threadle_DisposeObj(ys.LNewObj())\n");
  // The value's kind and width: text, a 16-bit signed integer or a real.
  struct Case {
    const char *varName, *text, *description;
    int32_t type;
    int32_t valueKind;
    uint64_t valueSize;
    const char* textValue;
    double number;
    const char* choices;
    bool limits;
  };
  const Case cases[] = {
      {"s", "S", "ds", 1, YDVariant::kText, 3, "txt", 0, "", false},
      {"i", "I", "di", -2, YDVariant::kSigned, 2, "", -5, "", false},
      {"r", "R", "dr", 3, YDVariant::kReal, 8, "", 1.5, "", false},
      {"p", "P", "dp", 4, YDVariant::kText, 1, "b", 0, "a;b", false},
      {"l", "L", "dl", 5, YDVariant::kReal, 8, "", 2.5, "", true},
  };
  ASSERT_EQ(registered.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const Data::SOIPControlCallbackData& d = registered[i];
    SCOPED_TRACE(c.varName);
    EXPECT_EQ(S(d.varName), c.varName);
    EXPECT_EQ(S(d.text), c.text);
    EXPECT_EQ(S(d.description), c.description);
    EXPECT_EQ(d.type, c.type);
    EXPECT_EQ(d.value.GetType(), c.valueKind);
    EXPECT_EQ(d.value.GetSize(), c.valueSize);
    if (c.valueKind == YDVariant::kText) EXPECT_EQ(S(d.value.GetAsString()), c.textValue);
    if (c.valueKind == YDVariant::kSigned) EXPECT_EQ(d.value.GetAsInt16(), int16_t(c.number));
    if (c.valueKind == YDVariant::kReal) EXPECT_EQ(d.value.GetAsReal(), c.number);
    EXPECT_EQ(S(d.choices), c.choices);
    EXPECT_EQ(d.minValue.GetType(), c.limits ? int32_t(YDVariant::kReal) : int32_t(YDVariant::kEmpty));
    EXPECT_EQ(d.maxValue.GetType(), c.limits ? int32_t(YDVariant::kReal) : int32_t(YDVariant::kEmpty));
    if (c.limits) {
      EXPECT_EQ(d.minValue.GetAsReal(), 1.0);
      EXPECT_EQ(d.maxValue.GetAsReal(), 9.0);
    }
  }
  // The value change goes to its own slot, never to the registration.
  ASSERT_EQ(modified.size(), 1u);
  EXPECT_EQ(S(modified[0].varName), "m");
  EXPECT_EQ(modified[0].type, 6);
  EXPECT_EQ(modified[0].value.GetType(), int32_t(YDVariant::kText));
  EXPECT_EQ(S(modified[0].value.GetAsString()), "new");
  EXPECT_EQ(S(modified[0].description), "dm");
  EXPECT_TRUE(modified[0].choices.IsEmpty());
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(uintptr_t(points[0].hObj), 77u);
  EXPECT_EQ(points[0].nodeID, 0);
  EXPECT_TRUE(points[0].is2DOnly);
  EXPECT_EQ(points[0].coordX, 1.0);
  EXPECT_EQ(points[0].coordY, -2.0);
  EXPECT_EQ(points[0].coordZ, 3.5);
  EXPECT_EQ(sizes, std::vector<std::string>{"78 out -3 4"});
  EXPECT_EQ(cached, std::vector<std::string>{"79 2 v"});
  // With a lazy-dispose call-back nothing is deleted, a null handle included.
  ASSERT_EQ(disposed.size(), 2u);
  EXPECT_EQ(disposed[0], nullptr);
  EXPECT_NE(disposed[1], nullptr);
  EXPECT_EQ(Loci(), 1u);
}
