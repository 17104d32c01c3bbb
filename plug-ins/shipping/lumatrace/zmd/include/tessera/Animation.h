// Animation keys, curves and tracks.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"
#include "tessera/BaseTime.h"

namespace Tessera {

// Declares animated values in three layers: a track embeds one main curve and has nine pointer
// slots for further ones, a curve holds keys, and a key holds a time, a value and a tangent on
// each side. The layers are linked upwards as well, through the key's curve pointer and the
// curve's track pointer. Evaluation goes through the GetValue methods of CTrack and CCurve, both
// of which take an optional CurveCache that belongs to the caller. Two records keep key settings
// apart from any key, each pairing a byte array with its own list of key bits.
class CCurve;
class CTrack;

constexpr int32_t kTypeTrack = 5350;
constexpr int32_t kTypePluginTrack = 5353;
constexpr int32_t kTypeKey = 5352;

// Key flag bits in the node's bit field.
enum KeyBit : int32_t {
  // The values in this enum are bit positions, not masks. Several exceed 63, so shifting 1 by them
  // overflows even a 64-bit integer; hand them to functions that take a bit number, such as
  // ChangeBit.
  kKeyBitSkip = 40,
  kKeyBitClamp = 41,
  kKeyBitBroken = 42,
  kKeyBitTangentSet = 43,
  kKeyBitShapeKept = 45,
  kKeyBitAuto = 46,
  kKeyBitUnequal = 84,
  kKeyBitOvershoot = 85,
  // KeyDefaultsB lists this bit but KeyDefaultsA does not, so only set B carries its state.
  kKeyBitLengthRule = 86,
};

class CKey : public BaseList2D {
 public:
  CKey();
  ~CKey() override;

  static CKey* Alloc() { return new CKey(); }
  static void Free(CKey*& key) { DeleteObj(key); }

  // Tests its ids directly without asking the base class, so an id added to BaseList2D is not
  // picked up here. Type 0 matches every key, as it does in PrivateChunk.
  bool IsInstanceOf(int32_t type) const override { return type == kTypeKey || type == 110050 || type == 0; }
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
  bool ChangeBit(int32_t bit, int32_t mode) override;

  void ResetValues();
  CCurve* GetCurve() const { return curve_; }
  // Stores the back pointer only. The key is not added to the key array of `c`, nor taken out of
  // the one it was in.
  void SetCurve(CCurve* c) { curve_ = c; }
  CTrack* GetTrack() const;

  const BaseTime& GetTime() const { return time_; }
  void SetTime(CCurve* curve, const BaseTime& t);
  const BaseTime& GetTimeLeft() const { return timeLeft_; }
  void SetTimeLeft(CCurve* curve, const BaseTime& t);
  const BaseTime& GetTimeRight() const { return timeRight_; }
  void SetTimeRight(CCurve* curve, const BaseTime& t);
  double GetValue() const { return value_; }
  void SetValue(CCurve* curve, double v);
  double GetValueLeft() const { return valueLeft_; }
  void SetValueLeft(CCurve* curve, double v);
  double GetValueRight() const { return valueRight_; }
  void SetValueRight(CCurve* curve, double v);
  int32_t GetInterpolation() const { return interpolation_; }
  void SetInterpolation(CCurve* curve, int32_t kind);
  int32_t GetAutoTangentMode() const { return autoMode_; }
  // The curve is not used and only the mode is stored, so the tangent times and values stay as
  // they are until something else sets them.
  void SetAutoTangentMode(CCurve* curve, int32_t mode) { autoMode_ = mode; }
  int32_t GetComponentMode() const { return componentMode_; }
  void SetComponentMode(CCurve* curve, int32_t mode, bool propagate);
  // Points at the key's own member, so the pointer is good only while the key lives; changes go
  // through SetGeData.
  const GeData* GetGeData() const { return &data_; }
  void SetGeData(CCurve* curve, const GeData& d);

  bool SetTimeLeftKeepSlope(CCurve* curve, const BaseTime& t);
  bool SetTimeRightKeepSlope(CCurve* curve, const BaseTime& t);
  void MakeTangentsSymmetric();
  int32_t GetTangentPreset() const;
  void SetTangentPreset(CCurve* curve, int32_t preset);
  bool IsEqual(const CKey& other) const;
  void CopyValuesTo(CKey* dest, TransArray* trans) const;

