// Shaders and the material base: shader trees with their plug-in kinds, the
// comparison of shader parameters, and materials with their preview image.
#include <cstring>

#include "tessera/BaseContainer.h"
#include "tessera/DebugStop.h"
#include "tessera/FilePath.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/Material.h"
#include "zmd_nodedata_chunk.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_basematerial";
// Both IsInstanceOf methods below accept this id, so shaders and materials alike answer to it as a
// common base type.
constexpr int32_t kTypeElement = 110050;

// ---------------------------------------------------------------------------
// Shader comparison

struct VisitedShaders {
  // Up to 64 shaders fit into the struct itself; the 65th makes Add move the list to the heap.
  static constexpr int32_t kInline = 64;
  const BaseList2D* inlineItems[kInline] = {};
  // Points at the inline array or at a heap block, and comparing it with inlineItems tells which
  // one must be freed. Because it can point into its own struct, a copied struct would refer to
  // the source's array, so the list is handed around by pointer.
  const BaseList2D** items = inlineItems;
  int32_t count = 0;
  int32_t capacity = kInline;
  ~VisitedShaders() {
    if (items != inlineItems) FreeMem(items);
  }
  bool Contains(const BaseList2D* s) const {
    for (int32_t i = 0; i < count; ++i)
      if (items[i] == s) return true;
    return false;
  }
  // Does not look for duplicates; the caller asks Contains first. A false answer means the
  // allocation failed, and the list is then unchanged.
  bool Add(const BaseList2D* s) {
    if (count == capacity) {
      // Capacity doubles, 64 to 128 to 256, and the byte count is worked out in 64 bits so that
      // the product does not overflow int32_t.
      auto* grown = static_cast<const BaseList2D**>(AllocMem(int64_t(capacity) * 2 * int64_t(sizeof(void*))));
      if (!grown) return false;
      std::memcpy(grown, items, sizeof(void*) * static_cast<size_t>(count));
      // The inline array was not allocated and must not reach FreeMem. The old entries have been
      // copied by this point.
      if (items != inlineItems) FreeMem(items);
      items = grown;
      capacity *= 2;
    }
    items[count++] = s;
    return true;
  }
};

// Null answers false, just as a live object that is no shader does. Callers that must tell the two
// apart test the pointer as well.
bool IsShader(const GeListNode* n) { return n && n->IsInstanceOf(ShaderIds::kClassShader); }

// Recurses through nested containers and through linked shaders, stopping at the first difference.
// One visited list is shared by the whole descent, which is what ends it when shaders link to one
// another in a circle.
bool CompareContainers(const BaseContainer* a, const BaseContainer* b, VisitedShaders* visited) {
  const int32_t n = a->GetEntryCount();
  for (int32_t i = 0; i < n; ++i) {
    const int32_t id = a->GetIndexId(i);
    const GeData* va = a->GetIndexData(i);
    // The partner is looked up by id, not by index, so two containers holding the same entries in
    // a different order still compare as equal.
    const GeData& vb = b->GetData(id);
    if (va->GetType() == kDataContainer) {
      if (vb.GetType() != kDataContainer) return false;
      if (!CompareContainers(va->GetContainer(), vb.GetContainer(), visited)) return false;
      continue;
    }
    if (va->GetType() == kDataLink) {
      if (vb.GetType() != kDataLink) return false;
      const GeListNode* p = va->GetLinkTarget();
      const GeListNode* q = vb.GetLinkTarget();
      // Two rules contradict each other here: "targets that differ where either one is no
      // shader are unequal" and "a dead link on this side against a live one
      // is equal". Counting a dead link as "no shader" would make every dead
      // and live pair unequal and leave the second rule nothing to decide, so
      // the first one judges live targets only: a dead link here matches a
      // live shader but not a live object, and a live shader against a dead
      // link passes on as equal.
      if (p != q && ((p && !IsShader(p)) || (q && !IsShader(q)))) return false;
      // When p is dead, the test above has left two cases for q: dead as well, or a live shader,
      // which passes as equal.
      if (!p) {
        if (q) continue;
        // With both links dead, the alias ids are the remaining evidence. They count as different
        // when both were obtained and disagree: 5 against 7 is unequal, while 0 against 7 is
        // equal.
        GeAliasID ia = 0, ib = 0;
        va->GetLink()->GetAliasID(&ia);
        vb.GetLink()->GetAliasID(&ib);
        if (ia && ib && ia != ib) return false;
        continue;
      }
      if (IsShader(p) && IsShader(q) && !visited->Contains(static_cast<const BaseList2D*>(p))) {
        // p is recorded before its container is entered, so a link leading back to p finds it in
        // the list and does not descend again. If it cannot be recorded, the answer is unequal,
        // because going on without the record could recurse without end.
        if (!visited->Add(static_cast<const BaseList2D*>(p))) return false;
        if (!CompareContainers(static_cast<const BaseList2D*>(p)->GetDataContainer(),
                               static_cast<const BaseList2D*>(q)->GetDataContainer(), visited))
          return false;
      }
      continue;
    }
    if (!va->IsEqual(vb)) return false;
  }
  return true;
}

