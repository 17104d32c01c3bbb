// Render settings, their video posts and multipasses.
#include <cmath>

#include "tessera/BaseContainer.h"
#include "tessera/CustomData.h"
#include "tessera/FilePath.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/Memory.h"
#include "tessera/ParamPath.h"
#include "tessera/RenderData.h"

namespace Tessera {
namespace {

// These numbers are stored in files as chunk ids: Write emits them and Read matches them, so
// changing one makes existing files unreadable in that part.
constexpr int32_t kChunkNodeData = 110064;
constexpr int32_t kChunkChildren = 110100;
constexpr int32_t kTypeElement = 110050;
constexpr double kPi = 3.14159265358979323846;

// Pairs of setting id and value. With 5001 at 3, 5002 at 1 and 5053 at 0, UpgradeLegacySettings
// neither caps a value nor adds the effects that depend on 5001 and 5053.
constexpr int32_t kIntDefaults[][2] = {
    {5001, 3},  {5002, 1},   {5007, 2},    {5010, 0},  {5016, 1},  {5019, 0},  {5025, 15}, {5026, 15},
    {5033, 1100}, {5035, 0}, {5040, 0},    {5043, 36}, {5046, 19}, {5053, 0},  {5063, 5},  {5065, 320},
    {5066, 240}, {5070, 0},  {5072, 0},    {5073, 2},  {5077, 0},  {5081, 1},  {5203, 1106}, {5205, 0},
    {5207, 1},  {5208, 2},   {5210, 1},    {5300, 0},  {6003, 0},  {6005, 1},  {7000, 64}, {7001, 64},
    {7003, 0},  {7005, 0},   {7006, 0},    {7007, 0},  {7008, 0},  {8001, 2},  {8002, 0},  {8003, 0},
    {8004, 2},  {8005, 4},   {8006, 0},    {8007, 0},  {8017, 0},  {8021, 1},  {8022, 0},  {8023, 1},
    {10002, 1}, {10022, 72}};
struct FloatDefault {
  int32_t id;
  double value;
};
// Some values depend on each other: 6006 is 16/9, which is 1280/720 from 5008 and 5009, so a new
// default size needs a new ratio here too.
constexpr FloatDefault kFloatDefaults[] = {
    {5008, 1280}, {5009, 720},  {5011, 320},     {5012, 240},   {5013, 1},       {5014, 1},       {5020, 30},
    {5027, 0.001}, {5028, 0.5}, {5044, 0},       {5045, 2 * kPi}, {5047, kPi / 2}, {5048, -kPi / 2}, {5056, 1},
    {5061, 1},    {5062, 0},    {5071, 0.1},     {5078, 0.5},   {5502, 128},     {5603, 1},       {6004, 72},
    {6006, 16.0 / 9.0}, {6008, 1}, {28508, 2},   {28509, 2}};
// 5050 and 5051 have to stay on by default, because UpgradeLegacySettings deletes a video post for
// either one that is off.
constexpr int32_t kTrueDefaults[] = {5022, 5024, 5030, 5032, 5050, 5051, 5052, 5064, 5069, 5074, 5075, 5076,
                                     5200, 5201, 5401, 5604, 6012, 6013, 6014, 6016, 6017, 6018, 6019, 6024,
                                     7002, 9000, 9001, 9002, 9004, 10007, 10011, 10012, 10013, 10015};
constexpr int32_t kFalseDefaults[] = {5021, 5036, 5038, 5039, 5060, 5079, 5080, 5082, 5202, 5211, 5212, 5301,
                                      5606, 6002, 6020, 6021, 6023, 7004, 8000, 8009, 8010, 8011, 8012, 8013,
                                      8018, 8500, 8501, 8502, 9003, 10000, 10004, 10006, 10008, 28510};

// Wraps a preset profile in a GeData and stores it under kColorProfile. If the wrapping fails, the
// container is left untouched and keeps the profile it had.
bool StoreColorProfile(BaseContainer* c, int32_t preset) {
  ColorProfileData profile;
  profile.SetPreset(preset);
  GeData value;
  if (!value.InitCustom(ColorProfileData::kTypeId, &profile)) return false;
  c->SetData(RenderDataIds::kColorProfile, value);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Video posts and multipasses

BaseVideoPost::BaseVideoPost(int32_t id) : BaseList2D(RenderDataIds::kTypeVideoPost), videoPostId_(id) {}

// Answers for the effect's own id as well as for the general video post types; type 0 matches
// every video post. The answer changes once Read or CopyTo replaces videoPostId_.
bool BaseVideoPost::IsInstanceOf(int32_t type) const {
  return type == videoPostId_ || type == RenderDataIds::kClassVideoPost || type == RenderDataIds::kTypeVideoPost ||
         type == kTypeElement || type == 0;
}

// The base class gets first refusal on each chunk. For the rest, true means the chunk was
// consumed, and a plain false at the end means the id is not known here.
bool BaseVideoPost::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseList2D::Read(hf, id, level)) return true;
  if (id == kChunkNodeData) {
    int32_t vp = 0, dropped = 0;
    String name;
    hf->ReadInt32(&vp);
    videoPostId_ = vp;
    // Write stores a 0 here. It is read only to move the file position on to the name behind it.
    hf->ReadInt32(&dropped);
    // A name that is already set wins; the one in this chunk only fills a gap.
    if (hf->ReadString(&name) && !GetName().IsPopulated()) SetName(name);
    // Drops node data from before the load, so an effect that gets no new data below does not keep
    // data belonging to another id.
    SetNodeData(nullptr);
    // Only global illumination is made again from a file: the container
    // read so far wins over what Init writes, then the data converts it.
    bool known = false;
    NodeData* data = AllocVideoPostData(vp, &known);
    if (known && !data) return false;
    if (data) {
      // The copy must be taken before Init runs. Flushing before the merge also matters: a merge
      // alone would leave behind keys that Init wrote but the file does not have.
      BaseContainer saved(*GetDataContainer());
      data->SetNode(this);
      data->Init(this);
      GetDataContainer()->FlushAll();
      GetDataContainer()->MergeContainer(saved);
      SetNodeData(data);
      // Global illumination reads no bytes of its own and answers false;
      // the chunk list passes over the rest of the chunk and goes on.
      if (!data->ReadData(hf, id, level)) return false;
    }
    hf->SkipChunk();
    return true;
  }
  // The second container is separate from the node's own one and travels in its own chunk.
  if (id == RenderDataIds::kChunkSecondContainer) {
    hf->ReadContainer(&second_, false);
    hf->SkipChunk();
    return true;
  }
  return false;
}

// The field order id, 0, name has to match Read. The base part goes first because Read saves the
// container loaded so far when it meets the node data chunk. The chain stops at the first failed
// write.
bool BaseVideoPost::Write(HyperFile* hf) {
  return BaseList2D::Write(hf) && hf->WriteChunkStart(kChunkNodeData, 0) && hf->WriteInt32(videoPostId_) &&
         hf->WriteInt32(0) && hf->WriteString(GetName()) && hf->WriteChunkEnd() &&
         hf->WriteChunkStart(RenderDataIds::kChunkSecondContainer, 0) && hf->WriteContainer(second_) &&
         hf->WriteChunkEnd();
}

// Fails if dest is not a video post. The id and second container are set before the base copy, so
// a false result can leave dest partly filled.
bool BaseVideoPost::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<BaseVideoPost*>(dest);
  if (!d) return false;
  d->videoPostId_ = videoPostId_;
  if (!second_.CopyTo(&d->second_, flags, trans)) return false;
  return BaseList2D::CopyTo(dest, flags, trans);
}

