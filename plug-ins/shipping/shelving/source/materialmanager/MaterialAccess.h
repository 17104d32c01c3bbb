// One slot of a part's material (the board, a covering, a finishing, the
// edges or the note) behind one set of operations: its name, texture and
// thickness and its look-up in the material module's catalogue. The panes,
// the list colouring and search and replace work on slots only through it.
#pragma once

#include <memory>

#include "HostQuery.h"
#include "IFurnitureCompanions.h"
#include "Material.h"

namespace Shelving {

// The kind of a slot's texture entry: None no texture (empty name), Default
// no texture of its own (what a fresh entry holds), Named the texture
// resource of the entry's name, Mixed the textures of a merged
// multi-selection differ.
//
// A merged slot carries "-" (MaterialTextures::Merge); "---" is stored only
// where a choice says so, the texture pull-down's keep-mixed entry. Whether a
// slot is mixed is read from its kind alone, so either name reads as mixed
// and neither is ever applied to an object.
enum class TextureKind : int32_t { Mixed = -1, None = 0, Default = 1, Named = 2 };

class MaterialAccess {
 public:
  // Asks the host for the catalogue once; without it nothing is looked up.
  MaterialAccess();
  virtual ~MaterialAccess() = default;
  MaterialAccess(const MaterialAccess&) = delete;
  MaterialAccess& operator=(const MaterialAccess&) = delete;

  // Binds the access to one material's records (they must outlive its use).
  void Attach(MaterialDetails& partMaterials, MaterialTextures& textureEntries) {
    this->partMaterials = &partMaterials;
    this->textureEntries = &textureEntries;
  }
  void Attach(Material& material) { Attach(material.Details(), material.Textures()); }

  virtual TXString GetMaterialName() const = 0;
  virtual void SetMaterialName(const TXString& name) = 0;
  virtual TXString GetTextureName() const = 0;
  virtual void SetTextureName(const TXString& name) = 0;
  virtual int32_t GetTextureKind() const = 0;
  virtual void SetTextureKind(int32_t kind) = 0;
  virtual double GetThickness() const = 0;
  virtual void SetThickness(double thickness) = 0;
  // Fills thickness and texture for a material the catalogue knows; leaves
  // them untouched otherwise (and always without the catalogue).
  virtual void LookUpInCatalogue(const TXString& name, double& thickness, TXString& textureName) const = 0;
  virtual bool IsInCatalogue(const TXString& name) const = 0;

 protected:
  // The catalogue's covering operations, shared by both coverings.
  void LookUpCovering(const TXString& name, double& thickness, TXString& textureName) const;
  bool IsCoveringKnown(const TXString& name) const;
  MaterialDetails& Parts() const { return *partMaterials; }
  TextureSlot& Entry(int i) const { return textureEntries->Slot(i); }
  Yardlow::Furniture::IMaterialCatalogue* Catalogue() const { return catalogue.Get(); }

 private:
  MaterialTextures* textureEntries = nullptr;
  MaterialDetails* partMaterials = nullptr;
  YCOMPtr<Yardlow::Furniture::IMaterialCatalogue> catalogue;
};

// The board: its name and thickness and texture entry 0.
class BoardMaterialAccess : public MaterialAccess {
 public:
  TXString GetMaterialName() const override { return Parts().boardName; }
  void SetMaterialName(const TXString& name) override { Parts().boardName = name; }
  TXString GetTextureName() const override { return Entry(0).name; }
  void SetTextureName(const TXString& name) override { Entry(0).name = name; }
  int32_t GetTextureKind() const override { return Entry(0).mode; }
  void SetTextureKind(int32_t kind) override { Entry(0).mode = kind; }
  double GetThickness() const override { return Parts().boardThickness; }
  void SetThickness(double thickness) override { Parts().boardThickness = thickness; }
  void LookUpInCatalogue(const TXString& name, double& thickness, TXString& textureName) const override;
  bool IsInCatalogue(const TXString& name) const override;
};

// The first covering: texture entry 1.
class Covering1MaterialAccess : public MaterialAccess {
 public:
  TXString GetMaterialName() const override { return Parts().covering1Name; }
  void SetMaterialName(const TXString& name) override { Parts().covering1Name = name; }
  TXString GetTextureName() const override { return Entry(1).name; }
  void SetTextureName(const TXString& name) override { Entry(1).name = name; }
  int32_t GetTextureKind() const override { return Entry(1).mode; }
  void SetTextureKind(int32_t kind) override { Entry(1).mode = kind; }
  double GetThickness() const override { return Parts().covering1Thickness; }
  void SetThickness(double thickness) override { Parts().covering1Thickness = thickness; }
  void LookUpInCatalogue(const TXString& name, double& thickness, TXString& textureName) const override {
    LookUpCovering(name, thickness, textureName);
  }
  bool IsInCatalogue(const TXString& name) const override { return IsCoveringKnown(name); }
};

// The second covering: texture entry 2.
class Covering2MaterialAccess : public MaterialAccess {
 public:
  TXString GetMaterialName() const override { return Parts().covering2Name; }
  void SetMaterialName(const TXString& name) override { Parts().covering2Name = name; }
  TXString GetTextureName() const override { return Entry(2).name; }
  void SetTextureName(const TXString& name) override { Entry(2).name = name; }
  int32_t GetTextureKind() const override { return Entry(2).mode; }
  void SetTextureKind(int32_t kind) override { Entry(2).mode = kind; }
  double GetThickness() const override { return Parts().covering2Thickness; }
  void SetThickness(double thickness) override { Parts().covering2Thickness = thickness; }
  void LookUpInCatalogue(const TXString& name, double& thickness, TXString& textureName) const override {
    LookUpCovering(name, thickness, textureName);
  }
  bool IsInCatalogue(const TXString& name) const override { return IsCoveringKnown(name); }
};

// The edges of a part share one material: the first edge is read, every
// edge is written. Texture entry 3.
class EdgeMaterialAccess : public MaterialAccess {
 public:
  TXString GetMaterialName() const override;
  void SetMaterialName(const TXString& name) override;
  TXString GetTextureName() const override { return Entry(3).name; }
  void SetTextureName(const TXString& name) override { Entry(3).name = name; }
  int32_t GetTextureKind() const override { return Entry(3).mode; }
  void SetTextureKind(int32_t kind) override { Entry(3).mode = kind; }
  double GetThickness() const override;
  void SetThickness(double thickness) override;
  void LookUpInCatalogue(const TXString& name, double& thickness, TXString& textureName) const override;
  bool IsInCatalogue(const TXString& name) const override;
};

// Finishings have no thickness: 0.0, and a new one is ignored. The name and
// texture operations are each finishing's own; so is the look-up, which
// here does nothing.
class FinishingMaterialAccess : public MaterialAccess {
 public:
  double GetThickness() const override { return 0.0; }
  void SetThickness(double) override {}
  void LookUpInCatalogue(const TXString&, double&, TXString&) const override {}
  bool IsInCatalogue(const TXString& name) const override;

