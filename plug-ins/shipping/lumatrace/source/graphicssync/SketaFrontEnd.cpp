/*
 * Connects scenes to the sync service and keeps a completeness flag, registration, render mode and
 * options for each. StartSync stores the settings and registers OnOperation as the callback; each
 * operation then updates the flags or fills a reply and goes on to the scene store. StopSync
 * unregisters and drops the scene's data. The tables share fLock, which is released before calls
 * to the service or the store.
 */
#include "graphicssync/SketaFrontEnd.h"

#include <string>

#include "ModuleLink.h"

namespace Lumatrace {

TXString SketaSubscriberName(const SketaId& scene) {
  return TXString(("Zenrender" + std::to_string(scene.second)).c_str());
}

namespace {

ISketaSyncService* SyncService() {
  ISketaSyncService* service = nullptr;
  if (JD_YDQueryInterface(kSketaSyncServiceID, reinterpret_cast<void**>(&service)) != 0) return nullptr;
  return service;
}

}  // namespace

bool CSketaZenrender::IsSceneComplete(const SketaId& scene) {
  std::lock_guard<std::recursive_mutex> lock(fLock);
  auto it = fComplete.find(scene);
  return it != fComplete.end() && it->second;
}

bool CSketaZenrender::IsRenderMode(const SketaId& scene, int16_t mode) {
  std::lock_guard<std::recursive_mutex> lock(fLock);
  auto it = fRenderModes.find(scene);
  return it != fRenderModes.end() && it->second == mode;
}

bool CSketaZenrender::IsSyncing(const SketaId& scene) {
  std::lock_guard<std::recursive_mutex> lock(fLock);
  auto it = fRegistered.find(scene);
  return it != fRegistered.end() && it->second;
}

int32_t CSketaZenrender::StartSync(const SketaId& scene, int16_t mode, const SketaSyncOptions* options) {
  const TXString name = SketaSubscriberName(scene);
  {
    std::lock_guard<std::recursive_mutex> lock(fLock);
    // Stored before registering, since the service may ask for the settings from its own thread as
    // soon as it knows the callback.
    fRenderModes[scene] = mode;
    fOptions[scene] = options ? *options : SketaSyncOptions();
  }
  bool registered = false;
  if (ISketaSyncService* service = SyncService()) {
    // The callback holds a bare this, so the handler must outlive the registration.
    std::function<void(Sketa::Operation&)> callable = [this](Sketa::Operation& op) { OnOperation(op); };
    registered = service->Register(name, callable, scene.second);
    service->Release();
  }
  std::lock_guard<std::recursive_mutex> lock(fLock);
  fRegistered[scene] = registered;
  return registered ? 0 : 1;
}

int32_t CSketaZenrender::StopSync(const SketaId& scene) {
  {
    std::lock_guard<std::recursive_mutex> lock(fLock);
    auto it = fRegistered.find(scene);
    if (it == fRegistered.end() || !it->second) return 0;
  }
  const TXString name = SketaSubscriberName(scene);
  // Without a service, or when it does not know the name, the scene counts as stopped. Only a
  // failed Unregister keeps the scene marked as syncing.
  bool stopped = true;
  ISketaSyncService* service = SyncService();
  if (service && service->IsRegistered(name)) stopped = service->Unregister(name);
  {
    std::lock_guard<std::recursive_mutex> lock(fLock);
    fRegistered[scene] = !stopped;
  }
  DropScene(scene);
  if (service) service->Release();
  return stopped ? 0 : 1;
}

void CSketaZenrender::DropScene(const SketaId& scene) {
  {
    std::lock_guard<std::recursive_mutex> lock(fLock);
    // The entry appears with the first begin or end of an update, so a second drop of the same
    // scene ends here.
    if (fComplete.find(scene) == fComplete.end()) return;
    fComplete.erase(scene);
    fRenderModes.erase(scene);
    fOptions.erase(scene);
  }
  fStore.RemoveScene(scene);
}

void CSketaZenrender::OnOperation(Sketa::Operation& op) {
  switch (op.kind) {
    case kBeginUpdate: {
      std::lock_guard<std::recursive_mutex> lock(fLock);
      fComplete[op.scene] = false;
      break;
    }
    case kEndUpdate: {
      std::lock_guard<std::recursive_mutex> lock(fLock);
      fComplete[op.scene] = true;
      break;
    }
    case kQueryRenderSettings: {
      auto* reply = static_cast<SketaRenderSettingsReply*>(op.payload);
      if (!reply) break;
      std::lock_guard<std::recursive_mutex> lock(fLock);
      const int16_t mode = fRenderModes[op.scene];
      // A negative mode leaves the caller's value in the reply as it was.
      if (mode >= 0) reply->renderMode = int32_t(mode);
      reply->byte5 = 0;
      reply->byte6 = 0;
      reply->value8 = 10;
      // Points into the map, whose entries do not move; the pointer holds until DropScene erases
      // the scene.
      reply->options = &fOptions[op.scene];
      break;
    }
    case kRemoveScene:
      DropScene(op.scene);
      break;
    default:
      break;
  }
  // Called without fLock, because a begin of update may wait in the store for a reader, and the
  // host's queries must not wait with it.
  fStore.RecordOperation(op);
}

CSketa_Zenrender::CSketa_Zenrender(CallBackBlock* block) {
  if (block) ModuleInit(block);
}

}  // namespace Lumatrace
