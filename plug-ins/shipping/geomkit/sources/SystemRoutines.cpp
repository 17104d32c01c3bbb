// The routines that hand one request to the host or the operating system,
// the object finders and the progress dialog.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "GeomkitRoutines.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "IPythonEngine.h"
#include "IScriptEngines.h"
#include "IParametricChoiceService.h"
#include "Measures.h"
#include "IProgressServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Platform.h"
#include "SystemRoutines.h"
#include "Win32Rpc.h"
#include "ydfc/math/YDPoint3D.h"

namespace Geomkit {

using YDFC::ExtensionSupport::PluginLibraryValueRecord;

namespace {

PluginLibraryValueRecord* Records(YDPluginLibraryArgTable& t) {
  return static_cast<PluginLibraryValueRecord*>(t.GetData());
}

// By name through the host interface, by index through the host routine.
bool ToolRequest(int16_t selector, void* in) {
  uint8_t out = 0;
  const bool ok = gSDK && gSDK->HostRequest(selector, in, &out);
  return ok && out != 0;
}
bool ToolRequestByIndex(int16_t action, void* in) {
  uint8_t out = 0;
  const bool ok = JD_HostRequest(gHostCallBack, action, in, &out);
  return ok && out != 0;
}

}  // namespace

void SetToolByName(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  TXString name = t.GetArgument(0).GetString();
  t.GetResult().SetBool(ToolRequest(2500, &name));
}
void CallToolByName(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  TXString name = t.GetArgument(0).GetString();
  t.GetResult().SetBool(ToolRequest(2501, &name));
}
void SetToolByIndex(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  t.GetResult().SetBool(ToolRequestByIndex(2502, &Records(t)[0].value));
}
void CallToolByIndex(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  t.GetResult().SetBool(ToolRequestByIndex(2503, &Records(t)[0].value));
}

// The length between segments i1 and i2 (counted from 1) of a closed copy
// with every vertex shown; an i2 below 1 or below i1 runs to the end of the
// outline. An i1 of 0 or less names no segment and measures nothing, as the
// routine answers for it; handed on as the range (0, 0), the length between
// vertices would read its end of 0 as the vertex count and measure the whole
// outline.
void CalcPolySegLen(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  t.GetResult().SetReal(0);
  KDObjectHandle h = t.GetArgument(0).GetHandle();
  const int16_t i1 = t.GetArgument(1).GetShort(), i2 = t.GetArgument(2).GetShort();
  if (!h || !gSDK || i1 <= 0) return;
  const int16_t from = int16_t(i1 - 1), to = i2 < 1 || i2 < i1 ? int16_t(0) : int16_t(i2 - 1);
  KDObjectHandle copy = gSDK->DuplicateObject(h);
  if (!copy) return;
  const int16_t count = gSDK->GetVertexCount(copy);
  for (int16_t i = 0; i < count; ++i) gSDK->SetVertexVisible(copy, i, true);
  gSDK->SetPolyClosed(copy, true);
  const double length = CalcPolyLength(copy, from, to);
  JD_DeleteObject(gHostCallBack, copy, false);
  t.GetResult().SetReal(MillimetresToDocument(length));
}

// The modeller's offset, recorded for undo and regenerated with the host's
// switch 174 on; the switch goes back to what it was.
void OffsetPolyN(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  t.GetResult().SetHandle(nullptr);
  KDObjectHandle h = t.GetArgument(0).GetHandle();
  if (!h || !gSDK) return;
  double upi = 0;
  double distance = Records(t)[1].value.real;
  if (gSDK->GetHostVariable(152, &upi)) distance = distance * 25.4 / upi;
  KDObjectHandle offset = gSDK->OffsetPolygonWithModeler(h, distance, t.GetArgument(2).GetBool());
  const bool saved = JD_Routine175(gHostCallBack);
  JD_Routine174(gHostCallBack, true);
  if (offset) {
    JD_SetObjectSelected(gHostCallBack, h, true);
    JD_RecordNewObjectForUndo(gHostCallBack, offset);
    JD_ResetObject(gHostCallBack, offset);
  }
  JD_Routine174(gHostCallBack, saved);
  t.GetResult().SetHandle(offset);
}

void GetObjectHiddenLine(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  KDObjectHandle h = t.GetArgument(0).GetHandle();
  t.GetResult().SetHandle(h && gSDK ? gSDK->CreateHiddenLineGeometry(h, Records(t)[1].value.real,
                                                                      t.GetArgument(2).GetBool())
                                    : nullptr);
}

// A name conflict of ImportResToCurFileN goes to the script function the
// caller named: the Python engine first, then the Yardscript engine. The
// function gets the name in record 0 (its var argument) and answers in
// record 11; the name and answer of the engine that ran it stand. A
// function neither engine can call keeps the name and answers 1.
int16_t ImportNameConflict(TXString& name, void* context) {
  int16_t answer = 1;
  auto ask = [&](auto& engine) {
    YDPluginLibraryArgTable block;
    block.GetArgument(0).SetString(name);
    block.GetResult().SetShort(0);
    if (engine->CallFunction(context, block.GetData()) != 0) return false;
    name = block.GetArgument(0).GetString();
    answer = block.GetResult().GetShort();
    return true;
  };
  bool answered = false;
  if (auto python = QueryHostInterface<Yardlow::Scripting::IPythonEngine>(IID_IPythonEngine)) answered = ask(python);
  if (!answered)
    if (auto yardscript = QueryHostInterface<Yardlow::IYardscriptEngine>(IID_IYardscriptEngine)) ask(yardscript);
  return answer;
}

void ImportResToCurFileN(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  const int32_t list = t.GetArgument(0).GetLong(), index = t.GetArgument(1).GetLong();
  void* callback = Records(t)[2].value.pointer;
  t.GetResult().SetHandle(gSDK ? gSDK->ImportResourceFromList(list, index, &ImportNameConflict, callback) : nullptr);
}

void DefineCustomObj(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  const TXString name = t.GetArgument(0).GetString();
  t.GetResult().SetHandle(JD_DefineCustomObject(gHostCallBack, name, uint8_t(t.GetArgument(1).GetShort())));
}

std::string UuidText(const GUID& id) {
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(id.Data1),
                unsigned(id.Data2), unsigned(id.Data3), id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3],
                id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
  return text;
}

