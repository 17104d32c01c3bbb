// Two developer commands that make test textures in bulk: "Create Textures"
// makes one texture from each chosen JPEG or PNG file, "Reset Textures"
// gives every texture of the document the same fixed settings.
#pragma once

#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace CreateTextures {

class CMenuCreateTextures_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override { Execute(); }
  void Execute();
};

class CMenuResetTextures_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override { Execute(); }
  void Execute();
};

class CExtMenuCreateTextures : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtMenuCreateTextures(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CExtMenuResetTextures : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtMenuResetTextures(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

// One texture from an image file, named name.
void MakeTexture(const TXString& path, const TXString& name);

}  // namespace CreateTextures
