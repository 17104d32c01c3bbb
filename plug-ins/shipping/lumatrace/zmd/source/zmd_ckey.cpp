// Animation keys: values, tangents, flags, parameters and stored form.
#include <cmath>

#include "tessera/Animation.h"
#include "tessera/BaseDocument.h"
#include "tessera/DebugStop.h"
#include "tessera/HyperFile.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_ckey";
constexpr int32_t kChunkKey = 110416;

BaseTime Negated(const BaseTime& t) { return BaseTime(-t.GetNumerator(), t.GetDenominator()); }

bool NonZero(const GeData& v) { return v.GetType() == kDataInt ? v.GetIntValue() != 0 : v.GetFloat() != 0.0; }

}  // namespace

CKey::CKey() : BaseList2D(kTypeKey) { ResetValues(); }

CKey::~CKey() { data_.Free(); }

void CKey::ResetValues() {
  value_ = valueLeft_ = valueRight_ = 0;
  timeLeft_ = BaseTime();
  timeRight_ = BaseTime();
  interpolation_ = 1;
  autoMode_ = 1;
  componentMode_ = 2;
  for (int32_t w = 0; w < 3; ++w) SetBitWord(w, 0);
  data_.Free();
}

CTrack* CKey::GetTrack() const { return curve_ ? curve_->GetTrack() : nullptr; }

void CKey::SetTime(CCurve*, const BaseTime& t) {
  if (BaseTime::NotEqual(time_, t)) time_ = t;
}
void CKey::SetTimeLeft(CCurve*, const BaseTime& t) {
  if (BaseTime::NotEqual(timeLeft_, t)) timeLeft_ = t;
}
void CKey::SetTimeRight(CCurve*, const BaseTime& t) {
  if (BaseTime::NotEqual(timeRight_, t)) timeRight_ = t;
}
void CKey::SetValue(CCurve*, double v) {
  if (value_ != v) value_ = v;
}
void CKey::SetValueLeft(CCurve*, double v) {
  if (valueLeft_ != v) valueLeft_ = v;
}
void CKey::SetValueRight(CCurve*, double v) {
  if (valueRight_ != v) valueRight_ = v;
}
void CKey::SetInterpolation(CCurve*, int32_t kind) {
  if (interpolation_ != kind) interpolation_ = kind;
}
void CKey::SetGeData(CCurve*, const GeData& d) {
  if (data_.IsNotEqual(d)) data_ = d;
}

namespace {
bool KeepSlope(double& value, BaseTime& time, const BaseTime& t) {
  double old = time.ToSeconds();
  if (std::fabs(old) > 1.1920928955078125e-7) {
    value *= t.ToSeconds() / old;
  } else if (value != 0) {
    return false;
  }
  if (BaseTime::NotEqual(time, t)) time = t;
  return true;
}
}  // namespace

bool CKey::SetTimeLeftKeepSlope(CCurve*, const BaseTime& t) { return KeepSlope(valueLeft_, timeLeft_, t); }
bool CKey::SetTimeRightKeepSlope(CCurve*, const BaseTime& t) { return KeepSlope(valueRight_, timeRight_, t); }

void CKey::MakeTangentsSymmetric() {
  double e = (valueRight_ - valueLeft_) * 0.5;
  if (valueRight_ > 0 && e < 0) e = -e;
  double f = (timeRight_.ToSeconds() - timeLeft_.ToSeconds()) * 0.5;
  SetTimeLeft(curve_, BaseTime::FromSeconds(-f));
  SetTimeRight(curve_, BaseTime::FromSeconds(f));
  SetValueLeft(curve_, -e);
  SetValueRight(curve_, e);
}

int32_t CKey::GetTangentPreset() const {
  if (interpolation_ != 1 || !GetBit(kKeyBitAuto)) return 4;
  const bool b41 = GetBit(kKeyBitClamp), b85 = GetBit(kKeyBitOvershoot), b86 = GetBit(kKeyBitLengthRule),
             b42 = GetBit(kKeyBitBroken), b84 = GetBit(kKeyBitUnequal);
  if (autoMode_ == 1 && b41 && !b85 && !b86 && !b42 && !b84) return 1;
  if (autoMode_ == 1 && b85 && !b41 && !b86 && !b42 && !b84) return 2;
  if (autoMode_ == 2 && b85 && b84 && !b41 && !b86 && !b42) return 3;
  return 4;
}

