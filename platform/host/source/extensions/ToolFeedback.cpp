// The tool feedback objects: temporary objects a tool draws while the user
// places something, by object type and index. They stand outside the
// drawing (the dumps never show them); the tool state records each one a
// tool asked for, and ClearAll deletes them (the records keep the vertices
// they showed). The interactive-draw interface hands out the same objects
// by number, and records its resets, clears and hidden objects.
//
// The same set is the running tool's overlay (ISDK::GetToolOverlay): its
// shapes are these objects, and it also holds numbered pictures (kind 107)
// that a tool fills with images, such as a map tool's origin and place
// markers. The overlay's pictures go with the tool run that made them.
//
// Session command: `tool-overlay` lists the overlay's pictures: index,
// offset, opacity, size.
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "IToolOverlay.h"
#include "document/Routines.h"
#include "ydhost/Extensions.h"
#include "ydhost/ImageObjects.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UIToolState.h"

namespace ydhost {
namespace {

using namespace routines;
using namespace YDFC::SDKOps;
using Yardlow::Extension::IInteractiveDraw;
using Yardlow::Extension::IToolFeedbackObjects;

// The overlay's pictures among the objects.
constexpr int16_t kOverlayPictures = 107;

struct FeedbackState {
  std::map<std::pair<int16_t, int32_t>, ObjectId> objects;  // shapes and pictures
  std::set<std::pair<int16_t, int32_t>> hidden;  // preview objects hidden until the next reset
  bool stateFlag = true;
};
FeedbackState& State() { return PartStateOf<FeedbackState>(*Host::Current(), "extensions.tool-feedback"); }

class FeedbackObjects final : public HostCounted<IToolFeedbackObjects> {
 public:
  KDObjectHandle GetObject(int16_t type, int32_t index) override {
    Document& doc = Doc();
    FeedbackState& state = State();
    auto it = state.objects.find({type, index});
    if (it != state.objects.end() && doc.Find(it->second)) return H(it->second);
    Object& made = doc.NewObject(type);
    const ObjectId id = made.id;
    doc.Unlink(id);
    state.objects[{type, index}] = id;
    UIFeedback record;
    record.op = "feedback " + std::to_string(type) + " " + std::to_string(index);
    record.object = H(id);
    ToolState::Of(*Host::Current()).feedback.push_back(record);
    return H(id);
  }
  void ClearAll() override {
    TakeDown();
    UIFeedback record;
    record.op = "feedback clear";
    ToolState::Of(*Host::Current()).feedback.push_back(record);
  }
  void ClearType(int16_t type, int32_t which) override {
    TakeDown(type);
    UIFeedback record;
    record.op = "feedback clear type " + std::to_string(type) + " " + std::to_string(which);
    ToolState::Of(*Host::Current()).feedback.push_back(record);
  }
  // A picture of the overlay: blank until a picture is put into it; kept out
  // of every list. Not a drawing of the tool's, so it is not recorded.
  KDObjectHandle GetPicture(int32_t index) {
    if (index < 0) return nullptr;
    Document& doc = Doc();
    FeedbackState& state = State();
    auto it = state.objects.find({kOverlayPictures, index});
    if (it != state.objects.end() && doc.Find(it->second)) return H(it->second);
    auto blank = std::make_shared<BitmapPixels>();
    blank->width = blank->height = 1;
    blank->rgb.assign(3, 255);
    KDObjectHandle made = CreateImageObject(*Host::Current(), blank);
    if (!made) return nullptr;
    doc.Unlink(Document::IdOf(made));
    state.objects[{kOverlayPictures, index}] = Document::IdOf(made);
    return made;
  }
  void Remove(int16_t type, int32_t index) {
    FeedbackState& state = State();
    auto it = state.objects.find({type, index});
    if (it == state.objects.end()) return;
    const ObjectId id = it->second;
    state.objects.erase(it);
    if (Doc().Find(id)) Doc().Delete(id);
  }
  // Every object (of the type, or of all types for -1; every type but the
  // overlay's pictures when shapesOnly) goes; each record keeps the vertices
  // its object showed last.
  void TakeDown(int16_t only = -1, bool shapesOnly = false) {
    Document& doc = Doc();
    FeedbackState& state = State();
    auto& records = ToolState::Of(*Host::Current()).feedback;
    for (auto it = state.objects.begin(); it != state.objects.end();) {
      if ((only != -1 && it->first.first != only) || (shapesOnly && it->first.first == kOverlayPictures)) {
        ++it;
        continue;
      }
      const ObjectId id = it->second;
      it = state.objects.erase(it);
      const Object* shown = doc.Find(id);
      if (!shown) continue;
      for (UIFeedback& record : records)
        if (record.object == H(id) && record.points.empty())
          for (const Vertex& v : shown->verts) record.points.push_back(WorldPt3{v.pt.x, v.pt.y, 0});
      doc.Delete(id);
    }
  }
};

// The overlay's face of the set; the host owns it (no count for the caller).
class ToolOverlay final : public IToolOverlay {
 public:
  explicit ToolOverlay(FeedbackObjects& objects) : fObjects(objects) {}
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  KDObjectHandle GetObject(int32_t kind, int32_t index) override {
    return kind == kOverlayPictures ? fObjects.GetPicture(index) : nullptr;
  }
  void RemoveObject(int32_t kind, int32_t index) override {
    if (kind == kOverlayPictures) fObjects.Remove(kOverlayPictures, index);
  }
  void Clear() override { fObjects.TakeDown(); }
  KDObjectHandle GetShapeObject(int32_t kind, int32_t index) override {
    if (kind < 0 || kind > INT16_MAX || kind == kOverlayPictures) return nullptr;
    return fObjects.GetObject(int16_t(kind), index);
  }
  void ClearShapes() override {
    fObjects.TakeDown(-1, true);
    UIFeedback record;
    record.op = "feedback clear shapes";
    ToolState::Of(*Host::Current()).feedback.push_back(record);
  }

