// Vertex map and colour tags, selection tags, display and compositing tags.
#include <algorithm>
#include <cstring>

#include "tessera/BaseContainer.h"
#include "tessera/BaseFile.h"
#include "tessera/BaseTime.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/ParamPath.h"
#include "tessera/PolygonObject.h"
#include "tessera/TagKinds.h"
#include "tessera/Threads.h"

namespace Tessera {
namespace {

// Keeps point weights and vertex colours in plain float blocks, holds a selection, and fills the
// parameter containers of two further tags with defaults. A chunk is offered to BaseTag::Read
// first and examined here only when that returns false; file version and chunk level then decide
// which fields are present. The colour layout is recorded as a mode in the tag's container, not
// beside the block, so resizing, converting, writing and reading have to agree on it. Copying a
// tag duplicates its block, so source and copy own separate memory.
constexpr int32_t kSelectionChunk = 110011;
constexpr int32_t kOldDisplayChunk = 110009;


// Limits a colour component to 0..1: -0.5 gives 0 and 1.5 gives 1. A NaN fails both comparisons
// and is returned unchanged.
float Clamp01(float v) { return v < 0 ? 0.0f : v > 1 ? 1.0f : v; }

}  // namespace

// ---------------------------------------------------------------------------
// Vertex maps

VertexMapTag::~VertexMapTag() {
  if (values_) FreeMem(values_);
}

// Keeps the first min(n, count_) weights; the rest are 0 because the new block starts cleared.
// Growing from 3 to 5 copies 12 bytes and leaves the last two weights at 0.
bool VertexMapTag::Resize(int32_t n) {
  if (n <= 0) {
    if (values_) FreeMem(values_);
    count_ = 0;
    return true;
  }
  auto* fresh = static_cast<float*>(AllocMemClear(int64_t(n) * 4));
  // Nothing has been released yet, so a failed allocation leaves the old weights and count in
  // place.
  if (!fresh) return false;
  if (values_) {
    std::memcpy(fresh, values_, size_t(std::min(n, count_)) * 4);
    FreeMem(values_);
  }
  values_ = fresh;
  count_ = n;
  return true;
}

// The count goes first and the array follows only when it is above 0, the same condition Read
// tests before it looks for an array.
bool VertexMapTag::Write(HyperFile* hf) {
  if (!BaseTag::Write(hf) || !hf->WriteChunkStart(TagKindIds::kVertexMap, 0) || !hf->WriteInt32(count_)) return false;
  if (count_ > 0 && !hf->WriteArray(values_, kArrayFloat32, 4, count_)) return false;
  return hf->WriteChunkEnd();
}

// Two stored layouts are told apart by the file version, not by the chunk level; Write produces
// the newer one.
bool VertexMapTag::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseTag::Read(hf, id, level)) return true;
  if (id != TagKindIds::kVertexMap) return false;
  if (level >= 0) {
    if (hf->GetFileVersion() > 11924) {
      int32_t n = 0;
      if (!hf->ReadInt32(&n)) return false;
      if (n > 0) {
        // The count is checked against the stream before it sizes an allocation, and the array is
        // filled apart from values_, so a failed read leaves the present weights untouched.
        float* read = hf->CountFits(n, 4) ? static_cast<float*>(AllocMemClear(int64_t(n) * 4)) : nullptr;
        if (!read) {
          hf->SetError(kFileErrMemory);
          return false;
        }
        if (!hf->ReadArray(read, kArrayFloat32, 4, n)) {
          FreeMem(read);
          return false;
        }
        if (values_) FreeMem(values_);
        values_ = read;
        count_ = n;
      }
    } else {
      String name;
      // The name precedes the weights in this older layout, so it has to be read to reach them
      // even when the version is 7500 or later and the name is then dropped.
      hf->ReadString(&name);
      if (hf->GetFileVersion() < 7500) SetName(name);
      float* read = nullptr;
      int32_t n = 0;
      if (!hf->ReadFloat32Array(&read, &n)) return false;
      if (values_) FreeMem(values_);
      values_ = read;
      count_ = read ? n : 0;
    }
  }
  // Moves past whatever the chunk still holds, which is its whole content when the level is
  // negative.
  hf->SkipChunk();
  return true;
}

