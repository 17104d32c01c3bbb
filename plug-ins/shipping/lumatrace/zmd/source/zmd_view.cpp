// Views, their settings record and view panels.
#include "tessera/BaseObject.h"
#include "tessera/Camera.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/ParamPath.h"
#include "tessera/View.h"

namespace Tessera {
namespace {

// Both IsInstanceOf methods in this file accept this type besides their own, so a view and a view
// panel each answer to it as a shared base.
constexpr int32_t kTypeElement = 110050;
constexpr int32_t kCameraType = CameraIds::kType;

// One row of the default table. Every kind keeps its number in x as a double, which holds any
// int32_t exactly. A bool counts as set when x is not 0, and only a vector row uses y and z.
struct DefaultEntry {
  int32_t id;
  char kind;  // 'b' bool, 'i' int, 'f' float, 'v' vector
  double x, y = 0, z = 0;
};

// The view container's defaults in the order a new view stores them.
constexpr DefaultEntry kViewDefaults[] = {
    {1019, 'b', 1},   {1020, 'b', 0},   {1021, 'b', 0},   {1007, 'b', 1},   {1022, 'b', 1},   {1023, 'f', 0.8},
    {1024, 'f', 0.9}, {1028, 'f', 1.0}, {1029, 'b', 1},   {1078, 'i', 1},   {1038, 'i', 10},  {1037, 'f', 0.0},
    {1044, 'b', 0},   {1045, 'b', 0},   {1046, 'f', 1.0}, {1047, 'f', 0.5}, {1048, 'f', 1.0}, {1049, 'b', 1},
    {1050, 'b', 1},   {1051, 'f', 0.0}, {1064, 'f', 0.75}, {1081, 'b', 0},  {1052, 'f', 100.0}, {1053, 'i', 100},
    {1054, 'i', 10},  {1056, 'i', 1},   {1058, 'b', 1},   {1059, 'b', 0},   {1060, 'b', 0},   {1061, 'b', 0},
    {1062, 'b', 1},   {1079, 'b', 1},   {3026, 'b', 1},   {3028, 'b', 1},   {1065, 'b', 1},   {1067, 'v', 0, 0, 0},
    {1066, 'f', 0.10000000149011612}, {1068, 'b', 0}, {1070, 'b', 0}, {1071, 'b', 0}, {1072, 'b', 0},
    {1080, 'b', 1},   {2003, 'f', 0.4}, {2004, 'f', 1.0}, {2002, 'v', 0.8, 0.8, 0.8}, {2007, 'v', 1.0, 0.67, 0.1},
    {2001, 'v', 0.2, 0.2, 0.2},
    {3001, 'b', 1},   {3002, 'b', 1},   {3003, 'b', 1},   {3004, 'b', 1},   {3005, 'b', 1},   {3027, 'b', 1},
    {3007, 'b', 1},   {3008, 'b', 1},   {3009, 'b', 1},   {3010, 'b', 1},   {3011, 'b', 1},   {3012, 'b', 1},
    {3014, 'b', 1},   {3015, 'b', 1},   {3016, 'b', 1},   {3017, 'b', 1},   {3018, 'b', 1},   {3019, 'b', 1},
    {3020, 'b', 1},   {3021, 'b', 1},   {3022, 'b', 1},   {3023, 'b', 0},   {3024, 'b', 0},   {3025, 'b', 0},
    {3031, 'b', 1},   {3029, 'b', 1},   {3032, 'b', 1},
    {6000, 'i', 1},   {6021, 'i', 2},   {6025, 'i', 0},   {6024, 'i', 4},   {6022, 'v', 1, 0, 0}, {6023, 'v', 0, 1, 0},
    {6041, 'i', 0},   {6031, 'i', 0},   {6097, 'i', 0},   {6098, 'i', 1},   {6091, 'i', 0},
};

// Display filter bits by parameter.
constexpr int32_t kFilterBits[][2] = {
    {3001, 0x1},      {3002, 0x2},      {3003, 0x4},      {3004, 0x8},      {3005, 0x10},      {3027, 0x2000000},
    {3007, 0x40},     {3008, 0x80},     {3009, 0x100},    {3010, 0x200},    {3011, 0x400},     {3012, 0x800},
    {3014, 0x2000},   {3015, 0x4000},   {3016, 0x8000},   {3017, 0x10000},  {3018, 0x20000},   {3019, 0x40000},
    {3020, 0x80000},  {3021, 0x100000}, {3022, 0x200000}, {3023, 0x400000}, {3024, 0x800000},  {3025, 0x1000000},
    {3029, 0x8000000}, {3032, 0x10000000}};

// The null test lets callers pass a view's default camera straight in, since that pointer stays
// null when the view's constructor could not allocate it.
void SetCameraParam(BaseObject* camera, int32_t id, const GeData& v) {
  if (camera) camera->SetParameter(ParamPath(id), v);
}

}  // namespace

// Turns a shading and a style number into one mode through the table. A style outside 0 to 3 takes
// the fifth column, and a shading outside 0 to 7 gives 2 whatever the style. For example, shading
// 6 with style 1 gives 3, shading 6 with style 9 gives 2, and shading 1 with style 2 gives 17.
int32_t DisplayMode(int32_t shading, int32_t style) {
  static constexpr int32_t kTable[8][5] = {{0, 0, 4, 6, 0},     {7, 8, 17, 6, 0},  {1, 1, 19, 6, 1},
                                           {9, 10, 18, 6, 1},   {11, 12, 13, 6, 11}, {14, 15, 16, 6, 14},
                                           {2, 3, 5, 6, 2},     {1100, 1100, 13, 6, 1100}};
  if (shading < 0 || shading > 7) return 2;
  const int32_t column = (style >= 0 && style <= 3) ? style : 4;
  return kTable[shading][column];
}

// ---------------------------------------------------------------------------
// Settings record

bool BaseDrawPref::Write(HyperFile* hf) const {
  // Level 12 tells Read which fields the chunk holds. A field added at the end needs a higher
  // level here and a matching level test in Read, or chunks written earlier would be read past
  // their data.
  if (!hf->WriteChunkStart(ViewIds::kChunkSettings, 12)) return false;
  // The fields carry no ids, so their order and types are the format and must mirror Read exactly.
  // Since ok is tested first in each later step, nothing more is written after the first failure.
  bool ok = hf->WriteBool(hide1000) && hf->WriteBool(hide1001) && hf->WriteBool(flag1002) &&
            hf->WriteInt32(displayModeA) && hf->WriteInt32(displayModeB);
  for (bool b : flags1005to1010) ok = ok && hf->WriteBool(b);
  ok = ok && hf->WriteFloat(value1012) && hf->WriteFloat(value1013) && hf->WriteFloat(value1014) &&
       hf->WriteFloat(value1015) && hf->WriteFilename(file1011) && hf->WriteBool(false) &&
       hf->WriteVector(direction1016) && hf->WriteBool(flag160) && hf->WriteInt32(0) && hf->WriteInt32(value1033) &&
       hf->WriteInt32(bits1035) && hf->WriteBool(flag1069) && hf->WriteInt32(value1100) && hf->WriteInt32(value1101);
  // The format has six floats at this place. The same value fills all of them, and Read keeps the
  // second one, so a written record gives back value1105 unchanged.
  for (int i = 0; i < 6; ++i) ok = ok && hf->WriteFloat(value1105);
  ok = ok && hf->WriteBool(flag1081) && hf->WriteFloat(value224) && hf->WriteFloat(value232) &&
       hf->WriteFloat(value240) && hf->WriteFloat(value248) && hf->WriteBool(false) && hf->WriteBool(flag1106);
  // After a failed write the chunk is not closed, and the caller gets false.
  return ok && hf->WriteChunkEnd();
}

// Returns false for a foreign chunk id without consuming anything, so the caller can offer the
// chunk to another reader. For its own id it reads the fields up to the chunk's level, and fields
// of later levels keep the values they had. A level 6 chunk, for example, sets everything through
// flag1069 and leaves value1100 alone.
bool BaseDrawPref::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (id != ViewIds::kChunkSettings) return false;
  bool dropped = false;
  int32_t droppedInt = 0;
  double droppedFloat = 0;
  if (level >= 0) {
    hf->ReadBool(&hide1000);
    hf->ReadBool(&hide1001);
    hf->ReadBool(&flag1002);
    hf->ReadInt32(&displayModeA);
    hf->ReadInt32(&displayModeB);
    for (bool& b : flags1005to1010) hf->ReadBool(&b);
    hf->ReadFloat(&value1012);
    hf->ReadFloat(&value1013);
    hf->ReadFloat(&value1014);
    hf->ReadFloat(&value1015);
  }
  if (level >= 1) hf->ReadFilename(&file1011);
  // Values without a field still have to be read into a throwaway variable, because each read
  // starts where the one before it stopped.
  if (level >= 2) hf->ReadBool(&dropped);
  if (level >= 3) hf->ReadVector(&direction1016);
  if (level >= 4) {
    // The stored flag is read only to move past it. The field is then forced to true, the same
    // value UpdateSettings gives it.
    hf->ReadBool(&flag160);
    flag160 = true;
  }
  if (level >= 5) {
    hf->ReadInt32(&droppedInt);
    hf->ReadInt32(&value1033);
    hf->ReadInt32(&bits1035);
  }
  if (level >= 6) hf->ReadBool(&flag1069);
  if (level >= 7) {
    hf->ReadInt32(&value1100);
    hf->ReadInt32(&value1101);
  }
  if (level >= 8) {
    // Only the second of the six floats reaches value1105. The other five go to the throwaway
    // variable.
    for (int i = 0; i < 6; ++i) hf->ReadFloat(i == 1 ? &value1105 : &droppedFloat);
  }
  if (level >= 9) hf->ReadBool(&flag1081);
  if (level >= 10) {
    hf->ReadFloat(&value224);
    hf->ReadFloat(&value232);
    hf->ReadFloat(&value240);
    hf->ReadFloat(&value248);
  }
  if (level >= 11) hf->ReadBool(&dropped);
  if (level >= 12) hf->ReadBool(&flag1106);
  // Moves to the end of the chunk, so data that a higher level may have added after the known
  // fields does not disturb the next chunk.
  hf->SkipChunk();
  return true;
}