void CKey::SetTangentPreset(CCurve* curve, int32_t preset) {
  // The document keeps the user's own settings (preset 4) while a fixed
  // preset is on, and gives them back when the key returns to preset 4.
  BaseDocument* doc = GetDocument();
  if (!doc && GetTrack() && GetTrack()->GetOwner()) doc = GetTrack()->GetOwner()->GetDocument();
  const bool wasCustom = GetTangentPreset() == 4;
  if (doc && preset >= 1 && preset <= 3 && wasCustom) doc->SetKeyDefaultsB(this);
  if (preset == 4) {
    if (doc && !wasCustom) doc->GetKeyDefaultsB(this);
    return;
  }
  const bool hadSpecial = GetBit(kKeyBitLengthRule) || GetBit(kKeyBitBroken) || GetBit(kKeyBitUnequal);
  auto set = [&](int32_t bit, bool on) { ChangeBit(bit, on ? 1 : 2); };
  switch (preset) {
    case 1:
    case 2:
      autoMode_ = 1;
      interpolation_ = 1;
      set(kKeyBitAuto, true);
      set(kKeyBitClamp, preset == 1);
      set(kKeyBitOvershoot, preset == 2);
      set(kKeyBitLengthRule, false);
      set(kKeyBitBroken, false);
      set(kKeyBitUnequal, false);
      if (hadSpecial) MakeTangentsSymmetric();
      break;
    case 3:
      autoMode_ = 2;
      interpolation_ = 1;
      set(kKeyBitAuto, true);
      set(kKeyBitClamp, false);
      set(kKeyBitOvershoot, true);
      set(kKeyBitLengthRule, false);
      set(kKeyBitBroken, false);
      set(kKeyBitUnequal, true);
      break;
    default:
      break;
  }
  (void)curve;
}

void CKey::SetComponentMode(CCurve* curve, int32_t mode, bool propagate) {
  if (componentMode_ == mode) return;
  CTrack* track = curve_ ? curve_->GetTrack() : nullptr;
  int32_t index = 0;
  if (propagate && track && track->FindCurveIndex(curve_, &index) && track->GetOwner()) {
    CTrack* comps[3] = {nullptr, nullptr, nullptr};
    if (track->GetOwner()->FindVectorComponentTracks(track->GetParamId(), &comps[0], &comps[1], &comps[2])) {
      for (CTrack* t : comps) {
        if (!t) continue;
        CCurve* c = t->GetCurve(index, false);
        if (!c || c == curve_) continue;
        if (CKey* k = c->FindKey(time_, nullptr, 0)) k->SetComponentMode(c, mode, false);
      }
    }
  }
  componentMode_ = mode;
  (void)curve;
}

bool CKey::IsEqual(const CKey& o) const {
  // Keys of float tracks carry no data value; two such keys match in it
  // (two empty typed values alone never compare equal).
  const bool sameData = (data_.GetType() == kDataEmpty && o.data_.GetType() == kDataEmpty) || data_.IsEqual(o.data_);
  return BaseTime::IsEqual(time_, o.time_) && value_ == o.value_ && valueLeft_ == o.valueLeft_ &&
         valueRight_ == o.valueRight_ && BaseTime::IsEqual(timeLeft_, o.timeLeft_) &&
         BaseTime::IsEqual(timeRight_, o.timeRight_) && interpolation_ == o.interpolation_ && sameData;
}

void CKey::CopyValuesTo(CKey* d, TransArray* trans) const {
  d->value_ = value_;
  d->valueLeft_ = valueLeft_;
  d->valueRight_ = valueRight_;
  d->timeLeft_ = timeLeft_;
  d->timeRight_ = timeRight_;
  d->interpolation_ = interpolation_;
  d->autoMode_ = autoMode_;
  d->componentMode_ = componentMode_;
  for (int32_t w = 0; w < 4; ++w) d->SetBitWord(w, GetBitWord(w));
  GeData::CopyData(&d->data_, &data_, trans);
}

bool CKey::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  if (!BaseList2D::CopyTo(dest, flags, trans)) return false;
  auto* d = dynamic_cast<CKey*>(dest);
  if (!d) return false;
  CopyValuesTo(d, trans);
  d->time_ = time_;
  return true;
}

GeListNode* CKey::GetClone(int32_t flags, TransArray* trans) {
  CKey* k = Alloc();
  if (!k) return nullptr;
  if (!CopyTo(k, flags, trans)) {
    DeleteObj(k);
    return nullptr;
  }
  return k;
}

