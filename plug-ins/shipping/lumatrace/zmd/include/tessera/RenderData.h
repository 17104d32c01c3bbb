// Render settings: the element holding every render parameter of a scene,
// its child settings, its video posts (render effects) and multipasses.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"

namespace Tessera {

namespace RenderDataIds {
constexpr int32_t kType = 110304;
constexpr int32_t kTypeVideoPost = 110066;
constexpr int32_t kClassVideoPost = 5709;
constexpr int32_t kTypeMultipass = 300001048;
constexpr int32_t kChunkVideoPosts = 110130;
constexpr int32_t kChunkMultipasses = 300001049;
constexpr int32_t kChunkExtra = 300001047;
constexpr int32_t kChunkSecondContainer = 300001060;
constexpr int32_t kWidth = 5008;
constexpr int32_t kHeight = 5009;
constexpr int32_t kFrameRate = 5020;
constexpr int32_t kRequiredVideoPost = 5300;
constexpr int32_t kFilmAspect = 6006;
constexpr int32_t kColorProfile = 28507;
}  // namespace RenderDataIds

// One render effect of a render setting's video-post list.
class BaseVideoPost : public BaseList2D {
 public:
  explicit BaseVideoPost(int32_t id = 0);

  bool IsInstanceOf(int32_t type) const override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  int32_t GetType() const override { return videoPostId_; }
  int32_t GetClassType() const override { return RenderDataIds::kClassVideoPost; }
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
  int32_t GetRealType() const override { return RenderDataIds::kTypeVideoPost; }

  BaseContainer* GetSecondContainer() { return &second_; }
  BaseVideoPost* GetNext() const { return static_cast<BaseVideoPost*>(GeListNode::GetNext()); }

 private:
  int32_t videoPostId_ = 0;
  BaseContainer second_;
};

// A video post for an effect id: global illumination (1021096) and the
// effect 1023342 get their node data, initialised.
BaseVideoPost* AllocVideoPost(int32_t id);
// The node data a video post read from a file gets for its id; known is
// false for the ids without a class of their own.
NodeData* AllocVideoPostData(int32_t id, bool* known);

// Global illumination: defaults, presets (parameter 1180) and the settings
// of older program versions converted after the container is read.
class GIData : public NodeData {
 public:
  static constexpr int32_t kId = 1021096;
  bool Init(BaseList2D* node) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;

 private:
  BaseContainer* Container() const;
  void ApplyPreset(BaseContainer* c);
};

// The effect 1023342: defaults and its quality levels.
class VPXMBData : public NodeData {
 public:
  static constexpr int32_t kId = 1023342;
  bool Init(BaseList2D* node) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
};

// One multipass entry of a render setting.
// An additional image pass of a render setting. Besides its element
// container it keeps the pass's own settings (passData), stored in a chunk
// of the pass's type after the element's own chunks.
class MultipassObject : public BaseList4D {
 public:
  MultipassObject();
  static MultipassObject* Alloc();
  static void Free(MultipassObject*& pass);
  bool IsInstanceOf(int32_t type) const override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
  MultipassObject* GetNext() const { return static_cast<MultipassObject*>(GeListNode::GetNext()); }
  MultipassObject* GetPrev() const { return static_cast<MultipassObject*>(GeListNode::GetPrevious()); }
  BaseContainer* GetPassData() { return &passData_; }
  const BaseContainer* GetPassData() const { return &passData_; }
  // Element container entry 1000; 0 when absent.
  static int32_t GetPassType(const MultipassObject* pass);
  // Entry 1002 of a pass of type 110 (an object buffer), else -1.
  static int32_t GetObjectBufferId(const MultipassObject* pass);

 private:
  BaseContainer passData_;
};

class RootVideoPost : public RootList2D {
 public:
  using RootList2D::RootList2D;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override { return WriteMembers(hf, true, RenderDataIds::kTypeVideoPost); }
};

class RootMultipass : public RootList2D {
 public:
  using RootList2D::RootList2D;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override { return WriteMembers(hf, true, RenderDataIds::kTypeMultipass); }
};

// A list of render settings: the document's and every setting's children.
class RootRenderData : public RootList2D {
 public:
  using RootList2D::RootList2D;
  // A new member of this list's kind for a type id (null: not accepted).
  virtual BaseList2D* AllocMember(int32_t type);
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override { return WriteMembers(hf, false); }
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
};

// A new render-setting list (the application's hook when it has one).

class RenderData : public BaseList4D {
 public:
  RenderData();
  ~RenderData() override;

  static RenderData* Alloc() { return new RenderData(); }
  static void Free(RenderData*& rd) { DeleteObj(rd); }

  bool IsInstanceOf(int32_t type) const override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  int32_t GetType() const override { return RenderDataIds::kType; }
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;

  RenderData* GetNext() const { return static_cast<RenderData*>(GeListNode::GetNext()); }
  RenderData* GetPrevious() const { return static_cast<RenderData*>(GeListNode::GetPrevious()); }
  // The setting this one is a child of; null for a document's own settings.
  RenderData* GetParent() const { return dynamic_cast<RenderData*>(GeListNode::GetParent()); }
  RenderData* GetFirstChild() const { return static_cast<RenderData*>(GeListNode::GetFirstChild()); }
  RenderData* GetLastChild() const { return static_cast<RenderData*>(GetLastChildElement()); }

  BaseVideoPost* GetFirstVideoPost() const { return static_cast<BaseVideoPost*>(videoPosts_.GetFirst()); }
  void InsertVideoPost(BaseVideoPost* vp, BaseVideoPost* after);
  void InsertVideoPost(BaseVideoPost* vp) { InsertVideoPost(vp, nullptr); }
  BaseList2D* GetFirstMultipass() const { return static_cast<BaseList2D*>(multipasses_.GetFirst()); }
  void InsertMultipass(BaseList2D* entry, BaseList2D* after);
  RootVideoPost* GetVideoPostList() { return &videoPosts_; }
  RootMultipass* GetMultipassList() { return &multipasses_; }
  BaseContainer* GetExtraContainer() { return &extra_; }

  void GetOutputSize(double* width, double* height, double* extra, double* filmAspect) const;
  void SetOutputSize(double width, double height, double extra, double filmAspect);
  void GetFrameSettings(int32_t* a, double* rate, BaseTime* t1, BaseTime* t2, int32_t* b) const;
  void SetFrameSettings(int32_t a, double rate, const BaseTime& t1, const BaseTime& t2, int32_t b);
  // The output colour profile (28507), one of the built-in profiles.
  void SetColorProfileLinear();
  void SetColorProfileLinearGray();
  void SetColorProfileSRGB();
  void SetColorProfileGrayGamma();

  // The conversions of settings stored by old files.
  void UpgradeLegacySettings();
  void FixUpSettings(bool reduce);
  void RemoveVideoPost(int32_t id);

 private:
  void WriteDefaults();
  bool EnsureChildList();
  bool ReadMarkedList(HyperFile* hf, RootList2D* list, bool adjustBits);

  RootVideoPost videoPosts_;
  RootMultipass multipasses_;
  BaseContainer extra_;
};

}  // namespace Tessera
