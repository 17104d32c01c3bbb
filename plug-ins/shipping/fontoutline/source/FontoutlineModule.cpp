// The fontoutline plug-in: the script routine "FontoutlineToPoly" and the
// singleton conversion service, over the outline engine and its two sinks.
#include <cstring>
#include <new>

#include "Fontoutline.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "YDMM.h"
#include "ydfc/math/IPolygonDefinition.h"

namespace Fontoutline {

using namespace YDFC::ExtensionSupport;

namespace {

// The table ends in a row with a null name, and each argument list ends in a null name with tag 0.
// Execute takes its index range from the row count less one, so a new routine goes before that
// last row.
const SFunctionDef kFunctions[] = {
    {"FontoutlineToPoly", "Objects - Text",
     "FontoutlineToPoly converts handle to Text object into handle to Group of poly objects with similar shape.", 1900,
     0, 1, {{"textHandle", 25}, {"polyGroupHandle", 26}, {"retVal", 3}, {nullptr, 0}}},
    {nullptr, nullptr, nullptr, 0, 0, 0, {{nullptr, 0}}},
};

// Callers of the service get these codes, while the script routine returns the engine's status
// unmapped: for an object that is not a text the service answers 101 and the script 2.
int32_t MapStatus(int32_t status) {
  switch (status) {
    case 0: return 0;
    case 1: return 100;
    case 2: return 101;
    case 3: return 102;
    default: return 1;
  }
}

// The vertices of each outer contour and hole go to host polygon-definition
// objects; a finished outer contour (with its holes) goes to the receiver.
class CFontoutlineConvToPolyDef : public Yardlow::Math::IFontoutlineConvListener {
 public:
  // The receiver is kept as a bare pointer, without a reference of its own; ConvertToPolyDefs
  // holds one for as long as the adapter lives.
  explicit CFontoutlineConvToPolyDef(Yardlow::Math::IPolyDefReceiver* receiver) : fReceiver(receiver) {}
  ~CFontoutlineConvToPolyDef() override {
    Drop(fOuter);
    Drop(fHole);
  }
  void BeginPolygon() override { Renew(fOuter); }
  void BeginHole() override { Renew(fHole); }
  void AddVertex(const WorldPt& pt, int32_t type, double radius) override {
    IPolygonDefinition* target = fHole ? fHole : fOuter;
    // One argument carries both meanings: an arc vertex (type 3) passes its radius, the others
    // pass their type number as a double, so type 1 arrives as 1.0.
    if (target) target->AddArcVertex(pt, type == 3 ? radius : double(type));
  }
  void EndHole() override {
    // The hole is handed to the outer contour before the adapter gives up its own reference to it.
    if (fHole && fOuter) fOuter->AddHole(fHole);
    Drop(fHole);
  }
  void EndPolygon() override {
    // The adapter's reference ends right after this call, so a receiver that wants to keep the
    // definition has to take its own during it.
    if (fOuter && fReceiver) fReceiver->TakePolygon(fOuter);
    Drop(fOuter);
    Drop(fHole);
  }

 private:
  // Taking the pointer by reference lets it be nulled here, so EndPolygon and the destructor can
  // both drop the same member without releasing it twice.
  static void Drop(IPolygonDefinition*& p) {
    if (p) p->Release();
    p = nullptr;
  }
  // The previous definition is released first; if the host does not supply a new one, the pointer
  // stays null.
  static void Renew(IPolygonDefinition*& p) {
    Drop(p);
    void* made = nullptr;
    if (JD_YDQueryInterface(IID_IPolygonDefinition, &made) == 0) p = static_cast<IPolygonDefinition*>(made);
  }
  Yardlow::Math::IPolyDefReceiver* fReceiver;
  IPolygonDefinition* fOuter = nullptr;
  IPolygonDefinition* fHole = nullptr;
};

// The block of the module's last entry call: the conversions are called by
// other modules directly, so each first stores it as the block the engine's
// host calls go through.
CallBackBlock* gModuleCallBack = nullptr;
// Until an entry call has brought a block, the engine's host block is left as it is.
void StoreEngineCallBack() {
  if (gModuleCallBack) JD_SetHostCallBack(gModuleCallBack);
}

}  // namespace

int32_t ConvertTextToObjects(KDObjectHandle text, KDObjectHandle* group) {
  StoreEngineCallBack();
  // The group exists before the conversion because the sink fills it directly. When no contour
  // lands in it, the sink's destructor deletes it again at the end of the inner block, so its
  // handle must not be handed out in that case.
  KDObjectHandle made = gSDK->CreateGroup();
  ConversionStatus status = kNotText;
  {
    CObjectCreatorResultListener sink(made);
    if (ConvertTextToContours(text, sink, status) && group) *group = made;
  }
  return status;
}

int32_t ConvertTextToListener(KDObjectHandle text, Yardlow::Math::IFontoutlineConvListener* listener) {
  StoreEngineCallBack();
  ConversionStatus status = kNotText;
  // The contours are collected completely before the listener hears of them, so a run without
  // contours makes no call on it at all.
  CListenerResultListener sink;
  if (ConvertTextToContours(text, sink, status) && listener) sink.ReportTo(*listener);
  return status;
}

CExtFontoutlineYSFuncs::CExtFontoutlineYSFuncs(CallBackBlock* block)
    : YDExtensionYSFunctions(block, kFunctions), fName("fontoutline") {}

Yardlow::Extension::IYSFunctionsEventSink* CExtFontoutlineYSFuncs::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) YDYSFunctions_EventSink(owner);
}

