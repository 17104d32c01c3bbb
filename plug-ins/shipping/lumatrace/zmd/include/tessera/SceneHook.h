// Scene hooks: document-wide elements that carry settings outside the
// object tree. Hooks of a kind this library does not know keep their data
// chunk as bytes and write it back unchanged.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"
#include "tessera/Lists.h"

namespace Tessera {

namespace SceneHookIds {
constexpr int32_t kClass = 110065;
constexpr int32_t kSettingsHook = 100004808;
constexpr int32_t kTakeHook = 431000055;
constexpr int32_t kChunkList = 110063;
constexpr int32_t kKeyPresetNode = 465001514;
}  // namespace SceneHookIds

class BaseSceneHook : public BaseList2D {
 public:
  explicit BaseSceneHook(int32_t hookId = 0);

  bool IsInstanceOf(int32_t type) const override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  int32_t GetType() const override { return hookId_ ? hookId_ : SceneHookIds::kClass; }
  int32_t GetClassType() const override { return SceneHookIds::kClass; }
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
  int32_t GetRealType() const override { return SceneHookIds::kClass; }

  int32_t GetHookId() const { return hookId_; }

 private:
  int32_t hookId_ = 0;
};

// The data of the settings hook: eleven plug-in node lists, of which the
// document's key presets (1), two further lists (2, 8, 9) and the object
// manager and timeline settings (10, 11) are stored.
class BaseSceneHookData : public NodeData {
 public:
  static constexpr int32_t kLists = 11;
  BaseSceneHookData() = default;
  ~BaseSceneHookData() override;
  static BaseSceneHookData* Create() { return new BaseSceneHookData(); }

  bool Init(BaseList2D* node) override;
  bool Write(HyperFile* hf) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  int32_t GetChunkLevel() const override { return 2; }

  // List n, numbered 1 to 11.
  RootPluginNode* GetList(int32_t n) const { return (n >= 1 && n <= kLists) ? lists_[n - 1] : nullptr; }

 private:
  bool HasLists(bool all) const;
  RootPluginNode* lists_[kLists] = {};
};

// The hook data for an id: known is true for the ids this library builds.
NodeData* CreateSceneHookData(int32_t hookId, bool* known);

class RootSceneHook : public RootList2D {
 public:
  using RootList2D::RootList2D;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override { return WriteMembers(hf, true, SceneHookIds::kClass); }
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
};

}  // namespace Tessera
