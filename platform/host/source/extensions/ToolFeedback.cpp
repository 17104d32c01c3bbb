// The tool feedback objects: temporary objects a tool draws while the user
// places something, by object type and index. They stand outside the
// drawing (the dumps never show them); the tool state records each one a
// tool asked for, and ClearAll deletes them (the records keep the vertices
// they showed). The interactive-draw interface hands out the same objects
// by number, and records its resets, clears and hidden objects.
#include <map>
#include <set>
#include <string>
#include <utility>

#include "document/Routines.h"
#include "ydhost/Resources.h"
#include "ydhost/UIToolState.h"

namespace ydhost {
namespace {

using namespace routines;
using namespace YDFC::SDKOps;
using Yardlow::Extension::IInteractiveDraw;
using Yardlow::Extension::IToolFeedbackObjects;

struct FeedbackState {
  std::map<std::pair<int16_t, int32_t>, ObjectId> objects;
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
  // Every object (of the type, or of all types for -1) goes; each record
  // keeps the vertices its object showed last.
  void TakeDown(int16_t only = -1) {
    Document& doc = Doc();
    FeedbackState& state = State();
    auto& records = ToolState::Of(*Host::Current()).feedback;
    for (auto it = state.objects.begin(); it != state.objects.end();) {
      if (only != -1 && it->first.first != only) {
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
  sdk.On<GetHostStateFlag>([]() { return State().stateFlag; });
  sdk.On<SetHostStateFlag>([](bool on) { State().stateFlag = on; });
}

HostPart partToolFeedback("tool feedback", &InstallToolFeedback, 1);

}  // namespace
}  // namespace ydhost
