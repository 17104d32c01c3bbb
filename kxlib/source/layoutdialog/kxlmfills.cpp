// Fill groups of the KX dialog: one registration edits a whole surface fill.
// The fill-style pull-down picks the kind, a swap control shows that kind's
// controls, and one slot per kind keeps its last choice, so switching kinds
// back and forth loses nothing. Hatches, gradients, images, tiles and
// textures are offered in thumbnail lists of the document's resources
// followed by those of the host's default content; a chosen default-content
// resource comes into the document only when the values are read.
#include <algorithm>
#include <functional>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattrgroups.h"
#include "kx/kxcorebridge.h"
#include "kx/kxdlgrecords.h"
#include "kx/kxlmdialog.h"
#include "kx/kxstringfiles.h"

namespace {

constexpr const char* kStyleTexts = "RUZovededIzedodizu1/Strings/14539 kKXFillstylePulldownMenuStrings.ydstrings";
constexpr const char* kTextureTexts =
    "RUZovededIzedodizu1/Strings/14540 kKXTextureTypePulldownMenuStrings.ydstrings";
constexpr const char* kAttributeTexts = "RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings";
constexpr const char* kMiscTexts = "RUZovededIzedodizu1/Strings/14544 kKXUniversalLibraryMiscStrings.ydstrings";
constexpr const char* kContentLabel =
    "RUZovededIzedodizu1/Strings/14545 kKXImagePulldownMenuDefaultContent.ydstrings";

using G = kx_fill_group;

// Per list: the resources' host object type, the default content's code,
// the pop-up item and the fill kind it serves.
struct ListInfo {
  // Compared with GetObjectType when fill_resource_list walks the document, and passed to
  // build_list to select the default content of the same type.
  int16_t object_type;
  // Used when the group has no content name of its own; with use_content_name set,
  // fill_resource_list passes 14 and that name instead.
  int32_t content_code;
  // An index into the group's items, not a dialog item id. The gradient and tile rows name the
  // same pop-up, so their lists take turns in it.
  G::Item popup;
  // The texture row has -1 because a texture is not a fill kind; select_in_resource_list passes 8
  // for it instead.
  int32_t kind;
};
// Rows are addressed by list index (kHatchList_, kGradientList_ and so on), so their order has to
// match those constants. A swapped row would fill a pop-up with resources of another type.
constexpr ListInfo kLists[G::kListCount] = {
    {66, 105, G::kHatchList, G::kHatch},
    {120, 103, G::kGradientTileList, G::kGradient},
    {119, 106, G::kImageList, G::kImage},
    {108, 163, G::kGradientTileList, G::kTile},
    {97, 100, G::kTextureList, -1},
};

// The list that serves a fill kind, -1 for kinds without one.
int32_t ListOfKind(int32_t kind) {
  switch (kind) {
    case G::kHatch: return G::kHatchList_;
    case G::kTile: return G::kTileList_;
    case G::kGradient: return G::kGradientList_;
    case G::kImage: return G::kImageList_;
    // 8 is not a choice of the fill-style pull-down. It lets find_in_resource_list treat the
    // texture list like the four fill lists.
    case 8: return G::kTextureList_;
    default: return -1;
  }
}

// The fill kinds of the resource slots and their fill types.
int32_t FillTypeOfKind(int32_t kind) {
  switch (kind) {
    case G::kHatch: return musterkram14::kHatch;
    case G::kTile: return musterkram14::kTile;
    case G::kGradient: return musterkram14::kGradient;
    case G::kImage: return musterkram14::kImage;
    default: return musterkram14::kPattern;
  }
}

// Sets both flags together, so a change that concerns one colour marks the pair.
void MarkChanged(farbkram14& c) { c.FGC = c.BGC = 1; }

}  // namespace

// ---- the record ----

void kx_fill_group::reset() {
  colours.init();
  pattern_slot.init();
  pattern_slot.fuellart = musterkram14::kPattern;
  // Pattern 4 is above 2 and so counts as a real pattern. fill_style_chosen falls back on the same
  // number when the slot holds none.
  pattern_slot.muster = 4;
  texture.init();
  image_slot.init();
  image_slot.fuellart = musterkram14::kImage;
  gradient_slot.init();
  gradient_slot.fuellart = musterkram14::kGradient;
  tile_slot.init();
  tile_slot.fuellart = musterkram14::kTile;
  hatch_slot.init();
  hatch_slot.fuellart = musterkram14::kHatch;
  klasse.init();
  value.init();
  import_on_read = 1;
  // -1 stands for "not there". The writers test style_slot and texture_slot for >= 0 before
  // touching a pull-down, and class_key for > 0 before touching a class group.
  style_slot = texture_slot = class_key = key = -1;
  kind = kNone;
  texture_type = 0;
  colour_items_active = 1;
  document_listed.fill(0);
  content_name.Clear();
  use_content_name = 0;
  // Ids below 1 count as absent controls throughout, so a dialog may register a group with just
  // some of the controls.
  items.fill(-1);
  list_filled.fill(0);
  tile_text.Clear();
  gradient_text.Clear();
  object_class_name.Clear();
  // The list objects are made on the first reset and kept for later ones, which release and clear
  // them instead of allocating again.
  for (auto& l : lists) {
    if (!l) l = std::make_unique<zubehoer_popup_info>();
    l->release_list();
    l->clear();
  }
  quiet = 0;
}

// Returns the record's own slot, so writing through the result changes the group. None, solid,
// pattern, by-class and unknown kinds share pattern_slot; just the four resource kinds have slots
// of their own.
musterkram14& kx_fill_group::slot(int32_t fillKind) {
  switch (fillKind) {
    case kHatch: return hatch_slot;
    case kTile: return tile_slot;
    case kGradient: return gradient_slot;
    case kImage: return image_slot;
    default: return pattern_slot;
  }
}

namespace {

// The pull-down's kind of a fill type (hatch, image, gradient, pattern,
// tile) with the pattern value deciding between none, solid and pattern:
// 0 none, 1 and 2 the solid fills, above 2 a pattern. A negative value
// names a resource; the dialog's fill kind counts it a pattern, the
// group's kind code none.
int32_t KindOfType(int32_t type, int32_t pattern, bool negativeIsPattern) {
  switch (type) {
    case musterkram14::kHatch: return G::kHatch;
    case musterkram14::kImage: return G::kImage;
    case musterkram14::kGradient: return G::kGradient;
    case musterkram14::kTile: return G::kTile;
    case musterkram14::kPattern:
      // For example, 2 gives solid, 3 gives pattern and 0 gives none, while -5 gives pattern when
      // called from kind_of and none when called from kind_code.
      if (pattern == 1 || pattern == 2) return G::kSolidKind;
      if (pattern > 2 || (pattern < 0 && negativeIsPattern)) return G::kPatternKind;
      return G::kNone;
    // A fill of no known kind has no entry in the pull-down.
    default: return G::kUnknownKind;
  }
}

}  // namespace

