// The tapered extrusion object: a profile group of planar shapes that the
// host turns into solids whose sides lean inward by the taper angle up to the
// height (JD_CreateTaperSolid), and the command that makes one of the
// selected shapes.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"

inline constexpr YDIID kTaperextrudeClass = YDIID::FromString("{BE3E49F2-77B0-4E24-A48B-38B6E347DA32}");
inline constexpr YDIID kTaperextrudeMenuClass = YDIID::FromString("{88FC56E8-7F66-48E4-BC62-C0D3A9FD6FD1}");

struct TaperParams {
  double angle = 0;   // degrees
  double height = 0;
};
// The angle and height of an object's parametric record, or of a format's
// default record; 0 for what cannot be read.
TaperParams ReadTaperParams(KDObjectHandle object);
void WriteTaperParams(KDObjectHandle object, const TaperParams& params);
// The same through the record of a format's defaults.
TaperParams ReadTaperDefaults(KDObjectHandle format);
void WriteTaperDefaults(KDObjectHandle format, const TaperParams& params);

class CTaperextrude : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CTaperextrude(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

// Its own dispatcher.
class CTaperextrude_EventSink : public YCOMImpl<Yardlow::Extension::IParametricEventSink> {
 public:
  explicit CTaperextrude_EventSink(IYDUnknown* owner) : YCOMImpl(owner) {}
  ~CTaperextrude_EventSink() override;
  int32_t Event(Yardlow::Extension::ParametricMessage* message) override;
  int32_t OnInitProperties(int32_t objectType);
  int32_t OnRecalculate(KDObjectHandle object);

 private:
  int32_t OnPreferences(Yardlow::Extension::ParametricMessage* message);
  int32_t OnScale(Yardlow::Extension::ParametricMessage* message);
  // The interactive-editing state; null while no editing is under way.
  void* fEditState = nullptr;
};

class CTaperextrudeMenuCommand : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CTaperextrudeMenuCommand(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CTaperextrudeMenuCommand_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  explicit CTaperextrudeMenuCommand_EventSink(IYDUnknown* owner) : YDMenu_EventSink(owner) {}
  void DoInterface() override { DoCommand(); }
  void DoCommand();
};

// The default-values dialog's record.
struct TaperDialogEnvironment {
  int32_t dialog = 0;
  double angle = 0;
  double height = 0;
};
void TaperDialogHandler(int32_t dialog, int32_t* item, void* data, void* environment);
