// libFuzzer target: a tag label's 'TgLb' record as an older document may
// carry it: entries of both groups at any index, with any key holding a
// value of any type. Reading must keep only numbered entries up to the first
// gap, writing and reading again must give the same assignments, and the
// translation of the texts must stop within the record.
#include <cstdint>
#include <cstring>
#include <memory>

#include "FuzzResources.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/TagLabelData.h"
#include "ydfc/tools/DataSerializerSimple.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block);

namespace {

using namespace Irrigation::Data;
using YDFC::Tools::YDDataSerializerSimple;
using Path = YDDataSerializerSimple::Path;

struct Session {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(YdFuzzResourceDir());
  ydhost::Module* module = host->Attach("sprinkler", &plugin_module_main, &plugin_module_ver, &plugin_module_deinit);
  KDObjectHandle holder =
      ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", {{0, 0, 0}, {100, 0, 0}});
};

// Each 5 bytes: group (4096 or 8192), index 0..7, key 0..11, a type and a value.
void WriteRecord(KDObjectHandle h, const uint8_t* data, size_t size) {
  YDDataSerializerSimple record(h, kTagLabelRecordTag);
  record.Clear();
  for (size_t at = 0; at + 5 <= size; at += 5) {
    const Path p{int16_t(data[at] & 1 ? 8192 : 4096), int16_t(data[at + 1] % 8)};
    const size_t key = data[at + 2] % 12;
    int32_t value = 0;
    std::memcpy(&value, data + at + 3, 2);
    switch (data[at] >> 1 & 3) {
      case 0: record.SetInt32(p, key, value); break;
      case 1: record.SetInt16(p, key, int16_t(value)); break;
      case 2: record.SetBool(p, key, uint8_t(value & 1)); break;
      default: record.SetText(p, key, TXString::FromDouble(value)); break;
    }
  }
  record.Save(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session session;
  session.host->Log().Clear();
  ydhost::ModuleScope scope(*session.host, session.module);
  gHostCallBack = &session.module->block;
  WriteRecord(session.holder, data, size);
  CDataParamAssociation read(session.holder);
  if (read.GetFields().count(0) || read.GetFields().size() > 8) __builtin_trap();
  for (const auto& [key, fields] : read.AllDefaults())
    if (key.objectType == 0 || fields.count(0)) __builtin_trap();
  read.Save();
  CDataParamAssociation again(session.holder);
  if (again.GetFields().size() != read.GetFields().size()) __builtin_trap();
  YDDataSerializerSimple loaded(session.holder, kTagLabelRecordTag);
  if (loaded.Load()) CDatamarkLabelTranslate().TranslateData(kTagLabelRecordTag, loaded);
  return 0;
}