// Following the class outranks the fill type: a hatch that follows its class gives kByClass, not
// kHatch.
int32_t kx_fill_group::kind_of(const musterkram14& fill) {
  if (fill.by_class()) return kByClass;
  return KindOfType(fill.fuellart, fill.muster, true);
}

// Works from value, not from the kind member. After the user picks another style, value still
// holds the earlier fill until get_fill_group stores the new one, so the two can differ in
// between.
int16_t kx_fill_group::kind_code() {
  if (value.by_class()) return int16_t(kByClass);
  const int32_t type = value.get_kind();
  return int16_t(KindOfType(type, value.muster, false));
}

void kx_fill_group::enable_controls(kx_lm_dlg* dialog) {
  if (!dialog) return;
  const bool own = kind_code() != kByClass;
  // Entry 0 is left out, and entries 1 and 2 stay enabled even when the class decides the fill.
  // The remaining controls are enabled when the fill is the group's own.
  for (size_t i = 1; i < items.size(); ++i)
    if (items[i] > 0) dialog->enable_item(items[i], i <= 2 || own);
}

void kx_fill_group::set_labels(kx_lm_dlg* dialog, const TXString& file, int16_t first, int16_t second,
                               int16_t third) {
  // The dialog's own text table must be set even when the texts come from another file; without it
  // the labels keep what they show.
  if (!dialog || !gSDK || dialog->text_table().IsEmpty()) return;
  const int16_t numbers[3] = {first, second, third};
  for (size_t i = 0; i < 3; ++i) {
    const int32_t id = item(kLabels[i]);
    if (id < 1) continue;
    TXString text;
    kx_get_string_nr(dialog->host(), text, file, numbers[i]);
    // The loader's not-found text begins with "STR": shown as none.
    if (text.Find(TXString("STR")) == 0) text.Clear();
    gSDK->SetStaticText(dialog->dialog_id(), id, text);
  }
}

// The tile pane of update_fill_pane uses the same three entries, 53 to 55, as help texts.
void kx_fill_group::set_default_labels(kx_lm_dlg* dialog) { set_labels(dialog, TXString(kMiscTexts), 53, 54, 55); }

void kx_fill_group::set_dialog_labels(kx_lm_dlg* dialog) {
  if (!dialog) return;
  // The label's item id doubles as its string number in the dialog's table: label item 27 shows
  // string 27. An absent label passes -1, which does no harm because set_labels skips that item
  // before loading its text.
  set_labels(dialog, dialog->text_table(), int16_t(item(kLabels[0])), int16_t(item(kLabels[1])),
             int16_t(item(kLabels[2])));
}

int16_t kx_fill_group::fore_colour(kx_lm_dlg* dialog) const {
  // The class colour counts when the group follows its class and has a class group. class_index
  // gives -1 without the SDK, so the early return below also keeps gSDK from being used when null.
  const int32_t classIndex = dialog && colours.use_c && class_key > 0 ? class_index(dialog) : -1;
  if (classIndex < 0) return colours.FC;
  // The host call fills both colours, so the back colour is fetched here and dropped. Starting
  // from the group's own colours gives the call defined values to work on.
  int16_t fore = colours.FC, back = colours.BC;
  gSDK->GetClassFillColors(classIndex, fore, back);
  return fore;
}

int16_t kx_fill_group::back_colour(kx_lm_dlg* dialog) const {
  const int32_t classIndex = dialog && colours.use_c && class_key > 0 ? class_index(dialog) : -1;
  if (classIndex < 0) return colours.BC;
  int16_t fore = colours.FC, back = colours.BC;
  gSDK->GetClassFillColors(classIndex, fore, back);
  return back;
}

// Finds the class in three steps: the object's own class by name when klasse is in as-object mode,
// then the class klasse names, then the active class. Without the SDK it gives -1.
int32_t kx_fill_group::class_index(kx_lm_dlg* dialog) const {
  if (!gSDK) return -1;
  int32_t index = -1;
  if (klasse.as_object_mode() && !object_class_name.IsEmpty() && gSDK->GetIndexByName(object_class_name, index))
    return index;
  index = klasse.class_index(dialog ? dialog->host() : gHostCallBack);
  // An index whose class has no name is treated as no class at all, and the search goes on to the
  // active class.
  if (index >= 0) {
    TXString name;
    gSDK->GetClassName(index, name);
    if (!name.IsEmpty()) return index;
  }
  return gSDK->GetActiveClass();
}

void kx_fill_group::copy_to(kx_fill_group& other) const {
  if (&other == this) return;
  // copy_values derives kind from the value, so kind has to be copied after it. The other order
  // would lose a pull-down choice that value does not hold yet.
  other.copy_values(*this);
  other.kind = kind;
  other.class_key = class_key;
  // The item ids are copied when this group has a control wherever the target has one. If the
  // target has an item 40 in a place where this group has -1, the target keeps its whole set, so
  // no control drops out of it.
  bool fits = true;
  for (size_t i = 0; i < items.size(); ++i)
    if (other.items[i] > 0 && items[i] < 1) fits = false;
  if (fits) other.items = items;
}

void kx_fill_group::import_chosen(kx_lm_dlg* dialog) {
  CallBackBlock* host = dialog ? dialog->host() : gHostCallBack;
  // Imports by name through the entry's position in the list. An empty name, or one the list does
  // not hold, imports nothing.
  auto import = [&](int32_t list, const TXString& name) {
    zubehoer_popup_info& l = *lists[size_t(list)];
    const int32_t pos = name.IsEmpty() ? -1 : l.find_entry(name);
    if (pos >= 1) l.import_entry(pos);
  };
  // A texture by class (type 2) or none (type 0) is not imported; just the group's own choice is.
  if (item(kTextureList) > 0 && texture_type == 1) {
    import(kTextureList_, texture.get_name());
    texture.resolve(host, true);
  }
  // The range test also protects the index: for a kind without a list ListOfKind gives -1, and the
  // lambda would then reach outside lists.
  if (item(kStyle) > 0 && kind >= kHatch && kind <= kImage) {
    import(ListOfKind(kind), slot(kind).schraffurname);
    slot(kind).resolve(host, true);
  }
  value.resolve(host, true);
}

void kx_fill_group::import_chosen_on_read(kx_lm_dlg* dialog) {
  if (import_on_read) import_chosen(dialog);
}

// Covers the value as well as the slots, so whichever slot is read later already carries the mark.
void kx_fill_group::mark_all_used() {
  for (musterkram14* m : {&value, &pattern_slot, &image_slot, &gradient_slot, &tile_slot, &hatch_slot})
    m->set_used(true);
  texture.set_used(true);
  MarkChanged(colours);
}

void kx_fill_group::free_lists() {
  // A second call returns here, so the lists are not freed twice.
  if (lists_freed) return;
  for (auto& l : lists)
    if (l) l->free();
  lists_freed = true;
}

