// Animation tracks: curves per index, loop modes, time tracks, stored form.
#include <cmath>

#include "tessera/Animation.h"
#include "tessera/BaseDocument.h"
#include "tessera/DebugStop.h"
#include "tessera/HyperFile.h"
#include "tessera/PluginNode.h"

namespace Tessera {
namespace {

// Evaluates animation tracks and reads and writes their stored form. A track holds its main curve
// as a member and owns up to nine more in slots, which callers reach by curve index and the file
// format by position. GetValue sends a time through the linked time track first, then through the
// loop modes in MapLoop, and reads the main curve at the result. Creation has to set the track
// type before InitForParam, which derives the data kind from the path. Write and Read must agree
// on field order, with the chunk level telling Read which fields exist.
const char kSource[] = "source/zmd_ctrack";
// These ids go into stored data. With a changed value, Read would no longer recognise chunks that
// were written earlier.
constexpr int32_t kChunkCurves = 110418;
constexpr int32_t kChunkTrack = 110414;
constexpr int32_t kChunkCurveNode = 110415;
constexpr int32_t kFlagOff = 0x20000;
constexpr int32_t kFlagPreferred = 0x40000;
constexpr int32_t kFlag918 = 0x80000;

// Curve index to stored position (0 = the main curve).
int32_t PositionOf(int32_t index) {
  // Indexes 9 and 10 are swapped against their positions: index 10 is at position 8 and index 9 at
  // position 9. Index 1 and unknown indexes fall to 0, so they mean the main curve.
  switch (index) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    case 6: return 5;
    case 7: return 6;
    case 8: return 7;
    case 10: return 8;
    case 9: return 9;
    default: return 0;
  }
}

int32_t IndexOf(int32_t position) {
  // Inverse of PositionOf, so the two must be changed together. The position is not checked and
  // has to be 0 to 9.
  static const int32_t kIndexes[10] = {0, 2, 3, 4, 5, 6, 7, 8, 10, 9};
  return kIndexes[position];
}

bool NonZero(const GeData& v) { return v.GetType() == kDataInt ? v.GetIntValue() != 0 : v.GetFloat() != 0.0; }

bool ReadCurveChunk(HyperFile* hf, CCurve* curve) { return curve->ReadNodeChunks(hf, true); }

bool WriteCurveChunk(HyperFile* hf, CCurve* curve) {
  return hf->WriteChunkStart(kChunkCurveNode, 0) && curve->Write(hf) && hf->WriteChunkEnd();
}

}  // namespace

// Curves carry a pointer back to their track, so it is set as soon as the main curve exists.
CTrack::CTrack() : BaseList2D(kTypeTrack) { main_.SetTrack(this); }

CTrack::~CTrack() {
  // Only the slot curves are deleted here; main_ is a member and goes with the track.
  for (CCurve*& c : curves_) DeleteObj(c);
}

CTrack* CTrack::CreateForParam(BaseList2D* owner, const ParamPath& path, const String& name) {
  if (!owner) return nullptr;
  auto* t = new CTrack();
  if (!t) return nullptr;
  const int32_t first = path.GetLevel(0).id;
  if (first == 100004812 || first == 100004822 || first == 1029124) {
    // Must come before InitForParam, which looks at the stored type to choose the plugin branch.
    t->SetType(kTypePluginTrack);
    t->SetSubType(first);
  }
  if (!t->InitForParam(owner, path)) {
    DeleteObj(t);
    return nullptr;
  }
  // Set after InitForParam, so the caller's name replaces the "Time Track" that it gives to time
  // tracks.
  t->SetName(name);
  return t;
}

bool CTrack::InitForParam(BaseList2D* owner, const ParamPath& path) {
  dataKind_ = 0;
  cachedIndex_ = -1;
  (void)owner;
  // The base class's GetType is called on purpose: CTrack::GetType would return the subtype, and
  // this test would miss plugin tracks.
  if (BaseList2D::GetType() == kTypePluginTrack) {
    dataKind_ = 3;
    path_ = path;
    return true;
  }
  // A path made of the single id -1 stands for time itself. It is stored again with a float data
  // type, and GetTimeTrack and SetTimeTrack later recognise time tracks by that id.
  ParamLevel timeLevel;
  timeLevel.id = -1;
  if (path.IsEqual(ParamPath(timeLevel))) {
    ParamLevel l;
    l.id = -1;
    l.dataType = kDataFloat;
    path_ = ParamPath(l);
    dataKind_ = 1;
    SetName(String("Time Track"));
    return true;
  }
  path_ = path;
  // Low ids look past trailing empty levels; the others take the very last level.
  if (path.GetLevel(0).id <= 10)
    dataKind_ = path.GetLevel(-1).dataType == kDataFloat ? 1 : 2;
  else
    dataKind_ = path.GetLevel(path.GetCount() - 1).dataType == kDataString ? 2 : 1;
  return true;
}

