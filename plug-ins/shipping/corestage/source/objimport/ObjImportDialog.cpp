// The options dialog of the OBJ import.
#include "objimport/ObjImportDialog.h"

#include "HostRoutines.h"
#include "HostUnits.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/ui/YDControls.h"

namespace ObjImport::UI {

namespace {
constexpr const char* kStrings = "DlgOBJImportOptions";
// The order is tied to kModes in OnDefaultButtonEvent. The shorter list is this one without its
// first item, so its item 0 equals item 1 here.
const char* const kSmoothingWithNormals[] = {"MeshSmoothImported", "MeshSmoothCustom", "MeshSmoothUseDoc",
                                             "MeshSmoothNone"};
const char* const kSmoothingWithout[] = {"MeshSmoothCustom", "MeshSmoothUseDoc", "MeshSmoothNone"};
// Positions are the item numbers that ScaleOfUnits takes, from 0 for millimetres to 7 for the
// document's unit; change both together.
const char* const kUnitKeys[] = {"UnitsMillimeters", "UnitsCentimeters", "UnitsMeters", "UnitsKilometers",
                              "UnitsInches",      "UnitsFeet",        "UnitsMiles",  "UnitsDocument"};
TXString Text(const char* key) { return TXModuleStringResource(kStrings, key, 0); }
}  // namespace

CDlgOBJImportOptions::CDlgOBJImportOptions(const TXString&, const Data::COptions& options)
    : fImportMaterials(options.GetImportMaterials()),
      fTextures(options.GetTextures()),
      fColorTextures(options.GetColorTextures()),
      fCreaseAngle(options.GetCreaseAngle()),
      fSmoothingMode(options.GetSmoothingMode()),
      fNoMaterials(options.GetNoMaterials()),
      fNoImportedNormals(options.GetSmoothingMode() != 3),
      fScale(options.GetScale()) {
  // Mode 3 stands for the file's own normals and is the only mode that brings up the longer list.
  if (!fNoImportedNormals) {
    fSmoothingItem = 0;
  } else {
    // Inverse of kModes for the longer list: mode 2 gives item 0, mode 1 item 1, mode 0 item 2. An
    // unknown mode falls back to item 0, custom smoothing.
    switch (fSmoothingMode) {
      case 1:
        fSmoothingItem = 1;
        break;
      case 0:
        fSmoothingItem = 2;
        break;
      default:
        fSmoothingItem = 0;
        break;
    }
  }
  SetSavedSettingsTag(TXString("OBJ Import"), TXString("DlgOBJImportOptions"));
}

double CDlgOBJImportOptions::ScaleOfUnits(int16_t item) {
  // Item 0 and unknown items take the default of 1. A foot is 304.8 mm, so a mile comes to 1609344
  // mm.
  const double foot = 12 * 25.4;
  switch (item) {
    case 1:
      return 10;
    case 2:
      return 1000;
    case 3:
      return 1000000;
    case 4:
      return 25.4;
    case 5:
      return foot;
    case 6:
      return 5280 * foot;
    case 7: {
      // The host's units record: a feet-and-inches document counts in inches.
      // A first value of 0 or less (no units record) would scale every
      // vertex to nothing or mirror the model, so the import keeps 1.0 then.
      HostDocumentUnits units;
      if (gSDK) gSDK->GetDocumentUnits(&units);
      return units.unitLengthMM > 0 ? units.unitLengthMM : 1.0;
    }
    default:
      return 1.0;
  }
}

bool CDlgOBJImportOptions::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("Corestage/DialogLayout/DlgOBJImportOptions.ys");
}