// Copies what the user chose and leaves out what ties a group to its dialog: items, key,
// class_key, pull-down slots and resource lists. That is why a temporary group can be copied into
// a registered one.
void kx_fill_group::copy_values(const kx_fill_group& from) {
  if (&from == this) return;
  colours = from.colours;
  pattern_slot = from.pattern_slot;
  texture = from.texture;
  image_slot = from.image_slot;
  gradient_slot = from.gradient_slot;
  tile_slot = from.tile_slot;
  hatch_slot = from.hatch_slot;
  klasse = from.klasse;
  value = from.value;
  import_on_read = from.import_on_read;
  texture_type = from.texture_type;
  content_name = from.content_name;
  use_content_name = from.use_content_name;
  tile_text = from.tile_text;
  gradient_text = from.gradient_text;
  object_class_name = from.object_class_name;
  quiet = from.quiet;
  // The kind is worked out again rather than copied, so it agrees with value even if the source's
  // pull-down had moved on since its last read.
  kind = kind_of(value);
}

// ---- registration and access ----

int32_t kx_lm_dlg::register_fill_group(const std::array<int32_t, 18>& items) {
  // A full table gives kKXUndefinedInt and registers nothing.
  if (m_fill_group_count >= kKXFillGroups) return kKXUndefinedInt;
  auto& slot = m_fill_groups[size_t(m_fill_group_count)];
  if (!slot) slot = std::make_unique<kx_fill_group>();
  G& g = *slot;
  g.reset();
  g.items = items;
  if (g.item(G::kClassPopup) > 0) {
    // The group's class is the class group's, when one could be made.
    const int32_t key = register_class_group(g.item(G::kClassPopup), -1);
    if (key >= 0) g.class_key = key;
  }
  if (g.item(G::kStyle) > 0) g.style_slot = register_table_pulldown(g.item(G::kStyle), TXString(kStyleTexts), g.kind, TXString());
  if (g.item(G::kTextureType) > 0)
    g.texture_slot = register_table_pulldown(g.item(G::kTextureType), TXString(kTextureTexts), g.texture_type, TXString());
  if (gSDK)
    for (G::Item i : {G::kSolid, G::kFore, G::kBack})
      if (g.item(i) > 0) gSDK->ShowByClassChoice(m_dialog_id, g.item(i));
  // The key equals the group's index in m_fill_groups. It has to be set before the link below,
  // which passes it on as the group to notify.
  g.key = m_fill_group_count;
  // Kind 2 marks a fill group among the class links; class_key_of_fill_group searches for it and
  // apply_class_to_group branches on it.
  if (g.class_key > 0) link_class_group(g.class_key, g.key, 2);
  // The count goes up last, so fill_group_at does not find the group until its controls and links
  // are set up.
  return m_fill_group_count++;
}

kx_fill_group* kx_lm_dlg::fill_group_at(int32_t index) const {
  return index < m_fill_group_count ? table_at(m_fill_groups, index) : nullptr;
}

// Searches the links from the class side. When several class groups are linked to this fill group,
// the last link wins; -1 means none.
int32_t kx_lm_dlg::class_key_of_fill_group(int32_t index) const {
  int32_t key = -1;
  for (int32_t l = 0; l < m_link_count; ++l)
    if (m_links[size_t(l)].kind == 2 && m_links[size_t(l)].group == index) key = m_links[size_t(l)].class_key;
  return key;
}

bool kx_lm_dlg::link_line_and_fill_groups(int32_t lineKey, int32_t fillIndex) {
  const int32_t line = find_line_group(lineKey);
  G* fill = fill_group_at(fillIndex);
  if (line < 0 || !fill) return false;
  // Stays true when neither group has a class group: there is nothing to link, and that is no
  // failure.
  bool ok = true;
  // The links cross over: the fill's class group gets the line group as its follower (kind 1), and
  // the line's class group gets the fill group (kind 2). One class pop-up can then drive both.
  if (fill->class_key >= 0) ok = link_class_group(fill->class_key, lineKey, 1);
  const int32_t lineClass = m_line_groups[size_t(line)]->class_key;
  // The call stands before && ok so that the second link is made even when the first one failed.
  if (lineClass > 0) ok = link_class_group(lineClass, fillIndex, 2) && ok;
  return ok;
}

// A null pointer leaves that part of the group as it was, so a caller can set the colours alone,
// for example.
void kx_lm_dlg::set_fill_group_values(int32_t index, const klassenkram14* klasse, const musterkram14* fill,
                                      const farbkram14* colours, const texturekram14* texture) {
  G* g = fill_group_at(index);
  if (!g) return;
  if (klasse) g->klasse = *klasse;
  if (fill) g->value = *fill;
  if (colours) g->colours = *colours;
  if (texture) {
    g->texture = *texture;
    // By class is tested first and gives 2. A texture that is none or has no name gives 0, and a
    // named one gives 1, the only type for which the list is enabled.
    g->texture_type = texture->by_class() ? 2 : texture->is_none() || texture->get_name().IsEmpty() ? 0 : 1;
  }
  // The group is passed to itself on purpose: copy_values returns at once for that case, and what
  // remains is the new kind and the writing of the controls.
  set_fill_group(index, *g);
}

void kx_lm_dlg::set_fill_group(int32_t index, const G& from) {
  G* g = fill_group_at(index);
  if (!g) return;
  g->copy_values(from);
  // Needed for a group passed to itself, where copy_values returns before it reaches its own kind
  // line.
  g->kind = G::kind_of(g->value);
  write_fill_group(*g);
}

void kx_lm_dlg::set_fill_group_content_name(int32_t index, const TXString& name) {
  G* g = fill_group_at(index);
  if (!g) return;
  g->content_name = name;
  g->use_content_name = 1;
  // fill_resource_list returns at once for a list marked as filled, so the marks are cleared to
  // let the lists be built again.
  g->list_filled.fill(0);
  write_fill_group(*g);
}

void kx_lm_dlg::set_fill_group_object_class_name(int32_t index, const TXString& name) {
  // Stores the name and redraws nothing. It takes effect the next time class_index runs with
  // klasse in as-object mode.
  if (G* g = fill_group_at(index)) g->object_class_name = name;
}

// ---- writing the controls ----