bool CKey::ChangeBit(int32_t bit, int32_t mode) {
  if ((bit >= 38 && bit <= 46) || (bit >= 84 && bit <= 86)) mode |= 0xF0;
  return BaseList2D::ChangeBit(bit, mode);
}

bool CKey::GetParameter(const ParamPath& id, GeData* out) {
  auto bit = [&](int32_t b) {
    out->SetInt(GetBit(b) ? 1 : 0);
    return true;
  };
  switch (id.GetLevel(0).id) {
    case 901:
      out->SetTime(time_);
      return true;
    case 902:
      return bit(40);
    case 910: {
      CTrack* t = GetTrack();
      if (!t) return true;
      if (t->GetDataKind() == 1) out->SetFloat(value_);
      else if (t->GetDataKind() == 2) *out = data_;
      else if (t->GetDataKind() == 3) DebugStop(__LINE__, kSource);
      return true;
    }
    case 911:
      out->SetTime(timeLeft_);
      return true;
    case 912:
      out->SetTime(timeRight_);
      return true;
    case 913:
      out->SetFloat(valueLeft_);
      return true;
    case 914:
      out->SetFloat(valueRight_);
      return true;
    case 915:
      return bit(42);
    case 917:
      return bit(44);
    case 918:
      return bit(45);
    case 919:
      return bit(46);
    case 923:
      return bit(41);
    case 925:
      return bit(38);
    case 926:
      return bit(39);
    case 927:
      return bit(43);
    case 1234:
      return bit(54);
    case 924:
      out->SetInt(interpolation_);
      return true;
    case 1240:
      out->SetInt(autoMode_);
      return true;
    case 1244:
      return bit(84);
    case 1245:
      return bit(85);
    case 1246:
      return bit(86);
    case 1247:
      out->SetInt(GetTangentPreset());
      return true;
    case 1248:
      out->SetInt(componentMode_);
      return true;
    case 10001:
    case 10002:
    case 10003:
      if (data_.GetType() == kDataContainer) *out = data_.GetContainer()->GetData(id.GetLevel(0).id);
      return true;
    default:
      return BaseList2D::GetParameter(id, out);
  }
}