void CreateUUID(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  GUID id{};
  UuidCreateSequential(&id);
  t.GetResult().SetString(TXString(UuidText(id).c_str()));
}

std::string HardwareAddressText(const std::vector<uint8_t>& address) {
  std::string text;
  char byte[4];
  for (size_t i = 0; i < address.size(); ++i) {
    std::snprintf(byte, sizeof byte, i + 1 < address.size() ? "%.2X-" : "%.2X\n", address[i]);
    text += byte;
  }
  return text.substr(0, 255);
}

// The list comes into a heap buffer of 704 bytes, or of the size the call
// asks for when that is too small; the buffer goes on every path.
void GetNetAdapterInfo(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  t.GetResult().SetBool(false);
  const int index = t.GetArgument(0).GetShort();
  uint32_t size = 704;
  auto* list = static_cast<Platform::AdapterInfoRecord*>(std::malloc(size));
  if (!list) return;
  uint32_t status = Platform::GetAdaptersInfo(list, &size);
  if (status == Platform::kErrorBufferOverflow) {
    std::free(list);
    list = static_cast<Platform::AdapterInfoRecord*>(std::malloc(size));
    if (!list) return;
    status = Platform::GetAdaptersInfo(list, &size);
  }
  const Platform::AdapterInfoRecord* chosen = nullptr;
  if (status == Platform::kNoError) {
    int position = 0;
    for (const Platform::AdapterInfoRecord* a = list; a && !chosen; a = a->next, ++position)
      if (position == index - 1) chosen = a;
  }
  if (chosen) {
    const std::vector<uint8_t> address(chosen->address, chosen->address + chosen->addressLength);
    t.GetArgument(1).SetString(TXString(HardwareAddressText(address).c_str()));
    t.GetResult().SetBool(true);
  }
  std::free(list);
}

void StringUnchanged(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  t.GetResult().SetString(t.GetArgument(0).GetString());
}

// --- object finders

struct FinderRoutines {
  static void Create(CGeomkitRoutines& set, YDPluginLibraryArgTable& t, bool in3D) {
    KDObjectHandle container = t.GetArgument(0).GetHandle();
    uint16_t objOptions = uint16_t(t.GetArgument(1).GetShort());
    int16_t travOptions = t.GetArgument(2).GetShort();
    if (objOptions > 3) objOptions = 0;
    if (travOptions > 1) travOptions = 1;
    const double x = DocumentToMillimetres(t.GetArgument(3).GetReal());
    const double y = DocumentToMillimetres(t.GetArgument(4).GetReal());
    const double z = in3D ? DocumentToMillimetres(t.GetArgument(5).GetReal()) : 0;
    const double radius = DocumentToMillimetres(t.GetArgument(in3D ? 6 : 5).GetReal());
    // A finder that cannot be had answers 0, which no finder ever gets.
    std::unique_ptr<YDFC::Tools::CFindObjectAtPoint> finder(new (std::nothrow) YDFC::Tools::CFindObjectAtPoint(container));
    if (!finder) {
      t.GetResult().SetLong(0);
      return;
    }
    int32_t id = set.fNextFinderID;
    while (set.fFinders.count(id)) ++id;
    set.fNextFinderID = id + 1;
    finder->Find(objOptions, travOptions, YDFC::Math::YDPoint3D(x, y, z), radius);
    set.fFinders[id] = std::move(finder);
    t.GetResult().SetLong(id);
  }
  static YDFC::Tools::CFindObjectAtPoint* Get(CGeomkitRoutines& set, YDPluginLibraryArgTable& t) {
    auto it = set.fFinders.find(t.GetArgument(0).GetLong());
    return it == set.fFinders.end() ? nullptr : it->second.get();
  }
  static void Delete(CGeomkitRoutines& set, YDPluginLibraryArgTable& t) { set.fFinders.erase(t.GetArgument(0).GetLong()); }
};

