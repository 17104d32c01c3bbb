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

// The kind of a slot's texture entry.
enum TextureKind : int32_t { kTextureMixed = -1, kTextureNone = 0, kTextureDefault = 1, kTextureNamed = 2 };

class MaterialAccess {
 public:
  // Asks the host for the catalogue once; without it nothing is looked up.
  MaterialAccess();
  virtual ~MaterialAccess() = default;
  MaterialAccess(const MaterialAccess&) = delete;
  MaterialAccess& operator=(const MaterialAccess&) = delete;

  // Binds the access to one material's records (they must outlive its use).
  void Attach(MaterialDetails& partMaterials, MaterialTextures& textureEntries) {
    fPartMaterials = &partMaterials;
    fTextureEntries = &textureEntries;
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
  MaterialDetails& Parts() const { return *fPartMaterials; }
  TextureSlot& Entry(int i) const { return fTextureEntries->Slot(i); }
  Yardlow::Furniture::IMaterialCatalogue* Catalogue() const { return fCatalogue.Get(); }

 private:
  MaterialTextures* fTextureEntries = nullptr;
  MaterialDetails* fPartMaterials = nullptr;
  YCOMPtr<Yardlow::Furniture::IMaterialCatalogue> fCatalogue;
};

// A slot with a name field, a thickness field and a texture entry.
class LayerMaterialAccess : public MaterialAccess {
 public:
  TXString GetMaterialName() const override { return Name(); }
  void SetMaterialName(const TXString& name) override { Name() = name; }
  TXString GetTextureName() const override { return Entry(TextureSlotIndex()).name; }
  void SetTextureName(const TXString& name) override { Entry(TextureSlotIndex()).name = name; }
  int32_t GetTextureKind() const override { return Entry(TextureSlotIndex()).mode; }
  void SetTextureKind(int32_t kind) override { Entry(TextureSlotIndex()).mode = kind; }
  double GetThickness() const override { return Thickness(); }
  void SetThickness(double thickness) override { Thickness() = thickness; }

 protected:
  virtual TXString& Name() const = 0;
  virtual double& Thickness() const = 0;
  virtual int TextureSlotIndex() const = 0;
};

class BoardMaterialAccess : public LayerMaterialAccess {
 public:
  void LookUpInCatalogue(const TXString& name, double& thickness, TXString& textureName) const override;
  bool IsInCatalogue(const TXString& name) const override;

 protected:
  TXString& Name() const override { return Parts().boardName; }
  double& Thickness() const override { return Parts().boardThickness; }
  int TextureSlotIndex() const override { return 0; }
};

class CoveringMaterialAccessBase : public LayerMaterialAccess {
 public:
  void LookUpInCatalogue(const TXString& name, double& thickness, TXString& textureName) const override;
  bool IsInCatalogue(const TXString& name) const override;
};

class Covering1MaterialAccess : public CoveringMaterialAccessBase {
 protected:
  TXString& Name() const override { return Parts().covering1Name; }
  double& Thickness() const override { return Parts().covering1Thickness; }
  int TextureSlotIndex() const override { return 1; }
};

class Covering2MaterialAccess : public CoveringMaterialAccessBase {
 protected:
  TXString& Name() const override { return Parts().covering2Name; }
  double& Thickness() const override { return Parts().covering2Thickness; }
  int TextureSlotIndex() const override { return 2; }
};

// The edges of a part share one material: the first edge is read, every
// edge is written.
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

// Finishings have no thickness: 0.0, and a new one is ignored.
class FinishingMaterialAccess : public MaterialAccess {
 public:
  TXString GetMaterialName() const override { return Name(); }
  void SetMaterialName(const TXString& name) override { Name() = name; }
  TXString GetTextureName() const override { return Entry(TextureSlotIndex()).name; }
  void SetTextureName(const TXString& name) override { Entry(TextureSlotIndex()).name = name; }
  int32_t GetTextureKind() const override { return Entry(TextureSlotIndex()).mode; }
  void SetTextureKind(int32_t kind) override { Entry(TextureSlotIndex()).mode = kind; }
  double GetThickness() const override { return 0.0; }
  void SetThickness(double) override {}
  void LookUpInCatalogue(const TXString& name, double& thickness, TXString& textureName) const override;
  bool IsInCatalogue(const TXString& name) const override;

 protected:
  virtual TXString& Name() const = 0;
  virtual int TextureSlotIndex() const = 0;
};

class Finishing1MaterialAccess : public FinishingMaterialAccess {
 protected:
  TXString& Name() const override { return Parts().finishing1; }
  int TextureSlotIndex() const override { return 4; }
};
class Finishing2MaterialAccess : public FinishingMaterialAccess {
 protected:
  TXString& Name() const override { return Parts().finishing2; }
  int TextureSlotIndex() const override { return 5; }
};
class Finishing3MaterialAccess : public FinishingMaterialAccess {
 protected:
  TXString& Name() const override { return Parts().finishing3; }
  int TextureSlotIndex() const override { return 6; }
};

// The free note: no texture (an empty name of kind 2), no thickness, not in
// the catalogue.
class NoteMaterialAccess : public MaterialAccess {
 public:
  TXString GetMaterialName() const override { return Parts().note; }
  void SetMaterialName(const TXString& name) override { Parts().note = name; }
  TXString GetTextureName() const override { return TXString(); }
  void SetTextureName(const TXString&) override {}
  int32_t GetTextureKind() const override { return kTextureNamed; }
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