bool CKey::SetParameter(const ParamPath& id, const GeData& value) {
  if (!curve_) return false;
  CCurve* c = curve_;
  auto setBit = [&](int32_t b) {
    ChangeBit(b, NonZero(value) ? 1 : 2);
    return true;
  };
  const bool broken = GetBit(kKeyBitBroken);
  switch (id.GetLevel(0).id) {
    case 901: {
      BaseTime t = value.GetTime();
      if (BaseTime::IsEqual(t, time_)) return true;
      int32_t index = -1;
      if (c->FindKey(time_, &index, 0) != this) {
        DebugStop(__LINE__, kSource);
        return true;
      }
      if (!c->FindKey(t, nullptr, 0)) c->MoveKey(t, index);
      return true;
    }
    case 902:
      return setBit(40);
    case 910: {
      CTrack* t = GetTrack();
      if (!t) return true;
      if (t->GetDataKind() == 1) SetValue(c, value.GetFloat());
      else if (t->GetDataKind() == 2) SetGeData(c, value);
      else if (t->GetDataKind() == 3) DebugStop(__LINE__, kSource);
      return true;
    }
    case 911:
      SetTimeLeft(c, value.GetTime());
      if (!broken) SetTimeRight(c, Negated(timeLeft_));
      ChangeBit(kKeyBitTangentSet, 2);
      return true;
    case 912:
      SetTimeRight(c, value.GetTime());
      if (!broken) SetTimeLeft(c, Negated(timeRight_));
      ChangeBit(kKeyBitTangentSet, 2);
      return true;
    case 913:
      SetValueLeft(c, value.GetFloat());
      if (!broken) SetValueRight(c, -valueLeft_);
      ChangeBit(kKeyBitTangentSet, 2);
      return true;
    case 914:
      SetValueRight(c, value.GetFloat());
      if (!broken) SetValueLeft(c, -valueRight_);
      ChangeBit(kKeyBitTangentSet, 2);
      return true;
    case 915:
      setBit(42);
      if (!GetBit(kKeyBitBroken)) {
        double rs = timeRight_.ToSeconds();
        if (GetBit(kKeyBitUnequal) && rs != 0) {
          SetValueLeft(c, valueRight_ * (timeLeft_.ToSeconds() / rs));
        } else {
          SetValueLeft(c, -valueRight_);
          SetTimeLeft(c, BaseTime::FromSeconds(-rs));
        }
      }
      return true;
    case 917:
      return setBit(44);
    case 918:
      return setBit(45);
    case 919:
      if (NonZero(value)) {
        ChangeBit(kKeyBitBroken, 2);
        ChangeBit(kKeyBitTangentSet, 2);
      } else {
        int32_t index = c->IndexOf(this);
        double vl = 0, vr = 0;
        BaseTime tl, tr;
        c->CalcSoftTangents(index, &vl, &vr, &tl, &tr);
        SetValueLeft(c, vl);
        SetValueRight(c, vr);
        SetTimeLeft(c, tl);
        SetTimeRight(c, tr);
        ChangeBit(kKeyBitTangentSet, 2);
      }
      return setBit(46);
    case 923:
      return setBit(41);
    case 925:
      return setBit(38);
    case 926:
      return setBit(39);
    case 927:
      return setBit(43);
    case 1234:
      return setBit(54);
    case 924:
      SetInterpolation(c, value.GetIntValue());
      return true;
    case 1240:
      SetAutoTangentMode(c, value.GetIntValue());
      return true;
    case 1244:
      if (!NonZero(value) && !GetBit(kKeyBitAuto) && !broken) MakeTangentsSymmetric();
      return setBit(84);
    case 1245:
      if (!NonZero(value)) {
        double vl = valueLeft_, vr = valueRight_;
        c->LimitOvershoot(c->IndexOf(this), &vl, &vr, timeLeft_, timeRight_);
        SetValueLeft(c, vl);
        SetValueRight(c, vr);
      }
      return setBit(85);
    case 1246:
      if (NonZero(value))
        c->ApplyLengthRule(c->IndexOf(this));
      else if (!GetBit(kKeyBitUnequal))
        MakeTangentsSymmetric();
      return setBit(86);
    case 1247:
      SetTangentPreset(c, value.GetIntValue());
      return true;
    case 1248:
      SetComponentMode(c, value.GetIntValue(), true);
      return true;
    case 10001:
    case 10002:
    case 10003:
      if (data_.GetType() != kDataContainer) {
        BaseContainer empty;
        data_.InitContainer(empty);
      }
      if (data_.GetType() == kDataContainer) data_.GetContainer()->SetData(id.GetLevel(0).id, value);
      return true;
    default:
      return BaseList2D::SetParameter(id, value);
  }
}

bool CKey::Write(HyperFile* hf) {
  if (!BaseList2D::Write(hf)) return false;
  return hf->WriteChunkStart(kChunkKey, 4) && hf->WriteTime(time_) && hf->WriteTime(timeLeft_) &&
         hf->WriteTime(timeRight_) && hf->WriteFloat(value_) && hf->WriteFloat(valueLeft_) &&
         hf->WriteFloat(valueRight_) && hf->WriteInt32(interpolation_) && data_.Write(hf) &&
         hf->WriteInt32(autoMode_) && hf->WriteInt32(componentMode_) && hf->WriteChunkEnd();
}

bool CKey::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseList2D::Read(hf, id, level)) return true;
  if (id != kChunkKey) return false;
  if (level >= 0) {
    hf->ReadTime(&time_);
    hf->ReadTime(&timeLeft_);
    hf->ReadTime(&timeRight_);
    hf->ReadFloat(&value_);
    hf->ReadFloat(&valueLeft_);
    hf->ReadFloat(&valueRight_);
    hf->ReadInt32(&interpolation_);
    if (level == 2) hf->ReadInt32(&autoMode_);
    data_.Read(hf);
    if (level > 2) hf->ReadInt32(&autoMode_);
    if (level > 3) {
      int32_t c = 0;
      hf->ReadInt32(&c);
      componentMode_ = c == 3 ? 3 : 2;
    }
  }
  hf->SkipChunk();
  if (level == 0) {
    if (GetBit(48)) valueLeft_ = valueRight_ = 0;
    if (GetBit(49)) {
      timeLeft_ = timeRight_ = BaseTime::FromSeconds(0);
      valueLeft_ = valueRight_ = 0;
    }
    ChangeBit(48, 2);
    ChangeBit(49, 2);
  }
  if (level <= 1) SetBitWord(2, 0);
  return true;
}

}  // namespace Tessera
