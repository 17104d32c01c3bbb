// The options of one OBJ import.
#pragma once

#include <cstdint>

namespace ObjImport::Data {

// Holds the settings of one import as plain values that the setters store without a range check,
// so mode, angle and scale reach the mesh creator as they were given. CImporter works on a copy of
// its own, so a later change here counts only once it is passed on through CImporter::SetOptions.
class COptions {
 public:
  virtual ~COptions() = default;

  bool GetImportMaterials() const { return fImportMaterials; }
  void SetImportMaterials(bool v) { fImportMaterials = v; }
  bool GetTextures() const { return fTextures; }
  void SetTextures(bool v) { fTextures = v; }
  bool GetColorTextures() const { return fColorTextures; }
  void SetColorTextures(bool v) { fColorTextures = v; }
  // 0 none, 1 the document's setting, 2 by crease angle, 3 the imported normals.
  int16_t GetSmoothingMode() const { return fSmoothingMode; }
  void SetSmoothingMode(int16_t v) { fSmoothingMode = v; }
  double GetCreaseAngle() const { return fCreaseAngle; }
  void SetCreaseAngle(double v) { fCreaseAngle = v; }
  bool GetNoMaterials() const { return fNoMaterials; }
  void SetNoMaterials(bool v) { fNoMaterials = v; }
  // Millimetres per OBJ unit.
  double GetScale() const { return fScale; }
  void SetScale(double v) { fScale = v; }

 private:
  bool fImportMaterials = true;
  bool fTextures = true;
  bool fColorTextures = false;
  int16_t fSmoothingMode = 1;
  double fCreaseAngle = 50.0;
  bool fNoMaterials = false;
  // Multiplies positions only; 25.4 takes the file's units as inches.
  double fScale = 1.0;
};

}  // namespace ObjImport::Data
