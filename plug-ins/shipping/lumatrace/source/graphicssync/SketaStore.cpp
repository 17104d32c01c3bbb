/*
 * Keeps a copy of each synced scene and lets a reader and the sync thread take turns on it.
 * RecordOperation applies the operations to the scene's maps; a begin of update takes the scene's
 * update lock and the end gives it back. AcquireScene takes the same lock for a reader until
 * ReleaseScene. The store lock fLock guards the tables and the lock records, but not the contents
 * of a scene, which rely on the update lock. A scene removed while held is retired instead of
 * freed.
 */
#include "graphicssync/SketaStore.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>

namespace Lumatrace {

namespace {

// The cast is unchecked: the payload must be non-null and of the type that belongs to the
// operation's kind.
template <class T>
const T& Payload(const Sketa::Operation& op) {
  return *static_cast<const T*>(op.payload);
}

// The two halves are joined without a separator, for reading only: (12, 3) gives 123.
std::string IdWords(const SketaId& id) { return std::to_string(id.first) + std::to_string(id.second); }

}  // namespace

// The reference outlives the lock taken here because the map holds pointers, so adding other
// scenes does not move a record. Changes made through it are not covered by fLock.
SketaScene& SketaSceneStore::FindOrAddScene(const SketaId& scene) {
  std::lock_guard<std::mutex> lock(fLock);
  std::unique_ptr<SketaScene>& record = fScenes[scene];
  if (!record) record = std::make_unique<SketaScene>();
  record->sceneID = scene;
  return *record;
}

void SketaSceneStore::SetChanged(const SketaId& scene, bool changed) {
  std::lock_guard<std::mutex> lock(fLock);
  fChanged[scene] = changed;
}

// Blocks the delivering thread while a reader or an earlier update holds the scene. A second begin
// without an end between them waits as well.
void SketaSceneStore::BeginUpdate(const SketaId& scene) {
  std::unique_lock<std::mutex> lock(fLock);
  std::unique_ptr<UpdateLock>& record = fUpdateLocks[scene];
  if (!record) record = std::make_unique<UpdateLock>();
  // The pointer stays good through the wait: RemoveUpdateLock retires a record that has waiters
  // instead of freeing it.
  UpdateLock* update = record.get();
  // Waiting gives the store lock up until the holder lets go.
  ++update->waiters;
  update->freed.wait(lock, [update] { return !update->held; });
  --update->waiters;
  update->held = true;
  update->heldByReader = false;
}

void SketaSceneStore::Unlock(const SketaId& scene, bool reader) {
  std::lock_guard<std::mutex> lock(fLock);
  auto it = fUpdateLocks.find(scene);
  if (it == fUpdateLocks.end()) return;
  UpdateLock& update = *it->second;
  // The hold must be of the caller's own kind. If ReleaseScene comes while an update is open,
  // heldByReader is false but reader is true, so the update keeps its hold.
  if (!update.held || update.heldByReader != reader) return;
  update.held = false;
  update.heldByReader = false;
  // Wakes only threads waiting in BeginUpdate; AcquireScene polls instead.
  update.freed.notify_all();
}

bool SketaSceneStore::RemoveUpdateLock(const SketaId& scene) {
  std::lock_guard<std::mutex> lock(fLock);
  auto it = fUpdateLocks.find(scene);
  if (it == fUpdateLocks.end()) return true;
  std::unique_ptr<UpdateLock> gone = std::move(it->second);
  fUpdateLocks.erase(it);
  if (!gone->held && gone->waiters == 0) return true;
  // Held: an update still open or a reader between AcquireScene and
  // ReleaseScene. The lock is kept until the store goes.
  fRetiredLocks.push_back(std::move(gone));
  return false;
}

// Entries are created on first mention, so parts, transforms or materials may arrive before the
// add operation for their id. Deleting an unknown id does nothing beyond creating the scene's
// record if it is new.
void SketaSceneStore::RecordOperation(Sketa::Operation& op) {
  const SketaId& scene = op.scene;
  switch (op.kind) {
    case kBeginUpdate:
      BeginUpdate(scene);
      break;
    case kEndUpdate:
      EndUpdate(scene);
      break;
    case kAddTessellation: {
      const SketaId& id = Payload<SketaIdPayload>(op).id;
      FindOrAddScene(scene).tessellations[id].tessellationID = id;
      break;
    }
    case kDeleteTessellation:
      FindOrAddScene(scene).tessellations.erase(Payload<SketaIdPayload>(op).id);
      break;
    case kSetTessellationParts: {
      const auto& p = Payload<SketaTessellationPartsPayload>(op);
      SketaTessellation& t = FindOrAddScene(scene).tessellations[p.id];
      t.parts = p.parts;
      t.flag = p.flag;
      break;
    }
    case kAddObject: {
      const auto& p = Payload<SketaAddObjectPayload>(op);
      SketaObject& o = FindOrAddScene(scene).objects[p.id];
      o.objectID = p.id;
      o.tessellationID = p.tessellationID;
      break;
    }
    case kDeleteObject:
    case kUnregisterObject:
      FindOrAddScene(scene).objects.erase(Payload<SketaIdPayload>(op).id);
      break;
    case kSetObjectTransform: {
      const auto& p = Payload<SketaTransformPayload>(op);
      SketaObject& o = FindOrAddScene(scene).objects[p.id];
      std::copy(p.transform, p.transform + 16, o.transform);
      break;
    }
    case kSetObjectMaterials: {
      const auto& p = Payload<SketaMaterialsPayload>(op);
      FindOrAddScene(scene).objects[p.id].materialIDs = p.materialIDs;
      break;
    }
    case kAddMaterial: {
      SketaMaterial& m = FindOrAddScene(scene).materials[Payload<SketaIdPayload>(op).id];
      // Without extra data the entry is still created, and an existing one keeps its data.
      if (op.extra) m.data = *static_cast<const SketaMaterialData*>(op.extra);
      break;
    }
    case kDeleteMaterial:
      FindOrAddScene(scene).materials.erase(Payload<SketaIdPayload>(op).id);
      break;
    case kModifyMaterial: {
      const auto& p = Payload<SketaModifyMaterialPayload>(op);
      SketaMaterial& m = FindOrAddScene(scene).materials[p.id];
      const double rgb[3] = {p.red, p.green, p.blue};
      // Components from 0 to 1 become 0 to 255, cut and not rounded: 0.5 gives 127.5 and is stored
      // as 127.
      for (int c = 0; c < 3; ++c) m.color[c] = uint16_t(int32_t(rgb[c] * 255.0));
      // Without extra data the material falls back to the default reference, while data from an
      // earlier operation stays.
      if (op.extra)
        m.data = *static_cast<const SketaMaterialData*>(op.extra);
      else
        m.coreMaterialRef = fDefaultCoreMaterialRef;
      m.repeatHorizontal = p.repeatHorizontal;
      m.repeatVertical = p.repeatVertical;
      break;
    }
    case kRegisterObject: {
      const SketaId& id = Payload<SketaIdPayload>(op).id;
      FindOrAddScene(scene).objects[id].objectID = id;
      break;
    }
    case kModifyObject: {
      const auto& p = Payload<SketaModifyObjectPayload>(op);
      // Only description type 3 with a description present is copied; anything else leaves the
      // object untouched.
      if (p.descriptionType != 3 || !p.description) break;
      SketaObject& o = FindOrAddScene(scene).objects[p.id];
      o.materialIDs = p.description->materialIDs;
      std::copy(p.description->transform, p.description->transform + 16, o.transform);
      o.tessellationID = p.description->tessellationID;
      break;
    }
    default:
      break;
  }
  // The range test depends on the order of the operation kinds: a kind placed between these two
  // counts as a change. A render-settings query clears the flag, so it tells of changes since the
  // last query unless TestChanged cleared it first.
  if (op.kind >= kAddTessellation && op.kind <= kSetObjectMaterials) SetChanged(scene, true);
  if (op.kind == kQueryRenderSettings) SetChanged(scene, false);
}

// Returns false at once for an unknown scene, otherwise waits without a limit until no one holds
// it. A scene that never had an update has no lock record, so it is handed out without a hold and
// the later release finds nothing to free.
bool SketaSceneStore::AcquireScene(const SketaId& scene, SketaScene** out) {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(fLock);
      auto it = fScenes.find(scene);
      if (it == fScenes.end()) return false;
      auto update = fUpdateLocks.find(scene);
      if (update == fUpdateLocks.end() || !update->second->held) {
        // Both flags are set, so an end of update cannot free the reader's hold.
        if (update != fUpdateLocks.end()) update->second->held = update->second->heldByReader = true;
        if (out) *out = it->second.get();
        return true;
      }
    }
    // Sleeps outside the store lock, or EndUpdate could never get in to free the scene. The scene
    // is looked up anew afterwards because it may have been removed meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
}

