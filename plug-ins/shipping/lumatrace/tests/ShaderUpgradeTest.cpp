// Legacy shader records of host textures rewritten into current kinds and
// back, against the host's record layouts of both: the values each rewrite
// writes, which records a texture holds afterwards, and a round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include "ISDK.h"
#include "ObjectsFixture.h"
#include "materials/Materials.h"
#include "materials/ShaderConversion.h"
#include "materials/ShaderUpgrade.h"
#include "ydfc/objects/YDTextureShaders.h"

namespace {

using namespace Lumatrace;
using Shader = YDFC::YDObjects::YDTextureShaderBase;

// Every test gets its own texture, fills numbered fields of a record by hand, runs a rewrite and
// reads the result back by field number. Field numbers mean different things in different kinds,
// so a number is only meaningful next to the family and kind it belongs to. Within one test the
// records pile up on the same texture, because rewriting a single record adds the new one without
// removing the old.
class ShaderUpgradeTest : public ObjectsTest {
 protected:
  // The base set-up runs before gSDK is used here. A new texture per test is what allows a test to
  // compare the whole record list.
  void SetUp() override {
    ObjectsTest::SetUp();
    texture = gSDK->CreateTexture();
  }
  // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a function that
  // returns a value. A missing layout is therefore reported here, but the test goes on with a null
  // handle.
  KDObjectHandle Record(int32_t family, int32_t kind) {
    KDObjectHandle r = gSDK->CreateShaderRecord(texture, family, kind);
    EXPECT_NE(r, nullptr) << "the host has no layout for " << family << "/" << kind;
    return r;
  }
  static void Real(KDObjectHandle r, int n, double v) { Shader(r).SetFieldReal(int16_t(n), v); }
  static void Int(KDObjectHandle r, int n, int32_t v) { Shader(r).SetFieldInt(int16_t(n), v); }
  static void Bool(KDObjectHandle r, int n, bool v) { Shader(r).SetFieldBool(int16_t(n), v); }
  // A colour takes three consecutive integer fields, so a colour at field 5 also fills 6 and 7,
  // and the next free field is 8.
  static void Colour(KDObjectHandle r, int n, int a, int b, int c) { Int(r, n, a), Int(r, n + 1, b), Int(r, n + 2, c); }
  static std::array<int32_t, 3> ColourOf(KDObjectHandle r, int n) {
    return {GetRecordInt(r, int16_t(n)), GetRecordInt(r, int16_t(n + 1)), GetRecordInt(r, int16_t(n + 2))};
  }
  static std::pair<int32_t, int32_t> KindOf(KDObjectHandle r) {
    int32_t f = 0, k = 0;
    // Both numbers start at 0, so a call that writes nothing shows up as 0/0 and not as leftover
    // values.
    GetShaderFamilyAndKind(r, f, k);
    return {f, k};
  }
  // The texture's records in list order, as family and kind.
  std::vector<std::pair<int32_t, int32_t>> Records() {
    std::vector<std::pair<int32_t, int32_t>> out;
    // The walk resumes from the object after r. Resuming from r itself could find the same record
    // again and never end.
    for (KDObjectHandle r = gSDK->FindAuxObjectOfType(texture, 48); r;
         r = gSDK->FindAuxObjectOfTypeFrom(gSDK->GetNextObject(r), 48))
      out.push_back(KindOf(r));
    return out;
  }
  // Returns the first match in list order, or null if there is none. With several records of one
  // kind on the texture, the later ones cannot be reached through this.
  KDObjectHandle RecordOf(int32_t family, int32_t kind) {
    for (KDObjectHandle r = gSDK->FindAuxObjectOfType(texture, 48); r;
         r = gSDK->FindAuxObjectOfTypeFrom(gSDK->GetNextObject(r), 48))
      if (KindOf(r) == std::make_pair(family, kind)) return r;
    return nullptr;
  }
  KDObjectHandle texture = nullptr;
  // Needed only for the whole-texture upgrade and downgrade; the single-record rewrites are free
  // functions that take the texture as an argument.
  CZentrikMaterials materials{nullptr};
};

TEST_F(ShaderUpgradeTest, AGlassReflectivityBecomesGlassAndFresnelAndAnswersTheGlass) {
  // kind 5: density f5, index f8 (clamped to 1..3), f9; the Fresnel from f6
  KDObjectHandle legacy = Record(2, 5);
  // Index 5.0 lies above the allowed range on purpose, so the 3.0 expected below can only come
  // from the clamp.
  Real(legacy, 5, 0.7), Real(legacy, 6, 0.5), Real(legacy, 8, 5.0), Real(legacy, 9, 0.25);
  KDObjectHandle glass = UpgradeShaderRecord(texture, legacy);
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(KindOf(glass), std::make_pair(3, 13));
  EXPECT_DOUBLE_EQ(GetRecordReal(glass, 4), 0.7);
  EXPECT_DOUBLE_EQ(GetRecordReal(glass, 5), 3.0);
  // Field 10 of a glass record begins its edge colour (integers): the real
  // the rewrite writes there is not taken.
  EXPECT_EQ(GetRecordInt(glass, 10), 0);
  // One legacy record yields two current ones in different families. The call returns only the
  // glass, so the Fresnel record has to be looked up on the texture.
  KDObjectHandle fresnel = RecordOf(2, 32);
  ASSERT_NE(fresnel, nullptr);
  // The strength 0.5 becomes a grey by truncation: 255 x 0.5 = 127.5, stored as 127 in all three
  // channels.
  EXPECT_EQ(ColourOf(fresnel, 4), (std::array<int32_t, 3>{127, 127, 127}));
  // The legacy record is still there: the texture's upgrade deletes it.
  EXPECT_NE(RecordOf(2, 5), nullptr);
}

TEST_F(ShaderUpgradeTest, GlassLikeKindFourClampsItsIndexAndHasNoThirdValue) {
  // The three rounds cover above, below and inside the range: 5.0 comes down to 3.0, 0.5 goes up
  // to 1.0, and 2.0 passes unchanged.
  for (auto [index, expected] : {std::pair{5.0, 3.0}, {0.5, 1.0}, {2.0, 2.0}}) {
    KDObjectHandle legacy = Record(2, 4);
    // The layout differs from kind 5: density is in field 7, index in field 10 and the Fresnel
    // strength in field 8. The 0.9 in field 9 would give a grey of 229, so the 255 expected below
    // shows it is not the source.
    Real(legacy, 7, 0.3), Real(legacy, 10, index), Real(legacy, 9, 0.9), Real(legacy, 8, 1.0);
    KDObjectHandle glass = UpgradeShaderRecord(texture, legacy);
    ASSERT_NE(glass, nullptr);
    EXPECT_DOUBLE_EQ(GetRecordReal(glass, 5), expected) << index;
    EXPECT_DOUBLE_EQ(GetRecordReal(glass, 4), 0.3);
    // Records of earlier rounds are still on the texture, so this may read an older Fresnel. That
    // does no harm here, because the strength is 1.0 in every round.
    EXPECT_EQ(ColourOf(RecordOf(2, 32), 4), (std::array<int32_t, 3>{255, 255, 255}));
  }
}

TEST_F(ShaderUpgradeTest, MirrorsTakeTheirMetalColourAndTheMeanStrength) {
  struct Case {
    int32_t kind;
    double f5, f6, f7, f9;
    std::array<int32_t, 3> colour;
    double strength, e;
  };
  // Kinds 2, 18 and 29 average fields 6 and 7, for example (0.2 + 0.6) / 2 = 0.4 for kind 2. Kind
  // 7 takes field 5 alone and kind 8 field 7 alone. Kind 1 with 0.2 and 1.7 expects the full 1.0,
  // not the plain mean of 0.95.
  for (const Case& c : {Case{2, 0, 0.2, 0.6, 0, {244, 246, 229}, 0.4, 0},
                        Case{1, 0, 0.2, 1.7, 0, {255, 255, 255}, 1.0, 0},
                        Case{7, 0.35, 0, 0, 0, {253, 253, 253}, 0.35, 0},
                        Case{8, 0, 0, 0.5, 0.8, {255, 255, 255}, 0.5, 0.8},
                        Case{18, 0, 0.4, 0.8, 0, {227, 232, 233}, 0.6000000000000001, 0},
                        Case{29, 0, 0.1, 0.3, 0, {127, 123, 117}, 0.2, 0}}) {
    KDObjectHandle legacy = Record(2, c.kind);
    Real(legacy, 5, c.f5), Real(legacy, 6, c.f6), Real(legacy, 7, c.f7);
    // Only kind 8 has a further value to pass on: its field 9 arrives in field 8 of the mirror,
    // where the other kinds expect 0.
    if (c.kind == 8) Real(legacy, 9, c.f9);
    KDObjectHandle mirror = UpgradeShaderRecord(texture, legacy);
    ASSERT_NE(mirror, nullptr) << c.kind;
    EXPECT_EQ(KindOf(mirror), std::make_pair(2, 31));
    EXPECT_EQ(ColourOf(mirror, 4), c.colour) << c.kind;
    // A tolerance is used because a mean of decimal fractions is not exact in binary, as the
    // 0.6000000000000001 in the table shows.
    EXPECT_NEAR(GetRecordReal(mirror, 7), c.strength, 1e-12) << c.kind;
    EXPECT_DOUBLE_EQ(GetRecordReal(mirror, 8), c.e) << c.kind;
  }
}

TEST_F(ShaderUpgradeTest, BumpEightIsNoiseWithoutAnOffsetAndPavementWithOne) {
  KDObjectHandle flat = Record(4, 8);
  // Field 5 chooses the target kind: 0.0 gives noise (4/42) and the 0.3 used further down gives
  // pavement (4/45). Field 4 is 0.6 in both, so the offset alone makes the difference.
  Real(flat, 4, 0.6), Real(flat, 5, 0.0);
  KDObjectHandle noise = UpgradeShaderRecord(texture, flat);
  ASSERT_NE(noise, nullptr);
  EXPECT_EQ(KindOf(noise), std::make_pair(4, 42));
  EXPECT_TRUE(GetRecordBool(noise, 7));
  EXPECT_EQ(GetRecordInt(noise, 4), 20);
  EXPECT_DOUBLE_EQ(GetRecordReal(noise, 8), 0.6);
  EXPECT_DOUBLE_EQ(GetRecordReal(noise, 16), 1.0);  // max(w = 1, 0.2)

  KDObjectHandle raised = Record(4, 8);
  Real(raised, 4, 0.6), Real(raised, 5, 0.3);
  KDObjectHandle pavement = UpgradeShaderRecord(texture, raised);
  ASSERT_NE(pavement, nullptr);
  EXPECT_EQ(KindOf(pavement), std::make_pair(4, 45));
  // The same 0.6 that noise takes over unchanged is scaled for pavement: 1.5 x 2 x 0.6 = 1.8.
  EXPECT_DOUBLE_EQ(GetRecordReal(pavement, 4), 1.5 * 2 * 0.6);
  EXPECT_DOUBLE_EQ(GetRecordReal(pavement, 8), 1.0);
  EXPECT_DOUBLE_EQ(GetRecordReal(pavement, 18), 1.0);
}

TEST_F(ShaderUpgradeTest, BumpNoiseKeepsItsHeightAboveTheFloor) {
  // kind 1 negates f5 for the height; the floor is 0.2
  KDObjectHandle a = Record(4, 1);
  Real(a, 4, 2.0), Real(a, 5, 0.5);
  KDObjectHandle noise = UpgradeShaderRecord(texture, a);
  ASSERT_NE(noise, nullptr);
  EXPECT_EQ(GetRecordInt(noise, 4), 15);
  EXPECT_DOUBLE_EQ(GetRecordReal(noise, 8), 0.2);
  // The height 0.5 is negated to -0.5, which lies below the floor, so max(-0.5, 0.2) = 0.2 is
  // stored.
  EXPECT_DOUBLE_EQ(GetRecordReal(noise, 16), 0.2);
  KDObjectHandle b = Record(4, 12);
  // Kind 12 does not negate its height, so 0.7 stays above the floor and arrives unchanged in
  // field 16.
  Real(b, 4, 1.0), Real(b, 5, 0.7), Real(b, 7, 0.46);
  noise = UpgradeShaderRecord(texture, b);
  ASSERT_NE(noise, nullptr);
  EXPECT_EQ(GetRecordInt(noise, 4), 100);
  EXPECT_DOUBLE_EQ(GetRecordReal(noise, 8), 15.0);
  EXPECT_EQ(GetRecordInt(noise, 14), 4);  // trunc(10 x 0.46)
  EXPECT_DOUBLE_EQ(GetRecordReal(noise, 16), 0.7);
}

TEST_F(ShaderUpgradeTest, TransparencyColourIsInvertedAndPlainKept) {
  KDObjectHandle colour = Record(3, 3);
  Colour(colour, 4, 255, 0, 0);
  KDObjectHandle up = UpgradeShaderRecord(texture, colour);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(KindOf(up), std::make_pair(3, 11));
  // Each channel becomes 255 minus its old value, so red (255, 0, 0) turns into cyan (0, 255,
  // 255).
  EXPECT_EQ(ColourOf(up, 4), (std::array<int32_t, 3>{0, 255, 255}));

  KDObjectHandle plain = Record(3, 2);
  Real(plain, 4, 0.35);
  up = UpgradeShaderRecord(texture, plain);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(KindOf(up), std::make_pair(3, 10));
  EXPECT_DOUBLE_EQ(GetRecordReal(up, 4), 0.35);
}

// Transparency tiles take their greys from reals: 255 times the real, and
// only the third colour of kind 4 is cut to its low byte.
TEST_F(ShaderUpgradeTest, TransparencyTilesTakeTheirGreysFromReals) {
  KDObjectHandle four = Record(3, 4);
  // Reals above 1 are used to show that the grey is not limited to 255: 255 x 1.5 = 382.5,
  // truncated to 382. Where the low byte alone is kept, 382 - 256 leaves 126.
  Real(four, 4, 0.75), Real(four, 5, 1.5), Real(four, 6, 1.5);
  KDObjectHandle up = UpgradeShaderRecord(texture, four);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(KindOf(up), std::make_pair(3, 15));
  EXPECT_EQ(GetRecordInt(up, 4), 21);
  EXPECT_EQ(ColourOf(up, 5), (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(ColourOf(up, 8), (std::array<int32_t, 3>{382, 382, 382}));
  EXPECT_EQ(ColourOf(up, 11), (std::array<int32_t, 3>{126, 126, 126}));  // 382 AND 255
  EXPECT_DOUBLE_EQ(GetRecordReal(up, 22), 0.75);

  KDObjectHandle five = Record(3, 5);
  Real(five, 4, 0.75), Real(five, 7, 0.4), Real(five, 8, 1.2);
  up = UpgradeShaderRecord(texture, five);
  ASSERT_NE(up, nullptr);
  // Kind 5 has no cut to the low byte: 255 x 1.2 = 306 is stored whole, where a cut would leave
  // 50.
  EXPECT_EQ(ColourOf(up, 5), (std::array<int32_t, 3>{306, 306, 306}));
  EXPECT_EQ(ColourOf(up, 8), (std::array<int32_t, 3>{255, 255, 255}));
  EXPECT_DOUBLE_EQ(GetRecordReal(up, 18), 0.4);
  EXPECT_DOUBLE_EQ(GetRecordReal(up, 19), 0.01);
  // Kind 5 doubles its field 4, 2 x 0.75 = 1.5, whereas kind 4 above hands the same 0.75 on
  // unscaled.
  EXPECT_DOUBLE_EQ(GetRecordReal(up, 22), 1.5);
  EXPECT_FALSE(GetRecordBool(up, 20));
  EXPECT_TRUE(GetRecordBool(up, 21));
}

TEST_F(ShaderUpgradeTest, ColourNoiseTilesAndBricksFillTheirFields) {
  KDObjectHandle marble = Record(1, 7);
  Real(marble, 4, 2.0), Colour(marble, 5, 10, 20, 30), Colour(marble, 8, 40, 50, 60), Real(marble, 11, 0.57);
  KDObjectHandle noise = UpgradeShaderRecord(texture, marble);
  ASSERT_NE(noise, nullptr);
  EXPECT_EQ(KindOf(noise), std::make_pair(1, 43));
  EXPECT_EQ(GetRecordInt(noise, 4), 100);
  EXPECT_EQ(ColourOf(noise, 5), (std::array<int32_t, 3>{10, 20, 30}));
  EXPECT_EQ(ColourOf(noise, 8), (std::array<int32_t, 3>{40, 50, 60}));
  EXPECT_TRUE(GetRecordBool(noise, 11));
  // The scale is multiplied by 15, so 2.0 gives 30.0. Bump kind 12, which also becomes noise 100,
  // has the same ratio: 1.0 gives 15.0.
  EXPECT_DOUBLE_EQ(GetRecordReal(noise, 12), 30.0);
  EXPECT_DOUBLE_EQ(GetRecordReal(noise, 17), 1.0);

  KDObjectHandle tiles = Record(1, 16);
  Real(tiles, 4, 1.5), Real(tiles, 6, 0.8), Colour(tiles, 8, 1, 2, 3), Colour(tiles, 11, 4, 5, 6);
  KDObjectHandle t = UpgradeShaderRecord(texture, tiles);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(KindOf(t), std::make_pair(1, 44));
  EXPECT_EQ(GetRecordInt(t, 4), 2);
  EXPECT_EQ(ColourOf(t, 5), (std::array<int32_t, 3>{1, 2, 3}));
  EXPECT_EQ(ColourOf(t, 11), (std::array<int32_t, 3>{4, 5, 6}));
  // The legacy 0.8 is turned into its complement, 1 - 0.8 = 0.2, while the size below is doubled,
  // 2 x 1.5 = 3.0.
  EXPECT_DOUBLE_EQ(GetRecordReal(t, 18), 0.2);
  EXPECT_DOUBLE_EQ(GetRecordReal(t, 22), 3.0);

  // Bricks 32: mode 4 drops the offset to 0, mode 3 staggers, 2 and 5 flag
  for (auto [mode, p, q, s] : {std::tuple{4, 0.0, 0, 0}, {3, 0.5, 1, 0}, {5, 0.5, 0, 1}, {1, 0.5, 0, 0}}) {
    KDObjectHandle bricks = Record(1, 32);
    Int(bricks, 5, mode), Real(bricks, 26, 2.0), Colour(bricks, 22, 7, 8, 9), Colour(bricks, 10, 1, 1, 1);
    KDObjectHandle b = UpgradeShaderRecord(texture, bricks);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(KindOf(b), std::make_pair(1, 45));
    EXPECT_DOUBLE_EQ(GetRecordReal(b, 7), p) << mode;
    EXPECT_EQ(GetRecordInt(b, 8), q) << mode;
    EXPECT_EQ(GetRecordInt(b, 31), s) << mode;
    EXPECT_EQ(GetRecordInt(b, 32), s) << mode;
    EXPECT_DOUBLE_EQ(GetRecordReal(b, 11), 0.5);
    // The single legacy brick colour from field 22 fills both colours of the current record, at 24
    // and 27. The downgrade averages those two, so equal colours come back unchanged.
    EXPECT_EQ(ColourOf(b, 24), (std::array<int32_t, 3>{7, 8, 9}));
    EXPECT_EQ(ColourOf(b, 27), (std::array<int32_t, 3>{7, 8, 9}));
    EXPECT_EQ(ColourOf(b, 12), (std::array<int32_t, 3>{1, 1, 1}));
  }
}

TEST_F(ShaderUpgradeTest, ImagesKeepTheirModeAndPicture) {
  KDObjectHandle tinted = Record(1, 13);
  Colour(tinted, 6, 9, 8, 7), Real(tinted, 5, 1.0), Bool(tinted, 9, false);
  KDObjectHandle image = UpgradeShaderRecord(texture, tinted);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(KindOf(image), std::make_pair(1, 41));
  // The flag in field 9 selects the mode and is stored inverted: false gives mode 3 with the
  // colour kept and a true flag. The masked image below has it true and gets mode 2, a zero colour
  // and a false flag.
  EXPECT_EQ(GetRecordInt(image, 5), 3);
  EXPECT_EQ(ColourOf(image, 6), (std::array<int32_t, 3>{9, 8, 7}));
  EXPECT_TRUE(GetRecordBool(image, 9));

  KDObjectHandle masked = Record(1, 13);
  Colour(masked, 6, 9, 8, 7), Bool(masked, 9, true);
  image = UpgradeShaderRecord(texture, masked);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(GetRecordInt(image, 5), 2);
  EXPECT_EQ(ColourOf(image, 6), (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_FALSE(GetRecordBool(image, 9));

  KDObjectHandle reflection = Record(2, 11);
  Real(reflection, 7, 1.4);
  image = UpgradeShaderRecord(texture, reflection);
  ASSERT_NE(image, nullptr);
  // The expected value is 1.4 less 1, which in binary is not exactly 0.4, hence the tolerance.
  EXPECT_NEAR(GetRecordReal(image, 5), 0.4, 1e-12);
}

TEST_F(ShaderUpgradeTest, KindsWithoutACounterpartMakeNothing) {
  for (auto [family, kind] : {std::pair{1, 4}, {1, 34}, {2, 6}, {3, 8}, {4, 37}}) {
    KDObjectHandle legacy = Record(family, kind);
    // Counted after the legacy record was created, so an unchanged count proves that a refused
    // rewrite leaves no half-made record behind.
    const size_t before = Records().size();
    EXPECT_EQ(UpgradeShaderRecord(texture, legacy), nullptr) << family << "/" << kind;
    EXPECT_EQ(Records().size(), before);
  }
  EXPECT_EQ(UpgradeShaderRecord(texture, nullptr), nullptr);
}

TEST_F(ShaderUpgradeTest, BumpFromColourFollowsTheCurrentColourRecord) {
  // The colour record must be on the texture before the bump is rewritten, because the bump takes
  // its tile number, colours, joint width and flag from there and only its height from its own
  // field 4.
  KDObjectHandle colour = Record(1, 44);
  Int(colour, 4, 6), Colour(colour, 5, 255, 0, 0), Colour(colour, 8, 255, 255, 255), Real(colour, 18, 0.3);
  Bool(colour, 20, true);
  KDObjectHandle bump = Record(4, 39);
  Real(bump, 4, 0.1);
  KDObjectHandle tiles = UpgradeShaderRecord(texture, bump);
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(KindOf(tiles), std::make_pair(4, 43));
  EXPECT_EQ(GetRecordInt(tiles, 4), 6);
  EXPECT_DOUBLE_EQ(GetRecordReal(tiles, 5), 1.0);
  // Each height is the length of the colour as a vector with channels from 0 to 1: (1, 0, 0) gives
  // 1.0 and (1, 1, 1) gives the root of 3.
  EXPECT_NEAR(GetRecordReal(tiles, 6), std::sqrt(3.0), 1e-12);
  EXPECT_DOUBLE_EQ(GetRecordReal(tiles, 10), 0.3);
  EXPECT_TRUE(GetRecordBool(tiles, 12));
  EXPECT_DOUBLE_EQ(GetRecordReal(tiles, 17), 0.2);  // max(0.1, 0.2)
}

TEST_F(ShaderUpgradeTest, TheTextureKeepsOneRecordPerFamilyAfterItsUpgrade) {
  // colour: a legacy and a current record: the legacy goes, nothing new
  Record(1, 6);
  // The colour 1, 2, 3 marks this record, so the check at the end can tell that it survived
  // untouched and was not replaced by a rewrite of the legacy 1/6.
  KDObjectHandle current = Record(1, 40);
  Colour(current, 4, 1, 2, 3);
  // reflectivity: glass-like, which also brings a transparency
  KDObjectHandle glass = Record(2, 4);
  Real(glass, 10, 1.5);
  // bump: legacy only
  Record(4, 3);
  EXPECT_EQ(materials.UpgradeTextureShaders(texture), 0);
  std::vector<std::pair<int32_t, int32_t>> after = Records();
  // Sorted because the rewrites decide the list order, and only the set of records matters here.
  // Four records go in and four come out: 2/4 became 2/32 plus 3/13, and 1/6 vanished.
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, (std::vector<std::pair<int32_t, int32_t>>{{1, 40}, {2, 32}, {3, 13}, {4, 41}}));
  EXPECT_EQ(ColourOf(RecordOf(1, 40), 4), (std::array<int32_t, 3>{1, 2, 3}));
  EXPECT_DOUBLE_EQ(GetRecordReal(RecordOf(3, 13), 5), 1.5);
  EXPECT_EQ(materials.UpgradeTextureShaders(nullptr), 0);
}

TEST_F(ShaderUpgradeTest, DowngradeWritesTheLegacyKinds) {
  KDObjectHandle plain = Record(3, 10);
  Real(plain, 4, 0.25);
  KDObjectHandle down = DowngradeShaderRecord(texture, plain);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(KindOf(down), std::make_pair(3, 2));
  // Downgrading writes the complement, 1 - 0.25 = 0.75, while the upgrade copies this value as it
  // stands. A plain transparency is therefore not restored by an upgrade followed by a downgrade.
  EXPECT_DOUBLE_EQ(GetRecordReal(down, 4), 0.75);

  struct Case {
    int32_t mode, kind;
    std::array<int32_t, 3> colour;
    bool b9;
  };
  // Mode 1 goes to kind 15 without a colour. Modes 3 and 2 share kind 13 and are told apart only
  // by the flag in field 9, the same flag from which the upgrade picks the mode.
  for (const Case& c : {Case{1, 15, {0, 0, 0}, false}, Case{3, 13, {10, 20, 30}, false},
                        Case{2, 13, {10, 20, 30}, true}}) {
    KDObjectHandle image = Record(1, 41);
    Int(image, 5, c.mode), Colour(image, 6, 10, 20, 30);
    down = DowngradeShaderRecord(texture, image);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(KindOf(down), std::make_pair(1, c.kind)) << c.mode;
    EXPECT_EQ(ColourOf(down, 6), c.colour) << c.mode;
    EXPECT_EQ(GetRecordBool(down, 9), c.b9) << c.mode;
  }

  KDObjectHandle bricks = Record(1, 45);
  Colour(bricks, 24, 100, 0, 255), Colour(bricks, 27, 101, 50, 0), Real(bricks, 10, 0.4), Colour(bricks, 12, 5, 6, 7);
  down = DowngradeShaderRecord(texture, bricks);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(KindOf(down), std::make_pair(1, 18));
  // Integer mean of the two brick colours per channel, rounded down: (100 + 101) / 2 = 100, (0 +
  // 50) / 2 = 25, (255 + 0) / 2 = 127.
  EXPECT_EQ(ColourOf(down, 14), (std::array<int32_t, 3>{100, 25, 127}));
  EXPECT_EQ(ColourOf(down, 8), (std::array<int32_t, 3>{5, 6, 7}));
  EXPECT_DOUBLE_EQ(GetRecordReal(down, 7), 0.4);

  KDObjectHandle glass = Record(3, 13);
  Real(glass, 4, 0.6), Real(glass, 5, 1.33);
  down = DowngradeShaderRecord(texture, glass);
  ASSERT_NE(down, nullptr);
  // The record changes family on the way down: a transparency glass becomes the glass-like
  // reflectivity 2/4, with density back in field 7 and index in field 10.
  EXPECT_EQ(KindOf(down), std::make_pair(2, 4));
  EXPECT_DOUBLE_EQ(GetRecordReal(down, 7), 0.6);
  EXPECT_DOUBLE_EQ(GetRecordReal(down, 10), 1.33);

  for (auto [family, kind] : {std::pair{1, 42}, {1, 43}, {1, 44}, {1, 46}, {1, 47}, {2, 32}, {3, 14}, {4, 42}}) {
    // Created directly and not through Record, which would count a missing layout as a failure;
    // here such a kind is simply skipped.
    KDObjectHandle r = gSDK->CreateShaderRecord(texture, family, kind);
    if (!r) continue;  // a kind the host keeps no layout for
    EXPECT_EQ(DowngradeShaderRecord(texture, r), nullptr) << family << "/" << kind;
  }
}

TEST_F(ShaderUpgradeTest, DowngradingATextureReplacesEachCurrentRecord) {
  KDObjectHandle bump = Record(4, 41);
  KDObjectHandle noise = Record(1, 43);
  (void)bump, (void)noise;
  EXPECT_EQ(materials.DowngradeTextureShaders(texture), 0);
  // The bump image has a legacy kind; the noise has none and just goes.
  EXPECT_EQ(Records(), (std::vector<std::pair<int32_t, int32_t>>{{4, 3}}));
  // The test sets no field on the bump image, so 0.01 is not a value carried over from it.
  EXPECT_DOUBLE_EQ(GetRecordReal(RecordOf(4, 3), 6), 0.01);
}

TEST_F(ShaderUpgradeTest, UpgradeThenDowngradeGivesTheLegacyValuesBack) {
  KDObjectHandle colour = Record(1, 6);
  Colour(colour, 4, 12, 34, 56);
  KDObjectHandle transparency = Record(3, 3);
  // The colour is inverted twice, 200, 100, 0 to 55, 155, 255 and back, so the round trip is
  // exact.
  Colour(transparency, 4, 200, 100, 0);
  ASSERT_EQ(materials.UpgradeTextureShaders(texture), 0);
  ASSERT_EQ(materials.DowngradeTextureShaders(texture), 0);
  std::vector<std::pair<int32_t, int32_t>> after = Records();
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, (std::vector<std::pair<int32_t, int32_t>>{{1, 6}, {3, 3}}));
  EXPECT_EQ(ColourOf(RecordOf(1, 6), 4), (std::array<int32_t, 3>{12, 34, 56}));
  EXPECT_EQ(ColourOf(RecordOf(3, 3), 4), (std::array<int32_t, 3>{200, 100, 0}));
}

TEST_F(ShaderUpgradeTest, SketchStylesAndBackgroundsMapTheirKinds) {
  // Twelve legacy styles share seven current kinds, so the mapping cannot be undone. Each of them
  // comes back as 7/1, whatever it was before.
  const std::vector<std::pair<int32_t, int32_t>> sketch = {{1, 28}, {2, 27}, {3, 27}, {4, 17}, {5, 26}, {6, 29},
                                                           {7, 29}, {8, 28}, {9, 27}, {10, 21}, {11, 22}, {12, 28}};
  for (auto [legacy, current] : sketch) {
    KDObjectHandle up = UpgradeShaderRecord(texture, Record(7, legacy));
    ASSERT_NE(up, nullptr) << legacy;
    EXPECT_EQ(KindOf(up), std::make_pair(7, current)) << legacy;
    KDObjectHandle down = DowngradeShaderRecord(texture, up);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(KindOf(down), std::make_pair(7, 1));
  }
  // Background 6/4: the strength is the root of 100 times f7, at most 1.
  for (auto [f7, strength] : {std::pair{0.0025, 0.5}, {0.05, 1.0}}) {
    KDObjectHandle legacy = Record(6, 4);
    // The two flags get opposite values so that a mix-up would show: field 11 goes to field 5 and
    // field 8 to field 6.
    Real(legacy, 7, f7), Bool(legacy, 11, true), Bool(legacy, 8, false);
    KDObjectHandle up = UpgradeShaderRecord(texture, legacy);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(KindOf(up), std::make_pair(6, 5));
    EXPECT_DOUBLE_EQ(GetRecordReal(up, 4), strength);
    EXPECT_TRUE(GetRecordBool(up, 5));
    EXPECT_FALSE(GetRecordBool(up, 6));
    KDObjectHandle down = DowngradeShaderRecord(texture, up);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(KindOf(down), std::make_pair(6, 4));
  }
}

}  // namespace
