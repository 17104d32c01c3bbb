// What the attribute-transfer tool asks of the host beyond the common tool
// frame: the values of its mode-bar groups and its pull-down, one-line info
// messages, the object and part under the cursor, classes found or made by
// name, objects still in the document, which ends of which objects take
// markers, the fixed-attribute flags (request 7011), the notice that an
// object's attributes were replaced (1029), the sound switch and volume
// (host variables 18 and 88) and the sound resources a module plays, which
// are recorded with their format rather than played.
//
// Also drop shadows (on/off and a 40-byte record kept with the object), the
// textures a put-down moves (request 4005: remembered from a source, given
// to a target), image effects (request 6035) and the data-visualisation
// service.
//
// Session commands: attributes (set an object's pen, fill, colours, opacity
// and class), fix-attributes, sound-settings, image-effects,
// data-visualization and transfer-log.
#include <cmath>
#include <cstring>
#include <ostream>
#include <map>
#include <set>

#include "HostServices.h"
#include "IDataVisualization.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "StyleRequestBlock.h"
#include "Win32Resources.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Meshes.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UIToolState.h"
#include "document/WrapperHelpers.h"

namespace ydhost {

namespace {

using namespace routines;
namespace Info = YDFC::Routines::Info;
namespace Op = YDFC::SDKOps;

struct PlayedSound {
  int32_t id = 0;
  uint16_t channels = 0, bits = 0;
  uint32_t rate = 0, dataBytes = 0;
};

struct TransferState {
  std::vector<std::string> infoMessages;
  std::vector<PlayedSound> sounds;
  std::vector<ObjectId> replaced;  // request 1029
  std::vector<std::string> componentNotices;  // requests 1026-1028
  std::set<ObjectId> fillFixed, penFixed, allFixed, texturesKept;
  uint8_t soundOn = 0, volume = 0;
  // The texture references (primary, secondary, tertiary) of the last
  // source, as stored and as resolved through its class.
  bool texturesPicked = false;
  int32_t storedTextures[3] = {}, resolvedTextures[3] = {};
  // Data visualisation: on or off, the entries that govern objects, the
  // objects the service's own test finds, the viewport picked up from.
  bool visualizationOn = false;
  std::map<ObjectId, DataVisualizationEntry> visualizationEntries;
  std::set<ObjectId> visualized;
  ObjectId visualizationSource = 0;
  std::vector<std::string> visualizationLog;
};
TransferState& State(Host& host) { return PartStateOf<TransferState>(host, "extensions.attribute-transfer"); }
TransferState& State() { return State(*Host::Current()); }
ToolSession& Tool() { return Extensions::Of(*Host::Current()).Tool(); }

constexpr OSType kShadowTag = MakeOSType("ydSH"), kImageEffectsTag = MakeOSType("ydIE");
// An image's inner object (the one that carries its pen) and whether that
// pen is drawn, kept with the image.
constexpr OSType kInnerTag = MakeOSType("ydIN");
constexpr int32_t kInnerObject = 1, kInnerPenShown = 2;
constexpr int32_t kShadowOn = 1, kShadowRecord = 2, kShadowRecordSize = 40;
constexpr int16_t kTextureParts[3] = {3, 1, 2};

class DataVisualization final : public HostCounted<IDataVisualization> {
 public:
  bool IsVisualizationOn() override { return State().visualizationOn; }
  bool GetObjectEntry(KDObjectHandle object, DataVisualizationEntry& entry) override {
    auto it = Doc().IsValid(object) ? State().visualizationEntries.find(Document::IdOf(object))
                                    : State().visualizationEntries.end();
    if (it == State().visualizationEntries.end()) return false;
    entry = it->second;
    return true;
  }
  bool IsObjectVisualized(KDObjectHandle object) override {
    return Doc().IsValid(object) && State().visualized.count(Document::IdOf(object));
  }
  void PickUpViewportVisualization(KDObjectHandle viewport) override {
    State().visualizationSource = Doc().IsValid(viewport) ? Document::IdOf(viewport) : 0;
  }
  void PutDownViewportVisualization(KDObjectHandle viewport) override {
    if (!Doc().IsValid(viewport) || !State().visualizationSource) return;
    State().visualizationLog.push_back("visualization " + std::to_string(State().visualizationSource) + " to " +
                                       std::to_string(Document::IdOf(viewport)));
  }
};

// The topmost text of the active layer whose box holds the cursor: texts
// have no outline for the common hit test.
KDObjectHandle TextUnderCursor() {
  const ToolState& tool = ToolState::Of(*Host::Current());
  if (!tool.hasCurrent) return nullptr;
  Document& doc = Doc();
  KDObjectHandle found = nullptr;
  for (ObjectId id : doc.ListOf(doc.State().activeLayer, ListKind::Members)) {
    const Object* o = doc.Find(id);
    WorldRect box;
    if (!o || !o->visible || o->type != kTextNode || !geom::Bounds(doc, *o, box)) continue;
    const double x = tool.current.x, y = tool.current.y;
    if (x >= std::fmin(box.left, box.right) && x <= std::fmax(box.left, box.right) &&
        y >= std::fmin(box.top, box.bottom) && y <= std::fmax(box.top, box.bottom))
      found = Document::HandleOf(id);
  }
  return found;
}

ToolSession::ModeBarGroup* Group(int16_t group) {
  auto& bar = Tool().modeBar;
  return group >= 1 && size_t(group) <= bar.size() ? &bar[size_t(group) - 1] : nullptr;
}

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The format and data size of a RIFF WAVE image; false when it is none.
bool ReadWave(const uint8_t* data, uint32_t size, PlayedSound& out) {
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) || std::memcmp(data + 8, "WAVE", 4)) return false;
  bool format = false, samples = false;
  for (uint32_t at = 12; at + 8 <= size;) {
    const uint32_t length = Le32(data + at + 4);
    if (length > size - at - 8) return false;
    const uint8_t* body = data + at + 8;
    if (!std::memcmp(data + at, "fmt ", 4) && length >= 16) {
      out.channels = Le16(body + 2), out.rate = Le32(body + 4), out.bits = Le16(body + 14);
      format = true;
    } else if (!std::memcmp(data + at, "data", 4)) {
      out.dataBytes = length;
      samples = true;
    }
    at += 8 + length + (length & 1);
  }
  return format && samples;
}

