#include "DialogSupport.h"

#include "HostRoutines.h"
#include "TaggedValueRecord.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjectIdentity.h"
#include "StringResLoader.h"
#include "Trace.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

namespace {
constexpr int16_t kSymbolFolderType = 92;
constexpr int16_t kHiddenDefinitionProperty = 127;
TXString Text(int16_t list, int16_t index) { return StringResLoader::GetLoader(uint16_t(list))->LoadString(index); }
}  // namespace

TXString SymbolDefinition::NewPreviewSymbolName() {
  TXString text = NewUUIDText();
  if (text.GetLength() == 38 && text[0] == u'{') text = text.Mid(1, 36);
  return text;
}

void SymbolDefinition::CreatePreviewSymbol(const TXString& name) {
  if (!gSDK) return;
  KDObjectHandle definition = gSDK->CreateSymbolDefinition(name);
  if (!definition) return;
  gSDK->RecordNewObjectForUndo(definition);
  // Property values travel as tagged records (a bare bool was read past).
  TaggedValueRecord on;
  on.type = kTaggedBool;
  on.value[0] = 1;
  gSDK->SetObjectProperty(definition, kHiddenDefinitionProperty, &on);
  const TXString kind = ObjectKindName();
  const bool known = gSDK->GetNamedObject(kind) != nullptr;
  if (gSDK->PrepareObjectKind(kind, false) && !known) fMadeFormat = kind;
  if (!fMadeFormat.IsEmpty()) fMadeDefinitions.Append(name);
  KDObjectHandle object = gSDK->CreateSymbolInstance(kind, WorldPt{0, 0}, 0, true);
  if (object) gSDK->RecordNewObjectForUndo(object);
  if (!object) {
    Trace(3, "%s",
          "Can't create 3D symbol preview because Zuziz-ARI is not present and temporary furniture object could "
          "not be created.");
    return;
  }
  JD_AddObjectToContainer(gHostCallBack, object, definition);
  std::unique_ptr<IFurniturePluginBase> wrapped = MakePluginObject(object);
  fModel.SaveToObject(*wrapped);
  YDFC::YDObjects::YDObject::ResetObject(object);
  YDFC::YDObjects::YDObject::ResetObject(definition);
}

void SymbolDefinition::DeletePreviewSymbol(const TXString& name) {
  if (name.IsEmpty() || !gSDK) return;
  KDObjectHandle definition = gSDK->GetNamedObject(name);
  if (!definition) return;
  gSDK->RecordObjectBeforeDelete(definition);
  gSDK->DeleteObject(definition, true);
}

// A preview made in a document that had no object of the kind yet defined
// the kind's format there. Left behind once every preview is gone, it would
// be a new object definition in the document after a cancelled dialog (the
// dialog changed the document though nothing was placed), so it goes too.
SymbolDefinition::~SymbolDefinition() {
  if (fMadeFormat.IsEmpty() || !gSDK) return;
  for (size_t i = 0; i < fMadeDefinitions.GetSize(); ++i)
    if (gSDK->GetNamedObject(fMadeDefinitions[i])) return;
  KDObjectHandle format = gSDK->GetNamedObject(fMadeFormat);
  if (!format) return;
  gSDK->RecordObjectBeforeDelete(format);
  gSDK->DeleteObject(format, true);
}

TXString ModuleSymbolFolderName() { return Text(11009, 4); }

KDObjectHandle CreateModuleSymbolFolder(const TXString& name) {
  if (!gSDK) return nullptr;
  KDObjectHandle root = gSDK->GetNamedObject(ModuleSymbolFolderName());
  if (!root) {
    root = gSDK->CreateSymbolFolder(ModuleSymbolFolderName());
    if (root) gSDK->RecordNewObjectForUndo(root);
  }
  KDObjectHandle folder = gSDK->CreateSymbolFolder(name);
  if (folder) gSDK->RecordNewObjectForUndo(folder);
  if (root && folder && gSDK->GetHandleType(root) == kSymbolFolderType &&
      gSDK->GetHandleType(folder) == kSymbolFolderType)
    gSDK->AddObjectToContainer(folder, root);
  return folder;
}

bool LosingDataQuestionAlert::Ask() {
  if (!gSDK) return false;
  const TXString none;
  return gSDK->ShowAlertQuestion(Text(11065, 3), Text(11065, 4), 0, Text(11065, 5), none, none, none, none, none,
                                 none) == 1;
}

}  // namespace Shelving