// ---------------------------------------------------------------------------
// View

BaseDraw::BaseDraw() : BaseList2D(ViewIds::kTypeView) {
  // The view owns this camera: the destructor frees it, and GetSceneCamera falls back on it when
  // no camera is linked. Allocation can fail, so every use in this file tests for null.
  defaultCamera_ = AllocListElementByType(kCameraType);
  if (defaultCamera_) {
    defaultCamera_->SetRelativePosition(Vector(600.0001, 300.0, -600.0));
    // The angles are radians: 0.785 is 45 degrees and -0.349 is -20 degrees.
    defaultCamera_->SetRelativeRotation(Vector(0.7853981633974483, -0.3490658503988659, 0.0));
    defaultCamera_->GetDataContainer()->SetBool(1123, true);
  }
  BaseContainer* c = GetDataContainer();
  // The defaults go straight into the container and not through SetParameter, which would send
  // many of these ids to the settings record. GetParameter finds them in the container while the
  // view has no document.
  for (const DefaultEntry& d : kViewDefaults) {
    switch (d.kind) {
      case 'b': c->SetBool(d.id, d.x != 0); break;
      case 'i': c->SetInt32(d.id, static_cast<int32_t>(d.x)); break;
      case 'f': c->SetFloat(d.id, d.x); break;
      default: c->SetVector(d.id, Vector(d.x, d.y, d.z)); break;
    }
  }
}

