// The document's defaults for new resource fills: for hatches, images,
// gradients and tiles the fill value, and for images and gradients how the
// fill is placed. They are preferences of the document, written through the
// host-variable channel as well (switches arrive there as 32-bit longs,
// lengths and angles as reals) and kept in one store, so a default written
// either way reads back both ways.
#include <cstring>
#include <vector>

#include "document/Routines.h"
#include "ISDK.h"

namespace ydhost {
namespace {

using routines::Doc;

enum class Kind : uint8_t { Int32, Real, Short, Switch };
struct Default {
  int16_t number;
  Kind kind;
};
constexpr Default kDefaults[] = {
    {508, Kind::Int32}, {512, Kind::Real},  {513, Kind::Switch}, {515, Kind::Short},  {516, Kind::Switch},  // gradient
    {517, Kind::Switch}, {518, Kind::Int32}, {521, Kind::Real},  {522, Kind::Real},   {523, Kind::Real},
    {524, Kind::Switch}, {526, Kind::Switch}, {527, Kind::Switch},                                        // image
    {530, Kind::Int32},                                                                                 // hatch
    {1065, Kind::Int32},                                                                                // tile
};

const Default* Find(int16_t number) {
  for (const Default& d : kDefaults)
    if (d.number == number) return &d;
  return nullptr;
}
size_t Width(Kind k) {
  switch (k) {
    case Kind::Int32: return 4;
    case Kind::Real: return 8;
    case Kind::Short: return 2;
    default: return 1;
  }
}
std::vector<uint8_t> Stored(const Default& d) {
  const auto& prefs = Doc().State().preferences;
  auto it = prefs.find(d.number);
  std::vector<uint8_t> bytes(Width(d.kind), 0);
  if (it != prefs.end() && it->second.size() == bytes.size()) bytes = it->second;
  return bytes;
}
void Store(const Default& d, const void* value, bool fromHostVariable) {
  std::vector<uint8_t> bytes(Width(d.kind), 0);
  if (d.kind == Kind::Switch && fromHostVariable) {
    int32_t v = 0;
    std::memcpy(&v, value, sizeof v);
    bytes[0] = v != 0;
  } else {
    std::memcpy(bytes.data(), value, bytes.size());
  }
  Doc().ChangeState().preferences[d.number] = bytes;
}

using GetFn = YDFC::Routines::Info::GetPreference::Fn;
using SetFn = YDFC::Routines::Info::SetPreference::Fn;
GetFn gGetBefore = nullptr;
SetFn gSetBefore = nullptr;

bool GetFillDefault(int16_t number, void* value, bool extra) {
  if (const Default* d = Find(number)) {
    if (!value) return false;
    const std::vector<uint8_t> bytes = Stored(*d);
    std::memcpy(value, bytes.data(), bytes.size());
    return true;
  }
  return gGetBefore ? gGetBefore(number, value, extra) : false;
}
bool SetFillDefault(int16_t number, const void* value, bool extra) {
  if (const Default* d = Find(number)) {
    if (!value) return false;
    Store(*d, value, false);
    return true;
  }
  return gSetBefore ? gSetBefore(number, value, extra) : false;
}

void InstallFillDefaults(Host& host) {
  gGetBefore = host.Routines().Get<YDFC::Routines::Info::GetPreference>();
  gSetBefore = host.Routines().Get<YDFC::Routines::Info::SetPreference>();
  YD_ROUTINE_SET(host, GetPreference, GetFillDefault);
  YD_ROUTINE_SET(host, SetPreference, SetFillDefault);
  SDKHandlers& sdk = host.SDK();
  SDKHandlers::Handler<YDFC::SDKOps::SetHostVariable> setBefore;
  if (const auto* previous = sdk.Get<YDFC::SDKOps::SetHostVariable>()) setBefore = *previous;
  sdk.On<YDFC::SDKOps::SetHostVariable>([setBefore](short number, const void* value) {
    if (const Default* d = Find(number)) {
      if (!value) return false;
      Store(*d, value, true);
      return true;
    }
    return setBefore ? setBefore(number, value) : false;
  });
}

// After the document attributes and the program variables it passes on to.
HostPart partFillDefaults("fill defaults", &InstallFillDefaults, 3);

}  // namespace
}  // namespace ydhost
