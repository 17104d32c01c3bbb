// The numbered program variables of the document (see ProgramVariables.h):
// the host-variable channel for them is chained in front of the handlers of
// the earlier parts, which keep answering every other number.
#include "services/ProgramVariables.h"

#include <cstring>
#include <string>
#include <map>

#include "document/Routines.h"
#include "ydhost/Resources.h"
#include "text/HostText.h"
#include "ISDK.h"

namespace ydhost {
namespace {

using routines::Doc;
using K = VariableKind;

// Primary unit 152..194, secondary unit 202..227; 406 and 9871 are the
// host's (a mode it is told about, and the flag KX code raises around its
// writes).
constexpr ProgramVariable kVariables[] = {
    {56, K::Int16, 8, nullptr, 2},            // segments of the conversions of round objects
    {58, K::Byte, 0, nullptr, 1},             // text style of new texts, also preference 58
    {82, K::Int16, 1, nullptr, 2},            // justification of new texts (16 bits, as the KX writer sets it)
    {92, K::Bool, 0, nullptr, 1},             // plan rotation in force, also preference 92
    {93, K::Real, 0, nullptr, 8},             // plan rotation angle in degrees, also preference 93
    {100, K::Text, 0, u"Arial", 0},           // font of new texts
    {83, K::Int16, 1, nullptr, 2},            // vertical alignment of new texts (16 bits)
    {57, K::Real, 12 * 25.4 / 72, nullptr, 8}, // size of new texts, also preference 57 (12 points)
    {84, K::Int16, 1, nullptr, 2},            // line spacing kind of new texts (0: the custom spacing 85)
    {85, K::Real, 1.0, nullptr, 8},           // custom line spacing of new texts
    {50, K::Int16, 1, nullptr, 2},            // line weights shown in 1 millimetres, 2 mils, 3 points
    {120, K::Int16, 1, nullptr, 2},           // angle precision: 1 degrees, 2 minutes, 3 and 4 seconds, 5+ decimals of seconds
    {130, K::Byte, 0, nullptr, 1},            // resource lists show their imports, also preference 130
    {152, K::Real, 25.4, nullptr, 8},         // length units per inch
    {154, K::Text, 0, u"mm", 0},              // length unit mark
    {162, K::Int32, 2, nullptr, 2},           // first length precision
    {163, K::Bool, 0, nullptr, 1},            // unit mark shown
    {164, K::Bool, 1, nullptr, 1},            // leading zero shown
    {165, K::Bool, 1, nullptr, 1},            // trailing zeros shown
    {168, K::Bool, 0, nullptr, 1},
    {169, K::Int32, 2, nullptr, 2},           // length precision
    {171, K::Int32, 2, nullptr, 4},
    {172, K::Int32, 2, nullptr, 4},
    {173, K::Bool, 0, nullptr, 1},
    {174, K::Int16, 0, nullptr, 2},           // angle unit: 0 degrees
    {176, K::Real, 645.16, nullptr, 8},       // area units per square inch
    {178, K::Text, 0, u"mm\u00B2", 0},        // area unit mark
    {179, K::Int32, 2, nullptr, 4},           // area precision
    {180, K::Real, 16387.064, nullptr, 8},    // volume units per cubic inch
    {182, K::Text, 0, u"mm\u00B3", 0},        // volume unit mark
    {183, K::Int32, 2, nullptr, 4},           // volume precision
    {188, K::Int32, 0, nullptr, 4},
    {189, K::Int32, 0, nullptr, 4},
    {191, K::Bool, 0, nullptr, 1},
    {193, K::Int32, 2, nullptr, 4},
    {194, K::Int32, 2, nullptr, 4},
    {202, K::Real, 1.0, nullptr, 8},          // secondary unit: inches
    {204, K::Text, 0, u"\"", 0},
    {212, K::Int32, 2, nullptr, 4},
    {213, K::Bool, 0, nullptr, 1},
    {214, K::Bool, 1, nullptr, 1},
    {215, K::Bool, 1, nullptr, 1},
    {218, K::Bool, 0, nullptr, 1},
    {219, K::Int32, 2, nullptr, 4},
    {221, K::Int32, 0, nullptr, 4},
    {222, K::Int32, 0, nullptr, 4},
    {223, K::Bool, 0, nullptr, 1},
    {227, K::Bool, 0, nullptr, 1},
    {250, K::Int32, 0, nullptr, 2},           // feedback drawing mode, also preference 250
    {258, K::Byte, 0, nullptr, 1},            // a colour index KX code hands the host
    // The tools hand a 16-bit value; the KX presets a 64-bit one, whose low
    // two bytes are read.
    {406, K::Int16, 0, nullptr, 2},
    {590, K::Int16, 0, nullptr, 2},           // raised by a plug-in object's object-info set-up
    {6705, K::Text, 0, u"", 0},             // GeoRef XML of the objects last copied
    {6770, K::Bool, 0, nullptr, 1},           // raised by a tool once its mode bar is set up
    {9871, K::Bool, 0, nullptr, 1},
    {9875, K::Bool, 0, nullptr, 1},           // raised while a tool ends the undo event of an annotation it placed
};

int64_t ReadInteger(const std::vector<uint8_t>& bytes) {
  int64_t v = 0;
  if (bytes.empty() || bytes.size() > 8) return 0;
  std::memcpy(&v, bytes.data(), bytes.size());
  int shift = int(64 - 8 * bytes.size());  // sign-extend the stored width
  return shift > 0 ? (v << shift) >> shift : v;
}

}  // namespace

const ProgramVariable* FindProgramVariable(int16_t number) {
  for (const ProgramVariable& v : kVariables)
    if (v.number == number) return &v;
  return nullptr;
}

double ProgramNumber(int16_t number) {
  const ProgramVariable* v = FindProgramVariable(number);
  if (!v || v->kind == K::Text) return 0;
  const auto& prefs = Doc().State().preferences;
  auto it = prefs.find(number);
  if (it == prefs.end()) return v->number0;
  if (v->kind == K::Real) {
    double d = v->number0;
    if (it->second.size() == sizeof(double)) std::memcpy(&d, it->second.data(), sizeof(double));
    return d;
  }
  return double(ReadInteger(it->second));
}

bool ProgramFlag(int16_t number) { return ProgramNumber(number) != 0; }

std::u16string ProgramText(int16_t number) {
  const ProgramVariable* v = FindProgramVariable(number);
  if (!v || v->kind != K::Text) return {};
  const auto& texts = Doc().State().textVariables;
  auto it = texts.find(number);
  return it != texts.end() ? it->second : std::u16string(v->text0);
}

void SetProgramNumber(int16_t number, double value) {
  const ProgramVariable* v = FindProgramVariable(number);
  if (!v || v->kind == K::Text) return;
  std::vector<uint8_t> bytes(v->storedWidth);
  if (v->kind == K::Real) {
    std::memcpy(bytes.data(), &value, sizeof(double));
  } else {
    int64_t i = v->kind == K::Bool ? (value != 0) : int64_t(value);
    std::memcpy(bytes.data(), &i, bytes.size());  // the low bytes
  }
  Doc().ChangeState().preferences[number] = bytes;
}

void SetProgramText(int16_t number, const std::u16string& text) {
  const ProgramVariable* v = FindProgramVariable(number);
  if (v && v->kind == K::Text) Doc().ChangeState().textVariables[number] = text;
}

namespace {

bool Write(const ProgramVariable& v, const void* value) {
  switch (v.kind) {
    case K::Bool: SetProgramNumber(v.number, *static_cast<const uint8_t*>(value)); break;
    case K::Byte: SetProgramNumber(v.number, *static_cast<const uint8_t*>(value)); break;
    // A number kept in two bytes is read as two: callers hand a 16-bit value.
    case K::Int32:
      SetProgramNumber(v.number, v.storedWidth == 2 ? *static_cast<const int16_t*>(value)
                                                    : *static_cast<const int32_t*>(value));
      break;
    case K::Int16: SetProgramNumber(v.number, *static_cast<const int16_t*>(value)); break;
    case K::Int64: SetProgramNumber(v.number, double(*static_cast<const int64_t*>(value))); break;
    case K::Real: SetProgramNumber(v.number, *static_cast<const double*>(value)); break;
    case K::Text: SetProgramText(v.number, Text(*static_cast<const TXString*>(value))); break;
  }
  return true;
}

bool Read(const ProgramVariable& v, void* value) {
  double n = ProgramNumber(v.number);
  switch (v.kind) {
    case K::Bool: *static_cast<uint8_t*>(value) = n != 0; break;
    case K::Byte: *static_cast<uint8_t*>(value) = uint8_t(int64_t(n)); break;
    case K::Int32: *static_cast<int32_t*>(value) = int32_t(n); break;
    // Two bytes only: these numbers are read into 16-bit buffers.
    case K::Int16: *static_cast<int16_t*>(value) = int16_t(n); break;
    case K::Int64: *static_cast<int64_t*>(value) = int64_t(n); break;
    case K::Real: *static_cast<double*>(value) = n; break;
    case K::Text: SetText(*static_cast<TXString*>(value), ProgramText(v.number)); break;
  }
  return true;
}

void InstallProgramVariables(Host& host) {
  SDKHandlers& sdk = host.SDK();
  SDKHandlers::Handler<YDFC::SDKOps::SetHostVariable> setBefore;
  if (const auto* previous = sdk.Get<YDFC::SDKOps::SetHostVariable>()) setBefore = *previous;
  sdk.On<YDFC::SDKOps::SetHostVariable>([setBefore](short number, const void* value) {
    const ProgramVariable* v = FindProgramVariable(number);
    if (v) return value && Write(*v, value);
    return setBefore ? setBefore(number, value) : false;
  });
  SDKHandlers::Handler<YDFC::SDKOps::GetHostVariable> getBefore;
  if (const auto* previous = sdk.Get<YDFC::SDKOps::GetHostVariable>()) getBefore = *previous;
  sdk.On<YDFC::SDKOps::GetHostVariable>([getBefore](int16_t number, void* value) {
    const ProgramVariable* v = FindProgramVariable(number);
    if (v) return value && Read(*v, value);
    return getBefore ? getBefore(number, value) : false;
  });
}

// After the parts whose host variables it passes on.
HostPart partProgramVariables("program variables", &InstallProgramVariables, 2);

// Tokens of the host's state: the active layer and class and the view, as
// they were when the token was taken. A token is handed back once; one the
// host did not hand out changes nothing.
struct SavedHostState {
  ObjectId layer = 0;
  int32_t activeClass = 1;
  WorldRect view{};
};
struct HostStateTokens {
  std::map<uintptr_t, SavedHostState> saved;
  uintptr_t next = 1;
};
HostStateTokens& TokensOf(Host& host) { return PartStateOf<HostStateTokens>(host, "services.host state tokens"); }

void InstallHostStateTokens(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::SaveHostState>([&host]() -> void* {
    HostStateTokens& tokens = TokensOf(host);
    const DocState& state = host.Doc().State();
    const uintptr_t token = tokens.next++;
    tokens.saved[token] = SavedHostState{state.activeLayer, state.activeClass, state.viewRect};
    host.Record("service", "save host state");
    return reinterpret_cast<void*>(token);
  });
  sdk.On<YDFC::SDKOps::RestoreHostState>([&host](void* token) {
    HostStateTokens& tokens = TokensOf(host);
    auto it = tokens.saved.find(reinterpret_cast<uintptr_t>(token));
    if (it == tokens.saved.end()) return;
    DocState& state = host.Doc().ChangeState();
    if (host.Doc().Find(it->second.layer)) state.activeLayer = it->second.layer;
    state.activeClass = it->second.activeClass;
    state.viewRect = it->second.view;
    host.Record("service", "restore host state");
    tokens.saved.erase(it);
  });
}
HostPart partHostStateTokens("host state tokens", &InstallHostStateTokens);

}  // namespace
}  // namespace ydhost
