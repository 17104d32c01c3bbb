// Blend layer stacks of layered shaders: folders, shader layers, effects.
#include <gtest/gtest.h>

#include "MaterialSupport.h"
#include "tessera/BlendLayers.h"
#include "DebugStopCount.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/Material.h"
#include "tessera/ParamPath.h"

using namespace Tessera;
using tessera_test::Bytes;
using tessera_test::ExpectSameBytes;

namespace {

// Checks how a stack of blend layers, on its own or inside a typed value, is built, addressed,
// copied, compared, stored and edited. The value tests fill a GeData through Build, reach its
// stack with Data, then send it through WriteValue and ReadValue and write the result again to
// compare bytes. Other tests write a stream field by field, which lets them form older levels and
// damaged input that a current write would not give. Kinds reduces a stack's order to a short
// string, so one comparison checks both count and order. Tests share no layers, but inside a test
// the later checks depend on edits made by the earlier ones.
Bytes WriteValue(const GeData& v) {
  return tessera_test::WriteStream(0, [&](HyperFile& hf) { hf.WriteTypedValue(v); });
}

// Returns the result of the typed read, so a caller must check it before looking at the value. The
// stream works on the given bytes, which stay with the caller.
bool ReadValue(const Bytes& b, GeData* out) {
  tessera_test::ReadStream in(b);
  return in.hf.ReadTypedValue(out);
}

// The cast is unchecked: v must already hold the blend value type, from InitCustomEmpty or from a
// successful read.
BlendLayersData* Data(const GeData& v) { return static_cast<BlendLayersData*>(v.GetCustomData()); }

// A stack of a folder holding a clamp, a shader layer, and a distortion.
void Build(BlendLayersData* d) {
  // The folder gets id 1 and the clamp inside it id 3, so a search for layer 3 succeeds only if it
  // descends into folders.
  auto* folder = static_cast<BlendFolder*>(d->stack.AddLayer(BlendIds::kFolder, 1, true));
  folder->children.AddLayer(BlendIds::kClamp, 3, true);
  d->stack.AddLayer(BlendIds::kShader, 2, true);
  d->stack.AddLayer(BlendIds::kDistort, 4, true)->SetParameter(2002, GeData(7.5));
}

// One character per top-level layer, made by adding the kind to '0'. Kind 10 therefore shows as
// ':', the character after '9', and layers inside a folder do not appear.
std::string Kinds(const CBlendLayers& s) {
  std::string out;
  for (int32_t i = 0; i < s.GetCount(); ++i) out += char('0' + s.GetLayer(i)->kind);
  return out;
}

}  // namespace

