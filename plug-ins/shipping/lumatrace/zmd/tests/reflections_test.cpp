// Reflection layers of the standard material, and the texture tag.
#include <gtest/gtest.h>

#include <cmath>

#include "MaterialSupport.h"
#include "tessera/Animation.h"
#include "tessera/BaseObject.h"
#include "tessera/GeData.h"
#include "tessera/Material.h"
#include "tessera/NodePreview.h"
#include "tessera/ParamPath.h"
#include "tessera/Reflections.h"
#include "tessera/TextureTag.h"

using namespace Tessera;
using tessera_test::Bytes;
using tessera_test::ElementStream;
using tessera_test::ExpectSameBytes;
using tessera_test::ReadElement;
using tessera_test::WriteElement;

namespace {

// Gives the container id at which a layer's parameters begin; the tests add a parameter's offset
// to it. The block is (1024 + id) * 512, so layer 4 starts at 526336 and its offset 36 is id
// 526372.
int32_t Block(const XReflectionLayer* l) { return ReflectionLayerBlock(l->id); }

// Joins the names of the raw list from top to bottom, each followed by a bar, so one string
// comparison checks order, names and number of layers. It includes the transparency layer, which
// the index lookups leave out. Characters are narrowed to char, so it suits plain ASCII names
// only.
std::string Names(MaterialReflections* r) {
  std::string out;
  iXRLayersDataType* d = r->GetData();
  for (int32_t i = 0; i < d->list.GetCount(); ++i) {
    const String& n = d->list.GetLayer(i)->name;
    for (int32_t k = 0; k < n.GetLength(); ++k) out += char(n.GetAt(k));
    out += "|";
  }
  return out;
}

// The IEC 61966-2-1 transfer functions as the standard prints them.
double IecEncode(double l) { return l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055; }
double IecDecode(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

}  // namespace

TEST(TesseraReflections, NewMaterialHasSpecularAboveTransparency) {
  Material m;
  MaterialReflections* r = m.GetReflections();
  EXPECT_EQ(Names(r), "Default Specular| * Transparency *|");
  // The list holds two layers, but the count and the index lookup pass over the transparency
  // layer. That is why index 1 is null below, and why that layer has a getter of its own.
  EXPECT_EQ(r->GetLayerCount(), 1);
  XReflectionLayer* spec = r->GetLayerByIndex(0);
  ASSERT_NE(spec, nullptr);
  EXPECT_EQ(spec->id, 4);
  EXPECT_EQ(r->GetLayerByIndex(1), nullptr);
  XReflectionLayer* t = r->GetTransparencyLayer();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->id, 3);
  EXPECT_EQ(t->flags, 10u);
  const BaseContainer* c = m.GetDataContainer();
  EXPECT_EQ(c->GetInt32(Block(spec) + 16), 1);
  EXPECT_EQ(c->GetInt32(Block(spec) + 17), 3);
  EXPECT_EQ(c->GetFloat(Block(spec) + 32), 0.5);
  EXPECT_EQ(c->GetFloat(Block(spec) + 36), 0.0);
  EXPECT_EQ(c->GetFloat(Block(t) + 37), 0.0);
  EXPECT_EQ(c->GetFloat(Block(t) + 150), 1.35);
  EXPECT_EQ(c->GetInt32(Block(t) + 193), 1);
  EXPECT_EQ(c->GetInt32(Block(t) + 194), 5);
  EXPECT_EQ(c->GetInt32(33010), 2);
  // Preset colours are stored sRGB-encoded.
  EXPECT_NEAR(c->GetVector(Block(t) + 235).x, IecEncode(0.35359), 1e-12);
  // The transparency layer cannot be removed by its id: the call leaves the same object in place.
  r->RemoveLayerById(3);
  EXPECT_EQ(r->GetTransparencyLayer(), t);
}

TEST(TesseraReflections, AddingStopsAtSixteenLayers) {
  Material m;
  MaterialReflections* r = m.GetReflections();
  XReflectionLayer* first = r->AddLayer();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, 5);
  // A new layer goes on top of the list, so it takes index 0 and pushes the others down.
  EXPECT_EQ(r->GetLayerByIndex(0), first);
  EXPECT_EQ(first->name, String("Layer 1"));
  // Two layers come with the material and one was just added, so i counts the layers present
  // before each call. The thirteen calls fill the list to 16, with the transparency layer counted
  // in.
  for (int32_t i = 3; i < 16; ++i) ASSERT_NE(r->AddLayer(), nullptr) << i;
  EXPECT_EQ(r->GetData()->list.GetCount(), 16);
  // A refused layer must not use up an id, so the counter has to read the same after the failed
  // call.
  const int32_t next = r->GetData()->nextLayerId;
  EXPECT_EQ(r->AddLayer(), nullptr);
  EXPECT_EQ(r->GetData()->nextLayerId, next);
  // Removing all layers spares the transparency layer, so the list never becomes empty this way.
  r->RemoveAllLayers();
  EXPECT_EQ(Names(r), " * Transparency *|");
  // Only the number of layers limits adding, however high the counter runs.
  for (int32_t i = 0; i < 130; ++i) {
    ASSERT_NE(r->AddLayer(), nullptr) << i;
    r->RemoveAllLayers();
  }
  EXPECT_GT(r->GetData()->nextLayerId, 127);
  EXPECT_NE(r->AddLayer(), nullptr);
  r->RemoveAllLayers();
  // The render bridge's forms of the same operations.
  Material fresh;
  // Trimming takes the default specular layer away, leaving a count of 0.
  fresh.TrimReflectionLayers();
  EXPECT_EQ(fresh.GetReflections()->GetLayerCount(), 0);
  XReflectionLayer* added = fresh.AddReflectionLayer();
  ASSERT_NE(added, nullptr);
  // The specular layer had id 4 and is gone, but its id is not handed out again.
  EXPECT_EQ(added->id, 5);
  EXPECT_EQ(fresh.GetReflections()->GetLayerByIndex(0), added);
  // The material's own forwarders of the lookups, the count and removals.
  EXPECT_EQ(fresh.GetReflectionLayerByIndex(0), added);
  EXPECT_EQ(fresh.GetReflectionLayerById(5), added);
  EXPECT_EQ(fresh.GetTransparencyReflectionLayer(), fresh.GetReflections()->GetTransparencyLayer());
  EXPECT_EQ(fresh.GetReflectionLayerCount(), 1);
  XReflectionLayer* second = fresh.AddReflectionLayer();
  ASSERT_NE(second, nullptr);
  // Once layer 5 is gone the second layer moves up to index 0, so an index is good only until the
  // next insertion or removal, while an id stays with its layer.
  fresh.RemoveReflectionLayerById(5);
  EXPECT_EQ(fresh.GetReflectionLayerByIndex(0), second);
  fresh.RemoveReflectionLayerByIndex(0);
  EXPECT_EQ(fresh.GetReflectionLayerCount(), 0);
}

