// Writes a few well-formed streams as the fuzzer's starting corpus: one per
// kind of reader that the fuzz target drives.
#include <cstdio>
#include <cstring>
#include <string>

#include "tessera/Animation.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseObject.h"
#include "tessera/PolygonObject.h"
#include "tessera/BaseSelect.h"
#include "tessera/CellTableData.h"
#include "tessera/CustomData.h"
#include "tessera/BlendLayers.h"
#include "tessera/Gradient.h"
#include "tessera/HyperFile.h"
#include "tessera/ItemListValue.h"
#include "tessera/Layer.h"
#include "tessera/Material.h"
#include "tessera/NodePreview.h"
#include "tessera/PluginNode.h"
#include "tessera/RangeData.h"
#include "tessera/Reflections.h"
#include "tessera/Spline.h"
#include "tessera/TextureTag.h"

using namespace Tessera;

namespace {

// Writes each seed by running a small function on a stream opened in memory, then stores the
// joined bytes in a file behind one kind byte. The fuzz run takes that byte modulo 10 to choose
// its reader, so kind, ident and content have to fit together: kind 0 is opened with ident 0 and
// the others with the document ident. The functions are plain pointers and capture nothing, so
// each builds all the data it writes. A stream or file that cannot be opened just leaves its seed
// out.
void Save(const std::string& dir, const char* name, uint8_t kind, int32_t ident,
          void (*body)(HyperFile&)) {
  MemoryFile memory;
  FilePath path;
  path.AttachWriteMemory(&memory);
  HyperFile hf;
  if (!hf.Open(ident, path, kFileWrite)) return;
  body(hf);
  // Closed before the blocks are joined, so that the bytes taken below are the finished stream.
  hf.Close();
  const uint8_t* data = nullptr;
  int64_t n = 0;
  if (!memory.JoinBlocks(&data, &n)) return;
  if (FILE* f = std::fopen((dir + "/" + name).c_str(), "wb")) {
    std::fwrite(&kind, 1, 1, f);
    std::fwrite(data, 1, static_cast<size_t>(n), f);
    std::fclose(f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  InitCodePageTables();
  const std::string dir = argv[1];
  Save(dir, "container", 0, 0, [](HyperFile& hf) {
    BaseContainer c(3);
    c.SetString(1, String("name"));
    c.SetVector(2, Vector(1, 2, 3));
    // A container inside a container makes the reader recurse.
    BaseContainer sub(9);
    sub.SetTime(4, BaseTime(1, 25));
    c.SetContainer(5, sub);
    ColorProfileData p;
    p.SetPreset(372);
    GeData v;
    v.InitCustom(ColorProfileData::kTypeId, &p);
    c.SetData(6, v);
    hf.WriteContainer(c);
  });
  Save(dir, "value-types", 0, 0, [](HyperFile& hf) {
    // A container of the list, range and table values.
    BaseContainer c(4);
    GeData v;
    RealArrayData* reals = RealArrayCreate();
    reals->Append(1.5, 4, true);
    v.InitCustom(kRealArrayTypeId, reals);
    c.SetData(1, v);
    // Freed only after the value was made from it and stored in the container.
    RealArrayFree(reals);
    RangeData range;
    range.Init();
    range.SetRangeCount(3);
    v.InitCustom(RangeData::kTypeId, &range);
    c.SetData(2, v);
    CellTableData table;
    table.Init();
    const int32_t row = table.AddRow(1, GeData(int32_t(2)), 0, 0);
    // Uses the index that AddRow returned, so the row has to exist first. The selection below
    // names the same row by its number, 0.
    table.AddCell(row, 3, GeData(int32_t(2)), 8);
    BaseSelect rows;
    rows.Select(0);
    table.SetRowSelection(&rows);
    v.InitCustom(CellTableData::kTypeId, &table);
    c.SetData(3, v);
    ItemListValue items;
    items.AddItem(4, String("a"), GeData(1.0));
    v.InitCustom(ItemListValue::kTypeId, &items);
    c.SetData(4, v);
    SelectableItemListValue selectable;
    selectable.Init();
    selectable.AddItem(5, String("b"), GeData(int32_t(6)));
    // Index 0 is valid only because an item was added before.
    selectable.SetCurrentIndex(0);
    v.InitCustom(SelectableItemListValue::kTypeId, &selectable);
    c.SetData(5, v);
    hf.WriteContainer(c);
  });
  Save(dir, "elements", 1, kIdentDocument, [](HyperFile& hf) {
    BaseList2D e(5100);
    e.SetName(String("Cube"));
    e.AddUniqueID(310003000, "abcd", 4);
    e.GetDataContainer()->SetFloat(903, 2.5);
    // The reader for kind 1 takes one chunk start with its ids and passes them to the list, so the
    // element is wrapped in an outer chunk here.
    hf.WriteChunkStart(110100, 0);
    e.WriteChunk(&hf, 5100);
    hf.WriteChunkEnd();
  });
  Save(dir, "tags", 2, kIdentDocument, [](HyperFile& hf) {
    hf.WriteChunkStart(110100, 0);
    hf.WriteChunkStart(5691, 0);
    // Written by hand, without a tag object: three nested chunks, with the values in the
    // innermost. The three ends below close them from the inside out, and the values carry no
    // names, so their order is part of the format.
    hf.WriteChunkStart(110064, 2);
    hf.WriteInt32(1234321);
    hf.WriteInt32(0);
    hf.WriteString(String("tag"));
    hf.WriteFloat(0.5);
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
  });
  Save(dir, "pluginnode", 3, kIdentDocument, [](HyperFile& hf) {
    PluginNode n(OMSettings::kId);
    bool known = false;
    NodeData* d = CreateNodeDataById(OMSettings::kId, &known);
    // The data is tied to its node and initialised before the node is given it and written.
    d->SetNode(&n);
    d->Init(&n);
    n.SetNodeData(d);
    n.WriteChunk(&hf, kTypePluginNode);
  });
  Save(dir, "track", 4, kIdentDocument, [](HyperFile& hf) {
    BaseList2D owner(1);
    CTrack* t = CTrack::CreateForParam(&owner, ParamPath(903), String("t"));
    // The track is attached to its owner before curves and keys are added.
    owner.AppendTrack(t);
    CCurve* c = t->GetCurve(0, false);
    // Two keys one second apart with values 1 and 2; the key on curve 5 keeps the value it was
    // made with.
    c->AddKey(BaseTime::FromSeconds(0), nullptr)->SetValue(c, 1);
    c->AddKey(BaseTime::FromSeconds(1), nullptr)->SetValue(c, 2);
    t->GetCurve(5, true)->AddKey(BaseTime::FromSeconds(2), nullptr);
    t->WriteChunk(&hf, kTypeTrack);
  });
  // Kind 6 has no case of its own in the fuzz target and lands in the default one, which reads up
  // to eight values and stops at the first that fails. Five are written here, each of another
  // type.
  Save(dir, "values", 6, kIdentDocument, [](HyperFile& hf) {
    GeData a(int32_t(5)), b(0.5), c(String("s")), d(BaseTime(1, 3));
    DateTime dt{2019, 5, 4, 12, 0, 0};
    GeData e;
    e.InitCustom(DateTimeData::kTypeId, &dt);
    for (GeData* v : {&a, &b, &c, &d, &e}) v->Write(&hf);
  });
  Save(dir, "objects", 7, kIdentDocument, [](HyperFile& hf) {
    RootObject list;
    auto* o = new BaseObject(5140);
    list.InsertLast(o);
    o->SetFrozenPosition({1, 2, 3});
    o->SetRelativeRotation({0.1, 0.2, 0.3});
    o->SetRotationOrder(2);
    o->CreateTag(5612);
    GeListNode::InsertAsLastChild(new BaseObject(), o);
    auto* plugin = new BaseObject(1099999);
    static const uint8_t kept[] = {1, 2, 3, 4};
    // The object is handed this block and it is not freed here, so it comes from AllocMem instead
    // of pointing at the static array.
    auto* bytes = static_cast<uint8_t*>(AllocMem(4));
    if (bytes) std::memcpy(bytes, kept, 4);
    plugin->SetRawBlock(bytes, 4, 2);
    list.InsertLast(plugin);
    list.Write(&hf);
  });
  Save(dir, "mesh", 7, kIdentDocument, [](HyperFile& hf) {
    // A polygon object with every geometry tag, selections and an n-gon.
    RootObject list;
    PolygonObject* mesh = AllocPolygonObject(4, 2);
    // Leaving early still lets the caller close and store the stream, only without a list in it.
    if (!mesh) return;
    list.InsertLast(mesh);
    Vector* p = mesh->GetPointsWritable();
    p[1] = Vector(1, 0, 0);
    p[2] = Vector(1, 1, 0);
    p[3] = Vector(0, 1, 0);
    // A triangle repeats its third index as the fourth. The two triangles 0, 1, 2 and 0, 2, 3
    // share the diagonal from 0 to 2 and together cover the unit square.
    mesh->GetPolygonsWritable()[0] = {0, 1, 2, 2};
    mesh->GetPolygonsWritable()[1] = {0, 2, 3, 3};
    if (UVWTag* uvw = mesh->AddUVWTag())
      UVWTag::SetEntry(uvw->GetEntriesWritable(), 1, UVWCorners(Vector(0.5, 0.25, 1), Vector(1, 0, 0), Vector()));
    if (auto* normals = static_cast<NormalTag*>(mesh->CreateTag(GeometryTagIds::kNormal))) normals->Resize(2);
    mesh->GetPointSelection()->Select(2);
    mesh->GetPolygonSelection(5)->SelectAll(1, 3);
    const int32_t both[2] = {0, 1}, outline[4] = {0, 1, 2, 3};
    // Joins both triangles into one n-gon. The outline runs round the square through points 0 to
    // 3, which makes the shared diagonal an inner edge.
    if (NgonList* ngons = mesh->GetMeshNgons()) ngons->BuildNgon(both, 2, outline, 4, mesh->GetPolygons(), mesh->GetPolygonCount(), nullptr, 0, nullptr, 0);
    SplineObject* spline = AllocSpline(3, 2);
    if (spline) {
      // Three points in one segment, matching the count given at allocation.
      spline->ResizeSpline(3, 1);
      list.InsertLast(spline);
    }
    list.Write(&hf);
  });
  Save(dir, "selection", 8, kIdentDocument, [](HyperFile& hf) {
    BaseSelect s;
    // Indices 2 to 9 and the single 20 do not touch, so the selection has two ranges.
    s.SelectAll(2, 9);
    s.Select(20);
    s.Write(&hf);
    // The reader for kind 8 reads a selection chunk and then bare ranges from the same stream, so
    // both forms are written, in that order.
    s.WriteRanges(&hf);
  });
  Save(dir, "surfaces", 9, kIdentDocument, [](HyperFile& hf) {
    // A list of a standard material with a preview, a shader and an extra
    // reflection layer, a plug-in material, a layer and a texture tag.
    class Surfaces : public RootList2D {
     public:
      bool Write(HyperFile* hf) override { return WriteMembers(hf, false); }
    } list;
    auto* m = new Material();
    m->GetPreview()->Init(4, 3, 24, 2, 0);
    // The pixel lies inside the 4 by 3 preview set up just before; Init has to come first.
    m->GetPreview()->SetPixel(1, 1, 200, 10, 30);
    GetOrCreateBitmapShader(m, 8000, FilePath("wood.jpg"));
    m->GetReflections()->AddLayer();
    list.InsertLast(m);
    auto* plugin = new BaseMaterial(5705, 1011117);
    const uint8_t extra[] = {1, 2};
    plugin->SetExtraData(extra, 2, nullptr, 0);
    list.InsertLast(plugin);
    auto* layer = new LayerObject();
    // A layer under a layer, so that the list also holds a nested element.
    GeListNode::InsertAsLastChild(new LayerObject(), layer);
    list.InsertLast(layer);
    auto* tag = new TextureTag();
    // The material stands earlier in the same list, so the tag's link has its target in the
    // stream.
    tag->SetMaterial(m);
    list.InsertLast(tag);
    list.Write(&hf);
  });
  Save(dir, "surface-values", 6, kIdentDocument, [](HyperFile& hf) {
    GeData gradient, spline, blend, preview;
    // Each value is initialised empty for its type first, because the casts below rely on
    // GetCustomData returning data of that type.
    gradient.InitCustomEmpty(GradientData::kTypeId);
    auto* g = static_cast<GradientData*>(gradient.GetCustomData());
    g->InsertKnot(GradientKnot());
    g->CreateAlphaGradient()->InsertKnot(GradientKnot());
    spline.InitCustomEmpty(SplineIds::kTypeId);
    static_cast<SplineValue*>(spline.GetCustomData())->MakeBounce(5);
    blend.InitCustomEmpty(BlendIds::kValueType);
    auto* stack = &static_cast<BlendLayersData*>(blend.GetCustomData())->stack;
    // The folder gets a layer of its own, which nests one layer list in another; the transform and
    // shader layers are added beside the folder.
    static_cast<BlendFolder*>(stack->AddLayer(BlendIds::kFolder, 1, true))
        ->children.AddLayer(BlendIds::kColorize, 2, true);
    stack->AddLayer(BlendIds::kTransform, 3, true);
    stack->AddLayer(BlendIds::kShader, 4, true);
    preview.InitCustomEmpty(NodePreviewIds::kTypeId);
    for (GeData* v : {&gradient, &spline, &blend, &preview}) v->Write(&hf);
  });
  return 0;
}