void kx_lm_dlg::write_fill_group(G& g) {
  EventGuard guard(*this);
  // The value goes into the slot of its kind; the other resource slots keep
  // their own kinds.
  if (g.kind >= G::kHatch && g.kind <= G::kImage) g.slot(g.kind) = g.value;
  else if (g.kind != G::kByClass) g.pattern_slot = g.value;
  else if (g.value.fuellart == musterkram14::kPattern) g.pattern_slot = g.value;
  for (int32_t k : {int32_t(G::kHatch), int32_t(G::kGradient), int32_t(G::kTile), int32_t(G::kImage)})
    if (k != g.kind) g.slot(k).fuellart = FillTypeOfKind(k);
  // The class group gets the class before the texture part runs, because update_fill_texture_list
  // reads the class back from that group.
  if (g.class_key > 0) set_class_group(g.class_key, g.klasse);

  // The pattern slot keeps its reset flags while the value is a resource
  // fill: whether the fill can follow its class is the value's.
  g.pattern_slot.set_class_possible(g.value.class_possible());
  if (g.pattern_slot.by_class()) g.kind = G::kByClass;
  if (g.style_slot >= 0) {
    // The by-class entry is offered when the fill can follow a class. The order matters: first
    // which entries show, then the refill, then the selection, which has to be made on the
    // refilled entries.
    set_entry_shown(g.style_slot, G::kByClass, g.pattern_slot.class_possible());
    refill_pulldown(g.style_slot);
    select_registered_choice(g.style_slot, g.kind);
  }
  // fill_style_chosen changes slots as well as controls, for instance clearing the pattern slot
  // for none. A quiet group takes over its values without these effects.
  if (!g.quiet) fill_style_chosen(g, g.kind);
  if (g.texture_slot >= 0) {
    set_entry_shown(g.texture_slot, 2, g.texture.class_possible());
    refill_pulldown(g.texture_slot);
    select_registered_choice(g.texture_slot, g.texture_type);
    texture_type_chosen(g, g.texture_type);
  }
  switch (g.kind) {
    case G::kSolidKind:
      if (g.item(G::kSolid) > 0) JD_SetColorChoice(m_host, m_dialog_id, g.item(G::kSolid), g.colours.BC);
      // Makes a later switch to pattern start from a real one. A solid stored as 2 would pass the
      // "below 2" test in fill_style_chosen and stay solid; as 0 it is replaced by 4.
      g.pattern_slot.muster = 0;
      break;
    case G::kPatternKind: write_fill_pattern_popup(g, true); break;
    case G::kHatch:
    case G::kGradient:
    case G::kTile:
    case G::kImage:
      // The list is filled first because the selection looks the slot's resource name up among its
      // entries.
      fill_resource_list(g, ListOfKind(g.kind));
      select_in_resource_list(g, ListOfKind(g.kind));
      break;
    default: break;
  }
  if (g.item(G::kOption) > 0) set_item_bool(g.item(G::kOption), g.value.object_flag_702());
  if (g.item(G::kTextureList) > 0 && (g.texture_type == 1 || g.texture_type == 2)) {
    fill_resource_list(g, G::kTextureList_);
    select_in_resource_list(g, G::kTextureList_);
  }
  if (g.tile_text.IsEmpty()) kx_get_string_nr(m_host, g.tile_text, TXString(kAttributeTexts), 34);
  // Keeps the text the info item shows at first, for use with gradients. This must happen before
  // update_fill_pane below, which overwrites the item with tile_text for a tile fill.
  if (g.gradient_text.IsEmpty() && g.item(G::kInfo) > 0) get_item_text(g.item(G::kInfo), g.gradient_text);
  update_fill_group_panes(g.key);
}

void kx_lm_dlg::write_fill_pattern_popup(G& g, bool withColours) {
  // These are the class's colours when the group follows its class, so the pattern swatches are
  // shown in the colours the fill will have.
  const int16_t first = g.fore_colour(this), second = g.back_colour(this);
  if (g.item(G::kPattern) > 0)
    gSDK->SetPatternChoiceWithColors(m_dialog_id, g.item(G::kPattern), int16_t(g.pattern_slot.muster), first, second);
  if (!withColours || !g.colour_items_active) return;
  auto write = [&](G::Item i, int16_t colour) {
    if (g.item(i) < 1) return;
    if (gSDK) gSDK->SelectClassChoice(m_dialog_id, g.item(i), g.colours.use_c != 0);
    // When the colours follow the class, the class choice stays selected and no colour of the
    // group's own is written over it.
    if (!g.colours.use_c) JD_SetColorChoice(m_host, m_dialog_id, g.item(i), colour);
  };
  write(G::kFore, g.colours.FC);
  write(G::kBack, g.colours.BC);
  // A solid fill is drawn in the back colour, so the solid control shares BC with the back
  // control.
  write(G::kSolid, g.colours.BC);
}

void kx_lm_dlg::update_fill_group_panes(int32_t index) {
  G* g = fill_group_at(index);
  if (!g) return;
  EventGuard guard(*this);
  // The pane comes last: for a by-class fill it may put the class's pattern into the slot and
  // write the pattern pop-up again.
  update_fill_texture_list(*g);
  write_fill_pattern_popup(*g, false);
  update_fill_pane(*g);
}

void kx_lm_dlg::show_fill_group_texture(G* g) {
  if (!g) return;
  // Label and type pull-down depend on the texture list: a group registered without the list has
  // them hidden.
  const bool shown = g->item(G::kTextureList) > 0;
  push_focus();
  if (g->item(G::kTextureLabel) > 0) show_item(g->item(G::kTextureLabel), shown);
  if (g->item(G::kTextureType) > 0) show_item(g->item(G::kTextureType), shown);
  pop_focus();
  if (shown) {
    show_item(g->item(G::kTextureList), true);
    // Costs nothing when the list is filled already, since fill_resource_list returns on its mark.
    fill_resource_list(*g, G::kTextureList_);
  }
}

void kx_lm_dlg::update_fill_texture_list(G& g) {
  const int32_t list = g.item(G::kTextureList);
  if (list < 1) return;
  push_focus();
  if (g.texture_type == 0) {
    enable_item(list, false);
  } else if (g.texture_type == 2) {
    // Prefers the group's own class group; without one, it takes a class group that was linked to
    // it, for example by link_line_and_fill_groups.
    const int32_t key = g.class_key > 0 ? g.class_key : class_key_of_fill_group(g.key);
    kx_class_popup_info* c = key > 0 ? class_group_of(key) : nullptr;
    int32_t classIndex = -1;
    if (c) {
      read_class_group(c);
      classIndex = c->klasse.class_index(m_host);
    }
    if (classIndex >= 0 && gSDK) {
      TXString name;
      const int32_t texture = gSDK->GetClassTexture(classIndex);
      if (texture > 0) gSDK->GetNameByIndex(texture, name);
      fill_resource_list(g, G::kTextureList_);
      const int32_t pos = name.IsEmpty() ? -1 : g.lists[G::kTextureList_]->find_entry(name);
      // Shows the class's texture if the list holds it and passes -1 otherwise. The list is then
      // disabled, as the class and not the user decides.
      if (gSDK) gSDK->SetImagePopupSelectedIndex(m_dialog_id, list, pos >= 1 ? pos : -1);
    }
    enable_item(list, false);
  } else {
    enable_item(list, true);
    select_in_resource_list(g, G::kTextureList_);
  }
  pop_focus();
}

