// A library of script functions: the extension the host reads the function
// definitions from, and the sink that hands each call to the module's routine
// objects.
#pragma once

#include <cstdint>
#include <map>

#include "IYDUnknown.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"

namespace YDFC::ExtensionSupport {

inline constexpr int kFunctionParamSlots = 11;

// One parameter entry; a null name ends the list. The result of a function
// that has one is its last entry.
struct SFunctionParamDef {
  const char* name;
  int16_t type;  // a PluginLibraryArgType
};

// One function; a record whose name is null ends the table. All texts UTF-8.
struct SFunctionDef {
  const char* name;
  const char* category;
  const char* description;
  int32_t version;
  uint8_t option;
  uint8_t hasResult;
  SFunctionParamDef params[kFunctionParamSlots];
};

class YD_EXPORT_TYPE YDExtensionYSFunctions : public YCOMImmediateImpl<Yardlow::Extension::IExtensionYSFunctions> {
 public:
  // The table is referenced, never copied.
  YDExtensionYSFunctions(CallBackBlock* callBack, const SFunctionDef* table);
  ~YDExtensionYSFunctions() override;

  Yardlow::Extension::IEventSink* GetEventSink(const YDIID& iid) override;
  int32_t GetLibraryOption() override { return 0; }
  size_t GetFunctionCount() override;
  const TXString& GetFunctionName(size_t index) override { return Cached(fTable[index].name); }
  const TXString& GetFunctionCategory(size_t index) override { return Cached(fTable[index].category); }
  const TXString& GetFunctionDescription(size_t index) override { return Cached(fTable[index].description); }
  int32_t GetFunctionVersion(size_t index) override { return fTable[index].version; }
  uint8_t GetFunctionOption(size_t index) override { return fTable[index].option; }
  bool GetFunctionHasResult(size_t index) override { return fTable[index].hasResult != 0; }
  size_t GetParameterCount(size_t index) override;
  const TXString& GetParameterName(size_t index, size_t parameter) override {
    return Cached(fTable[index].params[parameter].name);
  }
  int16_t GetParameterType(size_t index, size_t parameter) override { return fTable[index].params[parameter].type; }

  // Deletes the cached event sink.
  void ReleaseOwner() override;
  // Adds the module's routine objects to the sink just created.
  virtual void RegisterRoutines() = 0;
  virtual Yardlow::Extension::IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) = 0;

  const SFunctionDef* GetFunctionTable() const { return fTable; }
  CallBackBlock* GetCallBack() const { return fCallBack; }

 protected:
  Yardlow::Extension::IYSFunctionsEventSink* GetCachedSink() const { return fSink; }

 private:
  // Texts of the table are cached by their address.
  const TXString& Cached(const char* text);

  Yardlow::Extension::IYSFunctionsEventSink* fSink = nullptr;
  CallBackBlock* fCallBack;
  const SFunctionDef* fTable;
  std::map<const char*, TXString> fNames;
};

class YD_EXPORT_TYPE YDYSFunctions_EventSink : public YCOMImpl<Yardlow::Extension::IYSFunctionsEventSink> {
 public:
  struct RoutineEntry {
    YDPluginLibraryRoutine* routine;
    bool callerOwns;
    RoutineEntry* next;
  };

  explicit YDYSFunctions_EventSink(IYDUnknown* owner) : YCOMImpl(owner) {}
  // Deletes every routine object it owns.
  ~YDYSFunctions_EventSink() override;

  // Every routine object, newest first, sees every call; the block keeps what
  // they wrote. The answer is always 0: functions report through their records.
  // One account names this operation Event; the script-function sink's own
  // account names it Execute, and that one defines it.
  int32_t Execute(int32_t functionIndex, void* argBlock) override;

  RoutineEntry* AddRoutines(YDPluginLibraryRoutine* routine, bool callerOwns);
  void SetLibraryName(const TXString& name) { fLibraryName = name; }
  const TXString& GetLibraryName() const { return fLibraryName; }

 private:
  RoutineEntry* fRoutines = nullptr;
  TXString fLibraryName;
};

}  // namespace YDFC::ExtensionSupport