void FindObjAtPtCreate(CGeomkitRoutines& set, YDPluginLibraryArgTable& t) { FinderRoutines::Create(set, t, false); }
void FindObjAtPtCreate3D(CGeomkitRoutines& set, YDPluginLibraryArgTable& t) { FinderRoutines::Create(set, t, true); }
void FindObjAtPtGetCount(CGeomkitRoutines& set, YDPluginLibraryArgTable& t) {
  auto* f = FinderRoutines::Get(set, t);
  t.GetResult().SetShort(f ? int16_t(f->GetCount()) : 0);
}
void FindObjAtPtGetObj(CGeomkitRoutines& set, YDPluginLibraryArgTable& t) {
  auto* f = FinderRoutines::Get(set, t);
  const int16_t index = t.GetArgument(1).GetShort();
  t.GetResult().SetHandle(f && index >= 0 ? f->GetObject(size_t(index)) : nullptr);
}
void FindObjAtPtDelete(CGeomkitRoutines& set, YDPluginLibraryArgTable& t) { FinderRoutines::Delete(set, t); }

// --- progress

namespace {
// The installer's progress bar and the host utilities that show the script
// progress, as this module names the two services.
using IHostProgressBar = IInfoBarService;
constexpr const YDIID& IID_IHostProgressBar = IID_IInfoBarService;
using IHostUtilities = IParametricChoiceService;
constexpr const YDIID& IID_IHostUtilities = IID_IParametricChoiceService;
}  // namespace

void InstallProgress(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  IHostProgressBar* bar = nullptr;
  if (JD_YDQueryInterface(IID_IHostProgressBar, reinterpret_cast<void**>(&bar)) != 0 || !bar) return;
  const TXString status = t.GetArgument(0).GetString();
  switch (uint16_t(t.GetArgument(1).GetShort())) {
    case 65535:
      bar->Begin(status, 100);
      break;
    case 65534:
      bar->End();
      break;
    case 65533:
      bar->SetStatus(status, 0);
      break;
    case 65532:
      bar->SetStatus(status, 2);
      break;
    default:
      bar->Step(uint16_t(t.GetArgument(1).GetShort()), status);
      break;
  }
  bar->Release();
}

namespace {
// The host is told that a script's progress dialog is shown or gone; without
// the service the call is skipped.
void TellScriptProgressShown(bool shown) {
  IHostUtilities* utilities = nullptr;
  if (JD_YDQueryInterface(IID_IHostUtilities, reinterpret_cast<void**>(&utilities)) != 0 || !utilities)
    return;
  utilities->SetScriptProgressShown(shown);
  utilities->Release();
}
}  // namespace

void ProgressDlgOpen(CGeomkitRoutines& set, YDPluginLibraryArgTable& t) {
  set.GetProgress().Open(t.GetArgument(0).GetString(), t.GetArgument(1).GetBool());
  TellScriptProgressShown(true);
}
void ProgressDlgOpenDelay(CGeomkitRoutines& set, YDPluginLibraryArgTable& t) {
  set.GetProgress().OpenDelayed(t.GetArgument(0).GetString(), t.GetArgument(1).GetBool(), t.GetArgument(2).GetShort());
  TellScriptProgressShown(true);
}
void ProgressDlgClose(CGeomkitRoutines& set, YDPluginLibraryArgTable&) {
  set.GetProgress().Close();
  TellScriptProgressShown(false);
}
void ProgressDlgSetTopMsg(CGeomkitRoutines& set, YDPluginLibraryArgTable& t) {
  set.GetProgress().SetTopText(t.GetArgument(0).GetString());
}
void ProgressDlgSetBotMsg(CGeomkitRoutines& set, YDPluginLibraryArgTable& t) {
  set.GetProgress().SetBottomText(t.GetArgument(0).GetString());
}
void ProgressDlgSetMeter(CGeomkitRoutines& set, YDPluginLibraryArgTable& t) {
  set.GetProgress().SetText(t.GetArgument(0).GetString());
}
void ProgressDlgHasCancel(CGeomkitRoutines& set, YDPluginLibraryArgTable& t) {
  t.GetResult().SetBool(set.GetProgress().IsCancelled());
}
void ProgressDlgStart(CGeomkitRoutines& set, YDPluginLibraryArgTable& t) {
  set.GetProgress().BeginRange(t.GetArgument(0).GetReal(), t.GetArgument(1).GetLong());
}
void ProgressDlgEnd(CGeomkitRoutines& set, YDPluginLibraryArgTable&) { set.GetProgress().EndRange(); }
void ProgressDlgYield(CGeomkitRoutines& set, YDPluginLibraryArgTable& t) {
  set.GetProgress().Increment(t.GetArgument(0).GetLong());
}

}  // namespace Geomkit
