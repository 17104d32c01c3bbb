/*
 * Takes a railing's record through the settings dialog and writes the result back to that railing
 * alone or, if the user chose so, to others as well. Each write keeps one order: announce the
 * change, put the active class into a copy of the record, write the copy, then reset and redraw.
 * The writers take the record as const, so one edited record can serve many railings.
 */
#include "GZEdit.h"

#include "GZMainDialog.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxalerts.h"
#include "kx/kxstringfiles.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace {

// The copy a railing receives: the settings in the document's active class.
gelaender_zaun InActiveClass(const gelaender_zaun& settings, KDObjectHandle h) {
  gelaender_zaun copy = settings;
  klassenkram14 active;
  active.init();
  active.set_flags(active.flags() | klassenkram14::kUse);
  active.set_active_class(gHostCallBack);
  copy.kk = active;
  copy.kk.apply_to_object(gHostCallBack, h, nullptr);
  return copy;
}

// The host is told of the change, which is recorded for undo.
void AboutToChange(KDObjectHandle h) {
  gSDK->MarkObjectForUpdate(h, false);
  gSDK->RecordObjectBeforeChange(h);
}

void Regenerate(KDObjectHandle h) {
  gSDK->ResetObject(h);
  gSDK->RedrawAll();
}

}  // namespace

void railing_edit_result::clear() {
  text.Clear();
  error.reset_code();
  value = 0;
}

bool gz_settings_dialog_for_tool(gelaender_zaun& settings, KDObjectHandle object) {
  return Main_Dlg::edit_settings(settings, object);
}

kxerror& railing_apply_settings(kxerror& out, CallBackBlock* cb, const gelaender_zaun& settings, KDObjectHandle h) {
  (void)cb;
  out.reset_code();
  // Has to come before InActiveClass, which already changes the object when it applies the class
  // attributes.
  AboutToChange(h);
  gelaender_zaun copy = InActiveClass(settings, h);
  out = copy.write_to_object(h, true);
  Regenerate(h);
  return out;
}

void railing_apply_settings_keep_heights(const gelaender_zaun& settings, KDObjectHandle h) {
  AboutToChange(h);
  gelaender_zaun copy = InActiveClass(settings, h);
  // The railing's stored record is read before the write below replaces it. With 1000 in the
  // edited m_et_hoehe_1 and 900 in the railing's, the railing gets 900; its sloped flag is kept
  // the same way.
  gelaender_zaun own;
  own.set_defaults();
  own.read_from_object(h);
  copy.m_et_hoehe_1 = own.m_et_hoehe_1;
  copy.m_et_hoehe_2 = own.m_et_hoehe_2;
  copy.set(GZ_SLOPED, own.has(GZ_SLOPED));
  copy.write_to_object(h, true);
  Regenerate(h);
}

// Null settings and objects that are not railings are passed over, so a mixed selection can be
// walked.
void railing_apply_settings_callback(KDObjectHandle h, void*, const gelaender_zaun* settings) {
  if (settings && gz_is_railing_object(h)) railing_apply_settings_keep_heights(*settings, h);
}

bool railing_edit_settings(CallBackBlock* cb, KDObjectHandle object, gelaender_zaun* settings,
                           railing_edit_result* result, bool askAboutSelection) {
  if (!cb || !object || !settings || !result) return false;
  kxerror read = settings->read_from_object(object);
  if (read.failed()) result->error = read;
  // A failed read ends the edit only for an object that is not a railing; a railing goes on to the
  // dialog.
  if (!result->error.is_ok() && !gz_is_railing_object(object)) return false;
  bool all = false;
  if (askAboutSelection) {
    kx_selection_question question;
    question.reset();
    question.set_kx_object_id(39);
    question.set_current(object);
    question.ask(cb);
    if (!question.apply()) return false;
    all = question.apply_to_all();
  }
  if (!gz_settings_dialog_for_tool(*settings, object)) return false;
  // Only the single-railing branch writes the heights from the edited record and returns the
  // write's outcome in result->error.
  if (all) {
    railing_apply_settings_keep_heights(*settings, object);
    gSDK->ForEachObject(
        69,
        [](KDObjectHandle h, CallBackBlock*, void* env) { railing_apply_settings_callback(h, nullptr, static_cast<gelaender_zaun*>(env)); },
        settings);
  } else {
    railing_apply_settings(result->error, cb, *settings, object);
  }
  return true;
}
