// The data tag's script functions ("Data Tag Interface Library"): thin
// bridges to the data tag service, reached through the operations table.
#include "datamark/interfaces/YSFuncDatamark.h"

#include <cstring>
#include <initializer_list>

#include "IDatamarkSupport.h"
#include "ModuleLink.h"
#include "datamark/data/ObjDatamark.h"
#include "ydfc/objects/YDObject.h"

namespace Datamark {

using namespace YDFC::ExtensionSupport;

namespace {

constexpr const char* kCategory = "Data Tag Interface Library";

// A record whose slots after "RETURN" all hold no name and type code 1.
constexpr SFunctionDef Function(const char* name, const char* description, int32_t version,
                                std::initializer_list<SFunctionParamDef> params) {
  SFunctionDef f{name, kCategory, description, version, 1, 1, {}};
  int i = 0;
  for (const SFunctionParamDef& p : params) f.params[i++] = p;
  for (; i < YDFC::ExtensionSupport::kFunctionParamSlots; ++i) f.params[i] = {nullptr, 1};
  return f;
}

const SFunctionDef kFunctions[] = {
    Function("DT_BeginMultipleMove", "Returns TRUE if moving system was started successful.", 2400,
             {{"RETURN", kArgBool}}),
    Function("DT_EndMultipleMove", "Returns TRUE if moving system was stoped successful.", 2400,
             {{"RETURN", kArgBool}}),
    Function("DT_UpdateTaggedTags", "Returns TRUE if updating is successful.", 2400,
             {{"h", kArgHandle}, {"RETURN", kArgBool}}),
    Function("DT_AssociateWithObj", "Returns TRUE if associating is successful.", 2500,
             {{"hDatamark", kArgHandle}, {"hObject", kArgHandle}, {"RETURN", kArgBool}}),
    {nullptr, nullptr, nullptr, 0, 0, 0, {{nullptr, 0}}},
};

// The table's functions, without its closing record.
constexpr int32_t kFunctionCount = int32_t(sizeof kFunctions / sizeof kFunctions[0]) - 1;

Yardlow::Extension::IDatamarkSupport* Service() { return QueryCachedInterface_94FEF6A6(&gDatamarkSupport); }

class CDatamarkLibraryRoutines : public YDPluginLibraryRoutine {
 public:
  void Execute(int32_t index, YDPluginLibraryArgTable& t) override {
    // The host's index is checked against the table: an index at or past
    // its end (or below it) would read outside the table, so it does
    // nothing, as an unknown name does.
    if (index < 0 || index >= kFunctionCount) return;
    const char* name = kFunctions[index].name;
    if (!name) return;
    Yardlow::Extension::IDatamarkSupport* s = Service();
    if (std::strcmp(name, "DT_BeginMultipleMove") == 0) {
      if (s) s->BeginMultipleMove();
      t.GetResult().SetBool(s != nullptr);
    } else if (std::strcmp(name, "DT_EndMultipleMove") == 0) {
      if (s) s->EndMultipleMove();
      t.GetResult().SetBool(s != nullptr);
    } else if (std::strcmp(name, "DT_UpdateTaggedTags") == 0) {
      KDObjectHandle h = t.GetArgument(0).GetHandle();
      if (s && h) s->UpdateTaggedTags(h);
      t.GetResult().SetBool(s && h);
    } else if (std::strcmp(name, "DT_AssociateWithObj") == 0) {
      KDObjectHandle tag = t.GetArgument(0).GetHandle(), object = t.GetArgument(1).GetHandle();
      bool done = s && Data::IsDatamark(tag) && object && s->AssociateWithObject(tag, object);
      if (done) YDFC::YDObjects::YDObject::ResetObject(tag);
      t.GetResult().SetBool(done);
    }
  }
};

}  // namespace

CAppYSFuncDatamark::CAppYSFuncDatamark(CallBackBlock* block)
    : YDExtensionYSFunctions(block, kFunctions), fName("DatamarkYSFuncApp") {}

Yardlow::Extension::IYSFunctionsEventSink* CAppYSFuncDatamark::CreateEventSink(IYDUnknown* owner) {
  return new YDYSFunctions_EventSink(owner);
}

void CAppYSFuncDatamark::RegisterRoutines() {
  if (auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(GetCachedSink())) sink->AddRoutines(new CDatamarkLibraryRoutines, false);
}

}  // namespace Datamark