 private:
  FeedbackObjects& fObjects;
};

void Note(const std::string& op) {
  UIFeedback record;
  record.op = op;
  ToolState::Of(*Host::Current()).feedback.push_back(record);
}

// The interactive-draw interface works on the same temporary objects as the
// feedback set: a number names one object of a kind in both.
class InteractiveDraw final : public HostCounted<IInteractiveDraw> {
 public:
  explicit InteractiveDraw(FeedbackObjects& objects) : fObjects(objects) {}
  // The preview starts again: what it showed goes, nothing stays hidden.
  void ResetPreview() override {
    fObjects.TakeDown();
    State().hidden.clear();
    Note("preview reset");
  }
  void ClearPreview() override {
    fObjects.ClearAll();
    State().hidden.clear();
  }
  KDObjectHandle GetPreviewPolygon(int16_t kind, int32_t number) override { return fObjects.GetObject(kind, number); }
  // The interface's line kind (103) names a line object.
  KDObjectHandle GetPreviewLine(int16_t, int32_t number) override { return fObjects.GetObject(kLineNode, number); }
  void HidePreviewObject(int16_t kind, int32_t number) override {
    State().hidden.insert({kind, number});
    Note("preview hide " + std::to_string(kind) + " " + std::to_string(number));
  }

 private:
  FeedbackObjects& fObjects;
};

void InstallToolFeedback(Host& host) {
  SDKHandlers& sdk = host.SDK();
  static FeedbackObjects feedback;
  static InteractiveDraw draw(feedback);
  sdk.On<GetInteractiveDraw>([](IInteractiveDraw*& out) {
    draw.AddRef();
    out = &draw;
  });
  sdk.On<GetToolFeedbackObjects>([](IToolFeedbackObjects** out) {
    if (!out) return false;
    feedback.AddRef();
    *out = &feedback;
    return true;
  });
  static ToolOverlay overlay(feedback);
  // Only a running tool has an overlay.
  sdk.On<GetToolOverlay>([&host](IToolOverlay*& out) {
    out = Extensions::Of(host).Tool().Running() ? &overlay : nullptr;
  });
  sdk.On<GetHostStateFlag>([]() { return State().stateFlag; });
  sdk.On<SetHostStateFlag>([](bool on) { State().stateFlag = on; });
}

HostPart partToolFeedback("tool feedback", &InstallToolFeedback, 1);

int CmdToolOverlay(Session& s, const std::vector<std::string>&) {
  for (const auto& [key, id] : State().objects) {
    if (key.first != kOverlayPictures) continue;
    const Object* o = s.host.Doc().Find(id);
    if (!o) continue;
    TransformMatrix m{};
    if (const auto* get = s.host.SDK().Get<GetObjectMatrix>()) (*get)(H(id), m);
    int16_t fill = 0, pen = 0;
    if (const auto* get = s.host.SDK().Get<GetObjectOpacity>()) (*get)(H(id), fill, pen);
    const auto pixels = ImagePixelsOf(s.host, id);
    char line[160];
    std::snprintf(line, sizeof line, "overlay %d at %g %g opacity %d size %dx%d\n", int(key.second), m.mat[3][0],
                  m.mat[3][1], int(fill), pixels ? pixels->width : 0, pixels ? pixels->height : 0);
    s.out << line;
  }
  return 0;
}
SessionCommand toolOverlayCmd("tool-overlay", "tool-overlay  the running tool's overlay pictures", &CmdToolOverlay);

}  // namespace

void ForgetToolOverlay(Host& host) {
  auto& objects = PartStateOf<FeedbackState>(host, "extensions.tool-feedback").objects;
  for (auto it = objects.begin(); it != objects.end();)
    it = it->first.first == kOverlayPictures ? objects.erase(it) : std::next(it);
}

}  // namespace ydhost
