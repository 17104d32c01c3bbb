// The materials object without a host: host colours, the material
// factories with their channels and shaders, the element operations, and
// the zlib inflation held to the caller's buffer.
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <new>
#include <vector>

#include "InterfaceSlots.h"
#include "materials/Materials.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseObject.h"
#include "tessera/Material.h"
#include "tessera/BaseFile.h"
#include "tessera/FilePath.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/HyperFile.h"

namespace {

using namespace Lumatrace;
using Zentrik::ZentrikHostColor;

// Vtable slots are pinned one by one, from 3 for CreateMaterial to 28 for ReadMaterialFromMemory
// without a gap. A virtual inserted in the middle, say before CreateSky, would push that method
// from 13 to 14 and shift what follows, so a caller bound to the old numbers would reach the wrong
// method.
TEST(Materials, TheInterfaceKeepsItsSlotOrder) {
  using M = Zentrik::IZentrikMaterials;
  ExpectSlotOrder<M>({
      {SlotOf(&M::CreateMaterial), 3},
      {SlotOf(&M::CreateGrassMaterial), 4},
      {SlotOf(&M::CreateMaterial1036101), 5},
      {SlotOf(&M::CreateColorMaterial), 6},
      {SlotOf(&M::CreateSelfLitMaterial), 7},
      {SlotOf(&M::AddChannel7ColorShader), 8},
      {SlotOf(&M::CreateImageMaterial), 9},
      {SlotOf(&M::CreateColoredSketchMaterial), 10},
      {SlotOf(&M::AddChannel1MixShader), 11},
      {SlotOf(&M::CreateImageEnvironment), 12},
      {SlotOf(&M::CreateSky), 13},
      {SlotOf(&M::UpdateSky), 14},
      {SlotOf(&M::FreeElement), 15},
      {SlotOf(&M::ApplyMaterial), 16},
      {SlotOf(&M::AddCompositingTag), 17},
      {SlotOf(&M::SetFlags1101And1100), 18},
      {SlotOf(&M::SetFlag1117), 19},
      {SlotOf(&M::ConvertHostTexture), 20},
      {SlotOf(&M::LoadImageIntoEngine), 21},
      {SlotOf(&M::CreateBackground), 22},
      {SlotOf(&M::UpgradeTextureShaders), 23},
      {SlotOf(&M::DowngradeTextureShaders), 24},
      {SlotOf(&M::GetPresetImage), 25},
      {SlotOf(&M::Uncompress), 26},
      {SlotOf(&M::ImportZMDTextures), 27},
      {SlotOf(&M::ReadMaterialFromMemory), 28},
  });
}

TEST(Materials, HostColoursTakeTheLowByteOfEachComponent) {
  // Components are wider than a byte and just the low one counts: 0x01FF gives 255, 0x0180 gives
  // 128 and 0xFF00 gives 0.
  const Tessera::Vector v = HostColorToVector(ZentrikHostColor{0x01FF, 0x0180, 0xFF00});
  EXPECT_EQ(v.x, 1.0);
  // The expected quotient is taken in single precision and then widened. EXPECT_EQ is exact, so
  // 128.0 / 255.0 in double precision would not match.
  EXPECT_EQ(v.y, double(128.0f / 255.0f));
  EXPECT_EQ(v.z, 0.0);
}

TEST(Materials, FactoriesSetTheirChannelsAndShaders) {
  // The object goes on the heap because its size could overrun the stack as a local.
  const auto held = std::make_unique<CZentrikMaterials>(nullptr);  // 11 MB of preset slots
  CZentrikMaterials& materials = *held;
  // The factories hand back a more general pointer, while the channel calls used here go through
  // Material. The cast yields null both for a failed factory and for another class, so the
  // assertion covers the two.
  auto* colour = dynamic_cast<Tessera::Material*>(materials.CreateColorMaterial({255, 0, 51}));
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->GetDataContainer()->GetInt32(2110, 0), 1);
  const Tessera::Vector c = colour->GetDataContainer()->GetVector(2100);
  EXPECT_EQ(c.x, 1.0);
  EXPECT_EQ(c.z, double(51.0f / 255.0f));
  EXPECT_TRUE(colour->GetChannelState(0));
  // Status results are 0 for done and 1 for a null material, as the last check of this block
  // shows.
  EXPECT_EQ(materials.AddChannel7ColorShader(colour), 0);
  EXPECT_TRUE(colour->GetChannelState(7));
  // Channel 7 finds its shader through link 8007 of the material's container; the image material
  // below uses the same link.
  auto* shader = dynamic_cast<Tessera::BaseList2D*>(colour->GetDataContainer()->GetLinkTarget(8007));
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->GetType(), 5832);
  // The new shader starts at 0.1 in its own container, under id 1001, which is a separate id space
  // from the material's.
  EXPECT_EQ(shader->GetDataContainer()->GetFloat(1001, 0), 0.1);
  EXPECT_EQ(materials.AddChannel7ColorShader(nullptr), 1);

  auto* lit = dynamic_cast<Tessera::Material*>(materials.CreateSelfLitMaterial({10, 20, 30}));
  ASSERT_NE(lit, nullptr);
  EXPECT_TRUE(lit->GetChannelState(1));
  // A self-lit material has channel 1 in place of channel 0, and its colour sits at 2300 instead
  // of 2100.
  EXPECT_FALSE(lit->GetChannelState(0));
  EXPECT_EQ(lit->GetDataContainer()->GetVector(2300).y, double(20.0f / 255.0f));

  // The test does not create this picture. The factory is expected to build the material and its
  // shaders from the name alone.
  auto* image = dynamic_cast<Tessera::Material*>(materials.CreateImageMaterial(TXString("/tmp/brick.png")));
  ASSERT_NE(image, nullptr);
  auto* alpha = dynamic_cast<Tessera::BaseList2D*>(image->GetDataContainer()->GetLinkTarget(8007));
  ASSERT_NE(alpha, nullptr);
  // The image material's channel 7 shader has type 5833, unlike the 5832 that
  // AddChannel7ColorShader links, so the two must not be treated alike.
  EXPECT_EQ(alpha->GetType(), 5833);
  EXPECT_EQ(alpha->GetDataContainer()->GetInt32(2017, 0), 2);
  EXPECT_TRUE(image->GetChannelState(0));
  EXPECT_TRUE(image->GetChannelState(7));

  // The sketch and grass materials are checked by type number through the base pointer, since no
  // Material member is needed for them.
  Tessera::BaseMaterial* sketch = materials.CreateColoredSketchMaterial({0, 255, 0});
  ASSERT_NE(sketch, nullptr);
  EXPECT_EQ(sketch->GetType(), 1011014);
  EXPECT_EQ(sketch->GetDataContainer()->GetFloat(60001, 0), 0.25);
  Tessera::BaseMaterial* grass = materials.CreateGrassMaterial();
  ASSERT_NE(grass, nullptr);
  EXPECT_EQ(grass->GetType(), 1028461);

  EXPECT_EQ(materials.SetFlags1101And1100(sketch, true, false), 0);
  // The default of -1 tells a flag that was written as 0 from one that was not written at all.
  EXPECT_EQ(sketch->GetDataContainer()->GetInt32(1101, -1), 1);
  EXPECT_EQ(sketch->GetDataContainer()->GetInt32(1100, -1), 0);
  EXPECT_EQ(materials.SetFlag1117(nullptr, true), 1);
  EXPECT_EQ(materials.AddCompositingTag(nullptr), 1);
  // The caller gives the five elements back through FreeElement. The initializer list names its
  // element type because the pointers are of different classes.
  for (Tessera::BaseList2D* e : std::initializer_list<Tessera::BaseList2D*>{colour, lit, image, sketch, grass})
    EXPECT_EQ(materials.FreeElement(e), 0);
  // Freeing null counts as success, unlike the flag and tag calls above, which answer 1 for it.
  EXPECT_EQ(materials.FreeElement(nullptr), 0);
}