bool SketaSceneStore::TestChanged(const SketaId& scene, bool clear) {
  std::lock_guard<std::mutex> lock(fLock);
  auto it = fChanged.find(scene);
  if (it == fChanged.end()) return false;
  const bool changed = it->second;
  // Read and cleared under one lock, so a change recorded in between is not lost.
  if (clear) it->second = false;
  return changed;
}

void SketaSceneStore::RemoveScene(const SketaId& scene) {
  std::unique_ptr<SketaScene> record;
  {
    std::lock_guard<std::mutex> lock(fLock);
    auto it = fScenes.find(scene);
    if (it == fScenes.end()) return;
    // Taken out of the map first, so no new reader can find it. The block must end before
    // RemoveUpdateLock, which locks the same non-recursive mutex.
    record = std::move(it->second);
    fScenes.erase(it);
  }
  if (!RemoveUpdateLock(scene)) {
    // Someone still holds the scene: its record stays whole until the store
    // goes, so the holder never reads freed memory.
    std::lock_guard<std::mutex> lock(fLock);
    fRetiredScenes.push_back(std::move(record));
    return;
  }
  record->tessellations.clear();
  record->materials.clear();
  record->objects.clear();
}

// Reads the scene without any lock, so it belongs between AcquireScene and ReleaseScene.
void SketaSceneStore::DumpScene(SketaScene* scene, const TXString& folderText) {
  if (!scene) return;
  const std::string folder = folderText.GetStdString();
  // The summary goes to the current directory under its bare name; the
  // part files run on from the folder's text, which the caller ends with a
  // separator.
  std::ofstream summary("zr_sketa_scene_data.txt");
  summary << "scene id=" << scene->sceneID.second << "\n";
  summary << "tessellation data....\n";
  // Counts on across tessellations: two of them with 2 and 1 parts write files 000, 001 and 002.
  int part = 0;
  for (const auto& [key, tess] : scene->tessellations) {
    summary << " tessellationID=" << IdWords(key) << "\n";
    for (const SketaTessellationPart& p : tess.parts) {
      char number[32];
      std::snprintf(number, sizeof number, "%03d", part);
      std::ofstream obj(folder + "zr_sketa_scene_tess" + number + ".obj");
      // Writes four decimals, then puts the stream back to its default format.
      auto fixed = [&obj](double v) { obj << std::fixed << std::setprecision(4) << v << std::defaultfloat << std::setprecision(6); };
      obj << "#numPositions " << p.positions.size() << "\n";
      for (const auto& v : p.positions) {
        obj << "v ";
        fixed(v[0]), obj << " ", fixed(v[1]), obj << " ", fixed(v[2]), obj << "\n";
      }
      obj << "\n#numNormals " << p.normals.size() << "\n";
      for (const auto& v : p.normals) {
        obj << "vn ";
        fixed(v[0]), obj << " ", fixed(v[1]), obj << " ", fixed(v[2]), obj << "\n";
      }
      obj << "\n";
      // A face corner in OBJ can name one texture coordinate, so only set 0 goes into the OBJ
      // file; further sets get text files of their own.
      if (!p.uvSets.empty()) {
        obj << "#numUVs " << p.uvSets[0].size() << "\n";
        for (const auto& uv : p.uvSets[0]) {
          obj << "vt ";
          fixed(uv[0]), obj << " ", fixed(uv[1]), obj << "\n";
        }
        for (size_t set = 1; set < p.uvSets.size(); ++set) {
          std::ofstream uvs(folder + "zr_sketa_scene_tess" + std::to_string(part) + "uvSet" + std::to_string(set) +
                            ".txt");
          uvs << "#numUVs " << p.uvSets[set].size() << "\n";
          for (const auto& uv : p.uvSets[set])
            uvs << std::fixed << std::setprecision(4) << uv[0] << " " << uv[1] << std::defaultfloat
                << std::setprecision(6) << "\n";
        }
      }
      obj << "\n#numTriangles " << p.triangles.size() << "\n";
      const bool normals = !p.normals.empty(), uvs = !p.uvSets.empty();
      for (const auto& t : p.triangles) {
        obj << "f ";
        for (uint32_t index : t) {
          // OBJ counts from 1, and one index serves positions, normals and coordinates alike.
          // Index 0 becomes 1/1/1 with both, 1//1 with normals only, 1/1 with coordinates only and
          // 1 with neither.
          const std::string n = std::to_string(int32_t(index + 1));
          obj << (normals && uvs ? n + "/" + n + "/" + n : normals ? n + "//" + n : uvs ? n + "/" + n : n) << " ";
        }
        obj << "\n";
      }
      ++part;
    }
  }
  summary << "material data....\n";
  for (const auto& [key, m] : scene->materials) {
    summary << " materialID=" << IdWords(key) << "\n";
    summary << " color=" << m.color[0] << " " << m.color[1] << " " << m.color[2] << "\n";
    summary << " coreMaterialRef=" << m.coreMaterialRef << "\n";
    summary << " repeatHorizontal=" << (m.repeatHorizontal ? 1 : 0) << "\n";
    summary << " repeatVertical=" << (m.repeatVertical ? 1 : 0) << "\n";
  }
  summary << "object data....\n";
  for (const auto& [key, o] : scene->objects) {
    summary << " objectID=" << IdWords(o.objectID) << "\n";
    summary << " tessellationID=" << IdWords(o.tessellationID) << "\n";
    summary << " materialIDs=";
    // The nested lists are flattened into one line, so the dump does not show where one list ends.
    for (const auto& list : o.materialIDs)
      for (const SketaId& id : list) summary << IdWords(id) << " ";
    summary << " transform values=";
    for (double v : o.transform) summary << v << " ";
    summary << "\n";
  }
}

}  // namespace Lumatrace