bool CTrack::IsInstanceOf(int32_t type) const {
  if (type == BaseList2D::GetType() || type == 110050 || type == 0) return true;
  // A plugin track answers to two types, the general plugin type through the test above and its
  // own subtype here.
  return BaseList2D::GetType() == kTypePluginTrack && type == GetSubType();
}

int32_t CTrack::GetType() const {
  return BaseList2D::GetType() == kTypePluginTrack ? GetSubType() : BaseList2D::GetType();
}

void CTrack::ResetTimeMapping() {
  before_ = after_ = 1;
  timeTrack_.Clear();
}

CTrack* CTrack::GetTimeTrack() const {
  GeListNode* t = timeTrack_.GetTarget();
  // The link can point at any element, so the target is checked on each call. Anything but a track
  // whose path starts with id -1 counts as no time track.
  if (!t || t->GetClassType() != kTypeTrack) return nullptr;
  auto* track = dynamic_cast<CTrack*>(t);
  return (track && track->path_.GetLevel(0).id == -1) ? track : nullptr;
}

void CTrack::SetTimeTrack(BaseList2D* element) {
  // A time track takes no time track of its own; the call is then ignored without notice.
  if (path_.GetLevel(0).id == -1) return;
  timeTrack_.SetTarget(element);
}

CCurve* CTrack::GetCurve(int32_t index, bool create) {
  const int32_t pos = PositionOf(index);
  if (pos == 0) {
    // The back pointer is renewed each time main_ is handed out, so a caller can rely on it.
    main_.SetTrack(this);
    return &main_;
  }
  // The slot is a reference, so a curve made below is stored in the track at once and is deleted
  // by its destructor. Without create, an empty slot gives null.
  CCurve*& slot = CurveSlot(pos);
  if (!slot && create) {
    slot = new CCurve();
    if (slot) slot->SetTrack(this);
  }
  return slot;
}

bool CTrack::FindCurveIndex(const CCurve* curve, int32_t* index) {
  if (curve == &main_) {
    main_.SetTrack(this);
    if (index) *index = 0;
    return true;
  }
  for (int32_t pos = 1; pos <= 9; ++pos) {
    // The test for a null curve matters: without it, null would match the first empty slot. When
    // nothing matches, *index is left as it was.
    if (curve && CurveSlot(pos) == curve) {
      if (index) *index = IndexOf(pos);
      return true;
    }
  }
  return false;
}

bool CTrack::MapLoop(double t, double* mapped, int32_t* cycle, const BaseTime& F, const BaseTime& L) const {
  const double f = F.ToSeconds(), l = L.ToSeconds();
  int32_t c = 0;
  double rest = 0;
  int32_t mode = 0;
  // Set before any return, so when the result is false the caller still finds cycle 0 and the
  // unmapped time.
  if (cycle) *cycle = 0;
  *mapped = t;
  if (t > l) {
    mode = after_;
    // Mode 0 has no value outside the keys, modes 1 and 2 hold the edge, and modes 3 to 5 repeat
    // the range. Other modes succeed with the time unchanged.
    if (mode == 0) return false;
    if (mode == 1 || mode == 2) {
      *mapped = l;
      return true;
    }
    if (mode < 3 || mode > 5) return true;
    if (F == L) {
      *mapped = l;
      return true;
    }
    const double len = (L.ToSeconds() - F.ToSeconds());
    if (len <= 0) return false;
    // Example with keys from 0 to 2 s and t = 3.5: a = floor(0.75) = 0, the cycle is 1 and rest is
    // 1.5. Modes 3 and 4 give 1.5 s, mode 5 runs backwards in odd cycles and gives 0.5 s. The 1e-5
    // counts a time just short of a boundary as the next cycle.
    const double a = std::floor((t - l) / len + 1e-5);
    // Keeps a + 1 within int32. Written as a negation so that NaN is turned away as well.
    if (!(a < 2147483646.0)) return false;
    c = static_cast<int32_t>(a) + 1;
    // Container entry 923 limits the repeats after the last key; with 1, the range is repeated
    // once and later times have no value. Entry 922 does the same before the first key.
    if (GetDataContainer()->GetInt32(923) < c) return false;
    rest = (t - l) - a * len;
  } else if (t < f) {
    mode = before_;
    if (mode == 0) return false;
    if (mode == 1 || mode == 2 || (mode >= 3 && mode <= 5 && F == L)) {
      *mapped = f;
      return true;
    }
    if (mode < 3 || mode > 5) return true;
    const double len = (L.ToSeconds() - F.ToSeconds());
    if (len <= 0) return false;
    // Counts backwards from the first key, with negative cycles. For keys from 0 to 2 s and t =
    // -0.5: e = 0, a = -1 and rest = -0.5 + 2 = 1.5.
    const double e = std::floor(1e-5 - (t - f) / len);
    if (!(e < 2147483646.0)) return false;
    const double a = -e - 1;
    c = static_cast<int32_t>(a);
    if (GetDataContainer()->GetInt32(922) < e + 1) return false;
    rest = (t - f) - a * len;
  } else {
    return true;
  }
  if (cycle) *cycle = c;
  // The tolerance in the cycle count can leave rest slightly below zero, which would fall outside
  // the key range.
  const double r = std::fmax(0.0, rest);
  *mapped = (mode == 5 && c % 2 != 0) ? l - r : f + r;
  return true;
}

