// Applying a texture to some parts of a wall: the chosen parts take the
// attribute's textures, the others keep the wall's.
#include <string>
#include <utility>

#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxhostvars.h"
#include "kx/kxtexture14.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

using ydhost::ObjectId;

class KXTexturePartsTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  static KDObjectHandle H(ObjectId id) { return ydhost::Document::HandleOf(id); }
  int32_t Texture(const char16_t* name) { return int32_t(host.Doc().NewResource(97, name).id); }
  int32_t Ref(KDObjectHandle h, int16_t part) { return gSDK->GetTextureRef(h, part, false); }
  void SetUp() override {
    oak = Texture(u"Oak"), pine = Texture(u"Pine"), ash = Texture(u"Ash");
    cedar = Texture(u"Cedar"), birch = Texture(u"Birch"), elm = Texture(u"Elm");
    NewWall();
    attribute.mat[0] = cedar, attribute.mat[1] = birch, attribute.mat[2] = elm;
  }
  // A wall with three parts: oak, pine and ash.
  void NewWall() {
    wall = H(host.Doc().NewObject(ydhost::kWallNode, 0).id);
    ASSERT_TRUE(kx_set_object_variable_bool(cb(), wall, 501, true));
    gSDK->SetTextureRef(wall, texturekram14::kPrimary, oak);
    gSDK->SetTextureRef(wall, texturekram14::kSecondary, pine);
    gSDK->SetTextureRef(wall, texturekram14::kTertiary, ash);
  }
  texturekram14 Source() {
    texturekram14 s;
    s.read_from_object(cb(), wall);
    return s;
  }
  std::string Parts() {
    auto name = [this](int16_t part) -> std::string {
      const int32_t r = Ref(wall, part);
      const std::pair<int32_t, const char*> names[] = {{oak, "Oak"},     {pine, "Pine"},   {ash, "Ash"},
                                                       {cedar, "Cedar"}, {birch, "Birch"}, {elm, "Elm"}};
      for (const auto& [index, text] : names)
        if (index == r) return text;
      return std::to_string(r);
    };
    return name(texturekram14::kPrimary) + "|" + name(texturekram14::kSecondary) + "|" +
           name(texturekram14::kTertiary);
  }

  int32_t oak = 0, pine = 0, ash = 0, cedar = 0, birch = 0, elm = 0;
  KDObjectHandle wall = nullptr;
  texturekram14 attribute;
};

TEST_F(KXTexturePartsTest, TheChosenPartsOfAWallTakeTheAttributeTheOthersKeepTheirs) {
  struct Case {
    int16_t mode;
    bool prim, sec, tert;
    const char* want;
  };
  const Case cases[] = {
      {1, true, false, false, "Cedar|Pine|Ash"},  // the first part
      {3, false, true, false, "Oak|Cedar|Ash"},   // the second part takes the primary texture
      {2, false, false, true, "Oak|Pine|Cedar"},  // the third part likewise
      {7, true, false, true, "Cedar|Pine|Elm"},   // all parts offered, two chosen
      {7, true, true, true, "Cedar|Birch|Elm"},
      {4, true, true, true, "Oak|Pine|Ash"},  // modes of other objects leave a wall alone
      {7, false, false, false, "Oak|Pine|Ash"},
  };
  for (const Case& c : cases) {
    NewWall();
    const texturekram14 source = Source();
    ASSERT_EQ(source.anzahl, 3);
    attribute.modus = c.mode;
    attribute.transfer_parts(cb(), wall, &source, c.prim, c.sec, c.tert);
    EXPECT_EQ(Parts(), c.want) << "mode " << c.mode << " " << c.prim << c.sec << c.tert;
    // The attribute itself is left as it was.
    EXPECT_EQ(attribute.mat[1], birch);
    EXPECT_EQ(attribute.anzahl, 0);
  }
}

TEST_F(KXTexturePartsTest, AnAttributeReadFromAnObjectGivesItsPrimaryTextureByName) {
  texturekram14 read = Source();  // the wall's oak, by name
  ASSERT_EQ(read.mat[0], texturekram14::kFromName);
  NewWall();
  gSDK->SetTextureRef(wall, texturekram14::kPrimary, cedar);
  read.transfer_parts(cb(), wall, &read, true, false, false);
  EXPECT_EQ(Ref(wall, texturekram14::kPrimary), oak);
}

TEST_F(KXTexturePartsTest, APartNotChosenKeepsFollowingItsClassAndAChosenOneTakesTheAttributesState) {
  gSDK->SetTextureRef(wall, texturekram14::kSecondary, -1);
  const texturekram14 source = Source();
  ASSERT_LT(source.use_class_sec_code, 0);
  attribute.modus = 7;
  attribute.use_class_tert_code = -1;
  attribute.transfer_parts(cb(), wall, &source, true, false, true);
  EXPECT_EQ(Ref(wall, texturekram14::kPrimary), cedar);
  EXPECT_EQ(Ref(wall, texturekram14::kSecondary), -1);
  EXPECT_EQ(Ref(wall, texturekram14::kTertiary), -1);

  // Without a source or an attribute in use nothing happens.
  NewWall();
  attribute.transfer_parts(cb(), wall, nullptr, true, true, true);
  attribute.set_used(false);
  const texturekram14 again = Source();
  attribute.transfer_parts(cb(), wall, &again, true, true, true);
  EXPECT_EQ(Parts(), "Oak|Pine|Ash");
}

}  // namespace
}  // namespace kxtest
