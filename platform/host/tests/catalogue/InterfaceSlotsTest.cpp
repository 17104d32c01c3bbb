// The host interfaces that callers reach by slot keep every named operation
// at its slot: the unused slots before it hold placeholders.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "HostFiling.h"
#include "IFontoutlineConv.h"
#include "IObjectDirection.h"
#include "IParametricChoiceService.h"
#include "IToolFeedbackObjects.h"
#include "IYDUnknown.h"
#include "ydfc/math/IPolygonDefinition.h"

namespace {

// The slot of a virtual operation counted as the host counts it: one slot
// for the destructor, then AddRef at 1 and Release at 2. Under this
// compiler's layout a member pointer to a virtual operation holds one plus
// the byte offset of its entry, and the destructor takes two entries.
template <class M>
int SlotOf(M member) {
  static_assert(sizeof(M) == 2 * sizeof(void*));
  uintptr_t raw[2];
  std::memcpy(raw, &member, sizeof raw);
  EXPECT_EQ(raw[0] % sizeof(void*), 1u) << "not a virtual operation";
  return int((raw[0] - 1) / sizeof(void*)) - 1;
}

TEST(InterfaceSlotsTest, CountingOperationsTakeSlotsOneAndTwo) {
  EXPECT_EQ(SlotOf(&IYDUnknown::AddRef), 1);
  EXPECT_EQ(SlotOf(&IYDUnknown::Release), 2);
}

TEST(InterfaceSlotsTest, PolygonDefinitionOperationsSitAtTheirSlots) {
  EXPECT_EQ(SlotOf(&IPolygonDefinition::Clear), 3);
  EXPECT_EQ(SlotOf(&IPolygonDefinition::AddVertex3D), 4);
  EXPECT_EQ(SlotOf(&IPolygonDefinition::AddArcVertex), 5);
  EXPECT_EQ(SlotOf(&IPolygonDefinition::AddVertex), 7);
  EXPECT_EQ(SlotOf(&IPolygonDefinition::GetVertexCount), 16);
  EXPECT_EQ(SlotOf(&IPolygonDefinition::GetClosed), 18);
  EXPECT_EQ(SlotOf(&IPolygonDefinition::SetClosed), 19);
  EXPECT_EQ(SlotOf(&IPolygonDefinition::GetVertex3D), 20);
  EXPECT_EQ(SlotOf(&IPolygonDefinition::GetVertex), 21);
  EXPECT_EQ(SlotOf(&IPolygonDefinition::GetVertexType), 24);
  EXPECT_EQ(SlotOf(&IPolygonDefinition::GetArcRadius), 26);
  EXPECT_EQ(SlotOf(&IPolygonDefinition::IsVertexHidden), 28);
  EXPECT_EQ(SlotOf(&IPolygonDefinition::SetVertexHidden), 29);
  EXPECT_EQ(SlotOf(&IPolygonDefinition::AddHole), 35);
}

TEST(InterfaceSlotsTest, APolygonReceiverTakesAPolygonAtSlotFour) {
  EXPECT_EQ(SlotOf(&Yardlow::Math::IPolyDefReceiver::TakePolygon), 4);
}

TEST(InterfaceSlotsTest, XMLDocumentReadingsSitAtTheirSlots) {
  EXPECT_EQ(SlotOf(&Yardlow::Filing::IXMLFile::CreateNew), 3);
  EXPECT_EQ(SlotOf(&Yardlow::Filing::IXMLFile::ReadFile), 4);
  EXPECT_EQ(SlotOf(&Yardlow::Filing::IXMLFile::WriteFile), 6);
  EXPECT_EQ(SlotOf(static_cast<TXString (Yardlow::Filing::IXMLFile::*)(const TXString&, const TXString&)>(
                &Yardlow::Filing::IXMLFile::GetSimpleValue)),
            14);
  EXPECT_EQ(SlotOf(&Yardlow::Filing::IXMLFile::SetSimpleValue), 18);
  EXPECT_EQ(SlotOf(&Yardlow::Filing::IXMLFile::HasElement), 20);
  EXPECT_EQ(SlotOf(&Yardlow::Filing::IXMLFile::GetSimpleBool), 22);
  EXPECT_EQ(SlotOf(&Yardlow::Filing::IXMLFile::GetSimpleReal), 24);
  EXPECT_EQ(SlotOf(&Yardlow::Filing::IXMLFile::GetSimpleInt), 26);
}

TEST(InterfaceSlotsTest, ShapeServiceOperationsSitAtTheirSlots) {
  using Yardlow::Extension::IRoundRectShape;
  EXPECT_EQ(SlotOf(static_cast<void (IRoundRectShape::*)(KDObjectHandle&)>(&IRoundRectShape::CreateShape)), 3);
  EXPECT_EQ(SlotOf(&IRoundRectShape::Commit), 4);
  EXPECT_EQ(SlotOf(&IRoundRectShape::GetCorner), 5);
  EXPECT_EQ(SlotOf(&IRoundRectShape::SetCorner), 6);
  EXPECT_EQ(SlotOf(&IRoundRectShape::SetDirectionVector), 7);
  EXPECT_EQ(SlotOf(&IRoundRectShape::GetDirection), 8);
  EXPECT_EQ(SlotOf(&Yardlow::Extension::IObjectDirection::GetDirection), 8);
  EXPECT_EQ(SlotOf(&IRoundRectShape::GetHeight), 9);
  EXPECT_EQ(SlotOf(&IRoundRectShape::SetHeight), 10);
  EXPECT_EQ(SlotOf(&IRoundRectShape::GetWidth), 11);
  EXPECT_EQ(SlotOf(&IRoundRectShape::SetWidth), 12);
  EXPECT_EQ(SlotOf(&IRoundRectShape::GetCornerDiameters), 13);
  EXPECT_EQ(SlotOf(&IRoundRectShape::SetCornerDiameters), 14);
  EXPECT_EQ(SlotOf(&IRoundRectShape::GetSideLengths), 15);
  EXPECT_EQ(SlotOf(&IRoundRectShape::SetSideLengths), 16);
  EXPECT_EQ(SlotOf(&IRoundRectShape::UpdateObject), 17);
}

// The plug-in object types and their parameters at 50 and 51, the script
// progress at 27 and the resource folders at 30.
TEST(InterfaceSlotsTest, PluginObjectDefinitionOperationsSitAtTheirSlots) {
  using D = IPluginObjectDefinitionService;
  EXPECT_EQ(SlotOf(&D::GetChoices), 3);
  EXPECT_EQ(SlotOf(&D::SetScriptProgressShown), 27);
  EXPECT_EQ(SlotOf(&D::GetFolderPath), 30);
  EXPECT_EQ(SlotOf(&D::GetObjectTypes), 50);
  EXPECT_EQ(SlotOf(&D::GetTypeParameters), 51);
}

// The feedback pool hands out an object at 3 and clears at 9.
TEST(InterfaceSlotsTest, FeedbackPoolOperationsSitAtTheirSlots) {
  using F = Yardlow::Extension::IFeedbackObjects;
  EXPECT_EQ(SlotOf(&F::GetObject), 3);
  EXPECT_EQ(SlotOf(&F::ClearAll), 9);
}

}  // namespace
