// The export driver, its object pass and the geometry of each shape.
#include "revitimport/RevitExporter.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

#include "HostChoosers.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRequestArgs.h"
#include "HostRoutines.h"
#include "HostScopes.h"
#include "HostTessellation.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TaggedValueRecord.h"
#include "revitimport/RevitImport.h"
#include "revitimport/RevitProgress.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/StringConv.h"

namespace RevitImport {

namespace {

constexpr int32_t kRevitFolderSpecifier = 15;
constexpr int16_t kDocumentNameRequest = 20412;

TXString Text(const char* key) { return TXModuleStringResource("CExtRevitExportMenu", key, 0); }

// Two corners of a triangle are one when every coordinate differs by less
// than this (host millimetres).
constexpr double kSameCorner = 1e-7;
// One over 304.8: a length of 3048 mm is written as 10 feet.
constexpr double kMmToFeet = 0.0032808398950131;
// The built-in parameters every exported element carries.
constexpr int64_t kParamManufacturer = -1019008, kParamExported = -1006205;
// Each channel of the colour used when none can be read: without the SDK, or when the fill comes
// from a class whose index is not valid.
constexpr uint8_t kGrey = 212;

void* gModuleTessellator = nullptr;

}  // namespace

// Made on the first call and shared by every object after that, until FreeModuleTessellator drops
// it.
void* GetModuleTessellator() {
  if (!gModuleTessellator) gModuleTessellator = JD_Routine1121(gHostCallBack, 0);
  return gModuleTessellator;
}
void FreeModuleTessellator() {
  if (gModuleTessellator) JD_Routine1122(gHostCallBack, gModuleTessellator);
  // The null makes the next GetModuleTessellator build a fresh context, and makes a second free do
  // nothing.
  gModuleTessellator = nullptr;
}

// The host calls this once per tessellated piece, with the creator passed back in env. Each
// triangle kept adds exactly one normal and one face, so entry i of both arrays belongs to the
// same triangle; CreateDirectShape relies on that.
void CRevitGeometryCreater::CollectPolygon(int32_t kind, const void* record, void* env) {
  if (kind != kTessellationTriangle || !record || !env) return;
  auto* self = static_cast<CRevitGeometryCreater*>(env);
  const auto* t = static_cast<const YDTessellationTriangle*>(record);
  const WorldPt3 &p0 = t->corners[0].position, &p1 = t->corners[1].position, &p2 = t->corners[2].position;
  using YDFC::Math::MathUtils;
  using YDFC::Math::YDPoint3D;
  const YDPoint3D q0(p0), q1(p1), q2(p2);
  // Collapsed triangles leave before anything is appended, which keeps normals and faces the same
  // length.
  if (MathUtils::IsNearlyEqual(q0, q1, kSameCorner) || MathUtils::IsNearlyEqual(q1, q2, kSameCorner) ||
      MathUtils::IsNearlyEqual(q0, q2, kSameCorner))
    return;
  // The face normal is the cross product of the two edges leaving the first corner. Corners
  // (0,0,0), (1000,0,0), (0,1000,0) give u = (1000,0,0), v = (0,1000,0) and n = (0,0,1000000),
  // which scales to (0,0,1).
  const WorldPt3 u{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, v{p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
  OdGeVector3d n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // Three distinct corners on one line pass the test above but give length 0; dividing then would
  // put NaN into the mesh.
  if (length > 0) n = {n.x / length, n.y / length, n.z / length};
  // The face turns the way its corners' normals do.
  WorldPt3 average{0, 0, 0};
  for (const YDTessellationCorner& c : t->corners)
    average = {average.x + c.normal.x / 3, average.y + c.normal.y / 3, average.z + c.normal.z / 3};
  // A normal of (0,0,1) whose corner normals average (0,0,-1) has the product -1 and is stored as
  // (0,0,-1). A product of 0 leaves it as computed.
  if (n.x * average.x + n.y * average.y + n.z * average.z < 0) n = {-n.x, -n.y, -n.z};
  self->normals.push_back(n);
  OdArray<uint16_t> face;
  for (const YDTessellationCorner& c : t->corners) {
    const OdGePoint3d feet{c.position.x * kMmToFeet, c.position.y * kMmToFeet, c.position.z * kMmToFeet};
    // A corner reuses the first stored point within the kit's tolerance, compared in feet after
    // the conversion. A square cut into two triangles thus stores 4 points, not 6, with faces such
    // as 0,1,2 and 0,2,3. The search is linear, so its time grows with corners times distinct
    // points.
    size_t index = 0;
    while (index < self->points.size() && !self->points[index].isEqualTo(feet, OdGeContext::gTol)) ++index;
    if (index == self->points.size()) self->points.push_back(feet);
    face.push_back(uint16_t(index));
  }
  self->faces.push_back(face);
}

// Adds a material and its appearance asset to the model on every call, so two objects of one
// colour get two materials of the same name. Call it only once the object is known to give a mesh.
OdBmObjectId CRevitGeometryCreater::GetMaterialId(KDObjectHandle object, OdBmDatabase& db) {
  OdBmCmColor colour(kGrey, kGrey, kGrey);
  bool read = false;
  ColorRecord colours{};
  // An object that takes its fill from its class has the class's colours read instead of its own.
  // If that class is not valid, read stays false and the grey is kept.
  if (gSDK && gSDK->GetFillColorByClass(object)) {
    const int32_t classIndex = gSDK->GetObjectClass(object);
    if (gSDK->IsValidClass(classIndex)) {
      gSDK->GetClassColors(classIndex, colours);
      read = true;
    }
  } else if (gSDK) {
    gSDK->GetObjectColors(object, colours);
    read = true;
  }
  if (read) {
    RGBColor rgb{};
    gSDK->ColorIndexToRGB(int16_t(colours.fillBack), rgb);
    // The host's channels are 16 bits wide and the kit's 8, so the high byte is taken: 65535
    // becomes 255.
    colour = OdBmCmColor(uint8_t(rgb.red >> 8), uint8_t(rgb.green >> 8), uint8_t(rgb.blue >> 8));
  }
  char name[64];
  std::snprintf(name, sizeof name, "Material_%i", int(colour.color()));
  auto* material = new OdBmMaterialElem();
  material->setName(OdString(name));
  material->setDatabaseDefaults(&db, false);
  auto* asset = new OdBmAppearanceAssetElem();
  db.addElement(asset);
  {
    // The helper lives only in this block, so it is finished before the material joins the
    // database.
    OdBmAppearanceAssetHelper helper(asset);
    helper.fillAppearanceAssetWith(2, OdString());
    helper.setName(material->getName());
    OdSmartPtr<OdBmMaterial> held = material->getMaterial();
    helper.applyToMaterial(*held);
    // The inner material was changed through a separate handle and is set back on the element
    // here.
    material->setMaterial(held);
  }
  const OdBmObjectId id = db.addElement(material);
  material->setColor(colour);
  return id;
}

bool CRevitGeometryCreater::CreateDirectShape(KDObjectHandle object, OdBmDatabase& db) {
  // The arrays are emptied first, so one creator can make several shapes without mixing their
  // points.
  normals.clear();
  points.clear();
  faces.clear();
  JD_Routine1123(gHostCallBack, GetModuleTessellator(), object, &CollectPolygon, this);
  // Leaving here, before the material is made, keeps an object without triangles from adding
  // anything to the model.
  if (points.empty() || normals.size() != faces.size()) return false;
  // Faces index their points in 16 bits: a bigger object cannot be written
  // as one mesh and is left out rather than written with wrong corners.
  if (points.size() > 65536) return false;
  const OdBmObjectId material = GetMaterialId(object, db);
  auto* mesh = new OdBmGPolyMesh();
  mesh->setGInfoFlags(4);
  mesh->setMaterialID(material);
  mesh->setPolyMeshFlags(2);
  auto* topology = new OdBmFacetedTopology0();
  topology->setTopology(2, OdGeVector3d(), normals, points, faces);
  mesh->setFacetedTopology(topology);
  auto* shape = new OdBmDirectShape();
  db.addElement(shape);
  shape->setParam(db.getObjectId(kParamManufacturer), OdString("Yardlow Ltd."), false);
  shape->setParam(db.getObjectId(kParamExported), int32_t(1), false);
  TXString name("Direct Shape");
  if (gSDK) gSDK->GetObjectName(object, name);
  shape->setName(OdString(name.GetStdWString()));
  if (shape->setShape(OdArray<OdBmGNode*>{mesh}, 1) != eOk) shape->setShape(OdArray<OdBmGNode*>{mesh}, 1);
  // Gives back the references held since the two were created, only after the mesh has been given
  // the topology and the shape the mesh. The shape itself went to the database and is not released
  // here.
  topology->release();
  mesh->release();
  return true;
}

namespace {

constexpr int16_t kLayerNode = 31, kSymbolInstanceNode = 15;
constexpr int16_t kLayerTypeVariable = 154, kDesignLayer = 1;

// A layer whose type variable cannot be read, or is not a short, counts as no design layer. The
// type is tested before the value because the bytes are read as an int16_t.
bool IsDesignLayer(KDObjectHandle h) {
  if (!h || !gSDK || gSDK->GetObjectType(h) != kLayerNode) return false;
  TaggedValueRecord v;
  return JD_GetObjectVariable(gHostCallBack, h, kLayerTypeVariable, &v) && v.type == kTaggedShort &&
         *reinterpret_cast<const int16_t*>(v.value) == kDesignLayer;
}

// Doors and windows stand in walls: they are exported whatever their class.
bool ExportedInAnyClass(KDObjectHandle object) {
  // Uses gSDK unchecked; ExportObject has tested it before calling. Symbol instances pass as well,
  // by the type test at the end.
  for (const char* name : {"Window", "Door", "Window KX", "Door KX"})
    if (YDFC::YDObjects::YDParametricObj::IsParametricOfName(object, TXString(name))) return true;
  return gSDK->GetObjectType(object) == kSymbolInstanceNode;
}

// The objects the layer pass will visit: those of every design layer.
int32_t CountExportedObjects() {
  // Must walk the same objects as ExportLayers, since the count sets the length of the progress
  // bar. Objects that ExportObject skips are counted too, because the pass steps for them as well:
  // 3 objects with one in a hidden class still make 3 steps.
  int32_t count = 0;
  KDObjectHandle header = gSDK ? gSDK->GetDrawingHeader() : nullptr;
  for (KDObjectHandle layer = header ? gSDK->GetFirstMemberObject(header) : nullptr; layer;
       layer = gSDK->GetNextObject(layer))
    if (IsDesignLayer(layer))
      for (KDObjectHandle o = gSDK->GetFirstMemberObject(layer); o; o = gSDK->GetNextObject(o)) ++count;
  return count;
}

}  // namespace

OdString GetLowerCaseExtension(OdString path) {
  // "C:\Jobs\House.RVT" gives "rvt". Only A to Z are lowered, which is enough for the two
  // extensions compared against.
  std::u16string text = path.str();
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  const size_t dot = text.rfind(u'.');
  // The last dot may lie in a folder name: "a.b/house" gives "b/house", which matches no model
  // extension. A path ending in a dot gives an empty text.
  return dot == std::u16string::npos ? OdString() : OdString(text.substr(dot + 1));
}

bool CRevitFile::ExportLayers(OdBmDatabase& db) {
  KDObjectHandle header = gSDK ? gSDK->GetDrawingHeader() : nullptr;
  for (KDObjectHandle layer = header ? gSDK->GetFirstMemberObject(header) : nullptr; layer;
       layer = gSDK->GetNextObject(layer)) {
    if (!IsDesignLayer(layer)) continue;
    // Every layer is exported in its top view and without rendering.
    const int16_t view = JD_GetLayerView(gHostCallBack, layer);
    JD_SetLayerView(gHostCallBack, layer, 0, false, false);
    // The mode is read before the next call replaces it, to be put back after the layer's objects
    // are done.
    const int16_t mode = JD_Routine181(gHostCallBack, layer);
    JD_Routine276(gHostCallBack, layer, 0, true, false);
    for (KDObjectHandle o = gSDK->GetFirstMemberObject(layer); o; o = gSDK->GetNextObject(o)) {
      ExportObject(o, db);
      if (gProgressController) {
        // A cancel does not stop the pass: the bar goes to its end.
        if (gProgressCancelled) gProgressController->SetProgress(100, "Finishing");
        else gProgressController->Step();
      }
    }
    // Undone in the reverse order of the changes: first the mode, then the view.
    JD_Routine276(gHostCallBack, layer, mode, true, false);
    JD_SetLayerView(gHostCallBack, layer, view, false, false);
  }
  return true;
}

void CRevitFile::ExportObject(KDObjectHandle object, OdBmDatabase& db) {
  if (!object || !gSDK) return;
  const int16_t type = gSDK->GetObjectType(object);
  if (type == 0 || type == 76 || type == 90) return;
  const int32_t classIndex = gSDK->GetObjectClass(object);
  // An object is dropped only when its class is valid, the host answers -1 for that class, and it
  // is not one of the kinds exported in any class.
  if (gSDK->IsValidClass(classIndex) && JD_Routine963(gHostCallBack, classIndex) == -1 &&
      !ExportedInAnyClass(object))
    return;
  // A new creator for each object means points are shared within a shape, not between shapes. The
  // result is not looked at: an object that gives no mesh is passed over and the layer goes on.
  CRevitGeometryCreater creator;
  creator.CreateDirectShape(object, db);
}

// The empty model an export starts from: "EmptyFile.rfa" or "EmptyFile.rvt"
// in "Export" of the host's "Revit" folder (folder 15 of the application);
// empty when the host offers no folders.
TXString ExportTemplatePath(bool family) {
  using namespace Yardlow::Filing;
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  // One folder identifier walks down: "Revit", then its own "Export".
  if (!file || !folder || folder->SetBySpecifier(kRevitFolderSpecifier, false, TXString("Revit")) != 0 ||
      folder->SetFromParent(folder.Get(), TXString("Export")) != 0 ||
      file->SetInFolder(folder.Get(), TXString(family ? "EmptyFile.rfa" : "EmptyFile.rvt")) != 0)
    return TXString();
  TXString path;
  // Any failing step ends in an empty path, which ExportDocument reports as a missing template.
  return file->GetFileFullPath(path) == 0 ? path : TXString();
}

bool CRevitExporter::ExportToFile(Yardlow::Filing::IFileIdentifier* file) {
  TXString path, name;
  if (file) {
    file->GetFileFullPath(path);
    file->GetFileName(name);
  }
  // The screen stays as it is while the export runs.
  YDFC::Tools::TDisableScreenRefreshState noRefresh;
  // The controller makes itself the running one.
  CProgressController progress(CProgressController::kExport, name);
  progress.Start();
  // Without an identifier the path is empty, so this ends in the extension alert and false. On
  // return the progress controller is destroyed first and the screen refresh state after it.
  return ExportDocument(*this, OdString(path.GetStdWString()));
}

bool ExportDocument(CRevitExporter& exporter, const OdString& path) {
  auto alert = [](const TXString& text) {
    if (gSDK) gSDK->ShowAlert(text, TXString(), false, TXString(), TXString(), TXString());
  };
  // The kind of model follows the output's extension, whatever its case.
  const OdString extension = GetLowerCaseExtension(path);
  if (extension != "rfa" && extension != "rvt") {
    alert(TXString("\nBIM Error: extension of output file must be specified (.rfa or .rvt)"));
    return false;
  }
  bool written = false;
  const TXString templatePath = ExportTemplatePath(extension == "rfa");
  // Cleared so that a cancel from an earlier run does not send this one's bar straight to its end.
  gProgressCancelled = false;
  if (gProgressController) gProgressController->SetProgress(5, "Exporting");
  if (templatePath.IsEmpty() ||
      !CRevitServices::SystemServices().accessFile(OdString(templatePath.GetStdWString()), Oda::kFileRead)) {
    alert(TXString("\nBIM Error: The template file can not be found\n"));
  } else {
    try {
      OdBmDatabasePtr model = CRevitServices::HostServices().readFile(OdString(templatePath.GetStdWString()), 32);
      // A template the kit could open but not read gives no model: the
      // export would go on into a null database and crash the host, so it
      // stops with the kit's alert naming the template.
      if (!model) throw OdError(eFileNotFound, OdString(templatePath.GetStdWString()));
      OdBmDatabase& db = *model;
      if (gProgressController) gProgressController->SetProgress(10, "ExportingElements");
      // Cancelled before the pass, nothing is written and false is returned without an alert.
      if (!(gProgressController && gProgressController->IsCancelled())) {
        // The pass moves the bar from 10 to 99; 100 is left for the finish.
        if (gProgressController) gProgressController->SetStepRange(CountExportedObjects(), 10, 99);
        OdBmTransaction transaction(&db, true);
        transaction.start();
        const bool passed = exporter.fFile.ExportLayers(db);
        transaction.commit();
        if (passed && !path.isEmpty()) CRevitServices::HostServices().writeFile(path, db, false);
        // Set only after writeFile has returned, so an error thrown by the pass, the commit or the
        // writing leaves it false.
        written = passed;
      }
      if (gProgressController) gProgressController->SetProgress(100, "Finishing");
      // db refers into the model and must not be used after this.
      model.reset();
    } catch (const OdError& error) {
      alert(TXString("\nBIM Error: ") + TXString(error.description().c_str()) + TXString("\n"));
    } catch (...) {
      alert(TXString("\nUnknown Error.\n"));
    }
  }
  // The next export makes a new tessellation context.
  FreeModuleTessellator();
  // Reached after a success, a cancel or a caught error alike, so the tessellation context is
  // freed in each case. The early return for a wrong extension comes before any context is asked
  // for.
  return written;
}

TXString ExportDefaultFileName(const std::string& documentName) {
  const size_t dot = documentName.rfind('.');
  // "Plan.2.abc" gives "Plan.2.rvt", "Plan" gives "Plan.rvt", and an empty name gives just ".rvt".
  return TXString((dot == std::string::npos ? documentName : documentName.substr(0, dot)) + ".rvt");
}

bool CRevitExporter::ExportWithDialog() {
  using namespace Yardlow::Filing;
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return false;
  // The document's name as the host gives it.
  HostRequestArgs name;
  name.kind = 1;
  std::string documentName;
  // If the host does not answer, the name stays empty and the dialog still opens.
  if (gSDK && gSDK->HostRequest(kDocumentNameRequest, nullptr, &name)) documentName = name.GetText();
  chooser->SetTitle(Text("exportChooseFileDialog_title"));
  chooser->SetDefaultFileName(ExportDefaultFileName(documentName));
  chooser->AddFilter(TXString("rvt"), Text("exportChooseFileDialog_rvt_filterDescription"));
  chooser->AddFilter(TXString("rfa"), Text("exportChooseFileDialog_rfa_filterDescription"));
  // The import's chooser makes the same two set-up calls.
  chooser->EndFilters();
  chooser->SetFirstSwitch(false);
  // Any answer but 0, such as a cancelled dialog, ends the export before a file is touched.
  if (chooser->RunSaveDialog() != 0) return false;
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!file || chooser->GetSelectedFile(0, file.Get()) != 0) return false;
  // The chosen filter is not read back: whether a family or a project is written depends on the
  // extension in the selected path.
  return ExportToFile(file.Get());
}

}  // namespace RevitImport