BaseDraw::~BaseDraw() {
  if (defaultCamera_) BaseObject::Free(defaultCamera_);
}

// Type 0 matches every view, so a caller can use it to mean that any type will do.
bool BaseDraw::IsInstanceOf(int32_t type) const {
  return type == ViewIds::kTypeView || type == kTypeElement || type == 0;
}

// The linked camera wins as long as its target resolves to a BaseObject. An empty link or a target
// of another kind gives the view's own camera, which may be null. The document argument is not
// used.
BaseObject* BaseDraw::GetSceneCamera(BaseDocument*) const {
  if (auto* linked = dynamic_cast<BaseObject*>(sceneCamera_.GetTarget())) return linked;
  return defaultCamera_;
}

// Stores the ids that belong to the settings record there, the scene camera in its link and the
// name on the element. Other ids go to the base class. Only the first level of the path selects
// the case, so deeper levels have no effect on the ids handled here.
bool BaseDraw::SetParameter(const ParamPath& id, const GeData& value) {
  const int32_t first = id.GetLevel(0).id;
  BaseDrawPref& s = settings_;
  switch (first) {
    // The parameter says shown while the record says hidden, so the value is inverted here and
    // inverted back in GetParameter. Setting 1000 to 0 makes hide1000 true.
    case 1000: s.hide1000 = value.GetIntValue() == 0; return true;
    case 1001: s.hide1001 = value.GetIntValue() == 0; return true;
    case 1002: s.flag1002 = value.GetBool(); return true;
    case 1005: case 1006: case 1007: case 1008: case 1009: case 1010:
      // The six ids are consecutive, so the id minus 1005 is the array index: 1008 goes to slot 3.
      // UpdateSettings and GetParameter use the same mapping.
      s.flags1005to1010[first - 1005] = value.GetBool();
      return true;
    case 1012: s.value1012 = value.GetFloat(); return true;
    case 1013: s.value1013 = value.GetFloat(); return true;
    case 1014: s.value1014 = value.GetFloat(); return true;
    case 1015: s.value1015 = value.GetFloat(); return true;
    case 1016: {
      const Vector v = value.GetVector();
      // Stored with length 1, so (0, 3, 4) becomes (0, 0.6, 0.8). A zero vector has no direction
      // and would divide by zero in the normalization, so it is kept as zero.
      s.direction1016 = Length(v) > 0 ? Normalize(v) : Vector(0, 0, 0);
      return true;
    }
    case 1033: s.value1033 = value.GetIntValue(); return true;
    case ViewIds::kSceneCamera: sceneCamera_.SetTarget(value.GetLinkTarget()); return true;
    case 1040: SetName(value.GetString()); return true;
    case 1069: s.flag1069 = value.GetIntValue() != 0; return true;
    case 1081: s.flag1081 = value.GetBool(); return true;
    case 1100: s.value1100 = value.GetIntValue(); return true;
    case 1101: s.value1101 = value.GetIntValue(); return true;
    case 1105: s.value1105 = value.GetFloat(); return true;
    case 1106: s.flag1106 = value.GetBool(); return true;
    // These ids report success but change nothing, and the value does not reach the container
    // either.
    case 1022: case 1030: case 1063: case 1107: return true;
    default: return BaseList2D::SetParameter(id, value);
  }
}