// A library call that throws while a factory makes its standard material
// (here the library's plain memory hooks) never leaves it: the half-made
// material is freed with every block it held and the factory answers null.
TEST(Materials, OperationsCatchWhatTheLibraryThrows) {
  const auto held = std::make_unique<CZentrikMaterials>(nullptr);
  CZentrikMaterials& materials = *held;
  // The hooks below are lambdas without captures, so whatever they share with the test has to be
  // static.
  static Tessera::AppHooks saved;
  static bool throwing = false;
  static int64_t live = 0;  // cleared blocks handed out and not yet freed
  // The copy serves twice: the counting hooks forward to it, and it is put back at the end.
  saved = Tessera::GetAppHooks();
  Tessera::AppHooks hooks = saved;
  hooks.alloc = [](int64_t size) -> void* {
    // Plain allocation and reallocation throw while the switch is on. Cleared allocation and free
    // keep working, so an element can be started and then has to be taken down again.
    if (throwing) throw std::bad_alloc();
    void* p = saved.alloc(size);
    // The comparison adds 1 for a block that was really handed out and 0 for a failed request.
    live += p != nullptr;
    return p;
  };
  hooks.realloc = [](void* block, int64_t size) -> void* {
    if (throwing) throw std::bad_alloc();
    void* p = saved.realloc(block, size);
    // Reallocation changes the count in two cases. A null block that becomes a real one is an
    // allocation (+1), and a block resized to 0 that comes back null is a free (-1). A block that
    // is moved or resized, or a resize that fails, leaves the count alone.
    live += (block == nullptr && p != nullptr) - (block != nullptr && p == nullptr && size == 0);
    return p;
  };
  hooks.allocClear = [](int64_t size) -> void* {
    void* p = saved.allocClear(size);
    live += p != nullptr;
    return p;
  };
  hooks.free = [](void*& block) {
    // The count is taken before forwarding, because the block comes by reference and the saved
    // hook may change it.
    live -= block != nullptr;
    saved.free(block);
  };
  Tessera::SetAppHooks(hooks);
  Tessera::BaseObject* object = Tessera::AllocListElementByType(5140);
  ASSERT_NE(object, nullptr);
  // The baseline is read after the object exists, so its own blocks do not enter the comparison.
  const int64_t before = live;
  throwing = true;
  Tessera::BaseMaterial* image = materials.CreateImageMaterial(TXString("/tmp/brick.png"));
  // The count is copied while the counting hooks are still installed; frees made after the saved
  // ones return would no longer reach it.
  const int64_t afterImage = live;
  throwing = false;
  Tessera::SetAppHooks(saved);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(afterImage, before);
  Tessera::BaseList2D* element = object;
  // The object was allocated under the counting hooks and is freed under the saved ones. That fits
  // because the counting hooks took their blocks from the saved ones.
  Tessera::BaseList2D::Free(element);
}