void kx_lm_dlg::update_fill_pane(G& g) {
  // -1 leaves the swap control on the pane it shows. This happens for unknown kinds and for a
  // class whose named resource cannot be found.
  int32_t pane = -1;
  // A help text the string files lack (the loader's not-found text begins
  // with "STR") is shown as none.
  auto help = [&](G::Item i, const TXString& table, int32_t entry) {
    if (g.item(i) < 1) return;
    TXString text;
    kx_get_string_nr(m_host, text, table, int16_t(entry));
    if (text.Find(TXString("STR")) == 0) text.Clear();
    set_item_help_text(g.item(i), text);
  };
  switch (g.kind) {
    case G::kNone: pane = 0; break;
    case G::kSolidKind: pane = 1; break;
    case G::kPatternKind: pane = 2; break;
    case G::kHatch: pane = 3; break;
    case G::kTile:
      pane = 4;
      // Tile and gradient share pane 4 and its controls, so each of the two has to put its own
      // info text and help texts back when it is shown.
      if (g.item(G::kInfo) > 0) set_item_text(g.item(G::kInfo), g.tile_text);
      if (!m_help_table.IsEmpty()) {
        help(G::kInfo, TXString(kMiscTexts), 53);
        help(G::kGradientTileList, TXString(kMiscTexts), 54);
        help(G::kEditGradientTile, TXString(kMiscTexts), 55);
      }
      break;
    case G::kGradient:
      pane = 4;
      if (g.item(G::kInfo) > 0) set_item_text(g.item(G::kInfo), g.gradient_text);
      // Here the item id doubles as the entry number in the dialog's help table, while the tile
      // case uses fixed entries.
      if (!m_help_table.IsEmpty())
        for (G::Item i : {G::kInfo, G::kGradientTileList, G::kEditGradientTile}) help(i, m_help_table, g.item(i));
      break;
    case G::kImage: pane = 5; break;
    case G::kByClass: {
      const int32_t classIndex = g.class_index(this);
      // The class's fill comes as one number: 0 none, 1 solid, above 1 a pattern, and below 0 a
      // resource whose name index is the number negated. So -37 leads to the resource with index
      // 37.
      const int32_t fill = classIndex >= 0 ? JD_GetClassFillPattern(m_host, classIndex) : 0;
      if (fill == 0) {
        pane = 0;
      } else if (fill == 1) {
        pane = 1;
        if (g.item(G::kSolid) > 0) JD_SetColorChoice(m_host, m_dialog_id, g.item(G::kSolid), g.colours.BC);
      } else if (fill > 1) {
        pane = 2;
        g.pattern_slot.muster = fill;
        g.pattern_slot.set_by_class(true);
        write_fill_pattern_popup(g, false);
      } else {
        // A named resource: its own kind's slot follows the class.
        TXString name;
        if (gSDK) gSDK->GetNameByIndex(-fill, name);
        KDObjectHandle h = gSDK && !name.IsEmpty() ? gSDK->GetNamedObject(name) : nullptr;
        const int32_t k = h ? musterkram14::kind_of_object_type(gSDK->GetObjectType(h)) : 0;
        // Turns the fill type of the found object into the pull-down's kind. Any other object type
        // gives -1, and the pane is left alone.
        const int32_t kindShown = k == musterkram14::kHatch      ? int32_t(G::kHatch)
                                  : k == musterkram14::kTile     ? int32_t(G::kTile)
                                  : k == musterkram14::kImage    ? int32_t(G::kImage)
                                  : k == musterkram14::kGradient ? int32_t(G::kGradient)
                                                                 : -1;
        if (kindShown > 0) {
          pane = kindShown == G::kHatch ? 3 : kindShown == G::kImage ? 5 : 4;
          // g.kind stays kByClass while the slot of the class's kind takes the resource's name, so
          // the pane shows the class's fill and the pull-down still says by class.
          musterkram14& s = g.slot(kindShown);
          s.set_name(name);
          s.set_by_class(true);
          fill_resource_list(g, ListOfKind(kindShown));
          select_in_resource_list(g, ListOfKind(kindShown));
        }
      }
      break;
    }
    default: break;
  }
  // A kind picked by hand ends the class following that its slot may have kept from an earlier
  // by-class display.
  if (g.kind >= G::kPatternKind && g.kind <= G::kImage) g.slot(g.kind).set_by_class(false);
  if (pane >= 0 && g.item(G::kPane) > 0) JD_SelectSwapPane(m_host, m_dialog_id, g.item(G::kPane), pane);
  // Enabling: the colours always; the rest unless the class decides.
  push_focus();
  for (G::Item i : {G::kSolid, G::kFore, G::kBack})
    if (g.item(i) > 0) enable_item(g.item(i), true);
  for (G::Item i : {G::kPattern, G::kHatchList, G::kGradientTileList, G::kEditGradientTile, G::kImageList,
                    G::kEditImage, G::kEditHatch})
    if (g.item(i) > 0) enable_item(g.item(i), g.kind != G::kByClass);
  pop_focus();
}

// ---- the event logic of the two pull-downs ----

void kx_lm_dlg::fill_style_chosen(G& g, int32_t kind) {
  g.kind = kind;
  switch (kind) {
    case G::kNone:
      // None is kept as an ordinary pattern fill with value 0 and no resource name, which
      // KindOfType turns back into kNone.
      g.pattern_slot.muster = 0;
      g.pattern_slot.set_name(TXString());
      g.pattern_slot.set_used(true);
      g.pattern_slot.set_fill_pattern(true);
      g.pattern_slot.set_by_class(false);
      g.pattern_slot.resolve(m_host, false);
      break;
    case G::kSolidKind:
      MarkChanged(g.colours);
      if (g.item(G::kSolid) > 0) JD_SetColorChoice(m_host, m_dialog_id, g.item(G::kSolid), g.colours.BC);
      break;
    case G::kPatternKind:
      g.pattern_slot.set_by_class(false);
      // A pattern chosen earlier is kept: 7 stays 7. After none (0) or a solid (1) there is no
      // pattern to return to, so 4 is used.
      if (g.pattern_slot.muster < 2) g.pattern_slot.muster = 4;
      g.pattern_slot.resolve(m_host, false);
      write_fill_pattern_popup(g, true);
      break;
    case G::kHatch:
    case G::kTile:
    case G::kGradient:
    case G::kImage:
      g.slot(kind).set_by_class(false);
      fill_resource_list(g, ListOfKind(kind));
      break;
    // By class changes the kind alone; update_fill_pane then looks up what the class has and shows
    // it.
    default: break;
  }
}

void kx_lm_dlg::texture_type_chosen(G& g, int32_t type) {
  // Types 1 and 2 both need entries: one to choose from, the other to find the class's texture by
  // name.
  if (type == 1 || type == 2) fill_resource_list(g, G::kTextureList_);
  g.texture_type = type;
  if (type == 0) {
    g.texture.set_none();
  } else if (type == 1) {
    g.texture.set_by_class(false);
    g.texture.set_used(true);
  } else if (type == 2) {
    g.texture.set_by_class(true);
  }
  g.texture.resolve(m_host, false);
  // Called after texture_type has its new value, which decides whether the list is enabled and
  // what is selected in it.
  update_fill_texture_list(g);
}

// ---- reading the controls ----

