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
// The manager type of the database's drawing-info object.
constexpr int kDrawingInfoManager = 6;

void ResetMembers(KDObjectHandle container) {
  if (!container || !gSDK) return;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m; m = gSDK->GetNextObject(m))
    gSDK->ResetObject(m);
}

// A layer this import made for a level or a family: it carries the tag
// 'rvtl' with a first byte that is not 0.
bool IsImportLayer(KDObjectHandle layer) {
  void* value = nullptr;
  return gSDK && gSDK->GetTaggedDataValue(layer, kRevitLayerTag, 1, 1, 0, &value) && value &&
         *static_cast<const char*>(value) != 0;
}

OdStaticRxObject<CRevitServices> gServices;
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

void KitError(const OdError& error) {
  KitAlert(TXString("\nTeigha(R) BIM Error: ") + TXString(error.description().c_str()) + TXString("\n"));
}
void KitError() { KitAlert(TXString("\nTeigha(R) BIM Error: Unknown Error.\n")); }

}  // namespace

CRevitServices::~CRevitServices() { odCleanUpStaticData(); }

OdString CRevitServices::getSubstituteFontByChar(const OdGiTextStyle&, char16_t, bool&) const { return OdString(); }

CRevitServices& CRevitServices::Instance() { return gServices; }

bool CRevitServices::Start() {
  gStarted = false;
  try {
    odrxInitialize(&SystemServices());
    odgsInitialize();
    odrxDynamicLinker()->loadModule("TB_Base", true)->release();
    odrxDynamicLinker()->loadModule("TB_Loader", false)->release();
    OdRxModule* labelModule = odrxDynamicLinker()->loadModule("TB_ExLabelUtils", true);
    struct Release {
      OdRxModule* module;
      ~Release() { module->release(); }
    } releaseLabelModule{labelModule};
    OdBmLabelUtilsPE* labels = OdBmLabelUtilsPE::cast(OdBmObject::desc()->getX(OdBmLabelUtilsPE::desc()));
    // The kit's label resources lie in the application's "Revit" folder;
    // without a folder service the kit keeps its own.
    using Yardlow::Filing::IFolderIdentifier;
    if (YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier)) {
      TXString path;
      if (folder->SetBySpecifier(kApplicationFolderSpecifier, false, TXString("Revit")) == 0 &&
          folder->GetFullPath(path) == 0)
        labels->setResourceFolder(OdString(path.GetStdWString()));
    }
    RvtProtocolExtension::Initialize();
    gStarted = true;
  } catch (const OdError& error) {
    KitError(error);
  } catch (...) {
    KitError();
  }
  return gStarted;
}

void CRevitServices::Stop() {
  gStarted = false;
  try {
    RvtProtocolExtension::Uninitialize();
    odgsUninitialize();
    odrxUninitialize();
  } catch (const OdError& error) {
    KitError(error);
  } catch (...) {
    KitError();
  }
}

bool CRevitServices::IsStarted() { return gStarted; }

// ---- the driver ----

void CRevitFile::Alert(const TXString& text, const TXString& advice) {
  fState->alerts.push_back(text);
  if (!fState->batchImport && gSDK) gSDK->ShowAlert(text, advice, false, TXString(), TXString(), TXString());
}