TEST(Materials, UncompressStaysInsideTheCallersBuffer) {
  const auto held = std::make_unique<CZentrikMaterials>(nullptr);  // 11 MB of preset slots
  CZentrikMaterials& materials = *held;
  std::vector<uint8_t> plain(1000);
  // The products wrap at 256, so index 37 gives 259, stored as 3. The bytes vary through a cycle
  // of 256, so a shifted or dropped byte shows in the comparison.
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = uint8_t(i * 7);
  // compressBound gives the worst case for the buffer; compress then overwrites packedSize with
  // the real length. Later calls must pass packedSize, as the vector's own size includes unused
  // bytes at the end.
  uLongf packedSize = compressBound(uLong(plain.size()));
  std::vector<uint8_t> packed(packedSize);
  ASSERT_EQ(compress(packed.data(), &packedSize, plain.data(), uLong(plain.size())), Z_OK);
  std::vector<uint8_t> out(1000);
  // The length goes in as the capacity of the output buffer and is compared again afterwards. It
  // is set anew before later calls so that none depends on what an earlier one left in it.
  uint32_t length = 1000;
  ASSERT_EQ(materials.Uncompress(out.data(), length, packed.data(), uint32_t(packedSize)), 0);
  EXPECT_EQ(length, 1000u);
  EXPECT_EQ(out, plain);
  // One byte short: refused, nothing written past the buffer (ASan watches).
  std::vector<uint8_t> small(999);
  length = 999;
  EXPECT_EQ(materials.Uncompress(small.data(), length, packed.data(), uint32_t(packedSize)), 1);
  // Missing pieces and damaged streams.
  length = 1000;
  EXPECT_EQ(materials.Uncompress(nullptr, length, packed.data(), uint32_t(packedSize)), 1);
  // A variable stands for the zero capacity because the length argument is handed over as an
  // object the call can write to.
  uint32_t zero = 0;
  EXPECT_EQ(materials.Uncompress(out.data(), zero, packed.data(), uint32_t(packedSize)), 1);
  EXPECT_EQ(materials.Uncompress(out.data(), length, packed.data(), 0), 1);
  // XOR with a non-zero mask is certain to change the byte. A zlib stream ends in a checksum of
  // the plain data, so damage that still decodes is caught there. The packed data is unusable from
  // here on, which is why this case comes last.
  packed[packedSize / 2] ^= 0x55;
  length = 1000;
  EXPECT_EQ(materials.Uncompress(out.data(), length, packed.data(), uint32_t(packedSize)), 1);
}