// Routine 1204 takes a loaded sound resource of the calling module or WAVE
// data in memory; the stand-in plays neither, it records what it was given.
bool PlaySoundResource(void* resource, bool, bool) {
  const ydwin32::LoadedResource* r = ydwin32::AsLoadedResource(resource);
  if (!r) {
    const auto* bytes = static_cast<const uint8_t*>(resource);
    const bool wave = bytes && !std::memcmp(bytes, "RIFF", 4) && !std::memcmp(bytes + 8, "WAVE", 4);
    if (wave && Host::Current()) Host::Current()->Record("sound", "played WAVE data");
    return wave;
  }
  PlayedSound played;
  if (!ReadWave(r->data, r->size, played)) return false;
  played.id = r->id;
  State().sounds.push_back(played);
  return true;
}

Info::GetObjectVariable::Fn gVariable = nullptr;
// Variable 10: whether the object's ends take markers (lines, arcs, open
// polylines and polygons).
bool GetObjectVariable(KDObjectHandle h, int16_t number, void* value, bool flag) {
  if (number == 10 && value) {
    Object* o = Obj(h);
    if (!o) return false;
    auto* record = static_cast<uint8_t*>(value);
    std::memset(record, 0, 8);
    record[0] = o->type == kLineNode || o->type == kArcNode || o->type == kPolylineNode || o->type == kPolygonNode;
    return true;
  }
  return gVariable && gVariable(h, number, value, flag);
}

