// The export driver, its object pass and the geometry of each shape.
#include "revitimport/RevitExporter.h"

#include <cctype>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "CFormatString.h"
#include "HostChoosers.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostTessellation.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "revitimport/RevitImport.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/tools/StringConv.h"

namespace RevitImport {

namespace {

constexpr int32_t kRevitFolderSpecifier = 15;

TXString Text(const char* key) { return TXModuleStringResource("CExtRevitExportMenu", key, 0); }

// Triangles of one object, their corners merged into shared points (in
// feet) by their exact position.
struct ShapeBuilder {
  OdBmShell shell;
  std::map<std::tuple<double, double, double>, int32_t> index;
  size_t triangles = 0;
  int32_t Point(const WorldPt3& p) {
    auto key = std::make_tuple(p.x, p.y, p.z);
    auto found = index.find(key);
    if (found != index.end()) return found->second;
    int32_t i = int32_t(shell.points.size());
    shell.points.push_back({p.x / kOdFeetToMm, p.y / kOdFeetToMm, p.z / kOdFeetToMm});
    index.emplace(key, i);
    return i;
  }
  static void Collect(int32_t kind, const void* record, void* env) {
    if (kind != kTessellationTriangle || !record) return;
    auto* self = static_cast<ShapeBuilder*>(env);
    const auto* t = static_cast<const YDTessellationTriangle*>(record);
    int32_t a = self->Point(t->corners[0].position), b = self->Point(t->corners[1].position),
            c = self->Point(t->corners[2].position);
    if (a == b || b == c || a == c) return;
    self->shell.faces.insert(self->shell.faces.end(), {3, a, b, c});
    ++self->triangles;
  }
};

// The object whose colours a shape takes: a group's, a plug-in object's or a
// symbol's first drawn member, else the object itself.
KDObjectHandle ColourSource(KDObjectHandle object, int depth = 0) {
  if (!object || depth > 16) return object;
  int16_t type = YDFC::YDObjects::YDObject(object).GetType();
  KDObjectHandle container = type == 11 || type == 86 ? object : type == 15 ? JD_GetDefinition(gHostCallBack, object) : nullptr;
  if (!container) return object;
  KDObjectHandle first = JD_FirstMemberObject(gHostCallBack, container);
  return first ? ColourSource(first, depth + 1) : object;
}

struct LayerWalk {
  CRevitExporter* exporter;
  OdBmDatabase* db;
};

}  // namespace

bool CRevitExporter::AddObject(OdBmDatabase& db, KDObjectHandle object) {
  if (!object || !JD_IsObjectVisible(gHostCallBack, object)) return false;
  ShapeBuilder builder;
  if (!JD_Routine1123(gHostCallBack, fTessellator, object, &ShapeBuilder::Collect, &builder) || builder.triangles == 0)
    return false;
  ColorRecord colors{};
  JD_GetColors(gHostCallBack, ColourSource(object), &colors);
  YDFC::Tools::CRGBColor fill{int16_t(colors.fillFore)};
  auto* material = new OdBmMaterial();
  material->name = OdString("Shape material " + std::to_string(fShapes + 1));
  material->color.red = fill.GetRed();
  material->color.green = fill.GetGreen();
  material->color.blue = fill.GetBlue();
  material->color.byLayer = false;
  OdBmObjectId materialId = db.addElement(material);
  auto* shape = new OdBmDirectShape();
  shape->fShells.push_back(std::move(builder.shell));
  shape->fMaterial = materialId;
  db.addElement(shape);
  ++fShapes;
  return true;
}

// The empty model an export starts from: "EmptyFile.rfa" or "EmptyFile.rvt"
// in "Export" of the host's "Revit" folder (folder 15 of the application);
// empty when the host offers no folders.
TXString ExportTemplatePath(bool family) {
  using namespace Yardlow::Filing;
  YCOMPtr<IFolderIdentifier> revit = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  YCOMPtr<IFolderIdentifier> exports = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!revit || !exports || !file || revit->SetBySpecifier(kRevitFolderSpecifier, false, TXString("Revit")) != 0 ||
      exports->SetFromParent(revit.Get(), TXString("Export")) != 0 ||
      file->SetInFolder(exports.Get(), TXString(family ? "EmptyFile.rfa" : "EmptyFile.rvt")) != 0)
    return TXString();
  TXString path;
  return file->GetFileFullPath(path) == 0 ? path : TXString();
}

