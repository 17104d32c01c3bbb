// The materials object without a host: host colours, the material
// factories with their channels and shaders, the element operations, and
// the zlib inflation held to the caller's buffer.
#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "materials/Materials.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseObject.h"
#include "tessera/Material.h"

namespace {

using namespace Lumatrace;
using Zentrik::ZentrikHostColor;

TEST(Materials, HostColoursTakeTheLowByteOfEachComponent) {
  const Tessera::Vector v = HostColorToVector(ZentrikHostColor{0x01FF, 0x0180, 0xFF00});
  EXPECT_EQ(v.x, 1.0);
  EXPECT_EQ(v.y, double(128.0f / 255.0f));
  EXPECT_EQ(v.z, 0.0);
}

TEST(Materials, FactoriesSetTheirChannelsAndShaders) {
  CZentrikMaterials materials(nullptr);
  auto* colour = dynamic_cast<Tessera::Material*>(materials.CreateColorMaterial({255, 0, 51}));
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->GetDataContainer()->GetInt32(2110, 0), 1);
  const Tessera::Vector c = colour->GetDataContainer()->GetVector(2100);
  EXPECT_EQ(c.x, 1.0);
  EXPECT_EQ(c.z, double(51.0f / 255.0f));
  EXPECT_TRUE(colour->GetChannelState(0));
  EXPECT_EQ(materials.AddChannel7ColorShader(colour), 0);
  EXPECT_TRUE(colour->GetChannelState(7));
  auto* shader = dynamic_cast<Tessera::BaseList2D*>(colour->GetDataContainer()->GetLinkTarget(8007));
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->GetType(), 5832);
  EXPECT_EQ(shader->GetDataContainer()->GetFloat(1001, 0), 0.1);
  EXPECT_EQ(materials.AddChannel7ColorShader(nullptr), 1);

  auto* lit = dynamic_cast<Tessera::Material*>(materials.CreateSelfLitMaterial({10, 20, 30}));
  ASSERT_NE(lit, nullptr);
  EXPECT_TRUE(lit->GetChannelState(1));
  EXPECT_FALSE(lit->GetChannelState(0));
  EXPECT_EQ(lit->GetDataContainer()->GetVector(2300).y, double(20.0f / 255.0f));

  auto* image = dynamic_cast<Tessera::Material*>(materials.CreateImageMaterial(TXString("/tmp/brick.png")));
  ASSERT_NE(image, nullptr);
  auto* alpha = dynamic_cast<Tessera::BaseList2D*>(image->GetDataContainer()->GetLinkTarget(8007));
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->GetType(), 5833);
  EXPECT_EQ(alpha->GetDataContainer()->GetInt32(2017, 0), 2);
  EXPECT_TRUE(image->GetChannelState(0));
  EXPECT_TRUE(image->GetChannelState(7));

  Tessera::BaseMaterial* sketch = materials.CreateColoredSketchMaterial({0, 255, 0});
  ASSERT_NE(sketch, nullptr);
  EXPECT_EQ(sketch->GetType(), 1011014);
  EXPECT_EQ(sketch->GetDataContainer()->GetFloat(60001, 0), 0.25);
  Tessera::BaseMaterial* grass = materials.CreateGrassMaterial();
  ASSERT_NE(grass, nullptr);
  EXPECT_EQ(grass->GetType(), 1028461);

  EXPECT_EQ(materials.SetFlags1101And1100(sketch, true, false), 0);
  EXPECT_EQ(sketch->GetDataContainer()->GetInt32(1101, -1), 1);
  EXPECT_EQ(sketch->GetDataContainer()->GetInt32(1100, -1), 0);
  EXPECT_EQ(materials.SetFlag1117(nullptr, true), 1);
  EXPECT_EQ(materials.AddCompositingTag(nullptr), 1);
  for (Tessera::BaseList2D* e : std::initializer_list<Tessera::BaseList2D*>{colour, lit, image, sketch, grass})
    EXPECT_EQ(materials.FreeElement(e), 0);
  EXPECT_EQ(materials.FreeElement(nullptr), 0);
}

TEST(Materials, UncompressStaysInsideTheCallersBuffer) {
  CZentrikMaterials materials(nullptr);
  std::vector<uint8_t> plain(1000);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = uint8_t(i * 7);
  uLongf packedSize = compressBound(uLong(plain.size()));
  std::vector<uint8_t> packed(packedSize);
  ASSERT_EQ(compress(packed.data(), &packedSize, plain.data(), uLong(plain.size())), Z_OK);
  std::vector<uint8_t> out(1000);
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
  uint32_t zero = 0;
  EXPECT_EQ(materials.Uncompress(out.data(), zero, packed.data(), uint32_t(packedSize)), 1);
  EXPECT_EQ(materials.Uncompress(out.data(), length, packed.data(), 0), 1);
  packed[packedSize / 2] ^= 0x55;
  length = 1000;
  EXPECT_EQ(materials.Uncompress(out.data(), length, packed.data(), uint32_t(packedSize)), 1);
}

}  // namespace
