// The wrapper through which the furniture code reaches a host parametric
// object: its handle, the universal name of its type and the names of its
// three dimension parameters. Record-format nodes implement the same base
// so the model reads and writes defaults the same way.
#pragma once

#include <memory>

#include "ClassModel.h"
#include "DataObject.h"
#include "ObjectIdentity.h"
#include "TXString.h"

namespace Shelving {

class IFurniturePluginBase {
 public:
  virtual ~IFurniturePluginBase() = default;
  virtual double GetHeight() const = 0;
  virtual void SetHeight(double value) = 0;
  virtual double GetWidth() const = 0;
  virtual void SetWidth(double value) = 0;
  virtual double GetDepth() const = 0;
  virtual void SetDepth(double value) = 0;
  virtual void SetShow3DDetails(bool value) = 0;
  virtual bool GetShow3DDetails() const = 0;
  virtual KDObjectHandle GetObjectHandle() const = 0;
  virtual TXString GetClassName() const = 0;
  virtual void SetClassName(const TXString& name) = 0;
  virtual std::unique_ptr<ClassModel> CreateClassModel() const = 0;
  virtual bool IsParametricFormat() const = 0;
};

class IFurniturePluginObject : public IFurniturePluginBase {};

class FurnitureModel;

class FurniturePluginObject : public IFurniturePluginObject {
 public:
  FurniturePluginObject(KDObjectHandle handle, const TXString& universalName, const TXString& widthName,
                        const TXString& heightName, const TXString& depthName);
  double GetHeight() const override { return Get(heightParameterName); }
  void SetHeight(double value) override { Set(heightParameterName, value); }
  double GetWidth() const override { return Get(widthParameterName); }
  void SetWidth(double value) override { Set(widthParameterName, value); }
  double GetDepth() const override { return Get(depthParameterName); }
  void SetDepth(double value) override { Set(depthParameterName, value); }
  void SetShow3DDetails(bool) override {}
  bool GetShow3DDetails() const override { return false; }
  KDObjectHandle GetObjectHandle() const override { return fHandle; }
  TXString GetUniversalName() const { return universalName; }
  TXString GetClassName() const override;
  // Only an existing class is assigned.
  void SetClassName(const TXString& name) override;
  std::unique_ptr<ClassModel> CreateClassModel() const override { return std::make_unique<FurnitureClassModel>(); }
  bool IsParametricFormat() const override;
  // The object's placement in the drawing; all zero while unbound.
  virtual TransformMatrix GetObjectMatrix() const;
  // Places a new object of the universal name at the point (rotation 0)
  // where the host puts it, or into the container when one is given, binds this
  // wrapper to it, records it for undo and writes the model into it; the
  // after-create hook runs at the end. False (and still unbound) when the
  // host could not make an object of the kind.
  virtual bool CreateInDrawing(FurnitureModel& model, const WorldPt& at, KDObjectHandle container = nullptr);
  // A notification with one value that the kinds may answer; none does.
  virtual void Notify(int32_t) {}
  // Takes the dimensions, the 3D details switch and the class of another
  // furniture object; the after-create hook runs first.
  virtual void CopyFrom(const IFurniturePluginBase& other);
  // Runs once a new object exists in the drawing.
  virtual void AfterCreate() {}

  // A newly placed object takes the furniture data and the class stored with
  // the record format of its universal name.
  void LoadDefaults(const TXString& universalName, FurnitureModel& model);

  // A real parameter by name.
  double Get(const TXString& name) const;
  void Set(const TXString& name, double value);

 private:

  KDObjectHandle fHandle;
  TXString universalName;
  TXString widthParameterName;
  TXString heightParameterName;
  TXString depthParameterName;
};

struct ShelfUniversalName {
  static const char* Name() { return "RJ KX Shelf"; }
};
struct CabinetUniversalName {
  static const char* Name() { return "RJ Cabinet"; }
};
struct CupboardUniversalName {
  static const char* Name() { return "RJ KX Cupboard"; }
};
struct SlimCabinetForPreviewUniversalName {
  static const char* Name() { return "RJ Slim Cabinet For Preview"; }
};
struct WardrobeUniversalName {
  static const char* Name() { return "RJ KX Wardrobe"; }
};

template <class Kind>
class ShelfPluginObject : public FurniturePluginObject {
 public:
  explicit ShelfPluginObject(KDObjectHandle handle)
      : FurniturePluginObject(handle, TXString(Kind::Name()), TXString("Width"), TXString("Height"),
                              TXString("Depth")) {}
};

// The record format of a universal name, reached by name for one operation;
// null when the document has none.
class RecordFormatNode : public DataObjectOwner {
 public:
  explicit RecordFormatNode(const TXString& name);
};

}  // namespace Shelving
