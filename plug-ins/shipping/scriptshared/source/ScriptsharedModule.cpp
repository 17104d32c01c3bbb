// The scriptshared plug-in: its script-function extension over the
// definition table, and the entry that hands the host the object-type value
// table when the extension is made.
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Scriptshared.h"

namespace YSSharedLibrary {

using namespace YDFC::ExtensionSupport;

namespace {

// Describes eighteen script functions to the host, runs them by index, and answers the module's
// register, create and delete actions. Register announces the extension class; create builds a
// CYSSL_Ext over this table, and delete destroys it. Calls arrive at CYSSL_Routines, which
// forwards the index to RunRoutine, so row order matters: GetFilesInFolder is row 10 and FindFile
// row 17. Each parameter list ends with a null name, as does the table itself. Where the sixth
// field is 1, the last named parameter is the function's result.
const SFunctionDef kFunctions[] = {
    {"GetCallBackInval", "Utility",
     "Returns whether callbacks are invalidating portions of the screen that are being changed.", 1900, 0, 1,
     {{"returnValue", 16}, {nullptr, 0}}},
    {"SetCallBackInval", "Utility",
     "Sets whether or not callbacks should be invalidating portions of the screen that are being changed. This "
     "should be used if you need to create temporary objects for calculation purposes and do not want the screen to "
     "be redrawn as a result",
     1900, 0, 0, {{"turnInvalOn", 16}, {nullptr, 0}}},
    {"SetModeString", "Utility", "Sets the mode string to the given parameter", 1900, 0, 0,
     {{"messageStr", 18}, {nullptr, 0}}},
    {"DeleteWallPeak", "Objects - Walls", "Deletes the wall peak at the given index number", 1900, 0, 0,
     {{"wallHandle", 25}, {"index", 1}, {nullptr, 0}}},
    {"IsPolyClosed", "Objects - Polys",
     "Returns true if the specified polyline or polygon is a closed shape, and false otherwise.", 1900, 0, 1,
     {{"polyHandle", 25}, {"result", 16}, {nullptr, 0}}},
    {"SetPolyClosed", "Objects - Polys", "Sets the open/closed condition of the referenced poly.", 1900, 0, 0,
     {{"polyHandle", 25}, {"isClosed", 16}, {nullptr, 0}}},
    {"SaveActiveDocument", "File I/O", "Saves a file with out presenting dialogs", 1900, 0, 1,
     {{"filePath", 22}, {"result", 3}, {nullptr, 0}}},
    {"GetFileN", "File I/O", "Returns the fully-qualified pathname of the selected file.", 1900, 0, 1,
     {{"title", 22}, {"defaultFolder", 22}, {"mask", 22}, {"fileName", 23}, {"result", 16}, {nullptr, 0}}},
    {"CreateFolder", "File I/O", "Creates a folder on the hard drive.", 1900, 0, 1,
     {{"path", 22}, {"resultCode", 16}, {nullptr, 0}}},
    {"GetFPathName", "File I/O", "Returns the fully-qualified file path of the active document.", 1900, 0, 1,
     {{"resultCode", 22}, {nullptr, 0}}},
    {"GetFilesInFolder", "File I/O", "Returns the Nth filename in a folder.", 1900, 0, 1,
     {{"folderName", 22}, {"index", 3}, {"resultCode", 22}, {nullptr, 0}}},
    {"GetFolder", "File I/O", "Gets the path to a user selected folder", 1900, 0, 1,
     {{"promptStr", 18}, {"directoryPath", 23}, {"resultCode", 1}, {nullptr, 0}}},
    {"HScale2D", "Object Editing", "Scales a 2D object.", 1900, 0, 0,
     {{"h", 25}, {"centerX", 5}, {"centerY", 5}, {"scaleX", 5}, {"scaleY", 5}, {"scaleText", 16}, {nullptr, 0}}},
    {"HScale3D", "Object Editing", "Scales a 3D object.", 1900, 0, 0,
     {{"h", 25},
      {"centerX", 5},
      {"centerY", 5},
      {"centerZ", 5},
      {"scaleX", 5},
      {"scaleY", 5},
      {"scaleZ", 5},
      {nullptr, 0}}},
    {"SetRRDiam", "Object Editing", "Sets the diameters of a rounded rectangle.", 1900, 0, 0,
     {{"h", 25}, {"xDiam", 5}, {"yDiam", 5}, {nullptr, 0}}},
    {"GetMainDisplayBounds", "Utility", "Returns the bounds of the main display device (Macintosh Only).", 1900, 0, 0,
     {{"outTop", 2}, {"outLeft", 2}, {"outBottom", 2}, {"outRight", 2}, {nullptr, 0}}},
    {"FlipHybMatrixObj", "Objects - Custom", "inFlipSpecifier = 0 for flipH inFlipSpecifier = 1 for FlipV", 1900, 0,
     0, {{"ioHybMatObj", 25}, {"inFlipSpecifier", 1}, {nullptr, 0}}},
    {"FindFile", "File I/O",
     "Find a file by searching the folder selector (whichPath) plus the relative file path. Searches the user "
     "folder, workgroup folders, and the app folder.",
     2000, 0, 1, {{"whichPath", 1}, {"relFilePath", 22}, {"outPath", 23}, {"RESULT", 16}, {nullptr, 0}}},
    {nullptr, nullptr, nullptr, 0, 0, 0, {{nullptr, 0}}},
};

}  // namespace

CYSSL_Ext::CYSSL_Ext(CallBackBlock* block) : YDExtensionYSFunctions(block, kFunctions), fName("scriptshared") {}

// Returns null when memory runs out, since the allocation does not throw. The sink's concrete type
// matters, because RegisterRoutines casts back to it.
Yardlow::Extension::IYSFunctionsEventSink* CYSSL_Ext::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) YDYSFunctions_EventSink(owner);
}

