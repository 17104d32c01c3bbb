/*
 * Carries settings of an existing object over to where its type keeps them: one step writes
 * furniture data and class into the type's record format, the other writes only the class onto a
 * named definition. Both work through local models that end with the call, and neither does
 * anything without an object.
 */
#include "ToolDefaults.h"

#include "ClassModel.h"
#include "FurnitureModel.h"
#include "FurniturePluginObject.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

void StoreToolDefaults(KDObjectHandle source, const TXString& typeName) {
  if (!source) return;
  EmptyPartIDRegistry registry;
  FurnitureClassModel classModel;
  classModel.LoadFromObject(source);
  FurnitureModel model(&registry, &classModel);
  model.SaveAsRecordFormatDefaults(source, typeName);
  // The furniture defaults are saved by now; only the class settings depend on finding the record
  // format.
  RecordFormatNode node(typeName);
  if (!node.IsValid()) return;
  classModel.ApplyToObject(node.GetHandle());
  // The class a new object takes from the defaults.
  TemplateClassModel stored;
  stored.SetClassName(classModel.GetClassName());
  stored.SaveToObject(node.GetHandle());
}

void PrepareFurnitureDefinition(KDObjectHandle object, const TXString& universalName,
                                YDFC::ExtensionSupport::IToolModeBarInitProvider*) {
  if (!object) return;
  EmptyPartIDRegistry registry;
  FurnitureClassModel classModel;
  classModel.LoadFromObject(object);
  FurnitureModel model(&registry, &classModel);
  FurniturePluginObject read(object, universalName, TXString("Width"), TXString("Height"), TXString("Depth"));
  model.ReadFromObject(read, NoKeepFlags());
  if (const KDObjectHandle definition = YDFC::YDObjects::YDObject::GetNamedObject(universalName))
    classModel.SaveToObject(definition);
}

}  // namespace Shelving
