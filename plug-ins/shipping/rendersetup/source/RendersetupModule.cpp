// The rendersetup plug-in: twelve script functions over the document's
// rendering preference blocks, chosen by their names.
#include <cstring>
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Rendersetup.h"
#include "YDMM.h"

namespace Rendersetup {

using namespace YDFC::ExtensionSupport;

namespace {

// Shared by the retrieving and the setting routine so that their parameter lists cannot drift
// apart; undefined again after the table.
#define LU_PARAMS                                                                                         \
  {{"useTextures", 17}, {"useTransparency", 17}, {"useShadows", 17}, {"useRayTracing", 17},               \
   {"useAntiAliasing", 17}, {"useDithering", 17}, {"tessellationDetail", 2}, {"shadowStyle", 2},          \
   {"rayTracingRecursion", 2}, {nullptr, 0}}

// The host calls by row index, and Execute turns the index back into a name. Rows may therefore be
// reordered freely, but a renamed or added row needs a matching branch in Execute, or the call
// does nothing. The null row marks the end.
const SFunctionDef kFunctions[] = {
    {"EditLumatracePrefs", "View / Zoom",
     "Allows the user to edit Lumatrace renderer preferences and stores them in the current drawing.", 1900, 0, 0,
     {{"updateRendering", 17}, {nullptr, 0}}},
    {"EditOpenGLPrefs", "View / Zoom",
     "Allows the user to edit OpenGL renderer preferences and stores them in the current drawing.", 1900, 0, 0,
     {{"updateRendering", 17}, {nullptr, 0}}},
    {"CreateOpenGLHandle", "View / Zoom", "Return a new OpenGL options handle.", 1900, 0, 0,
     {{"GLHandle", 26}, {nullptr, 0}}},
    {"CreateLUHandle", "View / Zoom", "Create a new Lumatrace options handle.", 1900, 0, 0,
     {{"LUHandle", 26}, {nullptr, 0}}},
    {"RetrieveCustomLUPrefs", "View / Zoom",
     "Retrieves the current custom Lumatrace rendering preferences from data stored in the current drawing.", 1900,
     0, 0, LU_PARAMS},
    {"RetrieveOpenGLPrefs", "View / Zoom",
     "Retrieves the current OpenGL rendering preferences from data stored in the current drawing.", 1900, 0, 0,
     {{"useTextures", 17}, {"tessellationDetail", 2}, {"useNURBS", 17}, {nullptr, 0}}},
    {"CreateHLHandle", "View / Zoom", "Create a new Hidden Line Rendering options handle. ", 1900, 0, 0,
     {{"HLOptionsHandle", 26}, {nullptr, 0}}},
    {"RetrieveHLPrefs", "View / Zoom",
     "Retrieves the current Hidden Line rendering preferences from data stored in the current drawing.", 1900, 0, 0,
     {{"smoothingAngle", 6}, {"lineStyle", 2}, {"shadeFactorIndex", 2}, {"doIntersections", 17}, {nullptr, 0}}},
    {"SetOpenGLPrefs", "Textures", "Sets the current OpenGL rendering preferences from data passed in.", 1900, 0, 0,
     {{"useTextures", 17}, {"tessellationDetail", 2}, {"useNURBS", 17}, {nullptr, 0}}},
    {"SetCustomLUPrefs", "Textures", "Sets the current custom Lumatrace rendering preferences from data passed in.",
     1900, 0, 0, LU_PARAMS},
    {"SetHLLineStyle", "View / Zoom", "Sets the Line Style of the specified Hidden Line Rendering options handle.",
     2400, 0, 0, {{"HLOptionsHandle", 25}, {"lineStyle", 1}, {nullptr, 0}}},
    {"GetHLLineStyle", "View / Zoom", "Gets the Line Style of the specified Hidden Line Rendering options handle.",
     2400, 0, 0, {{"HLOptionsHandle", 25}, {"lineStyle", 2}, {nullptr, 0}}},
    {nullptr, nullptr, nullptr, 0, 0, 0, {{nullptr, 0}}},
};
#undef LU_PARAMS

// Leaves out the closing null row: 13 rows give 12 functions.
constexpr int kFunctionCount = int(sizeof kFunctions / sizeof kFunctions[0]) - 1;

// Counts in whole records, not bytes, from the start of the argument block. Nothing here checks k
// against the number of arguments.
PluginLibraryValueRecord* Slot(void* block, int k) { return static_cast<PluginLibraryValueRecord*>(block) + k; }
void SetBoolSlot(void* block, int k, bool v) {
  YDPluginLibraryArgument(Slot(block, k)).SetBool(v);
}
void SetShortSlot(void* block, int k, int16_t v) { YDPluginLibraryArgument(Slot(block, k)).SetShort(v); }
// Any non-zero byte is true: the record may hold anything a script put there.
bool BoolSlot(void* block, int k) { return Slot(block, k)->value.bytes[0] != 0; }
// Reads the argument as a long and keeps its low 16 bits, so 65537 comes back as 1.
int16_t ShortSlot(void* block, int k) { return int16_t(YDPluginLibraryArgument(Slot(block, k)).GetLong()); }

// The script passes one pointer in slot 0, and the fields travel through that record rather than
// through separate slots.
void RetrieveCustomLUPrefs(void* block) {
  auto* record = static_cast<LumatraceRecord*>(Slot(block, 0)->value.pointer);
  // Tested before the block is fetched, because GetLumatraceBlock may create or upgrade a block in
  // the document.
  if (!record) return;
  BlockView v = View(GetLumatraceBlock());
  // Also covers a null block, whose view has no bytes; the record then keeps its contents.
  if (!v.Holds(kLumatraceSize)) return;
  const uint8_t* b = v.bytes;
  record->useTextures = b[86] != 0;
  record->useTransparency = b[87] != 0;
  record->useShadows = b[88] != 0;
  record->useRayTracing = b[89] != 0;
  record->useAntiAliasing = b[90] != 0;
  // Reported as off whatever byte 91 holds, in step with the setter, which stores 0 there.
  record->useDithering = 0;
  record->tessellationDetail = int16_t(GetBE16(b + 92));
  record->shadowStyle = int16_t(GetBE16(b + 94));
  record->rayTracingRecursion = int16_t(GetBE16(b + 96));
  record->quality = int16_t(GetBE16(b + 98));
  record->shadowQuality = int16_t(GetBE16(b + 100));
  record->flag16 = b[102] != 0;
  record->flag17 = b[103] != 0;
}

// The mirror of RetrieveCustomLUPrefs; a field added to one belongs in the other at the same
// offset.
void SetCustomLUPrefs(void* block) {
  const auto* record = static_cast<const LumatraceRecord*>(Slot(block, 0)->value.pointer);
  if (!record) return;
  BlockView v = View(GetLumatraceBlock());
  if (!v.Holds(kLumatraceSize)) return;
  uint8_t* b = v.bytes;
  // Any non-zero byte from the script is stored as 1, so the block holds plain 0 or 1 flags.
  b[86] = record->useTextures != 0;
  b[87] = record->useTransparency != 0;
  b[88] = record->useShadows != 0;
  b[89] = record->useRayTracing != 0;
  b[90] = record->useAntiAliasing != 0;
  b[91] = 0;  // dithering is never stored
  // The numbers are stored without a range check. For the values at 92, 98 and 100 the dialog
  // shows its first choice when they lie outside 1 to 4.
  SetBE16(b + 92, uint16_t(record->tessellationDetail));
  SetBE16(b + 94, uint16_t(record->shadowStyle));
  SetBE16(b + 96, uint16_t(record->rayTracingRecursion));
  SetBE16(b + 98, uint16_t(record->quality));
  SetBE16(b + 100, uint16_t(record->shadowQuality));
  b[102] = record->flag16 != 0;
  b[103] = record->flag17 != 0;
}

// Even a read can change the document, since GetOpenGLBlock makes or upgrades the block when
// needed. Slots 2 and 8 are not written here, nor read by SetOpenGLPrefs.
void RetrieveOpenGLPrefs(void* block) {
  BlockView v = View(GetOpenGLBlock());
  if (!v.Holds(kOpenGLSize)) return;
  const uint8_t* b = v.bytes;
  SetBoolSlot(block, 0, b[86] != 0);
  SetShortSlot(block, 1, int16_t(GetBE16(b + 88)));
  SetBoolSlot(block, 3, b[90] != 0);
  // Slots 4 and 5 run against the byte order: slot 4 is byte 92 and slot 5 is byte 91.
  // SetOpenGLPrefs crosses them the same way.
  SetBoolSlot(block, 4, b[92] != 0);
  SetBoolSlot(block, 5, b[91] != 0);
  SetBoolSlot(block, 6, b[93] != 0);
  SetShortSlot(block, 7, int16_t(GetBE16(b + 94)));
  SetBoolSlot(block, 9, b[96] != 0);
  int16_t crease;
  // The crease is in the machine's own byte order, unlike the 16-bit fields at 88 and 94, so it is
  // copied without GetBE16.
  std::memcpy(&crease, b + 98, 2);
  SetShortSlot(block, 10, crease);
  int16_t samples;
  std::memcpy(&samples, b + 100, 2);  // the low half of the 32-bit count
  YDPluginLibraryArgument(Slot(block, 11)).SetShort(samples);
}

void SetOpenGLPrefs(void* block) {
  BlockView v = View(GetOpenGLBlock());
  if (!v.Holds(kOpenGLSize)) return;
  uint8_t* b = v.bytes;
  b[86] = BoolSlot(block, 0);
  SetBE16(b + 88, uint16_t(ShortSlot(block, 1)));
  b[90] = BoolSlot(block, 3);
  b[92] = BoolSlot(block, 4);
  b[91] = BoolSlot(block, 5);
  b[93] = BoolSlot(block, 6);
  SetBE16(b + 94, uint16_t(ShortSlot(block, 7)));
  b[96] = BoolSlot(block, 9);
  // The limits of the dialog, 0 to 180 here and 1 to 16 for the samples, are not applied to values
  // from a script.
  const int16_t crease = ShortSlot(block, 10);
  std::memcpy(b + 98, &crease, 2);
  // Taken as a full long because the field is four bytes wide; ShortSlot would cut it to 16 bits.
  const int32_t samples = YDPluginLibraryArgument(Slot(block, 11)).GetLong();
  std::memcpy(b + 100, &samples, 4);
}

void RetrieveHLPrefs(void* block) {
  BlockView v = View(GetHiddenLineBlock());
  if (!v.Holds(kHiddenLineSize)) return;
  const uint8_t* b = v.bytes;
  // The angle fills bytes 86 to 93 with its eight bytes in reverse order, so it cannot be copied
  // straight into a double.
  YDPluginLibraryArgument(Slot(block, 0)).SetReal(GetReversedDouble(b + 86));
  SetShortSlot(block, 1, int16_t(GetBE16(b + 94)));
  SetShortSlot(block, 2, int16_t(GetBE16(b + 96)));
  // Slots 3 to 6 map to bytes 98 to 101; slot 5, for example, reads byte 100.
  for (int k = 3; k <= 6; ++k) SetBoolSlot(block, k, b[98 + (k - 3)] != 0);
}

// Works on the handle the script passes, not on the document's own block, so it also serves the
// free blocks made by CreateHLHandle.
void SetHLLineStyle(void* block) {
  KDObjectHandle h = Slot(block, 0)->value.handle;
  if (!h || gSDK->GetObjectType(h) != kUserDataType) return;
  BlockView v = View(h);
  // The style occupies bytes 94 and 95, so 96 bytes are enough; a shorter block is left alone.
  if (v.Holds(96)) SetBE16(v.bytes + 94, uint16_t(ShortSlot(block, 1)));
}

void GetHLLineStyle(void* block) {
  KDObjectHandle h = Slot(block, 0)->value.handle;
  if (!h || gSDK->GetObjectTypeCode(h) != kUserDataType) return;
  BlockView v = View(h);
  // On a refused handle or a short block, slot 1 keeps whatever the caller had in it.
  if (v.Holds(96)) SetShortSlot(block, 1, int16_t(GetBE16(v.bytes + 94)));
}

// A block that could not be made arrives here as null, which is how the script learns of the
// failure.
void SetHandleSlot(void* block, KDObjectHandle h) { YDPluginLibraryArgument(Slot(block, 0)).SetHandle(h); }

}  // namespace

// The base class receives the same table that Execute indexes, which keeps the host's indexes and
// the names in step.
CExtYSFuncs::CExtYSFuncs(CallBackBlock* block) : YDExtensionYSFunctions(block, kFunctions), fName("rendersetup") {}

Yardlow::Extension::IYSFunctionsEventSink* CExtYSFuncs::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) YDYSFunctions_EventSink(owner);
}

