// The module entry of the data tag library: registration of the module's
// classes at -3, their creation at -4 and deletion at -5.
#include "HostServices.h"
#include "ModuleLink.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/extensions/ExtObjDatamark.h"
#include "datamark/formula/DataHelper.h"
#include "datamark/formula/formulaparser.h"
#include "datamark/interfaces/DatamarkSupport.h"
#include "datamark/interfaces/YSFuncDatamark.h"
#include "datamark/tool/ExtToolDatamark.h"

namespace {

struct ClassRow {
  const YDIID* classID;
  const YDIID* kind;  // null: a provider (a service other modules query)
  IYDUnknown* (*create)(CallBackBlock*);
};

// In registration order.
const ClassRow kClasses[] = {
    {&Datamark::kExtToolDatamarkClass, &IID_ExtensionKindTool,
     [](CallBackBlock* b) -> IYDUnknown* { return new Datamark::CExtToolDatamark(b); }},
    {&Datamark::kExtObjDatamarkClass, &IID_ExtensionKindParametric,
     [](CallBackBlock* b) -> IYDUnknown* { return new Datamark::CExtObjDatamark(b); }},
    {&Datamark::kAppYSFuncDatamarkClass, &IID_ExtensionKindScriptFunctions,
     [](CallBackBlock* b) -> IYDUnknown* { return new Datamark::CAppYSFuncDatamark(b); }},
    {&IID_IDatamarkSupport, nullptr,
     [](CallBackBlock* b) -> IYDUnknown* { return new Datamark::Interfaces::CDatamarkSupport(b); }},
    {&IID_IDatamarkTextLinkSupport, nullptr,
     [](CallBackBlock* b) -> IYDUnknown* { return new Datamark::Interfaces::CDatamarkTextLinkSupport(b); }},
    {&IID_IDataParamsHelper, nullptr, [](CallBackBlock* b) -> IYDUnknown* { return new Datamark::Formula::CDataHelper(b); }},
};

// The formula engine reads a tag's data from the object the tag is tied to
// (its component when the tag names one).
KDObjectHandle TaggedObjectOf(KDObjectHandle tag) {
  if (!Datamark::Data::IsDatamark(tag)) return nullptr;
  return Datamark::Data::CObjDatamark(tag).GetAssociatedObject(nullptr, false, true);
}

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Datamark"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  Datamark::Formula::CFormulaParser::SetTaggedObjectFinder(&TaggedObjectOf);
  switch (action) {
    case kYDActionRegister:
      for (const auto& row : kClasses) {
        if (row.kind)
          RegisterExtension(*row.classID, *row.kind, moduleInfo, true);
        else
          RegisterProvider(*row.classID, moduleInfo, true);
      }
      return 0;
    case kYDActionCreate:
      for (const auto& row : kClasses) {
        if (*row.classID != iid) continue;
        inOut = row.create(block);
        return inOut ? 0 : kYDEntryFailed;
      }
      return kYDEntryFailed;
    case kYDActionDelete:
      delete inOut;
      inOut = nullptr;
      return 0;
    default:
      return 0;
  }
}
