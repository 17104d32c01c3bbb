// The graphics-sync scene store: for every scene a copy of what the sync
// layer's operations describe, read back by the host between AcquireScene
// and ReleaseScene, and its dump to text and OBJ files.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "ISketaZenrender.h"

namespace Lumatrace {

class SketaSceneStore {
 public:
  void RecordOperation(Sketa::Operation& op);
  bool AcquireScene(const SketaId& scene, SketaScene** out);
  void ReleaseScene(const SketaId& scene) { EndUpdate(scene); }
  void DumpScene(SketaScene* scene, const TXString& folder);
  bool TestChanged(const SketaId& scene, bool clear);
  void RemoveScene(const SketaId& scene);

 private:
  void BeginUpdate(const SketaId& scene);
  void EndUpdate(const SketaId& scene);
  // False when the lock was held and had to be kept.
  bool RemoveUpdateLock(const SketaId& scene);
  SketaScene& FindOrAddScene(const SketaId& scene);
  void SetChanged(const SketaId& scene, bool changed);

  // Scenes by id; each record stays at its address while it is stored.
  std::map<SketaId, std::unique_ptr<SketaScene>> fScenes;
  std::mutex fLock;
  std::map<SketaId, std::unique_ptr<std::mutex>> fUpdateLocks;
  int32_t fDefaultCoreMaterialRef = 0;
  std::map<SketaId, bool> fChanged;
  std::vector<std::unique_ptr<std::mutex>> fRetiredLocks;
  std::vector<std::unique_ptr<SketaScene>> fRetiredScenes;
};

}  // namespace Lumatrace
