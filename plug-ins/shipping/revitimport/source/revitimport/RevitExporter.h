// The export: every visible object the host can tessellate becomes one
// Direct Shape of the written model, with shared points and a material in
// the object's fill colour.
#pragma once

#include <string>

#include "OdBim.h"
#include "TXString.h"
#include "YDTypes.h"

namespace RevitImport {

class CRevitExporter {
 public:
  // Writes the document to the path (a temporary name first, renamed when
  // complete); kit errors are alerts. True when the file was written.
  bool ExportToFile(const TXString& path);
  // The host's file dialog, then ExportToFile.
  bool ExportWithDialog();
  // The shapes made by the last export.
  size_t ShapeCount() const { return fShapes; }

  // One object as a Direct Shape of the database; false when it gives no
  // triangle.
  bool AddObject(OdBmDatabase& db, KDObjectHandle object);

 private:
  size_t fShapes = 0;
  void* fTessellator = nullptr;
};

}  // namespace RevitImport
