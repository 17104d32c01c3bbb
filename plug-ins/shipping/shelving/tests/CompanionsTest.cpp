// The companion services absent (every step a no-op) and present (calls
// recorded in order, answers from the script), with references balanced.
#include "CompanionServices.h"
#include "ShelvingFixture.h"
#include "ydhost/Companions.h"

using namespace Shelving;
namespace companions = ydhost::companions;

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
  companions::SetAnswer(host(), "CabinetNotification.12", "true");
  KDObjectHandle part = NewOwner();
  EXPECT_TRUE(CompanionAvailable(IID_IShapePaneAvailability));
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
