// The kit's start-up and the import driver: version test, reading, the
// choice of views, the view pass through the vectorising view and the
// finishing of what was made. Kit errors are caught here and shown as
// alerts; what was made before the error stays.
#include <filesystem>

#include "CFormatString.h"
#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "revitimport/RevitHostRequests.h"
#include "revitimport/RevitImport.h"
#include "revitimport/RevitImportOptionsDlg.h"
#include "revitimport/RevitProgress.h"
#include "revitimport/RevitView.h"

namespace RevitImport {

namespace {

TXString Text(const char* key) { return TXModuleStringResource("ExtObjRevitEntity", key, 0); }

struct KitServices : ExSystemServices {};
KitServices gSystemServices;
OdExBimHostAppServices gHostServices;
bool gStarted = false;

}  // namespace

// ---- the kit ----

bool CRevitServices::Start(const TXString& revitFolder) {
  if (gStarted) return true;
  try {
    odrxInitialize(&gSystemServices);
    odgsInitialize();
    for (const char* module : {"TB_Base", "TB_Loader", "TB_ExLabelUtils"}) odrxDynamicLinker()->loadModule(module);
    odbmSetLabelUtilsFolder(OdString(revitFolder.GetStdString()));
    RvtProtocolExtension::Initialize();
    gStarted = true;
  } catch (const OdError& error) {
    if (gSDK)
      gSDK->ShowAlert(Text("TBLEC") + TXString((" " + std::to_string(int(error.code()))).c_str()), TXString(), false,
                      TXString(), TXString(), TXString());
    odgsUninitialize();
    odrxUninitialize();
  }
  return gStarted;
}

void CRevitServices::Stop() {
  if (!gStarted) return;
  try {
    RvtProtocolExtension::Uninitialize();
  } catch (const OdError&) {
  }
  odgsUninitialize();
  odrxUninitialize();
  gStarted = false;
}

bool CRevitServices::IsStarted() { return gStarted; }
OdExBimHostAppServices& CRevitServices::HostServices() { return gHostServices; }

// ---- the driver ----

void CRevitFile::Alert(const TXString& text, const TXString& advice) {
  fState->alerts.push_back(text);
  if (!fState->batchImport && gSDK) gSDK->ShowAlert(text, advice, false, TXString(), TXString(), TXString());
}

bool CRevitFile::ImportFile(const OdString& path) {
  OdExBimHostAppServices& services = CRevitServices::HostServices();
  if (!services.isFileVersionSupported(path, false)) {
    Alert(Text("VersionIsNotSupported"), TXString());
    return false;
  }
  fState->versionPartlySupported = !services.isFileVersionSupported(path, true);
  bool result = false;
  SendImportBracket(20861);
  gProgressCancelled = false;
  if (gProgressController) gProgressController->SetProgress(5, "Reading");
  try {
    OdBmDatabasePtr db = services.readFile(path, 64);
    if (db) {
      if (gProgressController) gProgressController->SetProgress(10, "ImportingElements");
      fState->isFamilyFile = fState->isFamilyFile || db->isFamily();
      OdBmTransaction transaction(db.get(), true);
      transaction.start();
      if (!fState->versionPartlySupported && fState->opt3DModel) {
        // The model seen from above through a 3D view of its own.
        fState->opt3DModel = false;
        fState->optActiveView = true;
        auto* view = new OdBmDBView();
        view->name = "3D view";
        view->kind = k3DView;
        db->setActiveViewId(db->addElement(view));
      }
      if (!gProgressCancelled) {
        if (gProgressController) gProgressController->SetStepRange(int32_t(db->getElements().size()), 10, 99);
        result = ImportViews(db.get());
        FinishImportedObjects();
      }
      transaction.commit();
      if (gProgressController) gProgressController->SetProgress(100, "Finishing");
    }
  } catch (const OdError& error) {
    result = false;
    if (error.code() == eNotHandled) {
      Alert(Text("eNotHandledError"), Text("eNotHandledAdvice"));
    } else {
      CFormatString text(Text("TBLEC") + TXString(" %d"));
      text << int64_t(error.code());
      Alert(text.Format(), TXString());
    }
  } catch (...) {
    result = false;
    Alert(Text("TBUE"), TXString());
  }
  SendImportBracket(20862);
  if (gSDK) gSDK->DeselectAllObjects();
  return result;
}

bool CRevitFile::ImportViews(OdBmDatabase* db) {
  if (!db) return false;
  if (fState->versionPartlySupported && fState->opt3DModel) {
    // An existing 3D view stands in for the one not added: the active one,
    // else the one named "{3D}", else the first.
    OdBmDBView* found = nullptr;
    OdBmDBView* active = db->get<OdBmDBView>(db->getActiveViewId());
    if (active && active->getBaseViewNameFormat() == k3DView) {
      found = active;
    } else {
      for (OdBmDBView* v : db->getViews()) {
        if (v->getBaseViewNameFormat() != k3DView) continue;
        if (!found) found = v;
        if (v->name == "{3D}") {
          found = v;
          break;
        }
      }
    }
    if (found) {
      db->setActiveViewId(found->objectId());
      fState->opt3DModel = false;
      fState->optActiveView = true;
    }
  }
  if (fState->optActiveView) {
    if (OdBmDBView* active = db->get<OdBmDBView>(db->getActiveViewId())) ImportView(db, active);
  } else {
    std::vector<OdBmDBView*> views = db->getViews();
    for (OdBmDBView* v : views) ImportView(db, v);
  }
  return true;
}

void CRevitFile::ImportView(OdBmDatabase* db, OdBmDBView* view) {
  if (!view) return;
  const bool is3D = view->kind == k3DView;
  if (fState->opt3DModel && !is3D) return;
  if (!fState->opt3DModel && !fState->optAll3D2D && !fState->optActiveView) return;
  // A 2D view is drawn on a layer of its own, named after the view; a 3D
  // view onto the layers of its elements' levels (the readers choose them).
  if (!is3D) {
    CRevitElement_Reader base;
    base.SetImportState(fState);
    base.NewImportLayer(view->name.isEmpty() ? TXString("View") : TXString(view->name.c_str()));
  }
  CRevitVectorizeView gsView(fState);
  gsView.setView(db, view);
  OdGsBaseVectorizeDevice device;
  device.addView(&gsView);
  device.update();
}

void CRevitFile::FinishImportedObjects() {
  for (const TXString& name : fState->createdSymbolNames)
    if (KDObjectHandle h = JD_GetNamedObject(gHostCallBack, name)) JD_ResetObject(gHostCallBack, h);
  for (KDObjectHandle wall : fState->createdWalls) JD_ResetObject(gHostCallBack, wall);
}

// ---- the importer ----

bool CRevitImporter::ImportFileWithOptions(const TXString& path, const SRevitImportOptions* options) {
  fState.SetOptions(options ? *options : SRevitImportOptions());
  std::string text = path.GetStdString();
  std::filesystem::path p(text);
  std::string extension = p.extension().string();
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  fState.isFamilyFile = extension == ".rfa";
  if (!CRevitServices::Start(TXString("Revit"))) return false;
  CProgressController progress(CProgressController::kImport, TXString(p.filename().string().c_str()));
  return fFile.ImportFile(OdString(text));
}

bool CRevitImporter::Import() {
  using namespace Yardlow::Filing;
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return false;
  auto text = [](const char* key) { return TXModuleStringResource("CExtRevitImportMenu", key, 0); };
  chooser->SetTitle(text("importChooseFileDialog_title"));
  chooser->AddFilter(TXString("rvt;rfa"), text("importChooseFileDialog_all_filterDescription"));
  chooser->AddFilter(TXString("rvt"), text("importChooseFileDialog_rvt_filterDescription"));
  chooser->AddFilter(TXString("rfa"), text("importChooseFileDialog_rfa_filterDescription"));
  if (chooser->RunOpenDialog() != 0) return false;
  IFileIdentifier* file = nullptr;
  if (chooser->GetSelectedFileName(0, &file) != 0 || !file) return false;
  TXString path;
  bool havePath = file->GetFileFullPath(path) == 0;
  file->Release();
  return havePath && ImportFileWithDialog(path);
}

bool CRevitImporter::ImportFileWithDialog(const TXString& path) {
  CRevitImportOptionsDlg dialog;
  if (dialog.RunDialogLayout(TXString("RVTRFAImportOptions")) != 1) return false;
  SRevitImportOptions options = dialog.Options();
  return ImportFileWithOptions(path, &options);
}

}  // namespace RevitImport