GeListNode* BaseVideoPost::GetClone(int32_t flags, TransArray* trans) {
  // The id 0 is only a placeholder; CopyTo overwrites it with the id of the source.
  return CopyIntoFresh(this, new BaseVideoPost(0), flags, trans);
}

// The known flag lets the caller tell an id that simply has no data class here, which is fine,
// from a known id whose data could not be made, which is an error.
NodeData* AllocVideoPostData(int32_t id, bool* known) {
  *known = id == GIData::kId;
  return *known ? new GIData() : nullptr;
}

// Makes a post ready for use in a list. Only the two ids tested below get node data; any other id
// yields a bare post with just its container. The post belongs to the caller until it is inserted.
BaseVideoPost* AllocVideoPost(int32_t id) {
  auto* vp = new BaseVideoPost(id);
  if (!vp) return nullptr;
  NodeData* data = nullptr;
  if (id == GIData::kId) data = new GIData();
  if (id == VPXMBData::kId) data = new VPXMBData();
  if (data) {
    data->SetNode(vp);
    vp->SetNodeData(data);
    // Init comes last so that node and data already point to each other when it runs.
    data->Init(vp);
  }
  return vp;
}

MultipassObject::MultipassObject() : BaseList4D(RenderDataIds::kTypeMultipass) {
  // This is the value GetObjectBufferId returns for a pass whose type is set to 110 and whose 1002
  // was not changed.
  GetDataContainer()->SetInt32(1002, 1);
}

