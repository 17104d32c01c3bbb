// The print spooler: installed printers by name and the jobs they received.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "Win32Print.h"

namespace {

struct Printer {
  std::u16string name;
  std::vector<YDWin32::PrintedJob> jobs;
};

// An open printer: the device mode its jobs print under, and the job being
// written, which reaches the printer only once it ends.
struct OpenPrinter {
  // The name is kept instead of a pointer to the Printer, because installing or removing printers
  // can move the records. Each call finds the printer again by name.
  std::u16string name;
  bool hasDeviceMode = false;
  DEVMODEW deviceMode{};
  bool inJob = false;
  bool inPage = false;
  YDWin32::PrintedJob job;
};

// One mutex covers both the printers and the open handles. The helpers below do not lock, so their
// callers must hold it; it is not recursive, so they must not take it again.
std::mutex& SpoolerMutex() {
  static std::mutex m;
  return m;
}
std::vector<Printer>& Printers() {
  static std::vector<Printer> printers;
  return printers;
}
// Keyed by the object's own address, which is also the handle given out. An unknown or closed
// handle is therefore only compared, not dereferenced.
std::map<OpenPrinter*, std::unique_ptr<OpenPrinter>>& Handles() {
  static std::map<OpenPrinter*, std::unique_ptr<OpenPrinter>> handles;
  return handles;
}

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }
bool SameName(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}
Printer* Find(const std::u16string& name) {
  for (Printer& p : Printers())
    if (SameName(p.name, name)) return &p;
  return nullptr;
}
// The open printer of a handle; null for a handle that is not one.
OpenPrinter* Open(HANDLE handle) {
  auto it = Handles().find(static_cast<OpenPrinter*>(handle));
  return it == Handles().end() ? nullptr : it->second.get();
}

}  // namespace

extern "C" {

BOOL OpenPrinterW(LPCWSTR name, HANDLE* printer, const PRINTER_DEFAULTSW* defaults) {
  if (!name || !printer) return FALSE;
  std::lock_guard<std::mutex> lock(SpoolerMutex());
  Printer* p = Find(name);
  if (!p) return FALSE;
  auto open = std::make_unique<OpenPrinter>();
  open->name = p->name;
  if (defaults && defaults->pDevMode) {
    open->hasDeviceMode = true;
    // The mode is copied, so the caller's may go away after the call. It must be at least
    // sizeof(DEVMODEW) bytes long, and driver data beyond that is not kept.
    std::memcpy(&open->deviceMode, defaults->pDevMode, sizeof(DEVMODEW));
  }
  OpenPrinter* key = open.get();
  Handles()[key] = std::move(open);
  *printer = key;
  return TRUE;
}

DWORD StartDocPrinterW(HANDLE printer, DWORD level, const void* info) {
  std::lock_guard<std::mutex> lock(SpoolerMutex());
  OpenPrinter* open = Open(printer);
  // One job at a time per handle, and only DOC_INFO_1W is understood, hence the level check before
  // info is cast.
  if (!open || open->inJob || level != 1) return 0;
  open->job = YDWin32::PrintedJob{};
  const auto* doc = static_cast<const DOC_INFO_1W*>(info);
  if (doc && doc->pDocName) open->job.document = doc->pDocName;
  open->job.hasDeviceMode = open->hasDeviceMode;
  open->job.deviceMode = open->deviceMode;
  open->inJob = true;
  Printer* p = Find(open->name);
  // The number is the place the job would take in the list now: after two finished jobs this
  // returns 3. Zero means failure, so numbering starts at one.
  return p ? DWORD(p->jobs.size() + 1) : 0;
}

BOOL StartPagePrinter(HANDLE printer) {
  std::lock_guard<std::mutex> lock(SpoolerMutex());
  OpenPrinter* open = Open(printer);
  if (!open || !open->inJob || open->inPage) return FALSE;
  open->inPage = true;
  return TRUE;
}

// Appends raw bytes to the open job. A page need not be started, so data between pages is
// accepted, and a count of zero succeeds even with null bytes. On failure *written is 0.
BOOL WritePrinter(HANDLE printer, const void* bytes, DWORD count, DWORD* written) {
  std::lock_guard<std::mutex> lock(SpoolerMutex());
  OpenPrinter* open = Open(printer);
  if (written) *written = 0;
  if (!open || !open->inJob || (count && !bytes)) return FALSE;
  open->job.data.append(static_cast<const char*>(bytes), count);
  if (written) *written = count;
  return TRUE;
}

BOOL EndPagePrinter(HANDLE printer) {
  std::lock_guard<std::mutex> lock(SpoolerMutex());
  OpenPrinter* open = Open(printer);
  if (!open || !open->inPage) return FALSE;
  open->inPage = false;
  // A page counts when it ends, so one still open at EndDocPrinter keeps its data but is missing
  // from the count.
  ++open->job.pages;
  return TRUE;
}

BOOL EndDocPrinter(HANDLE printer) {
  std::lock_guard<std::mutex> lock(SpoolerMutex());
  OpenPrinter* open = Open(printer);
  if (!open || !open->inJob) return FALSE;
  // The flags are cleared before the printer is looked up, so the handle can start another job
  // even when this one has nowhere to go.
  open->inJob = open->inPage = false;
  open->job.complete = true;
  Printer* p = Find(open->name);
  if (!p) return FALSE;  // removed while the job was written
  p->jobs.push_back(std::move(open->job));
  return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
  std::lock_guard<std::mutex> lock(SpoolerMutex());
  // A job never ended is dropped, as a spooler deletes one left open.
  return Handles().erase(static_cast<OpenPrinter*>(printer)) ? TRUE : FALSE;
}

}  // extern "C"

namespace YDWin32 {

void InstallPrinter(const std::u16string& name) {
  std::lock_guard<std::mutex> lock(SpoolerMutex());
  // Installing a name that exists, in whatever ASCII case, empties its job list and keeps the
  // first spelling. Open handles are not affected.
  if (Printer* p = Find(name))
    p->jobs.clear();
  else
    Printers().push_back(Printer{name, {}});
}

void RemovePrinter(const std::u16string& name) {
  std::lock_guard<std::mutex> lock(SpoolerMutex());
  auto& all = Printers();
  for (auto it = all.begin(); it != all.end(); ++it)
    if (SameName(it->name, name)) {
      all.erase(it);
      return;
    }
}

std::vector<PrintedJob> PrintedJobs(const std::u16string& name) {
  std::lock_guard<std::mutex> lock(SpoolerMutex());
  Printer* p = Find(name);
  // The jobs are returned as a copy, which stays usable after the lock is released. An unknown
  // printer looks the same as one without finished jobs.
  return p ? p->jobs : std::vector<PrintedJob>{};
}

}  // namespace YDWin32