void kx_lm_dlg::read_fill_pattern_popup(G& g) {
  if (g.item(G::kPattern) < 1) return;
  int16_t pattern = 0, a = 0, b = 0;
  // The two colours come back in the order they were written, fore first and back second.
  gSDK->GetPatternChoiceWithColors(m_dialog_id, g.item(G::kPattern), pattern, a, b);
  if (pattern > 2) {
    g.pattern_slot.muster = pattern;
    return;
  }
  // A plain pattern picked: the fill kind follows it.
  g.colour_items_active = 0;
  const int32_t kind = pattern == 0 ? G::kNone : G::kSolidKind;
  // Pattern 1 takes the back colour and pattern 2 the fore colour. Both go into BC, since that is
  // where the solid fill keeps its colour.
  if (pattern == 1) g.colours.BC = b;
  if (pattern == 2) g.colours.BC = a;
  if (pattern != 0 && g.item(G::kSolid) > 0) JD_SetColorChoice(m_host, m_dialog_id, g.item(G::kSolid), g.colours.BC);
  if (g.style_slot >= 0) select_registered_choice(g.style_slot, kind);
  fill_style_chosen(g, kind);
  g.colour_items_active = 1;
}

void kx_lm_dlg::read_fill_texture_list(G& g) {
  if (g.item(G::kTextureList) < 1) return;
  // The list is read for type 1 alone. For the other types its selection is not the user's choice
  // and must not reach the texture.
  if (g.texture_type == 1) {
    take_resource_selection(g, G::kTextureList_);
  } else if (g.texture_type == 0) {
    g.texture.set_none();
  } else if (g.texture_type == 2) {
    g.texture.set_by_class(true);
  }
}

void kx_lm_dlg::get_fill_group(int32_t index, klassenkram14* klasse, musterkram14* fill, farbkram14* colours,
                               texturekram14* texture) {
  G* gp = fill_group_at(index);
  if (!gp) return;
  G& g = *gp;
  // Comes before the class lookup below, because class_index works from g.klasse.
  if (g.class_key > 0) get_class_group(g.class_key, g.klasse);
  // The option flag lives in value, which is replaced by a copy of a slot in the branches below,
  // so it is saved here and put back afterwards.
  const bool option = g.value.object_flag_702();
  int32_t plain = -1;  // the plain fill the kind or the class stands for
  if (g.kind == G::kByClass) {
    const int32_t classIndex = g.class_index(this);
    if (classIndex < 0) return;  // the host knows no such class: nothing changes
    const int32_t classFill = JD_GetClassFillPattern(m_host, classIndex);
    g.pattern_slot.set_by_class(true);
    g.value = g.pattern_slot;
    // For example, a class pattern of 5 gives 2. A negative number, a named resource, leaves plain
    // at -1, and value stays the by-class pattern slot.
    if (classFill >= 0) plain = classFill == 0 ? 0 : classFill == 1 ? 1 : 2;
  } else {
    for (int32_t k : {int32_t(G::kPatternKind), int32_t(G::kHatch), int32_t(G::kTile), int32_t(G::kGradient),
                      int32_t(G::kImage)})
      g.slot(k).set_by_class(false);
    // Relies on none, solid and pattern being numbered 0, 1 and 2, the values the branches below
    // test for.
    if (g.kind <= G::kPatternKind) plain = g.kind;
  }
  if (plain == 0) {
    g.pattern_slot.fuellart = musterkram14::kPattern;
    g.pattern_slot.muster = 0;
    g.value = g.pattern_slot;
  } else if (plain == 1) {
    // For a solid that comes from the class the colour control is not read, so the group's own
    // colour survives.
    if (g.kind == G::kSolidKind && g.item(G::kSolid) > 0) {
      g.colours.use_c = gSDK && gSDK->IsClassChoiceSelected(m_dialog_id, g.item(G::kSolid)) ? 1 : 0;
      if (!g.colours.use_c) JD_GetColorChoice(m_host, m_dialog_id, g.item(G::kSolid), &g.colours.BC);
    }
    g.pattern_slot.fuellart = musterkram14::kPattern;
    // A solid is returned as pattern 1 with its colour in BC, whichever of the two solid patterns
    // it came from.
    g.pattern_slot.muster = 1;
    g.value = g.pattern_slot;
  } else if (plain == 2) {
    g.pattern_slot.fuellart = musterkram14::kPattern;
    if (g.kind == G::kPatternKind) {
      read_fill_pattern_popup(g);
      if (g.item(G::kFore) > 0) JD_GetColorChoice(m_host, m_dialog_id, g.item(G::kFore), &g.colours.FC);
      if (g.item(G::kBack) > 0) JD_GetColorChoice(m_host, m_dialog_id, g.item(G::kBack), &g.colours.BC);
    }
    g.value = g.pattern_slot;
  } else if (g.kind >= G::kHatch && g.kind <= G::kImage) {
    // Puts the selected name into the slot before the slot is copied to value.
    take_resource_selection(g, ListOfKind(g.kind));
    musterkram14& s = g.slot(g.kind);
    s.fuellart = FillTypeOfKind(g.kind);
    g.value = s;
  }
  g.value.object_flag_702(option);
  // The texture selection is read before the import, which looks the texture up by the name stored
  // here.
  read_fill_texture_list(g);
  g.import_chosen_on_read(this);
  if (g.import_on_read) {
    // The value takes the imported resource of its kind.
    if (g.kind >= G::kHatch && g.kind <= G::kImage && g.item(G::kStyle) > 0) {
      // Importing works on the slot, so the copy made above is out of date; the fresh copy again
      // needs the saved option flag.
      g.value = g.slot(g.kind);
      g.value.object_flag_702(option);
      g.value.resolve(m_host, true);
    }
  }
  if (klasse) *klasse = g.klasse;
  if (fill) *fill = g.value;
  if (colours) *colours = g.colours;
  if (texture) *texture = g.texture;
}

// ---- the resource lists ----