// Works on the cached sink, so that sink has to exist before this runs. With no sink, or one of
// another type, the cast gives null and no routines are added.
void CYSSL_Ext::RegisterRoutines() {
  if (auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(GetCachedSink()))
    sink->AddRoutines(new (std::nothrow) CYSSL_Routines, false);
}

// Passes the raw argument block on unchanged; an index outside 0 to 17 does nothing.
void CYSSL_Routines::Execute(int32_t index, YDPluginLibraryArgTable& args) { RunRoutine(index, args.GetData()); }

}  // namespace YSSharedLibrary

using namespace YSSharedLibrary;

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "scriptshared"; }

// Actions other than register, create and delete return 0 without touching inOut.
YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  // Runs ahead of every action. SendObjectTypeValues takes no block of its own and goes through
  // the global gHostCallBack instead.
  ModuleInit(block);
  switch (action) {
    case kYDActionRegister:
      RegisterExtension(kScriptsharedExtClass, IID_ExtensionKindScriptFunctions, moduleInfo, false);
      return 0;
    case kYDActionCreate: {
      // A class that is not this module's is no error: the answer is 0 and inOut keeps what it
      // held, so a caller cannot tell from the code alone that an object was made.
      if (!SameClassID(iid, kScriptsharedExtClass)) return 0;
      auto* made = new (std::nothrow) CYSSL_Ext(block);
      if (!made) return kYDEntryFailed;
      // Sent only once the object exists, so a failed allocation sends nothing. Nothing remembers
      // an earlier send: each successful create passes all 64 rows again.
      SendObjectTypeValues();
      inOut = made;
      return 0;
    }
    case kYDActionDelete: {
      if (!SameClassID(iid, kScriptsharedExtClass)) return 0;
      // A null inOut or an object of another type makes the cast null, which is answered with
      // kYDEntryFailed and deletes nothing.
      auto* ext = dynamic_cast<CYSSL_Ext*>(inOut);
      if (!ext) return kYDEntryFailed;
      // The caller's pointer is not cleared, so it must not be used after this action returns 0.
      delete ext;
      return 0;
    }
    default:
      return 0;
  }
}