// Gives the destination a block of its own. The count is zeroed first and set again only after the
// copy, so a failed allocation leaves the destination with a count of 0.
bool VertexMapTag::CopyExtra(BaseTag* dest, int32_t, TransArray*) {
  auto* d = dynamic_cast<VertexMapTag*>(dest);
  if (!d) return false;
  if (d->values_) FreeMem(d->values_);
  d->count_ = 0;
  if (!values_ || count_ <= 0) return true;
  d->values_ = static_cast<float*>(AllocMem(int64_t(count_) * 4));
  if (!d->values_) return false;
  std::memcpy(d->values_, values_, size_t(count_) * 4);
  d->count_ = count_;
  return true;
}

// ---------------------------------------------------------------------------
// Vertex colours

VertexColorTag::~VertexColorTag() { Empty(); }

void VertexColorTag::Empty() {
  if (colors_) FreeMem(colors_);
  count_ = 0;
}

// Elements of 16 bytes are four floats, one colour, so n is a number of points here.
VertexColorTag* VertexColorTag::Alloc(int32_t n) {
  auto* tag = new VertexColorTag();
  if (!tag) return nullptr;
  if (!tag->Resize(n, 16)) {
    DeleteObj(tag);
    return nullptr;
  }
  return tag;
}

// Mode 0 means one colour per point, 16 bytes per element; other values mean four colours per
// polygon, 64 bytes per element. count_ therefore counts points or polygons depending on this
// value.
bool VertexColorTag::IsPerPointMode() const { return GetDataContainer()->GetInt32(TagKindIds::kColorMode) == 0; }

bool VertexColorTag::SetPerPointMode(bool perPoint) {
  BaseContainer* c = GetDataContainer();
  c->SetInt32(TagKindIds::kPreviousMode, c->GetInt32(TagKindIds::kColorMode));
  // The block is rebuilt only on a real change: ConvertMode reads it in the opposite layout and
  // would misread colours that already have the requested one.
  if (IsPerPointMode() == perPoint) return true;
  c->SetInt32(TagKindIds::kColorMode, perPoint ? 0 : 1);
  return ConvertMode(perPoint);
}

// The element size is not remembered, so an existing block must have been made with the same
// elementSize for its contents to be carried over. Ten polygons at 64 bytes take 640 bytes, and
// elements beyond the old count start at 0.
bool VertexColorTag::Resize(int32_t n, int32_t elementSize) {
  if (n <= 0 || elementSize <= 0) {
    Empty();
    return true;
  }
  auto* fresh = static_cast<float*>(AllocMemClear(int64_t(n) * elementSize));
  if (!fresh) return false;
  if (colors_) {
    std::memcpy(fresh, colors_, size_t(std::min(n, count_)) * size_t(elementSize));
    FreeMem(colors_);
  }
  colors_ = fresh;
  count_ = n;
  return true;
}

// A polygon takes 16 floats, four corners of four components, so polygon 2 starts at float 32. The
// index is widened before the multiplication to keep large polygon numbers from overflowing 32
// bits. Block and index are not checked, so the caller must pass a per-polygon block and a polygon
// inside it.
void VertexColorTag::GetPolygonColors(const float* block, int32_t polygon, float out[16]) {
  for (int32_t i = 0; i < 16; ++i) out[i] = Clamp01(block[int64_t(polygon) * 16 + i]);
}

// Uses the same offsets as GetPolygonColors and limits the values on the way in as well; Read and
// ConvertMode store theirs without this limit.
void VertexColorTag::SetPolygonColors(float* block, int32_t polygon, const float in[16]) {
  for (int32_t i = 0; i < 16; ++i) block[int64_t(polygon) * 16 + i] = Clamp01(in[i]);
}

