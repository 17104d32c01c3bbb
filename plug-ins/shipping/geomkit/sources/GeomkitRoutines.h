// The routine set: finds a call's routine by the row's name and runs it on
// the argument block. Its members are the only state kept between calls.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydfc/tools/CProgressDlg.h"
#include "ydfc/tools/FindObjectAtPoint.h"

namespace Geomkit {

using YDFC::ExtensionSupport::YDPluginLibraryArgTable;

class CGeomkitRoutines : public YDFC::ExtensionSupport::YDPluginLibraryRoutine {
 public:
  CGeomkitRoutines() = default;
  ~CGeomkitRoutines() override = default;

  // The sink's call: the row index and the block of that call.
  void Execute(int32_t functionIndex, YDPluginLibraryArgTable& table) override { Dispatch(functionIndex, table); }
  void Dispatch(int32_t rowIndex, YDPluginLibraryArgTable& table);

  // The offset-routine service, served here as the module entry serves it:
  // registering answers 0; creating fills the out pointer only for that
  // identifier; deleting frees the object handed in for that identifier.
  int32_t RegisterServices(void* moduleInfo);
  void CreateService(const YDIID& iid, IYDUnknown** out);
  void DeleteService(const YDIID& iid, IYDUnknown* object);
  // The same three in the provider slots of the routine set, where a caller
  // that holds only the base finds them.
  int32_t RegisterProviders(void* moduleInfo) override { return RegisterServices(moduleInfo); }
  void CreateProvider(const YDIID& classID, IYDUnknown** out) override { CreateService(classID, out); }
  void ReleaseProvider(const YDIID& classID, IYDUnknown* provider) override { DeleteService(classID, provider); }

  int32_t GetNextFinderID() const { return fNextFinderID; }
  size_t GetFinderCount() const { return fFinders.size(); }
  YDFC::Tools::CProgressDlg& GetProgress() { return fProgress; }

  // A routine of the set: the set, then the call's table.
  using Routine = void (*)(CGeomkitRoutines&, YDPluginLibraryArgTable&);

 private:
  friend struct FinderRoutines;
  int32_t fNextFinderID = 1;
  std::map<int32_t, std::unique_ptr<YDFC::Tools::CFindObjectAtPoint>> fFinders;
  YDFC::Tools::CProgressDlg fProgress;
};

// The routine that a row name runs; null for a name the module does not know.
CGeomkitRoutines::Routine FindRoutine(const char* name);

// Document lengths to millimetres and back (preference 152: document units
// per inch; factor 1 when it cannot be read).
double DocumentToMillimetres(double value);
double MillimetresToDocument(double value);

}  // namespace Geomkit
