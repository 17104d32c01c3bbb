// libFuzzer target: a field definition of any UTF-16 units, cut, grouped and
// evaluated for a tag on a small drawing (a record, IFC data, a group), with
// every element's unit format read, the text read back as the define-field
// dialog reads it, the text cut as a sequence code and its
// incrementing codes advanced and merged.
// Any definition must give a text, never a crash or a hang.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzResources.h"
#include "ModuleLink.h"
#include "datamark/formula/formulalexer.h"
#include "datamark/formula/formulaparser.h"
#include "datamark/ui/DlgDefineTagField.h"
#include "datamark/utilities/FieldCodes.h"
#include "datamark/utilities/Sequences.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Datamark"; }

namespace {

int FuzzModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

struct Drawing {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(YdFuzzResourceDir());
  ydhost::Module* module = host->Attach("datamarkfuzz", &FuzzModuleMain, &plugin_module_ver, &plugin_module_deinit);
  KDObjectHandle tag = nullptr;
  KDObjectHandle group = nullptr;
  Drawing() {
    std::ostringstream out;
    ydhost::Session session(*host, out, ".", ".");
    for (const char* line :
         {"rect a 0 0 4000 2500", "record a R F length 2600", "record a R N integer 3", "record a R T text x#y",
          "record a IfcSpace Name text K", "record a Pset_SpaceCommon OccupancyNumber integer 4", "rect b 0 0 1 1",
          "record b R N integer 5", "group g a b"})
      session.RunLine(line);
    tag = ydhost::Extensions::Of(*host).named["a"];
    group = ydhost::Extensions::Of(*host).named["g"];
  }
};

Drawing& TheDrawing() {
  static Drawing drawing;
  return drawing;
}

KDObjectHandle GroupOfTag(KDObjectHandle) { return TheDrawing().group; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Datamark::Formula;
  Drawing& d = TheDrawing();
  // The host's call log would grow by every input, and that growth alone
  // makes libFuzzer run a full leak check after each one.
  d.host->Log().Clear();
  ydhost::ModuleScope scope(*d.host, d.module);
  if (size < 1) return 0;
  std::u16string units;
  for (size_t i = 1; i + 1 < size; i += 2) units.push_back(char16_t(data[i] | (data[i + 1] << 8)));
  TXString definition(units.data(), units.size(), 1);

  // Odd first bytes evaluate on the group (one line per member).
  CFormulaParser::SetTaggedObjectFinder((data[0] & 1) ? &GroupOfTag : nullptr);
  CFormulaLexer lexer(definition);
  for (const CFormulaElement& e : lexer.GetElements(d.tag, nullptr)) {
    UnitFormat f = e.GetUnitFormat();
    (void)f;
    TXString names[3];
    e.GetNames(names, false);
  }
  CFormulaParser parser(lexer, d.tag);
  parser.GetText();
  parser.GetNumericResult();

  // The define-field dialog reads the same text back into its pop-ups.
  Datamark::UI::TagFieldDefinition field;
  field.definition = definition;
  Datamark::UI::CDlgDefineTagField dialog(field);
  dialog.ReadDefinition();

  TXString start, increment, value;
  Datamark::Utilities::SplitSequenceCode(definition, start, increment, value);
  Datamark::Utilities::IsUnitModifierToken(definition);

  // The text as a style's and a tag's formula (cut at the first "|"): the
  // codes advanced and merged.
  Datamark::Utilities::AdvanceIncrementCodes(definition);
  const int64_t bar = definition.Find(u'|');
  TXString merged;
  Datamark::Utilities::MergeIncrementCodes(bar < 0 ? definition : definition.Left(size_t(bar)),
                                           bar < 0 ? TXString() : definition.Mid(size_t(bar) + 1), merged);
  return 0;
}
