// A file with a rig (joints, a weight tag, a skin), a node graph and a value
// of each custom type the library builds in: it loads and saves back byte
// for byte.
#include <gtest/gtest.h>

#include "DocumentSupport.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/CellTableData.h"
#include "tessera/FieldList.h"
#include "tessera/ItemListValue.h"
#include "tessera/ItemTreeValue.h"
#include "tessera/Joints.h"
#include "tessera/NodeGraph.h"
#include "tessera/ObjectKinds.h"
#include "tessera/ParamPath.h"
#include "tessera/RangeData.h"
#include "tessera/WeightTag.h"

using namespace Tessera;
using namespace tessera_test;

namespace {

class RigFile : public FixedClock {};

TEST_F(RigFile, SavesBackByteForByte) {
  BaseDocument* doc = BaseDocument::Alloc();
  BaseObject* root = AllocListElementByType(JointIds::kJoint);
  BaseObject* tip = AllocListElementByType(JointIds::kJoint);
  doc->InsertObject(root, nullptr, nullptr);
  GeListNode::InsertAsLastChild(tip, root);
  Matrix m;
  m.off = Vector(0, 0, 10);
  tip->SetGlobalMatrix(m);
  root->SetParameter(ParamPath(JointIds::kDisplayKind), GeData(int32_t(4)));
  BaseObject* mesh = AllocListElementByType(5140);
  // With neither a parent nor a predecessor given, the mesh lands after the root joint. The checks
  // at the end rely on that order: they take the first object as the joint and the one after it as
  // the mesh.
  doc->InsertObject(mesh, nullptr, nullptr);
  auto* weights = dynamic_cast<WeightTagData*>(mesh->CreateTag(WeightTagIds::kWeightTag)->GetNodeData());
  ASSERT_NE(weights, nullptr);
  // AddJoint answers the index the joint got, 0 for the root and 1 for the tip. GetJoint(1, back)
  // after the load asks for that same index.
  ASSERT_EQ(weights->AddJoint(root), 0);
  ASSERT_EQ(weights->AddJoint(tip), 1);
  weights->SetWeight(1, 4, 0.5);
  BaseObject* skin = AllocListElementByType(ObjectKindIds::kSkin);
  doc->InsertObject(skin, nullptr, nullptr);

  auto* expression = dynamic_cast<GvExpressionData*>(mesh->CreateTag(GvIds::kExpressionTag)->GetNodeData());
  ASSERT_NE(expression, nullptr);
  PluginNode* graphRoot = expression->GetMaster()->GetFirstNode();
  PluginNode* node = GvRealNodeMasterData::CreateGraphNode(GvIds::kOperator);
  GeListNode::InsertAsLastChild(node, graphRoot);
  GvRealPort* out = GetRealNodeData(node)->AddPort(2, 50001, 1, -1, 400006001);
  GvRealPort* in = GetRealNodeData(graphRoot)->AddPort(1, 10001, 1, -1, 400006001);
  ASSERT_TRUE(GvRealPort::Connect(in, node, out, graphRoot));

  BaseContainer* c = mesh->GetDataContainer();
  for (int32_t type : {ItemTreeValue::kTypeId, RangeData::kTypeId, CellTableData::kTypeId,
                       ItemListValue::kTypeId, SelectableItemListValue::kTypeId, FieldListIds::kTypeId}) {
    GeData v;
    ASSERT_TRUE(v.InitCustomEmpty(type)) << type;
    // The key is the last five digits of the type id, as 1009398 would give 9398. The values stay
    // apart as long as those digits differ, and the field list lookup below has to use the same
    // remainder.
    c->SetData(type % 100000, v);
  }
  // The layers go into the value the container holds, so they are part of what SaveFrom writes.
  // The second layer sits under the first to have nesting in the file too.
  if (auto* fields = static_cast<FieldListData*>(c->GetCustomData(FieldListIds::kTypeId % 100000, FieldListIds::kTypeId))) {
    FieldLayer* layer = FieldLayer::Create(440000260);
    fields->GetRoot()->InsertLast(layer);
    GeListNode::InsertAsLastChild(FieldLayer::Create(440000261), layer);
  }

  // The bytes are taken, the document is freed, and then the bytes are loaded, so no link in the
  // loaded document can lean on a live object of the first one.
  const Bytes first = SaveFrom(doc);
  BaseDocument::Free(doc);
  BaseDocument* back = LoadFromBytes(first);
  ASSERT_NE(back, nullptr);
  const Bytes second = SaveFrom(back);
  EXPECT_EQ(first.size(), second.size());
  EXPECT_EQ(FirstDifference(first, second), std::string::npos);

  // What came back is real objects, not kept bytes.
  BaseObject* joint = back->GetFirstObject();
  ASSERT_NE(dynamic_cast<JointObjectData*>(joint->GetNodeData()), nullptr);
  BaseObject* loadedMesh = joint->GetNext();
  auto* w = dynamic_cast<WeightTagData*>(loadedMesh->FindTag(WeightTagIds::kWeightTag, 0)->GetNodeData());
  ASSERT_NE(w, nullptr);
  // The link must lead to the tip of the loaded document, the child of its root, which checks the
  // stored index and the joined link together.
  EXPECT_EQ(w->GetJoint(1, back), joint->GetDown());
  auto* e = dynamic_cast<GvExpressionData*>(loadedMesh->FindTag(GvIds::kExpressionTag, 0)->GetNodeData());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetMaster()->CountConnections(), 1);
  BaseDocument::Free(back);
}

}  // namespace