// The direction comes from the argument alone: the stored mode is not consulted, and the old block
// is taken to have the opposite layout. Spreading to polygons copies a point's colour to the
// corners that use it; gathering to points averages those corners, so differences between them are
// lost.
bool VertexColorTag::ConvertMode(bool toPerPoint) {
  BaseList2D* hostNode = GetOwningObject();
  auto* host = hostNode && hostNode->IsInstanceOf(ObjectIds::kClassObject) ? static_cast<BaseObject*>(hostNode) : nullptr;
  auto pointCount = [&] {
    auto* t = host ? dynamic_cast<PointTag*>(host->FindTag(GeometryTagIds::kPoint)) : nullptr;
    return t ? t->GetCount() : 0;
  };
  auto polygonTag = [&] { return host ? dynamic_cast<PolygonTag*>(host->FindTag(GeometryTagIds::kPolygon)) : nullptr; };
  if (!toPerPoint) {
    // Without a host the colours stay as they were in this direction, while the conversion to per
    // point drops them.
    if (!host) return false;
    if (!host->IsInstanceOf(PointObjectIds::kPolygonObject)) {
      Empty();
      return true;
    }
    // The current colours are taken as one per point.
    float* scratch = colors_;
    const int32_t points = count_;
    // Detached so that Resize starts from an empty tag; it would otherwise copy the old 16-byte
    // elements as if they were 64 bytes long and read beyond their end.
    colors_ = nullptr;
    count_ = 0;
    PolygonTag* pt = polygonTag();
    const int32_t n = pt ? pt->GetCount() : 0;
    if (!Resize(n, 64)) {
      if (scratch) FreeMem(scratch);
      return false;
    }
    if (pt && n > 0 && scratch && points > 0) {
      for (int32_t i = 0; i < n; ++i) {
        const CPolygon& p = pt->GetPolygons()[i];
        const int32_t corners[4] = {p.a, p.b, p.c, p.d};
        // Corner k of polygon i lies at float i * 16 + k * 4, so corner 1 of polygon 2 is written
        // at float 36, from float p.b * 4 of the old block. A corner index outside the old colours
        // leaves the zeros from Resize.
        for (int32_t k = 0; k < 4; ++k)
          if (corners[k] >= 0 && corners[k] < points)
            std::memcpy(colors_ + int64_t(i) * 16 + k * 4, scratch + int64_t(corners[k]) * 4, 16);
      }
    }
    if (scratch) FreeMem(scratch);
    return true;
  }
  // To per point: the colours are taken as four per polygon.
  float* scratch = colors_;
  const int32_t polygonsHeld = count_;
  colors_ = nullptr;
  count_ = 0;
  // The exits below pass through here, so the detached block is freed once whichever way the
  // conversion ends.
  auto done = [&](bool r) {
    if (scratch) FreeMem(scratch);
    return r;
  };
  if (!host) return done(false);
  if (!host->IsInstanceOf(PointObjectIds::kPointObject)) return done(true);
  const int32_t p = pointCount();
  if (!Resize(p, 16)) return done(false);
  PolygonTag* pt = polygonTag();
  if (host->IsInstanceOf(PointObjectIds::kPolygonObject) && pt && pt->GetCount() > 0 && scratch && p > 0) {
    int32_t* counters = static_cast<int32_t*>(AllocMemClear(int64_t(p) * 4));
    if (!counters) return done(false);
    // The block may hold fewer or more polygons than the host has now; the smaller number keeps
    // both arrays in range.
    const int32_t n = std::min(polygonsHeld, pt->GetCount());
    for (int32_t i = 0; i < n; ++i) {
      const CPolygon& poly = pt->GetPolygons()[i];
      const int32_t corners[4] = {poly.a, poly.b, poly.c, poly.d};
      for (int32_t k = 0; k < 4; ++k) {
        if (corners[k] < 0 || corners[k] >= p) continue;
        // Sums build up directly in the new block, which Resize cleared. A polygon whose c and d
        // are the same point adds that point twice, in the sum and in the counter alike.
        for (int32_t c = 0; c < 4; ++c) colors_[int64_t(corners[k]) * 4 + c] += scratch[int64_t(i) * 16 + k * 4 + c];
        ++counters[corners[k]];
      }
    }
    // Corner values 0.2, 0.4 and 0.9 meeting at one point sum to 1.5 and average to 0.5. A point
    // that no corner uses has a counter of 0 and is passed over, which avoids a division by zero
    // and leaves it at 0.
    for (int32_t q = 0; q < p; ++q)
      if (counters[q])
        for (int32_t c = 0; c < 4; ++c) colors_[int64_t(q) * 4 + c] /= float(counters[q]);
    FreeMem(counters);
  }
  return done(true);
}

