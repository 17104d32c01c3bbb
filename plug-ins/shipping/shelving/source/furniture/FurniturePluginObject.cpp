/*
 * Binds the furniture code to one host parametric object through its handle and its parameter
 * names. The dimension accessors end in Get and Set, which open the object anew for each call, so
 * no value is cached; with a null handle reads give 0 and writes do nothing. CreateInDrawing gives
 * a wrapper its new handle, and LoadDefaults fills a model and the object's class from the record
 * format.
 */
#include "FurniturePluginObject.h"

#include "FurnitureModel.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Shelving {

using YDFC::YDObjects::YDClass;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;

FurniturePluginObject::FurniturePluginObject(KDObjectHandle handle, const TXString& universalName,
                                             const TXString& widthName, const TXString& heightName,
                                             const TXString& depthName)
    : fHandle(handle),
      universalName(universalName),
      widthParameterName(widthName),
      heightParameterName(heightName),
      depthParameterName(depthName) {}

double FurniturePluginObject::Get(const TXString& name) const {
  if (!fHandle) return 0;
  YDParametricObj object(fHandle);
  return object.GetParamReal(name);
}

void FurniturePluginObject::Set(const TXString& name, double value) {
  if (!fHandle) return;
  YDParametricObj object(fHandle);
  object.SetParamReal(name, value);
}

TXString FurniturePluginObject::GetClassName() const {
  return fHandle ? YDObject(fHandle).GetObjectClass().GetClassName() : TXString();
}

void FurniturePluginObject::SetClassName(const TXString& name) {
  if (!fHandle || !YDClass::IsValidClassName(name)) return;
  YDObject(fHandle).SetObjectClass(YDClass(name));
}

bool FurniturePluginObject::IsParametricFormat() const { return fHandle && gSDK->IsParametricFormat(fHandle); }

TransformMatrix FurniturePluginObject::GetObjectMatrix() const {
  TransformMatrix m{};
  if (fHandle && gSDK) gSDK->GetObjectMatrix(fHandle, m);
  return m;
}

bool FurniturePluginObject::CreateInDrawing(FurnitureModel& model, const WorldPt& at, KDObjectHandle container) {
  if (!gSDK) return false;
  KDObjectHandle object = gSDK->CreateSymbolInstance(universalName, at, 0, true);
  if (!object) return false;
  gSDK->RecordNewObjectForUndo(object);
  if (container) gSDK->AddObjectToContainer(object, container);
  // The handle has to be bound before SaveToObject, which reaches the new object through this
  // wrapper. The hook comes last and so finds the model already written.
  fHandle = object;
  model.SaveToObject(*this);
  AfterCreate();
  return true;
}

void FurniturePluginObject::CopyFrom(const IFurniturePluginBase& other) {
  // The hook runs even while the wrapper is unbound; the copying below needs a handle.
  AfterCreate();
  if (!fHandle) return;
  SetWidth(other.GetWidth());
  SetHeight(other.GetHeight());
  SetDepth(other.GetDepth());
  SetShow3DDetails(other.GetShow3DDetails());
  SetClassName(other.GetClassName());
}

void FurniturePluginObject::LoadDefaults(const TXString& universalName, FurnitureModel& model) {
  // Requested before the record format is looked up here, so a document without that format skips
  // only the class step.
  model.LoadRecordFormatDefaults(fHandle, universalName);
  TemplateClassModel classModel;
  RecordFormatNode node(universalName);
  if (!node.IsValid()) return;
  classModel.LoadFromObject(node.GetHandle());
  classModel.ApplyToObject(fHandle);
}

RecordFormatNode::RecordFormatNode(const TXString& name) : DataObjectOwner(YDObject::GetNamedObject(name)) {}

}  // namespace Shelving
