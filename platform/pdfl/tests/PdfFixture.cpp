// The test kit's qpdf side (C++17: see PdfFixture.h).
#include "PdfFixture.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <memory>

namespace pdfl::testing {

// Each page starts as dictionary text that is parsed, so the box strings go in as they stand and
// must hold PDF numbers, such as "0 0 612 792". The rest is added through object handles, which
// share the object they refer to: a key set on the page later still lands in the same page object.
// A spec without a given part leaves its key out.
std::vector<uint8_t> MakePdf(const std::vector<PageSpec>& pages) {
  QPDF q;
  q.emptyPDF();
  // Shared by the whole document and made by the first page that needs it, so one /OFF entry at
  // the end hides every layer and annotation tied to it. A page that needs no hidden group leaves
  // it uninitialised, which is tested below.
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
      // The form's content is clipped to this box in the form's own space, before /Matrix applies.
      form.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 1000 1000]"));
      if (!spec.formMatrix.empty())
        form.getDict().replaceKey("/Matrix", QPDFObjectHandle::parse("[" + spec.formMatrix + "]"));
      xobjects.replaceKey("/Fm1", form);
    }
    if (spec.image) {
      // The length is given because the samples hold zero bytes, at which a plain C string would
      // end: 2 x 2 pixels of 3 bytes make 12.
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
      // The name is used as the key, so it needs its leading slash, and one equal to an earlier
      // key replaces that object.
      xobjects.replaceKey(im.name, image);
    }
    if (xobjects.getKeys().size()) resources.replaceKey("/XObject", xobjects);
    if (!spec.softMaskBox.empty()) {
      // The group paints only black and a luminosity mask's backdrop is black by default, so the
      // mask is 0 throughout: what the content draws under /GS1 is masked out until it selects
      // /GS0.
      QPDFObjectHandle group = QPDFObjectHandle::newStream(&q, std::string("0 g 0 0 1 1 re f"));
      group.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
      group.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
      group.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[" + spec.softMaskBox + "]"));
      group.getDict().replaceKey("/Group", QPDFObjectHandle::parse("<< /S /Transparency /CS /DeviceGray >>"));
      QPDFObjectHandle mask = QPDFObjectHandle::parse("<< /S /Luminosity >>");
      mask.replaceKey("/G", group);
      QPDFObjectHandle gs1 = QPDFObjectHandle::newDictionary();
      gs1.replaceKey("/SMask", mask);
      QPDFObjectHandle states = QPDFObjectHandle::newDictionary();
      states.replaceKey("/GS1", gs1);
      states.replaceKey("/GS0", QPDFObjectHandle::parse("<< /SMask /None >>"));
      resources.replaceKey("/ExtGState", states);
    }
    if (spec.hiddenLayer) {
      if (!hiddenGroup.isInitialized() || hiddenGroup.isNull())
        hiddenGroup = q.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /OCG /Name (Hidden) >>"));
      QPDFObjectHandle props = QPDFObjectHandle::newDictionary();
      props.replaceKey("/L1", hiddenGroup);
      // Membership dictionaries over the hidden group: hidden (any on, the
      // default policy), shown (all off), shown (not the group), hidden
      // (the group and nothing else).
      auto member = [&](const char* key, const std::string& rest) {
        QPDFObjectHandle md = QPDFObjectHandle::parse("<< /Type /OCMD " + rest + " >>");
        // A dictionary with a visibility expression gets no /OCGs, so its state rests on /VE
        // alone.
        if (rest.find("/VE") == std::string::npos) md.replaceKey("/OCGs", hiddenGroup);
        props.replaceKey(key, q.makeIndirectObject(md));
      };
      member("/M1", "");
      member("/M2", "/P /AllOff");
      // The group is appended as a handle because parsed text alone has no document in which to
      // find an indirect object.
      QPDFObjectHandle notHidden = QPDFObjectHandle::parse("[/Not]");
      notHidden.appendItem(hiddenGroup);
      QPDFObjectHandle andHidden = QPDFObjectHandle::parse("[/And]");
      andHidden.appendItem(hiddenGroup);
      // The empty /VE makes the helper leave out /OCGs; the real expression then replaces it in
      // the indirect object, which getKey reaches through the reference.
      member("/M3", "/VE []");
      props.getKey("/M3").replaceKey("/VE", notHidden);
      member("/M4", "/VE []");
      props.getKey("/M4").replaceKey("/VE", andHidden);
      if (spec.wideExpression) {
        // Each of the 15 rounds wraps the level below in an /Or that names it 40 times. The level
        // is made indirect first, so the file holds 40 short references and stays small, while a
        // reader that follows each one without remembering results would meet 40^15, about 10^24,
        // leaves. The value is still hidden, as every branch ends in the hidden group.
        QPDFObjectHandle level = andHidden;
        for (int d = 0; d < 15; ++d) {
          QPDFObjectHandle wider = QPDFObjectHandle::parse("[/Or]");
          QPDFObjectHandle shared = q.makeIndirectObject(level);
          for (int i = 0; i < 40; ++i) wider.appendItem(shared);
          level = wider;
        }
        member("/M5", "/VE []");
        props.getKey("/M5").replaceKey("/VE", level);
      }
      resources.replaceKey("/Properties", props);
    }
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&q, spec.content));
    if (!spec.annotRects.empty() || !spec.hiddenAnnotRects.empty()) {
      QPDFObjectHandle annots = QPDFObjectHandle::newArray();
      for (const std::string& r : spec.annotRects)
        annots.appendItem(q.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Square /Rect [" + r + "] /C [1 0 0] >>")));
      // The group may not exist yet: hidden annotations can be asked for with no hidden layer on
      // this page or an earlier one.
      if (!spec.hiddenAnnotRects.empty() && (!hiddenGroup.isInitialized() || hiddenGroup.isNull()))
        hiddenGroup = q.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /OCG /Name (Hidden) >>"));
      for (const std::string& r : spec.hiddenAnnotRects) {
        QPDFObjectHandle a = QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Square /Rect [" + r + "] >>");
        a.replaceKey("/OC", hiddenGroup);
        annots.appendItem(q.makeIndirectObject(a));
      }
      page.replaceKey("/Annots", annots);
    }
    // False appends after the pages already there, so page n of the file is the nth spec.
    QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(page), false);
  }
  // A group is switched off by the default configuration /D, not by its own dictionary; without
  // this catalog entry it would count as visible.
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
  // The /ID comes from the file's content instead of the time, so equal content does not differ by
  // its identifier.
  w.setDeterministicID(true);
  // Content stays readable in the bytes (tests change them in place).
  w.setCompressStreams(false);
  w.write();
  auto buffer = w.getBufferSharedPointer();
  // Copied out, since the buffer goes when its last shared pointer does.
  return std::vector<uint8_t>(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
}

