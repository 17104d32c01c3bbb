// The module entry of the data tag library: registration of the module's
// classes at -3, their creation at -4 and deletion at -5.
#include <iterator>
#include <new>

#include "HostServices.h"
#include "ModuleLink.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/extensions/ExtObjDatamark.h"
#include "datamark/formula/DataHelper.h"
#include "datamark/formula/formulaparser.h"
#include "datamark/interfaces/DatamarkSupport.h"
#include "datamark/interfaces/DatamarkUpdateSupport.h"
#include "datamark/interfaces/YSFuncDatamark.h"
#include "datamark/tool/ExtToolDatamark.h"
#include "datamark/ui/DataParamsDialogHelper.h"
#include "datamark/utilities/ParametersData.h"

namespace {

struct ClassRow {
  const YDIID* classID;
  const YDIID* kind;  // null: a provider (a service other modules query)
  IYDUnknown* (*create)(CallBackBlock*);
  bool (*destroy)(IYDUnknown*);  // false: the object is not of the class
};

template <class T>
IYDUnknown* Create(CallBackBlock* block) {
  return new (std::nothrow) T(block);
}
template <class T>
bool Destroy(IYDUnknown* object) {
  T* typed = dynamic_cast<T*>(object);
  if (!typed) return false;
  delete typed;
  return true;
}
template <class T>
constexpr ClassRow Row(const YDIID& id, const YDIID* kind) {
  return ClassRow{&id, kind, &Create<T>, &Destroy<T>};
}

// In registration order; the first three are the extensions created with
// the host's call-back block, the other five the services and the update
// support.
const ClassRow kClasses[] = {
    Row<Datamark::CExtToolDatamark>(Datamark::kExtToolDatamarkClass, &IID_ExtensionKindTool),
    Row<Datamark::CExtObjDatamark>(Datamark::kExtObjDatamarkClass, &IID_ExtensionKindParametric),
    Row<Datamark::CAppYSFuncDatamark>(Datamark::kAppYSFuncDatamarkClass, &IID_ExtensionKindScriptFunctions),
    Row<Datamark::Interfaces::CDatamarkSupport>(IID_IDatamarkSupport, nullptr),
    Row<Datamark::Interfaces::CDatamarkUpdateSupport>(Datamark::Interfaces::kDatamarkUpdateSupportClass,
                                                      &IID_ExtensionKindObjectUpdate),
    Row<Datamark::Interfaces::CDatamarkTextLinkSupport>(IID_IDatamarkTextLinkSupport, nullptr),
    Row<Datamark::UI::CDataParamsDialogHelper>(Yardlow::IID_IDataParamsDialogHelper, nullptr),
    Row<Datamark::Formula::CDataHelper>(IID_IDataParamsHelper, nullptr),
};
constexpr size_t kExtensionRows = 3;

// The formula engine reads a tag's data from the object the tag is tied to
// (its component when the tag names one).
KDObjectHandle TaggedObjectOf(KDObjectHandle tag) {
  if (!Datamark::Data::IsDatamark(tag)) return nullptr;
  return Datamark::Data::CObjDatamark(tag).GetAssociatedObject(nullptr, false, true);
}

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Datamark"; }

namespace {

int Dispatch(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  Datamark::Formula::CFormulaParser::SetTaggedObjectFinder(&TaggedObjectOf);
  switch (action) {
    case kYDActionRegister:
      // A registration that fails, by its answer or by an exception, is
      // passed over and the others are still made.
      for (const auto& row : kClasses) {
        try {
          if (row.kind)
            RegisterExtension(*row.classID, *row.kind, moduleInfo, true);
          else
            RegisterProvider(*row.classID, moduleInfo, true);
        } catch (...) {
        }
      }
      return 0;
    case kYDActionCreate: {
      // Every row is compared. An extension that cannot be made fails the
      // call, and so does an empty slot after the service rows: an unknown
      // class fails only when the host handed an empty slot. The slot is
      // judged once all rows are seen, so that a service made by a later
      // row is not answered as a failure by the empty slot an earlier row
      // saw.
      int result = 0;
      for (size_t i = 0; i < std::size(kClasses); ++i) {
        const ClassRow& row = kClasses[i];
        if (*row.classID != iid) continue;
        inOut = row.create(block);
        if (i < kExtensionRows && !inOut) result = kYDEntryFailed;
      }
      if (!inOut) result = kYDEntryFailed;
      return result;
    }
    case kYDActionDelete: {
      // Only an object of the class the identifier names is deleted.
      int result = 0;
      for (const auto& row : kClasses) {
        if (*row.classID != iid) continue;
        if (!inOut || !row.destroy(inOut)) result = kYDEntryFailed;
      }
      return result;
    }
    case kYDActionShutDown:
      // Past the per-call set-up, shut-down also empties the parameter
      // catalogue: it is filled once, while it is empty, and the library can
      // stay mapped after the host unloads it and be loaded again for another
      // document's host, which would then be answered the types and
      // parameters of the first one (types it does not have, and none of its
      // own).
      Datamark::Utilities::ClearParameterCatalogue();
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// No exception leaves the entry: a class whose construction throws (memory
// running out while it builds its tables) fails the creation with an empty
// slot, and a failed deletion answers the failure.
YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  try {
    return Dispatch(action, moduleInfo, iid, inOut, block);
  } catch (...) {
    if (action == kYDActionCreate) {
      inOut = nullptr;
      return kYDEntryFailed;
    }
    return action == kYDActionDelete ? kYDEntryFailed : 0;
  }
}
