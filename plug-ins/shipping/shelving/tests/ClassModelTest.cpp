// Class models: explicit names and the symbolic choices, the stream, and
// applying the choice to an object.
#include "ClassModel.h"
#include "FurniturePluginObject.h"
#include "ModelSupport.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDObject.h"

using namespace Shelving;
using namespace ShelvingTesting;
using YDFC::YDObjects::YDClass;
using YDFC::YDObjects::YDObject;

namespace {

class ClassModelTest : public ShelvingTest {};

TEST_F(ClassModelTest, NamesPickTheirChoice) {
  TemplateClassModel m;
  EXPECT_EQ(m.GetMode(), 2);
  EXPECT_EQ(AttributesClassModel().GetMode(), 3);
  const TXString defaultName = DefaultClassName();
  ASSERT_FALSE(defaultName.IsEmpty());
  m.SetClassName(TXString("Shelves"));
  EXPECT_EQ(m.GetMode(), 0);
  EXPECT_EQ(m.GetClassName(), TXString("Shelves"));
  m.SetClassName(defaultName);
  EXPECT_EQ(m.GetMode(), 1);
  EXPECT_TRUE(m.GetStoredName().IsEmpty());
  EXPECT_EQ(m.GetClassName(), defaultName);
  m.SetClassName(TXString());
  EXPECT_EQ(m.GetMode(), 2);
  EXPECT_EQ(m.GetClassName(), ClassListText(1));
  m.SetClassName(ClassListText(2));
  EXPECT_EQ(m.GetMode(), 3);
  EXPECT_EQ(m.GetClassName(), ClassListText(2));
  EXPECT_EQ(m.GetFirstEntryText(), ClassListText(1));
  EXPECT_TRUE(AttributesClassModel().GetFirstEntryText().IsEmpty());
}

TEST_F(ClassModelTest, TheSymbolicChoicesAreRecognisedWhateverTheCase) {
  // Texts are compared as the host's texts are: letter case does not count.
  struct Case {
    TXString text;
    int32_t mode;
  };
  TXString shouted = DefaultClassName();
  shouted.MakeUpper();
  TXString third = ClassListText(2);
  third.MakeLower();
  TXString active = ClassListText(1);
  active.MakeUpper();
  ASSERT_NE(shouted.GetStdString(), DefaultClassName().GetStdString());
  for (const Case& c : {Case{shouted, 1}, Case{third, 3}, Case{active, 2}}) {
    TemplateClassModel m;
    m.SetClassName(TXString("Shelves"));
    m.SetClassName(c.text);
    EXPECT_EQ(m.GetMode(), c.mode) << c.text.GetStdString();
    EXPECT_TRUE(m.GetStoredName().IsEmpty()) << c.text.GetStdString();
  }
}

TEST_F(ClassModelTest, TheStreamKeepsModeAndNameAndApplyingUsesTheName) {
  TemplateClassModel source;
  source.SetClassName(TXString("Shelves"));
  // Mode 3 with a name, as stored.
  TemplateClassModel stored;
  ASSERT_TRUE(ReadBytes(stored, VersionedStream(1, [](YDDataObjectStreamer& s) {
    s.WriteInt32(3);
    s.WriteString(TXString("Shelves"), kStreamMacRoman);
  })));
  EXPECT_EQ(stored.GetMode(), 3);
  EXPECT_EQ(stored.GetStoredName(), TXString("Shelves"));
  const YDClass shelves(TXString("Shelves"));
  ASSERT_TRUE(shelves.IsValid());
  KDObjectHandle object = NewOwner();
  stored.ApplyToObject(object);
  EXPECT_EQ(YDObject(object).GetObjectClass().GetClassName(), TXString("Shelves"));
  stored.EnableUndo();
  auto copy = stored.Clone();
  EXPECT_EQ(copy->GetMode(), 3);
  EXPECT_EQ(copy->GetStoredName(), TXString("Shelves"));
  // The stored data object's fields come along.
  EXPECT_TRUE(copy->IsUndoEnabled());
  EXPECT_EQ(copy->GetStoredVersion(), stored.GetStoredVersion());
  EXPECT_EQ(copy->GetName(), stored.GetName());

  // The active class in mode 2.
  const YDClass other(TXString("Fronts"));
  other.MakeActive();
  TemplateClassModel active;
  KDObjectHandle second = NewOwner();
  YDObject(second).SetObjectClass(shelves);
  active.ApplyToObject(second);
  EXPECT_EQ(YDObject(second).GetObjectClass().GetClassName(), TXString("Fronts"));
}

TEST_F(ClassModelTest, TheFurnitureClassLivesOnTheObjectItself) {
  const YDClass shelves(TXString("Shelves"));
  KDObjectHandle object = NewOwner();
  YDObject(object).SetObjectClass(shelves);
  FurnitureClassModel model;
  model.LoadFromObject(object);
  EXPECT_EQ(model.GetMode(), 0);
  EXPECT_EQ(model.GetStoredName(), TXString("Shelves"));
  EXPECT_EQ(StreamBytes(model).size(), 8u);  // version and an empty name: no fields
  KDObjectHandle target = NewOwner();
  model.SaveToObject(target);
  EXPECT_EQ(YDObject(target).GetObjectClass().GetClassName(), TXString("Shelves"));
  EXPECT_TRUE(AuxTags(target).empty());
  // The default class's name turns into the symbolic choice.
  KDObjectHandle plain = NewOwner();
  YDObject(plain).SetObjectClass(YDClass(JD_GetNoneClassIndex(gHostCallBack)));
  model.LoadFromObject(plain);
  EXPECT_EQ(model.GetMode(), 1);
}

// The plug-in object takes only a class the document has: an unknown or
// empty name leaves the object in its class (never in the default one).
TEST_F(ClassModelTest, APluginObjectKeepsItsClassForANameTheDocumentLacks) {
  const YDClass shelves(TXString("Shelves"));
  ASSERT_TRUE(shelves.IsValid());
  KDObjectHandle object = NewOwner();
  FurniturePluginObject plugin(object, TXString("Shelf"), TXString("Width"), TXString("Height"), TXString("Depth"));
  plugin.SetClassName(TXString("Shelves"));
  EXPECT_EQ(plugin.GetClassName(), TXString("Shelves"));
  for (const char* name : {"No Such Class", ""}) {
    plugin.SetClassName(TXString(name));
    EXPECT_EQ(plugin.GetClassName(), TXString("Shelves")) << name;
  }
}

}  // namespace
