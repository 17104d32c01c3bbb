#pragma once
// The graphics module's engine object as the host holds it: a counted object
// (class {3B46E6E8-E0CB-43FB-A80B-C5C456850E60}) whose second part is the
// engine operation table. The debug menu command's class sits beside it.

#include "IYDUnknown.h"
#include "common/IGraphicsEngine.h"

namespace Quorv {

inline const YDIID kGraphicsEngineClassID = YDIID::FromString("{3B46E6E8-E0CB-43FB-A80B-C5C456850E60}");
inline const YDIID kSceneglDebugMenuClassID = YDIID::FromString("{055FE626-EA19-4FDC-BF11-33DC4E618AD5}");

// Host variable through which the module finds the host's active engine (a
// borrowed IGraphicsEngine pointer, null when there is none).
inline constexpr int16_t kActiveGraphicsEngineVariable = 6800;

class YD_EXPORT_TYPE IYDGraphicsEngine : public IYDUnknown, public IGraphicsEngine {
public:
    // 0: the in-process engine, 1: the sync engine; used by the next
    // Initialize that finds no inner engine.
    virtual void SetEngineMode(int32_t mode) = 0;
};

}  // namespace Quorv