// A view of a document answers the ids the settings record holds from it:
// the setter stores them there and nowhere else, so the record is their only
// source. A view of no document answers everything from its element.
bool BaseDraw::GetParameter(const ParamPath& id, GeData* out) {
  const int32_t first = id.GetLevel(0).id;
  if (!GetDocument()) return BaseList2D::GetParameter(id, out);
  if (first == 1018 || first == ViewIds::kSceneCamera) {
    // Both ids describe the camera in use, so with nothing linked the caller receives the view's
    // default camera and not an empty link.
    BaseObject* camera = GetSceneCamera(GetDocument());
    if (first == 1018) {
      // The projection is read from the camera's own container. It is 0 when there is no camera or
      // when the linked object is not of the camera type.
      out->SetInt(camera && camera->GetType() == kCameraType ? camera->GetDataContainer()->GetInt32(1001) : 0);
    } else {
      BaseLink link;
      link.SetTarget(camera);
      out->SetLink(link);
    }
    return true;
  }
  if (first == 1040) {
    out->SetString(GetName());
    return true;
  }
  const BaseDrawPref& s = settings_;
  switch (first) {
    case 1000: out->SetInt(s.hide1000 ? 0 : 1); return true;
    case 1001: out->SetInt(s.hide1001 ? 0 : 1); return true;
    case 1002: out->SetInt(s.flag1002); return true;
    case 1005: case 1006: case 1007: case 1008: case 1009: case 1010:
      out->SetInt(s.flags1005to1010[first - 1005]);
      return true;
    case 1022: out->SetInt(s.flag1022); return true;
    case 1030: out->SetInt(s.flag1030); return true;
    case 1063: out->SetInt(s.flag1063); return true;
    case 1069: out->SetInt(s.flag1069); return true;
    case 1081: out->SetInt(s.flag1081); return true;
    case 1106: out->SetInt(s.flag1106); return true;
    case 1107: out->SetInt(s.flag1107); return true;
    case 1011: out->SetFilePath(s.file1011); return true;
    case 1012: out->SetFloat(s.value1012); return true;
    case 1013: out->SetFloat(s.value1013); return true;
    case 1014: out->SetFloat(s.value1014); return true;
    case 1015: out->SetFloat(s.value1015); return true;
    case 1105: out->SetFloat(s.value1105); return true;
    case 1016: out->SetVector(s.direction1016); return true;
    case 1033: out->SetInt(s.value1033); return true;
    case 1100: out->SetInt(s.value1100); return true;
    case 1101: out->SetInt(s.value1101); return true;
    default: return BaseList2D::GetParameter(id, out);
  }
}

