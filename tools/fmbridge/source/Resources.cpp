// The module's string table and version resource, compiled in; LoadStringW
// reads the table as the system's call reads a module's string resources.
#include <cstring>

#include "Bridge.h"

namespace fmbridge {

namespace {

struct StringResource {
  uint32_t id;
  const char16_t* text;
};

// String table, language 1033.
constexpr StringResource kStrings[] = {
    {1, u"Yardlow Exchange Plug-In"},
    {2, u"This plug-in extends FileMaker applications by adding connection to Yardlow."},
    {101, u"Yardlow_FileOpened( )"},
    {102, u"Yardlow_GetCommPath( )"},
    {103, u"Yardlow_ActivateApp( )"},
    {104, u"Yardlow_CheckForChanges( )"},
    {105, u"Yardlow_GetLocString( Get(ApplicationLanguage) ; \"<string key>\" ; \"<default string>\" )"},
    {106, u"Yardlow_CreateCatalogFolder( <Catalog Name> )"},
};

}  // namespace

// Copies at most capacity - 1 characters and a terminating zero; answers
// the number of characters copied (0 for an unknown id, with an empty text).
int LoadStringW(void* instance, uint32_t id, char16_t* buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  buffer[0] = 0;
  for (const StringResource& s : kStrings) {
    if (s.id != id) continue;
    int n = 0;
    while (s.text[n] && n < capacity - 1) {
      buffer[n] = s.text[n];
      ++n;
    }
    buffer[n] = 0;
    return n;
  }
  return 0;
}

}  // namespace fmbridge

// The version resource.
extern "C" __attribute__((used)) const char kFmbridgeVersionInfo[] =
    "FileVersion=1.0.0.0\n"
    "FileVersionText=1.0\n"
    "FileDescription=Yardlow Exchange Plug-In 1.0\n"
    "InternalName=Yardlow Exchange Plug-In\n"
    "OriginalFilename=fmbridge.fmx\n"
    "More Info=This file is a FileMaker applications plug-in. To make this file effective, drop it into "
    "FileMaker's Extensions folder and launch the FileMaker application.\n"
    "ExecutionLevel=asInvoker\n";