TEST(TesseraBlendLayers, BuildAddressCopyCompare) {
  GeData v;
  ASSERT_TRUE(v.InitCustomEmpty(BlendIds::kValueType));
  BlendLayersData* d = Data(v);
  EXPECT_EQ(d->setting, 2);
  Build(d);
  // The clamp is kind 7 but sits in the folder, so only folder 1, shader 2 and distortion 9 show.
  EXPECT_EQ(Kinds(d->stack), "129");
  // Layer 3, index 1 is parameter 10061, found inside the folder.
  BlendLayer* clamp = d->stack.FindById(3);
  ASSERT_NE(clamp, nullptr);
  // The animated id is 10000 + 20 * layer id + index, here 10000 + 60 + 1. Each layer thus owns a
  // block of 20 ids.
  EXPECT_EQ(clamp->AnimatedId(1), 10061);
  int32_t flags = 0;
  // Index 1 of a clamp is its parameter 2001. The value 2000 is cut to the upper limit of 1000 on
  // this path, as the read below shows.
  ASSERT_TRUE(SetBlendSubParameter(d, ParamPath(10061), GeData(2000.0), &flags));
  EXPECT_EQ(flags, 2);
  GeData out;
  clamp->GetParameter(2001, &out);
  EXPECT_EQ(out.GetFloat(), 1000.0);
  // This is id 10180, the start of layer 9's block, and the stack has no such layer.
  EXPECT_FALSE(SetBlendSubParameter(d, ParamPath(10000 + 9 * 20), GeData(1.0), &flags));
  EXPECT_EQ(d->stack.GetLayer(0)->GetNext(), d->stack.GetLayer(1));
  EXPECT_EQ(d->stack.GetLayer(2)->GetNext(), nullptr);

  GeData copy(v);
  EXPECT_TRUE(copy == v);
  ASSERT_NE(Data(copy)->stack.FindById(3), nullptr);
  // The copy must own separate layers, or the edits below would also change v and the comparisons
  // would prove nothing.
  EXPECT_NE(Data(copy)->stack.FindById(3), clamp);
  Data(copy)->stack.FindById(4)->SetParameter(2002, GeData(7.0));
  EXPECT_FALSE(copy == v);
  // A changed parameter makes the values unequal but leaves the structure the same. A changed
  // layer name, tested next, counts as a structural difference.
  EXPECT_TRUE(Data(copy)->stack.IsSameStructure(&d->stack, 0));
  Data(copy)->stack.FindById(4)->name = String("Warp");
  EXPECT_FALSE(Data(copy)->stack.IsSameStructure(&d->stack, 0));

  GeData fresh1, fresh2;
  fresh1.InitCustomEmpty(BlendIds::kValueType);
  fresh2.InitCustomEmpty(BlendIds::kValueType);
  EXPECT_TRUE(fresh1 == fresh2);
  // Both stacks are empty here, so the setting alone must make the values differ.
  Data(fresh2)->setting = 3;
  EXPECT_FALSE(fresh1 == fresh2);

  // Selection and lookup reach into folders.
  clamp->selected = true;
  EXPECT_EQ(d->stack.FindSelected(), clamp);
  d->stack.ClearSelection();
  EXPECT_EQ(d->stack.FindSelected(), nullptr);
}

TEST(TesseraBlendLayers, WriteReadWriteAndStoredLevels) {
  GeData v;
  v.InitCustomEmpty(BlendIds::kValueType);
  Build(Data(v));
  // One layer is switched off because a lost flag would otherwise go unnoticed: layers without a
  // stored flag come back enabled.
  Data(v)->stack.GetLayer(2)->enabled = false;
  const Bytes first = WriteValue(v);
  GeData back;
  ASSERT_TRUE(ReadValue(first, &back));
  // Data casts without a check, so the type has to be confirmed before the lines below use it.
  ASSERT_EQ(back.GetType(), BlendIds::kValueType);
  EXPECT_TRUE(back == v);
  EXPECT_EQ(Kinds(Data(back)->stack), "129");
  EXPECT_EQ(Kinds(static_cast<BlendFolder*>(Data(back)->stack.GetLayer(0))->children), "7");
  EXPECT_FALSE(Data(back)->stack.GetLayer(2)->enabled);
  // Comparing bytes as well as values also catches a stored field that the equality operator does
  // not look at.
  ExpectSameBytes(WriteValue(back), first);

  // A stack of level 1 stores no enabled flags: all layers are enabled.
  const Bytes level1 = tessera_test::WriteStream(0, [](HyperFile& hf) {
    // A stack starts with its layer count and then its level. Both are 1 here, so the order cannot
    // be told from the values.
    hf.WriteInt32(1);
    hf.WriteInt32(1);
    hf.WriteInt32(BlendIds::kClip);
    hf.WriteBool(false);
    hf.WriteString(String("Clip"));
    hf.WriteInt32(5);
    hf.WriteInt32(0);
    hf.WriteFloat(0.25);
    hf.WriteFloat(0.75);
  });
  tessera_test::ReadStream in(level1);
  CBlendLayers s;
  ASSERT_TRUE(s.Read(&in.hf, true));
  ASSERT_EQ(s.GetCount(), 1);
  EXPECT_TRUE(s.GetLayer(0)->enabled);
  // The clip's two floats fill 2000 and 2001 in stream order, so the second one, 0.75, must be
  // found here.
  EXPECT_EQ(static_cast<BlendEffect*>(s.GetLayer(0))->GetNumber(2001), 0.75);
}

