// Small PDF documents written by the tests themselves: pages with their
// boxes, rotation, content, form and image XObjects, annotations and
// optional content, assembled with qpdf.
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdint>
#include <fstream>
#include <cstdio>
#include <string>
#include <vector>

namespace pdfl::testing {

// An image XObject of pseudo-random samples (they do not compress away),
// stored uncompressed.
struct ImageSpec {
  std::string name;  // "/Im2"
  int width = 2, height = 2;
  std::string colourSpace = "/DeviceRGB";  // or "/DeviceGray"
  int bits = 8;                            // 8, or 1 for a monochrome image
};

struct PageSpec {
  std::string mediaBox = "0 0 612 792";
  std::string cropBox;  // empty: none
  std::string artBox;
  int rotate = 0;
  std::string content;  // the page's content stream
  // A form XObject /Fm1: its matrix and content.
  std::string formMatrix;
  std::string formContent;
  bool image = false;  // a 2 x 2 RGB image /Im1
  std::vector<std::string> annotRects;  // "/Rect [..]" arrays' contents
  bool hiddenLayer = false;  // /OC /L1 is an optional-content group that is off
  std::vector<ImageSpec> images;
};

inline std::string NoiseSamples(const ImageSpec& spec) {
  const size_t channels = spec.colourSpace == "/DeviceRGB" ? 3 : 1;
  const size_t row = (size_t(spec.width) * channels * size_t(spec.bits) + 7) / 8;
  std::string samples(row * size_t(spec.height), '\0');
  uint32_t x = 2463534242u;  // xorshift: the same samples every run
  for (char& c : samples) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = char(x & 0xFF);
  }
  return samples;
}

inline std::vector<uint8_t> MakePdf(const std::vector<PageSpec>& pages) {
  QPDF q;
  q.emptyPDF();
  QPDFObjectHandle hiddenGroup;
  for (const PageSpec& spec : pages) {
    std::string dict = "<< /Type /Page /MediaBox [" + spec.mediaBox + "]";
    if (!spec.cropBox.empty()) dict += " /CropBox [" + spec.cropBox + "]";
    if (!spec.artBox.empty()) dict += " /ArtBox [" + spec.artBox + "]";
    if (spec.rotate) dict += " /Rotate " + std::to_string(spec.rotate);
    dict += " >>";
    QPDFObjectHandle page = q.makeIndirectObject(QPDFObjectHandle::parse(dict));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    if (!spec.formContent.empty()) {
      QPDFObjectHandle form = QPDFObjectHandle::newStream(&q, spec.formContent);
      form.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
      form.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
      form.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 1000 1000]"));
      if (!spec.formMatrix.empty())
        form.getDict().replaceKey("/Matrix", QPDFObjectHandle::parse("[" + spec.formMatrix + "]"));
      xobjects.replaceKey("/Fm1", form);
    }
    if (spec.image) {
      QPDFObjectHandle image = QPDFObjectHandle::newStream(&q, std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00", 12));
      image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
      image.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
      image.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(2));
      image.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(2));
      image.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
      image.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
      xobjects.replaceKey("/Im1", image);
    }
    for (const ImageSpec& im : spec.images) {
      QPDFObjectHandle image = QPDFObjectHandle::newStream(&q, NoiseSamples(im));
      image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
      image.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
      image.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(im.width));
      image.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(im.height));
      image.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName(im.colourSpace));
      image.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(im.bits));
      xobjects.replaceKey(im.name, image);
    }
    if (xobjects.getKeys().size()) resources.replaceKey("/XObject", xobjects);
    if (spec.hiddenLayer) {
      if (!hiddenGroup.isInitialized() || hiddenGroup.isNull())
        hiddenGroup = q.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /OCG /Name (Hidden) >>"));
      QPDFObjectHandle props = QPDFObjectHandle::newDictionary();
      props.replaceKey("/L1", hiddenGroup);
      resources.replaceKey("/Properties", props);
    }
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&q, spec.content));
    if (!spec.annotRects.empty()) {
      QPDFObjectHandle annots = QPDFObjectHandle::newArray();
      for (const std::string& r : spec.annotRects)
        annots.appendItem(q.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Square /Rect [" + r + "] /C [1 0 0] >>")));
      page.replaceKey("/Annots", annots);
    }
    QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(page), false);
  }
  if (hiddenGroup.isInitialized() && !hiddenGroup.isNull()) {
    QPDFObjectHandle oc = QPDFObjectHandle::newDictionary();
    QPDFObjectHandle groups = QPDFObjectHandle::newArray();
    groups.appendItem(hiddenGroup);
    oc.replaceKey("/OCGs", groups);
    QPDFObjectHandle d = QPDFObjectHandle::newDictionary();
    QPDFObjectHandle off = QPDFObjectHandle::newArray();
    off.appendItem(hiddenGroup);
    d.replaceKey("/OFF", off);
    oc.replaceKey("/D", d);
    q.getRoot().replaceKey("/OCProperties", oc);
  }
  QPDFWriter w(q);
  w.setOutputMemory();
  w.setDeterministicID(true);
  // Content stays readable in the bytes (tests change them in place).
  w.setCompressStreams(false);
  w.write();
  auto buffer = w.getBufferSharedPointer();
  return std::vector<uint8_t>(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
}

// A command's standard output.
inline std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

// A binary PPM (P6, 8 bits) as RGB rows.
inline bool ReadPpm(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  // Comment lines may follow the magic number.
  auto skip = [&] {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string comment;
      std::getline(in, comment);
      in >> std::ws;
    }
  };
  in >> magic;
  skip();
  in >> w;
  skip();
  in >> h;
  skip();
  in >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255 || w <= 0 || h <= 0) return false;
  rgb.resize(size_t(w) * h * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
  return bool(in);
}

}  // namespace pdfl::testing