// Reads one id for UpdateSettings. Three ids are fixed at 0 whatever the container holds. For the
// rest the result of GetParameter is ignored, so an id nobody answers leaves v as it was
// constructed.
GeData BaseDraw::GetParameterValue(int32_t id) {
  GeData v;
  if (id == 1070 || id == 1071 || id == 1072) {
    v.SetInt(0);
    return v;
  }
  GetParameter(ParamPath(id), &v);
  return v;
}

// Every field is read back through the view's own parameter access: a view
// of a document answers the fields the setter keeps in the record from the
// record (its other ids from the container), a view of no document answers
// everything from its container.
const BaseDrawPref& BaseDraw::UpdateSettings() {
  BaseDrawPref& s = settings_;
  // The three helpers read through GetParameterValue. A flag is read as an integer and compared
  // with 0, so any nonzero number counts as set.
  auto integer = [this](int32_t id) { return GetParameterValue(id).GetIntValue(); };
  auto flag = [&integer](int32_t id) { return integer(id) != 0; };
  auto number = [this](int32_t id) { return GetParameterValue(id).GetFloat(); };
  s.hide1000 = integer(1000) == 0;
  s.hide1001 = integer(1001) == 0;
  s.flag11 = false;
  s.flag1002 = flag(1002);
  for (int32_t i = 0; i < 6; ++i) s.flags1005to1010[i] = flag(1005 + i);
  s.file1011 = GetParameterValue(1011).GetFilePath();
  s.value1012 = number(1012);
  s.value1013 = number(1013);
  s.value1014 = number(1014);
  s.value1015 = number(1015);
  s.direction1016 = GetParameterValue(1016).GetVector();
  // These fields do not come from a parameter: they get the same values on every update.
  s.flag160 = true;
  s.flag1030 = s.flag1063 = true;
  s.value1033 = integer(1033);
  s.value1100 = integer(1100);
  s.value1101 = integer(1101);
  // Two switches packed into two bits: 1035 adds 1 and 1036 adds 2, so both together give 3.
  s.bits1035 = (integer(1035) != 0 ? 1 : 0) + (integer(1036) != 0 ? 2 : 0);
  s.flag1069 = flag(1069);
  s.value1105 = number(1105);
  s.flag1044 = flag(1044);
  s.flag1022 = flag(1022);
  s.flag199 = false;
  s.flag1060 = flag(1060);
  s.flag1062 = flag(1062);
  s.flag1059 = flag(1059);
  s.flag1061 = flag(1061);
  s.value208 = 0;
  s.flag212 = false;
  s.flag1074 = flag(1074);
  s.flag1085 = flag(1085);
  s.flag6202 = flag(6202);
  s.flag1086 = flag(1086);
  s.displayModeA = DisplayMode(integer(1003), integer(1042));
  s.displayModeB = DisplayMode(integer(1004), integer(1043));
  // With 1041 off, the second display mode and flag 1006 follow the first ones. This has to come
  // after both modes and the flag array are filled, or the copied values would be overwritten.
  if (integer(1041) == 0) {
    s.displayModeB = s.displayModeA;
    s.flags1005to1010[1] = s.flags1005to1010[0];
  }
  s.flag1081 = flag(1081);
  s.flag1106 = flag(1106);
  s.flag1107 = flag(1107);
  // The mask starts from zero on each update, so a filter switched off since the last call loses
  // its bit. With only 3001 and 3003 on, the result is 0x1 | 0x4 = 0x5.
  s.displayFilter = 0;
  for (const auto& f : kFilterBits)
    if (integer(f[0]) != 0) s.displayFilter |= f[1];
  return s;
}

