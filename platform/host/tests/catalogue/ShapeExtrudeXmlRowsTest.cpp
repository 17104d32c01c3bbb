// An extrude made of a closed 2D shape, and the XML document's typed and
// defaulted readings at their slots.
#include <cfloat>

#include "Fixture.h"
#include "HostFiling.h"
#include "HostServices.h"
#include "ISDK.h"
#include "TXString.h"

namespace {

namespace Op = YDFC::SDKOps;
using ydhost::Document;
using namespace Yardlow::Filing;

// Extrudes a square and compares the solid's bounds and profile with the input, then tries inputs
// that must be refused. The XML tests further down fill a new document with one value per path in
// SetUp and read it through the typed getters, each given a default. Those defaults are mostly
// chosen to differ from the stored value, so a reading that fell back cannot pass for one that
// succeeded.
TEST_F(CatalogueTest, AClosedShapeIsExtrudedFromItsBottomUpByTheHeightAndStays) {
  KDObjectHandle shape = Square(cb, 2, 3, 10);
  const size_t before = doc().ListOf(Document::IdOf(shape), ydhost::ListKind::Members).size();
  // The arguments are the bottom and the height, not two levels: 5 and 20 give a solid from 5 to
  // 25.
  KDObjectHandle ex = Wide<Op::CreateExtrude_2>(host)(shape, 5, 20);
  ASSERT_NE(ex, nullptr);
  EXPECT_EQ(obj(ex)->type, ydhost::kExtrudeNode);
  // Starts every bound at an extreme, so a call that wrote nothing could not match the expected
  // numbers.
  WorldCube cube{DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX};
  JD_GetObjectCube(cb, ex, &cube);
  EXPECT_DOUBLE_EQ(cube.minZ, 5);
  EXPECT_DOUBLE_EQ(cube.maxZ, 25);
  EXPECT_DOUBLE_EQ(cube.minX, 2);
  EXPECT_DOUBLE_EQ(cube.maxX, 12);
  EXPECT_DOUBLE_EQ(cube.minY, 3);
  EXPECT_DOUBLE_EQ(cube.maxY, 13);
  // The shape is where it was; a copy of it is the profile.
  ASSERT_NE(obj(shape), nullptr);
  EXPECT_NE(obj(shape)->links.owner, Document::IdOf(ex));
  EXPECT_EQ(doc().ListOf(Document::IdOf(shape), ydhost::ListKind::Members).size(), before);
  const auto profile = doc().ListOf(Document::IdOf(ex), ydhost::ListKind::Members);
  ASSERT_EQ(profile.size(), 1u);
  EXPECT_NE(profile[0], Document::IdOf(shape));
  EXPECT_EQ(doc().Find(profile[0])->type, ydhost::kPolygonNode);
  EXPECT_EQ(doc().Find(profile[0])->verts.size(), 4u);

  // What is no closed 2D shape makes no extrude.
  const size_t count = doc().ListOf(obj(shape)->links.owner, ydhost::ListKind::Members).size();
  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(4, 4));
  KDObjectHandle open = JD_CreatePolygon(cb);
  for (WorldPt pt : {P(0, 0), P(4, 0), P(4, 4)}) JD_AddPolyVertex(cb, open, pt, 0, 0, true);
  JD_SetPolyClosed(cb, open, false);
  for (KDObjectHandle bad : {line, open, static_cast<KDObjectHandle>(nullptr)})
    EXPECT_EQ(Wide<Op::CreateExtrude_2>(host)(bad, 0, 10), nullptr);
  // The count was taken before the line and the open polygon were made. Those two account for the
  // + 2, so the three refused calls left nothing behind.
  EXPECT_EQ(doc().ListOf(obj(shape)->links.owner, ydhost::ListKind::Members).size(), count + 2);
}

