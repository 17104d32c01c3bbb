// The host's way of reading a scene archive back. The exchange module's
// object exports only and never hands out its archive driver, so the host
// stand-in reads archives through a module of its own, "sceneimport", which
// holds a driver of its own made from the exchange module's archive code
// and is loaded beside the exchange module when a session first reads an
// archive. Each read answers the driver's result code.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "common/SceneExchange.h"

namespace ydhost {

inline const YDIID kSceneImportClassID = YDIID::FromString("{4B0E7F2C-9A51-4D3B-8E62-1F0C7D5A3B91}");

class YD_EXPORT_TYPE ISceneImport : public IYDUnknown {
 public:
  // The exchange module's options that a read depends on (prepared textures
  // are turned back, every object is set dirty), as the exchange module
  // holds them: its options are module-wide and this module's driver is
  // not the exchange module's.
  virtual void SetOptions(bool prepareTextures, bool allObjectsDirty) = 0;
  virtual int32_t Import(const char* target, Quorv::ISceneImportHandler* handler) = 0;
  virtual int32_t ImportWithLimit(const char* target, Quorv::ISceneImportHandler* handler, int32_t objectLimit) = 0;
  virtual int32_t ImportCustomStreams(const char* target, Quorv::ISceneImportHandler* handler,
                                      int32_t customLimit) = 0;
};

}  // namespace ydhost