// A material written as one chunk of a ZMD stream in memory.
std::vector<uint8_t> Stream(Tessera::Material* m) {
  Tessera::MemoryFile memory;
  Tessera::FilePath path;
  // The path is tied to the memory file before Open, so the stream is written there instead of to
  // disk.
  path.AttachWriteMemory(&memory);
  Tessera::HyperFile file;
  std::vector<uint8_t> out;
  // A failed open yields an empty vector, which the caller checks before reading anything back.
  if (!file.Open(0, path, Tessera::kFileWrite)) return out;
  m->WriteChunk(&file, 5703);
  // The file is closed before the blocks are collected, so that buffered output has reached the
  // memory file.
  file.Close();
  // The memory file keeps its data in blocks. They are joined in index order, and one that cannot
  // be fetched adds nothing.
  for (int32_t i = 0; i < memory.BlockCount(); ++i) {
    const uint8_t* data = nullptr;
    int64_t size = 0;
    if (memory.GetBlock(i, &data, &size)) out.insert(out.end(), data, data + size);
  }
  return out;
}

TEST(Materials, AMaterialReadFromMemoryKeepsTheChannelsItIsToldTo) {
  const auto held = std::make_unique<CZentrikMaterials>(nullptr);  // 11 MB of preset slots
  CZentrikMaterials& materials = *held;
  auto* original = dynamic_cast<Tessera::Material*>(materials.CreateColorMaterial({255, 0, 0}));
  ASSERT_NE(original, nullptr);
  ASSERT_EQ(materials.AddChannel7ColorShader(original), 0);
  // A brightness of 0.4 differs from the 1.0 expected when the colour option is off, so the two
  // outcomes can be told apart.
  original->GetDataContainer()->SetFloat(2101, 0.4);
  // Channel 0 is on from the factory and 7 from the shader call. With these four, the channels
  // checked below are on in the stream, so one found off after reading was switched off by the
  // reader.
  for (int c : {2, 3, 6, 12}) original->SetChannelState(c, true);
  const std::vector<uint8_t> bytes = Stream(original);
  ASSERT_FALSE(bytes.empty());
  // The options do not map one to one to channels: colour governs channel 12 and the brightness at
  // 2101, reflection channel 3, transparency channels 2 and 7, and bump channel 6.
  struct Case {
    bool colour, reflection, transparency, bump;
  };
  for (Case k : {Case{true, true, true, true}, Case{false, true, true, true}, Case{true, false, false, false}}) {
    auto* m = dynamic_cast<Tessera::Material*>(materials.ReadMaterialFromMemory(
        bytes.data(), bytes.size(), k.colour, k.reflection, k.transparency, k.bump));
    ASSERT_NE(m, nullptr);
    // The colour itself is kept in the three cases; with the colour option off, just the
    // brightness returns to 1.0.
    EXPECT_EQ(m->GetDataContainer()->GetVector(2100).x, 1.0);
    EXPECT_EQ(m->GetDataContainer()->GetFloat(2101, 0), k.colour ? 0.4 : 1.0);
    EXPECT_EQ(m->GetChannelState(12), k.colour);
    // Channel 0 stays on even when the colour option is off.
    EXPECT_EQ(m->GetChannelState(0), true);
    EXPECT_EQ(m->GetChannelState(3), k.reflection);
    EXPECT_EQ(m->GetChannelState(2), k.transparency);
    EXPECT_EQ(m->GetChannelState(7), k.transparency);
    EXPECT_EQ(m->GetChannelState(6), k.bump);
    // The alpha shader's link survives the stream.
    EXPECT_EQ(m->GetDataContainer()->GetLinkTarget(8007) != nullptr, true);
    materials.FreeElement(m);
  }
  materials.FreeElement(original);
  // Null data and a zero length are refused with null, whereas the unreadable bytes below still
  // produce a material that must be freed.
  EXPECT_EQ(materials.ReadMaterialFromMemory(nullptr, 10, true, true, true, true), nullptr);
  EXPECT_EQ(materials.ReadMaterialFromMemory(bytes.data(), 0, true, true, true, true), nullptr);
  // Bytes that are no stream still give a material (nothing read into it).
  const uint8_t junk[5] = {1, 2, 3, 4, 5};
  Tessera::BaseMaterial* fromJunk = materials.ReadMaterialFromMemory(junk, sizeof junk, true, true, true, true);
  EXPECT_NE(fromJunk, nullptr);
  materials.FreeElement(fromJunk);
}

