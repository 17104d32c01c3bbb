// The companion services absent (every step a no-op) and present (calls
// recorded in order, answers from the script), with references balanced.
#include "CompanionServices.h"
#include "Material.h"
#include "ShelvingFixture.h"
#include "ydhost/Companions.h"

using namespace Shelving;
namespace companions = ydhost::companions;

// Runs the shelving code's helpers against a scripted host and compares what they return with the
// calls the host logged. Answers are stored under keys such as "PartNaming.7" before the helper
// runs, because the helper reads them during its call. The log grows until it is cleared, so a
// later comparison needs ClearCalls first. The first test relies on no service being enabled at
// the start.
TEST_F(ShelvingTest, AbsentCompanionsMakeEveryStepANoOp) {
  KDObjectHandle part = NewOwner();
  EXPECT_FALSE(CompanionAvailable(IID_IPartNaming));
  EXPECT_TRUE(UniquePartName(part).IsEmpty());
  SetPartObjectName(part, TXString("Top"));
  AnnounceCopiedObject(part);
  EXPECT_FALSE(PartTrackingActive());
  EXPECT_TRUE(companions::Calls(host()).empty());
}

TEST_F(ShelvingTest, PresentCompanionsRecordTheCallsAndAnswerFromTheScript) {
  ASSERT_TRUE(companions::Enable(host(), "all"));
  companions::SetAnswer(host(), "PartNaming.7", "Top Side 2");
  // PartTrackingActive reads this answer, so the text "true" becomes its result and adds the last
  // call in the log.
  companions::SetAnswer(host(), "CabinetNotification.12", "true");
  KDObjectHandle part = NewOwner();
  EXPECT_TRUE(CompanionAvailable(IID_ILinkedObjectService));
  EXPECT_EQ(UniquePartName(part).GetStdString(), "Top Side 2");
  SetPartObjectName(part, TXString("Left"));
  AnnounceCopiedObject(part);
  EXPECT_TRUE(PartTrackingActive());
  EXPECT_EQ(companions::Calls(host()),
            (std::vector<std::string>{"PartNaming.7 object", "PartNaming.6 object, \"Left\"",
                                      "CustomPartAnnouncement.3 object", "CustomParts.3 object",
                                      "CabinetNotification.12"}));
  // One service switched off again: its steps stop, the others go on.
  companions::ClearCalls(host());
  ASSERT_TRUE(companions::Disable(host(), "CustomPartAnnouncement"));
  AnnounceCopiedObject(part);
  EXPECT_EQ(companions::Calls(host()), (std::vector<std::string>{"CustomParts.3 object"}));
  EXPECT_FALSE(companions::Enable(host(), "NoSuchService"));
  companions::Disable(host(), "all");
  EXPECT_FALSE(CompanionAvailable(IID_IJobData));
}

TEST_F(ShelvingTest, CoveringThicknessesComeFromTheCatalogue) {
  companions::Enable(host(), "MaterialCatalogue");
  companions::SetAnswer(host(), "MaterialCatalogue.7.Veneer", "0.6");
  MaterialData data;
  // The Material constructor looks up both names, the first covering first. "Veneer" has an answer
  // and gets 0.6; "Unknown" has none, so its thickness becomes 0 and its name is cleared.
  data.details.covering1Name = TXString("Veneer");
  data.details.covering2Name = TXString("Unknown");
  Material m(data);
  EXPECT_EQ(m.Details().covering1Thickness, 0.6);
  EXPECT_EQ(m.Details().covering1Name.GetStdString(), "Veneer");
  EXPECT_EQ(m.Details().covering2Thickness, 0);
  EXPECT_TRUE(m.Details().covering2Name.IsEmpty());
  EXPECT_EQ(companions::Calls(host()),
            (std::vector<std::string>{"MaterialCatalogue.7 \"Veneer\"", "MaterialCatalogue.7 \"Unknown\""}));
}

TEST_F(ShelvingTest, NamedTexturesAreCheckedAgainstTheDocument) {
  MaterialTextures t;
  t.Slot(0) = {2, TXString("Oak")};
  t.Slot(5) = {2, TXString("Gloss")};
  t.Slot(1) = {1, TXString("Other")};
  // Validation changes the modes in place, so the run without the service works on a copy and t
  // keeps its mode 2 entries for the second half.
  MaterialTextures without = t;
  without.ValidateNamedTextures(7, 8);  // no service: every mode 2 falls back
  EXPECT_EQ(without.Slot(0).mode, 7);
  EXPECT_EQ(without.Slot(5).mode, 8);
  EXPECT_EQ(without.Slot(5).name.GetStdString(), "Gloss");
  EXPECT_EQ(without.Slot(1).mode, 1);
  companions::Enable(host(), "TextureService");
  // Only "Oak" exists in the document: slot 0 keeps mode 2, while "Gloss" in slot 5 falls back to
  // 8.
  doc().NewResource(97, u"Oak");
  t.ValidateNamedTextures(7, 8);
  EXPECT_EQ(t.Slot(0).mode, 2);
  EXPECT_EQ(t.Slot(5).mode, 8);
}
