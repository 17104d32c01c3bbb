#include "ToolDefaults.h"

#include "ClassModel.h"
#include "FurnitureModel.h"
#include "FurniturePluginObject.h"

namespace Shelving {

void StoreToolDefaults(KDObjectHandle source, const TXString& typeName) {
  if (!source) return;
  EmptyPartIDRegistry registry;
  FurnitureClassModel classModel;
  classModel.LoadFromObject(source);
  FurnitureModel model(&registry, &classModel);
  model.SaveAsRecordFormatDefaults(source, typeName);
  RecordFormatNode node(typeName);
  if (!node.IsValid()) return;
  classModel.ApplyToObject(node.GetHandle());
  // The class a new object takes from the defaults.
  TemplateClassModel stored;
  stored.SetClassName(classModel.GetClassName());
  stored.SaveToObject(node.GetHandle());
}

}  // namespace Shelving
