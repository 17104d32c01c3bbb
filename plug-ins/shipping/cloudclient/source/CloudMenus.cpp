// The cloud client's menu commands and its cloud menu list (CloudMenus.h).
#include "CloudMenus.h"

#include "ISDK.h"
#include "Preparation.h"

namespace YCSClientModule {

// Rows are addressed by position: CloudMenuOrder, the class macros in the header and the module's
// class table use the indices 0 to 9. Moving a row means changing all of them together. A null
// method sends no notification, which holds for the publish row and the separator.
const CloudCommand kCloudCommands[10] = {
    {"YCSOpenFolder", YDIID::FromString("{D7834577-7D0F-410A-81D6-91C6B21AF3CF}"), "ExtMenuOpenYCSFolder", "showYCSFolder", false},
    {"YCSLaunchWebsite", YDIID::FromString("{D485F6A2-ECDA-42C2-8E8B-83DA76514512}"), "ExtMenuLaunchYCSWebsite", "openWebSite", false},
    {"YCSPublish", YDIID::FromString("{789FA441-FBB9-4EB0-BC8E-DD7BF3DC45A6}"), "ExtMenuPublish", nullptr, true},
    {"YCSStatus", YDIID::FromString("{0A9974A7-198E-44CC-918C-07377BF1F58A}"), "ExtMenuStatus", "showStatusDialog", false},
    {"YCSSettings", YDIID::FromString("{E98A9B4E-2666-4DC5-8D16-AFBECD0E7333}"), "ExtMenuSettings", "showSettingsDialog", false},
    {"YCSDropboxIntegration", YDIID::FromString("{D9202A98-D3A2-4D9C-9950-C643A5CB1C95}"), "ExtMenuDropboxIntegration", "integrateDropbox", false},
    {"YCSHelp", YDIID::FromString("{5CC7F645-2E12-4E2B-8603-27703ED2DF2B}"), "ExtMenuYCSHelp", "showHelp", false},
    {"YCSAbout", YDIID::FromString("{347AC480-8EEB-473E-BF19-D2889788A0BD}"), "ExtMenuAboutYCS", "showAboutDialog", false},
    {"YCSTour", YDIID::FromString("{C3CE2B7E-9FE4-41A0-AED0-9000258F941E}"), "ExtMenuTour", "showTourDialog", false},
    {"YCSSeparator", YDIID::FromString("{C75D0DB1-7CCA-49F2-A9C6-492C2ACF7675}"), "ExtMenuSeparator", nullptr, false},
};

// The separator in row 9 is used three times, so nine commands and three separators make the 12
// entries, in groups of 2, 4 and 3.
std::vector<YDIID> CloudMenuOrder() {
  const YDIID& separator = kCloudCommands[9].classID;
  return {separator,
          kCloudCommands[0].classID,
          kCloudCommands[1].classID,
          separator,
          kCloudCommands[2].classID,
          kCloudCommands[3].classID,
          kCloudCommands[4].classID,
          kCloudCommands[5].classID,
          separator,
          kCloudCommands[6].classID,
          kCloudCommands[7].classID,
          kCloudCommands[8].classID};
}

namespace {
YDFC::ExtensionSupport::MenuDefinitionByName Definition(const CloudCommand& c) {
  // Both flag values lie above the int16_t range and wrap to negatives: 0x8001 becomes -32767 and
  // 0x8000 becomes -32768.
  return {int16_t(c.publish ? 0x8001 : 0x8000), 0, c.stringList, "menu_title", c.stringList, "menu_category",
          c.stringList, "menu_helptext", 22, 0, 0, " "};
}
}  // namespace

// The base is built before fCommand is set, so Definition takes the parameter. fCommand is a
// reference, so the row must outlive this object; the rows of kCloudCommands do.
CCloudMenuCommand::CCloudMenuCommand(const CloudCommand& command, CallBackBlock* block)
    : YDExtensionMenu(block, Definition(command)), fCommand(command), fName(command.universalName) {}

CCloudMenuCommand::~CCloudMenuCommand() = default;

void CCloudMenuEventSink::OnRun() {
  // Publish is tested first because its row has a null method too and would otherwise return below
  // as if it were the separator.
  if (fCommand.publish) {
    if (gSDK) gSDK->RunPublishCommand(0);
    return;
  }
  if (!fCommand.method) return;  // the separator
  // Prepare reports no result, so the notification is attempted whatever came of the sign-in or
  // application start.
  Preparation().Prepare();
  Preparation().SendNotification(Json::Value(), TXString(fCommand.method));
}

bool CCloudMenuEventSink::IsEnabled() {
  if (!fCommand.publish) return true;
  return gSDK && gSDK->GetDrawingHeader() != nullptr;
}

}  // namespace YCSClientModule

namespace Yardlow::Cloud {

int32_t CCloudMenuSupport::AddItem(const YDIID& classId) {
  fItems.push_back(classId);
  return 0;
}

int32_t CCloudMenuSupport::GetCount(int32_t& count) {
  count = int32_t(fItems.size());
  return 0;
}

int32_t CCloudMenuSupport::GetItem(uint32_t index, YDIID& out) {
  // With 12 entries, indices 0 to 11 succeed; 12 answers 15 and leaves out unchanged.
  if (index >= fItems.size()) return 15;
  out = fItems[index];
  return 0;
}

}  // namespace Yardlow::Cloud
