#include "textures/CreateTextures.h"

#include <cstring>
#include <new>

#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TaggedValueRecord.h"
#include "ydfc/tools/ResourceList.h"

namespace CreateTextures {

using Yardlow::Filing::IFileChooserDialog;
using Yardlow::Filing::IFileIdentifier;

namespace {

constexpr short kTextureBatchRequest = 5572;
constexpr short kTextureMadeRequest = 3009;
constexpr int16_t kTextureSizeProperty = 510;
constexpr int16_t kTextureProperty512 = 512;
constexpr int16_t kBitmapProperty524 = 524;
constexpr int16_t kBitmapProperty525 = 525;
constexpr int16_t kTextureResourceType = 97;

const YDFC::ExtensionSupport::MenuDefinitionByName kCreateMenu{
    0, 0, "CExtMenuCreateTextures", "menu_title", "CExtMenuCreateTextures", "menu_category", "CExtMenuCreateTextures",
    "menu_helptext", 22, 0, 0, ""};
const YDFC::ExtensionSupport::MenuDefinitionByName kResetMenu{
    0, 0, "CExtMenuResetTextures", "menu_title", "CExtMenuResetTextures", "menu_category", "CExtMenuResetTextures",
    "menu_helptext", 22, 0, 0, ""};

TaggedValueRecord Real(double value) {
  TaggedValueRecord v;
  std::memcpy(v.value, &value, sizeof value);
  v.type = kTaggedReal;
  return v;
}
TaggedValueRecord Tagged(int32_t value, TaggedValueType type) {
  TaggedValueRecord v;
  std::memcpy(v.value, &value, sizeof value);
  v.type = type;
  return v;
}

// The fixed settings every texture of the commands gets.
void SetSize(KDObjectHandle texture) {
  TaggedValueRecord size = Real(2.0);
  gSDK->SetObjectProperty(texture, kTextureSizeProperty, &size);
}
void SetProperty512(KDObjectHandle texture) {
  TaggedValueRecord zero = Tagged(0, kTaggedLong);
  gSDK->SetObjectProperty(texture, kTextureProperty512, &zero);
}

KDObjectHandle ImportBitmap(const TXString& path) {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!file || file->SetFullPath(path) != 0) return nullptr;
  KDObjectHandle image = gSDK->ImportImageFile(file.Get());
  return image ? gSDK->CreateTextureBitmap(image) : nullptr;
}

}  // namespace

void MakeTexture(const TXString& path, const TXString& name) {
  if (!gSDK) return;
  gSDK->HostRequest(kTextureBatchRequest, nullptr, nullptr);
  KDObjectHandle texture = gSDK->CreateTexture();
  if (KDObjectHandle bitmap = ImportBitmap(path)) {
    TaggedValueRecord off = Tagged(0, kTaggedBool);
    gSDK->SetObjectProperty(bitmap, kBitmapProperty524, &off);
    gSDK->SetObjectProperty(bitmap, kBitmapProperty525, &off);
    KDObjectHandle shader = gSDK->CreateShaderRecord(texture, 1, 41);
    gSDK->AttachAuxObject(bitmap, shader);
  }
  if (KDObjectHandle bitmap = ImportBitmap(path)) {
    KDObjectHandle shader = gSDK->CreateShaderRecord(texture, 3, 12);
    gSDK->AttachAuxObject(bitmap, shader);
  }
  gSDK->CreateShaderRecord(texture, 8, 1);
  gSDK->CreateShaderRecord(texture, 8, 2);
  SetSize(texture);
  gSDK->SetObjectName(texture, name);
  SetProperty512(texture);
  int32_t result = 0;
  gSDK->HostRequest(kTextureMadeRequest, texture, &result);
}

void CMenuCreateTextures_EventSink::Execute() {
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return;
  chooser->SetTitle(TXModuleStringResource("CExtMenuCreateTextures", "dialog_name", 0));
  chooser->AddSingleFilter(TXString("jpg;jpeg;png"), TXModuleStringResource("CExtMenuCreateTextures", "image_filter", 0));
  chooser->EndFilters();
  chooser->SetMultipleSelection(true);
  if (chooser->RunOpenDialog() != 0) return;
  int32_t count = 0;
  chooser->GetSelectedFileCount(count);
  for (int32_t i = 0; i < count; ++i) {
    YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    if (!file || chooser->GetSelectedFile(i, file.Get()) != 0) continue;
    TXString path, name;
    file->GetFileFullPath(path);
    file->GetFileNameWithoutExtension(name);
    MakeTexture(path, name);
  }
}

void CMenuResetTextures_EventSink::Execute() {
  if (!gSDK) return;
  gSDK->HostRequest(kTextureBatchRequest, nullptr, nullptr);
  YDFC::Tools::YDResourceList list;
  const int64_t count = list.Build(kTextureResourceType, true);
  for (int64_t i = 0; i < count && i < list.GetCount(); ++i) {
    KDObjectHandle texture = list.GetResource(i);
    if (!texture) continue;
    gSDK->CreateShaderRecord(texture, 8, 2);
    SetSize(texture);
    SetProperty512(texture);
  }
}

CExtMenuCreateTextures::CExtMenuCreateTextures(CallBackBlock* block) : CMenuCommand(kCreateMenu, block, "Create Textures") {}

CExtMenuResetTextures::CExtMenuResetTextures(CallBackBlock* block) : CMenuCommand(kResetMenu, block, "Reset Textures") {}

}  // namespace CreateTextures
