// The running tool's points, status and feedback, and the host routines that
// read and draw them.
#include <ostream>

#include "ydhost/Document.h"

#include "ydhost/UIToolState.h"
#include "services/ProgramVariables.h"

namespace ydhost {

// The slot is a reference into the host's own part table, so the first call builds the state and
// later calls for the same host find it again. The pointer is kept without its type; the cast
// holds only while nothing but a ToolState is stored under "tool".
ToolState& ToolState::Of(Host& host) {
  auto& slot = host.PartState("tool");
  if (!slot) slot = std::make_shared<ToolState>(host);
  return *static_cast<ToolState*>(slot.get());
}

// A click moves the cursor point too, so current equals the last point until SetCurrentPoint moves
// it on without adding a point.
void ToolState::AddPoint(const WorldPt3& point) {
  points.push_back(point);
  current = point;
  hasCurrent = true;
}

void ToolState::SetCurrentPoint(const WorldPt3& point) {
  current = point;
  hasCurrent = true;
}

// Clears what belongs to one run of a tool. Hot spots, status values, properties and registered
// draw call-backs stay, as do both counters, so numbers handed out before a reset are not given
// out again.
void ToolState::Reset() {
  points.clear();
  hasCurrent = false;
  current = WorldPt3{};
  dataBar.clear();
  feedback.clear();
}

// Numbers come from a counter that only rises. A deleted number therefore never matches a newer
// hot spot, and DeleteHotSpotR can tell a second delete from a first.
int64_t ToolState::AddHotSpot() {
  int64_t id = fNextHotSpot++;
  hotSpots.insert(id);
  return id;
}

bool ToolState::DeleteHotSpot(int64_t id) { return hotSpots.erase(id) != 0; }

// The module current at registration is kept with the call-back, because another one may be
// current when the drawing runs. A null fn is not stored and gets 0.
int32_t ToolState::AddDrawCallback(YDDrawCallback fn, void* env) {
  if (!fn) return 0;
  const int32_t handle = fNextDrawCallback++;
  fDrawCallbacks[handle] = DrawCallback{fn, env, fHost.CurrentModule()};
  return handle;
}

bool ToolState::RemoveDrawCallback(int32_t handle) { return fDrawCallbacks.erase(handle) != 0; }

void ToolState::RunDrawCallbacks() {
  auto callbacks = fDrawCallbacks;  // a call-back may unregister itself
  for (auto& [handle, cb] : callbacks) {
    // The loop walks a copy, so the live table is asked again: a call-back that an earlier one
    // removed is skipped, since its env may be gone. One added during the loop waits for the next
    // run.
    if (!fDrawCallbacks.count(handle)) continue;
    ModuleScope scope(fHost, cb.module);
    // A call-back registered while no module was current gets the host's own block.
    cb.fn(cb.module ? &cb.module->block : fHost.HostBlock(), cb.env);
  }
}

void ToolState::Dump(std::ostream& out) const {
  out << "tool: " << points.size() << " points";
  for (const auto& p : points) out << " (" << p.x << "," << p.y << "," << p.z << ")";
  if (hasCurrent) out << "; current (" << current.x << "," << current.y << "," << current.z << ")";
  out << "\n";
  for (const auto& [field, f] : dataBar)
    out << "  data bar " << field << " kind " << f.kind << " \"" << ToUtf8(f.label) << "\" = \"" << ToUtf8(f.value)
        << "\"\n";
  for (const auto& [selector, value] : status) out << "  status " << selector << " = " << value << "\n";
  for (const auto& [key, value] : properties)
    out << "  tool " << key.first << " property " << key.second << " = " << value << "\n";
  for (const auto& f : feedback) {
    out << "  draw " << f.op;
    for (const auto& p : f.points) out << " (" << p.x << "," << p.y << "," << p.z << ")";
    for (double v : f.values) out << " " << v;
    if (f.object) out << " object";
    // Only these two operations set the flag, so the others print no on or off.
    if (f.op == "object" || f.op == "flag216") out << (f.flag ? " on" : " off");
    out << "\n";
  }
}

namespace {

using namespace YDFC::Routines::Info;

// The routines are plain functions with no host argument, so each finds the state through the
// current host, which must be set while they run.
ToolState& Tool() { return ToolState::Of(*Host::Current()); }
WorldPt3 Flat(const WorldPt& p) { return WorldPt3{p.x, p.y, 0}; }

// Adds one feedback entry and returns it, so that callers can fill in the flag or object. Use the
// reference at once, before another draw or a Reset changes the list. The mode is program number
// 250 as it stands at this moment; a later change does not touch entries already made.
UIFeedback& Draw(const char* op, std::vector<WorldPt3> points = {}, std::vector<double> values = {}) {
  auto& list = Tool().feedback;
  list.emplace_back();
  list.back().op = op;
  list.back().points = std::move(points);
  list.back().values = std::move(values);
  list.back().mode = int16_t(ProgramNumber(250));
  return list.back();
}

int32_t GetToolPointCountR() { return int32_t(Tool().points.size()); }
bool ClearToolPointsR() {
  Tool().ClearPoints();
  return true;
}
// Before a tool makes itself current again after refusing its points: the
// stand-in drops the points clicked so far, as a restart does.
bool Routine629R() {
  Tool().ClearPoints();
  return true;
}
// The index counts from 0: with three points, 0 to 2 answer true and 3 answers false, leaving pt
// as it was. A null pt still gets true for a valid index.
bool GetToolPointR(int32_t index, WorldPt* pt) {
  auto& t = Tool();
  if (index < 0 || size_t(index) >= t.points.size()) return false;
  // WorldPt takes y first and WorldPt3 takes x first, hence the swapped order; z is dropped.
  if (pt) *pt = WorldPt{t.points[size_t(index)].y, t.points[size_t(index)].x};
  return true;
}
bool GetToolPoint3DR(int32_t index, WorldPt3* pt, bool) {
  auto& t = Tool();
  if (index < 0 || size_t(index) >= t.points.size()) return false;
  if (pt) *pt = t.points[size_t(index)];
  return true;
}
bool GetToolCurrentPointR(WorldPt* pt) {
  auto& t = Tool();
  if (!t.hasCurrent) return false;
  if (pt) *pt = WorldPt{t.current.y, t.current.x};
  return true;
}
bool GetToolCurrentPoint3DR(WorldPt3* pt, bool) {
  auto& t = Tool();
  if (!t.hasCurrent) return false;
  if (pt) *pt = t.current;
  return true;
}
// Asks for a point to place at: the current point, when there is one.
// Routine 45: the point of the click being handled (the tool's latest
// point, else the cursor); the second answer is not filled.
void AskPointR(WorldPt* pt, void*) {
  // The clicked point goes before the cursor: after a click at x 10 and a move to x 20 this gives
  // 10, while GetToolCurrentPointR gives 20. With neither point, pt keeps its old value.
  auto& t = Tool();
  if (!pt) return;
  if (!t.points.empty())
    *pt = WorldPt{t.points.back().y, t.points.back().x};
  else if (t.hasCurrent)
    *pt = WorldPt{t.current.y, t.current.x};
}

// The argument-less call tools and dumps make before they work.
void PrepareR() {}

// The selector is a template argument because a plain function pointer carries no data; each
// selector gets its own function.
template <int32_t Selector>
int32_t StatusR() {
  auto& s = Tool().status;
  // Looks the value up with find, since indexing would add an entry that Dump then prints. A
  // status never set reads as 0.
  auto it = s.find(Selector);
  return it == s.end() ? 0 : it->second;
}

template <int32_t Selector>
void DrawOpR() {
  Draw(Selector == 650 ? "op650" : Selector == 651 ? "op651" : "op652");
}
void DrawPointValuesR(const WorldPt& pt, double v1, double v2) {
  Draw("point129", {Flat(pt)}, {v1, v2});
}
void DrawRect187R(const WorldRect& r) { Draw("rect187", {}, {r.top, r.left, r.bottom, r.right}); }
void DrawRect44R(const WorldRect& r) { Draw("rect44", {}, {r.top, r.left, r.bottom, r.right}); }
void DrawFlagR(bool flag) { Draw("flag216").flag = flag; }
void DrawLineR(const WorldPt& p1, const WorldPt& p2) { Draw("line", {Flat(p1), Flat(p2)}); }
void DrawLine3DR(const WorldPt3& p1, const WorldPt3& p2, bool) { Draw("line3d", {p1, p2}); }
// A null object passes and is recorded without one; a handle the document does not know is
// reported and leaves no feedback entry.
void DrawObjectR(KDObjectHandle obj, bool withSelection) {
  if (obj && !Host::Current()->Doc().IsValid(obj)) {
    Host::Current()->Violation("feedback drawing of an invalid object handle");
    return;
  }
  UIFeedback& f = Draw("object");
  f.object = obj;
  f.flag = withSelection;
}

// Recorded as the same "object" operation with the flag off, so a dump does not tell it from
// DrawObject without selection.
void DrawHostFeedbackR(KDObjectHandle obj) { DrawObjectR(obj, false); }

void DeleteHotSpotR(int64_t id) {
  // Tools zero the IDs they gave back; 0 is no hot spot.
  if (id != 0 && !Tool().DeleteHotSpot(id)) Host::Current()->Violation("hot spot " + std::to_string(id) + " deleted twice or never added");
}

// Routines 865 and 866: a tool's own drawing registered with its
// environment (the handle is the call-back's number, never null) and
// released again.
void* RegisterDrawCallbackR(YDDrawCallback fn, void* env) {
  // The number itself travels as the pointer value; it points at nothing and must not be
  // dereferenced.
  return reinterpret_cast<void*>(intptr_t(Tool().AddDrawCallback(fn, env)));
}
void UnregisterDrawCallbackR(void* handle) {
  const intptr_t number = reinterpret_cast<intptr_t>(handle);
  // The range is tested before the narrowing cast. Otherwise a 64-bit value such as 4294967297
  // would shrink to 1 and release somebody else's call-back.
  if (number <= 0 || number > INT32_MAX || !Tool().RemoveDrawCallback(int32_t(number)))
    Host::Current()->Violation("draw call-back handle released twice or unknown");
}

// Shares one table with SetToolPropertyCharR, so for the same tool and property the later call of
// either replaces the value.
bool SetToolPropertyR(int32_t tool, int32_t property, bool value) {
  Tool().properties[{tool, property}] = value ? 1 : 0;
  return true;
}
bool SetToolPropertyCharR(int32_t tool, int32_t property, char value) {
  Tool().properties[{tool, property}] = value;
  return true;
}

void InstallToolState(Host& host) {
  RoutineTable& r = host.Routines();
  r.Set<YDFC::Routines::Info::GetToolPointCount>(&GetToolPointCountR);
  r.Set<ClearToolPoints>(&ClearToolPointsR);
  r.Set<Routine629>(&Routine629R);
  r.Set<YDFC::Routines::Info::GetToolPoint>(&GetToolPointR);
  r.Set<YDFC::Routines::Info::GetToolPoint3D>(&GetToolPoint3DR);
  r.Set<GetToolCurrentPoint>(&GetToolCurrentPointR);
  r.Set<GetToolCurrentPoint3D>(&GetToolCurrentPoint3DR);
  r.Set<Routine45>(&AskPointR);
  r.Set<Routine209>(&PrepareR);
  r.Set<Routine644>(&StatusR<644>);
  r.Set<Routine645>(&StatusR<645>);
  r.Set<Routine647>(&StatusR<647>);
  r.Set<Routine648>(&StatusR<648>);
  r.Set<Routine649>(&StatusR<649>);
  r.Set<Routine650>(&DrawOpR<650>);
  r.Set<Routine651>(&DrawOpR<651>);
  r.Set<Routine652>(&DrawOpR<652>);
  r.Set<Routine129>(&DrawPointValuesR);
  r.Set<Routine187>(&DrawRect187R);
  r.Set<Routine44>(&DrawRect44R);
  r.Set<Routine216>(&DrawFlagR);
  r.Set<DrawLine>(&DrawLineR);
  r.Set<YDFC::Routines::Info::DrawLine3D>(&DrawLine3DR);
  r.Set<DrawObject>(&DrawObjectR);
  r.Set<DrawHostFeedback>(&DrawHostFeedbackR);
  r.Set<DeleteHotSpot>(&DeleteHotSpotR);
  r.Set<Routine865>(&RegisterDrawCallbackR);
  r.Set<Routine866>(&UnregisterDrawCallbackR);
  r.Set<SetToolProperty>(&SetToolPropertyR);
  r.Set<SetToolPropertyChar>(&SetToolPropertyCharR);
}

HostPart partToolState("tool state", &InstallToolState);

}  // namespace
}  // namespace ydhost