TEST(TesseraBlendLayers, DamagedStacksFailBeforeAllocating) {
  // Only count and kind vary. The rest is a well-formed clamp layer of level 3, and the first case
  // reads it successfully, so a failure in the others comes from the changed number.
  auto stack = [](int32_t count, int32_t kind) {
    return tessera_test::WriteStream(0, [&](HyperFile& hf) {
      hf.WriteInt32(count);
      hf.WriteInt32(3);
      hf.WriteInt32(kind);
      hf.WriteBool(false);
      hf.WriteString(String("x"));
      hf.WriteInt32(1);
      hf.WriteInt32(0);
      hf.WriteFloat(0);
      hf.WriteFloat(1);
      hf.WriteBool(true);
    });
  };
  struct Case {
    int32_t count, kind;
    bool ok;
  } cases[] = {{1, BlendIds::kClamp, true}, {1, 11, false}, {1, 0, false}, {2000000000, BlendIds::kClamp, false},
               {-3, BlendIds::kClamp, false}};
  for (const Case& c : cases) {
    const Bytes b = stack(c.count, c.kind);
    tessera_test::ReadStream in(b);
    CBlendLayers s;
    EXPECT_EQ(s.Read(&in.hf, true), c.ok) << c.count << " " << c.kind;
  }
  // Folders nested deeper than the stream allows end the read; shallow
  // nesting of the same form reads.
  auto nested = [](int32_t depth) {
    // Each folder writes its header, its own data and then its child stack, which begins with
    // count and level again. The loop therefore opens one folder inside another without closing
    // them.
    return tessera_test::WriteStream(0, [&](HyperFile& hf) {
      for (int32_t i = 0; i < depth; ++i) {
        hf.WriteInt32(1);
        hf.WriteInt32(3);
        hf.WriteInt32(BlendIds::kFolder);
        hf.WriteBool(false);
        hf.WriteString(String());
        hf.WriteInt32(i);
        hf.WriteInt32(0);
        hf.WriteInt32(1);
        hf.WriteFloat(1);
        hf.WriteBool(true);
      }
      // The innermost folder holds an empty stack, which still needs its count and level.
      hf.WriteInt32(0);
      hf.WriteInt32(3);
      // A layer's enabled flag follows its data, and a folder's data includes its children. The
      // flags therefore come together at the end, one for each open folder, innermost first.
      for (int32_t i = 0; i < depth; ++i) hf.WriteBool(true);
    });
  };
  for (int32_t depth : {5, 400}) {
    const Bytes b = nested(depth);
    tessera_test::ReadStream in(b);
    CBlendLayers s;
    EXPECT_EQ(s.Read(&in.hf, true), depth == 5) << depth;
  }
}

TEST(TesseraBlendLayers, LayerIdsAreKeptAsRead) {
  GeData v;
  v.InitCustomEmpty(BlendIds::kValueType);
  // Two layers share id 4 and one has a negative id. Reading must neither renumber nor reject
  // them, since animated parameter ids are derived from the layer id.
  Data(v)->stack.AddLayer(BlendIds::kClamp, 4, true);
  Data(v)->stack.AddLayer(BlendIds::kClip, 4, true);
  Data(v)->stack.AddLayer(BlendIds::kBrightnessContrast, -2, true);
  const Bytes first = WriteValue(v);
  GeData back;
  ASSERT_TRUE(ReadValue(first, &back));
  const CBlendLayers& s = Data(back)->stack;
  EXPECT_EQ(s.GetLayer(0)->layerId, 4);
  EXPECT_EQ(s.GetLayer(1)->layerId, 4);
  EXPECT_EQ(s.GetLayer(2)->layerId, -2);
  ExpectSameBytes(WriteValue(back), first);
  // A repeated id addresses the first layer that has it.
  EXPECT_EQ(s.FindById(4), s.GetLayer(0));
}