bool VertexColorTag::Write(HyperFile* hf) {
  if (!BaseTag::Write(hf)) return false;
  // Failed value writes stay in the stream's error state.
  hf->WriteChunkStart(TagKindIds::kVertexColor, 0);
  hf->WriteInt32(count_);
  // count_ is a number of elements, not of colours: two polygons give 8 colours, two points give
  // 2. Read multiplies by the same factor.
  const int64_t colours = int64_t(count_) * (IsPerPointMode() ? 1 : 4);
  for (int64_t i = 0; colors_ && i < colours; ++i) {
    const float* c = colors_ + i * 4;
    hf->WriteVector32(Vector32{c[0], c[1], c[2]});
    hf->WriteFloat32(c[3]);
  }
  hf->WriteChunkEnd();
  return true;
}

bool VertexColorTag::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseTag::Read(hf, id, level)) return true;
  if (id != TagKindIds::kVertexColor) return false;
  // The layout is taken from the mode the container holds at this moment, so the mode must already
  // be right when this chunk is read.
  const bool perPoint = IsPerPointMode();
  if (!perPoint && !ConvertMode(false)) return false;
  if (perPoint && level < 0) {
    hf->SkipChunk();
    return true;
  }
  int32_t n = 0;
  if (!hf->ReadInt32(&n)) return false;
  const int32_t perElement = perPoint ? 1 : 4;
  // Per point a count of 0 or less keeps the colours; per polygon the block
  // always takes the stored count, so a count of 0 empties what the mode
  // conversion made. A colour takes a tagged vector and a tagged float: at
  // least 18 bytes.
  if ((n > 0 || !perPoint) &&
      (n < 0 || (n > 0 && !hf->CountFits(n, 18 * perElement)) || !Resize(n, 16 * perElement))) {
    hf->SetError(kFileErrMemory);
    return false;
  }
  for (int64_t i = 0; n > 0 && i < int64_t(n) * perElement; ++i) {
    Vector32 v;
    float a = 0;
    if (!hf->ReadVector32(&v) || !hf->ReadFloat32(&a)) {
      if (!perPoint) hf->SetError(kFileErrRead);
      return false;
    }
    // Values are kept as read, without limiting them to 0..1; GetPolygonColors does that on the
    // way out.
    float* c = colors_ + i * 4;
    c[0] = v.x, c[1] = v.y, c[2] = v.z, c[3] = a;
  }
  hf->SkipChunk();
  return true;
}

// Copies the bytes as they lie. The mode is not set here, so the destination's container has to
// carry the same mode for its block to be interpreted correctly.
bool VertexColorTag::CopyExtra(BaseTag* dest, int32_t, TransArray*) {
  auto* d = dynamic_cast<VertexColorTag*>(dest);
  if (!d) return false;
  d->Empty();
  if (count_ <= 0 || !colors_) return true;
  const int32_t size = ElementSize();
  d->colors_ = static_cast<float*>(AllocMem(int64_t(count_) * size));
  if (!d->colors_) return false;
  std::memcpy(d->colors_, colors_, size_t(count_) * size_t(size));
  d->count_ = count_;
  return true;
}

// ---------------------------------------------------------------------------
// Selections

bool SelectionTag::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseTag::Read(hf, id, level)) return true;
  if (id != kSelectionChunk) return false;
  // The selection skips to its chunk's end itself; its own failure stays
  // on the stream.
  if (level >= 0) selection_.Read(hf, id, level);
  else hf->SkipChunk();
  return true;
}

bool SelectionTag::Write(HyperFile* hf) { return BaseTag::Write(hf) && selection_.Write(hf); }

bool SelectionTag::CopyExtra(BaseTag* dest, int32_t, TransArray*) {
  auto* d = dynamic_cast<SelectionTag*>(dest);
  return d && selection_.CopyTo(&d->selection_);
}

// ---------------------------------------------------------------------------
// Display and compositing

