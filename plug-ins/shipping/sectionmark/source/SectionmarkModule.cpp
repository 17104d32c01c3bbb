// The sectionmark module entry and its two marker object types: their tables
// are the plug-in's, everything they show and do is the host's (each event
// goes to a numbered host request with the sink's own host block).
#include <cstdlib>
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Sectionmark.h"
#include "TXResourceString.h"
#include "ydfc/pluginsupport/ParamStringRefs.h"

using namespace YDFC::ExtensionSupport;

namespace SectionmarkModule {
namespace {

// A default that is a string of the module (list, index); the usual pair of
// parameter N: lists 11004 and 11005 at N.
#define YD_REF(list, index) TXString(u"\x01@" #list "," #index)
// One use fills both default columns of a row: YD_RULE(5) gives the strings "\x01@11004,5" and
// "\x01@11005,5". Rows with a literal default, or with two different indices, spell out both
// columns instead.
#define YD_RULE(index) YD_REF(11004, index), YD_REF(11005, index)

// The two definitions share every value but the second, which is 1 here and 2 for the interior
// marker.
const SParametricDefinition kSectionDefinition{11003, 1, 50, true, true, true, true, false, false};
const SParametricDefinition kInteriorDefinition{11003, 2, 50, true, true, true, true, false, false};

// Each row gives the internal name, the list and index of the shown name, the two defaults, the
// field type and the choice key. The key is 0 except for fields of type 8, where it selects rows
// of the choice table: fConfig takes those marked 128, fTextStyle those marked 129. The row with
// an empty name ends the table, so new rows go above it.
const SParamDefinition kSectionParams[] = {
    {TXString("fFlipped"), 11001, 1, YD_RULE(1), 2, 0},
    {TXString("fLen1"), 11001, 2, YD_RULE(2), 3, 0},
    {TXString("IsDefnReset"), 11001, 3, YD_RULE(3), 2, 0},
    {TXString("fLinkedTo"), 11001, 4, YD_RULE(4), 4, 0},
    {TXString("fConfig"), 11001, 5, YD_RULE(5), 8, 128},
    {TXString("fMarkerSize"), 11001, 6, YD_RULE(6), 7, 0},
    {TXString("fGapped"), 11001, 7, YD_RULE(7), 2, 0},
    {TXString("fGapLength"), 11001, 8, YD_RULE(8), 7, 0},
    {TXString("fTextAutoRot"), 11001, 9, YD_RULE(9), 2, 0},
    {TXString("fTextBoth"), 11001, 10, YD_RULE(10), 2, 0},
    {TXString("fTextStyle"), 11001, 11, YD_RULE(11), 8, 129},
    {TXString("fTextRot"), 11001, 12, YD_RULE(12), 1, 0},
    {TXString("fTextSep"), 11001, 13, YD_RULE(13), 4, 0},
    {TXString("fTextSheet"), 11001, 14, YD_RULE(14), 1, 0},
    {TXString("fTextAutoFill"), 11001, 15, YD_RULE(15), 2, 0},
    {TXString("fItemName"), 11001, 16, YD_RULE(16), 4, 0},
    {TXString("fSheetName"), 11001, 17, YD_RULE(17), 4, 0},
    {TXString("ControlPoint01X"), 11001, 18, YD_RULE(18), 10, 0},
    {TXString("ControlPoint01Y"), 11001, 19, YD_RULE(19), 11, 0},
    {TXString("ControlPoint02X"), 11001, 20, YD_RULE(20), 10, 0},
    {TXString("ControlPoint02Y"), 11001, 21, YD_RULE(21), 11, 0},
    {TXString("fPagePoints"), 11001, 22, YD_RULE(22), 3, 0},
    {TXString("fPageLabelX"), 11001, 23, YD_RULE(23), 3, 0},
    {TXString("fPageLabelY"), 11001, 24, YD_RULE(24), 3, 0},
    {TXString("__Marker_Style"), 11001, 25, YD_RULE(25), 4, 0},
    {TXString("__Marker_2_Style"), 11001, 26, YD_REF(11004, 26), YD_REF(11005, 25), 4, 0},
    {TXString("__OldConfig"), 11001, 27, TXString("Section"), TXString("Section"), 4, 0},
    {TXString("__HSectionFaceIndex"), 11001, 28, TXString("HSecFaceIndex"), TXString("HSecFaceIndex"), 1, 0},
    {TXString("__HSectionY"), 11001, 29, TXString("SectionmarkY"), TXString("SectionmarkY"), 3, 0},
    {TXString("__Marker_Style_N"), 11001, 30, YD_REF(11004, 25), YD_REF(11005, 25), 4, 0},
    {TXString("__Marker_2_Style_N"), 11001, 31, YD_REF(11004, 26), YD_REF(11005, 25), 4, 0},
    {TXString("__Version"), 11001, 32, TXString("0"), TXString("0"), 1, 0},
    {TXString(), 0, 0, TXString(), TXString(), 0, 0},
};

// The first column ties a choice to the parameter with the same key: three rows for 128, five for
// 129. The shown texts are list 11002 at 1 to 8, the same run that CSectionmark_EventSink sends to
// the host, so a row added here also changes the count passed there.
const SChoiceDefinition kSectionChoices[] = {
    {128, TXString("Section"), 11002, 1},       {128, TXString("Partial"), 11002, 2},
    {128, TXString("Elevation"), 11002, 3},     {129, TXString("fItemOnly"), 11002, 4},
    {129, TXString("fItemSheet"), 11002, 5},    {129, TXString("fSheetItem"), 11002, 6},
    {129, TXString("fItemOverSheet"), 11002, 7}, {129, TXString("fSheetOverItem"), 11002, 8},
    {0, TXString(), 0, 0},
};

// The order of rows matters outside this table. The interior tool's kExchange addresses these
// parameters by position, counted from 1: fNorth to fWest are 1 to 4, fMarkerSize is 5 and
// __Marker_Style is 16. Inserting or moving a row above __Marker_Style shifts those numbers, and
// the tool would then copy the wrong defaults.
const SParamDefinition kInteriorParams[] = {
    {TXString("fNorth"), 11001, 41, YD_RULE(41), 2, 0},
    {TXString("fEast"), 11001, 42, YD_RULE(42), 2, 0},
    {TXString("fSouth"), 11001, 43, YD_RULE(43), 2, 0},
    {TXString("fWest"), 11001, 44, YD_RULE(44), 2, 0},
    {TXString("fMarkerSize"), 11001, 6, YD_RULE(6), 7, 0},
    {TXString("fTextAutoFill"), 11001, 15, YD_RULE(15), 2, 0},
    {TXString("fNorthDrawingNum"), 11001, 47, TXString("a"), TXString("a"), 4, 0},
    {TXString("fEastDrawingNum"), 11001, 50, TXString("b"), TXString("b"), 4, 0},
    {TXString("fSouthDrawingNum"), 11001, 53, TXString("c"), TXString("c"), 4, 0},
    {TXString("fWestDrawingNum"), 11001, 56, TXString("d"), TXString("d"), 4, 0},
    {TXString("fSheetName"), 11001, 17, YD_RULE(17), 4, 0},
    {TXString("fTextStyle"), 11001, 63, YD_REF(11002, 15), YD_REF(11002, 15), 8, 131},
    {TXString("fDetailNum"), 11001, 64, TXString("K"), TXString("K"), 4, 0},
    {TXString("fTextSep"), 11001, 13, YD_RULE(13), 4, 0},
    {TXString("fHorizontalText"), 11001, 65, YD_RULE(65), 2, 0},
    {TXString("__Marker_Style"), 11001, 25, YD_RULE(25), 4, 0},
    {TXString("ControlPoint01X"), 11001, 33, TXString("0"), TXString("0mm"), 10, 0},
    {TXString("ControlPoint01Y"), 11001, 34, TXString("0"), TXString("0mm"), 11, 0},
    {TXString("__ControlPoints_Set"), 11001, 35, TXString("false"), TXString("false"), 2, 0},
    {TXString(), 0, 0, TXString(), TXString(), 0, 0},
};

// Key 131 belongs to fTextStyle of the interior marker. Its texts, list 11002 at 15 to 17, are the
// run that CInteriorElevation_EventSink announces with first 15 and count 3.
const SChoiceDefinition kInteriorChoices[] = {
    {131, TXString("Sheet No. only"), 11002, 15},
    {131, TXString("Detail No. over Sheet No."), 11002, 16},
    {131, TXString("Detail No. - Sheet No."), 11002, 17},
    {0, TXString(), 0, 0},
};

#undef YD_RULE
#undef YD_REF

// Builds one table row for class T. The row keeps the addresses of both ids, not copies, so they
// have to outlive the table; pass namespace-scope constants, never temporaries.
template <class T>
ModuleClassRow Row(const YDIID& cls, const YDIID& kind) {
  // A failed allocation yields null instead of an exception crossing into the host. The matching
  // destroy function is instantiated for the same T, so creation and destruction agree on the
  // concrete type.
  return {&cls, &kind, [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) T(block); },
          &DestroyModuleObjectAs<T>};
}

// The module entry point passes this table on, so a class added to the module needs a row here
// with its own id and the kind that fits its base class.
const ModuleClassRow kRows[] = {
    Row<CExtSectionmark>(kSectionmarkClass, IID_ExtensionKindParametric),
    Row<CExtInteriorElevation>(kInteriorElevationClass, IID_ExtensionKindParametric),
    Row<CExtToolInteriorElevationMarker>(kInteriorElevationToolClass, IID_ExtensionKindTool),
    Row<CExtToolSectionElevationMarker>(kSectionElevationToolClass, IID_ExtensionKindTool),
    Row<YSFuncIEMarkerStyle>(kMarkerStyleFunctionsClass, IID_ExtensionKindScriptFunctions),
};

}  // namespace