MultipassObject* MultipassObject::Alloc() { return new MultipassObject(); }

// Takes the pointer by reference and clears it, so the caller is not left with a dangling pointer.
// Null is accepted.
void MultipassObject::Free(MultipassObject*& pass) {
  if (pass) DeleteObj(pass);
  pass = nullptr;
}

bool MultipassObject::IsInstanceOf(int32_t type) const {
  return type == RenderDataIds::kTypeMultipass || BaseList2D::IsInstanceOf(type);
}

bool MultipassObject::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseList2D::Read(hf, id, level)) return true;
  // The same number has two roles: in RootMultipass::Read it announces a whole pass, while inside
  // a pass it marks the chunk that holds passData_.
  if (id != RenderDataIds::kTypeMultipass) return false;
  hf->ReadContainer(&passData_, false);
  hf->SkipChunk();
  return true;
}

bool MultipassObject::Write(HyperFile* hf) {
  return BaseList2D::Write(hf) && hf->WriteChunkStart(RenderDataIds::kTypeMultipass, 0) &&
         hf->WriteContainer(passData_) && hf->WriteChunkEnd();
}

// The pass data is copied before the base part, so a failure in the base copy leaves dest with new
// pass data.
bool MultipassObject::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<MultipassObject*>(dest);
  if (!d || !passData_.CopyTo(&d->passData_, flags, trans)) return false;
  return BaseList2D::CopyTo(dest, flags, trans);
}

GeListNode* MultipassObject::GetClone(int32_t flags, TransArray* trans) {
  return CopyIntoFresh(this, Alloc(), flags, trans);
}

int32_t MultipassObject::GetPassType(const MultipassObject* pass) {
  return pass ? pass->GetDataContainer()->GetInt32(1000) : 0;
}

// Returns -1 for every pass type other than 110. A null pass is covered too: GetPassType gives 0
// for it, so the pointer is not followed.
int32_t MultipassObject::GetObjectBufferId(const MultipassObject* pass) {
  return GetPassType(pass) == 110 ? pass->GetDataContainer()->GetInt32(1002) : -1;
}

bool RootVideoPost::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (RootList2D::Read(hf, id, level)) return true;
  if (id != RenderDataIds::kTypeVideoPost) return false;
  // The effect's own chunks carry its real type; until then it is a plain one.
  return ReadMember(hf, new BaseVideoPost(RenderDataIds::kTypeVideoPost), false);
}

// Unlike video posts, passes have one class for all kinds, so the member can be made in its final
// type at once.
bool RootMultipass::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (RootList2D::Read(hf, id, level)) return true;
  if (id != RenderDataIds::kTypeMultipass) return false;
  return ReadMember(hf, MultipassObject::Alloc(), false);
}

// ---------------------------------------------------------------------------
// Render-setting lists

RootList2D* AppCreateRenderDataList() {
  // An installed hook replaces the built-in list completely, and its result is passed on
  // unchecked; EnsureChildList handles null.
  if (RootList2D* (*hook)() = GetAppHooks().createRenderDataList) return hook();
  return new RootRenderData();
}

bool RootRenderData::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (RootList2D::Read(hf, id, level)) return true;
  if (id != RenderDataIds::kType) return false;
  return ReadMember(hf, AllocMember(id), false);
}

// Returns null for any type other than render settings. Read has already checked the id before it
// calls this.
BaseList2D* RootRenderData::AllocMember(int32_t type) {
  return type == RenderDataIds::kType ? RenderData::Alloc() : nullptr;
}