void CExtYSFuncs::RegisterRoutines() {
  // The cast gives null when there is no cached sink or it is of another type; no routines are
  // added then.
  if (auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(GetCachedSink()))
    sink->AddRoutines(new (std::nothrow) CRendersetupYSRoutines, false);
}

void CRendersetupYSRoutines::Execute(int32_t index, YDPluginLibraryArgTable& args) {
  // The upper bound also keeps out the closing row, whose null name would be passed to strcmp.
  if (index < 0 || index >= kFunctionCount) return;
  void* block = args.GetData();
  if (!block) return;
  const char* name = kFunctions[index].name;
  auto is = [name](const char* n) { return std::strcmp(name, n) == 0; };
  if (is("EditLumatracePrefs")) {
    // True just when the dialog ended with OK, that is, when new values were stored.
    SetBoolSlot(block, 0, EditLumatraceDialog());
  } else if (is("EditOpenGLPrefs")) {
    // Kept in a local so that the dialog runs once while its three results go to slots 0 to 2.
    const OpenGLDialogResult r = EditOpenGLDialog();
    SetBoolSlot(block, 0, r.update);
    SetBoolSlot(block, 1, r.flag1);
    SetBoolSlot(block, 2, r.flag2);
  } else if (is("CreateOpenGLHandle")) {
    // The new block is attached to nothing, so ownership passes to the script along with the
    // handle.
    SetHandleSlot(block, NewOpenGLBlock());
  } else if (is("CreateLUHandle")) {
    SetHandleSlot(block, NewLumatraceBlock());
  } else if (is("CreateHLHandle")) {
    SetHandleSlot(block, NewHiddenLineBlock());
  } else if (is("RetrieveCustomLUPrefs")) {
    RetrieveCustomLUPrefs(block);
  } else if (is("SetCustomLUPrefs")) {
    SetCustomLUPrefs(block);
  } else if (is("RetrieveOpenGLPrefs")) {
    RetrieveOpenGLPrefs(block);
  } else if (is("SetOpenGLPrefs")) {
    SetOpenGLPrefs(block);
  } else if (is("RetrieveHLPrefs")) {
    RetrieveHLPrefs(block);
  } else if (is("SetHLLineStyle")) {
    SetHLLineStyle(block);
  } else if (is("GetHLLineStyle")) {
    GetHLLineStyle(block);
  }
}

}  // namespace Rendersetup

using namespace Rendersetup;

namespace {
// The class made by the lambda and the class named in the destroy function must stay the same,
// because the object is destroyed as that type.
const ModuleClassRow kRows[] = {
    {&kRendersetupExtClass, &IID_ExtensionKindScriptFunctions,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CExtYSFuncs(block); },
     &DestroyModuleObjectAs<CExtYSFuncs>},
};
}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "rendersetup"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  // The class table drives the module's handling of the host's action; a further extension is
  // added as another row, not as code here.
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}