TEST(TesseraBlendLayers, TheValueAddressesItsAnimatedParameters) {
  GeData v;
  ASSERT_TRUE(v.InitCustomEmpty(BlendIds::kValueType));
  Build(Data(v));
  // The pointer is taken before the writes through v, so reading through it shows that v changes
  // the existing layer in place.
  BlendLayer* clamp = Data(v)->stack.FindById(3);
  // Through the typed value: id 10061 is index 1 of layer 3 inside the folder.
  int32_t flags = 0;
  ASSERT_TRUE(v.SetSubParameter(ParamPath(10061), GeData(250.0), &flags));
  EXPECT_EQ(flags, 2);
  GeData out;
  clamp->GetParameter(2001, &out);
  EXPECT_EQ(out.GetFloat(), 250.0);
  // Cleared so that the 2 checked below comes from the read and is not left over from the write.
  flags = 0;
  GeData read;
  ASSERT_TRUE(v.GetSubParameter(ParamPath(10061), &read, &flags));
  EXPECT_EQ(flags, 2);
  EXPECT_EQ(read.GetFloat(), 250.0);
  // Index 0 of the same layer is 10060; no layer 9 answers false.
  ASSERT_TRUE(v.SetSubParameter(ParamPath(10060), GeData(12.0), &flags));
  clamp->GetParameter(2000, &out);
  EXPECT_EQ(out.GetFloat(), 12.0);
  EXPECT_FALSE(v.GetSubParameter(ParamPath(10000 + 9 * 20), &read, &flags));
  // A value of another type has no sub-parameters.
  GeData plain(3);
  EXPECT_FALSE(plain.GetSubParameter(ParamPath(10061), &read, &flags));
}

TEST(TesseraBlendLayers, GrowthAndTheHooksTheStackDoesNotProvide) {
  CBlendLayers s;
  // Adding 21 layers makes the stack grow repeatedly, and the last one must still point back to
  // its stack.
  for (int32_t i = 0; i < 21; ++i) ASSERT_NE(s.AddNew(BlendIds::kClamp), nullptr);
  EXPECT_EQ(s.GetCount(), 21);
  EXPECT_EQ(s.GetLayer(20)->owner, &s);
  // The counter is shared across the program, so the checks compare with this starting value and
  // not with zero.
  int64_t stops = tessera_test::DebugStopCount();
  EXPECT_EQ(s.AllocElement(), nullptr);
  EXPECT_EQ(tessera_test::DebugStopCount(), stops + 1);
  EXPECT_EQ(s.AllocElement(11), nullptr);
  EXPECT_EQ(tessera_test::DebugStopCount(), stops + 2);
  // An allocated layer belongs to no stack until it is inserted. Detaching it counts a debug stop
  // and leaves the stack unchanged, and the caller must still free it.
  BlendLayer* stray = s.AllocElement(BlendIds::kClip);
  s.DetachLayer(stray);
  EXPECT_EQ(tessera_test::DebugStopCount(), stops + 3);
  EXPECT_EQ(s.GetCount(), 21);
  s.FreeElement(&stray);
  EXPECT_EQ(stray, nullptr);
  // A stack copied onto itself keeps its layers.
  EXPECT_TRUE(s.CopyTo(&s, nullptr));
  EXPECT_EQ(s.GetCount(), 21);
  // Kinds 1 to 10 only: a stored kind 11 fails the whole read.
  const Bytes eleven = tessera_test::WriteStream(0, [](HyperFile& hf) {
    hf.WriteInt32(1);
    hf.WriteInt32(3);
    hf.WriteInt32(11);
    hf.WriteBool(false);
    hf.WriteString(String("x"));
    hf.WriteInt32(1);
    hf.WriteInt32(0);
    hf.WriteBool(true);
  });
  tessera_test::ReadStream in(eleven);
  CBlendLayers r;
  EXPECT_FALSE(r.Read(&in.hf, true));
  // A failed read leaves no partly built layers behind.
  EXPECT_EQ(r.GetCount(), 0);
  s.FreeAll();
  EXPECT_EQ(s.GetCount(), 0);
}

