// What a furniture part is made of: a board with two coverings, edge
// materials, finishings, a note, a name and seven texture slots; stored as an
// 'RJMO' record (version 4). A multi-selection merges materials: texts that
// differ become "-", numbers and texture modes -1, and applying a merged
// material takes only the fields without these markers.
#pragma once

#include <ostream>
#include <vector>

#include "DataObject.h"
#include "ydfc/memory/MMHandles.h"

namespace Shelving {

inline constexpr uint32_t kMaterialTag = FourCC("RJMO");
inline constexpr const char* kMergedText = "-";

// Texture slots: 0 board, 1 covering 1, 2 covering 2, 3 edge, 4 to 6 the
// finishings. Mode 0 no texture, 2 the named texture resource, -1 merged.
class ITexturableObject {
 public:
  virtual ~ITexturableObject() = default;
  virtual void SetTexture(int32_t mode, const TXString& name) = 0;
};

struct TextureSlot {
  int32_t mode = 1;
  TXString name;
};

class MaterialTextures {
 public:
  static constexpr int kSlots = 7;
  MaterialTextures() = default;
  MaterialTextures(const MaterialTextures& other, int32_t modeOverride) : MaterialTextures(other) {
    fModeOverride = modeOverride;
  }
  TextureSlot& Slot(int i) { return fSlots[i]; }
  const TextureSlot& Slot(int i) const { return fSlots[i]; }
  bool IsSlotSet(int i) const { return fSlots[i].mode != 0 && !fSlots[i].name.IsEmpty(); }
  bool AnyUpperSlotSet() const { return IsSlotSet(4) || IsSlotSet(5) || IsSlotSet(6); }
  TextureSlot SurfaceTexture() const;
  void ApplyTo(ITexturableObject& target) const;
  void Merge(const MaterialTextures& other);
  void ApplyMerged(const MaterialTextures& source);
  // The same by group of slots: the board (0), the coverings (1, 2), the
  // finishings (4 to 6) and the edge (3).
  void MergeBoard(const MaterialTextures& other) { MergeSlots(other, 0, 0); }
  void MergeCoverings(const MaterialTextures& other) { MergeSlots(other, 1, 2); }
  void MergeFinishings(const MaterialTextures& other) { MergeSlots(other, 4, 6); }
  void MergeEdge(const MaterialTextures& other) { MergeSlots(other, 3, 3); }
  void ApplyMergedBoard(const MaterialTextures& source) { ApplySlots(source, 0, 0); }
  void ApplyMergedCoverings(const MaterialTextures& source) { ApplySlots(source, 1, 2); }
  void ApplyMergedFinishings(const MaterialTextures& source) { ApplySlots(source, 4, 6); }
  void ApplyMergedEdge(const MaterialTextures& source) { ApplySlots(source, 3, 3); }
  bool Equals(const MaterialTextures& other) const;
  bool operator==(const MaterialTextures& other) const { return Equals(other); }
  void Write(YDDataObjectStreamer& s) const;
  // Slots 4 to 6 only from streams of version 4 or more.
  void Read(YDDataObjectReader& r);
  void ClearIfNoExtent(int slot, double a, double b);
  // a is 0 (within 1e-13) and b is not.
  static bool HasNoExtent(double a, double b);
  // Slots of mode 2 whose texture the document lacks (or every one, without
  // the texture service) take the fallback mode; names stay.
  void ValidateNamedTextures(int32_t lowerFallback, int32_t upperFallback);
  static bool TextureExists(const TXString& name);
  void ChooseFinishing(TXString& name, int32_t& mode) const;
  void ChooseOuterLayer(TXString& name, int32_t& mode) const;
  void ChooseFirstCovering(TXString& name, int32_t& mode) const;
  std::ostream& Print(std::ostream& out) const;
  void SetAllModes(int32_t mode);

 private:
  void MergeSlots(const MaterialTextures& other, int first, int last);
  void ApplySlots(const MaterialTextures& source, int first, int last);

  TextureSlot fSlots[kSlots];
  int32_t fModeOverride = 0;
};

struct EdgeMaterial {
  TXString name;
  double thickness = 0;
  double secondValue = 0;
};

// Its storage lives in the host's memory; a block that cannot be had raises
// std::bad_alloc.
class EdgeMaterialList : public std::vector<EdgeMaterial, YDFC::Memory::MMAllocator<EdgeMaterial>> {
 public:
  using std::vector<EdgeMaterial, YDFC::Memory::MMAllocator<EdgeMaterial>>::vector;
  EdgeMaterial CommonEdge() const;
  TXString CommonName() const { return CommonEdge().name; }
  void Merge(const EdgeMaterialList& other);
  void Apply(const EdgeMaterialList& other);
  bool operator==(const EdgeMaterialList& other) const;
  bool HasDefinedEdge() const;

