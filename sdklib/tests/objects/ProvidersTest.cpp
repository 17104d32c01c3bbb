// Localized names and choice texts of a parametric object whose plug-in
// offers a parameters provider, reached through the host's extended-properties
// and parametric-choice services.
#include "IExtendedProps.h"
#include "InterfaceSlots.h"
#include "ObjectsFixture.h"
#include "TXStringArray.h"
#include "ydfc/objects/YDParametricObj.h"

using namespace YDFC::YDObjects;

namespace {

class ProvidersTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    std::string error;
    ASSERT_NE(host().Load(std::string(YD_PLUGIN_DIR) + "/ydextfixture.so", &error), nullptr) << error;
  }
};

TEST_F(ProvidersTest, TheProviderNamesParametersAndChoices) {
  YDParametricObj frame(TXString("FixtureFrame"), YDPoint2D(0, 0), 0);
  ASSERT_TRUE(frame.IsBound());
  EXPECT_EQ(frame.GetParamLocalizedName(0), TXString("Number of bars"));
  EXPECT_EQ(frame.GetParamLocalizedName(1), TXString("Width"));

  TXStringArray universal, display;
  EXPECT_TRUE(frame.GetParamChoiceUniversalNames(2, universal));
  ASSERT_EQ(universal.GetSize(), 2u);
  EXPECT_EQ(universal[0], TXString("Plain"));
  EXPECT_EQ(universal[1], TXString("Framed"));
  EXPECT_TRUE(frame.GetParamChoiceDisplayNames(2, display));
  ASSERT_EQ(display.GetSize(), 2u);
  EXPECT_EQ(display[1], TXString("With a frame"));

  TXString shown;
  EXPECT_TRUE(frame.GetChoiceDisplayName(TXString("Style"), TXString("framed"), shown));
  EXPECT_EQ(shown, TXString("With a frame"));
  EXPECT_FALSE(frame.GetChoiceDisplayName(TXString("Style"), TXString("Dotted"), shown));
  EXPECT_EQ(shown, TXString("Dotted"));
  EXPECT_FALSE(frame.GetChoiceDisplayName(TXString("Width"), TXString("Plain"), shown));  // not a pop-up

  // The record format asks the same provider.
  YDRecordFormatObj format = frame.GetParamFormatObj();
  EXPECT_TRUE(format.IsParametricFormat());
  EXPECT_EQ(format.GetFieldDisplayName(0), TXString("Number of bars"));
  EXPECT_EQ(format.GetFieldChoiceCount(TXString("Style"), true), 2u);
  EXPECT_EQ(format.GetFieldChoiceText(TXString("Style"), TXString("PLAIN")), TXString("Plain"));
  EXPECT_FALSE(format.SetFieldDisplayName(0, TXString("Bars")));  // parametric formats refuse
  // So does the object's record, asking with its own handle.
  YDRecordObj record = frame.GetParamRecordObj();
  EXPECT_EQ(record.GetFieldDisplayName(0), TXString("Number of bars"));
  EXPECT_FALSE(record.SetFieldDisplayName(0, TXString("Bars")));
}

// How far an object is turned: the direction of its transformation's U
// vector, 0 to 360.
TEST_F(ProvidersTest, TheRotationAngleIsThatOfTheUVector) {
  for (double placed : {0.0, 30.0, 135.0, -90.0}) {
    YDParametricObj frame(TXString("FixtureFrame"), YDPoint2D(0, 0), placed);
    ASSERT_TRUE(frame.IsBound());
    EXPECT_NEAR(frame.GetRotationAngle(), placed < 0 ? placed + 360 : placed, 1e-9) << placed;
  }
  EXPECT_EQ(YDParametricObj().GetRotationAngle(), 0);
}

// The extended-properties service keeps the slots plug-ins call it by:
// the object-to-extension chain at 4, 5 and 53, the one-byte setters of an
// object type at 11 and 12, the parametric message at 31, the widget list
// of a code reference at 50 and the type index at 55.
TEST(ExtendedPropsSlots, EveryOperationInItsSlot) {
  using P = IExtendedProps;
  ExpectSlotOrder<P>({{SlotOf(&P::GetCodeRefID), 4},
                      {SlotOf(&P::GetExtensionIDForCodeRef), 5},
                      {SlotOf(&P::QueryFormatExtensionInterface), 6},
                      {SlotOf(&P::GetWidgetProviderFor), 8},
                      {SlotOf(&P::SetObjectTypePropertyChar), 11},
                      {SlotOf(static_cast<int32_t (P::*)(int32_t, int32_t, bool)>(&P::SetObjectTypeProperty)), 12},
                      {SlotOf(&P::GetObjectExtension), 13},
                      {SlotOf(static_cast<int32_t (P::*)(KDObjectHandle, int32_t, int8_t&)>(&P::GetObjectProperty)), 16},
                      {SlotOf(&P::SendParametricMessage), 31},
                      {SlotOf(&P::GetWidgetProvider), 50},
                      {SlotOf(&P::GetExtensionByID), 53},
                      {SlotOf(&P::GetObjectTypeIndex), 55}});
}

TEST_F(ProvidersTest, ServiceReferencesAreGivenBack) {
  YDParametricObj frame(TXString("FixtureFrame"), YDPoint2D(0, 0), 0);
  frame.GetParamLocalizedName(0);
  TXStringArray names;
  frame.GetParamChoiceUniversalNames(2, names);
  // The host keeps one reference of each service; a balanced user leaves it.
  void* out = nullptr;
  ASSERT_EQ(JD_YDQueryInterface(IID_IExtendedProps, &out), 0);
  auto* props = static_cast<ydhost::HostCounted<IExtendedProps>*>(static_cast<IExtendedProps*>(out));
  EXPECT_EQ(props->RefCount(), 2);
  props->Release();
}

}  // namespace