TEST(TesseraReflections, LayerValueTravelsThroughTheFile) {
  Material m;
  m.SetName(String("Chrome"));
  XReflectionLayer* l = m.GetReflections()->AddLayer();
  l->name = String("Glossy");
  // Layer parameters live in the material's container, not in the layer object. This one is set to
  // check that the block travels along with the list.
  m.GetDataContainer()->SetFloat(Block(l) + 36, 0.25);
  const Bytes first = WriteElement(m, 5703);
  Material back;
  ASSERT_TRUE(ReadElement(first, back));
  MaterialReflections* r = back.GetReflections();
  EXPECT_EQ(Names(r), "Glossy|Default Specular| * Transparency *|");
  EXPECT_EQ(r->GetData()->loaded, 1);
  // The one added layer has id 5 and the counter also reads 5, so it holds the last id given out,
  // not the next free one.
  EXPECT_EQ(r->GetData()->nextLayerId, 5);
  // The block is worked out from the layer of the first material; that holds for the second one
  // because ids are stored and come back unchanged.
  EXPECT_EQ(back.GetDataContainer()->GetFloat(Block(l) + 36), 0.25);
  // The material read back has its loaded flag set and the first one had not, yet both write the
  // same bytes: the flag is not part of the stored form.
  ExpectSameBytes(WriteElement(back, 5703), first);
  // Values compare by their flags, counter and layers: only the loaded flag
  // tells these two apart.
  EXPECT_FALSE(m.GetDataContainer()->GetData(32928) == back.GetDataContainer()->GetData(32928));
  m.GetReflections()->GetData()->loaded = 1;
  EXPECT_TRUE(m.GetDataContainer()->GetData(32928) == back.GetDataContainer()->GetData(32928));
  // One flag bit on one layer is enough to make the two values unequal.
  back.GetReflections()->GetLayerByIndex(0)->flags |= 32;
  EXPECT_FALSE(m.GetDataContainer()->GetData(32928) == back.GetDataContainer()->GetData(32928));
}

TEST(TesseraReflections, StoredListChecksCountsAndLevels) {
  // Writes a layer list as it is stored: the count, the level, then a name and three 32-bit
  // numbers for each layer, the first of them the id. A negative count writes no layers at all.
  auto valueStream = [](int32_t count, int32_t level) {
    return tessera_test::WriteStream(0, [&](HyperFile& hf) {
      hf.WriteInt32(count);
      hf.WriteInt32(level);
      for (int32_t i = 0; i < count; ++i) {
        hf.WriteString(String("L"));
        hf.WriteInt32(3 + i);
        hf.WriteInt32(2);
        hf.WriteInt32(0);
      }
    });
  };
  // Level 9 inside the list is refused and leaves no layers behind. A count of 17 reads in full,
  // since the limit of 16 holds for adding layers and not for reading them. A count of -1 fails.
  struct Case {
    int32_t count, level;
    bool ok;
    int32_t layers;
  } cases[] = {{0, 10, true, 0}, {2, 10, true, 2}, {2, 9, false, 0}, {17, 10, true, 17}, {-1, 10, false, 0}};
  for (const Case& c : cases) {
    const Bytes b = valueStream(c.count, c.level);
    tessera_test::ReadStream in(b);
    XReflectionLayers list;
    EXPECT_EQ(list.ReadNew(&in.hf, true), c.ok) << c.count << " " << c.level;
    EXPECT_EQ(list.GetCount(), c.layers) << c.count << " " << c.level;
    // Copied onto itself a list keeps its layers.
    EXPECT_TRUE(list.CopyTo(&list, nullptr, false));
    EXPECT_EQ(list.GetCount(), c.layers);
  }
  XReflectionLayer layer;
  tessera_test::ReadStream in(valueStream(1, 10));
  // A single layer checks the level by itself and refuses 9 as well.
  EXPECT_FALSE(layer.Read(&in.hf, 9));
}

TEST(TesseraReflections, AValueOfNoLayersStillReadsItsTrailAndIsLoaded) {
  const Bytes b = tessera_test::WriteStream(0, [&](HyperFile& hf) {
    hf.WriteInt32(0);
    hf.WriteInt32(10);
    // The trail after the list is a flag, the id counter, two numbers and one more flag. It is
    // present even when the list is empty, so the reader may not stop at a count of zero.
    hf.WriteBool(false);
    hf.WriteInt32(9);
    hf.WriteFloat(1.0);
    hf.WriteFloat(1.0);
    hf.WriteBool(false);
    // This number does not belong to the value. Reading it back afterwards shows that Read
    // consumed the whole trail and nothing beyond it.
    hf.WriteInt32(77);
  });
  tessera_test::ReadStream in(b);
  iXRLayersDataType value;
  ASSERT_TRUE(iXRLayersDataType::Read(&value, &in.hf, 10));
  EXPECT_EQ(value.list.GetCount(), 0);
  EXPECT_EQ(value.storedFlag, 0);
  EXPECT_EQ(value.nextLayerId, 9);
  EXPECT_EQ(value.loaded, 1);
  int32_t after = 0;
  ASSERT_TRUE(in.hf.ReadInt32(&after));
  EXPECT_EQ(after, 77);
  // Without a target to fill, reading fails.
  EXPECT_FALSE(iXRLayersDataType::Read(nullptr, &in.hf, 10));
}

