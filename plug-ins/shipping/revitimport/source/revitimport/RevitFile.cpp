// The kit's start-up and the import driver: version test, reading, the
// choice of views, the view pass through the vectorising view and the
// finishing of what was made. Kit errors are caught here and shown as
// alerts; what was made before the error stays.
#include <filesystem>

#include "CFormatString.h"
#include "HostChoosers.h"
#include "HostFiling.h"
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

// Host object types and numbers the finishing pass uses.
constexpr int16_t kSymbolType = 15, kSymbolDefinitionType = 16, kWallType = 68, kRoundWallType = 89;
constexpr int16_t kLayerRegenerationPreference = 506;
constexpr int16_t kFitViewAction = 3664;

void ResetMembers(KDObjectHandle container) {
  if (!container || !gSDK) return;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m; m = gSDK->GetNextObject(m))
    JD_ResetObject(gHostCallBack, m);
}

// A layer this import made for a level or a family: it carries the tag
// 'rvtl' with a first byte that is not 0.
bool IsImportLayer(KDObjectHandle layer) {
  void* value = nullptr;
  return gSDK && gSDK->GetTaggedDataValue(layer, kRevitLayerTag, 1, 1, 0, &value) && value &&
         *static_cast<const char*>(value) != 0;
}

struct KitServices : ExSystemServices {};
KitServices gSystemServices;
OdExBimHostAppServices gHostServices;
bool gStarted = false;

}  // namespace

// ---- the kit ----

namespace {

constexpr int32_t kApplicationFolderSpecifier = 15;

// The start-up's and shut-down's kit errors: the kit's description in the
// alert's text, advice and buttons empty.
void KitAlert(const TXString& text) {
  if (gSDK) gSDK->ShowAlert(text, TXString(), false, TXString(), TXString(), TXString());
}

}  // namespace

bool CRevitServices::Start() {
  if (gStarted) return true;
  try {
    odrxInitialize(&gSystemServices);
    odgsInitialize();
    for (const char* module : {"TB_Base", "TB_Loader", "TB_ExLabelUtils"}) odrxDynamicLinker()->loadModule(module);
    // The kit's label resources lie in the application's "Revit" folder;
    // without a folder service the kit keeps its own.
    using Yardlow::Filing::IFolderIdentifier;
    if (YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier)) {
      TXString path;
      if (folder->SetBySpecifier(kApplicationFolderSpecifier, false, TXString("Revit")) == 0 &&
          folder->GetFullPath(path) == 0)
        odbmSetLabelUtilsFolder(OdString(path.GetStdString()));
    }
    RvtProtocolExtension::Initialize();
    gStarted = true;
  } catch (const OdError& error) {
    KitAlert(TXString("\nBIM Error: ") + TXString(error.description().c_str()) + TXString("\n"));
  } catch (...) {
    KitAlert(TXString("\nBIM Error: Unknown Error.\n"));
  }
  if (!gStarted) {
    // What did start is shut down again, so that a later start begins afresh.
    odgsUninitialize();
    odrxUninitialize();
  }
  return gStarted;
}

void CRevitServices::Stop() {
  if (!gStarted) return;
  try {
    RvtProtocolExtension::Uninitialize();
  } catch (const OdError& error) {
    KitAlert(TXString("\nBIM Error: ") + TXString(error.description().c_str()) + TXString("\n"));
  } catch (...) {
    KitAlert(TXString("\nBIM Error: Unknown Error.\n"));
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
  fState->fullPath = TXString(path.c_str());
  bool result = false;
  SendImportBracket(20861);
  gProgressCancelled = false;
  if (gProgressController) gProgressController->SetProgress(5, "Reading");
  // The active layer's transform is the identity for the whole import.
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  TransformMatrix savedTransform;
  if (gSDK) {
    gSDK->GetLayerMatrix(layer, savedTransform);
    gSDK->SetLayerMatrix(layer, TransformMatrix());
    // No definition of an earlier import takes this one's geometry.
    gSDK->SetImportSymbolContainer(nullptr);
  }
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
        const OdBmObjectId id = db->addElement(view);
        // Current as a layout; active by its id, which a view of the same
        // name cannot take from it.
        OdDbBaseDatabasePE::cast(db.get())->setCurrentLayout(db.get(), view->getUniqueName());
        db->setActiveViewId(id);
      }
      if (!gProgressCancelled) {
        if (gProgressController) gProgressController->SetStepRange(int32_t(db->getElements().size()), 10, 99);
        result = ImportViews(db.get());
        FinishImportedObjects();
      }
      transaction.commit();
      fState->JoinImportedWalls(*db);
      fState->CreateWallHoles(*db);
      fState->CutShaftOpenings(*db);
      for (KDObjectHandle wall : fState->createdWalls) JD_ResetObject(gHostCallBack, wall);
      for (KDObjectHandle slab : fState->createdSlabs) JD_ResetObject(gHostCallBack, slab);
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
  if (gSDK) gSDK->SetLayerMatrix(layer, savedTransform);
  SendImportBracket(20862);
  AfterImport();
  return result;
}

