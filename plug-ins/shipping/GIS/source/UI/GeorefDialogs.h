// The georeferencing dialogs: the common base that edits a working copy of
// one record (origin, angle to north, UseOrigin, transfer mode, transfer of
// images and the coordinate system from the catalogue or by EPSG code) and
// the document's dialog with its choice of how the coordinate system is
// given (Web Mercator, an EPSG code, or a projection with parameters).
// Nothing is stored by the dialogs: callers apply a confirmed dialog to a
// record.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "Data/GDALBase.h"
#include "Data/GeoRefData.h"
#include "Data/ProjectionRepository.h"
#include "ydfc/ui/YDDialog.h"

class OGRSpatialReference;

namespace UI {

// The controls that show a coordinate system's parameters: up to four rows
// (each a pane of a pop-up, a number or an angle) or one text parameter,
// and the ellipsoid.
struct ProjectionControlIDs {
  TControlID projection = -1, panes = -1, ellipsoidLabel = -1, ellipsoid = -1;
  TControlID labels[4] = {-1, -1, -1, -1}, rowPanes[4] = {-1, -1, -1, -1}, popUps[4] = {-1, -1, -1, -1},
             doubles[4] = {-1, -1, -1, -1}, angles[4] = {-1, -1, -1, -1};
  TControlID textLabel = -1, text = -1;
};

class CGeoRefBase : public YDFC::YDUI::YDDialog, public Data::CGDALBase {
 public:
  explicit CGeoRefBase(const Data::CGeoRefData& record);
  ~CGeoRefBase() override = default;

  virtual void ApplyTo(Data::CGeoRefData& record);
  virtual int16_t GetLayoutResourceID() = 0;
  virtual void GetOriginControlIDs(TControlID& lat, TControlID& lon, TControlID& angle) = 0;
  virtual TControlID GetUseOriginControlID() = 0;
  virtual void GetTransferModeControlIDs(TControlID& none, TControlID& all, TControlID& move) = 0;
  virtual void GetProjectionControlIDs(ProjectionControlIDs& ids) = 0;
  virtual void GetSavedCRSControlIDs(TControlID& lookUp, TControlID& save, TControlID& remove) = 0;
  virtual TControlID GetProjectionListControlID() = 0;

  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  void PreDispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void OnDefaultButtonEvent() override;

  const Data::CGeoRefData& GetRecord() const { return fRecord; }
  const TXString& GetWKTText() const { return fWKT; }
  const std::vector<TXString>& GetProjectionNames() const { return fProjectionNames; }

  // The origin fields' texts: plain decimal degrees written with eight
  // decimals, or the host's angle text, as the host's angle settings say.
  static TXString NumberToText(double value);
  static double TextToNumber(const TXString& text);

 protected:
  // What the repository's listings are gathered by: the projection names
  // with their group breaks, and the ellipsoid names.
  class CProjNameListener;
  class CEllipsoidNameListener;

  void FillProjectionList();
  void OnProjectionSelected(TControlID trigger);
  void ShowParameters(TControlID trigger);
  void OnParameterChanged(TControlID trigger);
  void ReloadFromRecord();
  void Refresh();
  void UpdateWKTText();
  void LookUpCRS();
  // Keeps the edited system under a new name among the user's custom
  // systems; removes the selected custom one.
  void SaveCRS();
  void DeleteSavedCRS();
  // Takes every field of the record of an EPSG code GDAL knows.
  bool TakeEPSG(int64_t code);
  // Every field of another record (assignment keeps the working record's layer).
  void TakeRecord(const Data::CGeoRefData& other);
  // The working record becomes the system's record (its layer kept).
  void TakeCoordinateSystem(OGRSpatialReference& crs);
  // The working record's system shown again: WKT, list, rows, controls.
  void ShowCoordinateSystem();

  double fLat = 0;
  double fLon = 0;
  double fAngle = 0;
  bool fUseOrigin = true;
  bool fTransferNone = false;
  bool fTransferAll = true;
  bool fTransferMove = false;
  bool fTransferImages = true;
  int32_t fChoice = 3;
  bool fCoordSysMode = false;
  Data::CGeoRefData fRecord;
  std::vector<TXString> fProjectionNames;
  bool fCustomProjection = false;
  std::vector<TXString> fEllipsoidNames;
  TXString fWKT;
  std::vector<Data::ParamUIValue> fDescriptions;
  bool fEllipsoidEnabled = true;
  bool fEllipsoidShown = true;
  bool fRowPopUp[4] = {false, false, false, false};
  bool fRowDouble[4] = {false, false, false, false};
  bool fRowAngle[4] = {false, false, false, false};
  bool fTextShown = false;
  // The derived dialog's control IDs, read when the content is initialised.
  ProjectionControlIDs fIDs;
  TControlID fLatID = -1, fLonID = -1, fAngleID = -1, fUseOriginID = -1;
  TControlID fNoneID = -1, fAllID = -1, fMoveID = -1;
  TControlID fLookUpID = -1, fSaveID = -1, fDeleteID = -1;
  // The pull-down's key of each entry of fProjectionNames (empty at a
  // group break).
  std::vector<TXString> fProjectionKeys;
  // The entry of fProjectionNames the pull-down shows chosen (-1: none).
  int16_t SelectedProjection();
  int16_t fProjectionIndex = 0;
};

class CDocGeorefDlg : public CGeoRefBase {
 public:
  enum : TControlID {
    kChoice0 = 17, kChoice1 = 18, kChoice2 = 19, kChoice3 = 20, kChoicePanes = 21, kEPSGCode = 25, kCRSName = 27,
    kUnitName = 29, kLookUpEPSG = 31, kImportFile = 33, kTransferImages = 85, kResetDefaults = 12605
  };