 private:
  CCurve* curve_ = nullptr;
  BaseTime time_;
  double value_ = 0;
  double valueLeft_ = 0;
  double valueRight_ = 0;
  BaseTime timeLeft_;
  BaseTime timeRight_;
  // This initialiser and that of autoMode_ are 1, whereas a KeyDefaultsA record that nobody has
  // filled answers 0 for both settings.
  int32_t interpolation_ = 1;
  int32_t autoMode_ = 1;
  int32_t componentMode_ = 2;
  GeData data_;
};

// The key list of a curve, as it is written.
class RootCKey : public RootList2D {
 public:
  using RootList2D::RootList2D;
  // Answers to type 0 alone, so a test for any more specific list type fails on a key list.
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
};

// The key settings a document keeps (set A: what new keys take; set B: a
// key's own tangent settings, kept while a fixed tangent preset is on). The
// records keep their stored layout; the named accessors say which entry
// holds which key setting.
struct KeyDefaultsA {
  // Interpolation, auto tangent mode and a third value that no key setting
  // uses (kept and stored).
  int32_t values[3] = {0, 0, 0};
  // Bytes 0 to 10: the states of the key bits of kBits, in that order;
  // bytes 11 to 14 are kept and stored.
  uint8_t bytes[15] = {};
  // The position in this array is the position in `bytes`, which is stored, so reordering the list
  // would attach saved states to the wrong bits. Bit 45, for instance, is entry 7 and has its
  // state in bytes[7]. Bits 38, 39 and 44 take part although KeyBit has no names for them.
  static constexpr int32_t kBits[11] = {38, 39, 40, 41, 42, 43, 44, 45, 46, 84, 85};

  int32_t Interpolation() const { return values[0]; }
  int32_t AutoTangentMode() const { return values[1]; }
  // The state kept for one of the key bits of kBits (false for any other).
  bool BitState(int32_t bit) const {
    // For bit 84 the loop stops at i = 9 and tests bytes[9]; for bit 86 it runs through all eleven
    // entries without a match.
    for (int i = 0; i < 11; ++i)
      if (kBits[i] == bit) return bytes[i] != 0;
    // A caller cannot tell this answer from that of a listed bit whose byte is 0.
    return false;
  }
};
struct KeyDefaultsB {
  // Auto tangent mode, interpolation.
  int32_t values[2] = {0, 0};
  // Bytes 0 to 5: the states of the key bits of kBits, in that order.
  uint8_t bytes[8] = {};
  // The order differs from set A, so bytes cannot be copied across by index: bit 41 is byte 1 here
  // but byte 3 there. The two integers are swapped as well, with interpolation at values[1] here
  // and values[0] there.
  static constexpr int32_t kBits[6] = {46, 41, 85, 86, 42, 84};
};

// Cache of the key pair last used by GetValue.
struct CurveCache {
  // Key positions start at 0, so -1 marks a pair not yet filled. These are positions, not
  // pointers: after keys are inserted, deleted or moved, the same numbers may name other keys.
  int32_t left = -1;
  int32_t right = -1;
};

class CCurve : public BaseList2D {
 public:
  CCurve();
  ~CCurve() override;

  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;

  int32_t GetKeyCount() const { return keys_.GetCount(); }
  // Hands out a modifiable key even from a const curve, so const on a curve does not protect its
  // keys.
  CKey* GetKey(int32_t index) const { return keys_.Get(index); }
  CKey* FindKey(const BaseTime& t, int32_t* index, int32_t mode) const;
  CKey* AddKey(const BaseTime& t, int32_t* index);
  CKey* InsertKey(CKey* key, int32_t* index);
  bool InsertKeyChecked(CKey* key);
  bool DeleteKey(int32_t index);
  int32_t MoveKey(const BaseTime& t, int32_t index);
  void FlushKeys(bool allComponents);
  void FreeAllKeys();
  BaseTime GetStartTime() const;
  BaseTime GetEndTime() const;
  CTrack* GetTrack() const { return track_; }
  // Sets the back pointer only; it does not place the curve in any of the track's slots.
  void SetTrack(CTrack* t) { track_ = t; }
  CKey* FindNextUnskipped(int32_t start, int32_t* index) const;
  CKey* FindPrevUnskipped(int32_t start, int32_t* index) const;
  // The cast only drops const to fit the parameter of Find.
  int32_t IndexOf(const CKey* key) const { return keys_.Find(const_cast<CKey*>(key)); }
  RootCKey* GetKeyList() { return &keyList_; }

  double GetValue(const BaseTime& t, double seconds, CurveCache* cache) const;
  // Gives GetValue the same instant in both forms it takes, and no cache, so nothing is remembered
  // for the next call.
  double GetValueAt(const BaseTime& t) const { return GetValue(t, t.ToSeconds(), nullptr); }
  double EvalBetween(const CKey* left, const CKey* right, int32_t li, int32_t ri, double t, double tl,
                     double tr) const;
  // Static, like the solvers below: it sees only the numbers passed in, so the caller must first
  // fetch times, values and tangents from the keys.
  static double EvalSegment(double t, double t0, double t1, double y0, double y1, double m0, double m1, double d0,
                            double d1, bool slope);
  static double SolveSegmentTime(double t, double t0, double t1, double D0, double D1);
  static double BisectCubic(double a, double b, double c, double d);
  void GetTangents(int32_t index, double* vl, double* vr, double* tl, double* tr) const;
  void CalcSoftTangents(int32_t index, double* vl, double* vr, BaseTime* tl, BaseTime* tr) const;
  void LimitOvershoot(int32_t index, double* vl, double* vr, const BaseTime& tl, const BaseTime& tr) const;
  void CalcLengthRule(int32_t index, double* vl, double* vr, BaseTime* tl, BaseTime* tr) const;
  void ApplyLengthRule(int32_t index);
  CKey* AddKeyKeepShape(const BaseTime& t, int32_t* index);
  bool SplitSegment(CKey* prev, CKey* next, double dP, double mP, double dN, double mN, CKey* key);
  static double HandleRatio(double a, double b);
  void ApplyKeyDefaults(const KeyDefaultsA& defaults, int32_t index);