void kx_lm_dlg::fill_resource_list(G& g, int32_t list) {
  // A list of -1 is accepted and ignored, so callers can pass the result of ListOfKind without
  // testing it. A filled list is left as it is until its mark is cleared.
  if (list < 0 || list >= G::kListCount || g.list_filled[size_t(list)]) return;
  const ListInfo& info = kLists[list];
  zubehoer_popup_info& l = *g.lists[size_t(list)];
  const int32_t popup = g.item(info.popup);
  g.list_filled[size_t(list)] = 1;
  // The gradient and tile pop-up is shared, and emptied all at once.
  const bool shared = list == G::kGradientList_ || list == G::kTileList_;
  if (popup > 0 && gSDK) shared ? gSDK->ClearImagePopupAll(m_dialog_id, popup) : gSDK->ClearImagePopup(m_dialog_id, popup);
  // The gradient and tile lists share one pop-up: building one empties the
  // other.
  if (list == G::kGradientList_) g.list_filled[G::kTileList_] = 0;
  // Clearing the mark makes the other list build again when its turn comes: after gradient, tile,
  // gradient, the third step refills the pop-up instead of leaving the tiles in it.
  if (list == G::kTileList_) g.list_filled[G::kGradientList_] = 0;
  l.clear();
  if (!gSDK) return;

  // The document's resources of the type, by name: every object of the
  // drawing header's attached list and, within it, of every member list
  // (nested no deeper than a document's containers can reasonably go).
  std::vector<TXString> names;
  const int16_t type = int16_t(info.object_type);
  std::function<void(KDObjectHandle, int)> walk = [&](KDObjectHandle first, int depth) {
    for (KDObjectHandle h = first; h; h = gSDK->GetNextObject(h)) {
      if (gSDK->GetObjectType(h) == type) {
        TXString name;
        gSDK->GetObjectName(h, name);
        // Objects without a name are passed over, because entries are looked up, selected and
        // stored by name.
        if (!name.IsEmpty()) names.push_back(name);
      }
      if (depth < 64)
        if (KDObjectHandle member = gSDK->GetFirstMemberObject(h)) walk(member, depth + 1);
    }
  };
  if (KDObjectHandle header = gSDK->GetDrawingHeader()) walk(gSDK->GetFirstAuxObject(header), 0);
  // The walk gives the names in document order; sorting puts them in order for the pop-up.
  std::sort(names.begin(), names.end(), [](const TXString& a, const TXString& b) { return a.Compare(b) < 0; });
  for (const TXString& name : names) {
    int32_t index = 0;
    if (!gSDK->GetIndexByName(name, index)) continue;
    // Whatever goes into the pop-up needs an entry in l at the same position.
    // take_resource_selection turns the selected position into an entry, so one missing entry
    // would shift the names after it.
    if (popup > 0) gSDK->AddImagePopupResource(m_dialog_id, popup, index);
    g.document_listed[size_t(list)] = 1;
    if (zubehoer_popup_item* e = l.add_item()) {
      // Kind 3 is a resource of the document, with list_index its name index. Kind 2 is the label,
      // and kind 1 is default content, with list_index its position in the host's list.
      e->kind = 3;
      e->list_index = index;
      e->text = name;
    }
  }

  // Then the default content's, behind a label when the document had some.
  TXString label;
  kx_get_string_nr(m_host, label, TXString(kContentLabel), 1);
  // The default content's list is built when l does not have one yet, so an existing list is used
  // again.
  if (!l.has_list()) {
    if (g.use_content_name)
      l.build_list(info.object_type, 14, g.content_name);
    else
      l.build_list(info.object_type, info.content_code, TXString());
  }
  if (!l.has_list()) return;
  // Without document resources there is nothing to set apart, and the default content starts at
  // the top without a label.
  if (g.document_listed[size_t(list)] && popup > 0) {
    gSDK->AddImagePopupLabel(m_dialog_id, popup, label);
    if (zubehoer_popup_item* e = l.add_item()) {
      e->kind = 2;
      e->text = label;
    }
  }
  if (popup < 1) return;
  for (int32_t i = 1; i <= l.list_count; ++i) {
    TXString name;
    gSDK->GetResourceListItemName(l.list_id, i, name);
    // Leaves out nameless entries, "-" entries and names the document already uses. A resource
    // that is in the document therefore does not show up a second time.
    if (name.IsEmpty() || name == TXString("-") || gSDK->GetNamedObject(name)) continue;
    zubehoer_popup_item* e = l.add_item();
    // The entry is made before the pop-up line, so when l takes no more, both end at the same
    // position.
    if (!e) break;
    gSDK->AddImagePopupListItem(m_dialog_id, popup, l.list_id, i);
    e->kind = 1;
    e->list_index = i;
    e->text = name;
  }
}

int32_t kx_lm_dlg::find_in_resource_list(int32_t kind, const G& g) const {
  const int32_t list = ListOfKind(kind);
  if (list < 0) return -1;
  TXString name;
  if (kind == 8)
    name = g.texture.get_name();
  else
    name = const_cast<G&>(g).slot(kind).schraffurname;
  if (name.IsEmpty()) return -1;
  const int32_t pos = g.lists[size_t(list)]->find_entry(name);
  return pos >= 1 ? pos : -1;
}

void kx_lm_dlg::select_in_resource_list(G& g, int32_t list) {
  if (list < 0 || list >= G::kListCount || !gSDK) return;
  const int32_t popup = g.item(kLists[list].popup);
  if (popup < 1) return;
  // The texture row of kLists has kind -1, for which no list would be found, so 8 is passed in its
  // place.
  const int32_t pos = find_in_resource_list(list == G::kTextureList_ ? 8 : kLists[list].kind, g);
  // A texture that is not listed leaves the pop-up as it is.
  if (list == G::kTextureList_ && g.texture_type == 1 && pos < 1) return;
  gSDK->SetImagePopupSelectedIndex(m_dialog_id, popup, pos >= 1 ? pos : -1);
}

void kx_lm_dlg::take_resource_selection(G& g, int32_t list) {
  if (list < 0 || list >= G::kListCount || !gSDK) return;
  // Protects the shared gradient and tile pop-up: with the kind on tile, reading the gradient list
  // would store a tile's name in the gradient slot.
  if (list != G::kTextureList_ && g.kind != kLists[list].kind) return;
  const int32_t popup = g.item(kLists[list].popup);
  if (popup < 1) return;
  const int32_t selected = list == G::kImageList_ || list == G::kGradientList_
                               ? JD_GetImagePopupSelectedItem(m_host, m_dialog_id, popup)
                               : gSDK->GetThumbnailPopupSelectedItem(m_dialog_id, popup);
  const zubehoer_popup_info& l = *g.lists[size_t(list)];
  // The pop-up counts from 1 and the entries from 0: position 3 is entry 2, and no selection (0)
  // gives -1 and so no entry.
  const int32_t n = selected - 1;
  const zubehoer_popup_item* e = n >= 0 && n < kKXPopupItems && n < l.count() ? l.item_at(n) : nullptr;
  TXString name;
  // The label line or an empty selection leaves name empty, and the slot is then given the empty
  // name.
  if (e && (e->kind == 1 || e->kind == 3)) name = e->text;
  if (list == G::kTextureList_) {
    g.texture.set_name(name);
    g.texture.set_used(true);
  } else {
    g.slot(kLists[list].kind).set_name(name);
  }
}

// ---- the parameter dialogs ----

