// The cabinet kind's defaults seen as a furniture object: the settings
// dialog edits the record format "RJ Cabinet" through it, so the next new
// cabinet takes the values and no existing one changes.
#pragma once

#include <memory>

#include "ClassModel.h"
#include "FurniturePluginObject.h"
#include "ydfc/objects/YDRecordFormatObj.h"

namespace Shelving {

class CabinetFormatNode : public IFurniturePluginBase {
 public:
  CabinetFormatNode() : fFormat(TXString(CabinetUniversalName::Name()), 1) {}
  double GetHeight() const override { return Real("Height"); }
  void SetHeight(double value) override { fFormat.SetFieldReal(TXString("Height"), value); }
  double GetWidth() const override { return Real("Width"); }
  void SetWidth(double value) override { fFormat.SetFieldReal(TXString("Width"), value); }
  double GetDepth() const override { return Real("Depth"); }
  void SetDepth(double value) override { fFormat.SetFieldReal(TXString("Depth"), value); }
  void SetShow3DDetails(bool value) override { fFormat.SetFieldBool(TXString("Show3DDetails"), value); }
  bool GetShow3DDetails() const override { return fFormat.GetFieldBool(TXString("Show3DDetails")); }
  KDObjectHandle GetObjectHandle() const override { return fFormat.GetHandle(); }
  TXString GetClassName() const override { return TXString(); }
  void SetClassName(const TXString&) override {}
  std::unique_ptr<ClassModel> CreateClassModel() const override { return std::make_unique<TemplateClassModel>(); }
  bool IsParametricFormat() const override { return true; }
  RJTransformMatrix GetTransform() const { return RJTransformMatrix(); }

 private:
  double Real(const char* name) const { return fFormat.GetFieldReal(TXString(name)); }
  mutable YDFC::YDObjects::YDRecordFormatObj fFormat;
};

}  // namespace Shelving