GeListNode* RootRenderData::GetClone(int32_t flags, TransArray* trans) {
  return CloneListHead<RootRenderData>(this, flags, trans);
}

// ---------------------------------------------------------------------------
// Render settings

RenderData::RenderData() : BaseList4D(RenderDataIds::kType) {
  WriteDefaults();
  // Each setting owns a list for child settings from the start. The built-in list begins empty, so
  // this does not create further settings in turn.
  EnsureChildList();
}

RenderData::~RenderData() {
  extra_.FlushAll();
  multipasses_.FlushAll();
  videoPosts_.FlushAll();
}

// Can be called repeatedly: an existing list is kept as it is. False means that no list could be
// made.
bool RenderData::EnsureChildList() {
  if (GetChildList()) return true;
  RootList2D* children = AppCreateRenderDataList();
  if (!children) return false;
  children->SetOwner(this);
  SetChildList(children);
  return true;
}

// Overwrites the listed ids and leaves all other keys in the container alone.
void RenderData::WriteDefaults() {
  BaseContainer* c = GetDataContainer();
  for (const auto& d : kIntDefaults) c->SetInt32(d[0], d[1]);
  for (const FloatDefault& d : kFloatDefaults) c->SetFloat(d.id, d.value);
  for (int32_t id : kTrueDefaults) c->SetBool(id, true);
  for (int32_t id : kFalseDefaults) c->SetBool(id, false);
  c->SetVector(5029, Vector(0, 0, 0));
  c->SetVector(5059, Vector(1, 1, 1));
  c->SetVector(8014, Vector(1, 0, 0));
  c->SetVector(8015, Vector(0, 1, 0));
  c->SetTime(5017, BaseTime(0, 1));
  c->SetTime(5018, BaseTime(0, 1));
  c->SetFilePath(5041, FilePath());
  c->SetFilePath(5042, FilePath());
  c->SetFilePath(5206, FilePath());
  c->SetContainer(5204, BaseContainer());
  BaseContainer format;
  format.SetInt32(10024, 353);
  c->SetContainer(5702, format);
  // The same preset that SetColorProfileSRGB stores.
  StoreColorProfile(c, 664);
  GeData links;
  // If the empty custom data cannot be made, 10003 simply stays unset.
  if (links.InitCustomEmpty(1009290)) c->SetData(10003, links);
  c->SetLink(10001, nullptr);
}

bool RenderData::IsInstanceOf(int32_t type) const {
  return type == RenderDataIds::kType || type == kTypeElement || BaseList4D::IsInstanceOf(type);
}

void RenderData::InsertVideoPost(BaseVideoPost* vp, BaseVideoPost* after) {
  if (!vp) return;
  // Null or a node from some other list gives no position here, so the post goes to the end.
  if (after && after->GetList() == &videoPosts_)
    videoPosts_.InsertAfter(vp, after);
  else
    videoPosts_.InsertLast(vp);
}

void RenderData::InsertMultipass(BaseList2D* entry, BaseList2D* after) {
  if (!entry) return;
  if (after && after->GetList() == &multipasses_)
    multipasses_.InsertAfter(entry, after);
  else
    multipasses_.InsertLast(entry);
}

// Removes the first entry of that type only; later ones with the same type stay.
void RenderData::RemoveVideoPost(int32_t id) {
  for (GeListNode* n = videoPosts_.GetFirst(); n; n = n->GetNext()) {
    if (n->GetType() == id) {
      DeleteObj(n);
      // The loop must end here, since its step would call GetNext on the deleted node.
      return;
    }
  }
}

