// The cabinet kind's defaults seen as a furniture object: the settings
// dialog edits the record format "RJ Cabinet" through it, so the next new
// cabinet takes the values and no existing one changes.
#pragma once

#include "DialogSupport.h"

namespace Shelving {

class CabinetFormatNode : public IFurniturePluginBase {
 public:
  CabinetFormatNode() : fFormat(TXString(CabinetUniversalName::Name()), 1) {}
  double GetHeight() const override { return fFormat.GetFieldReal(TXString("Height")); }
  void SetHeight(double value) override { fFormat.SetFieldReal(TXString("Height"), value); }
  double GetWidth() const override { return fFormat.GetFieldReal(TXString("Width")); }
  void SetWidth(double value) override { fFormat.SetFieldReal(TXString("Width"), value); }
  double GetDepth() const override { return fFormat.GetFieldReal(TXString("Depth")); }
  void SetDepth(double value) override { fFormat.SetFieldReal(TXString("Depth"), value); }
  void SetShow3DDetails(bool value) override { fFormat.SetFieldBool(TXString("Show3DDetails"), value); }
  bool GetShow3DDetails() const override { return fFormat.GetFieldBool(TXString("Show3DDetails")); }
  KDObjectHandle GetObjectHandle() const override { return fFormat.GetHandle(); }
  TXString GetClassName() const override { return TXString(); }
  void SetClassName(const TXString&) override {}
  std::unique_ptr<ClassModel> CreateClassModel() const override { return std::make_unique<TemplateClassModel>(); }
  bool IsParametricFormat() const override { return true; }
  // The node's matrix, the identity. The cabinet table's furniture plug-in
  // interface asks the node for it after the host test, while the furniture
  // plug-in interface every kind shares ends with that test
  // (IsParametricFormat); the shared interface keeps its slots, so the node
  // answers the matrix beside it.
  RJTransformMatrix GetTransform() const { return RJTransformMatrix(); }

 private:
  mutable YDFC::YDObjects::YDRecordFormatObj fFormat;
};

}  // namespace Shelving
