// libFuzzer target: the stored forms of a typed value table. The input is
// taken whole as the block of a compact tag (behind the host's 84-byte
// header) and read with ft12::read_tag, then walked by a cursor; and it is
// taken as a settings text and read with ft12::read_settings_text, whose
// attribute sections it may hold, and then by the sections of the line,
// line type, thickness, opacity, font, texture, gradient, text layout and
// sketch-style attributes and of the line-thickness table. Any content must give values or a KX
// error, never a read past the record or a crash.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "FuzzResources.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattr14io.h"
#include "kx/kxattrsections.h"
#include "kx/kxfileid.h"
#include "kx/kxfont14.h"
#include "kx/kxobjattr14.h"
#include "kx/kxpreffiles.h"
#include "kx/kxsketch14.h"
#include "kx/kxtextlayout14.h"
#include "kx/kxtexture14.h"
#include "kx/kxvaluetable.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "kxfuzz"; }

namespace {

constexpr int32_t kTag = ('F' << 24) | ('u' << 16) | ('z' << 8) | 'z';

int FuzzModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

struct Session {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(YdFuzzResourceDir());
  ydhost::Module* module = host->Attach("kxfuzz", &FuzzModuleMain, &plugin_module_ver, &plugin_module_deinit);
};

void Walk(ft12& t) {
  ft12_io io;
  io.set_read_mode();
  io.set_preset_error(kxerror(TXString(kKXTagErrors), int16_t(30)));
  kxerror e;
  int16_t s = 0;
  int32_t l = 0;
  double d = 0;
  TXString text;
  kxerror stored;
  farbkram c;
  kk k;
  attrkram10 a;
  a.init();
  io.transfer_version(s, t, e);
  for (int i = 0; i < 4; ++i) {
    io.transfer_f64(d, t, TXString(), e);
    io.transfer_si32(l, t, TXString(), e);
    io.transfer_cs(text, t, TXString(), e);
  }
  io.transfer_error(stored, t, TXString(), e);
  io.transfer_farbkram(c, t, e);
  io.transfer_kk9(k, t, e);
  io.transfer_attrkram10_fields(a, t, TXString(), e);
  attrkram14 set;
  kx_transfer10(set, t, io, TXString(), e);
  kx_opacity opacity;
  kx_transfer(opacity, t, io, TXString(), e);
  pfeilkram14 arrow;
  kx_transfer(arrow, t, io, TXString(), e);
  fontkram14 font;
  kx_transfer(font, t, io, TXString(), e);
  texturekram14 texture;
  kx_transfer(texture, t, io, TXString(), e);
  text_adj_kram14 alignment;
  kx_transfer(alignment, t, io, TXString(), e);
  text_zabst_kram14 spacing;
  kx_transfer(spacing, t, io, TXString(), e);
  kx_kind_value kindValue;
  kx_transfer(kindValue, t, io, TXString(), e);
  char buf[256];
  for (int32_t i = 0; i < t.string_count() && i < 64; ++i) t.get_cs(i, buf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session session;
  session.host->Log().Clear();
  ydhost::ModuleScope scope(*session.host, session.module);
  gHostCallBack = &session.module->block;

  // The compact tag.
  ydhost::Document& doc = session.host->Doc();
  ydhost::ObjectId id = doc.NewObject(ydhost::kGroupNode, doc.State().activeLayer).id;
  KDObjectHandle obj = ydhost::Document::HandleOf(id);
  if (KDObjectHandle rec = gSDK->CreateAttachedData(obj, kTag, 84 + size)) {
    std::memcpy(*reinterpret_cast<uint8_t**>(rec) + 84, data, size);
    ft12 t(obj);
    if (t.read_tag(obj, kTag).is_ok()) Walk(t);
  }
  gSDK->DeleteObject(obj, false);

  // The settings text.
  const std::filesystem::path pref = ydhost::StandardFolder(*session.host, 15, true, u"") / "KX Extensions";
  std::filesystem::create_directories(pref / "Railings");
  {
    std::ofstream out(pref / "Railings" / "fuzz.txt", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  kx_file_id file;
  if (kx_open_pref_file_read(gHostCallBack, 1, TXString("fuzz"), &file, false).is_ok()) {
    ft12 t;
    kxerror e;
    t.read_settings_text(e, gHostCallBack, &file);
    file.close();
    if (e.is_ok()) Walk(t);
  }
  // The same text as the sections of the attribute classes.
  if (kx_open_pref_file_read(gHostCallBack, 1, TXString("fuzz"), &file, false).is_ok()) {
    kxerror e;
    linienkram14 line;
    lartkram14 type;
    ldkram14 thickness;
    kx_opacity opacity;
    kx_read_line14_section(&file, line, e);
    e.clear();
    kx_read_line_type_section(&file, type, e);
    e.clear();
    kx_read_thickness14_section(&file, thickness, e);
    e.clear();
    kx_read_opacity_section(&file, opacity, kxerror(), e);
    file.close();
  }
  // Each of the further sections from the text's first line.
  const auto section = [&](auto&& read) {
    kx_file_id f;
    if (kx_open_pref_file_read(gHostCallBack, 1, TXString("fuzz"), &f, false).is_ok()) {
      kxerror e;
      read(&f, e);
      f.close();
    }
  };
  section([](kx_file_id* f, kxerror& e) {
    fontkram14 font;
    font.read_text(gHostCallBack, f, e);
  });
  section([](kx_file_id* f, kxerror& e) {
    texturekram14 texture;
    texture.read_text(gHostCallBack, f, e);
  });
  section([](kx_file_id* f, kxerror& e) {
    verlauf14 gradient;
    kx_read_gradient_section(f, gradient, e);
  });
  section([](kx_file_id* f, kxerror& e) {
    text_adj_kram14 alignment;
    kx_read_text_alignment_section(f, alignment, e);
  });
  section([](kx_file_id* f, kxerror& e) {
    text_zabst_kram14 spacing;
    kx_read_line_spacing_section(f, spacing, e);
  });
  section([](kx_file_id* f, kxerror& e) {
    kxsketchstyle14 sketch;
    kx_read_sketch_style_section(f, sketch, e);
  });
  section([](kx_file_id* f, kxerror& e) {
    liniendickentabelle14 table;
    kx_read_thickness_table_section(f, table, e);
  });
  return 0;
}