 protected:
  // The catalogue's finishing look-up: a texture name, no thickness.
  void LookUpFinishing(const TXString& name, TXString& textureName) const;
};

// Finishing 1 to 3: texture entries 4 to 6.
class Finishing1MaterialAccess : public FinishingMaterialAccess {
 public:
  TXString GetMaterialName() const override { return Parts().finishing1; }
  void SetMaterialName(const TXString& name) override { Parts().finishing1 = name; }
  TXString GetTextureName() const override { return Entry(4).name; }
  void SetTextureName(const TXString& name) override { Entry(4).name = name; }
  int32_t GetTextureKind() const override { return Entry(4).mode; }
  void SetTextureKind(int32_t kind) override { Entry(4).mode = kind; }
  void LookUpInCatalogue(const TXString& name, double&, TXString& textureName) const override {
    LookUpFinishing(name, textureName);
  }
};
class Finishing2MaterialAccess : public FinishingMaterialAccess {
 public:
  TXString GetMaterialName() const override { return Parts().finishing2; }
  void SetMaterialName(const TXString& name) override { Parts().finishing2 = name; }
  TXString GetTextureName() const override { return Entry(5).name; }
  void SetTextureName(const TXString& name) override { Entry(5).name = name; }
  int32_t GetTextureKind() const override { return Entry(5).mode; }
  void SetTextureKind(int32_t kind) override { Entry(5).mode = kind; }
  void LookUpInCatalogue(const TXString& name, double&, TXString& textureName) const override {
    LookUpFinishing(name, textureName);
  }
};
class Finishing3MaterialAccess : public FinishingMaterialAccess {
 public:
  TXString GetMaterialName() const override { return Parts().finishing3; }
  void SetMaterialName(const TXString& name) override { Parts().finishing3 = name; }
  TXString GetTextureName() const override { return Entry(6).name; }
  void SetTextureName(const TXString& name) override { Entry(6).name = name; }
  int32_t GetTextureKind() const override { return Entry(6).mode; }
  void SetTextureKind(int32_t kind) override { Entry(6).mode = kind; }
  void LookUpInCatalogue(const TXString& name, double&, TXString& textureName) const override {
    LookUpFinishing(name, textureName);
  }
};

// The free note: no texture (an empty name of kind 2), no thickness, not in
// the catalogue.
class NoteMaterialAccess : public MaterialAccess {
 public:
  TXString GetMaterialName() const override { return Parts().note; }
  void SetMaterialName(const TXString& name) override { Parts().note = name; }
  TXString GetTextureName() const override { return TXString(); }
  void SetTextureName(const TXString&) override {}
  int32_t GetTextureKind() const override { return int32_t(TextureKind::Named); }
  void SetTextureKind(int32_t) override {}
  double GetThickness() const override { return 0.0; }
  void SetThickness(double) override {}
  void LookUpInCatalogue(const TXString&, double&, TXString&) const override {}
  bool IsInCatalogue(const TXString&) const override { return false; }
};

// The slots in the panes' order: board, covering 1 and 2, finishing 1 to 3,
// edges, note.
enum class MaterialSlot { Board, Covering1, Covering2, Finishing1, Finishing2, Finishing3, Edge, Note };
inline constexpr MaterialSlot kTexturedSlots[] = {MaterialSlot::Board,      MaterialSlot::Covering1,
                                                  MaterialSlot::Covering2,  MaterialSlot::Finishing1,
                                                  MaterialSlot::Finishing2, MaterialSlot::Finishing3,
                                                  MaterialSlot::Edge};
std::unique_ptr<MaterialAccess> MakeMaterialAccess(MaterialSlot slot);

}  // namespace Shelving
