// The graphics-sync front end: subscribes scenes to the host's sync service,
// answers the layer's render-settings requests, keeps the flags of each scene
// and hands every operation to the scene store.
#pragma once

#include <map>
#include <mutex>

#include "ISketaZenrender.h"
#include "graphicssync/SketaStore.h"

struct CallBackBlock;

namespace Lumatrace {

// "Zenrender" and the scene number.
TXString SketaSubscriberName(const SketaId& scene);

class CSketaZenrender {
 public:
  virtual ~CSketaZenrender() = default;
  virtual int32_t Reserved0(const SketaId&, intptr_t, intptr_t) { return 0; }
  virtual int32_t Reserved1(const SketaId&, intptr_t, intptr_t) { return 0; }
  virtual bool IsSceneComplete(const SketaId& scene);
  virtual bool IsRenderMode(const SketaId& scene, int16_t mode);

  int32_t StartSync(const SketaId& scene, int16_t mode, const SketaSyncOptions* options);
  int32_t StopSync(const SketaId& scene);
  bool IsSyncing(const SketaId& scene);
  void OnOperation(Sketa::Operation& op);
  SketaSceneStore& Store() { return fStore; }

 private:
  void DropScene(const SketaId& scene);

  // The service delivers on its own thread: the tables share one lock with
  // the host's calls.
  std::recursive_mutex fLock;
  std::map<SketaId, bool> fComplete;
  std::map<SketaId, bool> fRegistered;
  std::map<SketaId, int16_t> fRenderModes;
  std::map<SketaId, SketaSyncOptions> fOptions;
  SketaSceneStore fStore;
};

class CSketa_Zenrender : public YCOMImpl<ISketa_Zenrender> {
 public:
  explicit CSketa_Zenrender(CallBackBlock* block);
  int32_t StartSync(const SketaId& scene, int16_t mode, const SketaSyncOptions* options) override {
    return fHandler.StartSync(scene, mode, options);
  }
  int32_t StopSync(const SketaId& scene) override { return fHandler.StopSync(scene); }
  bool IsSyncing(const SketaId& scene) override { return fHandler.IsSyncing(scene); }
  int32_t Reserved6(const SketaId& scene, intptr_t a, intptr_t b) override { return fHandler.Reserved0(scene, a, b); }
  int32_t Reserved7(const SketaId& scene, intptr_t a, intptr_t b) override { return fHandler.Reserved1(scene, a, b); }
  bool IsSceneComplete(const SketaId& scene) override { return fHandler.IsSceneComplete(scene); }
  bool IsRenderMode(const SketaId& scene, int16_t mode) override { return fHandler.IsRenderMode(scene, mode); }
  bool AcquireScene(const SketaId& scene, SketaScene** out) override { return fHandler.Store().AcquireScene(scene, out); }
  void ReleaseScene(const SketaId& scene) override { fHandler.Store().ReleaseScene(scene); }
  void DumpScene(SketaScene* scene, const TXString& folder) override { fHandler.Store().DumpScene(scene, folder); }
  bool TestChanged(const SketaId& scene, bool clear) override { return fHandler.Store().TestChanged(scene, clear); }

 private:
  CSketaZenrender fHandler;
};

}  // namespace Lumatrace
