// The eighteen shared script functions. Routines 0 to 16 read argument i
// from value slot i of the block and write their outputs into later slots
// or the block's result; routine 17 works through the argument table.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <cfloat>
#include <filesystem>
#include <string>
#include <vector>

#include "HostChoosers.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "IPythonEngine.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Scriptshared.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace YSSharedLibrary {

using namespace YDFC::ExtensionSupport;
using Yardlow::Filing::IApplicationFolders;
using Yardlow::Filing::IFileChooserDialog;
using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IFolderChooserDialog;
using Yardlow::Filing::IFolderIdentifier;

namespace {

constexpr int16_t kTextType = 10, kLocus3DType = 9, kWallType = 68, kParametricType = 86;
constexpr int32_t kPeakBreak = 3;

CallBackBlock* Cb() { return gHostCallBack; }

// A view over the caller's value slots that copies nothing, so the block must outlive it. Handle,
// Real and Bool read the record's value directly and ignore its type tag; the other readers go
// through the argument class or the text field. No index is checked here.
class Args {
 public:
  explicit Args(void* block) : fRecords(static_cast<PluginLibraryValueRecord*>(block)) {}
  YDPluginLibraryArgument operator[](int k) const { return YDPluginLibraryArgument(fRecords + k); }
  YDPluginLibraryArgument Result() const { return YDPluginLibraryArgument(fRecords + kPluginLibraryArgCount); }
  KDObjectHandle Handle(int k) const { return fRecords[k].value.handle; }
  double Real(int k) const { return fRecords[k].value.real; }
  // Any non-zero byte is true: the record may hold anything a script put there.
  bool Bool(int k) const { return fRecords[k].value.bytes[0] != 0; }
  int32_t Long(int k) const { return (*this)[k].GetLong(); }
  TXString Text(int k) const { return fRecords[k].text; }