void InstallAttributeTransfer(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<Op::GetModeGroupValue>([](int16_t group) -> int32_t {
    ToolSession::ModeBarGroup* g = Group(group);
    return g ? g->value : 0;
  });
  sdk.On<Op::SetModeGroupValue>([](int16_t group, int32_t value) {
    if (ToolSession::ModeBarGroup* g = Group(group)) g->value = value;
  });
  sdk.On<Op::AddModeBarPullDown>([](const TXString& label) -> int32_t {
    auto& bar = Tool().modeBar;
    bar.push_back(ToolSession::ModeBarGroup{"pull-down", 0, {Text(label)}});
    return int32_t(bar.size());
  });
  sdk.On<Op::SetModeBarPullDownChoices>([](int16_t group, const TXStringArray& choices) {
    ToolSession::ModeBarGroup* g = Group(group);
    if (!g) return;
    g->items.resize(1);
    for (size_t i = 0; i < choices.GetSize(); ++i) g->items.push_back(Text(choices.GetAt(i)));
  });
  sdk.On<Op::SetModeBarPullDownIndex>([](int16_t group, int16_t index) {
    ToolSession::ModeBarGroup* g = Group(group);
    if (g && index >= 0 && size_t(index) + 1 < g->items.size()) g->value = index;
  });
  sdk.On<Op::ShowInfoMessage>([](const TXString& text) { State().infoMessages.push_back(ToUtf8(Text(text))); });
  sdk.On<Op::GetObjectUnderCursorPart>([&host](KDObjectHandle& object, int16_t& part, KDObjectHandle& sub) {
    object = sub = nullptr;
    part = 0;
    int32_t extra = 0;
    if (const auto* under = host.SDK().Get<Op::GetObjectUnderCursor_2>()) (*under)(object, part, extra);
    if (!object) object = TextUnderCursor();
  });
  // The class found or made becomes the active class, as the host does:
  // callers that must keep the user's active class restore it themselves.
  sdk.On<Op::CreateClass>([](const TXString& name) -> int32_t {
    const std::u16string n = Text(name);
    if (n.empty()) return -1;
    Document& doc = Doc();
    int32_t index = doc.ClassIndexOf(n);
    if (!index) {
      doc.NewClass(n);
      index = doc.ClassIndexOf(n);
    }
    if (!index) return -1;
    doc.ChangeState().activeClass = index;
    return index;
  });
  sdk.On<Op::IsObjectInDocument>([](KDObjectHandle h) { return Doc().IsValid(h); });
  {
    SDKHandlers::Handler<Op::GetHostVariable> before;
    if (const auto* previous = sdk.Get<Op::GetHostVariable>()) before = *previous;
    sdk.On<Op::GetHostVariable>([before](int16_t number, void* value) {
      if ((number == 18 || number == 88) && value) {
        *static_cast<uint8_t*>(value) = number == 18 ? State().soundOn : State().volume;
        return true;
      }
      return before ? before(number, value) : false;
    });
  }
  host.Routines().Set<Info::PlaySound>(&PlaySoundResource);
  gVariable = host.Routines().Get<Info::GetObjectVariable>();
  host.Routines().Set<Info::GetObjectVariable>(&GetObjectVariable);
  host.Requests()[7011] = [](void* in, void* out) {
    if (!in || !out) return false;
    const ObjectId id = Document::IdOf(*static_cast<KDObjectHandle*>(in));
    auto* flags = static_cast<uint8_t*>(out);
    flags[0] = State().allFixed.count(id) ? 1 : 0;
    flags[1] = State().fillFixed.count(id) ? 1 : 0;
    flags[2] = State().penFixed.count(id) ? 1 : 0;
    return true;
  };
  // The component data of a wall (1026), slab (1027) or roof (1028) changed.
  for (int32_t n : {1026, 1027, 1028})
    host.Requests()[n] = [n](void* in, void*) {
      if (!in) return false;
      const ObjectId id = Document::IdOf(*static_cast<KDObjectHandle*>(in));
      State().componentNotices.push_back(std::to_string(n) + " " + std::to_string(id));
      return true;
    };
  // The walls of the block take its wall style (0: none).
  host.Requests()[1015] = [&host](void* in, void* out) {
    const auto* block = static_cast<const StyleRequestBlock*>(in);
    if (!block || block->count < 0 || (block->count && !block->objects)) return false;
    const auto* set = host.SDK().Get<Op::SetWallStyle>();
    const auto* clear = host.SDK().Get<Op::ClearWallStyle>();
    for (int32_t i = 0; i < block->count; ++i) {
      if (block->style && set) (*set)(block->objects[i], block->style, 0, 0);
      if (!block->style && clear) (*clear)(block->objects[i]);
    }
    if (out) *static_cast<int16_t*>(out) = 0;
    return true;
  };
  sdk.On<Op::ProtectsTexturesAndComponents>(
      [](KDObjectHandle h) { return Doc().IsValid(h) && State().texturesKept.count(Document::IdOf(h)) > 0; });
  // Drop shadows.
  sdk.On<Op::IsDropShadowOn>([](KDObjectHandle h) {
    const Object* o = Obj(h);
    return o && wrappers::TaggedOr<uint8_t>(*o, kShadowTag, kShadowOn, 0) != 0;
  });
  sdk.On<Op::SetDropShadowOn>([](KDObjectHandle h, bool on) {
    if (const Object* o = Obj(h)) wrappers::WriteTagged(Doc(), o->id, kShadowTag, kShadowOn, uint8_t(on ? 1 : 0));
  });
  sdk.On<Op::GetDropShadowData>([](KDObjectHandle h, void* record) {
    const Object* o = Obj(h);
    auto t = o ? o->tagged.find(kShadowTag) : decltype(o->tagged.end()){};
    if (!o || !record || t == o->tagged.end()) return false;
    auto e = t->second.items.find(kShadowRecord);
    if (e == t->second.items.end() || e->second.bytes.size() != size_t(kShadowRecordSize)) return false;
    std::memcpy(record, e->second.bytes.data(), kShadowRecordSize);
    return true;
  });
  sdk.On<Op::SetDropShadowData>([](KDObjectHandle h, const void* record) {
    const Object* o = Obj(h);
    if (!o || !record) return false;
    const auto* bytes = static_cast<const uint8_t*>(record);
    Doc().Change(o->id).tagged[kShadowTag].items[kShadowRecord].bytes.assign(bytes, bytes + kShadowRecordSize);
    return true;
  });
  sdk.On<Op::RemoveDropShadowData>([](KDObjectHandle h) {
    const Object* o = Obj(h);
    if (!o || !o->tagged.count(kShadowTag) || !o->tagged.at(kShadowTag).items.count(kShadowRecord)) return;
    Doc().Change(o->id).tagged[kShadowTag].items.erase(kShadowRecord);
  });
  // Inner objects of images.
  const auto innerOf = [](KDObjectHandle h) -> ObjectId {
    const Object* o = Obj(h);
    if (!o || o->type != kImageNode) return 0;
    const ObjectId inner = wrappers::TaggedOr<ObjectId>(*o, kInnerTag, kInnerObject, 0);
    return Doc().Find(inner) ? inner : 0;
  };
  sdk.On<Op::HasInnerObject>([innerOf](KDObjectHandle h) { return innerOf(h) != 0; });
  sdk.On<Op::GetInnerObject>([innerOf](KDObjectHandle h) {
    const ObjectId inner = innerOf(h);
    return inner ? Document::HandleOf(inner) : KDObjectHandle(nullptr);
  });
  sdk.On<Op::IsInnerPenShown>([innerOf](KDObjectHandle h) {
    return innerOf(h) && wrappers::TaggedOr<uint8_t>(*Obj(h), kInnerTag, kInnerPenShown, 1) != 0;
  });
  sdk.On<Op::SetInnerPenShown>([innerOf](KDObjectHandle h, bool shown) {
    if (innerOf(h)) wrappers::WriteTagged(Doc(), Document::IdOf(h), kInnerTag, kInnerPenShown, uint8_t(shown ? 1 : 0));
  });
  // Object property 500: whether the object takes textures (texts and
  // records do not).
  if (const auto* previous = sdk.Get<Op::GetObjectProperty>()) {
    auto before = *previous;
    sdk.On<Op::GetObjectProperty>([before](KDObjectHandle h, int16_t property, void* value) {
      const Object* o = property == 500 && value ? Obj(h) : nullptr;
      if (!o) return before(h, property, value);
      TaggedValueRecord r;
      r.type = kTaggedByte;
      r.value[0] = o->type != 10 && o->type != 48 ? 1 : 0;
      std::memcpy(value, &r, sizeof r);
      return true;
    });
  }
  // Request 4005: {object, byte 8: 1 when class-bound textures are given as
  // the class's texture, byte 9: 0 remember the object's textures, 1 give
  // them to it}.
  host.Requests()[4005] = [&host](void* in, void*) {
    if (!in) return false;
    const auto* block = static_cast<const uint8_t*>(in);
    KDObjectHandle h = nullptr;
    std::memcpy(&h, block, sizeof h);
    if (!Obj(h) || block[9] > 1) return false;
    const auto* get = host.SDK().Get<Op::GetTextureRef>();
    const auto* set = host.SDK().Get<Op::SetTextureRef>();
    if (!get || !set) return false;
    TransferState& t = State();
    if (block[9] == 0) {
      for (int i = 0; i < 3; ++i) {
        t.storedTextures[i] = (*get)(h, kTextureParts[i], false);
        t.resolvedTextures[i] = (*get)(h, kTextureParts[i], true);
      }
      t.texturesPicked = true;
      return true;
    }
    if (!t.texturesPicked) return true;
    for (int i = 0; i < 3; ++i)
      (*set)(h, kTextureParts[i], block[8] ? t.resolvedTextures[i] : t.storedTextures[i]);
    return true;
  };
  // Request 6035, 24 bytes: {source, target, byte 16: 1 asks whether the
  // source has image effects (answered at byte 17); else byte 18 moves the
  // effects of objects, byte 19 those of viewports}.
  host.Requests()[6035] = [](void* in, void*) {
    if (!in) return false;
    auto* block = static_cast<uint8_t*>(in);
    KDObjectHandle source = nullptr, target = nullptr;
    std::memcpy(&source, block, sizeof source);
    std::memcpy(&target, block + 8, sizeof target);
    const Object* s = Obj(source);
    if (!s) return false;
    int32_t effects = 0;
    const bool has = wrappers::ReadTagged(*s, kImageEffectsTag, 1, effects);
    if (block[16] == 1) {
      block[17] = has ? 1 : 0;
      return true;
    }
    const Object* t = Obj(target);
    if (!t || !has) return false;
    const bool viewport = t->type == 122;
    if ((viewport && block[19]) || (!viewport && block[18]))
      wrappers::WriteTagged(Doc(), t->id, kImageEffectsTag, 1, effects);
    return true;
  };
  {
    static DataVisualization visualization;
    host.AddService(IID_IDataVisualization, &visualization);
  }
  host.Requests()[1029] = [](void* in, void*) {
    if (!in) return false;
    State().replaced.push_back(Document::IdOf(*static_cast<KDObjectHandle*>(in)));
    return true;
  };
}

