// Fuzzing of whole scene files: the first byte chooses the load flags, the
// rest is the file. A document that loads is saved, loaded again, copied and
// merged, so the writers and the copies see what the readers made.
#include <cstddef>
#include <cstdint>

#include "tessera/BaseDocument.h"
#include "tessera/FilePath.h"
#include "tessera/String.h"
#include "tessera/Takes.h"

using namespace Tessera;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const int32_t kFlags[] = {3, 1, 2, 3 | 0x400, 3 | 0x800, 3 | 0x200};
  const int32_t flags = kFlags[data[0] % 6];
  FilePath in;
  in.AttachReadMemory(data + 1, static_cast<int64_t>(size - 1));
  BaseDocument* doc = LoadDocument(in, flags);
  if (!doc) return 0;
  MemoryFile memory;
  FilePath out;
  out.AttachWriteMemory(&memory);
  if (SaveDocument(doc, out)) {
    const uint8_t* joined = nullptr;
    int64_t length = 0;
    if (memory.JoinBlocks(&joined, &length)) {
      FilePath again;
      again.AttachReadMemory(joined, length);
      BaseDocument* second = LoadDocument(again, 3);
      BaseDocument::Free(second);
      BaseDocument* target = BaseDocument::Alloc();
      FilePath merge;
      merge.AttachReadMemory(joined, length);
      MergeDocument(target, merge, 3);
      BaseDocument::Free(target);
    }
  }
  // Switching takes applies and saves the overrides and groups the file
  // holds; a few takes in tree order, then back to the main take.
  TakeAccess* access = doc->GetTakeData();
  int32_t visited = 0;
  for (BaseList2D* t = access->GetMainTake(); t && visited < 8; t = NextInTree(t), ++visited) access->SetCurrentTake(t);
  access->SetCurrentTake(nullptr);
  GeListNode* copy = doc->GetClone(0, nullptr);
  DeleteObj(copy);
  BaseDocument::Free(doc);
  return 0;
}