struct PluginName {
  int32_t type;
  const char* name;
};
// Searched from the front by PluginMaterialName. BaseMaterial::Write stores the name found here in
// the node data chunk, so a changed string changes the files written.
const PluginName kPluginNames[] = {
    {8803, "Fog"},       {8808, "Terrain"},   {1011014, "Inkline Mat"}, {1011117, "Pravo"},
    {1011118, "Kelmit"}, {1011119, "Sorvid"}, {1011120, "Lumbra"},      {1011121, "Quenta"},
    {1011122, "Gorvan"}, {1017730, "Hair Mat"}, {1028461, "Grass"},
};

// The destination must be null or a block from AllocMem, since a block found there is freed first.
// For the same reason src must not point into that old block: it would be read after being freed.
bool CopyBlock(const uint8_t* src, int64_t n, uint8_t** dst, int64_t* dstSize) {
  if (*dst) FreeMem(*dst);
  *dstSize = 0;
  // Nothing to copy is a success with a size of 0, not an error.
  if (!src || n <= 0) return true;
  *dst = static_cast<uint8_t*>(AllocMem(n));
  // The size was set to 0 above and gets its real value after the copy, so a failed allocation
  // leaves a null pointer with a matching size of 0.
  if (!*dst) return false;
  std::memcpy(*dst, src, static_cast<size_t>(n));
  *dstSize = n;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shaders

BaseShader::BaseShader(int32_t type) : BaseList4D(type) {
  EnsureChildList();
  GetDataContainer()->SetFloat(1001068, 0.0);
  GetDataContainer()->SetFloat(1001069, 0.0);
}

// Safe to repeat, as an existing list is kept. The constructor ignores the result, which is why
// Read calls this again before it inserts children.
bool BaseShader::EnsureChildList() {
  if (GetChildList()) return true;
  auto* list = new RootShader(this);
  if (!list) return false;
  SetChildList(list);
  return true;
}

// A shader stored under the general class id reports its sub type, so callers see the actual kind
// whichever of the two fields carries it.
int32_t BaseShader::GetType() const {
  const int32_t stored = BaseList2D::GetType();
  return stored == ShaderIds::kClassShader ? GetSubType() : stored;
}

// Accepts the kind, the stored type and the general ids, so a shader stored under the class id
// matches both that id and its sub type.
bool BaseShader::IsInstanceOf(int32_t type) const {
  if (type == GetType() || type == ShaderIds::kClassShader) return true;
  return type == BaseList2D::GetType() || type == kTypeElement || type == 0;
}

// True means the chunk was handled. False covers an id not known here as well as a failed read.
// The base class gets the first try at each chunk.
bool BaseShader::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseList4D::Read(hf, id, level)) return true;
  if (id == ShaderIds::kChunkNodeData) {
    // The second number is read to move the stream on to the name; Write puts a 0 in that place.
    int32_t type = 0, dropped = 0;
    String name;
    if (!hf->ReadInt32(&type) || !hf->ReadInt32(&dropped) || !hf->ReadString(&name)) return false;
    // Both fields receive the kind, so GetType gives the same answer whether it ends up at the
    // stored type or at the sub type.
    SetSubType(type);
    SetType(type);
    // A name the shader already has wins over the one stored in this chunk.
    if (GetName().GetLength() == 0) SetName(name);
    // Node data and raw bytes belonging to the previous kind go before data for the kind just read
    // is created.
    SetNodeData(nullptr);
    FreeRawBlock();
    bool known = false;
    NodeData* data = AppCreateShaderData(type, known, this);
    // The kind counts as known if the factory says so or if it delivered data, even when it left
    // the flag false.
    return ReadNodeDataChunkBody(hf, this, data, known || data, level, level);
  }
  if (id == ShaderIds::kChunkChildren) {
    // Members are read into a list of their own first, so that a damaged
    // chunk leaves the children already present alone.
    RootShader temp(this);
    // A list cut short by the end of the file fails without an error code.
    const bool ok = temp.ReadChunks(hf, true);
    // Taking the first member and appending it keeps the order and empties the temporary list. The
    // move also happens when ok is false, so members read before a cut are kept.
    while (GeListNode* m = temp.GetFirst()) {
      GeListNode::Unlink(m);
      if (!EnsureChildList()) {
        // The member has been unlinked and belongs to no list, so it has to be deleted here or it
        // would leak.
        DeleteObj(m);
        // The list read has already passed the end of this chunk, so a bare
        // false would make the caller skip on to the end of the shader's own
        // chunk and read what follows it as the shader's; the memory error
        // stops the read instead.
        hf->SetError(kFileErrMemory);
        return false;
      }
      GetChildList()->InsertLast(m);
    }
    return ok;
  }
  return false;
}

