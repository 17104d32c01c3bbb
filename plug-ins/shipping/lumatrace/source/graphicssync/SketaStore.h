// The graphics-sync scene store: for every scene a copy of what the sync
// layer's operations describe, read back by the host between AcquireScene
// and ReleaseScene, and its dump to text and OBJ files.
#pragma once

#include <condition_variable>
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
  void ReleaseScene(const SketaId& scene) { Unlock(scene, true); }
  void DumpScene(SketaScene* scene, const TXString& folder);
  bool TestChanged(const SketaId& scene, bool clear);
  void RemoveScene(const SketaId& scene);

 private:
  void BeginUpdate(const SketaId& scene);
  void EndUpdate(const SketaId& scene) { Unlock(scene, false); }
  void Unlock(const SketaId& scene, bool reader);
  // False when the lock was held and had to be kept.
  bool RemoveUpdateLock(const SketaId& scene);
  SketaScene& FindOrAddScene(const SketaId& scene);
  void SetChanged(const SketaId& scene, bool changed);

  // A scene's update lock, guarded by the store lock. It knows who holds
  // it: an update closes only the hold of the delivering thread and a
  // release only the hold that an acquire took, so an unmatched end of
  // update or a release after an acquire that held nothing leaves the
  // other side's hold alone. A plain mutex would there be unlocked by a
  // thread that does not own it, which is undefined and can crash.
  struct UpdateLock {
    bool held = false;
    bool heldByReader = false;
    int32_t waiters = 0;
    std::condition_variable freed;
  };

  // Scenes by id; each record stays at its address while it is stored.
  std::map<SketaId, std::unique_ptr<SketaScene>> fScenes;
  std::mutex fLock;
  std::map<SketaId, std::unique_ptr<UpdateLock>> fUpdateLocks;
  int32_t fDefaultCoreMaterialRef = 0;
  std::map<SketaId, bool> fChanged;
  std::vector<std::unique_ptr<UpdateLock>> fRetiredLocks;
  std::vector<std::unique_ptr<SketaScene>> fRetiredScenes;
};

}  // namespace Lumatrace
