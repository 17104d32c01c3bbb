// Editing hyperlink objects, and the settings dialog: one page per link
// function over a copy of the record.
#include "HLEdit.h"

#include "HLDraw.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxalerts.h"
#include "kx/kxlmdialog.h"
#include "kx/kxstringfiles.h"
#include "kx/kxsymbolchooser.h"

namespace urlmarker {

namespace {

TXString ListText(int16_t list, int16_t index) {
  TXString s;
  kx_get_string_ids(gHostCallBack, s, list, index);
  return s;
}

// The dialog's controls.
enum : int32_t {
  kLabel = 12,
  kFunction = 14,
  kApplicationPath = 25,
  kFolderPath = 37,
  kDocumentPath = 47,
  kURL = 52,
  kSavedView = 58,
  kSheetLayer = 63,
  kQRText = 67,
  kQRWidth = 76,
};

class TBADlg_modern : public kx_lm_dlg {
 public:
  explicit TBADlg_modern(button_record& record) : m_record(record) {
    kx_dlg_def def;
    def.set_layout(12003);
    def.set_text_table(12004);
    def.set_help_table(12003);
    def.set_help_id(TXString("KXHyperlinkDialogHelpID"));
    set_definition(def);
  }

  bool on_setup() override {
    if (!kx_lm_dlg::on_setup()) return false;
    set_item_text(kLabel, m_record.m_label);
    m_function = register_table_pulldown(kFunction, 11013, m_record.m_function - 1);
    select_choice(kFunction, m_record.m_function - 1);
    set_item_text(kURL, m_record.m_url);
    set_item_text(kApplicationPath, m_record.m_application);
    set_item_text(kDocumentPath, m_record.m_document_path);
    set_item_text(kFolderPath, m_record.m_ordnername);
    set_item_text(kSavedView, m_record.m_saveview);
    set_item_text(kSheetLayer, m_record.m_sheetLayer);
    set_item_text(kQRText, m_record.m_qrcode_text);
    set_item_real(kQRWidth, m_record.m_qrcode_box_width_mm, false, 1);
    set_help_id(TXString("KXHyperlinkDialogHelpID"));
    return true;
  }

  bool on_ok(kx_dlg_event&) override {
    kxerror e = ReadBack();
    if (e.failed()) {
      hl_show_error(e);
      return false;
    }
    if (m_record.m_function != kFunctionQRCode) ImportButtonSymbol(m_record);
    return true;
  }

 private:
  // The controls into the record; the first input error as an alert.
  kxerror ReadBack() {
    kxerror e;
    get_item_text(kLabel, m_record.m_label);
    const int32_t chosen = get_selected_choice(kFunction);
    if (chosen >= 0) m_record.m_function = int16_t(chosen + 1);
    TXString text;
    switch (m_record.m_function) {
      case kFunctionWebPage:
        get_item_text(kURL, text);
        if (text.IsEmpty()) {
          hl_set_alert(e, 18);
        } else {
          m_record.m_url = text;
          e = CheckURL(text);
        }
        break;
      case kFunctionApplication:
        get_item_text(kApplicationPath, text);
        if (text.GetLength() < 2) hl_set_alert(e, 32);
        else m_record.m_application = text, m_record.m_app_Dateiname = GetPathName(text);
        break;
      case kFunctionDocument:
        get_item_text(kDocumentPath, text);
        if (text.GetLength() < 2) hl_set_alert(e, 23);
        else m_record.m_document_path = text, m_record.m_name = GetPathName(text);
        break;
      case kFunctionFolder:
        get_item_text(kFolderPath, text);
        if (text.GetLength() < 2) hl_set_alert(e, 22);
        else m_record.m_ordnername = text, m_record.m_ordner = GetPathName(text);
        break;
      case kFunctionSavedView:
        get_item_text(kSavedView, text);
        if (text.IsEmpty()) {
          hl_set_alert(e, 56);
          e.add_param(m_record.m_saveview);
        } else if (gSDK->GetSavedViewCount() < 1) {
          hl_set_alert(e, 48);
        } else {
          m_record.m_saveview = text;
        }
        break;
      case kFunctionSheetLayer:
        get_item_text(kSheetLayer, text);
        if (text.IsEmpty()) {
          hl_set_alert(e, 57);
          e.add_param(m_record.m_sheetLayer);
        } else {
          m_record.m_sheetLayer = text;
        }
        break;
      case kFunctionQRCode: {
        get_item_text(kQRText, text);
        if (text.IsEmpty()) hl_set_alert(e, 58);
        else m_record.m_qrcode_text = text;
        const double w = get_item_real(kQRWidth);
        if (!(w > 0)) hl_set_alert(e, 59);
        else m_record.m_qrcode_box_width_mm = w;
        break;
      }
      default:
        break;
    }
    return e;
  }