bool BaseShader::Write(HyperFile* hf) {
  if (!BaseList4D::Write(hf)) return false;
  const int32_t type = GetType();
  // Two kinds get a chunk level of their own. Read passes the level it receives on to
  // ReadNodeDataChunkBody, so these numbers are part of the file format.
  const int32_t level = type == 1012161 ? 5 : type == 1012166 ? 6 : 0;
  // Kind, filler and name must stay in this order, because Read takes them back in the same
  // sequence.
  if (!hf->WriteChunkStart(ShaderIds::kChunkNodeData, level) || !hf->WriteInt32(type) || !hf->WriteInt32(0) ||
      !hf->WriteString(GetName()) || !hf->WriteChunkEnd())
    return false;
  RootList2D* children = GetChildList();
  // Without children the chunk is left out altogether instead of being written empty.
  if (children && !children->IsEmpty()) {
    if (!hf->WriteChunkStart(ShaderIds::kChunkChildren, 0)) return false;
    for (GeListNode* c = children->GetFirst(); c; c = c->GetNext())
      if (!static_cast<BaseList2D*>(c)->WriteChunk(hf, ShaderIds::kClassShader)) return false;
    if (!hf->WriteChunkEnd()) return false;
  }
  return true;
}

bool BaseShader::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<BaseShader*>(dest);
  if (!d) return false;
  // GetType gives the effective kind, so the copy stores that kind directly even where the source
  // keeps the class id and holds the kind in its sub type.
  d->SetType(GetType());
  d->SetSubType(GetSubType());
  return BaseList2D::CopyTo(dest, flags, trans);
}

// Builds a shader of the same kind, copies the node into it and then clones the children
// recursively. A failure at any depth deletes the partial clone, so the caller gets a complete
// tree or null.
GeListNode* BaseShader::GetClone(int32_t flags, TransArray* trans) {
  BaseShader* clone = AllocShaderByType(GetType());
  if (!clone) return nullptr;
  if (!CopyNodeTo(clone, flags, trans)) {
    DeleteObj(clone);
    return nullptr;
  }
  if (!(flags & kCopyNoChildren)) {
    for (BaseShader* c = GetDown(); c; c = c->GetNext()) {
      auto* child = static_cast<BaseShader*>(c->GetClone(flags, trans));
      if (!child) {
        DeleteObj(clone);
        return nullptr;
      }
      // Appending keeps the children in the order of the source.
      GeListNode::InsertAsLastChild(child, clone);
    }
  }
  return clone;
}