TEST(TesseraBlendLayers, InsertDetachAndDelete) {
  CBlendLayers s;
  BlendLayer* a = s.AddNew(BlendIds::kClamp);
  BlendLayer* b = s.AddNew(BlendIds::kClip);
  BlendLayer* c = s.AllocElement(BlendIds::kPosterize);
  // Mode 2 places the layer after the reference: posterize, kind 5, follows the clip, kind 8.
  ASSERT_TRUE(s.InsertLayer(c, b, 2));
  EXPECT_EQ(Kinds(s), "785");
  CBlendLayers other;
  BlendLayer* stranger = other.AddNew(BlendIds::kClamp);
  BlendLayer* d = s.AllocElement(BlendIds::kTransform);
  // The reference belongs to another stack. The call succeeds and sets the owner to s, yet a walk
  // of s does not show d until the next insert places it before a.
  ASSERT_TRUE(s.InsertLayer(d, stranger, 2));
  EXPECT_EQ(Kinds(s), "785");
  EXPECT_EQ(d->owner, &s);
  // Mode 0 places the layer before the reference. The transform is kind 10, hence the ':'.
  ASSERT_TRUE(s.InsertLayer(d, a, 0));
  EXPECT_EQ(Kinds(s), ":785");
  BlendLayer* refused = s.AllocElement(BlendIds::kClamp);
  // Mode 1 inserts into the reference, which needs a folder; a clamp cannot take children.
  EXPECT_FALSE(s.InsertLayer(refused, a, 1));
  HeapDelete(refused);  // a refused layer stays the caller's
  BlendLayer* folder = s.InsertNew(BlendIds::kFolder, 1);
  BlendLayer* inner = s.AllocElement(BlendIds::kHueSaturation);
  ASSERT_TRUE(s.InsertLayer(inner, folder, 1));
  // The owner is the folder's child stack and not the outer stack s.
  EXPECT_EQ(inner->owner, &static_cast<BlendFolder*>(folder)->children);
  GeData first;
  folder->GetParameter(2003, &first);
  // Parameter 2003 of a folder gives a pointer to its first child, or null when it has none, as
  // the last check shows.
  EXPECT_EQ(first.GetPointer(), inner);
  // Detaching only unlinks the layer and clears its owner. The caller then has to free it, which
  // happens near the end of the test.
  s.DetachLayer(b);
  EXPECT_EQ(b->owner, nullptr);
  EXPECT_EQ(Kinds(s), ":175");
  s.DeleteLayer(c);
  EXPECT_EQ(Kinds(s), ":17");
  // Three layers are left, so index 7 is out of range and nothing is removed.
  EXPECT_FALSE(s.DeleteAt(7));
  EXPECT_TRUE(s.DeleteAt(0));
  EXPECT_EQ(Kinds(s), "17");
  HeapDelete(b);
  EXPECT_EQ(s.AllocElement(11), nullptr);
  GeData empty;
  BlendFolder lonely;
  lonely.GetParameter(2003, &empty);
  EXPECT_EQ(empty.GetPointer(), nullptr);
}

