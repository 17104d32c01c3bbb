// The custom data bars of tools: creation, the shown bar, the fields a module
// reads and writes by index, and the host variables through which a tool
// locks the coordinates typed into a field. `ydhost run` prints them with
// "custombars".
#include "ydhost/CustomBars.h"

#include <sstream>

#include "CustomBarItem.h"
#include "ISDK.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Resources.h"
#include "ydhost/UIToolState.h"
#include "ydhost/Session.h"

namespace ydhost {

CustomBarState& CustomBars(Host& host) { return PartStateOf<CustomBarState>(host, "extensions.custombars"); }

namespace {

using namespace YDFC::SDKOps;

constexpr int16_t kLockVariables[] = {6812, 6813, 435, 437};

CustomBarRecord* Find(Host& host, int64_t id, const char* what) {
  auto& bars = CustomBars(host).bars;
  auto it = bars.find(id);
  if (it != bars.end()) return &it->second;
  host.Violation(std::string(what) + " of custom bar " + std::to_string(id) + ", which the host does not have");
  return nullptr;
}

CustomBarField* FindField(Host& host, int64_t id, uint16_t index, const char* what) {
  CustomBarRecord* bar = Find(host, id, what);
  if (!bar) return nullptr;
  if (index < bar->fields.size()) return &bar->fields[index];
  host.Violation(std::string(what) + ": custom bar " + std::to_string(id) + " has no field " + std::to_string(index));
  return nullptr;
}

void InstallCustomBars(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<CreateCustomBar>([&host](uint32_t count, int64_t* id, void*) -> int32_t {
    CustomBarState& state = CustomBars(host);
    if (!id || state.refuseCreation) return 0;
    *id = state.nextID++;
    CustomBarRecord& bar = state.bars[*id];
    bar.owner = host.CurrentModule() ? host.CurrentModule()->name : std::string();
    bar.fields.resize(count);
    return 1;
  });
  sdk.On<GetCustomBarItem>([&host](int64_t id, uint16_t index, SCustomBarItem& item) {
    CustomBarField* f = FindField(host, id, index, "ISDK::GetCustomBarItem");
    if (!f) return false;
    SetText(item.label, f->label);
    SetText(item.value, f->value);
    item.enabled = f->enabled;
    item.locked = f->locked;
    return true;
  });
  sdk.On<SetCustomBarItem>([&host](int64_t id, uint16_t index, const SCustomBarItem* item) {
    // A field description handed to bar 0 goes to the bar on show, as a
    // value does.
    if (id == 0) id = CustomBars(host).active;
    CustomBarField* f = item ? FindField(host, id, index, "ISDK::SetCustomBarItem") : nullptr;
    if (!f) return false;
    f->label = Text(item->label);
    f->value = Text(item->value);
    f->enabled = item->enabled;
    f->locked = item->locked;
    return true;
  });
  sdk.On<SetCustomBarItemNumber>([&host](int64_t id, uint16_t index, const double* value) {
    // A value handed to bar 0 goes to the bar on show.
    if (id == 0) id = CustomBars(host).active;
    if (CustomBarField* f = value ? FindField(host, id, index, "ISDK::SetCustomBarItemNumber") : nullptr)
      f->number = *value;
  });
  sdk.On<SetCustomBarItemNumberAlt>([&host](int64_t id, uint16_t index, const double* value) {
    if (CustomBarField* f = value ? FindField(host, id, index, "ISDK::SetCustomBarItemNumberAlt") : nullptr)
      f->numberAlt = *value;
  });
  sdk.On<ActivateCustomBar>([&host](int64_t id) {
    if (id != 0 && !Find(host, id, "ISDK::ActivateCustomBar")) return;
    CustomBars(host).active = id;
  });
  sdk.On<DeleteCustomBar>([&host](int64_t id) {
    CustomBarState& state = CustomBars(host);
    if (!Find(host, id, "ISDK::DeleteCustomBar")) return;
    state.bars.erase(id);
    if (state.active == id) state.active = 0;
  });

  // Hot spots: the tool state hands out the ids; the details are kept here.
  SDKHandlers::Handler<AddHotSpot> add;
  if (const auto* previous = sdk.Get<AddHotSpot>()) add = *previous;
  sdk.On<AddHotSpot>([add, &host](int16_t kind, const WorldPt3* at, const TXString& cursor, const TXString& tip,
                                  int32_t value) -> int64_t {
    int64_t id = add ? add(kind, at, cursor, tip, value) : 0;
    if (id != 0)
      CustomBars(host).hotSpots[id] =
          HotSpotRecord{kind, at ? at->x : 0, at ? at->y : 0, at ? at->z : 0, Text(cursor), Text(tip), value};
    return id;
  });
  sdk.On<RemoveHotSpot>([&host](int64_t id) {
    CustomBars(host).hotSpots.erase(id);
    if (!ToolState::Of(host).DeleteHotSpot(id))
      host.Violation("ISDK::RemoveHotSpot of hot spot " + std::to_string(id) + ", which the host does not have");
  });

  // The lock variables hold a real while set; a null value clears them.
  SDKHandlers::Handler<SetHostVariable> before;
  if (const auto* previous = sdk.Get<SetHostVariable>()) before = *previous;
  sdk.On<SetHostVariable>([before, &host](short number, const void* value) {
    for (int16_t lock : kLockVariables)
      if (number == lock) {
        auto& locks = CustomBars(host).locks;
        if (value)
          locks[lock] = *static_cast<const double*>(value);
        else
          locks.erase(lock);
        return true;
      }
    return before ? before(number, value) : false;
  });
}

// After the parts whose host variables it keeps answering.
HostPart partCustomBars("custom bars", &InstallCustomBars, 3);

// custombars: the bars the modules made, the one shown, the locks.
int CmdCustomBars(Session& s, const std::vector<std::string>&) {
  CustomBarState& state = CustomBars(s.host);
  s.out << "custom bars: " << state.bars.size() << ", shown " << state.active << "\n";
  for (const auto& [id, bar] : state.bars) {
    s.out << "  bar " << id << " of " << bar.owner << "\n";
    for (size_t i = 0; i < bar.fields.size(); ++i) {
      const CustomBarField& f = bar.fields[i];
      s.out << "    " << i << " " << ToUtf8(f.label) << " = " << ToUtf8(f.value) << (f.locked ? " (locked)" : "")
            << "\n";
    }
  }
  for (const auto& [id, spot] : state.hotSpots)
    s.out << "  hot spot " << id << " kind " << spot.kind << " at " << spot.x << "," << spot.y << " " << ToUtf8(spot.tip)
          << "\n";
  for (const auto& [number, value] : state.locks) s.out << "  lock " << number << " = " << value << "\n";
  return 0;
}

SessionCommand customBarsCmd("custombars", "custombars", &CmdCustomBars);

}  // namespace
}  // namespace ydhost
