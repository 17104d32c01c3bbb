// The translation pass of a document just opened: every data-translator
// extension of the loaded modules names the record tags it handles, and each
// attached data record of such a tag, wherever it hangs in the document, is
// handed to it. A translator whose records are data-serializer trees
// (mode 0) gets the parsed tree and the host stores what it made of it; one
// of mode 1 reads its records itself. A record that does not parse is left
// as it is.
#include <cstring>
#include <vector>

#include "document/Routines.h"
#include "ydfc/tools/DataSerializer.h"
#include "ydfc/tools/DataSerializerTranslate.h"
#include "ydhost/Document.h"
#include "ydhost/Documents.h"
#include "ydhost/Extensions.h"

namespace ydhost {
namespace {

constexpr size_t kRecordHeader = 84;

// The attached records of a tag: owner and record, in id order.
std::vector<std::pair<ObjectId, ObjectId>> RecordsOfTag(const Document& doc, OSType tag) {
  std::vector<std::pair<ObjectId, ObjectId>> out;
  for (ObjectId id = 1; id < doc.SlotCount(); ++id) {
    const Object* o = doc.Find(id);
    if (o && o->type == kDataNode && o->tag == tag && o->links.list == ListKind::Aux && o->links.owner)
      out.emplace_back(o->links.owner, id);
  }
  return out;
}

// A tree record translated: false when its bytes do not parse.
bool TranslateTreeRecord(Host& host, const Registration& reg, YDFC::Tools::IDataSerializerTranslate& translator,
                         ObjectId record) {
  Document& doc = host.Doc();
  const std::vector<uint8_t> bytes = doc.Find(record)->data;
  if (bytes.size() < kRecordHeader) return false;
  YDFC::Tools::YDDataSerializer tree;
  if (!tree.ReadFrom(bytes.data() + kRecordHeader, bytes.size() - kRecordHeader)) return false;
  {
    ModuleScope scope(host, reg.module);
    translator.TranslateTree(nullptr, tree);
  }
  std::vector<uint8_t> stored(bytes.begin(), bytes.begin() + kRecordHeader);
  stored.resize(kRecordHeader + tree.GetSerializedSize());
  tree.WriteTo(stored.data() + kRecordHeader);
  doc.Find(record)->data = std::move(stored);
  return true;
}

}  // namespace

size_t TranslateDocumentData(Host& host) {
  size_t translated = 0;
  // A document without attached records asks no translator.
  bool any = false;
  const Document& doc = host.Doc();
  for (ObjectId id = 1; id < doc.SlotCount() && !any; ++id) {
    const Object* o = doc.Find(id);
    any = o && o->type == kDataNode && o->links.list == ListKind::Aux && o->links.owner;
  }
  if (!any) return 0;
  for (const Registration& reg : host.Registrations()) {
    if (reg.kind != IID_ExtensionKindDataTranslate) continue;
    IYDUnknown* object = host.CreateExtension(reg.classID);
    if (!object) continue;
    auto* translator = dynamic_cast<YDFC::Tools::IDataSerializerTranslate*>(object);
    if (!translator) {
      host.Violation("class " + GuidText(reg.classID) + " of " + reg.module->name + " is no data translator");
    } else {
      std::vector<int32_t> tags;
      {
        ModuleScope scope(host, reg.module);
        translator->GetTranslatedTags(tags);
      }
      for (int32_t tag : tags) {
        int32_t mode;
        {
          ModuleScope scope(host, reg.module);
          mode = translator->GetTranslationMode(tag);
        }
        for (const auto& [owner, record] : RecordsOfTag(host.Doc(), OSType(tag))) {
          // Mode 1 translators read their records through their own
          // serializer and are asked for it by their own modules' code.
          const bool done = mode == 0 && TranslateTreeRecord(host, reg, *translator, record);
          if (done) {
            ++translated;
            std::string code;
            for (int shift = 24; shift >= 0; shift -= 8) code += char((uint32_t(tag) >> shift) & 0xFF);
            Documents(host).journal.push_back("translate " + code + " of " + std::to_string(owner));
          }
        }
      }
    }
    host.ReleaseExtension(object);
  }
  return translated;
}

}  // namespace ydhost
