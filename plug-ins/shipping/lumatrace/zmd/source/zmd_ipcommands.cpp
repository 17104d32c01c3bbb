// The render-engine commands of the client: documents, renderings, pixels,
// uploads, queries and scene updates on an open connection.
#include <cmath>
#include <cstring>

#include "tessera/BaseDocument.h"
#include "tessera/BaseFile.h"
#include "tessera/BaseObject.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/IpConnection.h"
#include "tessera/Material.h"
#include "tessera/RenderData.h"
#include "tessera/Threads.h"
#include "tessera/View.h"

namespace Tessera {
namespace {

constexpr int64_t kInt32Max = 2147483647;
constexpr int32_t kUpdateFlag = 1029194;

// A document written as a scene file into memory; `total` is the sum of
// its blocks (a missing or empty block fails).
bool WriteDocumentMemory(BaseList2D* element, MemoryFile* memory, int32_t release, int64_t* total) {
  FilePath path;
  path.AttachWriteMemory(memory);
  HyperFile hf(dynamic_cast<BaseDocument*>(element));
  if (!hf.Open(kIdentDocument, path, kFileWrite)) return false;
  hf.SetTargetRelease(release);
  const bool written = element->Write(&hf);
  hf.Close();
  if (!written || hf.GetError()) return false;
  *total = 0;
  const int32_t blocks = memory->BlockCount();
  if (blocks == 0) return false;
  for (int32_t i = 0; i < blocks; ++i) {
    const uint8_t* d = nullptr;
    int64_t n = 0;
    if (!memory->GetBlock(i, &d, &n) || !d || n <= 0) return false;
    *total += n;
  }
  return true;
}

}  // namespace

int32_t DocumentCommandFor(int64_t total) {
  return total > kInt32Max ? EngineCommand::kDocumentLarge : EngineCommand::kDocument;
}

bool IpCommunicationThread::SendMemoryBlocks(const MemoryFile& memory, int64_t) {
  for (int32_t i = 0; i < memory.BlockCount(); ++i) {
    const uint8_t* d = nullptr;
    int64_t n = 0;
    memory.GetBlock(i, &d, &n);
    if (!SendBytes(d, n)) return false;
  }
  return true;
}

bool IpCommunicationThread::SendDocument(const FilePath& name, BaseDocument* doc) {
  if (!doc || !connection_) return false;
  MemoryFile memory;
  int64_t total = 0;
  if (!WriteDocumentMemory(doc, &memory, 0, &total)) return false;
  const int32_t command = DocumentCommandFor(total);
  if (SendCommand(command, true) != 0) return false;
  if (!SendString(name.GetText())) return false;
  if (!(command == EngineCommand::kDocumentLarge ? SendInt64(total) : SendInt32(static_cast<int32_t>(total))))
    return false;
  return SendMemoryBlocks(memory, total) && ReadAck();
}

bool IpCommunicationThread::SendFile(const FilePath& path) {
  if (!connection_) return false;
  BaseFile file;
  if (!file.Open(path, kFileRead, kBigEndian)) {
    CloseConnection();
    return false;
  }
  const int64_t length = file.GetLength();
  // An empty file is sent as a document of no bytes.
  uint8_t* bytes = length > 0 ? static_cast<uint8_t*>(AllocMem(length)) : nullptr;
  if (length < 0 || (length > 0 && (!bytes || file.ReadBytes(bytes, length, false) != length))) {
    if (bytes) FreeMem(bytes);
    file.Close();
    CloseConnection();
    return false;
  }
  file.Close();
  const int32_t command = DocumentCommandFor(length);
  bool ok = SendCommand(command, true) == 0 && SendString(path.GetText()) &&
            (command == EngineCommand::kDocumentLarge ? SendInt64(length) : SendInt32(int32_t(length))) &&
            SendBytes(bytes, length) && ReadAck();
  FreeMem(bytes);
  return ok;
}

bool IpCommunicationThread::StartRender(int32_t a, int32_t b, int32_t c, bool d, bool e) {
  return SendCommand(EngineCommand::kStartRender, true) == 0 && SendInt32(a) && SendInt32(b) && SendInt32(c) &&
         SendBool(d) && SendBool(e) && ReadAck();
}

bool IpCommunicationThread::FreeScene() { return SendCommand(EngineCommand::kFreeScene, true) == 0 && ReadAck(); }
bool IpCommunicationThread::StopRender() { return SendCommand(EngineCommand::kStopRender, true) == 0 && ReadAck(); }
bool IpCommunicationThread::SendBareCommand() { return SendCommand(EngineCommand::kBare, true) == 0 && ReadAck(); }

bool IpCommunicationThread::GetRenderStatus(bool* running, int32_t* code, double* progress, int32_t* state) {
  *running = false;
  *code = 0;
  *progress = 0;
  *state = 0;
  if (SendCommand(EngineCommand::kRenderStatus, true) != 0) return false;
  uint8_t r = 0;
  float p = 0;
  int32_t bits = 0;
  if (!ReadByte(&r) || !ReadInt32(code) || !ReadInt32(&bits) || !ReadInt32(state) || !ReadAck()) return false;
  std::memcpy(&p, &bits, 4);
  double value = p;
  // Only the fractional part of 1 or more is kept (that of an infinity is
  // 0); a NaN fails the comparison and is handed out as it came.
  double whole = 0;
  if (value >= 1) value = std::modf(value, &whole);
  *running = r == 1;
  *progress = value;
  return true;
}

// The header of an image reply, then its lines or runs. Every piece is held
// to the announced size before it is read into the row buffer: a negative
// size, a run that does not fit in a row, a line outside the image or a row
// too large to address closes the connection. An image of width 0 or of 0
// channels is no fault: its pieces carry no bytes and still reach the
// callback.
bool IpCommunicationThread::ReceivePixels(bool runs, PixelCallback callback, void* user, bool* flag) {
  if (flag) *flag = false;
  uint8_t f = 0;
  int32_t width = 0, height = 0, channels = 0;
  if (!ReadByte(&f) || !ReadInt32(&width) || !ReadInt32(&height) || !ReadInt32(&channels)) return false;
  if (flag) *flag = f == 1;
  int64_t rowBytes = 0;
  if (width < 0 || height < 0 || channels < 0 ||
      __builtin_mul_overflow(int64_t(width), int64_t(channels) * 4, &rowBytes) || rowBytes > kInt32Max) {
    CloseConnection();
    return false;
  }
  // An empty row still gets a buffer, so that the callback never sees null.
  auto* row = static_cast<float*>(AllocMem(rowBytes > 0 ? rowBytes : int64_t(sizeof(float))));
  if (!row) {
    CloseConnection();
    return false;
  }
  bool ok = true;
  if (!runs) {
    for (int32_t y = 0; ok && y < height; ++y) {
      ok = ReadBytes(row, rowBytes);
      if (ok) {
        ToLittleEndian32(row, int64_t(width) * channels);
        if (callback) callback(user, 0, y, width, channels, row);
      }
    }
  } else {
    for (;;) {
      int16_t y = 0, x = 0, n = 0;
      if (!ReadInt16(&y)) {
        ok = false;
        break;
      }
      if (y == -1) break;
      if (!ReadInt16(&x) || !ReadInt16(&n)) {
        ok = false;
        break;
      }
      if (y < 0 || y >= height || x < 0 || n < 0 || int32_t(x) + int32_t(n) > width) {
        CloseConnection();
        ok = false;
        break;
      }
      const int64_t bytes = int64_t(n) * channels * 4;
      if (!ReadBytes(row, bytes)) {
        ok = false;
        break;
      }
      ToLittleEndian32(row, int64_t(n) * channels);
      if (callback) callback(user, x, y, n, channels, row);
    }
  }
  if (row) FreeMem(row);
  return ok && ReadAck();
}

bool IpCommunicationThread::GetImage(PixelCallback callback, void* user, bool* flag) {
  return SendCommand(EngineCommand::kImage, true) == 0 && ReceivePixels(false, callback, user, flag);
}

bool IpCommunicationThread::GetImageRuns(PixelCallback callback, void* user, bool* flag) {
  return SendCommand(EngineCommand::kImageRuns, true) == 0 && ReceivePixels(true, callback, user, flag);
}

bool IpCommunicationThread::GetSelectedImage(int32_t a, int32_t b, PixelCallback callback, void* user, bool* flag) {
  return SendCommand(EngineCommand::kSelectedImage, true) == 0 && SendInt32(a) && SendInt32(b) &&
         ReceivePixels(false, callback, user, flag);
}

bool IpCommunicationThread::GetSelectedImageRuns(int32_t a, int32_t b, PixelCallback callback, void* user,
                                                 bool* flag) {
  return SendCommand(EngineCommand::kSelectedImageRuns, true) == 0 && SendInt32(1) && SendInt32(a) &&
         SendInt32(b) && ReceivePixels(true, callback, user, flag);
}

bool IpCommunicationThread::SendImageData(const String& name, const void* data, int64_t length, bool flag) {
  if (!data || length <= 0 || !connection_) return false;
  int32_t version = 0;
  if (!GetServerVersion(&version)) return false;
  int32_t command = EngineCommand::kImageData;
  if (version <= EngineCommand::kVersionImageData) {
    if (length > kInt32Max) {
      CloseConnection();
      return false;
    }
    command = EngineCommand::kImageDataOld;
  } else if (length > kInt32Max) {
    command = EngineCommand::kImageDataLarge;
  }
  if (SendCommand(command, true) != 0 || !SendString(name)) return false;
  if (!(command == EngineCommand::kImageDataLarge ? SendInt64(length) : SendInt32(int32_t(length)))) return false;
  if (!SendBytes(data, length)) return false;
  if (command != EngineCommand::kImageDataOld && !SendBool(flag)) return false;
  return ReadAck();
}

bool IpCommunicationThread::ExportScene(const FilePath& path, int32_t exporter) {
  return SendCommand(EngineCommand::kExportScene, true) == 0 && SendInt32(exporter) && SendString(path.GetText()) &&
         ReadAck();
}

bool IpCommunicationThread::ReadStringList(int32_t command, BaseContainer* list) {
  if (!list) return false;
  if (SendCommand(command, true) != 0) return false;
  int32_t n = 0;
  if (!ReadInt32(&n)) return false;
  if (n < 0) {
    CloseConnection();
    return false;
  }
  for (int32_t i = 0; i < n; ++i) {
    String s;
    if (!ReadString(&s)) return false;
    list->SetString(i, s);
  }
  return ReadAck();
}

bool IpCommunicationThread::GetStringList(BaseContainer* list) { return ReadStringList(EngineCommand::kStringList, list); }
bool IpCommunicationThread::GetStringList2(BaseContainer* list) {
  return ReadStringList(EngineCommand::kStringList2, list);
}

bool IpCommunicationThread::QueryFlag(bool* flag) {
  *flag = false;
  uint8_t b = 0;
  if (SendCommand(EngineCommand::kQueryFlag, true) != 0 || !ReadByte(&b)) return false;
  *flag = b == 1;
  return ReadAck();
}

bool IpCommunicationThread::SendVectorData(const Vector& p, const Vector& q, double a, double b, double c,
                                           int32_t m, int32_t n) {
  if (SendCommand(EngineCommand::kVectorData, true) != 0) return false;
  for (double v : {p.x, p.y, p.z, q.x, q.y, q.z, a, b, c})
    if (!SendFloat32(static_cast<float>(v))) return false;
  return SendInt32(m) && SendInt32(n) && ReadAck();
}

bool IpCommunicationThread::SendByteValue(uint8_t v) {
  return SendCommand(EngineCommand::kByteValue, true) == 0 && SendInt32(v) && ReadAck();
}

bool IpCommunicationThread::SendIdList(const uint8_t (*ids)[16], int32_t count, bool flag) {
  if (count < 0 || (count > 0 && !ids)) return false;
  int32_t version = 0;
  if (!GetServerVersion(&version)) return false;
  if (SendCommand(EngineCommand::kIdList, true) != 0) return false;
  if (version > EngineCommand::kVersionIdListFlag && !(SendInt32(1) && SendInt32(flag ? 1 : 0))) return false;
  if (!SendInt32(count)) return false;
  for (int32_t i = 0; i < count; ++i)
    if (!SendInt32(16) || !SendBytes(ids[i], 16)) return false;
  return ReadAck();
}

bool IpCommunicationThread::QueryValue(int32_t key, int32_t* value) {
  if (!value) return false;
  *value = -1;
  return SendCommand(EngineCommand::kQueryValue, true) == 0 && SendInt32(key) && ReadInt32(value) && ReadAck();
}

bool IpCommunicationThread::ExchangeContainer(int32_t key, BaseContainer* c) {
  if (!c) return false;
  int32_t version = 0;
  if (!GetServerVersion(&version)) return false;
  const bool current = version >= EngineCommand::kVersionContainer;
  if (SendCommand(current ? EngineCommand::kExchangeContainer : EngineCommand::kExchangeContainerOld, false) != 0)
    return false;
  if (!SendInt32(key)) return false;
  if (current && !SendContainer(*c)) return false;
  c->FlushAll();
  return ReadContainer(c) && ReadAck();
}

bool IpCommunicationThread::SendName(const String& name) {
  return SendCommand(EngineCommand::kName, true) == 0 && SendString(name) && ReadAck();
}

bool IpCommunicationThread::QueryStringCommand(int32_t command, String* s) {
  const int32_t r = SendCommand(command, false);
  if (r == 1) return true;
  return r == 0 && ReadString(s) && ReadAck();
}

bool IpCommunicationThread::QueryString(String* s) { return QueryStringCommand(EngineCommand::kQueryString, s); }
bool IpCommunicationThread::QueryString2(String* s) { return QueryStringCommand(EngineCommand::kQueryString2, s); }

bool IpCommunicationThread::SendId16(const uint8_t id[16]) {
  if (!id) return false;
  int32_t version = 0;
  if (!GetServerVersion(&version) || version <= EngineCommand::kVersionId16) return false;
  return SendCommand(EngineCommand::kId16, true) == 0 && SendInt32(1) && SendInt32(16) && SendBytes(id, 16) &&
         ReadAck();
}

bool IpCommunicationThread::SendRasterData(const String& name, const void* data, int32_t format, int64_t width,
                                           int64_t height, int64_t stride) {
  int64_t length = 0;
  if (!data || width <= 0 || height <= 0 || stride <= 0 || format == 0 || format == 16 || format == 32 ||
      __builtin_mul_overflow(height, stride, &length))
    return false;
  return SendCommand(EngineCommand::kRasterData, true) == 0 && SendString(name) && SendInt64(length) &&
         SendBytes(data, length) && SendInt32(1) && SendInt32(format) && SendInt64(width) && SendInt64(height) &&
         SendInt64(stride) && ReadAck();
}

bool IpCommunicationThread::QueryVectorPair(uint8_t selector, Vector* a, Vector* b) {
  if (SendCommand(EngineCommand::kVectorPair, true) != 0 || !SendByte(selector)) return false;
  float v[6];
  for (float& f : v) {
    int32_t bits = 0;
    if (!ReadInt32(&bits)) return false;
    std::memcpy(&f, &bits, 4);
  }
  *a = Vector(v[0], v[1], v[2]);
  *b = Vector(v[3], v[4], v[5]);
  return ReadAck();
}

bool IpCommunicationThread::SendBlob(int32_t a, int32_t b, const void* data, int32_t length) {
  if (length < 0 || (length > 0 && !data)) return false;
  return SendCommand(EngineCommand::kBlob, true) == 0 && SendInt32(a) && SendInt32(b) && SendInt32(length) &&
         SendBytes(data, length) && ReadAck();
}

// The engine's answer document: an int64 length, the bytes and the
// completion byte; length 0 is no document.
BaseDocument* IpCommunicationThread::ReceiveDocument() {
  int64_t length = 0;
  if (!ReadInt64(&length)) return nullptr;
  if (length < 0) {
    CloseConnection();
    return nullptr;
  }
  if (length == 0) {
    ReadAck();
    return nullptr;
  }
  uint8_t* bytes = ReceiveBlock(length);
  if (!bytes) return nullptr;
  if (!ReadAck()) {
    FreeMem(bytes);
    return nullptr;
  }
  FilePath path;
  path.AttachReadMemory(bytes, length);
  BaseDocument* doc = LoadDocument(path, 3);
  FreeMem(bytes);
  return doc;
}

BaseDocument* IpCommunicationThread::ExchangeDocument(BaseDocument* doc) {
  if (!doc || !connection_) return nullptr;
  for (GeListNode* m = doc->GetMaterialList() ? doc->GetMaterialList()->GetFirst() : nullptr; m; m = m->GetNext())
    m->ChangeBit(32, 1);
  MemoryFile memory;
  int64_t total = 0;
  if (!WriteDocumentMemory(doc, &memory, 0, &total)) return nullptr;
  if (SendCommand(EngineCommand::kExchangeDocument, true) != 0 || !SendInt64(total) ||
      !SendMemoryBlocks(memory, total))
    return nullptr;
  return ReceiveDocument();
}

BaseList2D* IpCommunicationThread::ExchangeElement(BaseList2D* element, int32_t compatibility) {
  if (!element || !connection_) return nullptr;
  enum Kind { kNone, kDocumentKind, kRender, kMaterialKind, kObject, kTag } kind = kNone;
  BaseDocument* temp = nullptr;
  if (element->IsInstanceOf(110059)) {
    kind = kDocumentKind;
    temp = static_cast<BaseDocument*>(element->GetClone(0, nullptr));
    if (!temp) return nullptr;
  } else {
    temp = BaseDocument::Alloc();
    if (!temp) return nullptr;
    bool ok = true;
    if (element->IsInstanceOf(RenderDataIds::kType)) {
      kind = kRender;
      RenderData* active = temp->GetActiveRenderData();
      ok = active && element->CopyNodeTo(active, 0, nullptr);
    } else if (element->IsInstanceOf(MaterialIds::kClassMaterial)) {
      kind = kMaterialKind;
      auto* m = static_cast<BaseMaterial*>(element->GetClone(0, nullptr));
      ok = m && temp->InsertMaterial(m, nullptr);
    } else if (element->IsInstanceOf(ObjectIds::kClassObject)) {
      kind = kObject;
      auto* o = static_cast<BaseObject*>(element->GetClone(0, nullptr));
      ok = o && temp->GetObjectList()->InsertFirst(o);
      if (ok) o->SetDocument(temp);
    } else if (element->IsInstanceOf(5694)) {
      kind = kTag;
      auto* t = static_cast<BaseTag*>(element->GetClone(0, nullptr));
      BaseObject* holder = AllocListElementByType(ObjectIds::kTypeNullObject);
      ok = t && holder;
      if (ok) {
        holder->InsertTag(t);
        temp->GetObjectList()->InsertFirst(holder);
        holder->SetDocument(temp);
      } else {
        DeleteObj(t);
        DeleteObj(holder);
      }
    }
    if (!ok) {
      BaseDocument::Free(temp);
      return nullptr;
    }
  }
  MemoryFile memory;
  int64_t total = 0;
  const bool written = WriteDocumentMemory(temp, &memory, compatibility, &total);
  BaseDocument::Free(temp);
  if (!written) return nullptr;
  if (SendCommand(EngineCommand::kExchangeElement, true) != 0 || !SendInt64(total) ||
      !SendMemoryBlocks(memory, total))
    return nullptr;
  BaseDocument* back = ReceiveDocument();
  if (!back) return nullptr;
  BaseList2D* result = nullptr;
  switch (kind) {
    case kDocumentKind: return back;
    case kRender: result = back->GetFirstRenderData(); break;
    case kMaterialKind: result = back->GetFirstMaterial(); break;
    case kObject: result = back->GetFirstObject(); break;
    case kTag: result = back->GetFirstObject() ? back->GetFirstObject()->GetFirstTag() : nullptr; break;
    default: break;
  }
  if (result) GeListNode::Unlink(result);
  BaseDocument::Free(back);
  return result;
}

// ---------------------------------------------------------------------------
// Scene updates

bool IpCommunicationThread::UpdateScene(int32_t id, BaseDocument* doc) {
  const String name = String::Concat(String("__upds"), String::FromInt32(id));
  return SendDocument(FilePath(name), doc);
}

bool IpCommunicationThread::UpdateCamera(BaseObject* camera, bool flag) {
  if (!camera || camera->GetType() != 5103) return false;
  BaseDocument* doc = BaseDocument::Alloc();
  if (!doc) return false;
  BaseObject* copy = AllocListElementByType(camera->GetType());
  bool ok = copy && camera->CopyNodeTo(copy, 0, nullptr);
  if (ok) {
    doc->GetObjectList()->InsertFirst(copy);
    copy->SetDocument(doc);
    doc->GetDataContainer()->SetBool(kUpdateFlag, flag);
    ok = SendDocument(FilePath("__updc"), doc);
  } else {
    DeleteObj(copy);
  }
  BaseDocument::Free(doc);
  return ok;
}

bool IpCommunicationThread::UpdateRenderData(RenderData* rd, bool flag) {
  if (!rd) return false;
  BaseDocument* doc = BaseDocument::Alloc();
  if (!doc) return false;
  RenderData* active = doc->GetActiveRenderData();
  bool ok = active && rd->CopyNodeTo(active, 0, nullptr);
  if (ok) {
    doc->SetActiveRenderData(active);
    doc->GetDataContainer()->SetBool(kUpdateFlag, flag);
    ok = SendDocument(FilePath("__updr"), doc);
  }
  BaseDocument::Free(doc);
  return ok;
}

bool IpCommunicationThread::UpdateView(BaseDraw* view) {
  if (!view) return false;
  BaseDocument* doc = BaseDocument::Alloc();
  if (!doc) return false;
  ViewPanel* panel = doc->GetFirstViewPanel();
  if (!panel && doc->GetViewPanelList()) {
    panel = ViewPanel::Alloc();
    if (panel) doc->GetViewPanelList()->InsertLast(panel);
  }
  BaseDraw* first = panel ? panel->GetView(0) : nullptr;
  bool ok = first && view->CopyNodeTo(first, 0, nullptr) && SendDocument(FilePath("__updd"), doc);
  BaseDocument::Free(doc);
  return ok;
}

bool IpCommunicationThread::UpdateTime(const BaseTime& time) {
  BaseDocument* doc = BaseDocument::Alloc();
  if (!doc) return false;
  doc->SetTime(time);
  const bool ok = SendDocument(FilePath("__updt"), doc);
  BaseDocument::Free(doc);
  return ok;
}

bool IpCommunicationThread::UpdateUniqueId(int32_t appId, const uint8_t id[16]) {
  if (!id) return false;
  BaseDocument* doc = BaseDocument::Alloc();
  if (!doc) return false;
  doc->GetDataContainer()->SetInt32(2001, appId);
  const bool ok = doc->AddUniqueID(appId, id, 16) && SendDocument(FilePath("__upda"), doc);
  BaseDocument::Free(doc);
  return ok;
}

bool IpCommunicationThread::UpdateIdList(const int32_t* values, int32_t count, bool flag) {
  if (count < 0 || (count > 0 && !values)) return false;
  int32_t version = 0;
  if (!GetServerVersion(&version)) return false;
  BaseDocument* doc = BaseDocument::Alloc();
  if (!doc) return false;
  BaseContainer list;
  list.SetInt32(1000, count);
  if (version >= EngineCommand::kVersionIdListFlag) list.SetBool(1001, flag);
  for (int32_t i = 0; i < count; ++i) list.SetInt32(2000 + i, values[i]);
  doc->GetDataContainer()->SetContainer(kUpdateFlag, list);
  const bool ok = SendDocument(FilePath("__updl"), doc);
  BaseDocument::Free(doc);
  return ok;
}

}  // namespace Tessera