void kx_lm_dlg::edit_fill_resource(G& g, int32_t item) {
  if (item < 1) return;
  int32_t kind = -1;
  const char* routine = nullptr;
  void (kx_lm_dlg::*standardHelp)(TXString&) const = nullptr;
  // One button serves gradients and tiles, so the current kind decides which dialog opens. The
  // image and hatch buttons belong to one kind each and need no such test.
  if (item == g.item(G::kEditGradientTile) && g.kind == G::kGradient) {
    kind = G::kGradient, routine = "KX_GradientDialog14", standardHelp = &kx_lm_dlg::gradient_help_id;
  } else if (item == g.item(G::kEditGradientTile) && g.kind == G::kTile) {
    kind = G::kTile, routine = "KX_TileDialog", standardHelp = &kx_lm_dlg::tile_help_id;
  } else if (item == g.item(G::kEditImage)) {
    kind = G::kImage, routine = "KX_ImageDialog14", standardHelp = &kx_lm_dlg::image_help_id;
  } else if (item == g.item(G::kEditHatch)) {
    kind = G::kHatch, routine = "KX_HatchDialog", standardHelp = &kx_lm_dlg::hatch_help_id;
  }
  if (!routine) return;
  musterkram14& s = g.slot(kind);
  verlauf14 gradient;
  s.get_verlauf_or_default(gHostCallBack, &gradient);
  gradient.kind = int16_t(FillTypeOfKind(kind));
  kx_fill_dlg_par par;
  if (kind != G::kGradient && gSDK) {
    const int32_t popup = g.item(kLists[ListOfKind(kind)].popup);
    const int16_t selected = gSDK->GetThumbnailPopupSelectedItem(m_dialog_id, popup);
    const int32_t index = selected > 0 ? gSDK->GetImagePopupObject(m_dialog_id, popup, selected) : 0;
    TXString name;
    if (index > 0) gSDK->GetNameByIndex(index, name);
    // The name selected in the pop-up goes before the slot's, which may lag behind until the
    // controls are read.
    par.set_text(name.IsEmpty() ? s.schraffurname : name);
  }
  gradient.name = par.text.IsEmpty() ? s.schraffurname : par.text;
  par.gradient = gradient;
  TXString helpID;
  // The dialog may name the help of the button's own sub-dialog.
  get_sub_dialog_text(item, helpID);
  // The standard help of the kind applies when the button has no text of its own.
  if (helpID.IsEmpty()) (this->*standardHelp)(helpID);
  par.set_help_id(helpID);
  // If the dialog does not succeed, the slot keeps its fill. Otherwise the result goes into the
  // slot, and value follows when get_fill_group runs.
  if (!kx_fill_dialog(m_host, routine, &par)) return;
  s.set_verlauf(gHostCallBack, &par.gradient);
}

// ---- events ----

bool kx_lm_dlg::on_fill_group_event(kx_dlg_event& event) {
  const int32_t item = event.item;
  // Absent controls are stored as -1, so an event with such an id would match groups that merely
  // lack a control.
  if (item < 1) return false;
  bool any = false;
  // The loop does not stop at the first match: an item registered in several groups updates each
  // of them.
  for (int32_t i = 0; i < m_fill_group_count; ++i) {
    G* gp = m_fill_groups[size_t(i)].get();
    if (!gp || std::find(gp->items.begin(), gp->items.end(), item) == gp->items.end()) continue;
    G& g = *gp;
    EventGuard guard(*this);
    bool known = true;
    if (item == g.item(G::kStyle)) {
      fill_style_chosen(g, get_registered_choice(g.style_slot));
    } else if (item == g.item(G::kEditGradientTile) || item == g.item(G::kEditImage) ||
               item == g.item(G::kEditHatch)) {
      edit_fill_resource(g, item);
    } else if (item == g.item(G::kClassPopup)) {
      // The class is fetched when the fill or the colours depend on it; the test on kind also asks
      // for a class group.
      if ((g.kind == G::kByClass && g.class_key > 0) || g.colours.use_c) get_class_group(g.class_key, g.klasse);
    } else if (item == g.item(G::kSolid)) {
      g.colours.use_c = gSDK && gSDK->IsClassChoiceSelected(m_dialog_id, item) ? 1 : 0;
      if (!g.colours.use_c) JD_GetColorChoice(m_host, m_dialog_id, item, &g.colours.BC);
    } else if (item == g.item(G::kPattern)) {
      read_fill_pattern_popup(g);
    } else if (item == g.item(G::kFore) || item == g.item(G::kBack)) {
      const bool fore = item == g.item(G::kFore);
      const uint8_t before = g.colours.use_c;
      g.colours.use_c = gSDK && gSDK->IsClassChoiceSelected(m_dialog_id, item) ? 1 : 0;
      if (!g.colours.use_c) JD_GetColorChoice(m_host, m_dialog_id, item, fore ? &g.colours.FC : &g.colours.BC);
      const int32_t other = g.item(fore ? G::kBack : G::kFore);
      // Fore and back share one use_c, so switching one to or from the class switches the other
      // with it. On leaving the class, the other control gets the group's own colour back.
      if (before != g.colours.use_c && other > 0) {
        if (gSDK) gSDK->SelectClassChoice(m_dialog_id, other, g.colours.use_c != 0);
        if (!g.colours.use_c) JD_SetColorChoice(m_host, m_dialog_id, other, fore ? g.colours.BC : g.colours.FC);
      }
    } else if (item == g.item(G::kOption)) {
      // Goes straight into value, not into a slot, which is why get_fill_group has to carry the
      // flag over when it replaces value.
      g.value.object_flag_702(get_item_bool(item));
    } else if (item == g.item(G::kTextureType)) {
      texture_type_chosen(g, get_registered_choice(g.texture_slot));
    } else if (item == g.item(G::kTextureList)) {
      read_fill_texture_list(g);
      g.texture.resolve(m_host, false);
    } else {
      // Labels, the swap pane and similar items belong to the group but have no action here, so
      // their events stay unhandled.
      known = false;
    }
    if (known) {
      update_fill_group_panes(g.key);
      any = true;
    }
  }
  if (any) event.handled = true;
  return any;
}

// ---- the class link ----

void kx_lm_dlg::apply_class_to_group(int32_t kind, int32_t group, const klassenkram14& klasse) {
  // The kind is the number given to link_class_group when the link was made. An unknown kind is
  // ignored.
  switch (kind) {
    case 1:
      apply_class_to_line_group(group, klasse);
      return;
    case 2:
      apply_class_to_fill_group(group, klasse);
      return;
    case 3:
      apply_class_to_text_color_group(group, klasse);
      return;
    default:
      return;
  }
}

void kx_lm_dlg::apply_class_to_fill_group(int32_t group, const klassenkram14& klasse) {
  G* g = fill_group_at(group);
  if (!g) return;
  // The class is stored even when nothing follows it now, so a later switch to by class starts
  // from the current one.
  g->klasse = klasse;
  const bool fillFollows = g->kind == G::kByClass, coloursFollow = g->colours.use_c != 0,
             textureFollows = g->texture_type == 2;
  if (!fillFollows && !coloursFollow && !textureFollows) return;
  const int32_t classIndex = g->class_index(this);
  if (classIndex < 0) return;
  // The class's values are gathered in a temporary group, which set_fill_group then copies in and
  // writes to the controls in one go. Parts that do not follow the class pass through unchanged.
  auto temp = std::make_unique<G>();
  temp->copy_values(*g);
  if (fillFollows) {
    temp->value.read_from_class(m_host, classIndex);
    temp->value.set_class_possible(true);
    // With this set, kind_of gives kByClass again in set_fill_group, and the pull-down stays on by
    // class instead of moving to the kind the class happens to have.
    temp->value.set_by_class(true);
  }
  if (coloursFollow) {
    temp->colours.take_fill_from_class(m_host, classIndex);
    temp->colours.use_c = 1;
  }
  if (textureFollows) {
    temp->texture.read_from_class(m_host, classIndex);
    temp->texture.set_by_class(true);
  }
  set_fill_group(group, *temp);
}