DisplayTag::DisplayTag() : BaseTag(TagKindIds::kDisplay, -1) {
  // These defaults also stand for fields that an old chunk lacks, except 1007 to 1009, which Read
  // sets itself when the level is below 2.
  BaseContainer* c = GetDataContainer();
  c->SetInt32(1000, 0);
  c->SetBool(1001, true);
  c->SetBool(1002, true);
  c->SetFloat(1004, 1.0);
  c->SetFloat(1006, 1.0);
  for (int32_t id : {1007, 1008, 1009, 1010, 1012, 1014, 10000, 30002, 30006, 30007, 30008, 30010}) c->SetBool(id, false);
  c->SetInt32(1013, 0);
  c->SetBool(1015, true);
  c->SetInt32(30000, 1);
  c->SetTime(10001, BaseTime(0, 1));
  c->SetTime(10002, BaseTime(3, 1));
  c->SetInt32(10003, 12);
  c->SetInt32(10004, 12);
  c->SetInt32(10005, 3);
  c->SetInt32(10006, 40);
  c->SetInt32(10007, 40);
  c->SetString(10009, String());
  c->SetFloat(10010, 1.0);
  c->SetInt32(10011, 5);
  // Components are written as 8-bit levels over 255.0, so 142 becomes about 0.557.
  c->SetVector(20000, Vector(142 / 255.0, 173 / 255.0, 203 / 255.0));
  c->SetVector(20001, Vector(255 / 255.0, 170 / 255.0, 24 / 255.0));
  c->SetVector(20002, Vector(85 / 255.0, 223 / 255.0, 143 / 255.0));
  c->SetVector(20003, Vector(229 / 255.0, 91 / 255.0, 91 / 255.0));
  c->SetVector(20004, Vector(169 / 255.0, 153 / 255.0, 255 / 255.0));
  c->SetInt32(30009, 2);
}

// Splits one old number into parameters 1000 and 1013. Mode 5 becomes 6 and 2, mode 8 becomes 1
// and 1; 0, negative numbers and numbers above 10 give 0 and 0.
void DisplayTag::ConvertOldDisplayMode(int32_t oldMode, DisplayTag* tag) {
  static const int32_t kModes[11][2] = {{0, 0}, {2, 0}, {6, 0}, {6, 1}, {2, 2}, {6, 2},
                                        {6, 3}, {1, 0}, {1, 1}, {3, 0}, {3, 1}};
  const int32_t* m = (oldMode >= 1 && oldMode <= 10) ? kModes[oldMode] : kModes[0];
  tag->SetParameter(ParamPath(1000), GeData(m[0]));
  tag->SetParameter(ParamPath(1013), GeData(m[1]));
}

bool DisplayTag::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseTag::Read(hf, id, level)) return true;
  BaseContainer* c = GetDataContainer();
  // Fields lie in a fixed order without ids of their own, so values that are not kept must still
  // be read to stay in step. Higher levels append more fields.
  if (id == kOldDisplayChunk && hf->GetFileVersion() <= 11610) {
    if (level >= 0) {
      int32_t mode = 0;
      bool b = false;
      double f = 0;
      Vector v;
      hf->ReadInt32(&mode);
      // From version 8892 on the number is still read, but it no longer sets the mode.
      if (hf->GetFileVersion() < 8892) ConvertOldDisplayMode(mode, this);
      hf->ReadBool(&b);
      hf->ReadBool(&b);
      if (hf->ReadBool(&b)) c->SetBool(1001, b);
      if (hf->ReadBool(&b)) c->SetBool(1002, b);
      if (level >= 1) {
        if (hf->ReadBool(&b)) c->SetBool(1010, b);
        if (hf->ReadFloat(&f)) c->SetFloat(1004, f);
      }
      if (level >= 2) {
        for (int32_t pid : {1007, 1008, 1009})
          if (hf->ReadBool(&b)) c->SetBool(pid, b);
        hf->ReadBool(&b);
        if (hf->ReadBool(&b)) c->SetBool(1012, b);
        if (hf->ReadFloat(&f)) c->SetFloat(1006, f);
        hf->ReadVector(&v);
      } else {
        // Below level 2 the chunk has no such flags, and they become true although the constructor
        // sets them to false.
        for (int32_t pid : {1007, 1008, 1009}) c->SetBool(pid, true);
      }
      if (level >= 3) {
        if (hf->ReadBool(&b)) c->SetBool(1014, b);
        if (hf->ReadBool(&b)) c->SetBool(1015, b);
      }
    }
    hf->SkipChunk();
    return true;
  }
  if (id != TagKindIds::kDisplay) return false;
  // The tag's own chunk carries nothing used: at most one nested chunk.
  uint8_t marker = 0;
  if (!hf->ReadChunkStart(&marker)) return false;
  // The marker just read was the chunk's own end, so nothing is left to skip.
  if (marker == kTagChunkEnd) return true;
  if (marker != kTagChunkStart) {
    hf->SetError(kHyperErrFormat);
    return false;
  }
  int32_t innerId = 0, innerLevel = 0;
  if (!hf->ReadChunkIds(&innerId, &innerLevel)) return false;
  // The first call leaves the nested chunk, the second the tag's own.
  hf->SkipChunk();
  hf->SkipChunk();
  return true;
}

