// The graphics sync layer's scenes as the rendering module keeps them: the
// operations the host's sync service delivers, the records a stored scene is
// made of, the host's sync service and the module's front end that
// subscribes scenes to it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "IYDSingletonUnknown.h"
#include "TXString.h"
#include "YDTypes.h"

// Data flows from the sync service to a stored scene as a stream of operations, each naming its
// scene, a kind and an untyped payload whose struct follows from that kind. A scene keeps objects,
// tessellations and materials in three separate maps that refer to each other by id alone, so
// nothing here guarantees that a referenced entry exists. The front end works per scene id, and a
// caller gets at the stored records through AcquireScene. Asserted offsets and sizes turn a layout
// change in the shared structs into a build error.
inline constexpr YDIID kSketaZenrenderClassID = YDIID::FromString("{BB44AABC-0256-11E9-8EB2-F2801F1B9FD1}");
inline constexpr YDIID kSketaSyncServiceID = YDIID::FromString("{C15C61EF-3A7C-4637-B095-77B1C97F154D}");

// Two words, ordered by the first and then the second; the second word of a
// scene's id is its scene number.
struct SketaId {
  uint64_t first = 0;
  uint64_t second = 0;
  // The maps of a scene need a strict order that agrees with equality: {1, 9} comes before {2, 0},
  // and two ids count as the same key only when both words match.
  bool operator<(const SketaId& o) const { return first != o.first ? first < o.first : second < o.second; }
  bool operator==(const SketaId& o) const { return first == o.first && second == o.second; }
};
static_assert(sizeof(SketaId) == 16);

// No enumerator has the value 15, and Operation::kind is a plain integer, so code that switches on
// it can meet values not listed here.
enum SketaOperationKind : int32_t {
  kBeginUpdate = 1,
  kEndUpdate = 2,
  kQueryRenderSettings = 3,
  kRemoveScene = 4,
  kAddTessellation = 5,
  kDeleteTessellation = 6,
  kSetTessellationParts = 7,
  kAddObject = 8,
  kDeleteObject = 9,
  kSetObjectTransform = 10,
  kSetObjectMaterials = 11,
  kAddMaterial = 12,
  kDeleteMaterial = 13,
  kModifyMaterial = 14,
  kRegisterObject = 16,
  kUnregisterObject = 17,
  kModifyObject = 18,
};

namespace Sketa {
// The kind must be read before the payload is cast, since nothing else tells which struct it
// points to. Both pointers are raw and this struct frees neither.
struct Operation {
  int32_t kind = 0;
  SketaId scene;         // 8
  void* extra = nullptr;    // 24: the material data of kinds 12 and 14
  void* payload = nullptr;  // 32
};
static_assert(offsetof(Operation, scene) == 8 && offsetof(Operation, extra) == 24 && offsetof(Operation, payload) == 32);
}  // namespace Sketa

using SketaIdLists = std::vector<std::vector<SketaId>>;

// The shared index means each array needs an entry for every vertex used: triangle {0, 1, 2} reads
// positions 0 to 2, normals 0 to 2 and pairs 0 to 2 of a UV set. A corner whose faces have
// different normals is therefore stored once per normal; a flat-shaded cube takes 24 entries, not
// 8.
struct SketaTessellationPart {
  std::vector<std::array<double, 3>> positions;
  std::vector<std::array<double, 3>> normals;
  std::vector<std::vector<std::array<double, 2>>> uvSets;
  std::vector<std::array<uint32_t, 3>> triangles;  // one index: position, normal and UV pair alike
};

// The material block of the sync layer, copied, never interpreted.
struct SketaMaterialData {
  int32_t value0 = 0;
  // Elements 0 to 8 are the basis and 9 to 11 the offset, so the default is the identity without a
  // shift. This 12-element form can't be exchanged with the 16-element transforms below.
  double matrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};  // 8: basis rows, then the offset
  uint8_t byte104 = 0;
  int32_t value108 = 0;
  double value112 = 0;
  double value120 = 0;
  double value128 = 1.0;
  int64_t value136 = 0;
  double value144 = 1000.0;
  uint8_t bytes152[6] = {0, 1, 1, 0, 0, 0};
  TXString text;  // 160
  uint8_t bytes216[3] = {0, 0, 0};
  int32_t value220 = 0;
};
// With text at 160 and the next bytes at 216, TXString has to be exactly 56 bytes; a string class
// of another size stops the build here.
static_assert(offsetof(SketaMaterialData, matrix) == 8 && offsetof(SketaMaterialData, byte104) == 104 &&
              offsetof(SketaMaterialData, value108) == 108 && offsetof(SketaMaterialData, value144) == 144 &&
              offsetof(SketaMaterialData, bytes152) == 152 && offsetof(SketaMaterialData, text) == 160 &&
              offsetof(SketaMaterialData, bytes216) == 216 && offsetof(SketaMaterialData, value220) == 220 &&
              sizeof(SketaMaterialData) == 224);

struct SketaSyncOptions {
  uint8_t flags[10] = {};
  int16_t values[9] = {};
};
static_assert(sizeof(SketaSyncOptions) == 28);

struct SketaRenderSettingsReply {
  int32_t renderMode = 0;
  uint8_t byte4 = 0, byte5 = 0, byte6 = 0;
  int64_t value8 = 0;
  SketaSyncOptions* options = nullptr;  // 16
};
static_assert(offsetof(SketaRenderSettingsReply, byte5) == 5 && offsetof(SketaRenderSettingsReply, value8) == 8 &&
              offsetof(SketaRenderSettingsReply, options) == 16);