void CExtFontoutlineYSFuncs::RegisterRoutines() {
  // Without a cached sink of this class nothing is registered.
  if (auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(GetCachedSink()))
    sink->AddRoutines(new CFontoutlineYSRoutines, false);
}

void CFontoutlineYSRoutines::Execute(int32_t index, YDPluginLibraryArgTable& args) {
  // With two rows in the table only index 0 passes; index 1 is the closing row, whose null name
  // must not reach strcmp.
  if (index < 0 || index >= int32_t(sizeof kFunctions / sizeof kFunctions[0]) - 1) return;
  if (std::strcmp(kFunctions[index].name, "FontoutlineToPoly") == 0) RunFontoutlineToPoly(args.GetData());
}

void RunFontoutlineToPoly(void* block) {
  if (!block) return;
  YDPluginLibraryArgTable args(block);
  KDObjectHandle text = args.GetArgument(0).GetHandle();
  auto* record = args.GetArgument(1).GetRecord();
  // The argument's present value is the starting value, which is why it can be written back below
  // without a test.
  KDObjectHandle group = record->value.handle;
  const int32_t status = ConvertTextToObjects(text, &group);
  record->value.handle = group;  // unchanged when nothing was made
  // Both tag and value are set, since the script reads the result by its tag.
  PluginLibraryValueRecord* result = args.GetResult().GetRecord();
  result->type = kArgLong;
  result->value.longValue = status;
}

int32_t CIFontoutlineConv::ConvertToListener(KDObjectHandle text, Yardlow::Math::IFontoutlineConvListener* listener) {
  return MapStatus(ConvertTextToListener(text, listener));
}

int32_t CIFontoutlineConv::ConvertToPolyDefs(KDObjectHandle text, Yardlow::Math::IPolyDefReceiver* receiver) {
  // The reference spans the whole conversion, and the adapter is gone before it is given back.
  if (receiver) receiver->AddRef();
  int32_t answer;
  {
    CFontoutlineConvToPolyDef adapter(receiver);
    answer = MapStatus(ConvertTextToListener(text, &adapter));
  }
  if (receiver) receiver->Release();
  return answer;
}

int32_t CIFontoutlineConv::ConvertToObjects(KDObjectHandle text, KDObjectHandle* group) {
  return MapStatus(ConvertTextToObjects(text, group));
}

}  // namespace Fontoutline

using namespace Fontoutline;

namespace {
// The service row has no kind id and ignores the block it is created with; the conversions use the
// stored one instead.
const ModuleClassRow kRows[] = {
    {&kFontoutlineExtClass, &IID_ExtensionKindScriptFunctions,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CExtFontoutlineYSFuncs(block); },
     &DestroyModuleObjectAs<CExtFontoutlineYSFuncs>},
    {&Yardlow::Math::IID_IFontoutlineConv, nullptr,
     [](CallBackBlock*) -> IYDUnknown* { return new (std::nothrow) CIFontoutlineConv; },
     &DestroyModuleObjectAs<CIFontoutlineConv>},
};
}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "fontoutline"; }

namespace {
// Every entry call takes the host's main partition after the per-call
// initialisation and before its action.
void TakeMainPartition() { gMainPartition = YDMM::Partition::GetPartitionByIdentifier("YDMainpartition", true); }
}  // namespace

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  // A call without a block keeps the one from an earlier call.
  if (block) gModuleCallBack = block;
  if (action == kYDActionCreate) {
    bool known = false;
    for (const ModuleClassRow& row : kRows) known |= SameClassID(*row.classID, iid);
    // An id that is not the module's: 12 unless an object is already there.
    if (!known) {
      // This branch returns without reaching RunModuleClassTable, so it runs the initialisation
      // and takes the partition itself, in that order.
      ModuleInit(block);
      TakeMainPartition();
      return inOut ? 0 : kYDEntryFailed;
    }
  }
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules,
                             &TakeMainPartition);
}