bool RenderData::SetParameter(const ParamPath& id, const GeData& value) {
  const int32_t first = id.GetLevel(0).id;
  if (first == RenderDataIds::kFrameRate) {
    double x = value.GetFloat();
    // Rates within 0.001 of a whole number, 23.976 or 29.97 are kept exactly. Others are cut to a
    // whole number after adding 0.1, so only fractions from about 0.9 go up: 59.94 becomes 60.04
    // and then 60, while 24.5 becomes 24.6 and then 24.
    if (std::fabs(x - std::trunc(x)) > 0.001 && std::fabs(x - 23.976) > 0.001 && std::fabs(x - 29.97) > 0.001)
      x = std::trunc(x + 0.1);
    // The adjusted rate is stored directly and the base class is bypassed, as it would receive the
    // unadjusted value.
    GetDataContainer()->SetFloat(RenderDataIds::kFrameRate, x);
    return true;
  }
  // Ensures that the requested effect is present: an entry reporting that type is reused with its
  // bit 4 changed, otherwise a new post is appended. Values of 1 or below and non-integers skip
  // this step. The parameter itself still goes to the base class afterwards.
  if (first == RenderDataIds::kRequiredVideoPost && value.GetType() == kDataInt && value.GetIntValue() > 1) {
    const int32_t v = value.GetIntValue();
    GeListNode* found = nullptr;
    for (GeListNode* n = videoPosts_.GetFirst(); n && !found; n = n->GetNext())
      if (n->GetType() == v) found = n;
    if (found)
      found->ChangeBit(4, 2);
    else if (BaseVideoPost* vp = AllocVideoPost(v))
      videoPosts_.InsertLast(vp);
  }
  return BaseList4D::SetParameter(id, value);
}

// Any of the pointers may be null when the caller does not need that value.
void RenderData::GetOutputSize(double* width, double* height, double* extra, double* filmAspect) const {
  const BaseContainer* c = GetDataContainer();
  if (width) *width = c->GetFloat(RenderDataIds::kWidth);
  if (height) *height = c->GetFloat(RenderDataIds::kHeight);
  if (extra) *extra = c->GetFloat(6008);
  if (filmAspect) *filmAspect = c->GetFloat(RenderDataIds::kFilmAspect);
}

void RenderData::SetOutputSize(double width, double height, double extra, double filmAspect) {
  BaseContainer* c = GetDataContainer();
  // Zero or negative sizes become 1, so 0 by 720 is stored as 1 by 720. The other two values are
  // stored as given, and the film aspect is not recomputed from the size.
  c->SetFloat(RenderDataIds::kWidth, width <= 0 ? 1 : width);
  c->SetFloat(RenderDataIds::kHeight, height <= 0 ? 1 : height);
  c->SetFloat(6008, extra);
  c->SetFloat(RenderDataIds::kFilmAspect, filmAspect);
}

void RenderData::GetFrameSettings(int32_t* a, double* rate, BaseTime* t1, BaseTime* t2, int32_t* b) const {
  const BaseContainer* c = GetDataContainer();
  if (a) *a = c->GetInt32(5016);
  if (rate) *rate = c->GetFloat(RenderDataIds::kFrameRate);
  if (t1) *t1 = c->GetTime(5017);
  if (t2) *t2 = c->GetTime(5018);
  if (b) *b = c->GetInt32(5019);
}

// Stores the rate as given, without the rounding that SetParameter applies: 24.5 stays 24.5 here.
void RenderData::SetFrameSettings(int32_t a, double rate, const BaseTime& t1, const BaseTime& t2, int32_t b) {
  BaseContainer* c = GetDataContainer();
  c->SetInt32(5016, a);
  c->SetFloat(RenderDataIds::kFrameRate, rate);
  c->SetTime(5017, t1);
  c->SetTime(5018, t2);
  c->SetInt32(5019, b);
}

// The built-in profiles by the size of their stored form (see ColorProfileData).
void RenderData::SetColorProfileLinear() { StoreColorProfile(GetDataContainer(), 620); }
void RenderData::SetColorProfileLinearGray() { StoreColorProfile(GetDataContainer(), 376); }
void RenderData::SetColorProfileSRGB() { StoreColorProfile(GetDataContainer(), 664); }
void RenderData::SetColorProfileGrayGamma() { StoreColorProfile(GetDataContainer(), 372); }