// The host block starts as 40 zero bytes, so the host can tell a fresh block from one it has
// filled.
CMarker_EventSink::CMarker_EventSink(IYDUnknown* owner, MarkerRequests requests, int16_t first, int16_t count)
    : YDParametric_EventSink(owner), fRequests(requests), fHostBlock(std::calloc(1, kHostBlockSize)) {
  // Consecutive texts: the host reads them from the first one's address.
  TXString* texts = new (std::nothrow) TXString[size_t(count)];
  // Without memory for the texts the sink still exists and forwards events; only the announcement
  // of the choice texts is left out.
  if (!texts) return;
  // With first 15 and count 3 this loads indices 15, 16 and 17 into texts[0] to texts[2].
  for (int16_t i = 0; i < count; ++i) texts[i] = TXIndexedResourceString(11002, int16_t(first + i), 1);
  int32_t out = 0;
  // The request gets no count, only the address of the first text. The array is deleted as soon as
  // the call returns, so it serves for the length of the request only.
  JD_HostRequest(gHostCallBack, fRequests.choiceTexts, texts, &out);
  delete[] texts;
}

// Events pass the address of fHostBlock, so the host can put another pointer there. Whatever the
// field holds at the end is released with free and must therefore come from the C heap, or be
// null. Copying is deleted in the class, which keeps two sinks from freeing one block.
CMarker_EventSink::~CMarker_EventSink() { std::free(fHostBlock); }