// An empty string stands for three cases: the shader is no bitmap shader, the entry is not a file
// path, or the path itself is empty.
String BaseShader::GetFileName() const {
  if (GetType() != ShaderIds::kTypeBitmapShader) return String();
  const GeData& v = GetDataContainer()->GetData(ShaderIds::kFileName);
  if (v.GetType() == kDataFilePath) return v.GetFilePath().GetText();
  return String();
}

void BaseShader::SetFileName(const String& name) {
  // Other kinds ignore the call without a sign to the caller.
  if (GetType() != ShaderIds::kTypeBitmapShader) return;
  FilePath path;
  path.SetText(name);
  GeData v;
  v.InitFilePath(path);
  GetDataContainer()->SetData(ShaderIds::kFileName, v);
}

bool BaseShader::HasFileName() const { return GetType() == ShaderIds::kTypeBitmapShader && GetFileName().GetLength() > 0; }

BaseShader* AllocShaderByType(int32_t type) {
  auto* s = new BaseShader(type);
  if (!s) return nullptr;
  s->SetSubType(type);
  // A shader whose node data could not be made stays a plain shader.
  bool known = false;
  if (NodeData* data = AppCreateShaderData(type, known, s)) {
    s->SetNodeData(data);
    // The data learns its node before Init runs, so that Init can already reach the shader through
    // it.
    data->SetNode(s);
    data->Init(s);
  }
  return s;
}

bool CompareShaderContainers(const BaseList2D* a, const BaseList2D* b) {
  // Two null shaders are equal; one null and one live shader are not.
  if (!a || !b) return a == b;
  VisitedShaders visited;
  return CompareContainers(a->GetDataContainer(), b->GetDataContainer(), &visited);
}

// ---------------------------------------------------------------------------
// Materials

const char* PluginMaterialName(int32_t pluginType) {
  // The names are string literals, so the caller must not free the result. An id missing from the
  // table, such as -1, yields "Mat".
  for (const PluginName& n : kPluginNames)
    if (n.type == pluginType) return n.name;
  return "Mat";
}

BaseMaterial::BaseMaterial(int32_t type, int32_t subType) : BaseList2D(type) {
  // With the stored type kTypePluginMaterial, this is the value GetType reports as the material's
  // kind.
  SetSubType(subType);
  BaseContainer* c = GetDataContainer();
  // These defaults are entered for both plug-in and standard construction through this
  // constructor, giving the ids below a typed value from the start.
  c->SetBool(1100, true);
  c->SetBool(1101, true);
  c->SetFloat(1102, 1.0);
  c->SetFloat(1112, 1.0);
  c->SetFloat(1115, 1.0);
  c->SetFloat(1116, 1.0);
  c->SetFloat(1114, 1.0);
  c->SetFloat(1113, 1.0);
  c->SetBool(1108, true);
  c->SetBool(1109, true);
  c->SetFloat(1110, 10.0);
  c->SetFloat(1111, 100.0);
  c->SetInt32(1118, 0);
  c->SetBool(1180, false);
  c->SetBool(1117, false);
  c->SetInt32(1119, 128);
  c->SetFloat(1103, 0.65);
  c->SetFloat(1105, 1.0);
  c->SetBool(1106, false);
  c->SetBool(1107, false);
  c->SetInt32(500, 0);
  c->SetBool(501, false);
}

BaseMaterial::~BaseMaterial() {
  preview_.FreeContents();
  FreeExtraData();
}

void BaseMaterial::FreeExtraData() {
  if (extraData1_) FreeMem(extraData1_);
  if (extraData2_) FreeMem(extraData2_);
  extraSize1_ = extraSize2_ = 0;
}

bool BaseMaterial::SetExtraData(const void* first, int64_t firstSize, const void* second, int64_t secondSize) {
  // Set before the copies, so two empty blocks still count as extra data and Write will emit them.
  hasExtraData_ = true;
  return CopyBlock(static_cast<const uint8_t*>(first), firstSize, &extraData1_, &extraSize1_) &&
         CopyBlock(static_cast<const uint8_t*>(second), secondSize, &extraData2_, &extraSize2_);
}

