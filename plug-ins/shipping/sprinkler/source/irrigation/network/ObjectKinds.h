// The connectable kinds each object kind hands to the finder, its class
// identifiers and universal names, and the small drawing helpers the
// regenerations share.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/math/YDPoint2D.h"

namespace Irrigation::Extensions {

// Pipes join along pipes and at the ends of the point kinds and drip areas.
inline constexpr int16_t kPipeAlongKinds[] = {534, 0};
inline constexpr int16_t kPipeEndKinds[] = {531, 533, 539, 540, 535, 0};
// Outlets, points of connection and system components join along pipes.
inline constexpr int16_t kPointAlongKinds[] = {534, 0};
inline constexpr int16_t kNoKinds[] = {0};

inline constexpr YDIID kExtPipeObjClass = YDIID::FromString("{4BFC3A70-3AC1-41A6-A8B2-F817E1DE7D28}");
inline constexpr YDIID kExtPipeToolClass = YDIID::FromString("{7C646C05-A007-45BE-B308-740D35FA1A8F}");
inline constexpr YDIID kExtPOCObjClass = YDIID::FromString("{30B931EF-0380-4AD6-826F-9CA4BDF6D2C3}");
inline constexpr YDIID kExtPOCToolClass = YDIID::FromString("{11201658-3827-474E-9069-EF943B95D5C1}");
inline constexpr YDIID kExtSysCompsToolClass = YDIID::FromString("{CDE1EEE0-038C-4937-A287-CAB06D50CA68}");

inline constexpr const char* kPipeName = "IrrigationPipe";
inline constexpr const char* kPOCName = "IrrigationPOC";
inline constexpr const char* kSysCompsName = "IrrigationSysComps";

// A text object centred on a point, in the automatic class of the key
// (none for kNoLabelClass).
inline constexpr int32_t kNoLabelClass = -1;
KDObjectHandle DrawLabelText(const TXString& text, const YDFC::Math::YDPoint2D& at, int32_t classKind);
// The text of a value in the document's irrigation units (its raw value
// without the units service).
TXString FormatIrrigationValue(int32_t unitKind, double value);
// Whether the design values are shown rather than the calculated ones.
bool ShowsDesignValues();

}  // namespace Irrigation::Extensions
