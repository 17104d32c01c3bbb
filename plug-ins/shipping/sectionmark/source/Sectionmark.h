// The sectionmark module: two marker object types that hand every event to
// the host, the tools that place them and a script function that picks an
// interior-elevation marker style.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostTypes.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"
#include "ydfc/pluginsupport/YDToolDefault_EventSink.h"

namespace SectionmarkModule {

inline constexpr YDIID kSectionmarkClass = YDIID::FromString("{B5BF1F39-5ED2-464C-B22B-093BC1A52E77}");
inline constexpr YDIID kInteriorElevationClass = YDIID::FromString("{25F8AB8C-43C0-4D85-B783-C8DA8C0A651C}");
inline constexpr YDIID kInteriorElevationToolClass = YDIID::FromString("{1497E6FD-0713-4252-9E05-857AB23567A6}");
inline constexpr YDIID kSectionElevationToolClass = YDIID::FromString("{44B442E5-A96E-4F57-ABEA-EE4775607ED8}");
inline constexpr YDIID kMarkerStyleFunctionsClass = YDIID::FromString("{77CB066B-FCC2-4CE6-85FD-74387DE37679}");

// The record every forwarded event travels in: the message and where the
// sink keeps the host's own block for the object type.
struct MarkerEventRecord {
  Yardlow::Extension::ParametricMessage* message;
  void** hostBlock;
};
static_assert(sizeof(MarkerEventRecord) == 16 && offsetof(MarkerEventRecord, hostBlock) == 8);
inline constexpr size_t kHostBlockSize = 40;

// The requests of each marker: the choice texts once per sink, every event.
struct MarkerRequests {
  int16_t choiceTexts;
  int16_t event;
};
inline constexpr MarkerRequests kSectionRequests{3483, 3460};
inline constexpr MarkerRequests kInteriorRequests{3486, 3484};

// A marker's sink: everything goes to the host.
class CMarker_EventSink : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  // The localized texts of the choices (list 11002, `first` on, `count` of
  // them) go to the host once.
  CMarker_EventSink(IYDUnknown* owner, MarkerRequests requests, int16_t first, int16_t count);
  ~CMarker_EventSink() override;
  CMarker_EventSink(const CMarker_EventSink&) = delete;
  CMarker_EventSink& operator=(const CMarker_EventSink&) = delete;
  int32_t Event(Yardlow::Extension::ParametricMessage* message) override;

 private:
  MarkerRequests fRequests;
  void* fHostBlock = nullptr;
};

class CSectionmark_EventSink : public CMarker_EventSink {
 public:
  explicit CSectionmark_EventSink(IYDUnknown* owner) : CMarker_EventSink(owner, kSectionRequests, 1, 8) {}
};
class CInteriorElevation_EventSink : public CMarker_EventSink {
 public:
  explicit CInteriorElevation_EventSink(IYDUnknown* owner) : CMarker_EventSink(owner, kInteriorRequests, 15, 3) {}
};

class CExtSectionmark : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtSectionmark(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CExtInteriorElevation : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtInteriorElevation(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 22; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

// The section-elevation marker tool: constrained (mode 1) drawing and
// completion are the host's requests 3487 and 3488, unconstrained (mode 2)
// is the host's polygon tool.
class CToolSectionElevationMarker_EventSink : public YDFC::ExtensionSupport::YDToolDefault2DPoly_EventSink {
 public:
  explicit CToolSectionElevationMarker_EventSink(IYDUnknown* owner);
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void OnDraw(YDFC::ExtensionSupport::IToolDrawProvider* provider) override;
  void OnEvent101() override;
  void OnComplete() override;
  void SetToolName(const TXString& name) override;
  int16_t GetMode() const { return fMode; }

 private:
  void ShowModeHelp();
  int16_t fMode = 1;
};

class CExtToolSectionElevationMarker : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtToolSectionElevationMarker(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

// The interior-elevation marker tool: the host's point tool, with the new
// type's defaults copied into the old type's for the first preview after
// each activation and put back after it; completion is request 3485.
class CToolInteriorElevationMarker_EventSink : public YDFC::ExtensionSupport::YDToolDefaultPoint_EventSink {
 public:
  explicit CToolInteriorElevationMarker_EventSink(IYDUnknown* owner);
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnDraw(YDFC::ExtensionSupport::IToolDrawProvider* provider) override;
  void OnComplete() override;
  void SetToolName(const TXString& name) override;
  bool ExchangePending() const { return fExchange; }

 private:
  bool fExchange = true;
};

class CExtToolInteriorElevationMarker : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtToolInteriorElevationMarker(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

// The script-function library "YSInteriorElevationMarkerStyle".
class YSFuncIEMarkerStyle : public YDFC::ExtensionSupport::YDExtensionYSFunctions {
 public:
  explicit YSFuncIEMarkerStyle(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override;
  void RegisterRoutines() override;

 private:
  TXString fUniversalName;
};

// The style dialog's handler (layout 11000, image pop-up 4); the environment
// is the working style name.
void MarkerStyleDialogHandler(int32_t dialog, int32_t* item, void* data, void* environment);

}  // namespace SectionmarkModule
