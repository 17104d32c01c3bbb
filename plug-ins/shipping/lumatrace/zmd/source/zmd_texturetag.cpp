// The texture tag: its parameters with the derived lengths and presets, the
// cached placement matrix and the tag chunk of older files.
#include <cmath>

#include "tessera/BaseContainer.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/ParamPath.h"
#include "tessera/TextureTag.h"

namespace Tessera {
namespace {

using namespace TextureTagIds;

// Keeps a texture tag's settings in its data container and derives the rest on demand. Lengths are
// reciprocals of stored tile values, presets are matched against two tables, and the placement
// matrix is built from position, size and rotation. That matrix is cached behind a validity flag,
// so code that changes the placement has to go through the setters or SetParameter, which clear
// the flag; a direct container write does not. Read also accepts an older chunk whose fields must
// be consumed in stream order.
const double kAspectPresets[7] = {1.0, 1.3333333333333333, 1.7777777777777777, 1.5, 1.5555555555555556, 1.85185,
                                  2.38888888};
const double kPixelPresets[7] = {1.0, 0.9, 1.066666666666, 1.2, 1.3333333333333, 1.422222222222, 2.0};

// Yields 0 rather than a huge or infinite result when v lies within 1e-7 of zero.
double Reciprocal(double v) { return std::fabs(v) > 1e-7 ? 1.0 / v : 0.0; }

}  // namespace

// Indices run from 1 to 7; anything else gives 0.0, which SetParameter takes as no preset chosen.
double TextureTagPresetValue(int32_t table, int32_t index) {
  if (index < 1 || index > 7) return 0.0;
  return table == 0 ? kAspectPresets[index - 1] : kPixelPresets[index - 1];
}

int32_t TextureTagPresetIndex(int32_t table, double value) {
  for (int32_t i = 1; i <= 7; ++i)
    if (std::fabs(TextureTagPresetValue(table, i) - value) < 0.001) return i;
  return 0;
}

TextureTag::TextureTag() : BaseTag(kType, -1) {
  BaseContainer* c = GetDataContainer();
  c->SetFloat(1000, 0.0);
  c->SetFloat(1001, 0.0);
  c->SetFloat(1002, 1.0);
  c->SetFloat(1003, 1.0);
  c->SetInt32(kProjection, 0);
  c->SetInt32(1005, 0);
  c->SetString(1006, String());
  c->SetBool(1007, true);
  c->SetBool(1008, false);
  c->SetBool(1009, false);
  GeData link;
  link.SetLinkValue(BaseLink());
  c->SetData(kMaterial, link);
  c->SetVector(kPosition, Vector(0, 0, 0));
  c->SetVector(kSize, Vector(100, 100, 100));
  c->SetVector(kRotation, Vector(0, 0, 0));
  c->SetData(1017, link);
  c->SetFloat(kAspect, 1.3333333333);
  c->SetFloat(kPixelRatio, 1.0);
  c->SetBool(1200, true);
  c->SetFloat(1201, 0.0);
  c->SetFloat(1202, 0.0);
}

Vector TextureTag::GetPos() const { return GetDataContainer()->GetVector(kPosition, Vector(0, 0, 0)); }
Vector TextureTag::GetScale() const { return GetDataContainer()->GetVector(kSize, Vector(0, 0, 0)); }
Vector TextureTag::GetRot() const { return GetDataContainer()->GetVector(kRotation, Vector(0, 0, 0)); }

void TextureTag::SetPos(const Vector& v) {
  GetDataContainer()->SetVector(kPosition, v);
  texMatrixValid_ = 0;
}
void TextureTag::SetScale(const Vector& v) {
  GetDataContainer()->SetVector(kSize, v);
  texMatrixValid_ = 0;
}
void TextureTag::SetRot(const Vector& v) {
  GetDataContainer()->SetVector(kRotation, v);
  texMatrixValid_ = 0;
}

Matrix TextureTag::GetLocalMatrix() {
  if (!texMatrixValid_) {
    const Vector rot = GetRot(), size = GetScale();
    // A zero rotation skips the angle conversion and starts from the default matrix. Each axis is
    // then stretched by its own size component.
    Matrix r = rot == Vector(0, 0, 0) ? Matrix() : AnglesToMatrix(rot, 6);
    r.v1 = r.v1 * size.x;
    r.v2 = r.v2 * size.y;
    r.v3 = r.v3 * size.z;
    r.off = GetPos();
    texMatrix_ = r;
    texMatrixValid_ = 1;
  }
  return texMatrix_;
}

void TextureTag::SetLocalMatrix(const Matrix& m) {
  SetPos(m.off);
  // The axis lengths become the size, and the axes are normalised further down so that only the
  // rotation reaches MatrixToAngles.
  const Vector size(Length(m.v1), Length(m.v2), Length(m.v3));
  SetScale(size);
  // With all three axes of zero length there is no direction to derive angles from, so the
  // rotation is reset.
  if (size == Vector(0, 0, 0)) {
    SetRot(Vector(0, 0, 0));
    return;
  }
  Matrix n;
  n.v1 = Vector::GetNormalized(m.v1);
  n.v2 = Vector::GetNormalized(m.v2);
  n.v3 = Vector::GetNormalized(m.v3);
  // One orientation can be written as several angle triples. The current rotation serves as
  // reference for choosing among them, so it must be read before SetRot replaces it.
  SetRot(NearestEquivalentAngles(GetRot(), MatrixToAngles(n, 6), 6));
}

BaseList2D* TextureTag::GetMaterial() const {
  return static_cast<BaseList2D*>(GetDataContainer()->GetLinkTarget(kMaterial));
}

void TextureTag::SetMaterial(BaseList2D* material) {
  BaseLink link;
  link.SetTarget(material);
  GeData v;
  v.SetLinkValue(link);
  GetDataContainer()->SetData(kMaterial, v);
}

// Flag and matrix travel together, so the copy never claims a matrix it did not receive. A
// destination of another type is left alone and still counts as success.
bool TextureTag::CopyCacheTo(BaseTag* dest) const {
  if (auto* d = dynamic_cast<TextureTag*>(dest)) {
    d->texMatrixValid_ = texMatrixValid_;
    d->texMatrix_ = texMatrix_;
  }
  return true;
}

bool TextureTag::GetParameter(const ParamPath& id, GeData* out) {
  const BaseContainer* c = GetDataContainer();
  switch (id.GetLevel(0).id) {
    // Computed on each query: a stored 0.5 reads back as length 2, and a stored 0 as length 0.
    case kLengthU: out->SetFloat(Reciprocal(c->GetFloat(1002))); return true;
    case kLengthV: out->SetFloat(Reciprocal(c->GetFloat(1003))); return true;
    case kAspectPreset: out->SetInt(TextureTagPresetIndex(0, c->GetFloat(kAspect))); return true;
    case kPixelRatioPreset: out->SetInt(TextureTagPresetIndex(1, c->GetFloat(kPixelRatio))); return true;
    default: return BaseTag::GetParameter(id, out);
  }
}

bool TextureTag::SetParameter(const ParamPath& id, const GeData& value) {
  const int32_t first = id.GetLevel(0).id;
  BaseContainer* c = GetDataContainer();
  switch (first) {
    case kPosition:
    case kSize:
    case kRotation:
      texMatrixValid_ = 0;
      return BaseTag::SetParameter(id, value);
    case kLengthU:
    case kLengthV:
      // A length is stored as its reciprocal, so 4 becomes 0.25. Zero has none and leaves the old
      // value in place, yet the parameter still counts as handled.
      if (value.GetFloat() != 0) c->SetFloat(first == kLengthU ? 1002 : 1003, 1.0 / value.GetFloat());
      return true;
    case kAspectPreset:
    case kPixelRatioPreset: {
      const int32_t table = first == kAspectPreset ? 0 : 1;
      const int32_t target = table == 0 ? kAspect : kPixelRatio;
      const double v = TextureTagPresetValue(table, value.GetIntValue());
      // Picking a preset writes the real ratio through SetParameter, as a direct edit of that
      // ratio would. Preset 0 or an unchanged ratio writes nothing.
      if (v != 0 && v != c->GetFloat(target)) SetParameter(ParamPath(target), GeData(v));
      return true;
    }
    default:
      return BaseTag::SetParameter(id, value);
  }
}

bool TextureTag::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseTag::Read(hf, id, level)) {
    if (id == 110050 && GetName().GetLength() == 0) SetName(String("Texture"));
    return true;
  }
  if (id != kChunkLegacy) return false;
  // Levels are cumulative: each higher level appends fields, so the tests below run in file order.
  // Reordering a read would shift all later ones.
  if (level >= 0) {
    BaseContainer* c = GetDataContainer();
    const bool old = hf->GetFileVersion() < 11600;
    Vector pos, size, rot;
    const bool placed = hf->ReadVector(&pos) && hf->ReadVector(&size) && hf->ReadVector(&rot);
    if (old) {
      Matrix ignored, m;
      if (hf->ReadMatrix(&ignored) && hf->ReadMatrix(&m)) {
        // Older files hold mirroring in the second matrix rather than in the size. A diagonal
        // entry of -1 turns a size of 100 into -100.
        if (m.v1.x < -0.9) size.x = -size.x;
        if (m.v2.y < -0.9) size.y = -size.y;
        if (m.v3.z < -0.9) size.z = -size.z;
      }
    }
    if (placed) {
      SetPos(pos);
      SetScale(size);
      SetRot(rot);
    }
    double f = 0;
    for (int32_t pid = 1000; pid <= 1003; ++pid)
      if (hf->ReadFloat(&f)) c->SetFloat(pid, f);
    bool b = false;
    for (int32_t pid = 1007; pid <= 1009; ++pid)
      if (hf->ReadBool(&b)) c->SetBool(pid, b);
    int32_t i = 0;
    if (hf->ReadInt32(&i)) c->SetInt32(kProjection, i);
    if (hf->ReadInt32(&i)) c->SetInt32(1005, i);
    if (old) {
      // Two integers that only older files contain are read and dropped to keep the stream
      // position right.
      hf->ReadInt32(&i);
      hf->ReadInt32(&i);
    }
    if (level >= 1) {
      String s;
      if (hf->ReadString(&s)) c->SetString(1006, s);
    }
    if (old && level >= 2) hf->ReadBool(&b);
    auto readLink = [&](int32_t pid) {
      if (BaseLink* existing = c->GetData(pid).GetLink()) {
        existing->Read(hf);
        return;
      }
      BaseLink link;
      // Where the entry holds no link yet, a new one is stored only if its read succeeds.
      if (link.Read(hf)) {
        GeData v;
        v.SetLinkValue(link);
        c->SetData(pid, v);
      }
    };
    if (level >= 3) readLink(kMaterial);
    if (level >= 4) readLink(1017);
    if (level >= 5) {
      int32_t a = 0, bb = 0;
      double cc = 0, d = 0;
      if (hf->ReadInt32(&a) && hf->ReadInt32(&bb) && hf->ReadFloat(&cc) && hf->ReadFloat(&d)) {
        // Ratios are stored as pairs, here 4 and 3 for 1.3333. The casts prevent an integer
        // division that would give 1, and a zero divisor falls back to 1.0.
        c->SetFloat(kAspect, bb == 0 ? 1.0 : double(a) / double(bb));
        c->SetFloat(kPixelRatio, d == 0 ? 1.0 : cc / d);
      }
    }
    if (level >= 6 && hf->ReadBool(&b)) c->SetBool(1200, b);
  }
  // Passes over whatever was not read, including the whole content when the level is negative.
  hf->SkipChunk();
  return true;
}

// Adjusts only what the object type calls for: 5105 changes just the size, while unlisted types
// reset position and rotation and keep the size. Placement goes through the setters so that the
// cached matrix is dropped.
void ApplyTextureTagDefaults(TextureTag* tag, int32_t objectType) {
  if (!tag) return;
  BaseContainer* c = tag->GetDataContainer();
  switch (objectType) {
    case 5104:
      c->SetInt32(kProjection, 2);
      tag->SetPos(Vector(0, 0, 0));
      tag->SetRot(Vector(0, -1.5707963267948966, 0));
      break;
    case 5105:
      tag->SetScale(Vector(500, 500, 500));
      break;
    case 5121:
    case 5122:
      c->SetInt32(kProjection, 4);
      c->SetBool(1007, false);
      break;
    default:
      tag->SetPos(Vector(0, 0, 0));
      tag->SetRot(Vector(0, 0, 0));
      break;
  }
}

}  // namespace Tessera
