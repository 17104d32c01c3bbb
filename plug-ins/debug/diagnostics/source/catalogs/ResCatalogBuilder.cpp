/*
 * Sends the same library catalogue request to the host from two entry points. The system test
 * fills group and root folder from the run's parameters and ignores the output; the menu sink
 * fills the dialog labels, marks the group as one to ask for, and turns the output into an alert
 * through MessageKeyOf. Nothing is sent when gSDK is null.
 */
#include "catalogs/ResCatalogBuilder.h"

#include <new>

#include "HostCatalogRequest.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"

namespace ResourcesCatalogBuilder {

namespace {
constexpr const char* kStrings = "ExtMenuResCatalogBuilder";
const YDFC::ExtensionSupport::MenuDefinitionByName kMenu{
    0, 0, kStrings, "menu_title", kStrings, "menu_category", kStrings, "menu_helptext", 16, 0, 0, ""};
// The order is a contract with the host: Execute copies entry i into request.labels[i], so moving
// a key changes which label the host receives. The count of 10 is repeated in that loop.
const char* const kLabelKeys[10] = {"dialog_title",    "ok_label",      "cancel_label",
                                    "rootfolder_label", "choose_button", "libtype_label",
                                    "root_chooserDlg_label", "defaultContent_menuitem", "tellis_menuitem",
                                    "packLib_menuitem"};

// Leading blanks, an optional sign, then digits, like a C conversion.
int32_t LeadingInteger(const TXString& text) { return text.atoi(); }
}  // namespace

const char* MessageKeyOf(int32_t output) {
  switch (output) {
    case 0:
      return nullptr;
    case 1:
      return "success_msg";
    case -1:
      return "fail_msg1";
    case -2:
      return "fail_msg2";
    case -3:
      return "fail_msg3";
    // Other values still give a key, so an output of 2 or -4 ends in an alert and not in silence.
    default:
      return "fail_unknown";
  }
}

void CResCatalogAutomationSystemTest::BuildFunctions() {
  AddFunction("Run the automation: param 0 (int) fLibraryGroup; param 1 (string) fRootLibFolder", [this] { Run(); });
}

void CResCatalogAutomationSystemTest::Run() {
  Yardlow::CatalogBuildRequest request;
  TXString group;
  if (Environment()) {
    Environment()->GetParameterText(0, group);
    Environment()->GetParameterText(1, request.rootFolder);
  }
  // Without an environment the group text is still empty here and the root folder keeps its
  // default.
  request.libraryGroup = int16_t(LeadingInteger(group));
  int32_t output = 0;
  if (gSDK) gSDK->HostRequest(Yardlow::kBuildLibraryCatalogRequest, &request, &output);
}

CExtMenuResCatalogBuilder::CExtMenuResCatalogBuilder(CallBackBlock* block) : CMenuCommand(kMenu, block, "ResourcesCatalogBuilder") {}



void CMenuResCatalogBuilder_EventSink::Execute() {
  Yardlow::CatalogBuildRequest request;
  for (int i = 0; i < 10; ++i) request.labels[i] = TXModuleStringResource(kStrings, kLabelKeys[i], 0);
  request.libraryGroup = Yardlow::kLibraryGroupAsk;
  // Starts at 0, which MessageKeyOf maps to no key, so a request that leaves it untouched shows no
  // alert.
  int32_t output = 0;
  if (!gSDK) return;
  gSDK->HostRequest(Yardlow::kBuildLibraryCatalogRequest, &request, &output);
  const char* key = MessageKeyOf(output);
  if (!key) return;
  gSDK->ShowAlert(TXModuleStringResource(kStrings, key, 0), TXString(), false, TXString(), TXString(), TXString());
}

}  // namespace ResourcesCatalogBuilder