// The track's document: its own, else its owner's.
BaseDocument* CTrack::TrackDocument() const {
  if (BaseDocument* doc = GetDocument()) return doc;
  return owner_ ? owner_->GetDocument() : nullptr;
}

bool CTrack::MapTime(double t, double* mapped, int32_t* cycle) const {
  // With fewer than two keys there is no range to repeat, so the time passes through unchanged,
  // whatever the loop modes say.
  if (main_.GetKeyCount() < 2) {
    *mapped = t;
    if (cycle) *cycle = 0;
    return true;
  }
  if (!TrackDocument()) return false;
  return MapLoop(t, mapped, cycle, main_.GetStartTime(), main_.GetEndTime());
}

double CTrack::CalcTimeFraction(const CCurve* curve, const BaseTime& first, const BaseTime& last, double t) {
  const double f = first.ToSeconds(), l = last.ToSeconds();
  if (curve && curve->GetKeyCount() > 1 && l - f != 0) {
    // A first time of 2 s, a last of 6 s and t = 3 s give 0.25. Results are held to 0 to 1, and a
    // missing curve, a single key or an empty range gives 0.
    const double r = (t - f) / (l - f);
    if (r >= 0) return r > 1 ? 1 : r;
  }
  return 0;
}

double CTrack::MapThroughTimeTrack(CTrack* S, const BaseTime& F, const BaseTime& L, double t, BaseDocument* doc,
                                   CurveCache* cache) {
  // The document's bit 31 turns time tracks off, except preferred ones.
  if (!S || S->TestFlags(kFlagOff)) return t;
  if (doc && doc->GetBit(31) && !S->TestFlags(kFlagPreferred)) return t;
  CCurve* sc = S->GetCurve(0, false);
  double c = t;
  if (main_.GetKeyCount() > 1 && doc) {
    double mapped = t;
    // If the loop modes allow no value at this time, c stays at the unmapped t.
    if (MapLoop(t, &mapped, nullptr, main_.GetStartTime(), main_.GetEndTime())) c = mapped;
  }
  // Whether the time track spans this track's key range is this track's choice.
  if (GetDataContainer()->GetBool(920)) {
    // Replaces the looped time from above. With F to L from 0 to 4 s, time track keys from 0 to 10
    // s and t = 1 s, the fraction is 0.25 and c becomes 2.5 s.
    const double sf = sc->GetStartTime().ToSeconds(), sl = sc->GetEndTime().ToSeconds();
    c = sf + (sl - sf) * CalcTimeFraction(sc, F, L, t);
  }
  double v = sc->GetValue(BaseTime(c * 10000, 10000), c, cache);
  // The time track's value is a fraction of this track's key range, so it is held to 0 to 1. With
  // a range from 2 to 6 s, a value of 0.5 returns 4 s.
  if (v < 0) v = 0;
  if (v > 1) v = 1;
  const double f = F.ToSeconds(), l = L.ToSeconds();
  return f + (l - f) * v;
}

