// The texture commands and the node-information command run from their
// menus in the host: textures made from chosen image files, their fixed
// settings, and the reset of every texture.
#include <cstring>

#include "DiagnosticsTest.h"
#include "HostServices.h"
#include "TaggedValueRecord.h"
#include "ydhost/Choosers.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/UI.h"

namespace diagnosticstest {
namespace {

constexpr int16_t kTextureNode = 97;
constexpr OSType kPropertiesTag = MakeOSType("ydPR");

class TexturesTest : public DiagnosticsTest {
 protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    LoadPlugin();
  }
  void Menu(const std::u16string& name) {
    ydhost::Extensions::Entry* menu = ydhost::Extensions::Of(host).FindByName(IID_ExtensionKindMenu, name);
    ASSERT_NE(menu, nullptr);
    ydhost::Extensions::Of(host).RunMenu(*menu);
  }
  void Choose(const std::vector<std::string>& files) {
    ydhost::ChooserAnswer answer;
    answer.confirmed = !files.empty();
    for (const auto& f : files) answer.chosen.push_back(std::string(YD_DIAGNOSTICS_TEST_DATA) + "/images/" + f);
    ydhost::QueueChooserAnswer(host, answer);
  }
  std::vector<const ydhost::Object*> Textures() {
    std::vector<const ydhost::Object*> out;
    for (size_t id = 1; id < host.Doc().SlotCount(); ++id)
      if (const ydhost::Object* o = host.Doc().Find(ydhost::ObjectId(id)); o && o->type == kTextureNode) out.push_back(o);
    return out;
  }
  // The shader records of a texture, as "kind-type", with whether each
  // holds an image.
  std::vector<std::string> Shaders(const ydhost::Object& texture) {
    std::vector<std::string> out;
    for (ydhost::ObjectId id : host.Doc().ListOf(texture.id, ydhost::ListKind::Aux)) {
      const ydhost::Object* r = host.Doc().Find(id);
      if (!r || r->type != ydhost::kRecordNode || !r->record) continue;
      std::string s = std::to_string(r->record->values[0].integer) + "-" + std::to_string(r->record->values[1].integer);
      if (!host.Doc().ListOf(r->id, ydhost::ListKind::Aux).empty()) s += " image";
      out.push_back(s);
    }
    return out;
  }
  bool HasSize(const ydhost::Object& texture) {
    auto tag = texture.tagged.find(kPropertiesTag);
    if (tag == texture.tagged.end()) return false;
    auto item = tag->second.items.find(510);
    if (item == tag->second.items.end()) return false;
    double size = 0;
    std::memcpy(&size, item->second.bytes.data(), sizeof size);
    return size == 2.0;
  }
};

TEST_F(TexturesTest, OneTexturePerChosenFileNamedAfterIt) {
  Choose({"Brick.png", "Tile.jpg", "other/Brick.png", "Broken.png"});
  Menu(u"Create Textures");
  const ydhost::ChooserRun& run = ydhost::ChooserRuns(host).back();
  EXPECT_TRUE(run.multipleSelection);
  ASSERT_EQ(run.filters.size(), 1u);
  EXPECT_EQ(run.filters[0].first, u"jpg;jpeg;png");
  auto textures = Textures();
  ASSERT_EQ(textures.size(), 4u);
  // The second Brick takes the name the host gives it; its own naming
  // answer is not looked at.
  EXPECT_EQ(textures[0]->name, u"Brick");
  EXPECT_EQ(textures[1]->name, u"Tile");
  EXPECT_NE(textures[2]->name, u"Brick");
  EXPECT_EQ(textures[3]->name, u"Broken");
  for (const auto* t : textures) EXPECT_TRUE(HasSize(*t)) << ydhost::ToUtf8(t->name);
  EXPECT_EQ(Shaders(*textures[0]), (std::vector<std::string>{"1-41 image", "3-12 image", "8-1", "8-2"}));
  // An image the host cannot read still gives a texture, without images.
  EXPECT_EQ(Shaders(*textures[3]), (std::vector<std::string>{"8-1", "8-2"}));
  EXPECT_EQ(host.Log().Count("HostRequest 5572"), 4u);
  EXPECT_EQ(host.Log().Count("HostRequest 3009"), 4u);
  // Each texture is named through the wide interface.
  EXPECT_EQ(host.Log().Count("ISDK::SetObjectName"), 4u);
  EXPECT_EQ(host.Log().Count("JD_SetObjectName"), 0u);
}

TEST_F(TexturesTest, ACancelledChooserMakesNothing) {
  Choose({});
  Menu(u"Create Textures");
  EXPECT_TRUE(Textures().empty());
  EXPECT_EQ(host.Log().Count("HostRequest 5572"), 0u);
}

TEST_F(TexturesTest, ResetGivesEveryTextureTheFixedSettings) {
  Menu(u"Reset Textures");  // no textures: nothing but the request
  EXPECT_TRUE(Textures().empty());
  host.Doc().NewResource(kTextureNode, u"Plain");
  host.Doc().NewResource(kTextureNode, u"Other");
  Menu(u"Reset Textures");
  auto textures = Textures();
  ASSERT_EQ(textures.size(), 2u);
  for (const auto* t : textures) EXPECT_TRUE(HasSize(*t)) << ydhost::ToUtf8(t->name);
  // Each run adds one (8, 2) record to every texture.
  Menu(u"Reset Textures");
  for (const auto* t : textures)
    EXPECT_EQ(Shaders(*t), (std::vector<std::string>{"8-2", "8-2"})) << ydhost::ToUtf8(t->name);
}

TEST_F(TexturesTest, NodeInformationIsTheHostsDisplay) {
  host.Doc().NewObject(ydhost::kBoxNode);
  Menu(u"Node Information");
  const auto& alerts = ydhost::UIModel::Of(host).Alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(ydhost::ToUtf8(alerts[0].texts[0]).find(ydhost::NodeTypeName(ydhost::kBoxNode) + ": 1"), std::string::npos);
}

}  // namespace
}  // namespace diagnosticstest