 private:
  PluginLibraryValueRecord* fRecords;
};

bool Invalidating() { return JD_GetCallbackInvalidation(Cb()); }

void Invalidate(const WorldRect& area) { JD_InvalidateArea(Cb(), &area); }

WorldRect Bounds(KDObjectHandle h) {
  // The sides start at extreme finite values, so the rectangle is defined even if the host call
  // writes nothing into it.
  WorldRect box{DBL_MAX, -DBL_MAX, -DBL_MAX, DBL_MAX};
  JD_GetObjectBounds(Cb(), h, &box);
  return box;
}

double Length(double scriptLength) {
  // Starts as the script's own number, which is what comes back if the host call leaves the
  // variable alone.
  double internal = scriptLength;
  // Host routine 551: a script's length in internal units.
  JD_ScriptLengthToInternal(Cb(), scriptLength, &internal);
  return internal;
}

// A script's path on this system: backslashes separate folders.
std::string DiskPath(const TXString& text) {
  // "Plans\Sub" becomes "Plans/Sub"; forward slashes stay as they are, so mixed paths work too.
  std::string path = text.GetStdString();
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

void GetCallBackInval(const Args& a) { a.Result().SetBool(Invalidating()); }
void SetCallBackInval(const Args& a) { JD_SetCallbackInvalidation(Cb(), a.Bool(0)); }
void SetModeString(const Args& a) { JD_SetToolMessage(Cb(), a[0].GetString()); }

// The state of one walk over a wall's breaks, handed through the host as an untyped pointer. It
// lives on the caller's stack, so it is valid only while JD_ForEachWallBreak runs.
struct PeakWalk {
  KDObjectHandle wall;
  int32_t wanted;
  int32_t seen = 0;
};

// Deletes the wanted-th peak of a wall, counting from one and skipping breaks of other kinds. A
// null handle or an object that is no wall skips everything but the final display refresh.
void DeleteWallPeak(const Args& a) {
  KDObjectHandle wall = a.Handle(0);
  if (wall && gSDK->GetObjectType(wall) == kWallType) {
    // The event is opened before the wall is recorded and closed whether or not recording
    // succeeds, so begin and end stay paired.
    JD_BeginUndoEvent(Cb(), 21);
    if (JD_RecordObjectBeforeChange(Cb(), wall)) {
      PeakWalk walk{wall, a.Long(1)};
      JD_ForEachWallBreak(
          Cb(), wall,
          [](KDObjectHandle, int32_t index, double, int32_t kind, void*, CallBackBlock*, void* env) {
            auto* w = static_cast<PeakWalk*>(env);
            // The short circuit makes seen count peaks only. For breaks of kind 3, another kind
            // and 3 with wanted 2, seen goes 1, stays 1, then reaches 2 at the third break. It is
            // at least 1 when compared, so a wanted of 0 or less matches nothing.
            if (kind != kPeakBreak || ++w->seen != w->wanted) return false;
            // The host wants its own break index here, not the peak's number. Since seen only
            // grows, it can equal wanted once at most, so one call deletes no more than one peak.
            JD_DeleteWallBreak(Cb(), w->wall, int16_t(index));
            return true;
          },
          &walk);
      JD_ResetObject(Cb(), wall);
    }
    JD_EndUndoEvent(Cb());
  }
  JD_RefreshDocumentDisplay(Cb());
}

void IsPolyClosed(const Args& a) {
  KDObjectHandle h = a.Handle(0);
  // A null handle answers false without asking the host.
  a.Result().SetBool(h && JD_GetPolyClosed(Cb(), h));
}

void SetPolyClosed(const Args& a) {
  KDObjectHandle h = a.Handle(0);
  if (!h) return;
  // The object is recorded before the change, so that the record holds its earlier state.
  JD_RecordObjectBeforeChange(Cb(), h);
  JD_SetPolyClosed(Cb(), h, a.Bool(1));
  JD_ResetObject(Cb(), h);
  if (Invalidating()) Invalidate(Bounds(h));
}

void SaveActiveDocument(const Args& a) {
  const int16_t answer = JD_SaveDocumentToPath(Cb(), a.Text(0));
  YDPluginLibraryArgument result = a.Result();
  // The type is set by hand because the answer is a status number: the record becomes a short
  // whatever type the caller left in it.
  result.GetRecord()->type = kArgShort;
  result.GetRecord()->value.shortValue = answer;
}

// The chosen file's full path; empty when the chooser was not confirmed or
// a service is missing.
bool RunFileChooser(const TXString& title, const TXString& defaultFolder, const TXString& mask, TXString& chosen) {
  // Cleared first, so that every early return leaves an empty path behind.
  chosen = TXString();
  auto chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  auto probe = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  auto folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  // All three services are required, and they are checked before any dialog appears.
  if (!chooser.Get() || !probe.Get() || !folder.Get()) return false;
  TXString start = defaultFolder;
  struct stat info;
  // This tests existence only, so a default that names a file is also taken as it stands. An empty
  // text fails the test and leads to the base folder.
  if (::stat(DiskPath(defaultFolder).c_str(), &info) != 0) {
    // Not a path on disk: relative to the base folder.
    auto folders = QueryHostInterface<IApplicationFolders>(IID_IApplicationFolders);
    auto base = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
    TXString basePath;
    if (folders.Get() && base.Get() && folders->GetBaseFolder(base.Get(), true) == 0) base->GetFullPath(basePath);
    std::string joined = basePath.GetStdString();
    // A separator is added only where the base lacks one: "/base" and "Plans" give "/base\Plans",
    // while "/base/" gives "/base/Plans".
    if (joined.empty() || (joined.back() != '\\' && joined.back() != '/')) joined += '\\';
    start = TXString(joined + defaultFolder.GetStdString());
  }
  folder->Set(start);
  // The resolver is optional. When present it works on the folder in place, so it must run before
  // the chooser receives that folder.
  if (auto resolver = QueryHostInterface<Yardlow::Scripting::IFolderPathResolver>(IID_IPathResolver); resolver.Get())
    resolver->Resolve(folder.Get());
  chooser->SetTitle(title);
  chooser->SetDefaultFolder(folder.Get());
  // The mask serves as both arguments of the filter; an empty mask adds no filter at all.
  if (!mask.IsEmpty()) chooser->AddFilter(mask, mask);
  if (chooser->RunOpenDialog() != 0) return false;
  IFileIdentifier* file = nullptr;
  // The identifier arrives as a raw pointer that this function must release once its path has been
  // copied. If none arrives, the function still returns true with an empty path, since the dialog
  // was confirmed.
  if (chooser->GetSelectedFileName(0, &file) == 0 && file) {
    file->GetFullPath(chosen);
    file->Release();
  }
  return true;
}

void GetFileN(const Args& a) {
  TXString chosen;
  const bool confirmed = RunFileChooser(a.Text(0), a.Text(1), a.Text(2), chosen);
  // Written after a cancel as well, so a path left in the slot by an earlier call is replaced by
  // empty text.
  a[3].SetTextOut(chosen);
  a.Result().SetBool(confirmed);
}

void CreateFolder(const Args& a) {
  const std::string path = DiskPath(a.Text(0));
  // mkdir makes the last folder of the path only, so a missing parent or an existing folder
  // answers false. The process's umask reduces the 0777 permissions.
  a.Result().SetBool(!path.empty() && ::mkdir(path.c_str(), 0777) == 0);
}

void GetFPathName(const Args& a) {
  TXString path;
  JD_GetDocumentFilePath(Cb(), path, nullptr);
  a.Result().SetText(path);
}

void GetFilesInFolder(const Args& a) { a.Result().SetText(NthEntryOfFolder(a.Text(0), a.Long(1))); }

void GetFolder(const Args& a) {
  YDPluginLibraryArgument result = a.Result();
  result.GetRecord()->type = kArgShort;
  // Zero is the answer unless the chooser returns 1, which turns it into -1. A missing service
  // therefore also leaves 0, with an empty path.
  result.GetRecord()->value.shortValue = 0;
  TXString chosen;
  auto chooser = QueryHostInterface<IFolderChooserDialog>(IID_IFolderChooserDialog);
  auto folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  if (chooser.Get() && folder.Get()) {
    const TXString prompt = a[0].GetString();
    chooser->SetPrompt(prompt);
    chooser->SetTitle(prompt);
    folder->Set(a.Text(1));
    chooser->SetStartFolder(folder.Get());
    const int32_t answer = chooser->Run();
    if (answer == 0) {
      // The choice goes into an identifier of its own, separate from the one holding the start
      // folder.
      auto picked = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
      if (picked.Get() && chooser->GetSelectedPath(picked.Get()) == 0) picked->GetFullPath(chosen);
    } else if (answer == 1) {
      result.GetRecord()->value.shortValue = -1;
    }
  }
  // Slot 1 is input and output at once: the start folder has to be read from it before this line
  // overwrites it.
  a[1].SetTextOut(chosen);
}

void HScale2D(const Args& a) {
  KDObjectHandle h = a.Handle(0);
  if (!h) return;
  // Text is scaled only when slot 5 is true; otherwise the routine leaves before recording or
  // changing anything.
  if (gSDK->GetObjectType(h) == kTextType && !a.Bool(5)) return;
  JD_RecordObjectBeforeChange(Cb(), h);
  // The object is selected for the scaling, and its former state is put back as the last step.
  const bool selected = JD_IsObjectSelected(Cb(), h);
  JD_SetObjectSelected(Cb(), h, true);
  const WorldRect before = Bounds(h);
  WorldPt center;
  center.x = Length(a.Real(1));
  center.y = Length(a.Real(2));
  // A hidden object is shown just for the host's scaling call and hidden again straight after it.
  const bool hidden = !JD_IsObjectVisible(Cb(), h);
  if (hidden) JD_SetObjectVisible(Cb(), h, true);
  // Host routine 158 scales the object about the centre.
  JD_ScaleObject2D(Cb(), h, center, a.Real(3), a.Real(4));
  if (hidden) JD_SetObjectVisible(Cb(), h, false);
  JD_ResetObject(Cb(), h);
  KDObjectHandle running = JD_GetExecutingObject(Cb());
  // While an object of type kParametricType is executing, no area is invalidated. Otherwise both
  // the old and the new bounds are, because a shrinking object also leaves its old area to be
  // redrawn.
  if (Invalidating() && !(running && gSDK->GetObjectType(running) == kParametricType)) {
    Invalidate(before);
    Invalidate(Bounds(h));
  }
  JD_SetObjectSelected(Cb(), h, selected);
}

bool IsIdentity(const TransformMatrix& m) {
  // Relies on a default-constructed matrix being the identity. The comparison is exact, so the
  // slightest rounding difference counts as not identity.
  const TransformMatrix identity;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      if (m.mat[r][c] != identity.mat[r][c]) return false;
  return true;
}

void HScale3D(const Args& a) {
  KDObjectHandle h = a.Handle(0);
  if (!h || gSDK->GetObjectType(h) == kLocus3DType) return;
  KDObjectHandle layer = JD_GetActiveLayer(Cb());
  TransformMatrix saved;
  JD_GetObjectMatrix(Cb(), layer, &saved);
  JD_RecordObjectBeforeChange(Cb(), h);
  // Measured before the layer matrix is replaced; the later bounds are taken after it is restored,
  // so both refer to the same layer frame.
  const WorldRect before = Bounds(h);
  WorldPt3 center{Length(a.Real(1)), Length(a.Real(2)), Length(a.Real(3))};
  const bool replaced = !IsIdentity(saved);
  // With the layer at identity, the centre and factors apply without the layer's own turn or
  // offset. A layer already at identity is left alone.
  if (replaced) JD_SetObjectMatrix(Cb(), layer, TransformMatrix{});
  const double scales[3] = {a.Real(4), a.Real(5), a.Real(6)};
  JD_ScaleObject3D(Cb(), h, &center, scales, true);
  // Must precede the reset and the final bounds, which would otherwise see the temporary matrix.
  if (replaced) JD_SetObjectMatrix(Cb(), layer, saved);
  JD_ResetObject(Cb(), h);
  if (Invalidating()) {
    Invalidate(before);
    Invalidate(Bounds(h));
  }
}

void SetRRDiam(const Args& a) {
  KDObjectHandle h = a.Handle(0);
  if (!h) return;
  const double x = Length(a.Real(1)), y = Length(a.Real(2));
  JD_RecordObjectBeforeChange(Cb(), h);
  const WorldRect before = Bounds(h);
  // Host routine 219: the rounded rectangle's two corner diameters.
  JD_SetRoundRectDiameters(Cb(), h, x, y);
  JD_ResetObject(Cb(), h);
  if (Invalidating()) {
    Invalidate(before);
    Invalidate(Bounds(h));
  }
}

void GetMainDisplayBounds(const Args& a) {
  // The host answers into the record it is given; the bounds are the four
  // 16-bit values at offsets 90 to 97.
  uint8_t record[128] = {};
  // One buffer serves as request and answer. If the host refuses, the four output slots stay
  // untouched.
  if (!JD_HostRequest(Cb(), 500, record, record)) return;
  for (int k = 0; k < 4; ++k) {
    int16_t v;
    // Copying bytes avoids an unaligned read through a cast pointer. The last round, k = 3, reads
    // bytes 96 and 97.
    std::memcpy(&v, record + 90 + 2 * k, sizeof v);
    a[k].SetShort(v);
  }
}

void FlipHybMatrixObj(const Args& a) {
  KDObjectHandle h = a.Handle(0);
  if (!h) return;
  TransformMatrix m;
  JD_GetEntityMatrix(Cb(), h, &m);
  YDFC::Math::YDTransformMatrix t(m);
  // The swap alone mirrors across the diagonal; the quarter turn then moves the mirror onto an
  // axis. From the identity, specifier 0 gives U (-1,0,0) and V (0,1,0), specifier 1 gives U
  // (1,0,0) and V (0,-1,0), and other values keep the bare swap.
  t.SwapUAndV();
  const int32_t specifier = a.Long(1);
  if (specifier == 0) t.RotateLocalZ(-90);
  if (specifier == 1) t.RotateLocalZ(90);
  JD_RecordObjectBeforeChange(Cb(), h);
  JD_SetEntityMatrix(Cb(), h, *t.GetHostMatrix());
  JD_ResetObject(Cb(), h);
}

void FindFile(void* block) {
  YDPluginLibraryArgTable table(block);
  const int32_t whichPath = table.GetArgument(0).GetLong();
  const TXString relative = table.GetArgument(1).GetText();
  TXString found;
  if (auto folders = QueryHostInterface<IApplicationFolders>(IID_IApplicationFolders); folders.Get()) {
    IFileIdentifier* file = nullptr;
    if (folders->FindFileInFolders(whichPath, relative, &file) == 0 && file) file->GetFullPath(found);
    // Outside the success test, so that an identifier handed back together with an error code is
    // released too.
    if (file) file->Release();
  }
  table.GetArgument(2).SetTextOut(found);
  // The flag follows from the text: it is true exactly when a path was found.
  table.GetResult().SetBool(!found.IsEmpty());
}

}  // namespace

TXString NthEntryOfFolder(const TXString& folder, int32_t n) {
  if (n <= 0) return TXString();
  std::string path = DiskPath(folder);
  // The pattern of every entry is what the folder's listing gives anyway.
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, "/*.*") == 0) path.resize(path.size() - 4);
  if (path.empty()) return TXString();
  // The error-code overloads turn a missing or unreadable folder into an empty answer instead of
  // an exception.
  std::error_code ec;
  std::vector<std::string> names;
  std::filesystem::directory_iterator it(path, ec);
  if (ec) return TXString();
  for (std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  // Listing order on this system: by name, so that the same folder always
  // numbers its entries the same way. The listing of every entry gives the
  // folder itself and its parent first, as "." and "..": they count too.
  std::sort(names.begin(), names.end());
  // directory_iterator leaves these two out, so they are not doubled. They go in after the sort
  // because a name starting with "!" would otherwise come before ".".
  names.insert(names.begin(), {".", ".."});
  // Entry n sits at n - 1. In a folder holding only a.txt, names has three entries: 3 gives a.txt
  // and 4 gives empty text.
  return size_t(n) <= names.size() ? TXString(names[size_t(n - 1)]) : TXString();
}

void RunRoutine(int32_t index, void* block) {
  // The upper bound must grow together with the switch, or a new case would not be reached.
  if (!block || index < 0 || index > 17) return;
  const Args a(block);
  switch (index) {
    case 0: return GetCallBackInval(a);
    case 1: return SetCallBackInval(a);
    case 2: return SetModeString(a);
    case 3: return DeleteWallPeak(a);
    case 4: return IsPolyClosed(a);
    case 5: return SetPolyClosed(a);
    case 6: return SaveActiveDocument(a);
    case 7: return GetFileN(a);
    case 8: return CreateFolder(a);
    case 9: return GetFPathName(a);
    case 10: return GetFilesInFolder(a);
    case 11: return GetFolder(a);
    case 12: return HScale2D(a);
    case 13: return HScale3D(a);
    case 14: return SetRRDiam(a);
    case 15: return GetMainDisplayBounds(a);
    case 16: return FlipHybMatrixObj(a);
    // This routine takes the raw block because it builds its own argument table over it.
    case 17: return FindFile(block);
  }
}

}  // namespace YSSharedLibrary