// After the tool frames and the program variables, whose handlers it
// passes on.
HostPart partAttributeTransfer("attribute transfer", &InstallAttributeTransfer, 3);

// attributes <label> [fill <pattern>] [colors <ff> <fb> <pf> <pb>]
//   [weight <mils>] [style <n>] [opacity <fill> <pen>] [class <name>]
int CmdAttributes(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle h = args.empty() ? nullptr : LabelledObject(s, args[0]);
  auto fail = [&]() {
    s.Fail("usage: attributes <label> [fill <n>] [colors <ff> <fb> <pf> <pb>] [weight <n>] [style <n>] "
           "[opacity <fill> <pen>] [class <name>]");
    return 1;
  };
  if (!h) return fail();
  Document& doc = s.host.Doc();
  const ObjectId id = Document::IdOf(h);
  ModuleScope asHost(s.host, nullptr);
  for (size_t i = 1; i < args.size();) {
    const std::string& key = args[i];
    auto number = [&](size_t k, int32_t& out) { return i + k < args.size() && ParseInteger(args[i + k], out); };
    int32_t a = 0, b = 0, c = 0, d = 0;
    if (key == "fill" && number(1, a)) {
      doc.Change(id).attrs.fillPattern = a;
      i += 2;
    } else if (key == "colors" && number(1, a) && number(2, b) && number(3, c) && number(4, d)) {
      doc.Change(id).attrs.colors = ColorRecord{uint16_t(a), uint16_t(b), uint16_t(c), uint16_t(d)};
      i += 5;
    } else if (key == "weight" && number(1, a)) {
      doc.Change(id).attrs.lineWeight = int16_t(a);
      i += 2;
    } else if (key == "style" && number(1, a)) {
      doc.Change(id).attrs.lineType = int16_t(a);
      i += 2;
    } else if (key == "opacity" && number(1, a) && number(2, b)) {
      if (const auto* set = s.host.SDK().Get<Op::SetObjectOpacity>()) (*set)(h, int16_t(a), int16_t(b));
      i += 3;
    } else if (key == "class" && i + 1 < args.size()) {
      const std::u16string name = FromUtf8(args[i + 1]);
      if (!doc.ClassIndexOf(name)) doc.NewClass(name);
      doc.Change(id).classIndex = doc.ClassIndexOf(name);
      i += 2;
    } else {
      return fail();
    }
  }
  return 0;
}

