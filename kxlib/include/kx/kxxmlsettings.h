// Values in the host's XML files, above all its saved-settings file
// "SavedSettingsDialog.xml", and the KX library's per-message answers kept in
// the host's saved settings: the "don't show again" flag and the "always do
// the selected action" answer of message n.
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "kx/kxerror.h"

struct CallBackBlock;

// A node path: a slash, the root element's name, a slash, a child's name...
class kx_xml_path {
 public:
  kxerror set(Yardlow::Filing::IXMLFile* document);
  kxerror set_text(const TXString& text);
  kxerror append(const TXString& part);
  kxerror remove_last();
  kxerror get_level(int32_t level, TXString& out) const;
  int32_t level_count() const;
  const TXString& text() const { return m_text; }

 private:
  TXString m_text;
};

using kx_xml_node = YCOMPtr<Yardlow::Filing::IXMLFileNode>;

// A file that does not exist is created with the root element, saved and
// read again when create is set; a file that exists but cannot be read is
// reported and left as it is.
kxerror read_xml_file(Yardlow::Filing::IFileIdentifier* file, Yardlow::Filing::IXMLFile* document, bool create,
                      const TXString& rootName);
kxerror get_xml_sub_node(CallBackBlock* ctx, Yardlow::Filing::IXMLFile* document, const kx_xml_path* path,
                         kx_xml_node& out, bool create);
kxerror get_xml_child_node(CallBackBlock* ctx, Yardlow::Filing::IXMLFileNode* node, const TXString& name,
                           kx_xml_node& out, bool create);
kxerror get_xml_cs(CallBackBlock* ctx, Yardlow::Filing::IXMLFileNode* node, TXString& out);
kxerror set_xml_cs(CallBackBlock* ctx, Yardlow::Filing::IXMLFileNode* node, const TXString& text);
kxerror get_xml_long(CallBackBlock* ctx, Yardlow::Filing::IXMLFile* document, const kx_xml_path* path,
                     int32_t& out);
kxerror set_xml_long(CallBackBlock* ctx, Yardlow::Filing::IXMLFile* document, const kx_xml_path* path,
                     int32_t value);
kxerror get_xml_long_of_node(CallBackBlock* ctx, Yardlow::Filing::IXMLFileNode* node, int32_t& out);
kxerror set_xml_long_of_node(CallBackBlock* ctx, Yardlow::Filing::IXMLFileNode* node, int32_t value);
kxerror get_xml_cs_of_node(CallBackBlock* ctx, Yardlow::Filing::IXMLFileNode* node, TXString& out);
kxerror set_xml_cs_of_node(CallBackBlock* ctx, Yardlow::Filing::IXMLFileNode* node, const TXString& text);
kxerror delete_xml_node(CallBackBlock* ctx, Yardlow::Filing::IXMLFile* document, const kx_xml_path* path);

// Message answers.
void kx_dont_show_again_key(int32_t n, TXString& category, TXString& name);
void kx_always_do_action_key(int32_t n, TXString& category, TXString& name);
kxerror kx_get_dont_show_again(CallBackBlock* ctx, int32_t n, bool& flag);
kxerror kx_set_dont_show_again(CallBackBlock* ctx, int32_t n, bool flag);
bool kx_show_message_again(CallBackBlock* ctx, int32_t n);
kxerror kx_get_always_do_action(CallBackBlock* ctx, int32_t n, int32_t& answer, bool& found);
kxerror kx_set_always_do_action(CallBackBlock* ctx, int32_t n, int32_t answer, bool store);
kxerror kx_set_always_do_action(CallBackBlock* ctx, int32_t n, int32_t answer);
// Removes the stored answer of message n from the saved-settings file.
kxerror infos_aktion_immer_dialog_aus_settings_datei_loeschen(CallBackBlock* ctx, int32_t n);