  CDocGeorefDlg(const Data::CGeoRefData& record, bool coordSysMode);

  void ApplyTo(Data::CGeoRefData& record) override;
  int16_t GetLayoutResourceID() override { return 11120; }
  void GetOriginControlIDs(TControlID& lat, TControlID& lon, TControlID& angle) override {
    lat = 9, lon = 14, angle = 11;
  }
  TControlID GetUseOriginControlID() override { return 5; }
  void GetTransferModeControlIDs(TControlID& none, TControlID& all, TControlID& move) override {
    none = 82, all = 83, move = 84;
  }
  void GetProjectionControlIDs(ProjectionControlIDs& ids) override {
    ids = {36, 37, 39, 40, {41, 49, 57, 65}, {42, 50, 58, 66}, {44, 52, 60, 68}, {46, 54, 62, 70}, {48, 56, 64, 72},
           75, 76};
  }
  void GetSavedCRSControlIDs(TControlID& lookUp, TControlID& save, TControlID& remove) override {
    lookUp = 77, save = 79, remove = 80;
  }
  TControlID GetProjectionListControlID() override { return 36; }

  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;

  int32_t GetChoice() const { return fChoice; }
  const TXString& GetEPSGText() const { return fEPSGText; }

  void ShowChoicePane(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void LookUpEPSG(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  // The public registry's page of the shown code, in the browser.
  void OpenEPSGPage(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  // A coordinate system read from a ".prj" (WKT), ".proj4" or ".xml" file.
  void ImportCRSFile(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void ResetToDefaults(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnLookUpCRS(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnSaveCRS(TControlID, YDFC::YDUI::YDDialogEventArgs&) { SaveCRS(); }
  void OnDeleteSavedCRS(TControlID, YDFC::YDUI::YDDialogEventArgs&) { DeleteSavedCRS(); }

  DEFINE_EVENT_DISPATH_MAP

 private:
  void UpdateEPSGInfo();
  void ComputeChoice();
  // The EPSG facts and the choice recomputed and shown.
  void ShowChoiceOfSystem(YDFC::YDUI::YDDialogEventArgs& args);
  // The four choice radios shown from the choice.
  void UpdateChoiceRadios();

  TXString fEPSGText;
  TXString fCRSName;
  TXString fUnitName;
};

// A layer's georeferencing: the layer follows the document's (radio 5) or
// has its own (radio 7), edited as in the document's dialog; the document's
// georeferencing can be edited from here (stored at once), another layer's
// copied, or the document's taken back.
class CLayerGeorefDlg : public CGeoRefBase {
 public:
  enum : TControlID {
    kUseDocument = 5, kEditDocument = 6, kOwnGeoref = 7, kCopyFromLayer = 8, kTransferImages = 73,
    kResetToDocument = 12605
  };

  explicit CLayerGeorefDlg(const Data::CGeoRefData& record);

  void ApplyTo(Data::CGeoRefData& record) override;
  int16_t GetLayoutResourceID() override { return 11121; }
  void GetOriginControlIDs(TControlID& lat, TControlID& lon, TControlID& angle) override {
    lat = 12, lon = 14, angle = 16;
  }
  TControlID GetUseOriginControlID() override { return 65; }
  void GetTransferModeControlIDs(TControlID& none, TControlID& all, TControlID& move) override {
    none = 59, all = 60, move = 61;
  }
  void GetProjectionControlIDs(ProjectionControlIDs& ids) override {
    ids = {18, 19, 21, 22, {23, 31, 39, 47}, {24, 32, 40, 48}, {26, 34, 42, 50}, {28, 36, 44, 52}, {30, 38, 46, 54},
           56, 57};
  }
  void GetSavedCRSControlIDs(TControlID& lookUp, TControlID& save, TControlID& remove) override {
    lookUp = 69, save = 71, remove = 72;
  }
  TControlID GetProjectionListControlID() override { return 18; }

  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;

  bool GetUseDocument() const { return fUseDocument; }
  bool GetOwnGeoref() const { return fOwnGeoref; }

  void OnUseDocumentClicked(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void EditDocumentGeoref(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void CopyFromLayer(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void ResetToDocument(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnLookUpCRS(TControlID, YDFC::YDUI::YDDialogEventArgs&) { LookUpCRS(); }
  void OnSaveCRS(TControlID, YDFC::YDUI::YDDialogEventArgs&) { SaveCRS(); }
  void OnDeleteSavedCRS(TControlID, YDFC::YDUI::YDDialogEventArgs&) { DeleteSavedCRS(); }

  DEFINE_EVENT_DISPATH_MAP

 private:
  bool fUseDocument;
  bool fOwnGeoref;
};

}  // namespace UI