TEST(Materials, ApplyMaterialPutsTheMaterialAndTheGrassLink) {
  const auto held = std::make_unique<CZentrikMaterials>(nullptr);  // 11 MB of preset slots
  CZentrikMaterials& materials = *held;
  Tessera::BaseMaterial* material = materials.CreateMaterial();
  Tessera::BaseMaterial* grass = materials.CreateGrassMaterial();
  Tessera::BaseObject* object = Tessera::AllocListElementByType(5140);
  ASSERT_NE(object, nullptr);
  const Zentrik::ZentrikHostMatrix identity;
  // The last argument set to true skips the work before the object is looked at: a null object
  // passes with 0 here but gives 100 further down.
  EXPECT_EQ(materials.ApplyMaterial(nullptr, material, nullptr, 1.0, identity, 0, 0, false, true), 0);  // skipped
  EXPECT_EQ(materials.ApplyMaterial(object, material, grass, 1.0, identity, 0, 0, false, true), 0);
  EXPECT_EQ(object->GetFirstTag(), nullptr);
  EXPECT_EQ(materials.ApplyMaterial(nullptr, material, nullptr, 1.0, identity, 0, 0, false, false), 100);
  // Without a material nothing is attached, not even the tag for the grass that was passed, and
  // the call still reports 0.
  EXPECT_EQ(materials.ApplyMaterial(object, nullptr, grass, 1.0, identity, 0, 0, false, false), 0);
  EXPECT_EQ(object->GetFirstTag(), nullptr);
  for (bool projection : {true, false}) {
    // A fresh object per pass keeps the tags of the two passes apart.
    Tessera::BaseObject* o = Tessera::AllocListElementByType(5140);
    ASSERT_EQ(materials.ApplyMaterial(o, material, grass, 2.0, identity, 5, 2, projection, false), 0);
    Tessera::BaseTag* grassTag = nullptr;
    Tessera::BaseTag* textureTag = nullptr;
    // The walk does not rely on tag order. Type 1028463 is taken as the grass tag and anything
    // else as the texture tag.
    for (Tessera::BaseTag* t = o->GetFirstTag(); t; t = static_cast<Tessera::BaseTag*>(t->GetNext()))
      (t->GetType() == 1028463 ? grassTag : textureTag) = t;
    ASSERT_NE(grassTag, nullptr);
    ASSERT_NE(textureTag, nullptr);
    EXPECT_EQ(grassTag->GetDataContainer()->GetLinkTarget(2000), grass);
    EXPECT_EQ(textureTag->GetType(), 5616);
    // The projection flag chooses the code: 3 when set, 6 when clear.
    EXPECT_EQ(textureTag->GetDataContainer()->GetInt32(1004, 0), projection ? 3 : 6);
    EXPECT_EQ(textureTag->GetDataContainer()->GetVector(1012).x, 2.0);
    EXPECT_EQ(textureTag->GetDataContainer()->GetInt32(1201, 0), 5);
    // The second of the two integers, 2, appears here as 1 - 2 = -1.
    EXPECT_EQ(textureTag->GetDataContainer()->GetFloat(1001, 0), -1.0);
    Tessera::BaseObject::Free(o);
  }
  // Objects go before the materials, since their tags hold links to them.
  Tessera::BaseObject::Free(object);
  materials.FreeElement(grass);
  materials.FreeElement(material);
}

