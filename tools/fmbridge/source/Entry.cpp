// The entry point, registration and removal of the six functions, the
// texts the program asks for, and the four small functions.
#include <sys/stat.h>

#include <cstring>

#include "Bridge.h"

namespace fmbridge {

namespace {

FMX_ExternCallStruct* gRecord = nullptr;

constexpr uint32_t kFunctionFlags = 0xFF01;

FMQuadChar* PluginId() { return Fm(FM_QuadChar_Constructor2, 'Y', 'a', 'r', 'd'); }

// Loads string resource id into text; when cutting, keeps the part before
// the first "(".
void LoadFunctionText(uint32_t id, FMText* text, bool cut) {
  char16_t buffer[1024] = {};
  LoadStringW(CallRecord() ? reinterpret_cast<void*>(CallRecord()->instanceID) : nullptr, id, buffer, 1024);
  Fm(FM_Text_AssignUnicode, text, reinterpret_cast<const uint16_t*>(buffer));
  if (!cut) return;
  OwnText paren(Fm(FM_Text_Constructor1));
  Fm(FM_Text_Assign, paren.get(), "(", kFMEncoding_UTF8);
  uint32_t at = Fm(FM_Text_Find, static_cast<const FMText*>(text), static_cast<const FMText*>(paren.get()), 0u);
  uint32_t size = Fm(FM_Text_GetSize, static_cast<const FMText*>(text));
  if (at != 0xFFFFFFFFu && at < size) Fm(FM_Text_DeleteText, text, at, size - at);
}

bool RegisterFunction(int16_t id, int16_t minArgs, int16_t maxArgs, uint32_t flags, FMX_ExtPluginType function) {
  try {
    OwnText name(Fm(FM_Text_Constructor1));
    LoadFunctionText(100 + uint32_t(id), name, true);
    OwnText prototype(Fm(FM_Text_Constructor1));
    LoadFunctionText(100 + uint32_t(id), prototype, false);
    OwnQuad plugin(PluginId());
    return Fm(FM_ExprEnv_RegisterExternalFunction, static_cast<const FMQuadChar*>(plugin.get()), id,
              static_cast<const FMText*>(name.get()), static_cast<const FMText*>(prototype.get()), minArgs, maxArgs,
              flags, function) == 0;
  } catch (const FMError&) {
    return false;
  }
}

void UnregisterFunction(int16_t id) {
  try {
    OwnQuad plugin(PluginId());
    Fm(FM_ExprEnv_UnRegisterExternalFunction, static_cast<const FMQuadChar*>(plugin.get()), id);
  } catch (const FMError&) {
  }
}

// Reads argument i as UTF-8, cut to 1023 bytes.
std::string Argument(const FMDataVect* args, uint32_t i) {
  if (i >= Fm(FM_DataVect_Size, args)) return {};
  const FMText* t = Fm(FM_DataVect_AtAsText, args, i);
  char buffer[1024] = {};
  Fm(FM_Text_GetBytes, t, buffer, uint32_t(sizeof buffer), 0u, Fm(FM_Text_GetSize, t), kFMEncoding_UTF8);
  return buffer;
}

void SetTextResult(FMData* result, const std::string& utf8, int32_t encoding) {
  OwnText text(Fm(FM_Text_Constructor1));
  Fm(FM_Text_Assign, text.get(), utf8.c_str(), encoding);
  OwnLocale locale(Fm(FM_Locale_Constructor1, 1));
  Fm(FM_Data_SetAsText, result, static_cast<const FMText*>(text.get()), static_cast<const FMLocale*>(locale.get()),
     kFMNative_Text);
}

// The functions answer 0 whatever happens inside: a failure of the
// program's interface ends the function where it stands.
template <typename Body>
FMX_Err Guarded(Body body) {
  try {
    body();
  } catch (const FMError&) {
  } catch (const std::bad_alloc&) {
  }
  return 0;
}

FMX_Err FileOpened(int16_t, const FMExprEnv*, const FMDataVect*, FMData*) { return 0; }

FMX_Err GetCommPath(int16_t, const FMExprEnv*, const FMDataVect*, FMData* result) {
  return Guarded([&] {
    std::string path = CommFolder();
    for (char& c : path)
      if (c == '\\') c = '/';
    SetTextResult(result, path, kFMEncoding_Native);
  });
}

FMX_Err ActivateApp(int16_t, const FMExprEnv*, const FMDataVect*, FMData* result) {
  return Guarded([&] {
    bool done = ActivateHostWindow();
    OwnFixPt number(Fm(FM_FixPt_Constructor1, 0, 16));
    Fm(FM_FixPt_AssignInt, number.get(), done ? 1 : 0);
    Fm(FM_Data_SetAsNumber, result, static_cast<const FMFixPt*>(number.get()), kFMNative_Boolean);
  });
}

FMX_Err CheckForChanges(int16_t, const FMExprEnv*, const FMDataVect*, FMData*) {
  return Guarded([] { RunExchangePass(); });
}

FMX_Err GetLocString(int16_t, const FMExprEnv*, const FMDataVect* args, FMData* result) {
  return Guarded([&] {
    std::string language = Argument(args, 0), key = Argument(args, 1), fallback = Argument(args, 2);
    std::string value = LookUpLocString(StringsFilePath(), language, key);
    SetTextResult(result, value.empty() ? fallback : value, kFMEncoding_UTF8);
  });
}

FMX_Err CreateCatalogFolder(int16_t, const FMExprEnv*, const FMDataVect* args, FMData* result) {
  return Guarded([&] {
    std::string name = Argument(args, 0);
    // The name is joined onto a folder two levels above the module: one
    // that names another place (a separator, "..", an absolute path) is
    // refused like an empty one, so a name from a solution's data cannot
    // make a folder anywhere else on the disk.
    if (!IsContainedName(name, true)) {
      SetTextResult(result, "", kFMEncoding_Native);
      return;
    }
    std::string module = ModuleFolder();
    std::string base = module + "../../";
    mkdir((base + name).c_str(), 0777);  // an existing folder is fine
    SetTextResult(result, CatalogFolderResult(module), kFMEncoding_Native);
  });
}

struct FunctionDef {
  int16_t id;
  int16_t minArgs;
  int16_t maxArgs;
  FMX_ExtPluginType function;
};
constexpr FunctionDef kFunctions[] = {
    {1, 1, 1, &FileOpened},   {2, 0, 0, &GetCommPath},  {3, 0, 0, &ActivateApp},
    {4, 0, 0, &CheckForChanges}, {5, 3, 3, &GetLocString}, {6, 1, 1, &CreateCatalogFolder},
};

bool RegisterFunctions() {
  for (size_t k = 0; k < std::size(kFunctions); ++k) {
    const FunctionDef& f = kFunctions[k];
    if (!RegisterFunction(f.id, f.minArgs, f.maxArgs, kFunctionFlags, f.function)) {
      for (size_t j = k; j-- > 0;) UnregisterFunction(kFunctions[j].id);
      return false;
    }
  }
  return true;
}

void UnregisterFunctions() {
  for (size_t k = std::size(kFunctions); k-- > 0;) UnregisterFunction(kFunctions[k].id);
}

void GetPluginString(FMX_ExternCallStruct* record) {
  auto* buffer = reinterpret_cast<char16_t*>(record->result);
  int capacity = int(std::min<uint32_t>(record->parm3, 0x7FFFFFFF));
  if (!buffer || capacity <= 0) return;
  switch (record->parm1) {
    case 128:
      LoadStringW(reinterpret_cast<void*>(record->instanceID), 1, buffer, capacity);
      break;
    case 129:
      LoadStringW(reinterpret_cast<void*>(record->instanceID), 2, buffer, capacity);
      break;
    case 131: {
      static const char16_t kOptions[] = u"Yard1nnYnnn";  // 11 characters and the zero
      int n = std::min<int>(12, capacity);
      std::memcpy(buffer, kOptions, size_t(n) * sizeof(char16_t));
      buffer[n - 1] = 0;
      break;
    }
    default:
      break;
  }
}

}  // namespace

FMX_ExternCallStruct* CallRecord() { return gRecord; }
void SetCallRecord(FMX_ExternCallStruct* record) { gRecord = record; }

std::string CatalogFolderResult(const std::string& moduleFolder) {
  std::string base = moduleFolder + "../../", out;
  for (char c : base) {
    if (c == '/' || c == '\\') out += "//";
    else out += c;
  }
  return out;
}

std::string TextToUtf8(const FMText* text) {
  uint32_t n = Fm(FM_Text_GetSize, text);
  std::vector<char> buffer(size_t(n) * 6 + 1, 0);
  Fm(FM_Text_GetBytes, text, buffer.data(), uint32_t(buffer.size()), 0u, n, kFMEncoding_UTF8);
  return std::string(buffer.data());
}

}  // namespace fmbridge

extern "C" __attribute__((visibility("default"))) void FMExternCallProc(FMX_ExternCallStruct* record) {
  using namespace fmbridge;
  SetCallRecord(record);
  if (!record) return;
  switch (record->whichCall) {
    case kFMXT_Init:
      if (record->extnVersion < 50 || record->extnVersion > 255) {
        record->result = -1;
        return;
      }
      record->result = RegisterFunctions() ? 54 : -2;
      return;
    case kFMXT_Shutdown:
      UnregisterFunctions();
      return;
    case kFMXT_GetString:
      GetPluginString(record);
      return;
    default:
      return;
  }
}