bool CRevitFile::ImportFile(const OdString& path) {
  OdBmLoaderHostAppServices& services = CRevitServices::HostServices();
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
  KDObjectHandle layer = gSDK ? gSDK->GetCurrentContainer() : nullptr;
  TransformMatrix savedTransform;
  bool restored = false;
  if (gSDK) {
    gSDK->GetContainerMatrix(layer, savedTransform);
    gSDK->SetContainerMatrix(layer, TransformMatrix());
    // The container an earlier import left set would take this import's
    // first symbol geometry (and, in a family file, every piece drawn before
    // its first definition): it would end up inside another file's symbol.
    gSDK->SetImportSymbolContainer(nullptr);
  }
  try {
    OdBmDatabasePtr db = services.readFile(path, 64);
    if (db) {
      if (gProgressController) gProgressController->SetProgress(10, "ImportingElements");
      OdBmTransaction transaction(db.get(), true);
      transaction.start();
      if (!fState->versionPartlySupported && fState->opt3DModel) {
        // The model seen from above through a 3D view of its own.
        fState->opt3DModel = false;
        fState->optActiveView = true;
        OdBmDBView3d* view = OdBmDBView3d::createObject();
        view->setName(OdString("3D view", 46));
        db->addElement(view);
        view->setDefaultOrigin();
        view->createDefaultDrawingAndViewport();
        OdBmDBDrawingInfo::cast(db->getAppInfo(kDrawingInfoManager))->setActiveDBDrawingId(view->getDbDrawingId());
        const OdBmDBDrawingPtr drawing = view->getDbDrawingId().safeOpenObject(db.get());
        OdDbBaseDatabasePE::cast(db.get())->setCurrentLayout(db.get(), drawing->getUniqueName());
      }
      if (!(gProgressController && gProgressController->IsCancelled())) {
        if (gProgressController) gProgressController->SetStepRange(int32_t(db->getElementTable().getElements().size()), 10, 99);
        result = ImportViews(db.get());
        FinishImportedObjects();
      }
      transaction.commit();
      fState->database = db.get();
      fState->JoinImportedWalls();
      fState->CreateWallHoles();
      fState->CutShaftOpenings();
      fState->database = nullptr;
      for (KDObjectHandle wall : fState->createdWalls) gSDK->ResetObject(wall);
      for (KDObjectHandle slab : fState->createdSlabs) gSDK->ResetObject(slab);
      if (gSDK) gSDK->SetContainerMatrix(layer, savedTransform);
      restored = true;
      if (gProgressController) gProgressController->SetProgress(100, "Finishing");
    }
  } catch (const OdError& error) {
    fState->database = nullptr;
    result = false;
    if (error.code() == eNotHandled) {
      Alert(Text("eNotHandledError"), Text("eNotHandledAdvice"));
    } else {
      CFormatString text(Text("TBLEC") + TXString(" %d"));
      text << int64_t(error.code());
      Alert(text.Format(), TXString());
    }
  } catch (...) {
    fState->database = nullptr;
    result = false;
    Alert(Text("TBUE"), TXString());
  }
  if (!restored && gSDK) gSDK->SetContainerMatrix(layer, savedTransform);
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
    OdBmDBDrawingInfo* info = OdBmDBDrawingInfo::cast(db->getAppInfo(kDrawingInfoManager));
    const OdBmDBDrawingPtr active = info->getActiveDBDrawingId().openObject(db);
    if (active && active->getBaseViewNameFormat() == kFormat3D) {
      fState->opt3DModel = false;
      fState->optActiveView = true;
    } else {
      OdBmDBDrawing* found = nullptr;
      for (OdDbBaseLayoutIterator it = OdDbBaseDatabasePE::cast(db)->layouts(db); !it.done(); it.next()) {
        OdBmDBDrawing* v = it.layout();
        if (v->getBaseViewNameFormat() != kFormat3D) continue;
        if (!found) found = v;
        if (v->getName() == "{3D}") {
          found = v;
          break;
        }
      }
      if (found) {
        info->setActiveDBDrawingId(found->objectId());
        OdDbBaseDatabasePE::cast(db)->setCurrentLayout(db, found->getUniqueName());
        fState->opt3DModel = false;
        fState->optActiveView = true;
      }
    }
  }
  // Each drawing is handed over with a reference of its own, which
  // ImportView gives back.
  auto hand = [&](OdBmDBDrawing* drawing) {
    drawing->addRef();
    ImportView(drawing, db);
  };
  if (fState->optActiveView) {
    OdBmDBDrawingInfo* info = OdBmDBDrawingInfo::cast(db->getAppInfo(kDrawingInfoManager));
    if (const OdBmDBDrawingPtr active = info->getActiveDBDrawingId().openObject(db)) hand(active.get());
  } else {
    for (OdDbBaseLayoutIterator it = OdDbBaseDatabasePE::cast(db)->layouts(db); !it.done(); it.next()) hand(it.layout());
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
  TXString name(prefix);
  name += view.getName().str();
  return name;
}