// Writes the base data, the settings record as its own chunk, then the view chunk. Level 2 of that
// chunk is what makes Read expect both links.
bool BaseDraw::Write(HyperFile* hf) {
  if (!BaseList2D::Write(hf) || !settings_.Write(hf)) return false;
  if (!hf->WriteChunkStart(ViewIds::kTypeView, 2) || !hf->WriteString(String())) return false;
  BaseContainer none;
  BaseObject* cam = defaultCamera_;
  // Without a default camera, an empty container and a neutral transform (scale 1, not 0) take its
  // place, so the layout stays the same and Read needs no special case.
  if (!hf->WriteContainer(cam ? *cam->GetDataContainer() : none) ||
      !hf->WriteVector(cam ? cam->GetRelativePosition() : Vector(0, 0, 0)) ||
      !hf->WriteVector(cam ? cam->GetRelativeScale() : Vector(1, 1, 1)) ||
      !hf->WriteVector(cam ? cam->GetRelativeRotation() : Vector(0, 0, 0)) || !sceneCamera_.Write(hf))
    return false;
  // The second link has no field. Read consumes it at level 2 and drops it.
  BaseLink empty;
  return empty.Write(hf) && hf->WriteChunkEnd();
}

// Called once per chunk. The base class and the settings record are asked first, and each declines
// ids that are not its own, so only the view chunk reaches the code below.
bool BaseDraw::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseList2D::Read(hf, id, level) || settings_.Read(hf, id, level)) return true;
  if (id != ViewIds::kTypeView) return false;
  String dropped;
  hf->ReadString(&dropped);
  BaseContainer none;
  BaseObject* cam = defaultCamera_;
  // If the camera is missing, its data is still read, into a container that is thrown away, so the
  // values after it are found at the right place.
  hf->ReadContainer(cam ? cam->GetDataContainer() : &none, false);
  Vector pos, scale, rot;
  // The transform is applied only when all three vectors were read, so a short chunk cannot leave
  // the camera with a mix of old and new values.
  if (hf->ReadVector(&pos) && hf->ReadVector(&scale) && hf->ReadVector(&rot) && cam) {
    cam->SetRelativePosition(pos);
    cam->SetRelativeScale(scale);
    cam->SetRelativeRotation(rot);
  }
  if (level >= 1) sceneCamera_.Read(hf);
  if (level >= 2) {
    BaseLink droppedLink;
    droppedLink.Read(hf);
  }
  hf->SkipChunk();
  return true;
}