TEST(TesseraReflections, LayerSlotsOpenAndCloseInTheList) {
  // Slots open inside the block while count + n stays below the capacity;
  // else the block grows by the most of n, the minimum growth and 20.
  struct Case {
    int32_t count, capacity, position, n, minGrowth, capacityAfter;
  } cases[] = {{4, 5, 0, 1, 0, 25}, {3, 5, 1, 1, 0, 5}, {4, 5, -1, 30, 0, 35}, {4, 5, 2, 1, 40, 45}};
  for (const Case& k : cases) {
    CDynArray<int32_t> a;
    ASSERT_TRUE(a.Reserve(k.capacity, true));
    // The values 10, 11 and so on tell every element apart, so the loops below can check that
    // those before the gap stayed and those behind it moved up by n.
    for (int32_t i = 0; i < k.count; ++i) ASSERT_TRUE(a.Append(10 + i, 20, true));
    int32_t* slot = a.InsertSlots(k.position, k.n, k.minGrowth);
    ASSERT_NE(slot, nullptr);
    const int32_t at = k.position < 0 ? k.count : k.position;
    EXPECT_EQ(slot, a.GetSlot(at));
    EXPECT_EQ(a.GetCount(), k.count + k.n);
    EXPECT_EQ(a.GetCapacity(), k.capacityAfter) << k.count << " " << k.n;
    for (int32_t i = 0; i < at; ++i) EXPECT_EQ(a.Get(i), 10 + i);
    for (int32_t i = at; i < k.count; ++i) EXPECT_EQ(a.Get(i + k.n), 10 + i);
  }
  CDynArray<int32_t> b;
  for (int32_t i = 0; i < 3; ++i) b.Append(i + 1, 20, true);
  // Valid indices run from 0 to count - 1; the count itself and negative numbers are refused
  // without changing the array.
  EXPECT_FALSE(b.RemoveSlot(3, true));
  EXPECT_FALSE(b.RemoveSlot(-1, true));
  ASSERT_TRUE(b.RemoveSlot(0, true));
  EXPECT_EQ(b.GetCount(), 2);
  EXPECT_EQ(b.Get(0), 2);
  EXPECT_EQ(b.Get(1), 3);
  // The slot freed at the end is cleared to zero. It lies past the count, so only the unchecked
  // accessor can look at it.
  EXPECT_EQ(*b.GetSlotUnchecked(2), 0);

  // The layer list's own forms.
  XReflectionLayers list;
  // AllocElement yields no layer for this list; the two calls below are the ones that create
  // layers in it.
  EXPECT_EQ(list.AllocElement(), nullptr);
  XReflectionLayer* first = list.AppendNewElement();
  XReflectionLayer* top = list.InsertNewElement(0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(list.GetLayer(0), top);
  // The slot accessors return the address of the list's own pointer, hence the dereference. The
  // checked form gives null for index 2, the count, while the unchecked form leaves the bounds to
  // its caller.
  EXPECT_EQ(*list.GetLayerSlot(1), first);
  EXPECT_EQ(list.GetLayerSlot(2), nullptr);
  EXPECT_EQ(*list.GetLayerSlotUnchecked(1), first);
  EXPECT_FALSE(list.RemoveLayerAt(2));
  // Removing the top slot shifts the remaining pointer down without replacing the layer it points
  // at.
  ASSERT_TRUE(list.RemoveLayerAt(0));
  EXPECT_EQ(list.GetLayer(0), first);
  EXPECT_EQ(list.GetCount(), 1);
  XReflectionLayer* none = nullptr;
  list.FreeElement(&none);  // a null slot is left alone
}

TEST(TesseraReflections, UniqueNamesAndDisplayNames) {
  XReflectionLayers list;
  list.AddLayer(nullptr, nullptr, 3, true)->name = String("Layer 1");
  list.AddLayer(nullptr, nullptr, 4, true)->name = String("Glossy 2");
  XReflectionLayer source;
  source.name = String("Layer 7");
  XReflectionLayer dest;
  ASSERT_TRUE(source.CopyTo(&list, &dest, nullptr, nullptr, false, true, true, false));
  // The trailing number is swapped for the lowest one that no layer in the list uses, whatever
  // text stands before it. "Glossy 2" therefore blocks 2 just as "Layer 1" blocks 1, and "Layer 7"
  // becomes "Layer 3".
  EXPECT_EQ(dest.name, String("Layer 3"));
  EXPECT_EQ(dest.altName, String("Layer 3"));

  XReflectionLayers other;
  other.AddLayer(nullptr, nullptr, 3, true)->name = String("Layer 1");
  source.name = String("12");
  ASSERT_TRUE(source.CopyTo(&other, &dest, nullptr, nullptr, false, true, true, false));
  // A name made of digits alone has no text to keep. Since 1 is taken by "Layer 1", the number 2
  // is the whole new name.
  EXPECT_EQ(dest.name, String("2"));

  // New layers take the first number no layer holds.
  XReflectionLayers named;
  named.AddLayer(nullptr, nullptr, 3, true)->name = String("Layer 2");
  EXPECT_EQ(named.AddLayer(nullptr, nullptr, 4, true)->name, String("Layer 1"));
  // With 2 and 1 taken the next free number is 3. The last argument chooses the end of the list:
  // true appends and false inserts on top, which is why the layer with id 5 is found at index 0.
  EXPECT_EQ(named.AddLayer(nullptr, nullptr, 5, false)->name, String("Layer 3"));
  EXPECT_EQ(named.GetLayer(0)->id, 5);

  XReflectionLayer unnamed;
  unnamed.id = 5;
  // An empty name is replaced for display by one made from the id; id 5 reads as "Layer 2".
  EXPECT_EQ(unnamed.GetDisplayName(), String("Layer 2"));
}

TEST(TesseraReflections, ColourHelpersAndPresets) {
  // The list holds a value on each side of the 0.0031308 threshold, where the curve changes from
  // its linear part to the power part. Mode 1 encodes and mode 2 decodes, and one after the other
  // must give back the start value.
  for (double x : {0.0, 0.001, 0.0031308, 0.0031309, 0.01, 0.18, 0.5, 0.99, 1.0}) {
    EXPECT_NEAR(ConvertSrgb(Vector(x, x, x), 1).y, IecEncode(x), 1e-12) << x;
    EXPECT_NEAR(ConvertSrgb(Vector(x, x, x), 2).z, IecDecode(x), 1e-12) << x;
    EXPECT_NEAR(ConvertSrgb(ConvertSrgb(Vector(x, x, x), 1), 2).x, x, 1e-12) << x;
  }
  // The threshold itself still belongs to the linear part: 12.92 * 0.0031308 = 0.040449936.
  EXPECT_NEAR(ConvertSrgb(Vector(0.0031308, 0, 0), 1).x, 0.040449936, 1e-9);
  // Negative components pass through unchanged, and so does any component under a mode such as 3
  // that names no conversion.
  EXPECT_EQ(ConvertSrgb(Vector(-0.5, 0, 0), 1).x, -0.5);
  EXPECT_EQ(ConvertSrgb(Vector(0.3, 0, 0), 3).x, 0.3);
  const Vector mixed = MixLayerColor(Vector(1, 1, 1), Vector(0.25, 0.5, 1), 2, 1.0);
  EXPECT_EQ(mixed, Vector(0.75, 0.5, 0));
  // Mode 0 is a linear blend by the last argument: 1 * 0.5 + 0.25 * 0.5 = 0.625 for the first
  // component. Mode 9, which is not a known one, returns the second colour in full and ignores the
  // amount.
  EXPECT_EQ(MixLayerColor(Vector(1, 1, 1), Vector(0.25, 0.5, 1), 0, 0.5), Vector(0.625, 0.75, 1));
  EXPECT_EQ(MixLayerColor(Vector(1, 1, 1), Vector(0.25, 0.5, 1), 9, 0.5), Vector(0.25, 0.5, 1));
  EXPECT_EQ(GetRefractionPresetIor(3), 2.417);
  EXPECT_EQ(GetRefractionPresetIor(17), 1.356);
  // Indices without a preset, 0 below and 18 above the table, give the neutral index of refraction
  // 1.0.
  EXPECT_EQ(GetRefractionPresetIor(0), 1.0);
  EXPECT_EQ(GetRefractionPresetIor(18), 1.0);
}

TEST(TesseraReflections, ParametersSetThroughTheMaterial) {
  Material m;
  XReflectionLayer* l = m.GetReflections()->AddLayer();
  const int32_t b = Block(l);
  BaseContainer* c = m.GetDataContainer();
  // Setting a parameter through the material also updates the parameters that depend on it. Offset
  // 146 picks a refraction preset and writes its value to 150; writing 150 by hand sets 146 back
  // to 0, since the value no longer comes from a preset. Choosing preset 0 then writes 1.0.
  m.SetParameter(ParamPath(b + 146), GeData(int32_t(3)));
  EXPECT_EQ(c->GetFloat(b + 150), 2.417);
  m.SetParameter(ParamPath(b + 150), GeData(1.5));
  EXPECT_EQ(c->GetInt32(b + 146), 0);
  EXPECT_EQ(c->GetFloat(b + 150), 1.5);
  m.SetParameter(ParamPath(b + 146), GeData(int32_t(0)));
  EXPECT_EQ(c->GetFloat(b + 150), 1.0);

  // Offset 193 is another preset choice and fills several parameters of the block, with its
  // colours sRGB-encoded.
  m.SetParameter(ParamPath(b + 193), GeData(int32_t(2)));
  EXPECT_EQ(c->GetInt32(b + 194), 0);
  EXPECT_EQ(c->GetFloat(b + 224), 0.8);
  EXPECT_NEAR(c->GetVector(b + 235).z, IecEncode(0.75), 1e-12);
  const int32_t presets = l->presetChanges;
  // Editing one of the preset's parameters by hand resets the choice to 0, but this must not be
  // counted as a preset change, or the hand-made edit would look like a newly applied preset.
  m.SetParameter(ParamPath(b + 232), GeData(Vector(0, 0, 0)));
  EXPECT_EQ(c->GetInt32(b + 193), 0);
  EXPECT_EQ(l->presetChanges, presets);

  // Writing to the container directly has no side effects, so the 2 stays until the next line.
  // Setting offset 16 through the material then puts offset 17 back to 3 and counts one change of
  // shape.
  c->SetInt32(b + 17, 2);
  m.SetParameter(ParamPath(b + 16), GeData(int32_t(10)));
  EXPECT_EQ(c->GetInt32(b + 17), 3);
  EXPECT_EQ(l->shapeChanges, 1);

  // Each offset group counts its own changes.
  const int32_t a0 = l->changesA, b0 = l->changesB, r0 = l->changes106;
  m.SetParameter(ParamPath(b + 112), GeData(0.5));
  EXPECT_EQ(l->changesA, a0 + 1);
  EXPECT_EQ(l->changesB, b0);
  m.SetParameter(ParamPath(b + 128), GeData(0.5));
  EXPECT_EQ(l->changesB, b0 + 1);
  m.SetParameter(ParamPath(b + 106), GeData(0.5));
  EXPECT_EQ(l->changes106, r0 + 1);
  EXPECT_EQ(l->changesA, a0 + 2);
  EXPECT_EQ(l->changesB, b0 + 2);
  // Offset 183 is kept in a layer flag as well; setting the parameter sets the flag.
  m.SetParameter(ParamPath(b + 183), GeData(int32_t(1)));
  EXPECT_TRUE(l->HasFlag(ReflectionIds::kFlagMirror183));
  GeData v;
  m.GetParameter(ParamPath(b + 183), &v);
  EXPECT_EQ(v.GetIntValue(), 1);
  // Read through the material, 183 mirrors the layer's flag, not the block.
  l->ClearFlags(ReflectionIds::kFlagMirror183);
  m.GetParameter(ParamPath(b + 183), &v);
  EXPECT_EQ(v.GetIntValue(), 0);
  l->SetFlags(ReflectionIds::kFlagMirror183);
  // The layer's preview is made when it is first read through the material.
  EXPECT_NE(c->GetData(b + 3).GetType(), NodePreviewIds::kTypeId);
  GeData preview;
  ASSERT_TRUE(m.GetParameter(ParamPath(b + 3), &preview));
  ASSERT_EQ(preview.GetType(), NodePreviewIds::kTypeId);
  EXPECT_EQ(c->GetData(b + 3).GetType(), NodePreviewIds::kTypeId);
  EXPECT_EQ(static_cast<NodePreviewValue*>(preview.GetCustomData())->secondIndex, l->id);
  const int32_t before = l->changeCount;
  l->SetFlags(4);
  EXPECT_EQ(l->changeCount, before);
  l->ClearFlags(ReflectionIds::kFlagActive);
  EXPECT_EQ(l->changeCount, before + 1);
}

TEST(TesseraReflections, DominantLayersKeepTheHigherOneOnTies) {
  Material m;
  MaterialReflections* r = m.GetReflections();
  // The default specular layer has to go, so that the two layers below are the only candidates.
  // The later one is added on top: upper has index 0 and lower index 1.
  r->RemoveAllLayers();
  XReflectionLayer* lower = r->AddLayer();
  XReflectionLayer* upper = r->AddLayer();
  BaseContainer* c = m.GetDataContainer();
  for (XReflectionLayer* l : {lower, upper}) {
    c->SetInt32(Block(l) + 20, 1);
    c->SetFloat(Block(l) + 36, 0.5);
    c->SetFloat(Block(l) + 37, 0.0);
  }
  int32_t refl = 0, spec = 0;
  r->FindDominantLayers(&refl, &spec);
  // Both layers have the same strength at offset 36, and the higher one wins. Neither has any at
  // offset 37, so no specular layer is found and the result is -1.
  EXPECT_EQ(refl, 0);
  EXPECT_EQ(spec, -1);
  // A mask that covers everything leaves no energy for the layers below.
  c->SetInt32(Block(upper) + 20, 0);
  c->SetFloat(Block(lower) + 36, 0.9);
  r->FindDominantLayers(&refl, &spec);
  EXPECT_EQ(refl, 0);
  // A mask value of 0.5 no longer covers everything, so the stronger lower layer comes through and
  // wins with index 1.
  c->SetFloat(Block(upper) + 82, 0.5);
  r->FindDominantLayers(&refl, &spec);
  EXPECT_EQ(refl, 1);
  // With 8 at offset 16 the upper layer is no candidate itself, but at full mask strength it still
  // hides the one below. Nothing is left to report, hence -1.
  c->SetInt32(Block(upper) + 16, 8);
  c->SetFloat(Block(upper) + 82, 1.0);
  r->FindDominantLayers(&refl, &spec);
  EXPECT_EQ(refl, -1);
}

TEST(TesseraReflections, OldChannelsBecomeLayersAndAreExportedBack) {
  // A material of version 15000 without a layer value: reflection and
  // specular channels on.
  Material source;
  // Without the layer value, the reader has only the old channel parameters to build layers from.
  source.GetDataContainer()->RemoveData(32928);
  BaseContainer* sc = source.GetDataContainer();
  sc->SetVector(2500, Vector(0.2, 0.4, 0.6));
  sc->SetFloat(2501, 0.8);
  sc->SetInt32(1132, 32);
  sc->SetInt32(1133, 64);
  sc->SetVector(3100, Vector(1, 0.5, 0));
  sc->SetFloat(1017, 0.4);
  sc->SetInt32(1018, 1);
  sc->SetInt32(1134, 0);
  source.EnableChannel(8, 1);
  // A track animates the old brightness parameter, so that the test can check whether animation
  // moves together with the value it drives.
  CTrack* track = CTrack::CreateForParam(&source, ParamPath(2501), String());
  ASSERT_NE(track, nullptr);
  source.InsertTrackSorted(track);
  // The material is written in the current form and its bytes are then marked with version 15000,
  // which makes the reader take the conversion path.
  const Bytes old = tessera_test::WithVersion(WriteElement(source, 5703), 15000);

  Material m;
  ASSERT_TRUE(ReadElement(old, m));
  MaterialReflections* r = m.GetReflections();
  // The converted specular layer lies above the reflection layer, and both lie above the
  // transparency layer.
  EXPECT_EQ(Names(r), "Default Specular|Default Reflection| * Transparency *|");
  const BaseContainer* c = m.GetDataContainer();
  XReflectionLayer* refl = r->GetLayerByIndex(1);
  XReflectionLayer* spec = r->GetLayerByIndex(0);
  EXPECT_EQ(c->GetVector(Block(refl) + 65), Vector(0.2, 0.4, 0.6));
  EXPECT_EQ(c->GetFloat(Block(refl) + 66), 0.8);
  EXPECT_EQ(c->GetInt32(Block(refl) + 16), 0);
  // The 5.0 comes from the sample bounds 32 and 64 set above; the limits test further down works
  // this value out.
  EXPECT_EQ(c->GetFloat(Block(refl) + 186), 5.0);
  EXPECT_EQ(c->GetVector(Block(spec) + 65), Vector(1, 0.5, 0));
  EXPECT_EQ(c->GetFloat(Block(spec) + 37), 0.4);
  EXPECT_EQ(c->GetInt32(Block(spec) + 16), 10);
  EXPECT_EQ(c->GetInt32(Block(spec) + 17), 4);
  EXPECT_TRUE(c->GetBool(Block(spec) + 19));
  EXPECT_TRUE(spec->HasFlag(1) && spec->HasFlag(4));
  // After conversion the layers carry the old effect. Channel 3 is on in place of channel 8, which
  // would otherwise count the specular part twice.
  EXPECT_TRUE(m.IsChannelEnabled(3));
  EXPECT_FALSE(m.IsChannelEnabled(8));
  // The brightness track followed its value onto the layer.
  ParamLevel lv;
  lv.id = Block(refl) + 66;
  // The track is looked up under the layer's parameter id but with the data type it had before, so
  // the move changes the id and nothing else.
  lv.dataType = track->GetParamId().GetLevel(0).dataType;
  EXPECT_NE(m.FindTrack(ParamPath(lv)), nullptr);

  // Exported back: the dominant reflection layer's colour and scaled
  // brightness land in the reflection channel.
  m.GetDataContainer()->SetFloat(Block(refl) + 36, 0.5);
  // The old brightness is cleared first, so that 0.4 can only come from the export: the layer's
  // 0.8 times its strength of 0.5.
  m.GetDataContainer()->SetFloat(2501, 0.0);
  r->ExportLayersToChannels(m.GetDataContainer(), false);
  EXPECT_EQ(c->GetVector(2500), Vector(0.2, 0.4, 0.6));
  EXPECT_NEAR(c->GetFloat(2501), 0.4, 1e-12);
  EXPECT_EQ(c->GetVector(3100), Vector(1, 0.5, 0));
  EXPECT_EQ(c->GetInt32(1134), 0);
  EXPECT_EQ(c->GetInt32(1018), 1);
  // The export switches channel 8 on for a time, and RestoreChannelStates puts back the state from
  // before it. Leaving out the second call would keep the old channel on.
  EXPECT_TRUE(m.IsChannelEnabled(8));
  r->RestoreChannelStates();
  EXPECT_FALSE(m.IsChannelEnabled(8));
  // A specular layer of kind 1 exports its roughness values and 1134 = 1.
  m.GetDataContainer()->SetInt32(Block(spec) + 16, 1);
  m.GetDataContainer()->SetFloat(Block(spec) + 33, 0.3);
  r->ExportLayersToChannels(m.GetDataContainer(), false);
  EXPECT_EQ(c->GetInt32(1134), 1);
  EXPECT_EQ(c->GetFloat(1137), 0.3);
  // The reflection layer's offset 17 of 3 sets 8022; offset 48 above 0.5 sets 8110.
  struct Row {
    int32_t o17;
    double o48;
    bool b8022, b8110;
  } rows[] = {{3, 0.75, true, true}, {2, 0.5, false, false}, {4, 0.51, false, true}};
  for (const Row& w : rows) {
    m.GetDataContainer()->SetInt32(Block(refl) + 17, w.o17);
    m.GetDataContainer()->SetFloat(Block(refl) + 48, w.o48);
    r->ExportLayersToChannels(m.GetDataContainer(), false);
    EXPECT_EQ(c->GetBool(8022), w.b8022) << w.o17;
    EXPECT_EQ(c->GetBool(8110), w.b8110) << w.o48;
  }
}

TEST(TesseraReflections, ConversionLimitsTheRoughnessByTheSampleBounds) {
  // The expected values fit a default of 4 held between the base-2 logarithms of the bounds.
  // Bounds 4 and 64 give 2 to 6, which keeps 4; 32 and 64 give 5 to 6, which raises it to 5; 2 and
  // 8 give 1 to 3, which lowers it to 3.
  struct Case {
    int32_t lo, hi;
    double expected;
  } cases[] = {{4, 64, 4.0}, {32, 64, 5.0}, {2, 8, 3.0}};
  for (const Case& k : cases) {
    Material source;
    source.GetDataContainer()->RemoveData(32928);
    source.GetDataContainer()->SetInt32(1132, k.lo);
    source.GetDataContainer()->SetInt32(1133, k.hi);
    Material m;
    ASSERT_TRUE(ReadElement(tessera_test::WithVersion(WriteElement(source, 5703), 15000), m));
    // Channel 8 was not enabled in this source, so no specular layer is made and the reflection
    // layer is the top one.
    XReflectionLayer* refl = m.GetReflections()->GetLayerByIndex(0);
    ASSERT_NE(refl, nullptr);
    EXPECT_EQ(refl->name, String("Default Reflection"));
    EXPECT_NEAR(m.GetDataContainer()->GetFloat(Block(refl) + 186), k.expected, 1e-12) << k.lo;
  }
}

// ---------------------------------------------------------------------------
// Texture tag

TEST(TesseraTextureTag, DefaultsLengthsAndPresets) {
  TextureTag t;
  GeData v;
  ASSERT_TRUE(t.GetParameter(ParamPath(1014), &v));
  EXPECT_EQ(v.GetFloat(), 1.0);
  // The ids 10000 and 10001 are preset choices; a fresh tag already reports one for each.
  t.GetParameter(ParamPath(10000), &v);
  EXPECT_EQ(v.GetIntValue(), 2);
  t.GetParameter(ParamPath(10001), &v);
  EXPECT_EQ(v.GetIntValue(), 1);
  const Matrix m = t.GetLocalMatrix();
  EXPECT_EQ(m.v1, Vector(100, 0, 0));
  EXPECT_EQ(m.v3, Vector(0, 0, 100));
  EXPECT_EQ(m.off, Vector(0, 0, 0));
  EXPECT_EQ(t.GetInfo() & 2, 2);

  // Parameter 1014 is the reciprocal of the stored 1002, so 0.25 is kept as 4. Zero has no
  // reciprocal, and setting it leaves the stored value alone. In the other direction, a stored
  // value as small as 1e-8 reads as 0 instead of a huge number.
  t.SetParameter(ParamPath(1014), GeData(0.25));
  EXPECT_EQ(t.GetDataContainer()->GetFloat(1002), 4.0);
  t.SetParameter(ParamPath(1014), GeData(0.0));
  EXPECT_EQ(t.GetDataContainer()->GetFloat(1002), 4.0);
  t.GetDataContainer()->SetFloat(1003, 1e-8);
  t.GetParameter(ParamPath(1015), &v);
  EXPECT_EQ(v.GetFloat(), 0.0);

  // Choosing preset 3 stores the ratio 16 / 9. Index 9 has no ratio, so the stored one stays.
  t.SetParameter(ParamPath(10000), GeData(int32_t(3)));
  EXPECT_EQ(t.GetDataContainer()->GetFloat(1018), 1.7777777777777777);
  t.SetParameter(ParamPath(10000), GeData(int32_t(9)));
  EXPECT_EQ(t.GetDataContainer()->GetFloat(1018), 1.7777777777777777);
  // Read back, the preset is found from the stored ratio within about 0.001: 1.0009 still matches
  // preset 1, while 1.0011 matches none and gives 0.
  struct Case {
    double value;
    int32_t index;
  } cases[] = {{1.8515, 6}, {1.4, 0}, {2.3888888, 7}, {1.0009, 1}, {1.0011, 0}};
  for (const Case& c : cases) {
    t.GetDataContainer()->SetFloat(1018, c.value);
    t.GetParameter(ParamPath(10000), &v);
    EXPECT_EQ(v.GetIntValue(), c.index) << c.value;
  }
}

TEST(TesseraTextureTag, PlacementMatrix) {
  TextureTag t;
  // Asking for the matrix builds it, so that the next step can show SetScale marking it as out of
  // date. The following GetLocalMatrix has to rebuild it from the new scale.
  t.GetLocalMatrix();
  t.SetScale(Vector(2, 2, 2));
  EXPECT_FALSE(t.IsMatrixValid());
  Matrix m = t.GetLocalMatrix();
  EXPECT_NEAR(Length(m.v1), 2, 1e-12);
  EXPECT_NEAR(Length(m.v2), 2, 1e-12);
  t.SetParameter(ParamPath(1011), GeData(Vector(1, 2, 3)));
  EXPECT_EQ(t.GetLocalMatrix().off, Vector(1, 2, 3));

  // A rotation survives the matrix round trip.
  t.SetRot(Vector(0.3, -0.2, 0.1));
  t.SetScale(Vector(3, 4, 5));
  const Matrix r = t.GetLocalMatrix();
  TextureTag u;
  // Setting a matrix splits it into scale and rotation again, so the values put into the first tag
  // must come out of the second, up to rounding.
  u.SetLocalMatrix(r);
  EXPECT_NEAR(u.GetScale().y, 4, 1e-9);
  EXPECT_NEAR(u.GetRot().x, 0.3, 1e-9);
  EXPECT_NEAR(u.GetRot().y, -0.2, 1e-9);

  Matrix zero;
  // An axis of length zero gives a scale of 0 for that axis and must not be divided by. When all
  // three are zero there is no direction left, and the rotation falls back to zero.
  zero.v2 = Vector(0, 0, 0);
  u.SetLocalMatrix(zero);
  EXPECT_EQ(u.GetScale(), Vector(1, 0, 1));
  Matrix none;
  none.v1 = none.v2 = none.v3 = Vector(0, 0, 0);
  u.SetLocalMatrix(none);
  EXPECT_EQ(u.GetRot(), Vector(0, 0, 0));
}

TEST(TesseraTextureTag, DefaultsByObjectType) {
  BaseObject floor(5104), sky(5105), other(5100);
  auto* f = static_cast<TextureTag*>(floor.CreateTag(5616));
  // The static casts in this test rely on CreateTag making a TextureTag for type 5616; this check
  // proves it once. Casting to BaseTag first makes the dynamic cast a real check at run time.
  ASSERT_NE(dynamic_cast<TextureTag*>(static_cast<BaseTag*>(f)), nullptr);
  EXPECT_EQ(f->GetDataContainer()->GetInt32(1004), 2);
  EXPECT_EQ(f->GetRot(), Vector(0, -1.5707963267948966, 0));
  auto* s = static_cast<TextureTag*>(sky.CreateTag(5616));
  EXPECT_EQ(s->GetScale(), Vector(500, 500, 500));
  // Types 5121 and 5122 take projection 4 and switch 1007 off, which a
  // plain tag has on; their placement is left as it is.
  for (int32_t type : {5121, 5122}) {
    BaseObject o(type);
    auto* t = static_cast<TextureTag*>(o.CreateTag(5616));
    EXPECT_EQ(t->GetDataContainer()->GetInt32(1004), 4) << type;
    // The fallback true shows that the switch is stored as false and not merely absent.
    EXPECT_FALSE(t->GetDataContainer()->GetBool(1007, true)) << type;
  }
  EXPECT_TRUE(TextureTag().GetDataContainer()->GetBool(1007));
  auto* plain = static_cast<TextureTag*>(other.CreateTag(5616));
  EXPECT_TRUE(plain->GetDataContainer()->GetBool(1007));
  EXPECT_EQ(plain->GetPos(), Vector(0, 0, 0));
  // A second tag of the same type is added next to the first and does not replace it, as the count
  // of the tag list shows.
  other.CreateTag(5616);
  int32_t count = 0;
  for (BaseTag* t = other.GetFirstTag(); t; t = static_cast<BaseTag*>(t->GetNext())) ++count;
  EXPECT_EQ(count, 2);
}

TEST(TesseraTextureTag, OldChunkFlipsMirroredAxesAndNamesTheTag) {
  Matrix mirror;
  // The second matrix written below has its y axis reversed. The tag stores no such matrix, so the
  // reader turns the mirroring into a negative scale: 20 becomes -20 on y.
  mirror.v2 = Vector(0, -1, 0);
  const Bytes b = ElementStream(5616, 11000, [&](HyperFile& hf) {
    hf.WriteChunkStart(110010, 6);
    hf.WriteVector(Vector(1, 2, 3));
    hf.WriteVector(Vector(10, 20, 30));
    hf.WriteVector(Vector(0, 0, 0));
    hf.WriteMatrix(Matrix());
    hf.WriteMatrix(mirror);
    // The four numbers are 0, 0.5, 1 and 1.5; the last one is found in 1003 afterwards.
    for (int i = 0; i < 4; ++i) hf.WriteFloat(0.5 * i);
    hf.WriteBool(false);
    hf.WriteBool(true);
    hf.WriteBool(true);
    hf.WriteInt32(3);
    hf.WriteInt32(7);
    hf.WriteInt32(0);
    hf.WriteInt32(0);
    hf.WriteString(String("uv"));
    hf.WriteBool(false);
    BaseLink().Write(&hf);
    BaseLink().Write(&hf);
    // The old form stores the ratio as two whole numbers, which the reader divides: 16 / 9 ends up
    // in 1018.
    hf.WriteInt32(16);
    hf.WriteInt32(9);
    hf.WriteFloat(0);
    hf.WriteFloat(0);
    hf.WriteBool(false);
    hf.WriteChunkEnd();
  });
  TextureTag t;
  // The error starts at 1, so the 0 expected below must have been written by the read.
  int32_t error = 1;
  ASSERT_TRUE(ReadElement(b, t, &error));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(t.GetScale(), Vector(10, -20, 30));
  EXPECT_EQ(t.GetPos(), Vector(1, 2, 3));
  const BaseContainer* c = t.GetDataContainer();
  EXPECT_EQ(c->GetFloat(1003), 1.5);
  EXPECT_FALSE(c->GetBool(1007));
  EXPECT_EQ(c->GetInt32(1004), 3);
  EXPECT_EQ(c->GetString(1006), String("uv"));
  EXPECT_NEAR(c->GetFloat(1018), 16.0 / 9.0, 1e-15);
  EXPECT_EQ(c->GetFloat(1020), 1.0);
  EXPECT_FALSE(c->GetBool(1200));

  // A tag read from its base chunk without a name is named "Texture".
  TextureTag unnamed;
  TextureTag back;
  ASSERT_TRUE(ReadElement(WriteElement(unnamed, 5616), back));
  EXPECT_EQ(back.GetName(), String("Texture"));
}

TEST(TesseraTextureTag, ObjectWithTextureTagAndMaterialWriteReadWrite) {
  // The material and the object go into one stream, as a document writes them.
  Material mat;
  mat.SetName(String("Slate"));
  BaseObject cube(5140);
  cube.SetName(String("Cube"));
  auto* tag = static_cast<TextureTag*>(cube.CreateTag(5616));
  tag->SetName(String("Texture"));
  tag->SetMaterial(&mat);
  tag->SetScale(Vector(3, 3, 3));
  EXPECT_EQ(tag->GetMaterial(), &mat);
  // Writes both elements into one stream, each wrapped in a chunk of its own type. Both have to
  // share the stream because the tag links to the material.
  auto write = [](BaseList2D& a, BaseList2D& b) {
    return tessera_test::WriteStream(0, [&](HyperFile& hf) {
      hf.WriteChunkStart(5703, 0);
      a.Write(&hf);
      hf.WriteChunkEnd();
      hf.WriteChunkStart(5140, 0);
      b.Write(&hf);
      hf.WriteChunkEnd();
    });
  };
  const Bytes first = write(mat, cube);
  tessera_test::ReadStream in(first);
  Material mat2;
  BaseObject cube2(5140);
  // The elements are read in the order they were written. The loop takes each outer chunk header
  // itself, and ReadChunks then reads the content into an object that already exists.
  for (BaseList2D* e : {static_cast<BaseList2D*>(&mat2), static_cast<BaseList2D*>(&cube2)}) {
    uint8_t t = 0;
    int32_t id = 0, level = 0;
    ASSERT_TRUE(in.hf.ReadChunkStart(&t) && in.hf.ReadChunkIds(&id, &level));
    ASSERT_TRUE(e->ReadChunks(&in.hf, true));
  }
  auto* tag2 = dynamic_cast<TextureTag*>(cube2.FindTag(5616));
  ASSERT_NE(tag2, nullptr);
  EXPECT_EQ(tag2->GetScale(), Vector(3, 3, 3));
  // Writing what was read must give the same bytes again, which covers all that is stored, the
  // link from the tag to the material included.
  ExpectSameBytes(write(mat2, cube2), first);
}

TEST(TesseraReflections, LinksOfTheLayersAreCollectedInOrder) {
  Material m;
  XReflectionLayer* top = m.GetReflections()->GetLayerByIndex(0);
  XReflectionLayer* t = m.GetReflections()->GetTransparencyLayer();
  BaseList2D* colour = BaseList2D::CreateLinkedElement(&m, Block(top) + 67, 5833);
  BaseList2D* mask = BaseList2D::CreateLinkedElement(&m, Block(top) + 83, 5833);
  BaseList2D* other = BaseList2D::CreateLinkedElement(&m, Block(t) + 40, 5833);
  LinkedElements found;
  m.GetReflections()->CollectLinks(&found);
  // Layers are walked from top to bottom: offset 40 of the transparency layer comes after 67 and
  // 83 of the layer above it, although its number is the smallest.
  ASSERT_EQ(found.count, 3);
  EXPECT_EQ(found.elements[0], colour);
  EXPECT_EQ(found.elements[1], mask);
  EXPECT_EQ(found.elements[2], other);
  // A second walk appends after what the array holds.
  m.GetReflections()->CollectLinks(&found);
  ASSERT_EQ(found.count, 6);
  EXPECT_EQ(found.elements[5], other);
  // One offset alone: an empty link adds nothing.
  LinkedElements one;
  top->CollectLink(m.GetDataContainer(), nullptr, &one, 40);
  top->CollectLink(m.GetDataContainer(), nullptr, &one, 83);
  ASSERT_EQ(one.count, 1);
  EXPECT_EQ(one.elements[0], mask);
}

// Entries that do not fit grow the block to half again of what is needed,
// raised to a multiple of 16.
TEST(TesseraReflections, GatheredElementsGrowInStepsOfSixteen) {
  BaseShader a, b;
  BaseList2D* many[40];
  for (int32_t i = 0; i < 40; ++i) many[i] = i % 2 ? &a : &b;
  LinkedElements out;
  // Growth starts from the old capacity and not from the count. Adding 20 to a block of 32 gives
  // (32 + 20) * 3 / 2 = 78, raised to 80; the last step gives (80 + 4) * 3 / 2 = 126, raised to
  // 128. The 40 entries before it fit, as 37 + 40 = 77 stays within 80.
  struct Step {
    int64_t n, count, capacity;
  } steps[] = {{1, 1, 16}, {15, 16, 16}, {1, 17, 32}, {20, 37, 80}, {40, 77, 80}, {4, 81, 128}};
  for (const Step& s : steps) {
    ASSERT_TRUE(out.Append(many, s.n)) << s.n;
    EXPECT_EQ(out.count, s.count) << s.n;
    EXPECT_EQ(out.capacity, s.capacity) << s.n;
  }
  // Both places were written right after a growth, so they show that new entries land behind the
  // old ones: the last step starts at index 77, and its fourth entry is at 80.
  EXPECT_EQ(out.elements[16], many[0]);
  EXPECT_EQ(out.elements[80], many[3]);
}

TEST(TesseraReflections, LinkSlotsOfALayer) {
  Material m, other;
  XReflectionLayer* layer = m.GetReflections()->GetLayerByIndex(0);
  ASSERT_NE(layer, nullptr);
  XReflectionLayer* fresh = XReflectionLayer::Alloc();
  ASSERT_NE(fresh, nullptr);
  for (const LayerLinkSlot& slot : fresh->slots) {
    EXPECT_EQ(slot.link, nullptr);
    EXPECT_EQ(slot.cached, nullptr);
    EXPECT_EQ(slot.value, 0);
    EXPECT_EQ(slot.factor, 1.0);
  }
  XReflectionLayer::Free(fresh);
  // The slots of links 216 to 219 hold the preset's values of 208 to 211:
  // preset 1 from the layer's set-up, then preset 6.
  const double preset1[4] = {0, 1, 1, 0.5};
  // Slot 25 + i belongs to link 216 + i and mirrors the number at offset 208 + i. Applying a
  // preset has to update both the slot and the container, or the two would disagree.
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(layer->slots[25 + i].factor, preset1[i]);
  layer->ApplyModelPreset(m.GetDataContainer(), nullptr, 6);
  const double preset6[4] = {0, 0.5, 0.5, 1};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(layer->slots[25 + i].factor, preset6[i]);
    EXPECT_EQ(m.GetDataContainer()->GetFloat(Block(layer) + 208 + i), preset6[i]);
  }

  BaseList2D* shader = BaseList2D::CreateLinkedElement(&m, Block(layer) + 67, 5833);
  ASSERT_NE(shader, nullptr);
  LayerLinkSlot slot, copy, aliased, empty;
  bool ok = true;
  slot.Alloc(&ok, 0.5);
  EXPECT_TRUE(ok);
  EXPECT_EQ(slot.factor, 0.5);
  EXPECT_EQ(slot.GetTarget(), nullptr);
  // A slot without a link counts as set when its factor differs from the given default. NaN is
  // unequal to everything, itself included, so a NaN on either side always reads as set.
  struct Set {
    double factor, value;
    bool set;
  } sets[] = {{0.5, 0.5, false}, {0.5, 1.0, true}, {std::nan(""), std::nan(""), true}, {1.0, std::nan(""), true}};
  for (const Set& s : sets) {
    slot.factor = s.factor;
    EXPECT_EQ(slot.IsSet(s.value), s.set) << s.factor << " " << s.value;
  }
  slot.factor = 0.5;
  slot.SetFromValue(m.GetDataContainer()->GetData(Block(layer) + 67));
  EXPECT_EQ(slot.GetTarget(), shader);
  // The factor equals the default here, so it is the link alone that makes the slot count as set.
  EXPECT_TRUE(slot.IsSet(0.5));
  // The number and the cached pointer are filled in to see what a copy takes along: the number is
  // copied, the cached pointer starts again as null.
  slot.value = 7;
  slot.cached = shader;

  // A plain copy links the same element; an aliased one a clone under the
  // destination element.
  ASSERT_TRUE(slot.CopyTo(&copy, nullptr, &other, false));
  EXPECT_EQ(copy.GetTarget(), shader);
  EXPECT_EQ(copy.cached, nullptr);
  EXPECT_EQ(copy.value, 7);
  EXPECT_EQ(copy.factor, 0.5);
  ASSERT_TRUE(slot.CopyTo(&aliased, nullptr, &other, true));
  BaseList2D* clone = aliased.GetTarget();
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, shader);
  EXPECT_EQ(clone->GetParent(), static_cast<GeListNode*>(&other));
  EXPECT_EQ(aliased.value, 7);

  // Equal when both link equal shaders (or nothing) with the same number
  // and factor.
  EXPECT_EQ(slot.Compare(copy), 0);
  // Linked shaders are compared by content and not by address, so the slot with the clone equals
  // the one with the original. Compare returns 0 for equal and 1 for different.
  EXPECT_EQ(slot.Compare(aliased), 0);
  EXPECT_EQ(slot.Compare(empty), 1);
  LayerLinkSlot none;
  EXPECT_EQ(empty.Compare(none), 0);
  copy.value = 8;
  EXPECT_EQ(slot.Compare(copy), 1);
  copy.value = 7;
  copy.factor = 0.25;
  EXPECT_EQ(slot.Compare(copy), 1);
  // A value that is no link clears the target instead of keeping the old one. The slot is
  // therefore written below without a link, and none is expected on reading.
  slot.SetFromValue(GeData(int32_t(3)));
  EXPECT_EQ(slot.GetTarget(), nullptr);

  // Stored form: the factor, then the link.
  slot.factor = 0.75;
  const Bytes stored = tessera_test::WriteStream(0, [&](HyperFile& hf) { ASSERT_TRUE(slot.Write(&hf)); });
  tessera_test::ReadStream in(stored);
  ASSERT_TRUE(in.opened);
  LayerLinkSlot back;
  ASSERT_TRUE(back.Read(&in.hf));
  EXPECT_EQ(back.factor, 0.75);
  EXPECT_EQ(back.GetTarget(), nullptr);
  // Slots are released by an explicit Free, which each one used here gets, the empty ones
  // included.
  for (LayerLinkSlot* s : {&slot, &copy, &aliased, &empty, &none, &back}) s->Free();
}