TEST(Materials, TheGlowMixTakesTheColourAndAHighlight) {
  const auto held = std::make_unique<CZentrikMaterials>(nullptr);  // 11 MB of preset slots
  CZentrikMaterials& materials = *held;
  auto* m = dynamic_cast<Tessera::Material*>(materials.CreateColorMaterial({0, 255, 0}));
  // The call just has to be given a non-null context, so the address of a plain integer is enough
  // for this test.
  int context = 0;
  EXPECT_EQ(materials.AddChannel1MixShader(nullptr, m), 1);
  EXPECT_EQ(materials.AddChannel1MixShader(&context, nullptr), 1);
  ASSERT_EQ(materials.AddChannel1MixShader(&context, m), 0);
  // The checks walk down a tree: link 8002 of the material holds the mix, link 1008 of the mix the
  // colour shader, link 1006 the colorizer, and link 1002 of the colorizer the highlight.
  auto* mix = dynamic_cast<Tessera::BaseList2D*>(m->GetDataContainer()->GetLinkTarget(8002));
  ASSERT_NE(mix, nullptr);
  EXPECT_EQ(mix->GetType(), 1011109);
  auto* colour = dynamic_cast<Tessera::BaseList2D*>(mix->GetDataContainer()->GetLinkTarget(1008));
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->GetType(), 5832);
  // The material was made pure green, so a full y component shows that its colour was carried into
  // the shader.
  EXPECT_EQ(colour->GetDataContainer()->GetVector(1000).y, 1.0);
  auto* colorizer = dynamic_cast<Tessera::BaseList2D*>(mix->GetDataContainer()->GetLinkTarget(1006));
  ASSERT_NE(colorizer, nullptr);
  EXPECT_EQ(colorizer->GetType(), 1011112);
  EXPECT_EQ(mix->GetDataContainer()->GetInt32(1001, 0), 2019);
  auto* highlight = dynamic_cast<Tessera::BaseList2D*>(colorizer->GetDataContainer()->GetLinkTarget(1002));
  ASSERT_NE(highlight, nullptr);
  EXPECT_EQ(highlight->GetType(), 1011105);
  const Tessera::GeData* g = colorizer->GetDataContainer()->GetDataPointer(1003);
  ASSERT_NE(g, nullptr);
  // The static cast is unchecked and rests on id 1003 of this shader type holding a gradient.
  const auto* gradient = static_cast<const Tessera::GradientData*>(g->GetCustomData());
  ASSERT_NE(gradient, nullptr);
  ASSERT_EQ(gradient->GetKnotCount(), 2);
  // The position is a single-precision constant widened to double, hence the f suffix in an exact
  // comparison.
  EXPECT_EQ(gradient->GetKnot(1).position, double(0.00001f));
  EXPECT_EQ(gradient->GetKnot(1).interpolation, 5);
  // The factory had switched channel 0 on, so the mix call has turned it off; the colour now shows
  // through channel 1.
  EXPECT_FALSE(m->GetChannelState(0));
  EXPECT_FALSE(m->GetChannelState(8));
  EXPECT_TRUE(m->GetChannelState(1));
  materials.FreeElement(m);
}

}  // namespace
