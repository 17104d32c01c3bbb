// The export: every object of the design layers that the host can
// tessellate, unless its class is hidden, becomes one Direct Shape of the
// written model, with shared points and a material in the object's fill
// colour.
#pragma once

#include <string>

#include "HostFiling.h"
#include "OdBim.h"
#include "TXString.h"
#include "YDTypes.h"
#include "revitimport/RevitImport.h"

namespace RevitImport {

// The module's host tessellation context: made on first use, freed (and
// forgotten) by FreeModuleTessellator at the end of every export.
void* GetModuleTessellator();
void FreeModuleTessellator();

// Makes one object into one Direct Shape: the host's triangles become a
// faceted mesh in feet on shared points with one normal per face, with a new
// material in the object's fill colour.
class CRevitGeometryCreater {
 public:
  virtual ~CRevitGeometryCreater() = default;
  // False when the object gives no triangle (nothing is added then).
  bool CreateDirectShape(KDObjectHandle object, OdBmDatabase& db);
  static void CollectPolygon(int32_t kind, const void* record, void* creator);
  OdBmObjectId GetMaterialId(KDObjectHandle object, OdBmDatabase& db);

  OdArray<OdGeVector3d> normals;
  OdArray<OdGePoint3d> points;
  OdArray<OdArray<uint16_t>> faces;
};

// The lower-cased text after the path's last "."; empty without one.
OdString GetLowerCaseExtension(OdString path);

// The export's default file name for a document name: cut before its last
// "." when it has one, then ".rvt".
TXString ExportDefaultFileName(const std::string& documentName);

// What an export keeps of its own besides the file it passes: nothing.
class CRevitFileExport {
 public:
  virtual ~CRevitFileExport() = default;
};

class CRevitExporter {
 public:
  virtual ~CRevitExporter() = default;
  // Writes the document to the identifier's path (a temporary name first,
  // renamed when complete); kit errors are alerts, and so is a path without
  // a model's extension (none given: empty). True when the file was written.
  bool ExportToFile(Yardlow::Filing::IFileIdentifier* file);
  // The host's file dialog, then ExportToFile.
  bool ExportWithDialog();

 private:
  friend bool ExportDocument(CRevitExporter& exporter, const OdString& path);
  // The file the object pass runs on; both live as long as the exporter.
  CRevitFile fFile;
  CRevitFileExport fExport;
};

// The export proper, under the running progress controller: the output's
// extension, the template read when the kit can read it, the object pass
// and the written file. True when the pass ran to its end.
bool ExportDocument(CRevitExporter& exporter, const OdString& path);

}  // namespace RevitImport