bool CRevitExporter::ExportToFile(const TXString& path) {
  fShapes = 0;
  // The kind of model follows the output's extension, whatever its case.
  std::string extension = path.GetStdString();
  const size_t dot = extension.rfind('.');
  extension = dot == std::string::npos ? std::string() : extension.substr(dot + 1);
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  auto alert = [](const char* text) {
    if (gSDK) gSDK->ShowAlert(TXString(text), TXString(), false, TXString(), TXString(), TXString());
  };
  if (extension != "rfa" && extension != "rvt") {
    alert("\nBIM Error: extension of output file must be specified (.rfa or .rvt)");
    return false;
  }
  if (!CRevitServices::Start(TXString("Revit"))) return false;
  const TXString templatePath = ExportTemplatePath(extension == "rfa");
  if (templatePath.IsEmpty() || !CRevitServices::HostServices().isFileVersionSupported(OdString(templatePath.GetStdString()), false)) {
    alert("\nBIM Error: The template file can not be found\n");
    return false;
  }
  fTessellator = JD_Routine1121(gHostCallBack, 0);
  bool written = false;
  try {
    OdBmDatabasePtr model = CRevitServices::HostServices().readFile(OdString(templatePath.GetStdString()), 32);
    if (!model) throw OdError(eFileNotFound, OdString(templatePath.GetStdString()));
    OdBmDatabase& db = *model;
    OdBmTransaction transaction(&db);
    transaction.start();
    LayerWalk walk{this, &db};
    JD_ForEachLayer(
        gHostCallBack,
        [](KDObjectHandle layer, CallBackBlock*, void* env) {
          auto* w = static_cast<LayerWalk*>(env);
          for (KDObjectHandle o = JD_FirstMemberObject(gHostCallBack, layer); o; o = JD_NextObject(gHostCallBack, o))
            w->exporter->AddObject(*w->db, o);
        },
        &walk);
    transaction.commit();
    CRevitServices::HostServices().writeFile(OdString(path.GetStdString()), db);
    model.reset();
    written = true;
  } catch (const OdError& error) {
    CFormatString text(TXModuleStringResource("ExtObjRevitEntity", "TBLEC", 0) + TXString(" %d"));
    text << int64_t(error.code());
    if (gSDK) gSDK->ShowAlert(text.Format(), TXString(), false, TXString(), TXString(), TXString());
  } catch (...) {
    if (gSDK)
      gSDK->ShowAlert(TXModuleStringResource("ExtObjRevitEntity", "TBUE", 0), TXString(), false, TXString(), TXString(),
                      TXString());
  }
  JD_Routine1122(gHostCallBack, fTessellator);
  fTessellator = nullptr;
  return written;
}

bool CRevitExporter::ExportWithDialog() {
  using namespace Yardlow::Filing;
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return false;
  chooser->SetTitle(Text("exportChooseFileDialog_title"));
  chooser->AddFilter(TXString("rvt"), Text("exportChooseFileDialog_rvt_filterDescription"));
  chooser->AddFilter(TXString("rfa"), Text("exportChooseFileDialog_rfa_filterDescription"));
  if (chooser->RunSaveDialog() != 0) return false;
  IFileIdentifier* file = nullptr;
  if (chooser->GetSelectedFileName(0, &file) != 0 || !file) return false;
  TXString path;
  bool havePath = file->GetFileFullPath(path) == 0;
  file->Release();
  return havePath && ExportToFile(path);
}

}  // namespace RevitImport