const uint8_t* BaseMaterial::GetExtraData(int32_t which, int64_t* size) const {
  *size = which == 0 ? extraSize1_ : extraSize2_;
  // The block stays the property of the material. The pointer is good until the extra data is
  // replaced or the material is destroyed.
  return which == 0 ? extraData1_ : extraData2_;
}

int32_t BaseMaterial::GetType() const {
  const int32_t stored = BaseList2D::GetType();
  // A plug-in material reports its sub type: one made with sub type 1011118 answers 1011118, not
  // the general plug-in id.
  return stored == MaterialIds::kTypePluginMaterial ? GetSubType() : stored;
}

bool BaseMaterial::IsInstanceOf(int32_t type) const {
  // The stored type is tested as well, so a plug-in material matches both its own kind and
  // kTypePluginMaterial.
  return type == GetType() || type == MaterialIds::kClassMaterial || type == BaseList2D::GetType() ||
         type == kTypeElement || type == 0;
}

bool BaseMaterial::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseList2D::Read(hf, id, level)) return true;
  if (id == MaterialIds::kChunkNodeData) {
    int32_t type = 0, dropped = 0;
    String name;
    // A short read is tolerated here: the sub type changes if the number arrived, the rest is
    // skipped, and the chunk counts as handled.
    if (hf->ReadInt32(&type)) SetSubType(type);
    hf->ReadInt32(&dropped);
    hf->ReadString(&name);
    hf->SkipChunk();
    return true;
  }
  if (id != MaterialIds::kChunkMaterial) return false;
  if (level < 0) {
    hf->SkipChunk();
    return true;
  }
  String name;
  // The name is read for every version to move the stream on, but it replaces the material's name
  // in older files only.
  if (hf->ReadString(&name) && hf->IsVersionBefore7500()) SetName(name);
  // The preview arrives as stored bytes and is decoded from memory; bytes
  // that do not decode are a read error of the stream.
  BaseBitmap stored;
  if (hf->ReadImage(&stored) && stored.GetRawSize() > 0) {
    FilePath bytes;
    bytes.AttachReadMemory(stored.GetRawData(), stored.GetRawSize());
    if (preview_.Load(bytes, BitmapFormat::kJpeg, 0) != BitmapResult::kOk) {
      preview_.FreeContents();
      hf->SetError(-3);
      return false;
    }
  }
  // Write leaves two empty images behind the preview. Whatever is stored in these places must be
  // read past, and a block received for it freed, to reach the next field.
  for (int k = 0; k < 2; ++k) {
    void* ignored = nullptr;
    int64_t n = 0;
    hf->ReadImage(&ignored, &n);
    if (ignored) FreeMem(ignored);
  }
  // The following fields depend on the version and the chunk level, and must be tried in this
  // order. A level 2 chunk from a newer file, for instance, has no container, yields one flag and
  // no extra data.
  if (hf->IsVersionBefore7500() && level >= 1) {
    BaseContainer ignored;
    hf->ReadContainer(&ignored, true);
  }
  if (level >= 2) {
    bool ignored = false;
    hf->ReadBool(&ignored);
  }
  if (level >= 3) {
    bool extra = false;
    if (hf->ReadBool(&extra)) hasExtraData_ = extra;
    if (extra) {
      FreeExtraData();
      void* first = nullptr;
      int64_t n1 = 0;
      // The material takes over the block that was read and later releases it with FreeMem.
      if (hf->ReadMemory(&first, &n1)) {
        extraData1_ = static_cast<uint8_t*>(first);
        extraSize1_ = n1;
      }
      void* second = nullptr;
      int64_t n2 = 0;
      // The second block has no size of its own to stop at; it takes the remainder of the chunk.
      // That leaves nothing to skip, hence the direct return.
      if (hf->ReadRestOfChunk(&second, &n2, true)) {
        extraData2_ = static_cast<uint8_t*>(second);
        extraSize2_ = n2;
      }
      return true;
    }
  }
  // Passes over whatever the chunk still holds, so the next chunk starts at the right place.
  hf->SkipChunk();
  return true;
}

