#pragma once
// The exchange module's host object (class {9CC949BA-D84F-428C-A5F6-1C96276C573A}).
// It offers no import: the archive driver it holds is not handed out.

#include <cstdint>

#include "IYDUnknown.h"
#include "common/SceneExchange.h"

namespace Quorv {

inline const YDIID kSceneexchangeClassID = YDIID::FromString("{9CC949BA-D84F-428C-A5F6-1C96276C573A}");

class YD_EXPORT_TYPE ISceneexchange : public IYDUnknown {
public:
    virtual bool Initialize(int32_t version) = 0;
    virtual bool SetPrepareTextures(int32_t on) = 0;
    virtual bool SetAllObjectsDirty(int32_t on) = 0;
    virtual bool SetWriteNormals(int32_t on) = 0;
    virtual bool SetFullSizeTextures(int32_t on) = 0;
    virtual bool ExportScene(const char* target, ISceneSource* source) = 0;
    virtual bool Deinitialize() = 0;
};

}  // namespace Quorv