CompositingTag::CompositingTag() : BaseTag(TagKindIds::kCompositing, -1) {
  BaseContainer* c = GetDataContainer();
  for (int32_t id = 1000; id <= 1003; ++id) c->SetBool(id, true);
  c->SetBool(1004, false);
  c->SetBool(1005, false);
  c->SetInt32(1006, 0);
  c->SetInt32(1007, 2);
  c->SetFloat(1016, 0.1);
  c->SetBool(1017, true);
  // Fills 1110 to 1115 with 1 to 6 and 1120 to 1125 with 7 to 12; the second range ends just below
  // the flags that start at 1126.
  for (int32_t i = 0; i < 6; ++i) {
    c->SetInt32(1110 + i, 1 + i);
    c->SetInt32(1120 + i, 7 + i);
  }
  for (int32_t id = 1126; id <= 1129; ++id) c->SetBool(id, true);
  c->SetInt32(1131, 1);
  c->SetBool(1142, true);
  c->SetBool(1143, false);
  c->SetVector(1144, Vector(0, 0, 0));
  for (int32_t id = 1150; id <= 1152; ++id) c->SetFloat(id, 1.0);
  for (int32_t id = 1153; id <= 1156; ++id) c->SetBool(id, false);
  // The millisecond timer at construction tells tags made apart.
  c->SetInt32(1157, static_cast<int32_t>(GetTimerMs()));
  c->SetBool(1158, false);
  c->SetFloat(1159, 1.0);
}

bool CompositingTag::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseTag::Read(hf, id, level)) return true;
  if (id != TagKindIds::kCompositing) return false;
  if (level >= 0) {
    BaseContainer* c = GetDataContainer();
    bool b = false;
    int32_t x = 0, y = 0;
    double f = 0;
    for (int32_t pid = 1000; pid <= 1004; ++pid)
      if (hf->ReadBool(&b)) c->SetBool(pid, b);
    if (level >= 1) {
      hf->ReadBool(&b);
      hf->ReadInt32(&x);
      hf->ReadInt32(&y);
      c->SetInt32(1006, x);
      c->SetInt32(1007, y);
      c->SetBool(1005, b);
    }
    if (level >= 2) {
      bool ignored = false;
      // Both values are read only to step over them; the fields of level 3 follow directly.
      hf->ReadBool(&ignored);
      hf->ReadFloat(&f);
    }
    // The stream alternates flag and number, while the container keeps them in two ranges. With
    // bases 1010 and 1110 the third pair goes to 1012 and 1112.
    auto pairs = [&](int32_t boolBase, int32_t intBase) {
      for (int32_t i = 0; i < 6; ++i) {
        bool on = false;
        int32_t v = 0;
        hf->ReadBool(&on);
        hf->ReadInt32(&v);
        c->SetInt32(intBase + i, v);
        c->SetBool(boolBase + i, on);
      }
    };
    if (level >= 3) {
      if (hf->ReadFloat(&f)) c->SetFloat(1016, f);
      pairs(1010, 1110);
    }
    if (level >= 4 && hf->ReadBool(&b)) c->SetBool(1017, b);
    if (level >= 5) pairs(1136, 1120);
  }
  // Also passes over fields that a level above 5 may have added after the ones read here.
  hf->SkipChunk();
  return true;
}

}  // namespace Tessera
