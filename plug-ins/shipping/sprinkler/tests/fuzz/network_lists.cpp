// libFuzzer target: the stored network data of a pipe as a document may
// carry it (the start and end lists, the crossed objects and their crossing
// records, the flags, the jumps and sleeves, and the pipe items, ranges and
// item pairs),
// read, shared, stored and read again. Any bytes must give lists of
// existing other objects, never a crash or a hang.
#include <cstdint>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzResources.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/ObjConnected.h"
#include "network/Crossings.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/tools/TaggedData.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block);

namespace {

using namespace Irrigation::Data;

struct Session {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(YdFuzzResourceDir());
  ydhost::Module* module = host->Attach("sprinkler", &plugin_module_main, &plugin_module_ver, &plugin_module_deinit);
  KDObjectHandle pipes[3] = {};
  Session() {
    for (int i = 0; i < 3; ++i)
      pipes[i] = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe",
                                                                  {{0, i * 10.0, 0}, {100, 50 - i * 10.0, 0}});
  }
};

// The bytes, cut into the items in turn: an element count for each, then
// its elements: the start, end and crossed-object arrays, the two flag
// bytes, the jump indices, the reals of the drip point, jumps, sleeves, the
// first two crossed objects' records, and the pipe items, ranges and item
// pairs.
void WriteItems(KDObjectHandle h, const uint8_t* data, size_t size) {
  YDFC::Tools::CTaggedDataContainer container(h, kNetworkDataTag);
  YDFC::Tools::CTaggedDataContainer pipeData(h, kPipeDataTag);
  size_t at = 0;
  auto take = [&](int32_t item, int32_t type, size_t width, int32_t most, bool ofPipeData = false) {
    YDFC::Tools::CTaggedDataContainer& into = ofPipeData ? pipeData : container;
    if (at + 1 > size) return;
    const int32_t count = data[at++] % most;
    YDFC::Tools::CTaggedDatamark mark = type == YDFC::Tools::kTaggedDataIntArray
                                            ? into.CreateArrayTag(item, count)
                                            : into.CreateTag(type, item, count);
    for (int32_t i = 0; i < count && at + width <= size; ++i, at += width) {
      if (type == YDFC::Tools::kTaggedDataIntArray) {
        int32_t v = 0;
        std::memcpy(&v, data + at, 4);
        mark.SetArrayInt(i, v);
      } else if (type == YDFC::Tools::kTaggedDataReal) {
        double v = 0;
        std::memcpy(&v, data + at, 8);
        mark.SetDoubleAt(i, v);
      } else {
        int32_t v = 0;
        std::memcpy(&v, data + at, width);
        mark.SetValueAt(i, v);
      }
    }
  };
  for (int32_t item : {kStartListItem, kEndListItem, kCrossedObjectsItem})
    take(item, YDFC::Tools::kTaggedDataIntArray, 4, 16);
  for (int32_t item : {kCrossingsLockedItem, kCrossingsKeptItem}) take(item, YDFC::Tools::kTaggedDataByte, 1, 4);
  take(kJumpIndicesItem, YDFC::Tools::kTaggedDataInt32, 4, 16);
  for (int32_t item : {kDripPointItem, kJumpPointsItem, kPipeSleevesItem}) take(item, YDFC::Tools::kTaggedDataReal, 8, 32);
  for (int32_t i = 0; i < 2 * kCrossingItemsEach; ++i) {
    const int32_t field = i % kCrossingItemsEach;
    const bool flag = field == 2 || field == 7 || field == 8;
    take(kFirstCrossingItem + i, flag ? YDFC::Tools::kTaggedDataByte : YDFC::Tools::kTaggedDataReal, flag ? 1 : 8, 8);
  }
  for (int32_t item : {kPipeItemsItem, kPipeRangesItem, kPipePairsItem})
    take(item, YDFC::Tools::kTaggedDataReal, 8, 32, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session session;
  session.host->Log().Clear();
  ydhost::ModuleScope scope(*session.host, session.module);
  gHostCallBack = &session.module->block;
  KDObjectHandle h = session.pipes[0];
  WriteItems(h, data, size);
  CObjPipe pipe(h);
  // The lists read keep only numbers above 0.
  for (bool start : {true, false})
    for (int32_t index : pipe.GetConnections(start))
      if (index <= 0) __builtin_trap();
  // Laying more sleeves after the stored ones stays bounded.
  std::vector<SSleeveInterval> laid = pipe.GetSleeves();
  LayOutSleeveIntervals(laid, int32_t(size % 9), pipe.GetPath().GetLength(), true, 25.4, 4);
  if (laid.size() > size_t(kMaxPipeSleeves)) __builtin_trap();
  CObjPipe other(session.pipes[1]);
  other.AddConnection(pipe.GetObjectId(), true);
  pipe.AddConnection(other.GetObjectId(), false);
  pipe.MergeConnections(other);
  pipe.Save();
  other.ClearConnections(true);
  other.Save();
  for (const auto& c : Irrigation::Extensions::ReadCrossings(h))
    if (c.other <= 0) __builtin_trap();
  Irrigation::Extensions::FindCrossings(pipe, nullptr);
  CObjPipe again(h);
  (void)again.GetConnectionPoint(true);
  // Items and pairs read back are numbers, pairs only with existing pipes.
  for (double p : again.GetItems())
    if (!std::isfinite(p)) __builtin_trap();
  for (const SPipeRange& r : again.GetRanges())
    if (!std::isfinite(r.from) || !std::isfinite(r.to)) __builtin_trap();
  for (int32_t partner : again.GetPairPartners())
    if (partner == again.GetObjectId() || !gSDK->GetObjectByIndex(partner)) __builtin_trap();
  return 0;
}
