// Symbol definitions and symbol folders of the document, as the furniture
// code reaches them: a definition held by name, folder listings and
// creation, and the inspector that measures a symbol (its 3D box, its plan
// extents, whether it has a 3D part, and the box of the drilling markers
// inside it) and makes turned copies of it.
#pragma once

#include <memory>

#include "Geometry.h"
#include "TXStringArray.h"
#include "YDTypes.h"

namespace YDFC::YDObjects {
class YDSymbolDefObj;
}

namespace Shelving {

class ISymbolDefObject {
 public:
  virtual ~ISymbolDefObject() = default;
  virtual void Delete() = 0;
  virtual KDObjectHandle GetFirstMember() const = 0;
  virtual void Init(const TXString& name) = 0;
};

class YDSymbolDefObject : public ISymbolDefObject {
 public:
  YDSymbolDefObject();
  ~YDSymbolDefObject() override;
  void Delete() override;
  KDObjectHandle GetFirstMember() const override;
  // The definition of that name, or a new empty one of that name.
  void Init(const TXString& name) override;
  KDObjectHandle GetHandle() const;

 private:
  std::unique_ptr<YDFC::YDObjects::YDSymbolDefObj> fDefinition;
};

class ISymbolFolder {
 public:
  virtual ~ISymbolFolder() = default;
  virtual bool IsSymbolFolder(KDObjectHandle h) const = 0;
};
class YDSymbolFolder : public ISymbolFolder {
 public:
  bool IsSymbolFolder(KDObjectHandle h) const override;
};

class IYDSymbolFolders {
 public:
  virtual ~IYDSymbolFolders() = default;
  virtual void GetSubfolderNames(const TXString& folder, TXStringArray& names) const = 0;
  virtual void GetTopLevelFolderNames(TXStringArray& names) const = 0;
  virtual KDObjectHandle CreateFolder(const TXString& name) = 0;
  virtual KDObjectHandle CreateFolderIn(const TXString& name, const TXString& parent) = 0;
};
// Listings leave out the module's temporary root folder and come sorted.
class YDSymbolFolders : public IYDSymbolFolders {
 public:
  void GetSubfolderNames(const TXString& folder, TXStringArray& names) const override;
  void GetTopLevelFolderNames(TXStringArray& names) const override;
  KDObjectHandle CreateFolder(const TXString& name) override;
  KDObjectHandle CreateFolderIn(const TXString& name, const TXString& parent) override;
};

// Boxes as max x, max y, max z, min x, min y, min z.
struct SymbolBox {
  double maxX = 0, maxY = 0, maxZ = 0, minX = 0, minY = 0, minZ = 0;
  bool IsEmpty() const { return minX > maxX || minY > maxY || minZ > maxZ; }
  YDPoint3D Size() const;
};

class ISymbolInspector {
 public:
  virtual ~ISymbolInspector() = default;
  virtual void Inspect(const TXString& name) = 0;
  virtual YDPoint3D GetSize() const = 0;
  virtual SymbolBox GetBox() const = 0;
  virtual bool HasDrillings() const = 0;
  virtual void Unused(int32_t) {}
  virtual YDPoint3D GetDrillingSize() const = 0;
  virtual SymbolBox GetDrillingBox() const = 0;
  virtual TXString CreateRotatedCopy(double degrees) = 0;
};

class YDSymbolInspector : public ISymbolInspector {
 public:
  YDSymbolInspector();
  ~YDSymbolInspector() override;
  // A name that is no symbol definition changes nothing.
  void Inspect(const TXString& name) override;
  YDPoint3D GetSize() const override { return fBox.Size(); }
  SymbolBox GetBox() const override { return fBox; }
  bool HasDrillings() const override;
  YDPoint3D GetDrillingSize() const override;
  SymbolBox GetDrillingBox() const override { return fDrillingBox; }
  TXString CreateRotatedCopy(double degrees) override;
  // Whether the held definition has a 3D part; false when none is held.
  bool Has3D() const;
  // The held definition's extents in plan (x, y, 0); (0, 0, 0) when none is
  // held or it has no plan extent.
  YDPoint3D Get2DSize() const;

 private:
  SymbolBox fBox;
  SymbolBox fDrillingBox;
  KDObjectHandle fDefinition = nullptr;
  TXString fName;
};

// Is a name a symbol definition.
class IIsSymbolDefObj {
 public:
  virtual ~IIsSymbolDefObj() = default;
  virtual bool IsSymbolDefinition(const TXString& name) const = 0;
};
class YDIsSymbolDefObj : public IIsSymbolDefObj {
 public:
  bool IsSymbolDefinition(const TXString& name) const override;
};
// For code that must not look into the document: no name is a symbol
// definition.
class SymbolDefObjNull : public IIsSymbolDefObj {
 public:
  bool IsSymbolDefinition(const TXString&) const override { return false; }
};

// A new UUID text: 32 upper-case hexadecimal digits with dashes after the
// 4th, 6th, 8th and 10th byte, no braces.
TXString TemporaryNameText();

}  // namespace Shelving
