// The named resources of a compact tag: the classes, textures, fills and
// line types that stored attributes name travel with the object as dummy
// objects, and a tag read back finds them under their present names.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ISDK.h"
#include "KXDump.h"
#include "KXNamedAttributes.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxattr14.h"
#include "kx/kxattr14io.h"
#include "kx/kxklassenkram.h"
#include "kx/kxnametable.h"
#include "kx/kxobjattr14.h"
#include "kx/kxtexture14.h"
#include "kx/kxvaluetable.h"
#include "ydhost/Document.h"
#include "ydhost/DocDump.h"

namespace kxtest {
namespace {

using ydhost::ObjectId;
using Json = nlohmann::ordered_json;
constexpr int32_t kTag = ('K' << 24) | ('X' << 16) | ('n' << 8) | 'r';

class KXNamedResourcesTest : public KXTest {
 protected:
  static KDObjectHandle H(ObjectId id) { return ydhost::Document::HandleOf(id); }
  ObjectId Resource(int16_t type, const char16_t* name) { return host.Doc().NewResource(type, name).id; }
  void SetUp() override {
    owner = host.Doc().NewObject(ydhost::kParametricNode, host.Doc().State().activeLayer).id;
    posts = host.Doc().NewClass(u"Posts");
    oak = Resource(97, u"Oak");
    cross = Resource(66, u"Cross");
    dashes = Resource(96, u"Dashes");
    s.name_resources(int32_t(dashes));
  }
  kxerror Store(ft12& t) {
    kxerror e;
    ft12_io io;
    s.walk(t, io, e);
    io.apply_counts(&t);
    return e.failed() ? e : t.write_tag(H(owner), kTag);
  }
  kxerror Load(ft12& t, Named& out) {
    kxerror e = t.read_tag(H(owner), kTag);
    if (e.failed()) return e;
    ft12_io io;
    io.set_read_mode();
    out.walk(t, io, e);
    return e;
  }
  int32_t ClassIndex(const char16_t* name) { return host.Doc().ClassIndexOf(name); }
  Json Dumped(ObjectId id) { return DumpedObject(host.Doc(), id); }
  // The groups attached to the owner (beside them hang the tags' records).
  std::vector<Json> Groups() {
    std::vector<Json> out;
    const Json j = Dumped(owner);
    if (j.contains("aux"))
      for (const Json& a : j["aux"])
        if (a["type"] == "kGroupNode") out.push_back(a);
    return out;
  }

  ObjectId owner = 0, posts = 0, oak = 0, cross = 0, dashes = 0;
  Named s;
};

TEST_F(KXNamedResourcesTest, WritingRecordsEachNamedResourceOnceAndStoresItWithTheObject) {
  ft12 t(H(owner));
  ASSERT_TRUE(Store(t).is_ok());
  const kx_named_objects& list = t.named_objects();
  ASSERT_EQ(list.m_anzahl, 4);
  struct Want {
    uint8_t kind;
    int32_t value;
  };
  const Want want[] = {{3, ClassIndex(u"Posts")}, {4, int32_t(oak)}, {0, int32_t(cross)}, {1, int32_t(dashes)}};
  for (const Want& w : want) {
    const int32_t at = list.find_entry(w.kind, w.value);
    ASSERT_GE(at, 0) << int(w.kind);
    EXPECT_EQ(list.m_wert_aktuell[at], w.value);
  }
  // A second pass over the same attributes adds nothing.
  kxerror e;
  ft12_io again;
  s.walk(t, again, e);
  EXPECT_EQ(t.named_objects().m_anzahl, 4);

  // The dummies hang off the object: a class locus, a textured polyline, a
  // polygon with the hatch and the line type.
  const std::vector<Json> groups = Groups();
  ASSERT_EQ(groups.size(), 1u) << Dumped(owner).dump();
  ASSERT_EQ(groups[0]["members"].size(), 3u) << groups[0].dump();
  EXPECT_EQ(groups[0]["members"][0]["class"], "Posts");
  EXPECT_EQ(groups[0]["members"][2]["attributes"]["fill"], -int32_t(cross));
  EXPECT_EQ(groups[0]["members"][2]["attributes"]["line type"], -int32_t(dashes));
  // Nothing of it is left in the layer.
  const std::vector<ObjectId> inLayer =
      host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members);
  EXPECT_EQ(inLayer, std::vector<ObjectId>{owner});