 private:
  CKey* FindUnskipped(int32_t start, int32_t step, int32_t* index) const;

  // GetKeyCount, GetKey and IndexOf work on this array alone; keyList_ is a separate member, so a
  // key has to be in here to be found by index.
  GeTempDynArray<CKey> keys_{1, 1};
  // Members are destroyed in reverse order of declaration, so once the destructor body has run
  // this list goes before the array.
  RootCKey keyList_;
  CTrack* track_ = nullptr;
};

class CTrack : public BaseList2D {
 public:
  CTrack();
  ~CTrack() override;

  static CTrack* CreateForParam(BaseList2D* owner, const ParamPath& path, const String& name);

  bool IsInstanceOf(int32_t type) const override;
  int32_t GetType() const override;
  // The qualified call skips virtual dispatch. A plain GetType() would land in the override of
  // this class instead of the BaseList2D answer wanted here.
  int32_t GetClassType() const override { return BaseList2D::GetType(); }
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
  int32_t GetRealType() const override { return BaseList2D::GetType(); }

  bool InitForParam(BaseList2D* owner, const ParamPath& path);
  const ParamPath& GetParamId() const { return path_; }
  BaseList2D* GetOwner() const { return owner_; }
  // Records the element only; the track is not inserted into any list of it.
  void SetOwner(BaseList2D* o) { owner_ = o; }
  int32_t GetBefore() const { return before_; }
  void SetBefore(int32_t m) { before_ = m; }
  int32_t GetAfter() const { return after_; }
  void SetAfter(int32_t m) { after_ = m; }
  int32_t GetDataKind() const { return dataKind_; }
  bool GetComponentLinked() const { return componentLinked_ != 0; }
  void SetComponentLinked(bool v) { componentLinked_ = v ? 1 : 0; }
  uint8_t GetCombinedFlag() const { return combined_; }
  void SetCombinedFlag(uint8_t f) { combined_ = f; }
  void ResetTimeMapping();
  CTrack* GetTimeTrack() const;
  void SetTimeTrack(BaseList2D* element);
  CCurve* GetCurve(int32_t index, bool create);
  bool FindCurveIndex(const CCurve* curve, int32_t* index);
  bool MapLoop(double t, double* mapped, int32_t* cycle, const BaseTime& first, const BaseTime& last) const;
  bool MapTime(double t, double* mapped, int32_t* cycle) const;
  double GetValue(BaseDocument* doc, const BaseTime& t, CurveCache* cache);
  double GetValue(BaseDocument* doc, const BaseTime& t) { return GetValue(doc, t, nullptr); }
  BaseDocument* TrackDocument() const;
  double MapThroughTimeTrack(CTrack* timeTrack, const BaseTime& first, const BaseTime& last, double t,
                             BaseDocument* doc, CurveCache* cache);
  static double CalcTimeFraction(const CCurve* curve, const BaseTime& first, const BaseTime& last, double t);

  void SetFlagWord(int32_t w) { SetAllFlags(w); }
  void SetFlagBits(int32_t b) { SetFlags(b); }
  void ClearFlagBits(int32_t b) { ClearFlags(b); }

 private:
  // Positions run from 1 to 9 and are not checked: 1 gives curves_[0] and 9 gives curves_[8],
  // while 0 would reach before the array. The main curve has no slot here. The answer is a
  // reference to the pointer, so a caller can fill an empty slot through it.
  CCurve*& CurveSlot(int32_t position) { return curves_[position - 1]; }

  BaseList2D* owner_ = nullptr;
  // Held by value, so it exists as long as the track does and must never be deleted on its own.
  // The nine slots below start null and need a test before use.
  CCurve main_;
  CCurve* curves_[9] = {};
  ParamPath path_;
  int32_t before_ = 1;
  int32_t after_ = 1;
  BaseLink timeTrack_;
  int32_t cachedIndex_ = -1;
  int32_t values_[4] = {-1, -1, -1, -1};
  int32_t dataKind_ = 0;
  uint8_t componentLinked_ = 0;
  uint8_t combined_ = 0;
};

bool AlmostEqual(double a, double b);
bool AlmostEqualFloat(float a, float b);

}  // namespace Tessera