bool BaseMaterial::Write(HyperFile* hf) {
  // Raw bytes alone or a size of at least 1 by 1 make a usable preview; 0 bytes at 64 by 0 do not.
  // The flag is set before the base class writes, so the base already sees it.
  if (preview_.GetRawSize() <= 0 && (preview_.GetWidth() < 1 || preview_.GetHeight() < 1))
    SetFlags(MaterialIds::kFlagNoPreview);
  if (!BaseList2D::Write(hf)) return false;
  if (GetRealType() == MaterialIds::kTypePluginMaterial) {
    // This is the name of the kind from the table. The material's own name goes into the material
    // chunk below.
    const String name(PluginMaterialName(GetSubType()));
    if (!hf->WriteChunkStart(MaterialIds::kChunkNodeData, 5) || !hf->WriteInt32(GetSubType()) ||
        !hf->WriteInt32(0) || !hf->WriteString(name) || !hf->WriteChunkEnd())
      return false;
  }
  // From here on the order mirrors Read: name, preview, two empty images, an unused flag, the
  // extra data flag and then the blocks.
  if (!hf->WriteChunkStart(MaterialIds::kChunkMaterial, GetChunkLevel()) || !hf->WriteString(GetName()))
    return false;
  BaseContainer settings;
  settings.SetInt32(BitmapFormat::kJpegQuality, 100);
  // Read decodes the preview as JPEG without looking at its format, so both places have to change
  // together.
  const bool ok = hf->WriteImage(&preview_, BitmapFormat::kJpeg, &settings, 24);
  if (!ok || !hf->WriteImage(nullptr, 0) || !hf->WriteImage(nullptr, 0) || !hf->WriteBool(false)) return false;
  hf->WriteBool(hasExtraData_);
  if (hasExtraData_) {
    hf->WriteMemory(extraData1_, extraSize1_);
    // Has to stay the last item, since Read takes everything up to the end of the chunk as this
    // block.
    hf->WriteRawBytes(extraData2_, extraSize2_, true);
  }
  return hf->WriteChunkEnd();
}

bool BaseMaterial::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<BaseMaterial*>(dest);
  if (!d) return false;
  // With kCopyKeepPreview the destination keeps the image it has.
  if (!(flags & MaterialIds::kCopyKeepPreview)) preview_.CopyTo(&d->preview_);
  if (!BaseList2D::CopyTo(dest, flags, trans)) return false;
  if (GetRealType() == MaterialIds::kTypePluginMaterial) d->SetSubType(GetSubType());
  if (hasExtraData_) {
    d->hasExtraData_ = true;
    // The blocks are duplicated, because source and copy each free their own.
    if (!CopyBlock(extraData1_, extraSize1_, &d->extraData1_, &d->extraSize1_)) return false;
    if (!CopyBlock(extraData2_, extraSize2_, &d->extraData2_, &d->extraSize2_)) return false;
  }
  return true;
}

GeListNode* BaseMaterial::GetClone(int32_t flags, TransArray* trans) {
  // A bare plug-in material reports -1 as its type. AllocMaterialByType(-1) makes another one with
  // sub type -1, so such a material can be cloned too.
  BaseMaterial* clone = AllocMaterialByType(GetType());
  if (!clone) return nullptr;
  if (!CopyNodeTo(clone, flags, trans)) {
    DeleteObj(clone);
    return nullptr;
  }
  return clone;
}

// The standard type gets the Material class. Other ids, including those missing from the name
// table, become a plug-in material with the id as sub type.
BaseMaterial* AllocMaterialByType(int32_t type) {
  if (type == MaterialIds::kTypeMaterial) return Material::AllocMaterial();
  // A bare plug-in material names no kind of its own yet.
  const int32_t kind = type == MaterialIds::kTypePluginMaterial ? -1 : type;
  return new BaseMaterial(MaterialIds::kTypePluginMaterial, kind);
}

}  // namespace Tessera