// Turns settings once kept as plain values into video post entries. It reads the container, so
// that must be loaded first. If a post cannot be made, the remaining steps are left out.
void RenderData::UpgradeLegacySettings() {
  BaseContainer* c = GetDataContainer();
  if (c->GetInt32(5002) > 2) c->SetInt32(5002, 2);
  const int32_t mode = c->GetInt32(5001);
  // Only modes 1 and 2 add this effect, and key 1000 records which of them it was: false for 1,
  // true for 2.
  if (mode == 1 || mode == 2) {
    BaseVideoPost* vp = AllocVideoPost(1001009);
    if (!vp) return;
    videoPosts_.InsertLast(vp);
    BaseContainer* v = vp->GetDataContainer();
    v->SetBool(1000, mode == 2);
    v->SetBool(1001, c->GetBool(5030));
    v->SetBool(1002, c->GetBool(5032));
    v->SetBool(1003, c->GetBool(5060));
    v->SetVector(1004, c->GetVector(5029));
    v->SetVector(1005, c->GetVector(5059));
    v->SetBool(1006, true);
    v->SetInt32(1007, 6);
  }
  if (const int32_t depth = c->GetInt32(5053); depth != 0) {
    BaseVideoPost* vp = AllocVideoPost(1001010);
    if (!vp) return;
    videoPosts_.InsertLast(vp);
    // 0 means no effect in the old value, so the effect's own scale starts one lower: 1 becomes 0
    // and 3 becomes 2.
    vp->GetDataContainer()->SetInt32(1000, depth - 1);
    vp->GetDataContainer()->SetFloat(1002, c->GetFloat(5062));
  }
  if (FilePath f = c->GetFilePath(5042); f.IsSet()) {
    BaseVideoPost* vp = AllocVideoPost(1001015);
    if (!vp) return;
    videoPosts_.InsertLast(vp);
    vp->GetDataContainer()->SetFilePath(1000, f);
  }
  // Neither id is among those added above, so these calls can only remove posts that were in the
  // list before.
  if (!c->GetBool(5050)) RemoveVideoPost(1001049);
  if (!c->GetBool(5051)) RemoveVideoPost(1001007);
}

void RenderData::FixUpSettings(bool reduce) {
  BaseContainer* c = GetDataContainer();
  // This step is not repeatable: each run computes 5128 from its own last result, so 100 becomes
  // 171 and a second run gives 231. Pass reduce as true just once per loaded setting.
  if (reduce && c->GetBool(5100) && c->GetBool(5126)) {
    c->SetFloat(5129, 0);
    const int32_t n = c->GetInt32(5128);
    // Worked through for n = 100: s is 6, from 5.64 rounded, and 6 times pi rounds to 19, so m is
    // 114. Adding half gives 171. For n = 0 everything is 0 and the lower limit makes it 1; the
    // upper limit is 10000.
    const int32_t s = static_cast<int32_t>(std::trunc(std::sqrt(n / kPi) + 0.5));
    int32_t m = s * static_cast<int32_t>(std::trunc(s * kPi + 0.5));
    m = m + (m >> 1);
    c->SetInt32(5128, m < 1 ? 1 : (m > 10000 ? 10000 : m));
  }
  // 5126 takes precedence when both switches are on. With both off, 5131 keeps its value.
  if (c->GetBool(5126))
    c->SetInt32(5131, 1);
  else if (c->GetBool(5124))
    c->SetInt32(5131, 2);
}

// Empty lists write no chunk at all, while the extra container is written every time. Each list
// sits inside an outer chunk, which ReadMarkedList unwraps for video posts and multipasses.
bool RenderData::Write(HyperFile* hf) {
  if (!BaseList4D::Write(hf)) return false;
  RootList2D* children = GetChildList();
  if (children && !children->IsEmpty()) {
    if (!hf->WriteChunkStart(kChunkChildren, 0) || !children->Write(hf) || !hf->WriteChunkEnd()) return false;
  }
  if (!videoPosts_.IsEmpty()) {
    if (!hf->WriteChunkStart(RenderDataIds::kChunkVideoPosts, 0) || !videoPosts_.Write(hf) || !hf->WriteChunkEnd())
      return false;
  }
  if (!multipasses_.IsEmpty()) {
    if (!hf->WriteChunkStart(RenderDataIds::kChunkMultipasses, 0) || !multipasses_.Write(hf) ||
        !hf->WriteChunkEnd())
      return false;
  }
  return hf->WriteChunkStart(RenderDataIds::kChunkExtra, 0) && hf->WriteContainer(extra_) && hf->WriteChunkEnd();
}