// class-attributes <class name> [fill <n>] [colors <ff> <fb> <pf> <pb>]
// [weight <n>]: the class's own attributes, which new objects of the class
// take (made when the document has no class of that name), as a document's
// standard classes bring theirs.
int CmdClassAttributes(Session& s, const std::vector<std::string>& args) {
  auto fail = [&]() {
    s.Fail("usage: class-attributes <class name> [fill <n>] [colors <ff> <fb> <pf> <pb>] [weight <n>]");
    return 1;
  };
  if (args.empty() || args[0].empty()) return fail();
  Document& doc = s.host.Doc();
  const std::u16string name = FromUtf8(args[0]);
  Attributes attrs;
  for (size_t i = 1; i < args.size();) {
    const std::string& key = args[i];
    auto number = [&](size_t k, int32_t& out) { return i + k < args.size() && ParseInteger(args[i + k], out); };
    int32_t a = 0, b = 0, c = 0, d = 0;
    if (key == "fill" && number(1, a) && a >= 0) {
      attrs.fillPattern = a;
      i += 2;
    } else if (key == "colors" && number(1, a) && number(2, b) && number(3, c) && number(4, d) && a >= 0 && a <= 256 &&
               b >= 0 && b <= 256 && c >= 0 && c <= 256 && d >= 0 && d <= 256) {
      attrs.colors = ColorRecord{uint16_t(a), uint16_t(b), uint16_t(c), uint16_t(d)};
      i += 5;
    } else if (key == "weight" && number(1, a) && a >= 0 && a <= INT16_MAX) {
      attrs.lineWeight = int16_t(a);
      i += 2;
    } else {
      return fail();
    }
  }
  if (!doc.ClassIndexOf(name)) doc.NewClass(name);
  Object* cls = doc.ClassAt(doc.ClassIndexOf(name));
  if (!cls) return fail();
  ClassData& data = Own(doc.Change(cls->id).classData);
  data.attrs = attrs;
  data.useAttributes = true;
  return 0;
}