int32_t CMarker_EventSink::Event(Yardlow::Extension::ParametricMessage* message) {
  // The current object is set before the request, so it already matches the message while the host
  // works. A null message clears it, and the request is still sent.
  SetCurrentObject(message ? message->fObject : nullptr);
  // The record lives on the stack and is valid only during the call. It carries the address of the
  // member, not the block itself, so a change the host makes to the pointer lasts until the next
  // event.
  MarkerEventRecord record{message, &fHostBlock};
  // Zero is the answer when the host writes none.
  int32_t out = 0;
  JD_HostRequest(gHostCallBack, fRequests.event, &record, &out);
  return out;
}

// The base class receives the section tables defined above; this class adds only its name and its
// sink.
CExtSectionmark::CExtSectionmark(CallBackBlock* block)
    : YDExtensionParametric(block, kSectionDefinition, kSectionParams, kSectionChoices) {}
const TXString& CExtSectionmark::GetUniversalName() {
  // The name is kept in a member because the method returns a reference, which would dangle if it
  // referred to a local string.
  fUniversalName = TXString("HRX_ArchSection");
  return fUniversalName;
}
Yardlow::Extension::IParametricEventSink* CExtSectionmark::CreateEventSink(IYDUnknown* owner) {
  // Creating the sink already calls the host, since its constructor sends the choice texts. The
  // result is null when memory runs out.
  return new (std::nothrow) CSectionmark_EventSink(owner);
}

CExtInteriorElevation::CExtInteriorElevation(CallBackBlock* block)
    : YDExtensionParametric(block, kInteriorDefinition, kInteriorParams, kInteriorChoices) {}
const TXString& CExtInteriorElevation::GetUniversalName() {
  // The interior tool looks up the defaults of this type by the same literal, so both places have
  // to change together.
  fUniversalName = TXString("HRX_ArchInteriorElevation");
  return fUniversalName;
}
Yardlow::Extension::IParametricEventSink* CExtInteriorElevation::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CInteriorElevation_EventSink(owner);
}

}  // namespace SectionmarkModule

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Sectionmark"; }

// Adds no logic of its own: the action, the ids and the in/out object go unchanged to the table
// runner, together with the module's rows.
YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, SectionmarkModule::kRows,
                             ModuleTableRules::kFrameRules);
}