  // Refused: an address that starts with "." or holds a forbidden part
  // (string file 11017, up to its end marker "KXENDE").
  static kxerror CheckURL(const TXString& url) {
    kxerror e;
    if (url.IsEmpty()) {
      hl_set_alert(e, 20);
      return e;
    }
    if (url[0] == u'.') {
      hl_set_alert(e, 31);
      return e;
    }
    for (int16_t i = 1; i < 1000; ++i) {
      const TXString part = ListText(11017, i);
      if (part.IsEmpty() || part.Equal(TXString("KXENDE"))) break;
      if (url.Find(part) >= 0) {
        hl_set_alert(e, 31);
        break;
      }
    }
    return e;
  }

  button_record& m_record;
  int32_t m_function = -1;
};

struct apply_all {
  const button_record* edited;
  KDObjectHandle main;
  kxerror* result;
};

}  // namespace

TXString ShortenedTarget(const TXString& target, size_t labelLength) {
  if (target.GetLength() + labelLength < 240) return target;
  TXString cut = target.Left(labelLength >= 240 ? 0 : 240 - labelLength);
  cut += TXString("..");
  return cut;
}

bool RunSettingsDialog(button_record& record, bool& newSymbol) {
  newSymbol = false;
  gSDK->BeginUndoEvent(21);
  button_record edited;
  SetDefaults(edited);
  Copy(edited, record);
  edited.m_version = record.m_version;
  edited.m_actual_version = record.m_actual_version;
  bool confirmed = false;
  {
    TBADlg_modern dialog(edited);
    confirmed = dialog.run() == 1;
  }
  if (confirmed) record = edited;
  gSDK->EndUndoEvent();
  return confirmed;
}

kxerror ApplyRecord(const button_record& edited, KDObjectHandle target) {
  kxerror result;
  button_record r;
  SetDefaults(r);
  Copy(r, edited);
  result = WriteToObject(r, target, true);
  gSDK->ResetObject(target);
  return result;
}

bool EditObjects(CallBackBlock* doc, KDObjectHandle object, button_record* buffer, error_holder* holder) {
  if (!doc || !object || !buffer || !holder) return false;
  kxerror read = ReadFromObject(*buffer, object);
  if (read.failed() && read.is_marked()) {
    kx_newer_pio_dialog_par ask;
    ask.set_kx_object_id(24);
    if (!ask.ask()) return false;
    LoadDefaults(*buffer);
    WriteToObject(*buffer, object, true);
    read = kxerror();
  }
  if (read.failed()) holder->error = read;
  if (holder->error.failed()) {
    hl_show_error(holder->error);
    holder->shown = true;
  }
  kx_selection_question question;
  question.reset();
  question.set_kx_object_id(24);
  question.set_universal_name(TXString("urlmarker"));
  question.set_current(object);
  question.ask(doc);
  if (!question.apply() || (holder->error.failed() && !IsHyperlinkObject(object))) return false;
  if (buffer->m_error.failed()) {
    hl_show_error(buffer->m_error);
    ResetError(*buffer);
  }
  bool newSymbol = false;
  if (!RunSettingsDialog(*buffer, newSymbol)) return false;
  kxerror result = ApplyRecord(*buffer, object);
  if (question.apply_to_all() && result.is_ok()) {
    apply_all all{buffer, object, &result};
    gSDK->ForEachObject(
        5,
        [](KDObjectHandle h, CallBackBlock*, void* env) {
          auto* a = static_cast<apply_all*>(env);
          if (h == a->main || !IsHyperlinkObject(h)) return;
          button_record work;
          if (ReadFromObject(work, h).is_ok()) *a->result = ApplyRecord(*a->edited, h);
        },
        &all);
  }
  holder->error = result;
  return true;
}

}  // namespace urlmarker
