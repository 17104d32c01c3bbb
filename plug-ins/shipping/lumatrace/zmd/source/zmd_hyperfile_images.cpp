// Image values of the stream with bitmaps on either side.
#include "tessera/BaseBitmap.h"
#include "tessera/BaseFile.h"
#include "tessera/FilePath.h"
#include "tessera/HyperFile.h"
#include "tessera/Memory.h"

namespace Tessera {

bool HyperFile::ReadImage(BaseBitmap* bitmap) {
  void* bytes = nullptr;
  int64_t size = 0;
  if (!ReadImage(&bytes, &size)) return false;
  if (!bytes || size == 0) return true;
  const bool taken = bitmap && bitmap->SetRawData(bytes, size) == BitmapResult::kOk;
  FreeMem(bytes);
  if (!taken) SetError(kFileErrMemory);
  return taken;
}

bool HyperFile::WriteImage(const BaseBitmap* bitmap, int32_t format, const BaseContainer* settings, int32_t /*bits*/) {
  if (!bitmap) return WriteImage(nullptr, 0);
  if (bitmap->GetRawSize() > 0) return WriteImage(bitmap->GetRawData(), bitmap->GetRawSize());
  if (!bitmap->HasStore()) return WriteImage(nullptr, 0);
  MemoryFile memory;
  FilePath target;
  target.AttachWriteMemory(&memory);
  // The savers read their flags as options (16 saves grey), not as a bit
  // depth: handing them the depth of 24 would turn every colour preview
  // grey. The savers write 24 bits for colour already.
  if (bitmap->Save(target, format, settings, 0) != BitmapResult::kOk) return WriteImage(nullptr, 0);
  const uint8_t* joined = nullptr;
  int64_t size = 0;
  if (!memory.JoinBlocks(&joined, &size)) return WriteImage(nullptr, 0);
  return WriteImage(joined, size);
}

}  // namespace Tessera