// Copies into an existing view and fails if dest is not one. A failure can leave dest partly
// copied, which is why GetClone deletes its clone in that case.
bool BaseDraw::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<BaseDraw*>(dest);
  if (!d) return false;
  d->settings_.CopyFrom(settings_);
  sceneCamera_.CopyTo(&d->sceneCamera_, &trans);
  // The camera's content is copied into the destination's own camera. Sharing the pointer would
  // make two destructors free the same object.
  if (defaultCamera_ && d->defaultCamera_ && !defaultCamera_->CopyNodeTo(d->defaultCamera_, 0, trans)) return false;
  return BaseList2D::CopyTo(dest, flags, trans);
}

GeListNode* BaseDraw::GetClone(int32_t flags, TransArray* trans) {
  BaseDraw* clone = Alloc();
  if (!clone) return nullptr;
  if (!CopyTo(clone, flags, trans)) {
    DeleteObj(clone);
    return nullptr;
  }
  return clone;
}

// Builds one view per view chunk. The view enters the list only after all its chunks were read, so
// a failed read deletes it and the list stays as it was.
bool RootBaseDraw::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (RootList2D::Read(hf, id, level)) return true;
  if (id != ViewIds::kTypeView) return false;
  BaseDraw* view = BaseDraw::Alloc();
  if (!view) {
    hf->SetError(kFileErrMemory);
    return false;
  }
  if (!view->ReadChunks(hf, true)) {
    hf->SetError(kFileErrRead);
    DeleteObj(view);
    return false;
  }
  InsertLast(view);
  // From here on GetParameter answers from the settings record. The default camera is not a member
  // of the list, so it needs the document set separately.
  view->SetDocument(hf->GetDocument());
  if (view->GetDefaultCamera()) view->GetDefaultCamera()->SetDocument(hf->GetDocument());
  return true;
}

// ---------------------------------------------------------------------------
// View panel

ViewPanel::ViewPanel() : BaseList2D(ViewIds::kTypePanel), views_(this) {}

ViewPanel::~ViewPanel() {
  views_.FlushAll();
  panelData_.FlushAll();
}

bool ViewPanel::IsInstanceOf(int32_t type) const {
  return type == ViewIds::kTypePanel || type == kTypeElement || type == 0;
}

// Fills the panel up to four views and does nothing if it already has them. A new view goes in
// front, so an empty panel ends up in the order D, C, B, A and GetView(0) returns D. Returns false
// when an allocation fails, and views added before that stay.
bool ViewPanel::MakeDefaultViews() {
  const int32_t i = views_.GetMemberCount();
  if (i >= 4) return true;
  struct Camera {
    int32_t projection;
    int32_t shading, style;
  };
  // A, B, C, then D; each goes before the current first view.
  constexpr Camera kViews[] = {{4, 6, 1}, {3, 6, 1}, {6, 6, 1}, {0, 0, 0}};
  for (int32_t k = 0; k < 4; ++k) {
    // The three tests stop after 4 - i new views. With i = 2, A and B are created, then k = 2
    // breaks.
    if (k == 1 && i >= 3) break;
    if (k == 2 && i >= 2) break;
    if (k == 3 && i >= 1) break;
    BaseDraw* view = BaseDraw::Alloc();
    if (!view) return false;
    if (views_.IsEmpty())
      views_.InsertLast(view);
    else
      GeListNode::InsertBefore(view, views_.GetFirst());
    BaseObject* cam = view->GetDefaultCamera();
    SetCameraParam(cam, 1001, GeData(kViews[k].projection));
    if (k < 3) {
      SetCameraParam(cam, 1000, GeData(1.0));
      SetCameraParam(cam, 1118, GeData(0.0));
      SetCameraParam(cam, 1119, GeData(0.0));
    } else {
      SetCameraParam(cam, 500, GeData(36.0));
    }
    BaseContainer* c = view->GetDataContainer();
    // Both shading and style pairs get the same values, so UpdateSettings derives equal display
    // modes whether or not 1041 is set. The views have no document yet, so the container is where
    // they are read from.
    c->SetInt32(1003, kViews[k].shading);
    c->SetInt32(1042, kViews[k].style);
    c->SetInt32(1004, kViews[k].shading);
    c->SetInt32(1043, kViews[k].style);
  }
  return true;
}