// The sheet number of the drafting view the drawing's first viewport
// shows; empty for none.
static TXString SheetNumberOf(const OdBmDBDrawing& drawing) {
  const OdBmDatabase* db = drawing.database();
  if (!db || drawing.getViewports().empty()) return TXString();
  const OdBmObjectPtr first = drawing.getViewports().front().openObject(db);
  if (!first || !first->isKindOf(OdBmViewport::desc())) return TXString();
  const OdBmObjectPtr shown = static_cast<const OdBmViewport&>(*first).getDbViewId().openObject(db);
  if (!shown || !shown->isKindOf(OdBmDBViewDrafting::desc())) return TXString();
  return TXString(static_cast<const OdBmDBViewDrafting&>(*shown).getSheetNumber().c_str());
}

void CRevitFile::ImportView(OdBmDBDrawing* view, OdBmDatabase* db) {
  if (!view) return;
  // The caller's reference to the drawing is given back however the view
  // ends, skipped or drawn.
  struct Release {
    void operator()(OdRxObject* o) const {
      if (o) o->release();
    }
  };
  std::unique_ptr<OdBmDBDrawing, Release> held(view);
  gSDK->SetDefaultFillPattern(fState->savedFillPattern);
  const bool is3D = view->getBaseViewNameFormat() == kFormat3D;
  // Only the 3D view with "3D Model"; else plans, ceiling plans, sections,
  // sheets and 3D views.
  if (fState->opt3DModel && !is3D) return;
  if (!is3D && ViewLayerName(*view).IsEmpty()) return;
  fState->is3DView = is3D;
  if (!is3D) SetUpViewLayer(*view);
  // The kit's objects are given back however the view ends.
  struct Drawing {
    CRevitFileImport* state;
    ~Drawing() {
      state->inLayoutSetup = false;
      state->vectorising = false;
      state->currentView = nullptr;
    }
  } drawing{fState};
  OdDbBaseDatabasePE* layouts = OdDbBaseDatabasePE::cast(db);
  if (!fState->optActiveView) layouts->setCurrentLayout(db, view->getUniqueName());
  // Opened before the device is made: a base viewport of the wrong kind
  // stops the view before its layout is set up.
  const OdBmViewportPtr baseViewport = view->getBaseViewportId().openObject(db);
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
  if (!baseViewport) return;
  auto* gsView = dynamic_cast<ExSimpleView*>(device->viewAt(0));
  if (is3D) SetUp3DView(*device);
  fState->vectorising = true;
  device->update();
  fState->vectorising = false;
  if (gsView) gsView->FlushMesh();
  if (!is3D && fState->viewportAnnotationGroup) HandDrawingToViewport();
}

// A 2D view goes on a sheet layer of its own with one viewport; a layer of
// that name made by an earlier import is taken again, and its drawing goes
// to the viewport this import made last.
void CRevitFile::SetUpViewLayer(const OdBmDBView& view) {
  TXString name = ViewLayerName(view);
  if (KDObjectHandle existing = gSDK->GetLayerByName(name)) {
    gSDK->ActivateLayer(existing);
    return;
  }
  if (const TXString number = SheetNumberOf(view); !number.IsEmpty()) name = number + TXString(" ") + name;
  gSDK->SetDefaultFillPattern(0);
  KDObjectHandle layer = gSDK->CreateLayer(name, int16_t(2));
  gSDK->ActivateLayer(layer);
  // A viewport the host does not make is stored as none: this view's
  // drawing then goes to no viewport, not to an earlier view's.
  KDObjectHandle viewport = gSDK->CreateViewport(layer);
  gSDK->SetObjectName(viewport, name + TXString(" Viewport"));
  // The viewport's request context spans its class visibility and its
  // group.
  TViewportObjHandler handler(viewport);
  handler.Prepare();
  gSDK->SetViewportClassVisibility(viewport, gSDK->GetNoneClassIndex(), 0);
  KDObjectHandle group = gSDK->GetViewportGroup(viewport, 2);
  fState->importLayerNames.Append(name);
  fState->viewportAnnotationGroup = group;
  fState->viewport = viewport;
}

// Handed over whenever the view has an annotation group, also to no
// viewport: the host answers what a request without one does.
void CRevitFile::HandDrawingToViewport() {
  gSDK->SelectAllOnActiveLayer();
  gSDK->SetObjectSelected(fState->viewport, false);
  KDObjectHandle drawing = gSDK->GroupSelection();
  TViewportObjHandler handler(fState->viewport);
  handler.AddObject(drawing);
  handler.Finish();
  handler.Update();
}

