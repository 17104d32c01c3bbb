// Two developer commands that make test textures in bulk: "Create Textures"
// makes one texture from each chosen JPEG or PNG file, "Reset Textures"
// gives every texture of the document the same fixed settings.
#pragma once

#include "entry/MenuCommand.h"

namespace CreateTextures {

// Each sink runs its command from the menu sink's run handler, which the
// SDK's menu-command kind names DoInterface (the diagnostics' summary of the
// SDK calls it Execute): the name of the kind that defines the handler
// holds.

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

class CExtMenuCreateTextures : public Diagnostics::CMenuCommand<CMenuCreateTextures_EventSink> {
 public:
  explicit CExtMenuCreateTextures(CallBackBlock* block);
};

class CExtMenuResetTextures : public Diagnostics::CMenuCommand<CMenuResetTextures_EventSink> {
 public:
  explicit CExtMenuResetTextures(CallBackBlock* block);
};

// One texture from an image file, named name.
void MakeTexture(const TXString& path, const TXString& name);

}  // namespace CreateTextures