// The index -1 asks for the first view without creating any, so it can return null on an empty
// panel. Any other index first makes sure four views exist and is then clamped to 0 to 3: -5 gives
// the first view and 7 the fourth.
BaseDraw* ViewPanel::GetView(int32_t n) {
  if (n == -1) return static_cast<BaseDraw*>(views_.GetFirst());
  if (!MakeDefaultViews()) return nullptr;
  if (n < 0) n = 0;
  if (n > 3) n = 3;
  GeListNode* v = views_.GetFirst();
  for (int32_t k = 0; v && k < n; ++k) v = v->GetNext();
  return static_cast<BaseDraw*>(v);
}

// An empty view list writes no views chunk at all, while the container chunk is always written.
bool ViewPanel::Write(HyperFile* hf) {
  if (!BaseList2D::Write(hf)) return false;
  if (!views_.IsEmpty()) {
    if (!hf->WriteChunkStart(ViewIds::kChunkPanelViews, 0) || !views_.Write(hf) || !hf->WriteChunkEnd()) return false;
  }
  return hf->WriteChunkStart(ViewIds::kTypePanel, 0) && hf->WriteContainer(panelData_) && hf->WriteChunkEnd();
}

// Each chunk id is handled on its own, so the views chunk and the container chunk may come in
// either order and either may be absent.
bool ViewPanel::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseList2D::Read(hf, id, level)) return true;
  if (id == ViewIds::kChunkPanelViews) {
    uint8_t marker = 0;
    if (!hf->ReadChunkStart(&marker)) return false;
    if (marker == kTagChunkEnd) return true;  // no views: that was the chunk's end
    if (marker != kTagChunkStart) {
      hf->SetError(kHyperErrFormat);
      return false;
    }
    int32_t listId = 0, listLevel = 0;
    // The list is a chunk nested inside the views chunk, so its own id and level must be read
    // before the list can read its members.
    if (!hf->ReadChunkIds(&listId, &listLevel) || !views_.Read(hf, listId, listLevel)) return false;
    // Members read with the list have no document of their own yet, and without one GetParameter
    // would bypass their settings record.
    for (GeListNode* v = views_.GetFirst(); v; v = v->GetNext()) v->SetDocument(hf->GetDocument());
    hf->SkipChunk();
    return true;
  }
  if (id == ViewIds::kTypePanel && level >= 0) {
    hf->ReadContainer(&panelData_, false);
    hf->SkipChunk();
    return true;
  }
  return false;
}

// Views go first, then the container, then the base data. Any failure returns at once, so the
// destination may hold only part of the copy.
bool ViewPanel::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<ViewPanel*>(dest);
  if (!d) return false;
  if (!views_.CopyNodeTo(&d->views_, flags, trans)) return false;
  if (!panelData_.CopyTo(&d->panelData_, flags, trans)) return false;
  return BaseList2D::CopyTo(dest, flags, trans);
}

GeListNode* ViewPanel::GetClone(int32_t flags, TransArray* trans) {
  return CopyIntoFresh(this, Alloc(), flags, trans);
}

bool RootViewPanel::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (RootList2D::Read(hf, id, level)) return true;
  if (id != ViewIds::kTypePanel) return false;
  return ReadMember(hf, ViewPanel::Alloc(), false);
}

GeListNode* RootViewPanel::GetClone(int32_t flags, TransArray* trans) {
  return CloneListHead<RootViewPanel>(this, flags, trans);
}

}  // namespace Tessera