void CRevitFile::FinishImportedObjects() {
  if (!gSDK) return;
  KDObjectHandle activeLayer = gSDK->GetActiveLayer();
  KDObjectHandle first = fState->isFamilyFile ? gSDK->GetFirstMemberObject(gSDK->GetCurrentContainer()) : nullptr;
  for (const TXString& name : fState->createdSymbolNames) {
    KDObjectHandle h = gSDK->GetNamedObject(name);
    if (!h) continue;
    gSDK->ResetObject(h);
    if (gSDK->GetObjectType(h) == kSymbolDefinitionType) ResetMembers(h);
  }
  const int16_t mode = 5;
  JD_SetPreference(gHostCallBack, kLayerRegenerationPreference, &mode);
  for (KDObjectHandle layer = gSDK->GetFirstMemberObject(gSDK->GetDrawingHeader()); layer;
       layer = gSDK->GetNextObject(layer)) {
    const bool familyLayer = fState->isFamilyFile && layer == activeLayer;
    // The layer made for a family file carries no mark until a level takes
    // it over. Walking only marked layers would leave a family without
    // levels outside its own definition: its objects loose on the layer, the
    // definition empty. So the family's active layer is walked as well.
    if (!IsImportLayer(layer) && !familyLayer) continue;
    KDObjectHandle o = gSDK->GetFirstMemberObject(layer);
    while (o) {
      gSDK->ResetObject(o);
      const int16_t type = gSDK->GetObjectType(o);
      if (type == kSymbolType) {
        ResetMembers(JD_GetDefinition(gHostCallBack, o));
        gSDK->ResetObject(o);
      } else if (type == kWallType || type == kRoundWallType) {
        ResetMembers(o);
        gSDK->ResetObject(o);
      }
      // Objects are moved only where there is a container to take them and
      // never the container itself: without one, or with the container put
      // into itself and deleted, the deletion below would lose the family's
      // objects altogether.
      const bool moves = familyLayer && o != first && fState->familyContainer;
      if (moves && type != 0 && o != fState->familyContainer) {
        if (KDObjectHandle copy = gSDK->DuplicateObject(o)) {
          gSDK->AddObjectToContainer(copy, fState->familyContainer);
          gSDK->ResetObject(fState->familyContainer);
        }
      }
      KDObjectHandle next = gSDK->GetNextObject(o);
      // The family's objects live on only in its container.
      if (moves && o != fState->familyContainer) DeleteWithUndo(o);
      o = next;
    }
  }
}

// ---- the importer ----

Yardlow::Filing::SImportRevitFlags FlagsOf(const SRevitImportOptions& o) {
  Yardlow::Filing::SImportRevitFlags f;
  f.activeView = o.activeView, f.model3D = o.model3D, f.all3D2D = o.all3D2D, f.polygons3D = o.polygons3D;
  f.solids = o.solids, f.meshes = o.meshes, f.textures = o.textures, f.native = o.native;
  return f;
}

SRevitImportOptions OptionsOf(const Yardlow::Filing::SImportRevitFlags& f) {
  SRevitImportOptions o;
  o.activeView = f.activeView != 0, o.model3D = f.model3D != 0, o.all3D2D = f.all3D2D != 0;
  o.polygons3D = f.polygons3D != 0, o.solids = f.solids != 0, o.meshes = f.meshes != 0;
  o.textures = f.textures != 0, o.native = f.native != 0;
  return o;
}

namespace {
bool FullPathOf(Yardlow::Filing::IFileIdentifier* file, TXString& path) {
  return file && file->GetFileFullPath(path) == 0 && !path.IsEmpty();
}
}  // namespace

CRevitImporter::~CRevitImporter() = default;

namespace {
// What names the elements of one model and the host objects the finishing
// passes of its import work on.
void ClearElementLists(CRevitFileImport& state) {
  state.createdWalls.Clear();
  state.createdSlabs.Clear();
  state.convertedWallElements.clear();
  state.shaftOpeningSketchIds.clear();
  state.markedOpenings.clear();
  state.joinedFirstWalls.Clear();
  state.joinedSecondWalls.Clear();
  state.placedSymbols.clear();
  state.familyDefinitions.clear();
  state.familyContainer = nullptr;
}
}  // namespace

