// The fontoutline module: its script-function extension with the routine
// "FontoutlineToPoly", the routine object, and the conversion service.
#pragma once

#include <cstdint>

#include "IFontoutlineConv.h"
#include "OutlineEngine.h"
#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"

namespace Fontoutline {

inline constexpr YDIID kFontoutlineExtClass = YDIID::FromString("{FB3CD5A6-7095-44EA-8567-FA4ADE4D3452}");

class CExtFontoutlineYSFuncs : public YDFC::ExtensionSupport::YDExtensionYSFunctions {
 public:
  explicit CExtFontoutlineYSFuncs(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override;
  void RegisterRoutines() override;

 private:
  TXString fName;
};

class CFontoutlineYSRoutines : public YDFC::ExtensionSupport::YDPluginLibraryRoutine {
 public:
  // The routine base's call operation, slot 3. Two accounts name it
  // differently: this module's routine object calls it
  // `CFontoutlineYSRoutines::Call`, while the account of the routine base
  // and its argument table, which defines the slot every routine set
  // overrides, names it `Execute` (a pure virtual the base's event sink
  // calls). The base's account holds: an override must carry the base's
  // name to take the slot at all, so `Call` is this `Execute`.
  void Execute(int32_t index, YDFC::ExtensionSupport::YDPluginLibraryArgTable& args) override;
};

// Argument 0 the text, argument 1 the group made (left as it was when
// nothing was made), the result the engine's status (tag 3).
void RunFontoutlineToPoly(void* block);

// The engine over an object-creator sink in a new group; *group is written
// only when contours were made. The engine's status.
int32_t ConvertTextToObjects(KDObjectHandle text, KDObjectHandle* group);
// The engine over an in-memory sink, reported to the listener when
// contours were made. The engine's status.
int32_t ConvertTextToListener(KDObjectHandle text, Yardlow::Math::IFontoutlineConvListener* listener);

// The singleton service: its count only answers; the host deletes it.
class CIFontoutlineConv : public Yardlow::Math::IFontoutlineConv {
 public:
  uint32_t AddRef() override { return uint32_t(++fCount); }
  uint32_t Release() override {
    if (fCount > 0) --fCount;
    return uint32_t(fCount);
  }
  int32_t ConvertToListener(KDObjectHandle text, Yardlow::Math::IFontoutlineConvListener* listener) override;
  int32_t ConvertToPolyDefs(KDObjectHandle text, Yardlow::Math::IPolyDefReceiver* receiver) override;
  int32_t ConvertToObjects(KDObjectHandle text, KDObjectHandle* group) override;
  int32_t Count() const { return fCount; }

 private:
  int32_t fCount = 0;
};

}  // namespace Fontoutline

// The extension and routine classes under the library-routine name callers
// use: `FontoutlineLibraryRoutine::CExtFontoutlineYSFuncs` and
// `FontoutlineLibraryRoutine::CFontoutlineYSRoutines` are these classes.
namespace FontoutlineLibraryRoutine = Fontoutline;