TEST(TesseraBlendLayers, ShaderLayerNamesCompareAndRelease) {
  Material m;
  BaseList2D* shader = BaseList2D::CreateLinkedElement(&m, 8000, 5833);
  ASSERT_NE(shader, nullptr);
  shader->SetName(String("Bricks"));
  CBlendLayers s;
  auto* layer = static_cast<BlendShader*>(s.AddNew(BlendIds::kShader));
  String name;
  layer->GetName(&name);
  // Without a linked shader the layer reports its default name; with one it reports the shader's
  // name.
  EXPECT_EQ(name, String("BlendShader"));
  layer->shaderLink->SetTarget(shader);
  layer->GetName(&name);
  EXPECT_EQ(name, String("Bricks"));
  // SetParameter stores 1.7 unchanged, while the animated path below cuts the same value to 1.0.
  ASSERT_TRUE(layer->SetParameter(2001, GeData(1.7)));
  EXPECT_EQ(layer->amount, 1.7);
  int32_t flags = 0;
  layer->SetAnimatedParameter(0, ParamPath(), GeData(1.7), &flags);
  EXPECT_EQ(layer->amount, 1.0);
  EXPECT_EQ(flags, 2);

  CBlendLayers copy;
  // The copy is made before the deletion so that a second layer still links to the shader when it
  // is destroyed.
  ASSERT_TRUE(s.CopyTo(&copy, nullptr));
  EXPECT_EQ(copy.IsEqual(&s), 0);
  // Deleting the layer destroys the shader it brings in.
  EXPECT_EQ(m.GetFirstShader(), shader);
  s.DeleteLayer(layer);
  EXPECT_EQ(m.GetFirstShader(), nullptr);
  auto* orphan = static_cast<BlendShader*>(copy.GetLayer(0));
  orphan->GetName(&name);
  // The copy's link no longer yields the destroyed shader, so the name falls back to the default.
  EXPECT_EQ(name, String("BlendShader"));
}

