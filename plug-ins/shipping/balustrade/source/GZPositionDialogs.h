// The position dialogs of a railing: the list of its posts (or wall
// attachments) with buttons to add after the current row, edit, delete and
// reset, and the small dialog that edits one entry's shift along the path.
// The list dialog works on its own copy of the list and writes it into the
// object when the user confirms.
#pragma once

#include "GZPositions.h"
#include "GZSettings.h"
#include "kx/kxlmdialog.h"
#include "ydfc/math/YDPolygon2D.h"

// Control numbers of the list dialogs.
inline constexpr int32_t kGZPosPreview = 5;
inline constexpr int32_t kGZPosList = 6;
inline constexpr int32_t kGZPosNew = 7;
inline constexpr int32_t kGZPosEdit = 8;
inline constexpr int32_t kGZPosDelete = 9;
inline constexpr int32_t kGZPosReset = 10;
// Control numbers of the edit dialogs.
inline constexpr int32_t kGZEditNumber = 5;
inline constexpr int32_t kGZEditMaximum = 7;
inline constexpr int32_t kGZEditMinimum = 9;
inline constexpr int32_t kGZEditShift = 11;
inline constexpr int32_t kGZEditLower = 13;
inline constexpr int32_t kGZEditAlignLabel = 14;
inline constexpr int32_t kGZEditAlign = 15;
// The symbol the list dialogs' preview shows.
inline constexpr const char* kGZPreviewSymbol = "dummy_sym_KX_xyz_xyz_kop";

// The undo step a dialog preview builds in, so that the document is left as
// it was: any step still open is ended first, the preview builds in a step
// of its own (mode 21), and that step is reverted and thrown away.
class gz_preview_undo {
 public:
  gz_preview_undo();
  // Ends the preview: `symbol` is what it built into the document.
  void end(KDObjectHandle symbol);

 private:
  bool fOwnEvent = false;
};

// What the post list and the wall-attachment list share: the dialog's own
// copy of the railing's list, its buttons, the preview and the writing back.
// `Positions` is the list type the railing stores.
template <class Positions>
class gz_position_list_dlg : public kx_lm_dlg {
 public:
  bool on_item_event(kx_dlg_event& event) override;
  bool on_ok(kx_dlg_event& event) override;

  int32_t m_selected = 0;
  int32_t m_current = -1;
  gelaender_zaun m_settings;
  KDObjectHandle m_object = nullptr;
  Positions m_positions;

  virtual void fill_list() = 0;
  virtual void edit_current() = 0;
  virtual void add_after_current() = 0;
  void update_buttons();
  void draw_preview();
  void delete_selected();

 protected:
  // `alerts`: the dialog's alert texts; `posts`: whether the preview marks
  // posts (else wall attachments).
  gz_position_list_dlg(int16_t alerts, bool posts) : m_alerts(alerts), m_posts(posts) {}
  // Runs the dialog of `def` on the railing `object`; true when confirmed.
  bool run_on(const kx_dlg_def& def, const gelaender_zaun& settings, KDObjectHandle object);
  // The list as the railing holds it now.
  void read_positions();

 private:
  int16_t m_alerts;
  bool m_posts;
};

class Position_Pfosten_Dlg : public gz_position_list_dlg<tag_positionen_class> {
 public:
  Position_Pfosten_Dlg();
  static bool edit_positions(const gelaender_zaun& settings, KDObjectHandle object);

  bool on_setup() override;
  void fill_list() override;
  void edit_current() override;
  void add_after_current() override;
};

class Pfosten_Pos_Neu_Bear : public kx_lm_dlg {
 public:
  static bool edit_position(int32_t number, position_pfosten& record, const double& base,
                            const YDFC::Math::YDPolygon2D& path, bool isNew);

  bool on_setup() override;
  bool on_item_event(kx_dlg_event& event) override;
  bool on_ok(kx_dlg_event& event) override;

  int32_t m_number = 0;
  double m_base = 0;           // mm
  double m_initial_shift = 0;  // metres
  double m_maximum = 0, m_minimum = 0;  // mm
  position_pfosten m_record;
  bool m_at_corner = false;
  bool m_new = false;
  YDFC::Math::YDPolygon2D m_path;
  // The text a field is filled with.
  TXString m_text;

  void fill(bool withShift);
  void read_fields();
};

class Position_Wandbef_Dlg : public gz_position_list_dlg<tag_positionen_wandbef_class> {
 public:
  Position_Wandbef_Dlg();
  static bool edit_positions(const gelaender_zaun& settings, KDObjectHandle object);

  bool on_setup() override;
  void fill_list() override;
  void edit_current() override;
  void add_after_current() override;
};

class Wandbef_Pos_Neu_Bear : public kx_lm_dlg {
 public:
  static bool edit_position(int32_t number, double& shift, double maximum, double minimum, bool isNew);

  bool on_setup() override;
  bool on_ok(kx_dlg_event& event) override;

  int32_t m_number = 0;
  double m_shift = 0;                   // metres
  double m_maximum = 0, m_minimum = 0;  // mm
  bool m_new = false;
};

// The path length of a railing's path, as the wall-attachment dialogs
// measure it: the path's polygon object of exactly two vertices by the
// distance of its vertices 1 and 2, any other by the length along the path
// read from it.
double gz_wall_path_length(KDObjectHandle polygon, const YDFC::Math::YDPolygon2D& path);