  // Written again, the object keeps one group.
  ft12 u(H(owner));
  ASSERT_TRUE(Store(u).is_ok());
  EXPECT_EQ(Groups().size(), 1u);
}

TEST_F(KXNamedResourcesTest, RenamedResourcesAreFoundUnderTheirNewNames) {
  ft12 t(H(owner));
  ASSERT_TRUE(Store(t).is_ok());
  ASSERT_TRUE(host.Doc().SetName(posts, u"Railing posts"));
  ASSERT_TRUE(host.Doc().SetName(oak, u"Oak, oiled"));
  ASSERT_TRUE(host.Doc().SetName(cross, u"Cross 45"));
  ASSERT_TRUE(host.Doc().SetName(dashes, u"Long dashes"));

  ft12 back(H(owner));
  Named r;
  ASSERT_TRUE(Load(back, r).is_ok());
  EXPECT_EQ(Utf8(r.cls.get_name()), "Railing posts");
  EXPECT_EQ(r.cls.kind(), 3);
  EXPECT_EQ(r.cls.class_index(gHostCallBack), ClassIndex(u"Railing posts"));
  EXPECT_EQ(Utf8(r.texture.get_name()), "Oak, oiled");
  EXPECT_EQ(r.texture.mat[0], int32_t(oak));
  EXPECT_EQ(Utf8(r.pattern.schraffurname), "Cross 45");
  EXPECT_EQ(r.pattern.muster, -int32_t(cross));
  EXPECT_EQ(Utf8(r.line.get_name()), "Long dashes");
  EXPECT_EQ(r.line.get_index(), int32_t(dashes));

  // A table made without an owner belongs to the object whose tag it
  // reads, and finds the resources through its named objects as well.
  ft12 plain;
  Named p;
  ASSERT_TRUE(plain.read_tag(H(owner), kTag).is_ok());
  EXPECT_EQ(+plain.m_owner, +H(owner));
  kxerror e;
  ft12_io io;
  io.set_read_mode();
  p.walk(plain, io, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(Utf8(p.texture.get_name()), "Oak, oiled");
  EXPECT_EQ(p.texture.mat[0], int32_t(oak));
  EXPECT_EQ(p.pattern.muster, -int32_t(cross));
}

TEST_F(KXNamedResourcesTest, AStoredIndexIsMappedThroughTheResourceItsDummyCarriesNow) {
  // As in another document, where the same resources have other indices:
  // the dummies carry the resources they stand for there.
  ft12 t(H(owner));
  ASSERT_TRUE(Store(t).is_ok());
  host.Doc().NewClass(u"Rails");
  const ObjectId pine = Resource(97, u"Pine");
  const ObjectId grid = Resource(66, u"Grid");
  for (ObjectId aux : host.Doc().ListOf(owner, ydhost::ListKind::Aux)) {
    if (host.Doc().Find(aux)->type != ydhost::kGroupNode) continue;
    for (ObjectId m : host.Doc().ListOf(aux, ydhost::ListKind::Members)) {
      KDObjectHandle d = H(m);
      if (host.Doc().Find(m)->type == ydhost::kLocusNode)
        gSDK->SetObjectClass(d, ClassIndex(u"Rails"));
      else if (host.Doc().Find(m)->type == ydhost::kPolygonNode)
        gSDK->SetFillPattern(d, -int32_t(grid));
      else
        gSDK->SetObjectTextureRef(d, int32_t(pine), texturekram14::kPrimary);
    }
  }
  ft12 back(H(owner));
  Named r;
  ASSERT_TRUE(Load(back, r).is_ok());
  EXPECT_EQ(Utf8(r.cls.get_name()), "Rails");
  EXPECT_EQ(Utf8(r.texture.get_name()), "Pine");
  EXPECT_EQ(r.texture.mat[0], int32_t(pine));
  EXPECT_EQ(Utf8(r.pattern.schraffurname), "Grid");
  EXPECT_EQ(r.pattern.muster, -int32_t(grid));
  EXPECT_EQ(Utf8(r.line.get_name()), "Dashes");  // its dummy was left alone
}

TEST_F(KXNamedResourcesTest, AResourceFiledInAFolderIsStillFoundByItsIndex) {
  ft12 t(H(owner));
  ASSERT_TRUE(Store(t).is_ok());
  // The texture and the fill move into a resource folder of the document.
  const ObjectId folder = Resource(92, u"Woods");
  for (ObjectId id : {oak, cross}) {
    host.Doc().Unlink(id);
    host.Doc().LinkAtEnd(id, folder, ydhost::ListKind::Members);
  }
  ft12 back(H(owner));
  Named r;
  ASSERT_TRUE(Load(back, r).is_ok());
  EXPECT_EQ(Utf8(r.texture.get_name()), "Oak");
  EXPECT_EQ(r.texture.mat[0], int32_t(oak));
  EXPECT_EQ(Utf8(r.pattern.schraffurname), "Cross");
  EXPECT_EQ(r.pattern.muster, -int32_t(cross));
}

TEST_F(KXNamedResourcesTest, WithoutTheStoredResourcesTheAttributesFallBack) {
  ft12 t(H(owner));
  ASSERT_TRUE(Store(t).is_ok());
  // The group of dummies is lost (the tag copied without it).
  for (ObjectId aux : host.Doc().ListOf(owner, ydhost::ListKind::Aux))
    if (host.Doc().Find(aux)->type == ydhost::kGroupNode) host.Doc().Delete(aux);
  ASSERT_TRUE(Groups().empty());

  ft12 back(H(owner));
  Named r;
  ASSERT_TRUE(Load(back, r).is_ok());
  EXPECT_EQ(r.cls.kind(), 1);  // the none class
  EXPECT_TRUE(r.cls.get_name().IsEmpty());
  EXPECT_TRUE(r.texture.is_none());
  EXPECT_TRUE(r.pattern.is_none());
  EXPECT_TRUE(r.line.is_solid());
  EXPECT_TRUE(r.line.get_name().IsEmpty());
}

TEST_F(KXNamedResourcesTest, WhatNamesNoResourceIsNeitherRecordedNorReset) {
  // A class to be created where missing, a texture and a fill by class, a
  // solid line.
  s.cls.set_flags(s.cls.flags() | (1 << 5));
  s.cls.set_class_name(TXString("Handrail"));
  s.texture.set_by_class(true);
  s.pattern.set_by_class(true);
  s.line.reset_to_solid();
  ft12 t(H(owner));
  ASSERT_TRUE(Store(t).is_ok());
  EXPECT_EQ(t.named_objects().m_anzahl, 0);
  EXPECT_TRUE(Groups().empty());

  ft12 back(H(owner));
  Named r;
  ASSERT_TRUE(Load(back, r).is_ok());
  EXPECT_EQ(Utf8(r.cls.get_name()), "Handrail");
  EXPECT_EQ(r.cls.kind(), 3);
  EXPECT_EQ(r.cls.flags() & (1 << 6), 0);
  EXPECT_TRUE(r.texture.by_class());
  EXPECT_TRUE(r.pattern.by_class());
  EXPECT_TRUE(r.line.is_solid());
}

TEST_F(KXNamedResourcesTest, TwoTagsOnOneObjectKeepTheirOwnResources) {
  ft12 t(H(owner));
  ASSERT_TRUE(Store(t).is_ok());
  // A second table under another tag names only another class.
  host.Doc().NewClass(u"Rails");
  Named other;
  other.cls.set_class_name(TXString("Rails"));
  ft12 u(H(owner));
  kxerror e;
  ft12_io io;
  other.cls.transfer(u, io, TXString(), e);
  io.apply_counts(&u);
  ASSERT_TRUE(u.write_tag(H(owner), kTag + 1).is_ok());
  EXPECT_EQ(Groups().size(), 2u);

  ASSERT_TRUE(host.Doc().SetName(posts, u"Posts 2"));
  ft12 back(H(owner));
  Named r;
  ASSERT_TRUE(Load(back, r).is_ok());
  EXPECT_EQ(Utf8(r.cls.get_name()), "Posts 2");
  EXPECT_EQ(back.named_objects().m_anzahl, 4);
}

TEST_F(KXNamedResourcesTest, OlderTablesWithoutReferencesAreLeftAlone) {
  // Format 34 stores no references and no named objects.
  ft12 t(H(owner));
  t.m_version = 34;
  t.set_format_from_version();
  ASSERT_FALSE(t.m_named_resources);
  ASSERT_TRUE(Store(t).is_ok());
  EXPECT_EQ(t.named_objects().m_anzahl, 0);
  EXPECT_TRUE(Groups().empty());
  ft12 back(H(owner));
  Named r;
  ASSERT_TRUE(Load(back, r).is_ok());
  EXPECT_EQ(back.m_version, 34);
  // (The class name of such a table is one length-prefixed string, which a
  // table written now does not hold: the names checked are those of the
  // texture and the fill.)
  EXPECT_EQ(Utf8(r.texture.get_name()), "Oak");
  EXPECT_EQ(r.texture.mat[0], int32_t(oak));
  EXPECT_EQ(Utf8(r.pattern.schraffurname), "Cross");
}

}  // namespace
}  // namespace kxtest
