#include "ydgldriver/DriverStrings.h"

#include <dlfcn.h>

#include <string>

using GLenumValue = unsigned int;
using GLubyteValue = unsigned char;

namespace YDGLDriver {

std::atomic<bool>& ReportAsHardware()
{
  static std::atomic<bool> on{false};
  return on;
}

namespace {

constexpr GLenumValue kVersion = 0x1F02;  // GL_VERSION
using GetStringEntry = const GLubyteValue* (*)(GLenumValue);

// The driver's own entry, from the GL library itself (never another copy of
// this stand-in that an earlier object in the lookup order may hold).
GetStringEntry DriverEntry()
{
  static GetStringEntry entry = [] {
    for (const char* library : {"libOpenGL.so.0", "libGL.so.1"}) {
      void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
      if (!handle) handle = dlopen(library, RTLD_LAZY);
      if (!handle) continue;
      if (void* symbol = dlsym(handle, "glGetString")) return reinterpret_cast<GetStringEntry>(symbol);
    }
    return static_cast<GetStringEntry>(nullptr);
  }();
  return entry;
}

// The text without each "Mesa" and the one blank after it.
std::string WithoutRendererName(std::string text)
{
  for (size_t at = text.find("Mesa"); at != std::string::npos; at = text.find("Mesa", at))
    text.erase(at, text.compare(at, 5, "Mesa ") == 0 ? 5 : 4);
  return text;
}

}  // namespace

}  // namespace YDGLDriver

// Stands in for the GL library's glGetString in the programs that link the
// stand-in; the GL library's own answers every other name.
extern "C" __attribute__((visibility("default"))) const GLubyteValue* glGetString(GLenumValue name)
{
  YDGLDriver::GetStringEntry entry = YDGLDriver::DriverEntry();
  const GLubyteValue* text = entry ? entry(name) : nullptr;
  if (!text || name != YDGLDriver::kVersion || !YDGLDriver::ReportAsHardware()) return text;
  // One text per thread, as each thread has its own current context.
  thread_local std::string reported;
  std::string next = YDGLDriver::WithoutRendererName(reinterpret_cast<const char*>(text));
  if (next != reported) reported = std::move(next);
  return reinterpret_cast<const GLubyteValue*>(reported.c_str());
}
