#pragma once
// The exchange module's host object (class {9CC949BA-D84F-428C-A5F6-1C96276C573A})
// and the import object beside it.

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

// The host's way into an archive: the exchange object never hands out its
// driver, so imports go through this object of the module, which holds a
// driver of its own. Each operation answers the driver's result code.
inline const YDIID kSceneImportClassID = YDIID::FromString("{4B0E7F2C-9A51-4D3B-8E62-1F0C7D5A3B91}");

class YD_EXPORT_TYPE ISceneImport : public IYDUnknown {
public:
    virtual int32_t Import(const char* target, ISceneImportHandler* handler) = 0;
    virtual int32_t ImportWithLimit(const char* target, ISceneImportHandler* handler, int32_t objectLimit) = 0;
    virtual int32_t ImportCustomStreams(const char* target, ISceneImportHandler* handler, int32_t customLimit) = 0;
};

}  // namespace Quorv