// Payloads by kind.
struct SketaIdPayload {  // 5, 6, 9, 12, 13, 16, 17
  SketaId id;
};
struct SketaTessellationPartsPayload {  // 7
  SketaId id;
  std::vector<SketaTessellationPart> parts;  // 16
  uint8_t flag = 0;                          // 40
};
// The id takes 16 bytes, so offset 40 holds only where std::vector is 24 bytes. A library mode
// with larger vectors, such as one with iterator checks, fails this assert.
static_assert(offsetof(SketaTessellationPartsPayload, flag) == 40);
struct SketaAddObjectPayload {  // 8
  SketaId id;
  SketaId tessellationID;
};
struct SketaTransformPayload {  // 10
  SketaId id;
  double transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
struct SketaMaterialsPayload {  // 11
  SketaId id;
  SketaIdLists materialIDs;
};
struct SketaModifyMaterialPayload {  // 14
  SketaId id;
  double red = 0, green = 0, blue = 0;  // 16, 24, 32: 0 to 1
  double unused40 = 0;
  uint8_t repeatHorizontal = 0;  // 48
  uint8_t repeatVertical = 0;    // 49
};
static_assert(offsetof(SketaModifyMaterialPayload, repeatHorizontal) == 48);
struct SketaObjectDescription {
  uint8_t reserved[24] = {};
  SketaId tessellationID;  // 24
  double transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // 40
  SketaIdLists materialIDs;  // 168
};
// The 16 doubles take 128 bytes, which puts the lists at 40 + 128 = 168.
static_assert(offsetof(SketaObjectDescription, transform) == 40 && offsetof(SketaObjectDescription, materialIDs) == 168);
struct SketaModifyObjectPayload {  // 18
  SketaId id;
  int32_t descriptionType = 0;                   // 16
  const SketaObjectDescription* description = nullptr;  // 24
};
static_assert(offsetof(SketaModifyObjectPayload, description) == 24);

// A stored scene.
struct SketaObject {
  SketaId objectID;
  SketaId tessellationID;
  double transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  SketaIdLists materialIDs;
};
struct SketaTessellation {
  SketaId tessellationID;
  std::vector<SketaTessellationPart> parts;
  uint8_t flag = 0;
};
struct SketaMaterial {
  int32_t coreMaterialRef = 0;
  // These are integers while the modify payload carries fractions from 0 to 1, so the values must
  // be scaled on the way in: a plain assignment would turn 0.5 into 0.
  uint16_t color[3] = {0, 0, 0};
  uint8_t repeatHorizontal = 0;
  uint8_t repeatVertical = 0;
  SketaMaterialData data;
};
// Each record repeats its own id beside the map key, and the two must stay equal. Look ids up with
// find, because operator[] would insert an empty record for an unknown one. Adding or erasing
// other entries leaves pointers to a record valid, as std::map nodes do not move.
struct SketaScene {
  SketaId sceneID;
  std::map<SketaId, SketaObject> objects;
  std::map<SketaId, SketaTessellation> tessellations;
  std::map<SketaId, SketaMaterial> materials;
};

// The host's sync service: subscribers by name, each called once for every
// operation of its scene on the thread the service delivers on.
class YD_EXPORT_TYPE ISketaSyncService : public IYDUnknown {
 public:
  virtual bool IsRegistered(const TXString& name) = 0;                                      // 3
  // The callable is a non-const reference, so a lambda can't be passed directly; the caller needs
  // a named std::function. The scene number is the second word of the scene's SketaId.
  virtual bool Register(const TXString& name, std::function<void(Sketa::Operation&)>& callable,
                        uint64_t sceneNumber) = 0;                                          // 4
  virtual bool Unregister(const TXString& name) = 0;                                        // 5
};

class YD_EXPORT_TYPE ISketa_Zenrender : public IYDSingletonUnknown {
 public:
  virtual int32_t StartSync(const SketaId& scene, int16_t renderMode, const SketaSyncOptions* options) = 0;  // 3
  virtual int32_t StopSync(const SketaId& scene) = 0;                                                     // 4
  virtual bool IsSyncing(const SketaId& scene) = 0;                                                       // 5
  // The two reserved entries hold their places in the slot order; without them IsSceneComplete
  // would move from slot 8 to 6 and callers built against the old order would reach the wrong
  // method.
  virtual int32_t Reserved6(const SketaId& scene, intptr_t a, intptr_t b) = 0;                            // 6
  virtual int32_t Reserved7(const SketaId& scene, intptr_t a, intptr_t b) = 0;                            // 7
  virtual bool IsSceneComplete(const SketaId& scene) = 0;                                                 // 8
  virtual bool IsRenderMode(const SketaId& scene, int16_t mode) = 0;                                      // 9
  // The scene comes back through out and the answer is a bool, so check the answer before using
  // the pointer. ReleaseScene takes the scene's id, not this pointer.
  virtual bool AcquireScene(const SketaId& scene, SketaScene** out) = 0;                                  // 10
  virtual void ReleaseScene(const SketaId& scene) = 0;                                                    // 11
  virtual void DumpScene(SketaScene* scene, const TXString& folder) = 0;                                  // 12
  virtual bool TestChanged(const SketaId& scene, bool clear) = 0;                                         // 13
};