void CDlgOBJImportOptions::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  if (YDFC::YDUI::YDPullDownMenuCtrl* smoothing = GetPullDownMenuCtrlByID(kSmoothing)) {
    // Emptied before filling, so that item positions start at 0 and match the stored item numbers.
    smoothing->DeleteAllItems();
    if (fNoImportedNormals)
      for (const char* key : kSmoothingWithout) smoothing->AddItem(Text(key));
    else
      for (const char* key : kSmoothingWithNormals) smoothing->AddItem(Text(key));
    smoothing->SelectItem(fSmoothingItem);
  }
  if (YDFC::YDUI::YDPullDownMenuCtrl* units = GetPullDownMenuCtrlByID(kUnits)) {
    units->DeleteAllItems();
    for (const char* key : kUnitKeys) units->AddItem(Text(key));
    units->SelectItem(fUnitsItem);
  }
  EnableControl(kMaterials, !fNoMaterials);
}

// The controls are tied to the members by address; OnUpdateUI and CustomSmoothingChosen read the
// same members to decide what is enabled.
void CDlgOBJImportOptions::OnDDXInitialize() {
  AddDDX_CheckGroupBox(kMaterials, &fImportMaterials);
  AddDDX_CheckButton(kTextures, &fTextures);
  AddDDX_CheckButton(kColorTextures, &fColorTextures);
  AddDDX_PulldownMenu(kSmoothing, &fSmoothingItem);
  AddDDX_PulldownMenu(kUnits, &fUnitsItem);
  AddDDX_EditReal(kCreaseAngle, &fCreaseAngle, YDFC::YDUI::YDEditRealCtrl::kEditControlAngle);
}

// Custom smoothing is item 0 of the shorter list and item 1 of the longer one.
bool CDlgOBJImportOptions::CustomSmoothingChosen() const { return fSmoothingItem == (fNoImportedNormals ? 0 : 1); }

void CDlgOBJImportOptions::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  EnableControl(kMaterials, !fNoMaterials);
  // Texture choices depend on materials being both wanted and available.
  EnableControl(kTextures, fImportMaterials && !fNoMaterials);
  EnableControl(kColorTextures, fImportMaterials && !fNoMaterials);
  EnableControl(kCreaseAngle, CustomSmoothingChosen());
}

void CDlgOBJImportOptions::OnDefaultButtonEvent() {
  // The angle is checked only when custom smoothing uses it. On a bad entry the focus goes to the
  // field and the return skips the base handler, so neither mode nor scale is taken over.
  if (CustomSmoothingChosen()) {
    YDFC::YDUI::YDEditRealCtrl* field = GetEditRealCtrlByID(kCreaseAngle);
    TXString text = field ? field->GetText() : TXString();
    double value = 0;
    bool read = field && field->GetEditReal(YDFC::YDUI::YDEditRealCtrl::kEditControlAngle, value);
    // 0 counts only when it was typed as such: an empty field or a word
    // also reads as 0.
    bool typedZero = text.GetLength() > 0 && text[0] == u'0';
    if (!read || value < 0 || value > 180 || (value == 0 && !typedZero)) {
      if (gSDK) gSDK->SetFocusOnControl(GetDialogID(), kCreaseAngle);
      return;
    }
    fCreaseAngle = value;
  }
  static const int16_t kModes[] = {3, 2, 1, 0};
  // The shift brings both lists to the positions of the longer one. Without normals, item 0
  // becomes 1 and gives mode 2; with normals, item 0 stays and gives mode 3. A position outside 0
  // to 3 gives mode 1.
  int item = fSmoothingItem + (fNoImportedNormals ? 1 : 0);
  fSmoothingMode = item >= 0 && item < 4 ? kModes[item] : 1;
  fScale = ScaleOfUnits(fUnitsItem);
  YDDialog::OnDefaultButtonEvent();
}

// Meant for use after the dialog was accepted, since the chosen mode and scale are set only in
// OnDefaultButtonEvent. Both texture options are written as false when materials are off, whatever
// their check boxes hold.
void CDlgOBJImportOptions::ApplyTo(Data::COptions& options) const {
  bool materials = fImportMaterials && !fNoMaterials;
  options.SetImportMaterials(materials);
  options.SetTextures(materials && fTextures);
  options.SetColorTextures(materials && fColorTextures);
  options.SetSmoothingMode(fSmoothingMode);
  options.SetCreaseAngle(fCreaseAngle);
  options.SetScale(fScale);
}

}  // namespace ObjImport::UI
