// Writes scene files as seeds of the document fuzz target: a new document
// and a small scene with objects, a camera, a material and extra settings.
#include <cstdio>
#include <string>

#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/Camera.h"
#include "tessera/FieldList.h"
#include "tessera/FilePath.h"
#include "tessera/Light.h"
#include "tessera/GeData.h"
#include "tessera/Joints.h"
#include "tessera/Material.h"
#include "tessera/NodeGraph.h"
#include "tessera/PluginNode.h"
#include "tessera/ParamPath.h"
#include "tessera/PolygonObject.h"
#include "tessera/RenderData.h"
#include "tessera/String.h"
#include "tessera/LinkList.h"
#include "tessera/Takes.h"
#include "tessera/ObjectKinds.h"
#include "tessera/TextureTag.h"
#include "tessera/Tools.h"
#include "tessera/WeightTag.h"

using namespace Tessera;

namespace {

// Builds five scenes in memory and writes each to a file of its own in the directory given on the
// command line. The helper here saves a document to a memory file, joins the blocks into one run
// of bytes and writes them after a leading flags byte, which is 0 for each scene. main makes,
// fills, saves and frees one document before it starts the next, so the scenes share nothing. When
// saving, joining or opening the file fails, that seed is left out silently and main still returns
// 0.
void Save(const std::string& dir, const char* name, uint8_t flagsByte, BaseDocument* doc) {
  MemoryFile memory;
  FilePath path;
  path.AttachWriteMemory(&memory);
  if (!SaveDocument(doc, path)) return;
  const uint8_t* data = nullptr;
  int64_t n = 0;
  if (!memory.JoinBlocks(&data, &n)) return;
  if (FILE* f = std::fopen((dir + "/" + name).c_str(), "wb")) {
    std::fwrite(&flagsByte, 1, 1, f);
    std::fwrite(data, 1, static_cast<size_t>(n), f);
    std::fclose(f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Without a directory argument nothing is written and the exit code is 2.
  if (argc < 2) return 2;
  InitCodePageTables();
  const std::string dir = argv[1];
  BaseDocument* empty = BaseDocument::Alloc();
  Save(dir, "document-new", 0, empty);
  BaseDocument::Free(empty);

  BaseDocument* doc = BaseDocument::Alloc();
  PolygonObject* quad = AllocPolygonObject(4, 1);
  quad->SetName(String("Quad"));
  doc->InsertObject(quad, nullptr, nullptr);
  BaseObject* cam = AllocListElementByType(CameraIds::kType);
  // The quad is passed as the neighbour to insert next to, so it has to be in the document
  // already; the light below refers to the camera in the same way.
  doc->InsertObject(cam, nullptr, quad);
  doc->SetSceneCamera(cam);
  BaseMaterial* mat = AllocMaterialByType(MaterialIds::kTypeMaterial);
  doc->InsertMaterial(mat, nullptr);
  // The tag's material is already in the same document, so the saved scene holds both ends of the
  // link.
  static_cast<TextureTag*>(quad->CreateTag(TextureTagIds::kType))->SetMaterial(mat);
  BaseObject* light = AllocListElementByType(LightIds::kType);
  light->SetParameter(ParamPath(LightIds::kElementPreset), GeData(9));
  doc->InsertObject(light, nullptr, cam);
  RenderData* rd = RenderData::Alloc();
  // The render settings get their three effects while still detached and join the document as a
  // whole.
  rd->InsertVideoPost(AllocVideoPost(1001009));
  rd->InsertVideoPost(AllocVideoPost(GIData::kId));
  rd->InsertVideoPost(AllocVideoPost(VPXMBData::kId));
  doc->AppendRenderData(rd);
  // Puts one entry into a settings container, so that this part of the file is not empty.
  doc->GetSettingsContainer(5)->SetInt32(1, 1);
  doc->CreateSkyObject();
  Save(dir, "document-scene", 0, doc);
  BaseDocument::Free(doc);

  // Takes with overrides of a value and a vector component, a backup in the
  // main take, an override group with a member and a tag, a nested take.
  BaseDocument* takes = BaseDocument::Alloc();
  TakeAccess* access = takes->GetTakeData();
  BaseObject* cube = AllocListElementByType(5140);
  takes->InsertObject(cube, nullptr, nullptr);
  // The base value 1.0 differs from the 2.0 that take A sets for the same parameter, so the two
  // can be told apart in the file.
  cube->SetParameter(ParamPath(7000), GeData(1.0));
  BaseList2D* a = access->AddTake(String("A"), nullptr);
  BaseList2D* b = access->AddTake(String("B"), nullptr);
  // Both takes were added with a null parent; this call then places B relative to A, which makes B
  // the nested take.
  access->InsertTake(b, a, 4);
  OverrideElementParameter(a, access, cube, ParamPath(7000), GeData(2.0), GeData(), false);
  // The path has two levels: parameter 7100 first, then its component 1000. Only that component is
  // overridden, with a single number, where A replaces a whole value.
  OverrideElementParameter(b, access, cube, ParamPath(ParamLevel{7100, 23, 0}, ParamLevel{1000, 19, 0}), GeData(3.0),
                           GeData(), false);
  if (BaseObject* group = GetTakeData(a)->AddOverrideGroup()) {
    group->CreateTag(5613);
    if (auto* members = static_cast<LinkListData*>(group->GetDataContainer()->GetCustomData(1000, LinkListData::kTypeId)))
      members->AddLink(cube, 0);
  }
  BaseObject* takeCam = AllocListElementByType(CameraIds::kType);
  takes->InsertObject(takeCam, nullptr, nullptr);
  // The camera is inserted in the document before the take refers to it.
  GetTakeData(a)->SetCamera(access, takeCam);
  // The file is saved with the nested take B as the current one, not the main take.
  access->SetCurrentTake(b);
  Save(dir, "document-takes", 0, takes);
  BaseDocument::Free(takes);

  // Clouds, a level-of-detail object, a mesh deformer with a binding and an
  // instance with matrices.
  BaseDocument* kinds = BaseDocument::Alloc();
  for (int32_t type : {ObjectKindIds::kCloud, ObjectKindIds::kCloudGroup, ObjectKindIds::kLevelOfDetail}) {
    // One loop serves all three kinds; the cast below picks out those whose node data is a cloud,
    // and the others go in as allocated.
    BaseObject* o = AllocListElementByType(type);
    // A small grid keeps the seed within the fuzzer's input size.
    if (auto* cloud = dynamic_cast<CloudData*>(o->GetNodeData())) cloud->SetGridSize(3, 2, 4, false);
    kinds->InsertObject(o, nullptr, nullptr);
  }
  BaseObject* deformer = AllocListElementByType(ObjectKindIds::kMeshDeformer);
  if (auto* md = dynamic_cast<MeshDeformerObjectData*>(deformer->GetNodeData())) {
    MeshDeformerBinding* b = md->GetBindings().Append();
    // The link is allocated but gets no target, so the record is written with an empty link. The
    // entry further down does the same.
    b->record.link = BaseLink::Alloc();
    // This count has to match the three vectors allocated on the next line, since the array itself
    // carries no length.
    b->pointCount = 3;
    b->points = static_cast<Vector*>(AllocMemClear(3 * sizeof(Vector)));
    MeshDeformerLayer* layer = b->layers.Append();
    layer->lists.Resize(1);
    // One value for each of the three points. The zero in the middle leaves a gap between two
    // values that are set.
    const double dense[] = {0.5, 0, 1};
    layer->lists.At(0)->SetFromDense(dense, 3);
    layer->anchors = static_cast<MeshDeformerAnchor*>(AllocMemClear(sizeof(MeshDeformerAnchor)));
    // Has to agree with the single anchor allocated above.
    layer->anchorCount = 1;
    MeshDeformerEntry* e = md->GetEntries().Append();
    e->record.link = BaseLink::Alloc();
  }
  kinds->InsertObject(deformer, nullptr, nullptr);
  BaseObject* instance = AllocListElementByType(ObjectKindIds::kInstance);
  if (auto* id = dynamic_cast<InstanceObjectData*>(instance->GetNodeData())) {
    Matrix m[2];
    const Vector v[2] = {Vector(1, 1, 1), Vector(2, 2, 2)};
    // Two matrices and two vectors are given, so both arrays have the same length.
    id->SetMatrices(m, 2);
    id->SetVectors(v, 2);
  }
  kinds->InsertObject(instance, nullptr, nullptr);
  for (int32_t type : {ObjectKindIds::kVolumeBuilder, ObjectKindIds::kVolumeGroup, ObjectKindIds::kFracture,
                       ObjectKindIds::kPointGenerator}) {
    BaseObject* o = AllocListElementByType(type);
    // Kinds whose node data keeps an object list get a member in that list, which is separate from
    // the children in the scene tree. A kind without such a list is inserted as it is.
    if (auto* lists = dynamic_cast<ObjectListData*>(o->GetNodeData()))
      lists->GetObjectList()->InsertLast(AllocListElementByType(5140));
    kinds->InsertObject(o, nullptr, nullptr);
  }
  Save(dir, "document-kinds", 0, kinds);
  BaseDocument::Free(kinds);

  // A node-graph expression tag: the root group with a node and a nested
  // group, ports with names and defaults, two connections.
  BaseDocument* graph = BaseDocument::Alloc();
  BaseObject* holder = AllocListElementByType(5140);
  graph->InsertObject(holder, nullptr, nullptr);
  auto* expression = dynamic_cast<GvExpressionData*>(holder->CreateTag(GvIds::kExpressionTag)->GetNodeData());
  // Without expression data or a master the graph is skipped, while the joints and the field list
  // below are still added to the document.
  if (GvRealNodeMasterData* master = expression ? expression->GetMaster() : nullptr) {
    PluginNode* root = master->GetFirstNode();
    PluginNode* node = GvRealNodeMasterData::CreateGraphNode(GvIds::kOperator);
    PluginNode* group = GvRealNodeMasterData::CreateGraphNode(GvIds::kGroupOperator);
    // The node and the group become siblings under the master's root.
    GeListNode::InsertAsLastChild(node, root);
    GeListNode::InsertAsLastChild(group, root);
    GvRealPort* out = GetRealNodeData(node)->AddPort(2, 50001, 1, -1, 400006001);
    out->SetName(String("Out"));
    GvRealPort* in = GetRealNodeData(group)->AddPort(1, 10001, 1, -1, 400006001);
    // This port gets a default as well as a connection, so the file carries both for it.
    in->SetDefaultValue(GeData(1.5));
    GvRealPort* back = GetRealNodeData(root)->AddPort(1, 10002, 1, -1, 400006001);
    // Mind the argument order: the first port belongs to the last node, and the third argument is
    // a port of the second. Here "in" is on the group and "out" on the node. The next call links
    // the same "out" to a port of the root, so one output has two connections.
    GvRealPort::Connect(in, node, out, group);
    GvRealPort::Connect(back, node, out, root);
  }
  // A joint chain: the first joint shows an edited custom mesh, kept aside
  // while a bone shape is shown.
  BaseObject* root = AllocListElementByType(JointIds::kJoint);
  BaseObject* tip = AllocListElementByType(JointIds::kJoint);
  if (root && tip) {
    graph->InsertObject(root, nullptr, nullptr);
    GeListNode::InsertAsLastChild(tip, root);
    Matrix m;
    m.off = Vector(0, 0, 10);
    // Set once the tip hangs under the root, because a global matrix is resolved against the
    // parent. It places the tip at 10 along z.
    tip->SetGlobalMatrix(m);
    root->SetParameter(ParamPath(JointIds::kDisplayKind), GeData(int32_t(4)));
    if (auto* points = dynamic_cast<PointTag*>(root->FindTag(GeometryTagIds::kPoint, 0)); points && points->GetCount())
      points->GetPointsWritable()[0] = Vector(1, 2, 3);
    // The order of the steps matters: kind 4 is set first so that there are points to edit, and
    // kind 2 only after the first point was moved.
    root->SetParameter(ParamPath(JointIds::kDisplayKind), GeData(int32_t(2)));
    // A mesh weighted to both joints.
    BaseObject* skinned = AllocListElementByType(5140);
    graph->InsertObject(skinned, nullptr, nullptr);
    if (auto* weights = dynamic_cast<WeightTagData*>(skinned->CreateTag(WeightTagIds::kWeightTag)->GetNodeData())) {
      // Joints are added before the weights because the calls below address them by index: the
      // root is 0 and the tip is 1.
      weights->AddJoint(root);
      weights->AddJoint(tip);
      weights->SetWeight(0, 1, 0.75);
      weights->SetWeight(1, 2, 0.25);
      // Record 1 is the tip's. Its extra item links to the weighted mesh itself.
      if (JointLinkItem* item = weights->GetJointRecord(1)->AppendItem()) {
        item->link = BaseLink::Alloc();
        if (item->link) item->link->SetTarget(skinned);
      }
    }
  }
  // A field list value with a nested layer and one dropped on reading.
  GeData fields;
  if (fields.InitCustomEmpty(FieldListIds::kTypeId)) {
    if (auto* list = static_cast<FieldListData*>(fields.GetCustomData())) {
      FieldLayer* top = FieldLayer::Create(440000260);
      list->GetRoot()->InsertLast(top);
      GeListNode::InsertAsLastChild(FieldLayer::Create(440000261), top);
      FieldLayer* dropped = FieldLayer::Create(440000262);
      // The flag does not keep the layer out of the list, so it is written like the others.
      dropped->ChangeLayerFlags(FieldListIds::kDroppedOnRead, true);
      list->GetRoot()->InsertLast(dropped);
    }
    // The holder is already in the document, so the value is saved with it as entry 1500 of its
    // container.
    holder->GetDataContainer()->SetData(1500, fields);
  }
  Save(dir, "document-node-graph", 0, graph);
  BaseDocument::Free(graph);
  return 0;
}
