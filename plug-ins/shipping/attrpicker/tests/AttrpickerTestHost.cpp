/*
 * Builds and inspects attached objects for the tests, partly through the host's document and
 * partly through the SDK, and runs shell commands with their output captured.
 */
#include "ModuleLink.h"
#include "AttrpickerTestHost.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "attrpicker"; }

std::filesystem::path AttrpickerTest::SetFolder() const {
  return ydhost::Roots(*host).user / "Settings" / "attrpicker";
}

KDObjectHandle AttrpickerTest::AttachComponentData(KDObjectHandle h, int32_t mark) {
  const ydhost::ObjectId id = host->Doc().NewObject(69).id;
  host->Doc().Change(id).attrs.fillPattern = mark;
  KDObjectHandle data = ydhost::Document::HandleOf(id);
  gSDK->AttachAuxObject(data, h);
  return data;
}

// A mark of 0 reads the same as no attached object, so tests need a nonzero mark to tell them
// apart.
int32_t AttrpickerTest::ComponentDataMark(KDObjectHandle h) {
  KDObjectHandle data = gSDK->FindAuxObjectOfType(h, 69);
  return data ? gSDK->GetFillPattern(data) : 0;
}

int AttrpickerTest::CountAux(KDObjectHandle h, int16_t type) {
  int n = 0;
  // Walks only h's own attached list; objects attached to those are not counted.
  for (KDObjectHandle a = JD_FirstAuxObject(gHostCallBack, h); a; a = gSDK->GetNextObject(a))
    n += gSDK->GetObjectType(a) == type;
  return n;
}

std::string CommandOutput(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  // When the pipe cannot be opened, status keeps the caller's value.
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  const int rc = pclose(pipe);
  // An exit with code 3 gives 3; a shell ended by a signal gives -1.
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}