// Gives one line for each image stream object, so an image drawn on several pages counts once. The
// name keeps its slash: a 2 x 2 RGB image of 8 bits reads "/DeviceRGB/8 2x2".
std::vector<std::string> ImagesOf(const void* bytes, size_t size) {
  QPDF q;
  q.setSuppressWarnings(true);
  q.processMemoryFile("images", static_cast<const char*>(bytes), size);
  std::vector<std::string> out;
  for (QPDFObjectHandle o : q.getAllObjects()) {
    if (!o.isStream()) continue;
    QPDFObjectHandle d = o.getDict();
    if (!d.getKey("/Subtype").isName() || d.getKey("/Subtype").getName() != "/Image") continue;
    // A colour space written as an array, such as an indexed one, shows as "?".
    const std::string cs = d.getKey("/ColorSpace").isName() ? d.getKey("/ColorSpace").getName() : "?";
    out.push_back(cs + "/" + std::to_string(d.getKey("/BitsPerComponent").getIntValue()) + " " +
                  std::to_string(d.getKey("/Width").getIntValue()) + "x" +
                  std::to_string(d.getKey("/Height").getIntValue()));
  }
  // Sorted as text, so results don't depend on object numbers; duplicates stay.
  std::sort(out.begin(), out.end());
  return out;
}

namespace {
// Undoes general filters such as Flate; a stream whose filters can't be undone at this level makes
// qpdf throw.
std::string StreamBytes(QPDFObjectHandle stream) {
  std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
  return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}
}  // namespace

// Filled from the catalog inwards, returning at the first part that is absent or of the wrong
// type; fields past that point keep their defaults.
PdfACatalog ReadPdfACatalog(const void* bytes, size_t size) {
  PdfACatalog c;
  QPDF q;
  q.processMemoryFile("pdfa", static_cast<const char*>(bytes), size);
  QPDFObjectHandle metadata = q.getRoot().getKey("/Metadata");
  c.metadataIsStream = metadata.isStream();
  if (c.metadataIsStream) c.xmp = StreamBytes(metadata);
  QPDFObjectHandle intents = q.getRoot().getKey("/OutputIntents");
  c.intentsIsArray = intents.isArray();
  // An empty array returns here with intentsIsArray true and the count untouched.
  if (!c.intentsIsArray || intents.getArrayNItems() < 1) return c;
  c.intentCount = intents.getArrayNItems();
  // Only the first intent is read, whatever the count.
  QPDFObjectHandle intent = intents.getArrayItem(0);
  if (intent.getKey("/S").isName()) c.intentSubtype = intent.getKey("/S").getName();
  QPDFObjectHandle profile = intent.getKey("/DestOutputProfile");
  c.profileIsStream = profile.isStream();
  if (!c.profileIsStream) return c;
  c.profile = StreamBytes(profile);
  QPDFObjectHandle n = profile.getDict().getKey("/N");
  if (n.isInteger()) c.profileComponents = n.getIntValue();
  return c;
}

}  // namespace pdfl::testing
