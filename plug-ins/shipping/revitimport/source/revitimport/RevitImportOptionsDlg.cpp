// The options dialog of the Revit import.
#include "revitimport/RevitImportOptionsDlg.h"

namespace RevitImport {

namespace {
// Reads the last choices from saved settings into one bool per control, binds those bools to the
// controls, and writes them back as text when the default button is pressed. Options() then copies
// them for the importer. OnInitializeContent and OnDefaultButtonEvent must use the same keys and
// words, since a word the reading side does not know falls to a default choice.
bool Same(const TXString& a, const char* b) { return a.EqualNoCase(TXString(b)); }
}  // namespace

CRevitImportOptionsDlg::CRevitImportOptionsDlg() {
  SetSavedSettingsTag(TXString("RevitImportOptionsDlg"), TXString("RevitImportOptionsDlg"));
}

bool CRevitImportOptionsDlg::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("RevitImport/DialogLayout/RevitImportOptionsDlg.ys");
}

void CRevitImportOptionsDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  TXString view = GetSavedSettingValue(TXString("LastChosenActionView"), TXString("Default"));
  TXString native = GetSavedSettingValue(TXString("LastChosenActionNative"), TXString("Default"));
  TXString figures = GetSavedSettingValue(TXString("LastChosenActionFigures"), TXString("Default"));
  TXString textures = GetSavedSettingValue(TXString("LastChosenActionTextures"), TXString("Default"));
  // In each radio group exactly one flag ends up true: the tests run in order and the last flag
  // takes whatever is left. "Default" matches no word, so it gives the active view here and meshes
  // below.
  f3DModel = Same(view, "3D Model");
  fAll3D2D = !f3DModel && Same(view, "All 3D/2D");
  fActiveView = !f3DModel && !fAll3D2D;
  f3DPolygons = Same(figures, "3D Polygons");
  fSolids = !f3DPolygons && Same(figures, "Solids");
  fMeshes = !f3DPolygons && !fSolids;
  // The check boxes are tested against their negative word, so "Default" or any unknown text
  // switches them on.
  fNative = !Same(native, "No Native");
  fTextures = !Same(textures, "No Textures");
}

void CRevitImportOptionsDlg::OnDDXInitialize() {
  AddDDX_RadioButton(kActiveView, &fActiveView);
  AddDDX_RadioButton(k3DModel, &f3DModel);
  AddDDX_RadioButton(kAll3D2D, &fAll3D2D);
  AddDDX_RadioButton(k3DPolygons, &f3DPolygons);
  AddDDX_RadioButton(kSolids, &fSolids);
  AddDDX_RadioButton(kMeshes, &fMeshes);
  AddDDX_CheckButton(kTextures, &fTextures);
  AddDDX_CheckButton(kNative, &fNative);
}

void CRevitImportOptionsDlg::OnDefaultButtonEvent() {
  SetSavedSettingValue(TXString("LastChosenActionView"),
                       TXString(f3DModel ? "3D Model" : fAll3D2D ? "All 3D/2D" : "Active View"));
  SetSavedSettingValue(TXString("LastChosenActionNative"), TXString(fNative ? "Native" : "No Native"));
  SetSavedSettingValue(TXString("LastChosenActionFigures"),
                       TXString(f3DPolygons ? "3D Polygons" : fSolids ? "Solids" : "Meshes"));
  SetSavedSettingValue(TXString("LastChosenActionTextures"), TXString(fTextures ? "Textures" : "No Textures"));
  YDDialog::OnDefaultButtonEvent();
}

SRevitImportOptions CRevitImportOptionsDlg::Options() const {
  SRevitImportOptions o;
  o.activeView = fActiveView;
  o.model3D = f3DModel;
  o.all3D2D = fAll3D2D;
  o.polygons3D = f3DPolygons;
  o.solids = fSolids;
  o.meshes = fMeshes;
  o.textures = fTextures;
  o.native = fNative;
  return o;
}

}  // namespace RevitImport
