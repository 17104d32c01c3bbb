// Node preview value (custom value 1011153): names a source to show as a
// picture, caches the picture and keeps its display settings.
#pragma once

#include <cstdint>

#include "tessera/BaseTime.h"
#include "tessera/Math.h"
#include "tessera/String.h"

namespace Tessera {

class BaseBitmap;
class BaseContainer;
class BaseLink;
class GeListNode;
class HyperFile;
class TransArray;

namespace NodePreviewIds {
constexpr int32_t kTypeId = 1011153;
// Written at 9, not 7: the reader takes the first index from level 8 and
// the second from 9, so at 7 every save would lose both. Readers of level 7
// data still find everything they know in the same places.
constexpr int32_t kStoredLevel = 9;
}  // namespace NodePreviewIds

class NodePreviewValue {
 public:
  NodePreviewValue() = default;
  NodePreviewValue(const NodePreviewValue&) = delete;
  NodePreviewValue& operator=(const NodePreviewValue&) = delete;
  ~NodePreviewValue() { ClearSource(); }

  static NodePreviewValue* Alloc();
  static void Free(NodePreviewValue*& v);
  bool CopyFrom(const NodePreviewValue& s, TransArray* trans);
  static bool Differs(const NodePreviewValue* a, const NodePreviewValue* b);
  bool Write(HyperFile* hf) const;
  bool Read(HyperFile* hf, int32_t level);

  bool SetOpaqueSource(void* p, int32_t id);
  bool SetNodeSourceA(GeListNode* node, int32_t id);
  bool SetNodeSourceB(GeListNode* node, int32_t id);
  bool SetBitmapSource(const BaseBitmap* bitmap, int32_t id);
  void ClearSource();
  // Copies the display settings into the value of this type under `id`.
  bool CopySettingsInto(BaseContainer* c, int32_t id) const;

  void SetTime(double seconds) { time = BaseTime::FromSeconds(seconds); }
  double GetTime() const { return time.ToSeconds(); }
  void SetMatrix(const Matrix& m) {
    matrix = m;
    matrixSet = true;
  }
  bool GetMatrix(Matrix* m) const {
    *m = matrix;
    return matrixSet;
  }
  void ClearMatrix() { matrixSet = false; }
  void SetRegion(double a, double b, double c, double d, bool on);
  bool GetRegion(double* a, double* b, double* c, double* d) const;
  int32_t GetSourceId() const { return sourceId_; }
  const BaseLink* GetLink() const { return link_; }
  const BaseBitmap* GetImage() const { return image_; }
  int32_t GetRenderState() const { return renderState_; }
  void* GetExtraPointer() const { return extra_; }
  void SetExtraPointer(void* p) { extra_ = p; }

  int32_t firstIndex = -1;
  int32_t secondIndex = -1;
  bool flag = false;
  bool matrixSet = false;
  Matrix matrix;
  int32_t sceneKind = 2000;
  double scale = 1.0;
  BaseTime time;
  double secondFloat = 0;
  Vector vector{1, 1, 1};
  bool regionFlag = false;
  int32_t displayKind = 999;
  String text;

 private:
  bool BeginSource(int32_t id);

  BaseLink* link_ = nullptr;
  BaseBitmap* image_ = nullptr;
  int32_t sourceId_ = -1;
  void* extra_ = nullptr;
  int32_t renderState_ = -1;
  double region_[4] = {0, 0, 1.0, 1.0};  // r1, r2, r4, r3
  void* opaque_ = nullptr;
  GeListNode* nodeA_ = nullptr;
  GeListNode* nodeB_ = nullptr;
  const BaseBitmap* bitmapSource_ = nullptr;
};

}  // namespace Tessera
