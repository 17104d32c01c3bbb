// The scriptshared module: eighteen script functions by index, and the
// table of plug-in object values handed to the host when the extension is
// made.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"

namespace YSSharedLibrary {

inline constexpr YDIID kScriptsharedExtClass = YDIID::FromString("{A20245BF-EDC8-49A1-AB35-83BCE122653B}");

class CYSSL_Ext : public YDFC::ExtensionSupport::YDExtensionYSFunctions {
 public:
  explicit CYSSL_Ext(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override;
  void RegisterRoutines() override;

 private:
  TXString fName;
};

class CYSSL_Routines : public YDFC::ExtensionSupport::YDPluginLibraryRoutine {
 public:
  void Execute(int32_t index, YDFC::ExtensionSupport::YDPluginLibraryArgTable& args) override;
};

// Runs routine `index` (0 to 17) on an argument block; any other index does
// nothing.
void RunRoutine(int32_t index, void* block);

// The table of request 3663: a plug-in object's universal name and its
// value, 64 rows in a fixed order.
struct ObjectTypeValue {
  const char* name;
  int32_t value;
};
inline constexpr int kObjectTypeValueCount = 64;
extern const ObjectTypeValue kObjectTypeValues[kObjectTypeValueCount];
// Sends every row to the host (request 3663), one record each.
void SendObjectTypeValues();

// GetFilesInFolder's listing: the name of the n-th entry (from 1) of the
// folder a script names, "" when there is none. Backslashes are folder
// separators and a trailing "\*.*" is the pattern of every entry.
TXString NthEntryOfFolder(const TXString& folder, int32_t n);

}  // namespace YSSharedLibrary
