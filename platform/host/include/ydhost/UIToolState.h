// The state of the running interactive tool as the host keeps it: the points
// clicked so far, the current (cursor) point, the data bar, the values of the
// status provider, tool properties, hot spots, the tools' own drawings, and the
// feedback the tool drew, recorded in order.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HostTypes.h"
#include "ydhost/Host.h"
#include "ydhost/UI.h"

namespace ydhost {

// One drawing call of the tool's feedback: "line", "line3d", "object",
// "rect44", "rect187", "point129", "flag216" or "op650"/"op651"/"op652".
struct UIFeedback {
  std::string op;
  std::vector<WorldPt3> points;
  std::vector<double> values;
  KDObjectHandle object = nullptr;
  bool flag = false;
  int16_t mode = 0;  // the feedback drawing mode (program variable 250) in force
};

struct UIDataBarField {
  int32_t kind = 0;
  UIText label;
  UIText value;
};

// The running tool's overlay pictures are left behind when its run ends: the
// next tool starts with none (the feedback shapes stay for the next tool to
// take up again).
YDHOST_API void ForgetToolOverlay(Host& host);

class YDHOST_API ToolState {
 public:
  explicit ToolState(Host& host) : fHost(host) {}
  static ToolState& Of(Host& host);

  // Points of the running tool, in click order.
  void AddPoint(const WorldPt3& point);
  void SetCurrentPoint(const WorldPt3& point);
  void ClearPoints() { points.clear(); }
  // A new tool session: points, current point, data bar and feedback empty.
  void Reset();

  int64_t AddHotSpot();
  bool DeleteHotSpot(int64_t id);
  // A tool's own drawing, called after every feedback draw of the tool until
  // it is unregistered; handles count from 1.
  int32_t AddDrawCallback(YDDrawCallback fn, void* env);
  bool RemoveDrawCallback(int32_t handle);
  void RunDrawCallbacks();
  size_t DrawCallbackCount() const { return fDrawCallbacks.size(); }

  void Dump(std::ostream& out) const;

  std::vector<WorldPt3> points;
  WorldPt3 current{};
  bool hasCurrent = false;
  std::vector<UIFeedback> feedback;
  std::map<int16_t, UIDataBarField> dataBar;
  std::map<int32_t, int32_t> status;  // status-provider answers by routine selector
  std::map<std::pair<int32_t, int32_t>, int32_t> properties;  // (tool, property) -> value
  std::set<int64_t> hotSpots;

 private:
  Host& fHost;
  int64_t fNextHotSpot = 1;
  struct DrawCallback {
    YDDrawCallback fn;
    void* env;
    Module* module;
  };
  int32_t fNextDrawCallback = 1;
  std::map<int32_t, DrawCallback> fDrawCallbacks;
};

}  // namespace ydhost