TEST(TesseraBlendLayers, EffectClampsAndStoredForms) {
  int32_t flags = 0;
  BlendEffectPosterize p;
  // Animated indices do not follow parameter order here: index 1 is 2000, limited to 1..255, and
  // index 0 is 2001, cut to 1.0.
  p.SetAnimatedParameter(1, ParamPath(), GeData(int32_t(0)), &flags);
  EXPECT_EQ(p.GetNumber(2000), 1);
  p.SetAnimatedParameter(1, ParamPath(), GeData(int32_t(300)), &flags);
  EXPECT_EQ(p.GetNumber(2000), 255);
  p.SetAnimatedParameter(0, ParamPath(), GeData(3.0), &flags);
  EXPECT_EQ(p.GetNumber(2001), 1.0);

  BlendEffectHSL h;
  h.SetAnimatedParameter(0, ParamPath(), GeData(-300.0), &flags);
  EXPECT_EQ(h.GetNumber(2000), -180);
  // Index 3 is the absolute switch. It moves the lower hue limit from -180 to 0 and lets the hue
  // reach 360, so -300 is sent again to meet the new range.
  h.SetAnimatedParameter(3, ParamPath(), GeData(int32_t(1)), &flags);
  h.SetAnimatedParameter(0, ParamPath(), GeData(-300.0), &flags);
  EXPECT_EQ(h.GetNumber(2000), 0);
  h.SetAnimatedParameter(0, ParamPath(), GeData(400.0), &flags);
  EXPECT_EQ(h.GetNumber(2000), 360);
  // The absolute switch narrows the saturation to 0..1 too, not the lightness.
  h.SetAnimatedParameter(1, ParamPath(), GeData(-0.5), &flags);
  EXPECT_EQ(h.GetNumber(2001), 0);
  h.SetAnimatedParameter(2, ParamPath(), GeData(-0.5), &flags);
  EXPECT_EQ(h.GetNumber(2002), -0.5);

  BlendEffectDistorter dist;
  // A direct set keeps 50, whereas animated index 1 limits the same parameter to 20. Index 2,
  // parameter 2003, takes 50 unchanged.
  dist.SetParameter(2002, GeData(50.0));
  EXPECT_EQ(dist.GetNumber(2002), 50);
  dist.SetAnimatedParameter(1, ParamPath(), GeData(50.0), &flags);
  EXPECT_EQ(dist.GetNumber(2002), 20);
  dist.SetAnimatedParameter(2, ParamPath(), GeData(50.0), &flags);
  EXPECT_EQ(dist.GetNumber(2003), 50);
  EXPECT_EQ(dist.GetNumber(2000), 13);
  EXPECT_EQ(dist.GetNumber(2006), 3);

  BlendEffectClamp clamp;
  BlendEffectClip clip;
  // A copy between different effect kinds is refused.
  EXPECT_FALSE(clamp.CopyTo(&clip, nullptr));

  // Transform components by sub-path.
  BlendEffectTransform t;
  ParamLevel y;
  y.id = 1001;
  y.dataType = kDataFloat;
  // The path picks the Y component of vector 2003, so only the middle number changes from its
  // default of 1. An empty path reads the whole vector.
  t.SetAnimatedParameter(3, ParamPath(y), GeData(4.0), &flags);
  EXPECT_EQ(t.GetVectorSetting(2003), Vector(1, 4, 1));
  GeData whole;
  t.GetAnimatedParameter(3, ParamPath(), &whole, &flags);
  EXPECT_EQ(whole.GetVector(), Vector(1, 4, 1));

  // Stacks of level 2 keep the transform's default vectors; colorize layers
  // of level 0 read 2003 as false.
  auto layerStream = [](int32_t level, int32_t kind, const std::function<void(HyperFile&)>& data) {
    return tessera_test::WriteStream(0, [&](HyperFile& hf) {
      hf.WriteInt32(1);
      hf.WriteInt32(level);
      hf.WriteInt32(kind);
      hf.WriteBool(false);
      hf.WriteString(String("e"));
      hf.WriteInt32(1);
      hf.WriteInt32(0);
      data(hf);
      hf.WriteBool(true);
    });
  };
  const Bytes tb = layerStream(2, BlendIds::kTransform, [](HyperFile& hf) {
    // These three fields are all that level 2 stores for a transform; no vectors follow, so 2003
    // must keep its default.
    hf.WriteFloat(0.5);
    hf.WriteBool(true);
    hf.WriteBool(false);
  });
  tessera_test::ReadStream tin(tb);
  CBlendLayers ts;
  ASSERT_TRUE(ts.Read(&tin.hf, true));
  auto* tr = static_cast<BlendEffect*>(ts.GetLayer(0));
  EXPECT_EQ(tr->GetVectorSetting(2003), Vector(1, 1, 1));
  EXPECT_EQ(tr->GetNumber(2001), 1);

  GeData gradient;
  gradient.InitCustomEmpty(GradientData::kTypeId);
  // A new gradient starts without knots, so this single knot accounts for the count of 1 checked
  // after the read.
  static_cast<GradientData*>(gradient.GetCustomData())->InsertKnot(GradientKnot());
  const Bytes cb = layerStream(0, BlendIds::kColorize, [&](HyperFile& hf) {
    hf.WriteInt32(4);
    BaseContainer c;
    c.SetData(1, gradient);
    hf.WriteContainer(c);
    hf.WriteBool(true);
  });
  tessera_test::ReadStream cin(cb);
  CBlendLayers cs;
  ASSERT_TRUE(cs.Read(&cin.hf, true));
  auto* col = static_cast<BlendEffect*>(cs.GetLayer(0));
  EXPECT_EQ(col->GetNumber(2000), 4);
  EXPECT_EQ(col->GetNumber(2002), 1);
  // The stream still has a true after the colorize data, added by layerStream. Taking 2003 from
  // the stream would give 1, so 0 shows that it was not read.
  EXPECT_EQ(col->GetNumber(2003), 0);
  EXPECT_EQ(col->GetGradient()->GetKnotCount(), 1);
  // Knot 1's brightness through animated index 1 and the knot id 10101.
  col->SetAnimatedParameter(1, ParamPath(10101), GeData(0.25), &flags);
  EXPECT_EQ(col->GetGradient()->GetKnot(0).brightness, 0.25);
  // Parameter 2001 refuses a plain number set directly.
  EXPECT_FALSE(col->SetParameter(2001, GeData(1.0)));
}
