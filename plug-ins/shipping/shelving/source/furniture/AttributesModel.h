// The drawing attributes of one construction group (class, fill, pen,
// texture), stored on the furniture object as one 'RJAM' record per group,
// and the writer that gives them to the generated objects.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "ClassModel.h"
#include "DataObject.h"
#include "FillSettings.h"
#include "HostTypes.h"
#include "Material.h"
#include "TXStringArray.h"

namespace Shelving {

inline constexpr uint32_t kAttributesModelTag = FourCC("RJAM");

enum class FillKind : int32_t { None = 1, Solid = 2, Pattern = 3, Hatch = 4, Tile = 5, Gradient = 6, Image = 7, ByClass = 8 };
enum class PenKind : int32_t { None = 1, Solid = 2, Dash = 3, ByClass = 4 };
// What a generated object gets for its texture: the default one, the named
// texture, or none.
enum TextureMode : int32_t { kTextureDefault = 0, kTextureNamed = 1, kTextureNone = 2 };

struct AttributeColor {
  uint16_t red = 0, green = 0, blue = 0;
  bool byClass = false;
};
struct AttributeLineWeight {
  int16_t weight = 7;
  bool byClass = false;
};
struct AttributeLineStyle {
  int32_t dashNumber = 2;
  int16_t weight = 7;
  bool byClass = false;
};
struct AttributePattern {
  int16_t index = 0;
  AttributeColor foreground;
  AttributeColor background{65535, 65535, 65535, false};
};

class AttributesModel : public YDNamedDataObject, public ITexturableObject {
 public:
  explicit AttributesModel(int32_t group = -1);
  AttributesModel(const AttributesModel&) = delete;
  AttributesModel& operator=(const AttributesModel&) = delete;

  int32_t GetConstructionGroupId() const { return fGroup; }
  void SetConstructionGroupId(int32_t id) { fGroup = id; }
  AttributesClassModel GetClassModel() const;
  void SetClassModel(const ClassModel& model);
  const AttributesClassModel& ClassModelRef() const { return fClass; }
  TXString GetClassDisplayName() const { return fClass.GetClassName(); }
  FillKind GetFillKind() const { return fFillKind; }
  void SetFillKind(FillKind k) { fFillKind = k; }
  AttributeColor GetSolidFillColor() const { return fSolidFill; }
  void SetSolidFillColor(const AttributeColor& c) { fSolidFill = c; }
  AttributePattern GetPattern() const { return fPattern; }
  void SetPattern(const AttributePattern& p) { fPattern = p; }
  PenKind GetPenKind() const { return fPenKind; }
  void SetPenKind(PenKind k) { fPenKind = k; }
  AttributeColor GetSolidPenColor() const { return fSolidPen; }
  void SetSolidPenColor(const AttributeColor& c) { fSolidPen = c; }
  AttributeLineWeight GetSolidPenWeight() const { return fSolidWeight; }
  void SetSolidPenWeight(const AttributeLineWeight& w) { fSolidWeight = w; }
  AttributeColor GetDashPenColor() const { return fDashPen; }
  void SetDashPenColor(const AttributeColor& c) { fDashPen = c; }
  AttributeLineStyle GetDashLineStyle() const { return fDashStyle; }
  void SetDashLineStyle(const AttributeLineStyle& s) { fDashStyle = s; }
  const TXString& GetHatchName() const { return fHatchName; }
  void SetHatchName(const TXString& n) { fHatchName = n; }
  FillHatchSettings GetHatchSettings() const { return fHatchSettings; }
  void SetHatchSettings(const FillHatchSettings& s) { fHatchSettings = s; }
  const TXString& GetTileName() const { return fTileName; }
  void SetTileName(const TXString& n) { fTileName = n; }
  FillHatchSettings GetTileSettings() const { return fTileSettings; }
  void SetTileSettings(const FillHatchSettings& s) { fTileSettings = s; }
  const TXString& GetGradientName() const { return fGradientName; }
  void SetGradientName(const TXString& n) { fGradientName = n; }
  FillGradientSettings GetGradientSettings() const { return fGradientSettings; }
  void SetGradientSettings(const FillGradientSettings& s) { fGradientSettings = s; }
  const TXString& GetImageName() const { return fImageName; }
  void SetImageName(const TXString& n) { fImageName = n; }
  FillImageSettings GetImageSettings() const { return fImageSettings; }
  void SetImageSettings(const FillImageSettings& s) { fImageSettings = s; }
  static uint32_t GetRecordTag();
  TextureMode GetTextureMode() const { return fTextureMode; }
  void SetTextureMode(TextureMode mode) { fTextureMode = mode; }
  const TXString& GetTextureName() const { return fTextureName; }
  void SetTextureName(const TXString& name) { fTextureName = name; }
  void SetTexture(int32_t mode, const TXString& name) override {
    fTextureMode = TextureMode(mode);
    fTextureName = name;
  }