// Exporting the dominant specular layer clones its linked texture under the
// material; a link that a file points at a material (the material itself or
// another one) is not followed, since every write of such a clone would
// clone again. The material then also writes without end of recursion.
TEST(TesseraReflections, ExportFollowsNoLinkToAMaterial) {
  struct Case {
    const char* what;
    int32_t target;  // 0 the material itself, 1 another material, 2 a shader
    bool cloned;
  } cases[] = {{"itself", 0, false}, {"another material", 1, false}, {"a shader", 2, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Material m, other;
    XReflectionLayer* top = m.GetReflections()->GetLayerByIndex(0);
    ASSERT_NE(top, nullptr);
    BaseContainer* c = m.GetDataContainer();
    if (k.target == 2) {
      ASSERT_NE(BaseList2D::CreateLinkedElement(&m, Block(top) + 67, 5833), nullptr);
    } else {
      BaseLink link;
      // SetTarget needs one pointer type, so the first branch is cast to the common base and the
      // address of the other material converts to it.
      link.SetTarget(k.target == 0 ? static_cast<BaseList2D*>(&m) : &other);
      GeData v;
      v.SetLinkValue(link);
      c->SetData(Block(top) + 67, v);
    }
    // In the shader case the linked shader is already in the list at this point. Anything the loop
    // finds besides this first entry was added by the export.
    const BaseList2D* before = m.GetFirstShader();
    m.GetReflections()->ExportLayersToChannels(c, false);
    m.GetReflections()->RestoreChannelStates();
    int32_t materials = 0, added = 0;
    for (const GeListNode* sh = m.GetFirstShader(); sh; sh = sh->GetNext()) {
      // A material in the shader list could only be a clone made by following the link, so none
      // may turn up in any of the cases.
      if (sh->IsInstanceOf(MaterialIds::kClassMaterial)) ++materials;
      if (sh != before) ++added;
    }
    EXPECT_EQ(materials, 0);
    EXPECT_EQ(added > 0, k.cloned);
    // Parameter 8008 receives the cloned texture. It stays without a target when the link was not
    // followed.
    EXPECT_EQ(c->GetLinkTarget(8008) != nullptr, k.cloned);
    // Writing has to come to an end and produce bytes; a material holding clones of itself would
    // keep on cloning while it is written.
    EXPECT_FALSE(WriteElement(m, MaterialIds::kTypeMaterial).empty());
  }
}

TEST(TesseraReflections, LayerIdsAndTheCounterAreKeptAsRead) {
  // A layer list with an id far outside the blocks, a repeated id and a
  // counter behind them reads as it was stored.
  const Bytes b = tessera_test::WriteStream(0, [](HyperFile& hf) {
    // A typed value starts with its type id, and its content follows in a chunk whose level, 10
    // here, is passed to the reader. Inside are the list and the trail of flags and numbers.
    hf.WriteInt32(1031184);
    hf.WriteChunkStart(0, 10);
    hf.WriteInt32(3);
    hf.WriteInt32(10);
    for (int32_t id : {4, 4, 99999999}) {
      hf.WriteString(String("L"));
      hf.WriteInt32(id);
      hf.WriteInt32(2);
      hf.WriteInt32(0);
    }
    hf.WriteBool(true);
    hf.WriteInt32(1);
    hf.WriteFloat(1);
    hf.WriteFloat(1);
    hf.WriteBool(false);
    hf.WriteChunkEnd();
  });
  tessera_test::ReadStream in(b);
  GeData v;
  ASSERT_TRUE(in.hf.ReadTypedValue(&v));
  auto* d = static_cast<iXRLayersDataType*>(v.GetCustomData());
  ASSERT_NE(d, nullptr);
  // Nothing is repaired on reading: the repeated id 4 stays twice, the far id is kept, and the
  // counter stays at 1 although higher ids are in use.
  ASSERT_EQ(d->list.GetCount(), 3);
  EXPECT_EQ(d->list.GetLayer(0)->id, 4);
  EXPECT_EQ(d->list.GetLayer(1)->id, 4);
  EXPECT_EQ(d->list.GetLayer(2)->id, 99999999);
  EXPECT_EQ(d->nextLayerId, 1);
  // The far id's parameter block wraps as a 32-bit product instead of
  // overflowing.
  EXPECT_EQ(ReflectionLayerBlock(99999999), -339083776);
  EXPECT_EQ(ReflectionLayerBlock(3), (1024 + 3) * 512);
}