// fix-attributes <label> fill|pen|all|textures: the object's fill or pen may
// not change, or it answers everything fixed (only that byte of the flags),
// or it keeps its textures and components.
int CmdFixAttributes(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle h = args.size() == 2 ? LabelledObject(s, args[0]) : nullptr;
  if (!h || (args[1] != "fill" && args[1] != "pen" && args[1] != "all" && args[1] != "textures")) {
    s.Fail("usage: fix-attributes <label> fill|pen|all|textures");
    return 1;
  }
  TransferState& t = State(s.host);
  (args[1] == "fill"  ? t.fillFixed
   : args[1] == "pen" ? t.penFixed
   : args[1] == "all" ? t.allFixed
                      : t.texturesKept)
      .insert(Document::IdOf(h));
  return 0;
}

// inner-object <image> <object> [hidden]: the object becomes the image's
// inner object (it leaves the drawing: it is the image's own now), its pen
// drawn unless hidden.
int CmdInnerObject(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle image = args.size() >= 2 ? LabelledObject(s, args[0]) : nullptr;
  KDObjectHandle inner = args.size() >= 2 ? LabelledObject(s, args[1]) : nullptr;
  const bool hidden = args.size() == 3 && args[2] == "hidden";
  if (!image || !inner || image == inner || s.host.Doc().Get(image)->type != kImageNode ||
      (args.size() == 3 && !hidden) || args.size() > 3) {
    s.Fail("usage: inner-object <image> <object> [hidden]");
    return 1;
  }
  Document& doc = s.host.Doc();
  const ObjectId id = Document::IdOf(image), innerId = Document::IdOf(inner);
  if (doc.Get(inner)->links.list != ListKind::None) doc.Unlink(innerId);
  wrappers::WriteTagged(doc, id, kInnerTag, kInnerObject, innerId);
  wrappers::WriteTagged(doc, id, kInnerTag, kInnerPenShown, uint8_t(hidden ? 0 : 1));
  return 0;
}