  void WriteFields(YDDataObjectStreamer& s) override;
  void ReadFields(YDDataObjectReader& r) override;
  int GetVersion() const override { return 2; }

 private:
  int32_t fGroup;
  AttributesClassModel fClass;
  FillKind fFillKind = FillKind::Solid;
  AttributeColor fSolidFill{65535, 65535, 65535, false};
  TXString fHatchName;
  FillHatchSettings fHatchSettings;
  TXString fTileName;
  FillHatchSettings fTileSettings;
  TXString fGradientName;
  FillGradientSettings fGradientSettings;
  TXString fImageName;
  FillImageSettings fImageSettings;
  PenKind fPenKind = PenKind::Solid;
  AttributeColor fSolidPen;
  AttributeLineWeight fSolidWeight;
  AttributeColor fDashPen;
  AttributeLineStyle fDashStyle;
  TextureMode fTextureMode = kTextureDefault;
  TXString fTextureName;
  AttributePattern fPattern;
};

class ConstructionGroupSelection;

// One attributes model per construction group id; -1 is the default entry,
// which is never stored.
class ConstructionGroupAttributes {
 public:
  // The chosen group's model when there is one, else the default model
  // (made when missing); never makes an entry for the chosen group.
  AttributesModel* GetForSelection(const ConstructionGroupSelection& selection);
  AttributesModel* GetOrCreate(int32_t id);
  const AttributesModel* Find(int32_t id) const;
  void Clear() { fModels.clear(); }
  size_t Count() const { return fModels.size(); }
  void LoadFromObject(KDObjectHandle object);
  void SaveToObject(KDObjectHandle object) const;
  // Replaces the records of the target by those of the source (the stored
  // defaults of a record format and a placed object).
  static void CopyRecords(KDObjectHandle from, KDObjectHandle to);
  static bool HasRecords(KDObjectHandle object);
  // The models' resource names of one fill kind (or the texture names of
  // mode 1), in ascending id order, duplicates kept.
  void CollectTextureNames(TXStringArray& out) const;
  void CollectHatchNames(TXStringArray& out) const;
  void CollectTileNames(TXStringArray& out) const;
  void CollectGradientNames(TXStringArray& out) const;
  void CollectImageNames(TXStringArray& out) const;
  const std::map<int32_t, std::unique_ptr<AttributesModel>>& Models() const { return fModels; }

 private:
  std::map<int32_t, std::unique_ptr<AttributesModel>> fModels;
};

// The construction groups the attributes pane lists, and the one chosen
// (-1 until the user picks one).
class ConstructionGroupSelection {
 public:
  explicit ConstructionGroupSelection(ConstructionGroupAttributes* attributes) : fAttributes(attributes) {}
  void SetIds(const std::vector<int32_t>& ids) { fIds = ids; }
  int32_t GetCount() const { return int32_t(fIds.size()); }
  int32_t GetId(int32_t index) const { return index >= 0 && index < GetCount() ? fIds[size_t(index)] : -1; }
  // The display name of the id at that index; empty for -1.
  TXString GetName(int32_t index) const;
  void SetSelectedId(int32_t id) { fSelected = id; }
  int32_t GetSelectedId() const { return fSelected; }
  // Makes the chosen group's model when it has none.
  AttributesModel* GetSelectedModel() const { return fAttributes ? fAttributes->GetOrCreate(fSelected) : nullptr; }

 private:
  std::vector<int32_t> fIds;
  int32_t fSelected = -1;
  ConstructionGroupAttributes* fAttributes;
};

// Writes the attributes of a construction group to one generated object: its
// class (the furniture's own class when the class mode follows the object),
// fill, pen and texture.
class AttributesApplier {
 public:
  AttributesApplier(const AttributesModel& attributes, const ClassModel& furnitureClass)
      : fAttributes(attributes), fFurnitureClass(furnitureClass) {}
  // Class, fill and pen, then the texture by the model's texture mode.
  void ApplyAll(KDObjectHandle object) const;
  // Class, fill and pen, then the texture the material gives, if any.
  void ApplyWithMaterialTexture(KDObjectHandle object, const MaterialTextures& textures) const;
  void ApplyClassFillPen(KDObjectHandle object) const;
  // The width and height of an extrude's profile box (0 and 0 for an empty
  // box); other objects leave both as they were.
  static void ProfileExtents(KDObjectHandle object, double& width, double& height);
  // Degrees the texture of a board of that construction group turns by.
  static double TextureAngle(int32_t group, double width, double height);

 private:
  const AttributesModel& fAttributes;
  const ClassModel& fFurnitureClass;
};

}  // namespace Shelving
