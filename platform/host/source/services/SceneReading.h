// Reading a scene archive back in a session: through the stand-in's own
// scene import module (ydhost/SceneImport.h), loaded from the exchange
// module's folder the first time, with the exchange module's options as the
// host's last export through that module set them.
#pragma once

#include <string>

#include "ydhost/SceneImport.h"

namespace ydhost {

class Host;
class Session;
struct Module;

// A fresh import object for one read, released (and destroyed) at the end.
class SceneReading {
 public:
  explicit SceneReading(Session& s);
  ~SceneReading();
  SceneReading(const SceneReading&) = delete;
  SceneReading& operator=(const SceneReading&) = delete;

  ISceneImport* object = nullptr;
  Module* module = nullptr;  // the import's module, to be credited with its calls
  std::string error;         // why there is no object

 private:
  Host& fHost;
};

// The exchange module's options that a read depends on, as the host's export
// through `exchange` just set them (the options are the module's, shared by
// all its objects, until it is unloaded).
void NoteExchangeOptions(Host& host, const Module* exchange, bool prepareTextures, bool allObjectsDirty);

}  // namespace ydhost