double CTrack::GetValue(BaseDocument* doc, const BaseTime& T, CurveCache* cache) {
  const BaseTime F = main_.GetStartTime(), L = main_.GetEndTime();
  double t = T.ToSeconds();
  // The time track is applied before the loop modes. Its curve gets no cache, since the caller's
  // cache is used for the main curve below.
  if (CTrack* tt = GetTimeTrack()) t = MapThroughTimeTrack(tt, F, L, t, doc, nullptr);
  double mapped = t;
  if (!MapLoop(t, &mapped, nullptr, F, L)) return 0;
  const BaseTime m = BaseTime::FromSeconds(mapped);
  return main_.GetValue(m, m.ToSeconds(), cache);
}

bool CTrack::GetParameter(const ParamPath& id, GeData* out) {
  switch (id.GetLevel(0).id) {
    case 904:
      // The flag means off but the parameter means on, so the value is turned round here and in
      // SetParameter.
      out->SetInt(TestFlags(kFlagOff) ? 0 : 1);
      return true;
    case 905:
      out->SetInt(TestFlags(kFlagPreferred) ? 1 : 0);
      return true;
    case 909:
      out->SetLinkValue(timeTrack_);
      return true;
    case 910:
      out->SetInt(before_);
      return true;
    case 911:
      out->SetInt(after_);
      return true;
    default:
      return BaseList2D::GetParameter(id, out);
  }
}

bool CTrack::SetParameter(const ParamPath& id, const GeData& value) {
  switch (id.GetLevel(0).id) {
    case 904:
      if (NonZero(value))
        ClearFlags(kFlagOff);
      else
        SetFlags(kFlagOff);
      return true;
    case 905:
      if (NonZero(value))
        SetFlags(kFlagPreferred);
      else
        ClearFlags(kFlagPreferred);
      // A preferred time track applies again: the document's bit 31 goes.
      if (BaseDocument* doc = TrackDocument()) {
        if (doc->GetBit(31)) doc->ChangeBit(31, 2);
        return true;
      }
      return false;
    case 909:
      if (BaseLink* l = value.GetLink())
        l->CopyTo(&timeTrack_, nullptr);
      else
        timeTrack_.Clear();
      return true;
    case 910:
      // The mode is stored unchecked. MapLoop leaves the time unchanged for values outside 0 to 5.
      before_ = value.GetIntValue();
      return true;
    case 911:
      after_ = value.GetIntValue();
      return true;
    case 918:
      if (NonZero(value))
        SetFlags(kFlag918);
      else
        ClearFlags(kFlag918);
      return true;
    default:
      return BaseList2D::SetParameter(id, value);
  }
}

GeListNode* CTrack::GetClone(int32_t flags, TransArray* trans) {
  auto* t = new CTrack();
  if (!t) return nullptr;
  // Set first from the stored type, because CopyTo carries over the subtype but this type only
  // here. The virtual GetType would give a plugin track's subtype instead.
  t->SetType(BaseList2D::GetType());
  if (!CopyTo(t, flags, trans)) {
    DeleteObj(t);
    return nullptr;
  }
  return t;
}

bool CTrack::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  if (!BaseList2D::CopyTo(dest, flags, trans)) return false;
  auto* d = dynamic_cast<CTrack*>(dest);
  if (!d) return false;
  d->path_ = path_;
  d->dataKind_ = dataKind_;
  d->before_ = before_;
  d->after_ = after_;
  for (int32_t i = 0; i < 4; ++i) d->values_[i] = values_[i];
  d->componentLinked_ = componentLinked_;
  d->SetSubType(GetSubType());
  timeTrack_.CopyTo(&d->timeTrack_, &trans);
  // With this flag the settings are copied, while the target's curves keep their keys.
  if (flags & kCopyNoLists) return true;
  // The target may already have keys. Emptying its curves first keeps old keys from surviving in a
  // slot that the source does not fill.
  d->main_.FreeAllKeys();
  for (CCurve* c : d->curves_)
    if (c) c->FreeAllKeys();
  if (!main_.CopyTo(&d->main_, flags, trans)) return false;
  // Points the copied curve back at the new track.
  d->main_.SetTrack(d);
  for (int32_t pos = 1; pos <= 9; ++pos) {
    CCurve* mine = CurveSlot(pos);
    if (!mine) continue;
    CCurve* theirs = d->GetCurve(IndexOf(pos), true);
    if (!theirs || !mine->CopyTo(theirs, flags, trans)) return false;
  }
  return true;
}