// sound-settings <on 0|1> <volume 0-255>: host variables 18 and 88.
int CmdSoundSettings(Session& s, const std::vector<std::string>& args) {
  int32_t on = 0, volume = 0;
  if (args.size() != 2 || !ParseInteger(args[0], on) || !ParseInteger(args[1], volume) || volume < 0 || volume > 255) {
    s.Fail("usage: sound-settings <on 0|1> <volume 0-255>");
    return 1;
  }
  State(s.host).soundOn = uint8_t(on != 0);
  State(s.host).volume = uint8_t(volume);
  return 0;
}

// image-effects <label> <n>|none: the image effects an object carries.
int CmdImageEffects(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle h = args.size() == 2 ? LabelledObject(s, args[0]) : nullptr;
  int32_t n = 0;
  if (!h || (args[1] != "none" && !ParseInteger(args[1], n))) {
    s.Fail("usage: image-effects <label> <n>|none");
    return 1;
  }
  const ObjectId id = Document::IdOf(h);
  if (args[1] == "none")
    s.host.Doc().Change(id).tagged[kImageEffectsTag].items.erase(1);
  else
    wrappers::WriteTagged(s.host.Doc(), id, kImageEffectsTag, 1, n);
  return 0;
}

// data-visualization on|off | <label> entry <kind> <detail> | <label> visualized
int CmdDataVisualization(Session& s, const std::vector<std::string>& args) {
  TransferState& t = State(s.host);
  if (args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
    t.visualizationOn = args[0] == "on";
    return 0;
  }
  KDObjectHandle h = args.size() >= 2 ? LabelledObject(s, args[0]) : nullptr;
  int32_t kind = 0, detail = 0;
  if (h && args.size() == 4 && args[1] == "entry" && ParseInteger(args[2], kind) && ParseInteger(args[3], detail)) {
    DataVisualizationEntry& e = t.visualizationEntries[Document::IdOf(h)];
    e.kind = kind;
    e.detail = detail;
    return 0;
  }
  if (h && args.size() == 2 && args[1] == "visualized") {
    t.visualized.insert(Document::IdOf(h));
    return 0;
  }
  s.Fail("usage: data-visualization on|off | <label> entry <kind> <detail> | <label> visualized");
  return 1;
}

// transfer-log: the info messages, the sounds played and the objects whose
// attributes were replaced, in order; then cleared.
int CmdTransferLog(Session& s, const std::vector<std::string>&) {
  TransferState& t = State(s.host);
  for (const std::string& m : t.infoMessages) s.out << "info \"" << m << "\"\n";
  for (const PlayedSound& p : t.sounds)
    s.out << "sound " << p.id << " " << p.channels << " channel " << p.rate << " Hz " << p.bits << " bit "
          << p.dataBytes << " bytes\n";
  for (ObjectId id : t.replaced) s.out << "attributes replaced " << id << "\n";
  for (const std::string& n : t.componentNotices) s.out << "components changed " << n << "\n";
  for (const std::string& n : t.visualizationLog) s.out << n << "\n";
  t.visualizationLog.clear();
  t.infoMessages.clear();
  t.sounds.clear();
  t.replaced.clear();
  t.componentNotices.clear();
  return 0;
}

SessionCommand attributesCmd("attributes",
                             "attributes <label> [fill <n>] [colors <ff> <fb> <pf> <pb>] [weight <n>] [style <n>] "
                             "[opacity <fill> <pen>] [class <name>]",
                             &CmdAttributes);
SessionCommand classAttributesCmd("class-attributes",
                                  "class-attributes <class name> [fill <n>] [colors <ff> <fb> <pf> <pb>] [weight <n>]  "
                                  "the class's attributes, taken by its new objects",
                                  &CmdClassAttributes);
SessionCommand fixAttributesCmd("fix-attributes", "fix-attributes <label> fill|pen|textures", &CmdFixAttributes);
SessionCommand innerObjectCmd("inner-object", "inner-object <image> <object> [hidden]", &CmdInnerObject);
SessionCommand soundSettingsCmd("sound-settings", "sound-settings <on 0|1> <volume 0-255>", &CmdSoundSettings);
SessionCommand transferLogCmd("transfer-log", "transfer-log", &CmdTransferLog);
SessionCommand imageEffectsCmd("image-effects", "image-effects <label> <n>|none", &CmdImageEffects);
SessionCommand dataVisualizationCmd("data-visualization",
                                    "data-visualization on|off | <label> entry <kind> <detail> | <label> visualized",
                                    &CmdDataVisualization);

}  // namespace
}  // namespace ydhost
