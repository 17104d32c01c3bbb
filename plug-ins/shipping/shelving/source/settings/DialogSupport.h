// What the settings dialog stands on besides its panes: the shelf's defaults
// in the record format seen as a furniture object, the temporary symbol
// definitions through which the dialog shows the furniture as host geometry,
// and the question asked before unsaved material changes are dropped.
#pragma once

#include <memory>

#include "CabinetPluginObject.h"
#include "FurnitureModel.h"
#include "FurniturePluginObject.h"
#include "TXStringArray.h"
#include "ydfc/objects/YDRecordFormatObj.h"

namespace Shelving {

// The record format of a universal name as a furniture object: the three
// outer sizes are its fields.
class ShelfBaseFormatNode : public IFurniturePluginBase {
 public:
  explicit ShelfBaseFormatNode(const TXString& universalName) : fFormat(universalName, 1) {}
  double GetHeight() const override { return Field("Height"); }
  void SetHeight(double value) override { fFormat.SetFieldReal(TXString("Height"), value); }
  double GetWidth() const override { return Field("Width"); }
  void SetWidth(double value) override { fFormat.SetFieldReal(TXString("Width"), value); }
  double GetDepth() const override { return Field("Depth"); }
  void SetDepth(double value) override { fFormat.SetFieldReal(TXString("Depth"), value); }
  void SetShow3DDetails(bool) override {}
  bool GetShow3DDetails() const override { return false; }
  KDObjectHandle GetObjectHandle() const override { return fFormat.GetHandle(); }
  TXString GetClassName() const override { return TXString(); }
  void SetClassName(const TXString&) override {}
  std::unique_ptr<ClassModel> CreateClassModel() const override { return std::make_unique<TemplateClassModel>(); }
  bool IsParametricFormat() const override { return true; }
  RJTransformMatrix GetTransform() const { return RJTransformMatrix(); }

 private:
  double Field(const char* name) const { return fFormat.GetFieldReal(TXString(name)); }

 protected:
  mutable YDFC::YDObjects::YDRecordFormatObj fFormat;
};

// The furniture as host geometry: a temporary symbol definition holding one
// object of the kind, into which the model is written; the caller deletes
// the definition right after using it.
class ISymbolDefinition {
 public:
  virtual ~ISymbolDefinition() = default;
  virtual void CreatePreviewSymbol(const TXString& name) = 0;
  virtual void DeletePreviewSymbol(const TXString& name) = 0;
  virtual TXString NewPreviewSymbolName() = 0;
  virtual TXString ObjectKindName() = 0;
  virtual std::unique_ptr<IFurniturePluginBase> MakePluginObject(KDObjectHandle handle) = 0;
};

// A kind whose format the document lacked is defined by the first preview;
// the format goes again with this object unless a definition it made for
// that kind is still in the document (a design saved as a symbol). Left
// behind, a dialog the user cancelled would have changed the document: a
// new object definition would stay in it.
class SymbolDefinition : public ISymbolDefinition {
 public:
  explicit SymbolDefinition(FurnitureModel& model) : fModel(model) {}
  ~SymbolDefinition() override;
  SymbolDefinition(const SymbolDefinition&) = delete;
  SymbolDefinition& operator=(const SymbolDefinition&) = delete;
  void CreatePreviewSymbol(const TXString& name) override;
  void DeletePreviewSymbol(const TXString& name) override;
  // A new UUID text of 36 characters, upper-case, without braces.
  TXString NewPreviewSymbolName() override;

 protected:
  FurnitureModel& fModel;

 private:
  // The kind's format when this object defined it, and the names of the
  // definitions it has made since.
  TXString fMadeFormat;
  TXStringArray fMadeDefinitions;
};

class ShelfSymbolDefinition : public SymbolDefinition {
 public:
  using SymbolDefinition::SymbolDefinition;
  TXString ObjectKindName() override { return TXString("RJ KX Shelf"); }
  std::unique_ptr<IFurniturePluginBase> MakePluginObject(KDObjectHandle handle) override {
    return std::make_unique<FurniturePluginObject>(handle, TXString("RJ KX Shelf"), TXString("Width"),
                                                   TXString("Height"), TXString("Depth"));
  }
};

// No module registers its kind: it always leaves an empty definition.
class CabinetSymbolDefinition : public SymbolDefinition {
 public:
  using SymbolDefinition::SymbolDefinition;
  TXString ObjectKindName() override { return TXString("RJ Slim Cabinet For Preview"); }
  std::unique_ptr<IFurniturePluginBase> MakePluginObject(KDObjectHandle handle) override {
    return std::make_unique<SlimCabinetPluginObject>(handle);
  }
};

// The module's temporary root folder (entry 4 of list 11009) and a folder
// made inside it; the new folder's handle, also when it could not go in.
TXString ModuleSymbolFolderName();
KDObjectHandle CreateModuleSymbolFolder(const TXString& name);

class ILosingDataQuestionAlert {
 public:
  virtual ~ILosingDataQuestionAlert() = default;
  virtual bool Ask() = 0;
};

// True when the user chose to drop the changes.
class LosingDataQuestionAlert : public ILosingDataQuestionAlert {
 public:
  bool Ask() override;
};

}  // namespace Shelving