// Gives each test a fresh XML document with the same values and holds one interface reference from
// SetUp to TearDown.
class XmlRowsTest : public CatalogueTest {
 protected:
  void SetUp() override {
    void* out = nullptr;
    host.Query(IID_IXMLFile, &out);
    xml = static_cast<IXMLFile*>(out);
    ASSERT_NE(xml, nullptr);
    ASSERT_EQ(xml->CreateNew(TXString("Settings")), kFilingOK);
    // The values include awkward input on purpose: blanks around false, a number with a unit, an
    // empty element, and a path ending in $kind, which is written and read like the others.
    for (const auto& [path, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Settings/On", "True"},      {"Settings/Off", " false "}, {"Settings/Yes", "yes"},
             {"Settings/Scale", "2.5"},    {"Settings/Bad", "2.5m"},    {"Settings/Count", "-42"},
             {"Settings/Big", "4294967296"}, {"Settings/Empty", ""},   {"Settings/Item/$kind", "7"}})
      ASSERT_EQ(xml->SetSimpleValue(TXString(path), TXString(value)), kFilingOK) << path;
  }
  void TearDown() override {
    // TearDown runs even after a fatal failure in SetUp, when the pointer may still be null.
    if (xml) xml->Release();
  }
  IXMLFile* xml = nullptr;
};

TEST_F(XmlRowsTest, ValuesAreReadTypedOrAsTheDefault) {
  EXPECT_EQ(xml->GetSimpleValue(TXString("Settings/Scale"), TXString("d")), TXString("2.5"));
  EXPECT_EQ(xml->GetSimpleValue(TXString("Settings/Missing"), TXString("d")), TXString("d"));
  // An element that exists but is empty answers with its empty text; only a missing one gives the
  // default.
  EXPECT_EQ(xml->GetSimpleValue(TXString("Settings/Empty"), TXString("d")), TXString(""));
  EXPECT_EQ(xml->GetSimpleValue(TXString("Settings/Item/$kind"), TXString("d")), TXString("7"));

  EXPECT_TRUE(xml->HasElement(TXString("Settings/Empty")));
  EXPECT_TRUE(xml->HasElement(TXString("Settings/Item/$kind")));
  EXPECT_FALSE(xml->HasElement(TXString("Settings/Missing")));
  EXPECT_FALSE(xml->HasElement(TXString("Settings/Item/$other")));

  EXPECT_TRUE(xml->GetSimpleBool(TXString("Settings/On"), false));
  // The default is true, so false can only come from the stored text, read despite its blanks and
  // lower case.
  EXPECT_FALSE(xml->GetSimpleBool(TXString("Settings/Off"), true));
  // The text yes is not taken as a boolean: this line and the next get back whichever default they
  // pass.
  EXPECT_TRUE(xml->GetSimpleBool(TXString("Settings/Yes"), true));
  EXPECT_FALSE(xml->GetSimpleBool(TXString("Settings/Yes"), false));
  EXPECT_TRUE(xml->GetSimpleBool(TXString("Settings/Missing"), true));

  EXPECT_DOUBLE_EQ(xml->GetSimpleReal(TXString("Settings/Scale"), 1), 2.5);
  // One trailing letter voids the whole number; 2.5m gives the default 1, not 2.5.
  EXPECT_DOUBLE_EQ(xml->GetSimpleReal(TXString("Settings/Bad"), 1), 1);
  EXPECT_DOUBLE_EQ(xml->GetSimpleReal(TXString("Settings/Empty"), 1), 1);
  EXPECT_DOUBLE_EQ(xml->GetSimpleReal(TXString("Settings/Missing"), 3), 3);

  EXPECT_EQ(xml->GetSimpleInt(TXString("Settings/Count"), 0), -42);
  EXPECT_EQ(xml->GetSimpleInt(TXString("Settings/Item/$kind"), 0), 7);
  // A fraction is not cut down to 2; the default 9 comes back.
  EXPECT_EQ(xml->GetSimpleInt(TXString("Settings/Scale"), 9), 9);
  // 4294967296 is 2 to the 32nd, which would wrap to 0 in 32 bits; the default is expected
  // instead.
  EXPECT_EQ(xml->GetSimpleInt(TXString("Settings/Big"), 9), 9);
  EXPECT_EQ(xml->GetSimpleInt(TXString("Settings/Missing"), 9), 9);
}

}  // namespace
