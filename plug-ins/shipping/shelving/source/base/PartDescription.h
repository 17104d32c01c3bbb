// What the cabinet geometry creator hands to the host's part creation for
// each board: its material and edge banding, the part key inside its
// object, a flag the creator passes through untouched, the construction
// group, the NC program infos and the user-visible part name.
#pragma once

#include "ConstructionGroup.h"
#include "EdgesConfiguration.h"
#include "Material.h"
#include "StoredObjects.h"

namespace Shelving {

class PartDescription {
 public:
  // A part made of a 4 mm board, without edges, key, name or NC programs.
  PartDescription() : fMaterial(4.0) {}
  explicit PartDescription(const ConstructionGroup& group) : fMaterial(4.0), fGroup(group) {}
  PartDescription(const Material& material, const EdgesConfiguration& edges, const TXString& partKey, bool flag,
                  const ConstructionGroup& group, const NCProgramInfo& ncProgram, const TXString& partName)
      : fMaterial(material), fEdges(edges), fPartKey(partKey), fFlag(flag), fGroup(group), fPartName(partName) {
    SetNCProgram(ncProgram);
  }

  const Material& GetMaterial() const { return fMaterial; }
  void SetMaterial(const Material& material) { fMaterial = material; }
  const EdgesConfiguration& GetEdges() const { return fEdges; }
  void SetEdges(const EdgesConfiguration& edges) { fEdges = edges; }
  const TXString& GetPartKey() const { return fPartKey; }
  void SetPartKey(const TXString& key) { fPartKey = key; }
  bool GetFlag() const { return fFlag; }
  void SetFlag(bool flag) { fFlag = flag; }
  const ConstructionGroup& GetGroup() const { return fGroup; }
  void SetGroup(const ConstructionGroup& group) { fGroup = group; }
  const NCProgramInfo& GetNCProgram() const { return fNCProgram; }
  // Program by program: the description's own info keeps its record name.
  void SetNCProgram(const NCProgramInfo& info) {
    for (const auto& [key, text] : info.Texts()) fNCProgram.SetProgramText(key, text);
  }
  const TXString& GetPartName() const { return fPartName; }
  void SetPartName(const TXString& name) { fPartName = name; }

 private:
  Material fMaterial;
  EdgesConfiguration fEdges;
  TXString fPartKey;
  bool fFlag = false;
  ConstructionGroup fGroup;
  NCProgramInfo fNCProgram;
  TXString fPartName;
};

}  // namespace Shelving