void CRevitFileImport::ClearImportLists() {
  createdSymbolNames.Clear();
  importLayerNames.Clear();
  readerDefinitionNames.Clear();
  ClearElementLists(*this);
}

void CRevitFileImport::ClearModelLists() {
  ClearElementLists(*this);
  drawnElements.clear();
}

bool CRevitImporter::ImportFile(Yardlow::Filing::IFileIdentifier* file) { return ImportGivenFile(file, true, nullptr); }

bool CRevitImporter::ImportFileWithOptions(Yardlow::Filing::IFileIdentifier* file,
                                           const Yardlow::Filing::SImportRevitFlags* options) {
  if (!options) return ImportGivenFile(file, false, nullptr);
  const SRevitImportOptions given = OptionsOf(*options);
  return ImportGivenFile(file, false, &given);
}

bool CRevitImporter::ImportGivenFile(Yardlow::Filing::IFileIdentifier* file, bool withDialog,
                                     const SRevitImportOptions* options) {
  TXString path, fileName;
  if (!FullPathOf(file, path)) return false;
  const OdString kitPath(path.GetStdWString());
  file->GetFileName(fileName);
  // The progress display opens before the options dialog and the batch
  // flag is cleared here, whatever the importer was set to: the summary of
  // the importer's services has the dialog first and leaves the flag to its
  // setter, but the description of the import command and its single-file
  // import, which defines these operations step by step, decides.
  CProgressController progress(CProgressController::kImport, fileName);
  if (withDialog) progress.Start();
  fState.fileName = fileName;
  fState.fullPath = path;
  TXString ending = fileName.GetLength() >= 4 ? fileName.Mid(fileName.GetLength() - 4) : TXString();
  if (ending.EqualNoCase(TXString(".rfa"))) {
    const TXString layerName = fileName.Left(fileName.GetLength() - 4);
    // Unmarked: the first level's layer choice takes it over and marks it.
    if (KDObjectHandle layer = gSDK->CreateLayer(layerName, int16_t(1))) gSDK->SetActiveLayer(layer);
    fState.importLayerNames.Append(layerName);
    fState.isFamilyFile = true;
    fState.familyInstancePending = true;
  } else {
    fState.isFamilyFile = false;
  }
  fFile.SetFileImport(&fState);
  fState.savedFillPattern = gSDK->GetDefaultFillPattern();
  if (withDialog) {
    CRevitImportOptionsDlg dialog;
    // Not confirmed: the family's layer stays, active.
    if (dialog.RunDialogLayout(TXString("RVTRFAImportOptions")) != 1) return false;
    fState.SetOptions(dialog.Options());
  } else {
    fState.SetOptions(options ? *options : SRevitImportOptions());
  }
  fState.batchImport = false;
  const bool result = fFile.ImportFile(kitPath);
  gSDK->SetDefaultFillPattern(fState.savedFillPattern);
  fState.ClearImportLists();
  return result;
}

bool CRevitImporter::ImportWithFileChooser() {
  using namespace Yardlow::Filing;
  SendImportBracket(20861);
  bool result = false;
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (chooser) {
    auto text = [](const char* key) { return TXModuleStringResource("CExtRevitImportMenu", key, 0); };
    chooser->SetTitle(text("importChooseFileDialog_title"));
    chooser->AddFilter(TXString("rvt;rfa"), text("importChooseFileDialog_all_filterDescription"));
    chooser->AddFilter(TXString("rvt"), text("importChooseFileDialog_rvt_filterDescription"));
    chooser->AddFilter(TXString("rfa"), text("importChooseFileDialog_rfa_filterDescription"));
    chooser->SetFirstSwitch(false);
    chooser->EndFilters();
    // The host makes the identifier and the chooser points it at the file.
    if (chooser->RunOpenDialog() == 0) {
      YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
      if (file && chooser->GetSelectedFile(0, file.Get()) == 0) result = ImportFile(file.Get());
    }
  }
  // Sent also when nothing was chosen.
  SendImportBracket(20862);
  chooser = nullptr;
  return result;
}

}  // namespace RevitImport
