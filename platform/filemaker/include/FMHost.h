// The database program around a plug-in: what fmhost and the tests drive.
// It loads a plug-in library, calls its entry point with a call record,
// keeps the functions the plug-in registered and calls them as a script
// would, and runs the plug-in's SQL on an SQLite database that stands in for
// the current file. Real database files of the program are not read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FMWrapper.h"

#define FMHOST_API __attribute__((visibility("default")))

namespace fmhost {

struct RegisteredFunction {
  std::string pluginId;  // the four characters
  int16_t id = 0;
  std::string name;       // UTF-8
  std::string prototype;  // UTF-8
  int16_t minArgs = 0;
  int16_t maxArgs = 0;
  uint32_t flags = 0;
  FMX_ExtPluginType function = nullptr;
};

// A value as a script sees it.
struct Value {
  int32_t nativeType = kFMNative_Text;
  int32_t localeType = 0;  // the type of the locale a text result was set with
  std::string text;  // UTF-8
};

// The current file: an SQLite database (":memory:" for one in memory).
// Answers false when it cannot be opened.
FMHOST_API bool OpenDatabase(const std::string& path);
FMHOST_API void CloseDatabase();
// Runs SQL on the current file directly (fixtures); false on an error.
FMHOST_API bool ExecuteDirect(const std::string& sql, std::string* error = nullptr);

FMHOST_API std::vector<RegisteredFunction> RegisteredFunctions();
// "register Yard 3" and "unregister Yard 3" lines, in call order.
FMHOST_API std::vector<std::string> RegistrationLog();
FMHOST_API void ClearRegistrationLog();
// Fault switches: registering this function id answers a failure (0: none),
// also through the error record when asked (an exception in the plug-in);
// the next n SQL calls fail through the error record.
FMHOST_API void FailRegistrationOf(int16_t functionId, bool inErrorRecord = false);
FMHOST_API void FailSqlCalls(int count);
// Statements the SQL call received, in order, with their parameter count.
FMHOST_API std::vector<std::string> SqlLog();
// Objects made through the wrapper and not deleted (leak checks).
FMHOST_API int64_t LiveObjects();

// A loaded plug-in.
class FMHOST_API Plugin {
 public:
  Plugin() = default;
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  bool Load(const std::string& path, std::string* error = nullptr);
  void Unload();
  // Entry calls; each answers the call record's result.
  int32_t Init(uint16_t version);
  void Shutdown();
  // Get string: what the plug-in wrote into a buffer of `capacity`
  // characters, which starts filled with 'x' so an untouched buffer shows.
  std::u16string GetString(uint8_t id, uint32_t capacity = 1024);
  void Call(uint8_t kind);
  // Calls a registered function by name with text arguments.
  bool CallFunction(const std::string& name, const std::vector<std::string>& arguments, Value* result,
                    FMX_Err* error, std::string* problem = nullptr);

 private:
  void* handle_ = nullptr;
  FMX_ExternCallProcPtr entry_ = nullptr;
  FMX_ExternCallStruct record_{};
};

}  // namespace fmhost