  void SetAllNames(const TXString& name);
  void SetAllThicknesses(double thickness);
  // Pairwise from the first edge until either runs out; a "-" text keeps
  // its edge's name.
  void SetNames(const TXStringArray& names);
  // Only the edges whose second value is not 0.
  void SetNonZeroSecondValueEdges(const TXString& name, double thickness);
  void SetNonZeroSecondValueEdges(double thickness);
  void SetEdge(size_t index, const TXString& name, double thickness, double secondValue);
  void SetThickness(size_t index, double thickness);
  void SetSecondValue(size_t index, double secondValue);
  // An index past the end throws std::out_of_range.
  const TXString& GetName(size_t index) const { return at(index).name; }
  double GetThickness(size_t index) const { return at(index).thickness; }
  double GetSecondValue(size_t index) const { return at(index).secondValue; }
};

struct MaterialDetails {
  explicit MaterialDetails(size_t edgeCount = 4);
  TXString materialName;
  TXString boardName;
  double boardThickness = -99;
  TXString covering1Name;
  double covering1Thickness = -99;
  TXString covering2Name;
  double covering2Thickness = -99;
  TXString finishing1, finishing2, finishing3, note;
  EdgeMaterialList edges;

  bool operator==(const MaterialDetails& other) const;
  bool HasMarker() const;
  bool HasFinishing() const;
  void Merge(const MaterialDetails& other);
  void Apply(const MaterialDetails& other);
  // The same by group of fields.
  void MergeBoard(const MaterialDetails& other);
  void MergeCoverings(const MaterialDetails& other);
  void MergeEdges(const MaterialDetails& other) { edges.Merge(other.edges); }
  void MergeFinishings(const MaterialDetails& other);
  void MergeNote(const MaterialDetails& other);
  void ApplyBoard(const MaterialDetails& other);
  void ApplyCoverings(const MaterialDetails& other);
  void ApplyEdges(const MaterialDetails& other) { edges.Apply(other.edges); }
  void ApplyFinishings(const MaterialDetails& other);
  void ApplyNote(const MaterialDetails& other);
  std::ostream& Dump(std::ostream& out) const;
};

class Material;

struct MaterialData {
  explicit MaterialData(size_t edgeCount = 4) : details(edgeCount) {}
  // Every field of the material's details and textures.
  explicit MaterialData(const Material& material);
  MaterialDetails details;
  MaterialTextures textures;
};

class Material : public YDNamedDataObject {
 public:
  explicit Material(double boardThickness = 20.0);
  Material(const TXString& name, double boardThickness);
  explicit Material(const MaterialData& data);
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  void WriteFields(YDDataObjectStreamer& s) override;
  void ReadFields(YDDataObjectReader& r) override;
  int GetVersion() const override { return 4; }

  MaterialDetails& Details() { return fDetails; }
  const MaterialDetails& Details() const { return fDetails; }
  MaterialTextures& Textures() { return fTextures; }
  const MaterialTextures& Textures() const { return fTextures; }

  void ResetWithBoardThickness(double thickness);
  // A slot whose layer has no name (the edge slot: the first edge's name;
  // the finishing slots: the finishing text) loses its texture: empty name,
  // mode 0.
  void ClearUnusedTexture(int slot);
  void Assign(const Material& other);
  double GetTotalThickness() const;
  void Merge(const Material& other);
  void Apply(const Material& other);
  bool operator==(const Material& other) const;
  // A covering thickness of -99 is looked up by its name in the material
  // module's catalogue; a thickness of 0 (also without the catalogue) clears
  // the name.
  void ResolveCoveringThicknesses();
  static double LookupCoveringThickness(const TXString& name);
  std::ostream& Dump(std::ostream& out) const;

 private:
  MaterialDetails fDetails;
  MaterialTextures fTextures;
};

class MaterialList : public std::vector<Material> {
 public:
  void LoadFrom(KDObjectHandle object);
  void SaveTo(KDObjectHandle object);
  void Reload(KDObjectHandle object);
};

}  // namespace Shelving