// A list chunk opens with a marker: 2 (chunk end) for an empty chunk, 1 for
// the list's own chunk that follows.
bool RenderData::ReadMarkedList(HyperFile* hf, RootList2D* list, bool adjustBits) {
  uint8_t marker = 0;
  if (!hf->ReadChunkStart(&marker)) return false;
  // The marker just read was the end of the outer chunk, so SkipChunk must not be called on this
  // path.
  if (marker == kTagChunkEnd) return true;  // the chunk end of an empty chunk
  if (marker != kTagChunkStart) {
    hf->SetError(kHyperErrFormat);
    return false;
  }
  int32_t id = 0, level = 0;
  // The start marker is already consumed, so the ids are read by hand and passed straight to the
  // list.
  if (!hf->ReadChunkIds(&id, &level) || !list->Read(hf, id, level)) return false;
  // In files before version 8010, entries with bit 16 set need bit 4 changed as well. Only the
  // video post list asks for this.
  if (adjustBits && hf->GetFileVersion() < 8010) {
    for (GeListNode* n = list->GetFirst(); n; n = n->GetNext())
      if (n->GetBit(16)) n->ChangeBit(4, 1);
  }
  // Moves past whatever is left of the outer chunk, so the caller continues at the next one.
  return hf->SkipChunk();
}

bool RenderData::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseList4D::Read(hf, id, level)) return true;
  switch (id) {
    case kChunkChildren: {
      // The constructor does not report a missing child list, so its creation is tried again here
      // before the list is used.
      if (!EnsureChildList()) {
        hf->SetError(kFileErrMemory);
        return false;
      }
      // EnsureChildList leaves an existing list untouched, so the owner is set here for that case
      // too.
      GetChildList()->SetOwner(this);
      GetChildList()->ReadChunks(hf, true);
      return true;
    }
    case RenderDataIds::kChunkVideoPosts: return ReadMarkedList(hf, &videoPosts_, true);
    case RenderDataIds::kChunkMultipasses: return ReadMarkedList(hf, &multipasses_, false);
    case RenderDataIds::kChunkExtra:
      hf->ReadContainer(&extra_, false);
      hf->SkipChunk();
      return true;
    case RenderDataIds::kType: {
      // Only files from before 7500 keep the settings in this chunk; for newer ones it is
      // declined.
      if (!hf->IsVersionBefore7500()) return false;
      hf->ReadContainer(GetDataContainer(), false);
      // The order matters: the upgrade, the name and the fix-up all take their input from the
      // container just read.
      if (level < 2) UpgradeLegacySettings();
      SetName(GetDataContainer()->GetString(5000));
      hf->SkipChunk();
      FixUpSettings(true);
      return true;
    }
    default: return false;
  }
}

// Copies this setting alone, with its posts, passes and extra data. Child settings are not
// included; GetClone adds them.
bool RenderData::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<RenderData*>(dest);
  if (!d) return false;
  if (!videoPosts_.CopyNodeTo(&d->videoPosts_, flags, trans)) return false;
  if (!multipasses_.CopyNodeTo(&d->multipasses_, flags, trans)) return false;
  if (!extra_.CopyTo(&d->extra_, flags, trans)) return false;
  return BaseList2D::CopyTo(dest, flags, trans);
}

GeListNode* RenderData::GetClone(int32_t flags, TransArray* trans) {
  RenderData* clone = Alloc();
  if (!clone) return nullptr;
  if (!CopyNodeTo(clone, flags, trans)) {
    DeleteObj(clone);
    return nullptr;
  }
  if (flags & kCopyNoChildren) return clone;
  // Each child clones itself through its own GetClone, so the whole tree below is copied, and
  // appending keeps the order.
  for (GeListNode* child = GetFirstChild(); child; child = child->GetNext()) {
    GeListNode* c = child->GetClone(flags, trans);
    if (!c || !clone->GetChildList()) {
      // The child is not in the clone's list yet, so it has to be deleted separately from the
      // clone.
      DeleteObj(c);
      DeleteObj(clone);
      return nullptr;
    }
    clone->GetChildList()->InsertLast(c);
  }
  return clone;
}

}  // namespace Tessera
