// The host's named colour palettes, queried by IID_IHostColorPalettes: the
// palettes' names, whether one exists, its colours handed one by one to a
// receiver, and the sort kind the host's colour lists use. Each operation
// answers 0 on success.
#pragma once

#include <cstdint>

#include "IHostColorTable.h"
#include "IYDUnknown.h"
#include "TXString.h"

namespace Yardlow {

// Takes the colours of a palette: first a number of the host's, then each
// colour record.
class YD_EXPORT_TYPE IColorRecordReceiver {
 public:
  virtual ~IColorRecordReceiver() = default;
  virtual int32_t ReceiveInfo(int32_t number) = 0;
  virtual int32_t ReceiveColor(const HostColorRecord& color) = 0;
};

}  // namespace Yardlow

class YD_EXPORT_TYPE IHostColorPalettes : public IYDUnknown {
 public:
  virtual int32_t EnumeratePaletteColors(const TXString& palette, Yardlow::IColorRecordReceiver* receiver) = 0;
  virtual int32_t PaletteExists(const TXString& palette, bool& exists) = 0;
  virtual int32_t GetPaletteCount(int32_t& count) = 0;
  virtual int32_t GetPaletteName(int32_t index, TXString& name) = 0;
  virtual int32_t GetSortKind(int32_t& kind) = 0;
};