bool CTrack::Write(HyperFile* hf) {
  if (!BaseList2D::Write(hf)) return false;
  if (GetClassType() == kTypePluginTrack) {
    // The second integer is a filler that Read reads and drops; it has to stay to keep the name in
    // its place.
    if (!hf->WriteChunkStart(kChunkNodeData, 0) || !hf->WriteInt32(GetSubType()) || !hf->WriteInt32(0) ||
        !hf->WriteString(GetName()) || !hf->WriteChunkEnd())
      return false;
  }
  if (!hf->WriteChunkStart(kChunkCurves, 3) || !WriteCurveChunk(hf, &main_)) return false;
  // Positions 1 to 3 carry no presence flag, so a missing curve is written as an empty one. Read
  // would otherwise take the next curve for it.
  for (int32_t pos = 1; pos <= 3; ++pos) {
    CCurve* c = CurveSlot(pos);
    if (c) {
      if (!WriteCurveChunk(hf, c)) return false;
    } else {
      CCurve empty;
      if (!WriteCurveChunk(hf, &empty)) return false;
    }
  }
  for (int32_t pos = 4; pos <= 9; ++pos) {
    CCurve* c = CurveSlot(pos);
    if (!hf->WriteBool(c != nullptr)) return false;
    if (c && !WriteCurveChunk(hf, c)) return false;
  }
  if (!hf->WriteChunkEnd()) return false;
  // Read takes these fields in the same order. A new field belongs at the end, with a higher chunk
  // level and a matching level test in Read.
  if (!hf->WriteChunkStart(kChunkTrack, 3) || !hf->WriteInt32(before_) || !hf->WriteInt32(after_) ||
      !timeTrack_.Write(hf) || !path_.Write(hf) || !hf->WriteInt32(dataKind_))
    return false;
  for (int32_t v : values_)
    if (!hf->WriteInt32(v)) return false;
  return hf->WriteBool(componentLinked_ != 0) && hf->WriteChunkEnd();
}

bool CTrack::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseList2D::Read(hf, id, level)) return true;
  switch (id) {
    case kChunkNodeData: {
      int32_t sub = 0, dropped = 0;
      String name;
      hf->ReadInt32(&sub);
      hf->ReadInt32(&dropped);
      hf->ReadString(&name);
      SetSubType(sub);
      SetName(name);
      hf->SkipChunk();
      return true;
    }
    case kChunkCurves: {
      if (!ReadCurveChunk(hf, &main_)) return false;
      main_.SetTrack(this);
      // Read into a curve at a position, dropping it again when it is empty.
      auto readPosition = [&](int32_t pos) {
        CCurve*& slot = CurveSlot(pos);
        if (!slot) {
          slot = new CCurve();
          if (!slot) return false;
          slot->SetTrack(this);
        }
        if (!ReadCurveChunk(hf, slot)) return false;
        // Undoes the filler that Write stores for a missing curve, so an empty slot is empty again
        // after loading.
        if (slot->GetKeyCount() == 0 && slot->GetKeyList()->IsEmpty()) DeleteObj(slot);
        return true;
      };
      if (!readPosition(1) || !readPosition(2)) return false;
      if (level > 0 && !readPosition(3)) return false;
      if (level == 2) {
        // Level 2 holds eight more curves without flags. They are read only to move past them, and
        // their keys are discarded.
        for (int32_t i = 0; i < 8; ++i) {
          CCurve scratch;
          if (!ReadCurveChunk(hf, &scratch)) return false;
        }
      }
      if (level > 2) {
        for (int32_t pos = 4; pos <= 9; ++pos) {
          bool present = false;
          if (!hf->ReadBool(&present)) return false;
          if (present && !readPosition(pos)) return false;
        }
      }
      hf->SkipChunk();
      return true;
    }
    case kChunkTrack:
      hf->ReadInt32(&before_);
      hf->ReadInt32(&after_);
      timeTrack_.Read(hf);
      path_.Read(hf);
      // Each level adds fields: the data kind from 1, the values from 2, the linked flag from 3.
      // Fields a lower level lacks keep their present values.
      if (level > 0) hf->ReadInt32(&dataKind_);
      if (level > 1)
        for (int32_t& v : values_) hf->ReadInt32(&v);
      if (level > 2) {
        bool linked = false;
        hf->ReadBool(&linked);
        componentLinked_ = linked ? 1 : 0;
      }
      // The path has just been replaced, so the cached index is reset, as in InitForParam.
      cachedIndex_ = -1;
      hf->SkipChunk();
      return true;
    default:
      return false;
  }
}

}  // namespace Tessera
