// The rendersetup module: script functions over the three rendering
// preference blocks a document carries on its header ('rdgl' OpenGL,
// 'rdrw' custom Lumatrace, 'rdhl' hidden line), and the two dialogs that
// edit the first two.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"

namespace Rendersetup {

inline constexpr YDIID kRendersetupExtClass = YDIID::FromString("{AC8121DE-67B6-4FD1-856F-31CB721F92CF}");

class CExtYSFuncs : public YDFC::ExtensionSupport::YDExtensionYSFunctions {
 public:
  explicit CExtYSFuncs(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override;
  void RegisterRoutines() override;

 private:
  TXString fName;
};

// Dispatches by the routine's name in the definition table.
class CRendersetupYSRoutines : public YDFC::ExtensionSupport::YDPluginLibraryRoutine {
 public:
  void Execute(int32_t index, YDFC::ExtensionSupport::YDPluginLibraryArgTable& args) override;
};

// Block layouts: the host's record header takes bytes 0 to 83; the 16-bit
// version (high byte first) sits at 84.
inline constexpr size_t kHeaderBytes = 84;
inline constexpr size_t kVersionOffset = 84;
inline constexpr size_t kOpenGLSize = 104, kLumatraceSize = 104, kHiddenLineSize = 102;
inline constexpr uint16_t kOpenGLVersion = 8, kLumatraceVersion = 4, kHiddenLineVersion = 4;
inline constexpr int32_t kOpenGLTag = 0x7264676C;     // 'rdgl'
inline constexpr int32_t kLumatraceTag = 0x72647277;  // 'rdrw'
inline constexpr int32_t kHiddenLineTag = 0x7264686C; // 'rdhl'
inline constexpr int16_t kUserDataType = 76;

// A block's bytes and their size; null bytes when the handle is none.
struct BlockView {
  uint8_t* bytes = nullptr;
  size_t size = 0;
  bool Holds(size_t end) const { return bytes && size >= end; }
};
BlockView View(KDObjectHandle block);

uint16_t GetBE16(const uint8_t* p);
void SetBE16(uint8_t* p, uint16_t v);
double GetReversedDouble(const uint8_t* p);
void SetReversedDouble(uint8_t* p, double v);

// The document's block: found and upgraded, or made with the defaults and
// attached to the header. Null when there is no usable block (none could be
// made, or the one found is too short to be read; that one is left alone).
KDObjectHandle GetOpenGLBlock();
KDObjectHandle GetLumatraceBlock();
KDObjectHandle GetHiddenLineBlock();
// Free blocks with the defaults, attached to nothing; the caller owns them.
KDObjectHandle NewOpenGLBlock();
KDObjectHandle NewLumatraceBlock();
KDObjectHandle NewHiddenLineBlock();

// Pop-up coding of the 1-to-4 values: the choice shown for a stored value,
// and the value stored for a choice.
int16_t ChoiceOfValue(int32_t stored);
uint16_t ValueOfChoice(int32_t choice);

struct OpenGLDialogResult {
  bool update = false, flag1 = false, flag2 = false;
};
// Runs the OpenGL dialog on the document's block; all false when it cannot.
OpenGLDialogResult EditOpenGLDialog();
// Runs the Lumatrace dialog; true only when it ended with OK.
bool EditLumatraceDialog();

// The 18-byte record the custom Lumatrace routines exchange.
struct LumatraceRecord {
  uint8_t useTextures, useTransparency, useShadows, useRayTracing, useAntiAliasing, useDithering;
  int16_t tessellationDetail, shadowStyle, rayTracingRecursion, quality, shadowQuality;
  uint8_t flag16, flag17;
};
static_assert(sizeof(LumatraceRecord) == 18 && offsetof(LumatraceRecord, tessellationDetail) == 6 &&
              offsetof(LumatraceRecord, shadowQuality) == 14 && offsetof(LumatraceRecord, flag16) == 16);

}  // namespace Rendersetup
