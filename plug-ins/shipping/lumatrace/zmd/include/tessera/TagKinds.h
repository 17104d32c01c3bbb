// Further tag kinds: vertex maps and colours (per-point data), named
// selections, and the display and compositing tags whose settings are
// parameters of their own container.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"
#include "tessera/BaseSelect.h"

namespace Tessera {

namespace TagKindIds {
constexpr int32_t kVertexMap = 5682;
constexpr int32_t kVertexColor = 431000045;
constexpr int32_t kSelectionPolygons = 5673;
constexpr int32_t kSelectionPoints = 5674;
constexpr int32_t kSelectionEdges = 5701;
constexpr int32_t kDisplay = 5613;
constexpr int32_t kCompositing = 5637;
// The vertex colour tag's mode (0 per point) and the mode before its last change.
constexpr int32_t kColorMode = 1001;
constexpr int32_t kPreviousMode = 8000;
}  // namespace TagKindIds

class VertexMapTag : public BaseTag {
 public:
  VertexMapTag() : BaseTag(TagKindIds::kVertexMap, -1) {}
  // Bits 1 and 2: one object may carry several of these tags.
  int32_t GetInfo() const override { return 3; }
  ~VertexMapTag() override;
  int32_t GetCount() const { return count_; }
  const float* GetData() const { return values_; }
  float* GetDataWritable() { return values_; }
  bool Resize(int32_t n);
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyExtra(BaseTag* dest, int32_t flags, TransArray* trans) override;

 private:
  float* values_ = nullptr;
  int32_t count_ = 0;
};

// Per point one colour (r, g, b, a as floats); per polygon four, for the
// corners a, b, c, d.
class VertexColorTag : public BaseTag {
 public:
  VertexColorTag() : BaseTag(TagKindIds::kVertexColor, -1) {}
  int32_t GetInfo() const override { return 3; }
  ~VertexColorTag() override;
  static VertexColorTag* Alloc(int32_t n);
  static void Free(VertexColorTag*& tag) { DeleteObj(tag); }
  int32_t GetCount() const { return count_; }
  float* GetData() const { return colors_; }
  bool IsPerPointMode() const;
  bool SetPerPointMode(bool perPoint);
  // n or an element size of 0 releases the block.
  bool Resize(int32_t n, int32_t elementSize);
  static void GetPolygonColors(const float* block, int32_t polygon, float out[16]);
  static void SetPolygonColors(float* block, int32_t polygon, const float in[16]);
  // Between per-point and per-polygon colours, through the host's geometry.
  bool ConvertMode(bool toPerPoint);
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyExtra(BaseTag* dest, int32_t flags, TransArray* trans) override;

 private:
  int32_t ElementSize() const { return IsPerPointMode() ? 16 : 64; }
  void Empty();
  float* colors_ = nullptr;
  int32_t count_ = 0;
};

class SelectionTag : public BaseTag {
 public:
  explicit SelectionTag(int32_t type) : BaseTag(type, -1) {}
  int32_t GetInfo() const override { return 3; }
  BaseSelect* GetSelection() { return &selection_; }
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyExtra(BaseTag* dest, int32_t flags, TransArray* trans) override;

 private:
  BaseSelect selection_;
};

class DisplayTag : public BaseTag {
 public:
  DisplayTag();
  // Bits 1 and 4; one tag of this kind per object.
  int32_t GetInfo() const override { return 5; }
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  static void ConvertOldDisplayMode(int32_t oldMode, DisplayTag* tag);
};

class CompositingTag : public BaseTag {
 public:
  CompositingTag();
  int32_t GetInfo() const override { return 5; }
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
};

}  // namespace Tessera