// After every import of a readable file: nothing selected, and the view
// fitted to what the document holds (action 3664: three flags in, a byte
// out).
void CRevitFile::AfterImport() {
  if (!gSDK) return;
  gSDK->DeselectAllObjects();
  uint8_t flags[3] = {1, 1, 1}, fitted = 0;
  JD_HostRequest(gHostCallBack, kFitViewAction, flags, &fitted);
}

bool CRevitFile::ImportViews(OdBmDatabase* db) {
  if (!db) return false;
  if (fState->versionPartlySupported && fState->opt3DModel) {
    // An existing 3D view stands in for the one not added: the active one,
    // else the one named "{3D}", else the first.
    OdBmDBView* found = nullptr;
    OdBmDBView* active = db->get<OdBmDBView>(db->getActiveViewId());
    if (active && active->getBaseViewNameFormat() == kFormat3D) {
      found = active;
    } else {
      for (OdBmDBView* v : db->getViews()) {
        if (v->getBaseViewNameFormat() != kFormat3D) continue;
        if (!found) found = v;
        if (v->name == "{3D}") {
          found = v;
          break;
        }
      }
    }
    if (found) {
      OdDbBaseDatabasePE::cast(db)->setCurrentLayout(db, found->getUniqueName());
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

void SetUp3DView(OdGsBaseVectorizeDevice& device) {
  int16_t top = 0, left = 0, bottom = 0, right = 0;
  if (gSDK) gSDK->GetDrawingAreaRect(top, left, bottom, right);
  OdGsDCRect rect;
  rect.xmin = left, rect.ymin = top, rect.xmax = right, rect.ymax = bottom;
  device.onSize(rect);
  OdGsBaseMaterialView* view = device.viewAt(0);
  view->setMode(OdGsBaseMaterialView::kFlatShadedWithWireframe);
  const OdGePoint3d target;
  view->setView(target + OdGeVector3d{0, 0, 1}, target, OdGeVector3d{0, 1, 0}, view->fieldWidth(), view->fieldHeight(),
                view->isPerspective() ? OdGsBaseMaterialView::kPerspective : OdGsBaseMaterialView::kParallel);
}

TXString CRevitFile::ViewLayerName(const OdBmDBView& view) {
  const char* prefix = nullptr;
  switch (view.getBaseViewNameFormat()) {
    case kFormatSection: prefix = "Section-"; break;
    case kFormatSheet: prefix = "Sheets-"; break;
    case kFormatFloorPlan: prefix = "Floor Plans-"; break;
    case kFormatCeilingPlan: prefix = "Ceiling Plans-"; break;
    default: return TXString();
  }
  std::string name = prefix + view.name.str();
  if (!view.sheetNumber.isEmpty()) name = view.sheetNumber.str() + " " + name;
  return TXString(name.c_str());
}

void CRevitFile::ImportView(OdBmDatabase* db, OdBmDBView* view) {
  if (!view) return;
  JD_SetDefaultFillPattern(gHostCallBack, fState->savedFillPattern);
  const bool is3D = view->getBaseViewNameFormat() == kFormat3D;
  // Only the 3D view with "3D Model"; else plans, ceiling plans, sections,
  // sheets and 3D views.
  if (fState->opt3DModel && !is3D) return;
  if (!is3D && ViewLayerName(*view).IsEmpty()) return;
  fState->is3DView = is3D;
  if (!is3D) SetUpViewLayer(*view);
  // The kit's objects are given back however the view ends.
  struct Release {
    void operator()(OdRxObject* o) const {
      if (o) o->release();
    }
  };
  struct Drawing {
    CRevitFileImport* state;
    ~Drawing() {
      state->inLayoutSetup = false;
      state->currentView = nullptr;
    }
  } drawing{fState};
  OdDbBaseDatabasePE* layouts = OdDbBaseDatabasePE::cast(db);
  if (!fState->optActiveView) layouts->setCurrentLayout(db, view->getUniqueName());
  std::unique_ptr<OdGsBaseVectorizeDevice, Release> device(ExGsSimpleDevice::createObject(fState, is3D));
  std::unique_ptr<OdGiContextForBmDatabase, Release> context(OdRxObjectImpl<OdGiContextForBmDatabase>::createObject());
  context->setDatabase(db);
  fState->inLayoutSetup = true;
  if (OdGsBaseVectorizeDevice* used = layouts->setupLayoutViews(view, context.get(), device.get());
      used && used != device.get()) {
    used->addRef();
    device.reset(used);
  }
  fState->inLayoutSetup = false;
  // A view the model gives no viewport is not drawn (its layer and
  // viewport stay).
  if (!db->get<OdBmViewport>(view->getBaseViewportId()) || device->numViews() == 0) return;
  auto* gsView = dynamic_cast<ExSimpleView*>(device->viewAt(0));
  if (is3D) SetUp3DView(*device);
  device->update();
  if (gsView) gsView->FlushMesh();
  if (!is3D && fState->viewportAnnotationGroup) HandDrawingToViewport();
}

// A 2D view goes on a sheet layer of its own with one viewport; a layer of
// that name made by an earlier import is taken again, and its drawing goes
// to the viewport this import made last.
void CRevitFile::SetUpViewLayer(const OdBmDBView& view) {
  const TXString name = ViewLayerName(view);
  if (KDObjectHandle existing = JD_GetLayerByName(gHostCallBack, name)) {
    JD_SetActiveLayer(gHostCallBack, existing);
    fState->importLayerNames.push_back(name);
    return;
  }
  JD_SetDefaultFillPattern(gHostCallBack, 0);
  KDObjectHandle layer = JD_CreateLayer(gHostCallBack, name, 2);
  if (!layer || !gSDK) return;
  JD_SetActiveLayer(gHostCallBack, layer);
  KDObjectHandle viewport = gSDK->CreateViewport(layer);
  if (!viewport) return;
  JD_SetObjectName(gHostCallBack, viewport, name + TXString(" Viewport"));
  {
    TViewportObjHandler handler(viewport);
    handler.Prepare();
  }
  gSDK->SetViewportClassVisibility(viewport, JD_GetNoneClassIndex(gHostCallBack), 0);
  fState->importLayerNames.push_back(name);
  fState->viewportAnnotationGroup = gSDK->GetViewportGroup(viewport, 2);
  fState->viewport = viewport;
}

void CRevitFile::HandDrawingToViewport() {
  if (!gSDK || !fState->viewport) return;
  gSDK->SelectAllOnActiveLayer();
  JD_SetObjectSelected(gHostCallBack, fState->viewport, false);
  KDObjectHandle drawing = gSDK->GroupSelection();
  if (!drawing) return;
  TViewportObjHandler handler(fState->viewport);
  handler.AddObject(drawing);
  handler.Finish();
  handler.Update();
}

void CRevitFile::FinishImportedObjects() {
  if (!gSDK) return;
  KDObjectHandle activeLayer = JD_GetActiveLayer(gHostCallBack);
  KDObjectHandle first = fState->isFamilyFile ? gSDK->GetFirstMemberObject(activeLayer) : nullptr;
  for (const TXString& name : fState->createdSymbolNames) {
    KDObjectHandle h = JD_GetNamedObject(gHostCallBack, name);
    if (!h) continue;
    JD_ResetObject(gHostCallBack, h);
    if (gSDK->GetObjectType(h) == kSymbolDefinitionType) ResetMembers(h);
  }
  const int16_t mode = 5;
  JD_SetPreference(gHostCallBack, kLayerRegenerationPreference, &mode);
  for (KDObjectHandle layer = gSDK->GetFirstMemberObject(gSDK->GetDrawingHeader()); layer;
       layer = gSDK->GetNextObject(layer)) {
    if (!IsImportLayer(layer)) continue;
    const bool familyLayer = fState->isFamilyFile && layer == activeLayer;
    KDObjectHandle o = gSDK->GetFirstMemberObject(layer);
    while (o) {
      JD_ResetObject(gHostCallBack, o);
      const int16_t type = gSDK->GetObjectType(o);
      if (type == kSymbolType) {
        ResetMembers(JD_GetDefinition(gHostCallBack, o));
        JD_ResetObject(gHostCallBack, o);
      } else if (type == kWallType || type == kRoundWallType) {
        ResetMembers(o);
        JD_ResetObject(gHostCallBack, o);
      }
      const bool moves = familyLayer && o != first && fState->familyContainer;
      if (moves && type != 0 && o != fState->familyContainer) {
        if (KDObjectHandle copy = JD_DuplicateObject(gHostCallBack, o)) {
          JD_AddObjectToContainer(gHostCallBack, copy, fState->familyContainer);
          JD_ResetObject(gHostCallBack, fState->familyContainer);
        }
      }
      KDObjectHandle next = gSDK->GetNextObject(o);
      // The family's objects live on only in its container; the container
      // itself stays.
      if (moves && o != fState->familyContainer) DeleteWithUndo(o);
      o = next;
    }
  }
  for (KDObjectHandle wall : fState->createdWalls) JD_ResetObject(gHostCallBack, wall);
}

// ---- the importer ----

bool CRevitImporter::ImportFileWithOptions(const TXString& path, const SRevitImportOptions* options) {
  return ImportFile(path, options ? *options : SRevitImportOptions(), false);
}

bool CRevitImporter::ImportFile(const TXString& path, const SRevitImportOptions& options, bool showProgress) {
  fFile.SetFileImport(&fState);
  fState.SetOptions(options);
  std::string text = path.GetStdString();
  std::filesystem::path p(text);
  fState.fileName = TXString(p.filename().string().c_str());
  std::string extension = p.extension().string();
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  fState.isFamilyFile = extension == ".rfa";
  // The family marker: the family's symbol definition is still to be made.
  fState.familyInstancePending = fState.isFamilyFile;
  fState.familyContainer = nullptr;
  if (!CRevitServices::Start()) return false;
  CProgressController progress(CProgressController::kImport, TXString(p.filename().string().c_str()));
  // The batch run with its dialog shows each file's progress, and its user
  // may stop the run there.
  if (showProgress || fState.batchImport) progress.Start();
  if (fState.isFamilyFile && !fState.batchImport) MakeFamilyLayer(TXString(p.stem().string().c_str()));
  fState.savedFillPattern = JD_GetDefaultFillPattern(gHostCallBack);
  const bool result = fFile.ImportFile(OdString(text));
  JD_SetDefaultFillPattern(gHostCallBack, fState.savedFillPattern);
  return result;
}

// A family goes onto a layer named after its file (the first free name of
// its series when a layer has it), tagged as the import's and active; the
// first level's layer takes it over.
void CRevitImporter::MakeFamilyLayer(const TXString& name) {
  const TXString wanted = name.IsEmpty() ? TXString("Family") : name;
  const TXString free = FirstFreeName(wanted, [](const TXString& n) { return JD_GetNamedObject(gHostCallBack, n) != nullptr; });
  if (free.IsEmpty()) return;
  KDObjectHandle layer = JD_CreateLayer(gHostCallBack, free, 1);
  if (!layer) return;
  JD_SetActiveLayer(gHostCallBack, layer);
  fState.importLayerNames.push_back(free);
  MarkImportLayer(layer);
}

bool CRevitImporter::Import() {
  using namespace Yardlow::Filing;
  SendImportBracket(20861);
  bool result = false;
  if (YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog)) {
    auto text = [](const char* key) { return TXModuleStringResource("CExtRevitImportMenu", key, 0); };
    chooser->SetTitle(text("importChooseFileDialog_title"));
    chooser->AddFilter(TXString("rvt;rfa"), text("importChooseFileDialog_all_filterDescription"));
    chooser->AddFilter(TXString("rvt"), text("importChooseFileDialog_rvt_filterDescription"));
    chooser->AddFilter(TXString("rfa"), text("importChooseFileDialog_rfa_filterDescription"));
    chooser->EndFilters();
    chooser->SetMultipleSelection(false);
    IFileIdentifier* file = nullptr;
    if (chooser->RunOpenDialog() == 0 && chooser->GetSelectedFileName(0, &file) == 0 && file) {
      TXString path;
      const bool havePath = file->GetFileFullPath(path) == 0;
      file->Release();
      result = havePath && ImportFileWithDialog(path);
    }
  }
  // Sent also when nothing was chosen.
  SendImportBracket(20862);
  return result;
}

bool CRevitImporter::ImportFileWithDialog(const TXString& path) {
  CRevitImportOptionsDlg dialog;
  if (dialog.RunDialogLayout(TXString("RVTRFAImportOptions")) != 1) return false;
  return ImportFile(path, dialog.Options(), true);
}

}  // namespace RevitImport
