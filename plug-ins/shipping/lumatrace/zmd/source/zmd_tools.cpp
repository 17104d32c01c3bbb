// Tool lists, pointer arrays, sorting and searching, CRC-64, the failed-check
// hook and small system utilities.
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "tessera/BaseTime.h"
#include "tessera/DebugStop.h"
#include "tessera/FilePath.h"
#include "tessera/Tools.h"

namespace Tessera {

// ---------------------------------------------------------------------------
// Failed checks

namespace {
// Gathers low-level helpers that are largely independent of one another. The sorter works on raw
// memory and leaves ordering to Compare; the pointer array reuses it for its own Sort and Search.
// Lists are chained between two built-in end nodes, so linking needs no special case for an empty
// list. The CRC runs byte by byte over a table built once, and the system helpers turn Linux
// queries into the library's own values. The debug stop raises a trap only when switched on, not
// suppressed and under a debugger.
std::atomic<int32_t> g_debugSwitch{0};
std::atomic<bool> g_debugSuppressed{false};

bool DebuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The number starts after the ten characters of the label, and atoi skips the whitespace
    // before it. A nonzero id means a tracer is attached; if the file cannot be opened the answer
    // is false.
    if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
  }
  return false;
}
}  // namespace

void DebugStop(int32_t, const char*) {
  // SIGTRAP ends a process that has no debugger or handler, hence the attachment test. It comes
  // last because it reads a file, while the two flags are cheap.
  if (g_debugSwitch.load() != 0 && !g_debugSuppressed.load() && DebuggerAttached()) std::raise(SIGTRAP);
}

void SetDebugStopSwitch(int32_t on) { g_debugSwitch = on; }
void SetDebugStopSuppressed(bool suppressed) { g_debugSuppressed = suppressed; }

// ---------------------------------------------------------------------------
// Sorting and searching of raw element arrays

namespace {

// The offset is computed in 64 bits: index 300,000,000 with 8-byte elements already exceeds a
// 32-bit int.
uint8_t* Elem(void* data, int32_t i, int32_t size) { return static_cast<uint8_t*>(data) + int64_t(i) * size; }

void Exchange(uint8_t* a, uint8_t* b, int32_t size) {
  // Sizes divisible by four are swapped a word at a time, others byte by byte. Using memcpy keeps
  // the word path valid for unaligned elements.
  if (size % 4 == 0) {
    for (int32_t i = 0; i < size; i += 4) {
      uint32_t x, y;
      std::memcpy(&x, a + i, 4);
      std::memcpy(&y, b + i, 4);
      std::memcpy(a + i, &y, 4);
      std::memcpy(b + i, &x, 4);
    }
  } else {
    for (int32_t i = 0; i < size; ++i) {
      uint8_t t = a[i];
      a[i] = b[i];
      b[i] = t;
    }
  }
}

}  // namespace

// Heapsort in place: no extra memory, but equal elements may change their relative order.
void GeSortAndSearch::Sort(void* data, int32_t count, int32_t size) {
  if (!data || count < 2 || size <= 0) return;
  // Positions are 1-based: element p lives at index p - 1.
  auto at = [&](int32_t p) { return Elem(data, p - 1, size); };
  // Sinks element i within positions 1 to ir, swapping it with its larger child until neither
  // child is larger. Both subtrees must already be heaps.
  auto sift = [&](int32_t i, int32_t ir) {
    int32_t j = 2 * i;
    while (j <= ir) {
      if (j < ir && Compare(at(j), at(j + 1)) < 0) ++j;
      if (Compare(at(i), at(j)) >= 0) break;
      Exchange(at(i), at(j), size);
      i = j;
      j = 2 * j;
    }
  };
  // Starts at the last position that has a child. For five elements that is 2, with children 4 and
  // 5.
  for (int32_t l = count / 2; l >= 1; --l) sift(l, count);
  for (int32_t ir = count; ir >= 2; --ir) {
    // The largest remaining element sits at position 1 and moves to its final place at the end;
    // the heap then shrinks by one.
    Exchange(at(1), at(ir), size);
    sift(1, ir - 1);
  }
}

// Needs data in ascending order under the same Compare. A hit returns the element and leaves index
// at -1; a miss returns null and sets index to the insertion position, except for empty or invalid
// input, where it stays -1.
void* GeSortAndSearch::FindOrGetInsertIndex(const void* key, void* data, int32_t count, int32_t size,
                                            int32_t* index) {
  if (index) *index = -1;
  if (!key || !data || count <= 0 || size <= 0) return nullptr;
  int32_t c = Compare(key, Elem(data, 0, size));
  if (c == 0) return Elem(data, 0, size);
  // Keys below the first element are settled here, so the bisection can start at index 1.
  if (c < 0) {
    if (index) *index = 0;
    return nullptr;
  }
  int32_t lo = 1, hi = count - 1, mid = 0;
  while (lo <= hi) {
    mid = (lo + hi) >> 1;
    c = Compare(key, Elem(data, mid, size));
    // With duplicates, the search steps back to the first equal element.
    if (c == 0) {
      while (mid > 0 && Compare(key, Elem(data, mid - 1, size)) == 0) --mid;
      return Elem(data, mid, size);
    }
    if (c < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  // The last probe and its comparison decide the position. In 10, 20, 30 the key 25 probes index
  // 1, then 2, and ends below 30, so the result is 2.
  if (index) {
    if (count == 1)
      *index = 1;
    else
      *index = c > 0 ? mid + 1 : mid;
  }
  return nullptr;
}

void* GeSortAndSearch::Find(const void* key, void* data, int32_t count, int32_t size) {
  return FindOrGetInsertIndex(key, data, count, size, nullptr);
}

// ---------------------------------------------------------------------------
// Tool lists

void GeToolNode2D::Remove() {
  // A node missing either neighbour counts as unlinked, which makes a second Remove do nothing and
  // protects the list's end nodes.
  if (!next_ || !prev_) return;
  next_->prev_ = prev_;
  prev_->next_ = next_;
  next_ = prev_ = nullptr;
}

// The node must not be in a list already, since its own links are overwritten without detaching
// it. The member needs a predecessor, which the head node provides even for the first entry.
void GeToolNode2D::InsertBefore(GeToolNode2D* member) {
  prev_ = member->prev_;
  next_ = member;
  member->prev_->next_ = this;
  member->prev_ = this;
}

void GeToolNode2D::InsertAfter(GeToolNode2D* member) {
  next_ = member->next_;
  prev_ = member;
  member->next_->prev_ = this;
  member->next_ = this;
}

GeToolList2D::GeToolList2D() { Reset(); }

GeToolList2D::~GeToolList2D() {
  FlushAll();
  head_.next_ = head_.prev_ = nullptr;
  tail_.next_ = tail_.prev_ = nullptr;
}

void GeToolList2D::Reset() {
  head_.prev_ = nullptr;
  head_.next_ = &tail_;
  tail_.prev_ = &head_;
  tail_.next_ = nullptr;
}

void GeToolList2D::InsertFirst(GeToolNode2D* node) { node->InsertAfter(&head_); }
void GeToolList2D::InsertLast(GeToolNode2D* node) { node->InsertBefore(&tail_); }

int32_t GeToolList2D::GetCount() const {
  int32_t n = 0;
  for (GeToolNode2D* p = GetFirst(); p; p = Next(p)) ++n;
  return n;
}

GeToolNode2D* GeToolList2D::GetIndex(int32_t n) const {
  if (n < 0) return nullptr;
  for (GeToolNode2D* p = GetFirst(); p; p = Next(p), --n)
    if (n == 0) return p;
  return nullptr;
}

// The list owns its nodes here and deletes them, so the successor is fetched before the node goes
// away. RemoveAll unlinks them without deleting, leaving ownership to the caller.
void GeToolList2D::FlushAll() {
  GeToolNode2D* p = GetFirst();
  while (p) {
    GeToolNode2D* next = Next(p);
    p->Remove();
    delete p;
    p = next;
  }
  Reset();
}

void GeToolList2D::RemoveAll() {
  GeToolNode2D* p = GetFirst();
  while (p) {
    GeToolNode2D* next = Next(p);
    p->Remove();
    p = next;
  }
  Reset();
}

// ---------------------------------------------------------------------------
// Pointer arrays

bool GeToolDynArray::Grow() {
  // Capacity starts at initial_, then grows by increment_, or doubles if that is 0: 16, 32, 64.
  // The 64-bit arithmetic lets a result beyond the int32 range be refused instead of wrapping.
  int64_t cap = capacity_ == 0 ? initial_ : (increment_ ? int64_t(capacity_) + increment_ : int64_t(capacity_) * 2);
  if (cap <= 0 || cap > 0x7FFFFFFF) return false;
  auto* n = static_cast<void**>(AllocMemClear(cap * int64_t(sizeof(void*))));
  // The old block is still untouched at this point, so a failed allocation leaves the array as it
  // was.
  if (!n) return false;
  if (items_ && count_ > 0) std::memcpy(n, items_, sizeof(void*) * size_t(count_));
  if (items_) FreeMem(items_);
  items_ = n;
  capacity_ = static_cast<int32_t>(cap);
  return true;
}

bool GeToolDynArray::Append(void* e) {
  if (count_ >= capacity_ && !Grow()) return false;
  items_[count_++] = e;
  return true;
}

bool GeToolDynArray::InsertAt(void* e, int32_t index) {
  // Out-of-range positions are clamped: -5 inserts at the front, anything past the end appends.
  if (index < 0) index = 0;
  if (index > count_) index = count_;
  if (count_ >= capacity_ && !Grow()) return false;
  std::memmove(items_ + index + 1, items_ + index, sizeof(void*) * size_t(count_ - index));
  items_[index] = e;
  ++count_;
  return true;
}

bool GeToolDynArray::RemoveAt(int32_t index) {
  if (index < 0 || index >= count_) return false;
  // Closes the gap and clears the vacated last slot. The object pointed to is not freed.
  std::memmove(items_ + index, items_ + index + 1, sizeof(void*) * size_t(count_ - index - 1));
  items_[--count_] = nullptr;
  return true;
}

bool GeToolDynArray::RemoveElement(void* e) {
  int32_t i = Find(e);
  return i >= 0 && RemoveAt(i);
}

int32_t GeToolDynArray::Find(void* e) const {
  for (int32_t i = 0; i < count_; ++i)
    if (items_[i] == e) return i;
  return -1;
}

void GeToolDynArray::Swap(int32_t a, int32_t b) {
  if (a < 0 || b < 0 || a >= count_ || b >= count_ || a == b) return;
  void* t = items_[a];
  items_[a] = items_[b];
  items_[b] = t;
}

void GeToolDynArray::Move(int32_t from, int32_t to) {
  // The target names a gap counted before removal. Moving index 1 to 3 in a, b, c, d gives a, c,
  // b, d, because taking b out shifts the later entries down by one.
  int32_t target = from < to ? to - 1 : to;
  if (from < 0 || from >= count_ || target < 0 || target >= count_ || from == target) return;
  void* e = items_[from];
  RemoveAt(from);
  InsertAt(e, target);
}

void* GeToolDynArray::Pop() {
  if (count_ == 0) return nullptr;
  void* e = items_[count_ - 1];
  if (!e) return nullptr;
  items_[--count_] = nullptr;
  return e;
}

void GeToolDynArray::FreeArray() {
  if (items_) FreeMem(items_);
  count_ = capacity_ = 0;
}

// Copies the pointers, not the objects behind them, along with the growth settings. If an append
// fails, dest keeps the entries copied so far.
bool GeToolDynArray::CopyTo(GeToolDynArray* dest) const {
  if (!dest) return false;
  dest->FreeArray();
  dest->initial_ = initial_;
  dest->increment_ = increment_;
  for (int32_t i = 0; i < count_; ++i)
    if (!dest->Append(items_[i])) return false;
  return true;
}

void GeToolDynArray::Sort(ToolCompareFunc compare) {
  GeToolDynArraySort sorter(compare);
  sorter.Sort(items_, count_, sizeof(void*));
}

// Requires an array sorted with the same compare function. The result is the address of the slot,
// which goes stale once the array grows.
void** GeToolDynArray::Search(const void* key, ToolCompareFunc compare) {
  GeToolDynArraySort sorter(compare);
  return static_cast<void**>(sorter.Find(key, items_, count_, sizeof(void*)));
}

// ---------------------------------------------------------------------------
// CRC-64

namespace {
struct Crc64Table {
  uint64_t t[256];
  Crc64Table() {
    const uint64_t poly = 0x42F0E1EBA9EA3693ull;
    for (int i = 0; i < 256; ++i) {
      uint64_t r = uint64_t(i) << 56;
      // Pushes one byte through eight shift steps, highest bit first. Entry 0 stays 0, and entry 1
      // reaches the top bit only on the last step, so it equals the polynomial.
      for (int b = 0; b < 8; ++b) r = (r & 0x8000000000000000ull) ? (r << 1) ^ poly : r << 1;
      t[i] = r;
    }
  }
};
const Crc64Table g_crcTable;
}  // namespace

uint64_t Crc64::UpdateByte(uint8_t byte) {
  // The register's top byte, combined with the input byte, picks the table entry. State stays in
  // reg_, so data fed in several pieces gives the same result as in one.
  reg_ = (reg_ << 8) ^ g_crcTable.t[((reg_ >> 56) ^ byte) & 0xFF];
  return reg_;
}

void Crc64::Update(const void* bytes, int64_t length) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  for (int64_t i = 0; i < length; ++i) UpdateByte(p[i]);
}

// ---------------------------------------------------------------------------
// System utilities

void TimeStamp::SetToNow() {
  DateTime now;
  DateTime::GetLocalNow(&now);
  year = uint16_t(now.year);
  month = uint16_t(now.month);
  day = uint16_t(now.day);
  hour = uint16_t(now.hour);
  minute = uint16_t(now.minute);
  second = uint16_t(now.second);
}

// Takes the larger of the low 32 mask bits set and the reported count, held within 1 to 256. Mask
// 0xF with count 8 gives 8; an empty mask with count -1 gives 1.
int32_t ProcessorCountFrom(uint64_t activeMask, int32_t activeCount) {
  int32_t n = __builtin_popcount(static_cast<uint32_t>(activeMask & 0xFFFFFFFFu));
  if (n < 1) n = 1;
  if (activeCount > n) n = activeCount;
  return n > 256 ? 256 : n;
}

int32_t GetProcessorCount() {
  uint64_t mask = 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  // If the affinity query fails the mask stays 0 and the online count decides.
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    for (int i = 0; i < 64; ++i)
      if (CPU_ISSET(i, &set)) mask |= uint64_t(1) << i;
  }
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  return ProcessorCountFrom(mask, online > 0 ? static_cast<int32_t>(online) : -1);
}

String GetLibraryVersionText() {
  // The pieces join to 20.004.
  String s = String::FromInt32(20);
  s.Append(String("."));
  s.Append(String::FromInt32(0));
  s.Append(String::FromInt32(0));
  s.Append(String::FromInt32(4));
  return s;
}

String GetLibraryName() { return String::Concat(String("Tessera "), GetLibraryVersionText()); }

// Kinds 0, 1 and 2 select birth, write and access time. On false, seconds is not written.
bool FileTimeOfKind(int32_t kind, bool keepsBirthTime, int64_t birth, int64_t written,
                    int64_t accessed, int64_t* seconds) {
  switch (kind) {
    case 0:
      if (!keepsBirthTime) return false;
      *seconds = birth;
      return true;
    case 1:
      *seconds = written;
      return true;
    case 2:
      *seconds = accessed;
      return true;
    default:
      return false;
  }
}

bool GetFileTime(const FilePath& path, int32_t kind, TimeStamp* out) {
  if (path.GetMemoryDescriptor()) return false;
  String text = path.GetText();
  // A bare drive such as C: gets a trailing backslash before conversion.
  if (text.GetLength() == 2 && text.GetAt(1) == u':') text.InsertChar(2, u'\\');
  char* sys = FilePath(text).ToSystemPath();
  if (!sys) return false;
  struct statx st {};
  int rc = ::statx(AT_FDCWD, sys, 0, STATX_BASIC_STATS | STATX_BTIME, &st);
  // Released before the result is tested, so the error return does not leak the path.
  FreeMem(sys);
  if (rc != 0) return false;
  int64_t seconds = 0;
  // The returned mask tells whether the file system supplied a birth time; without it kind 0 fails
  // instead of reporting a meaningless value.
  if (!FileTimeOfKind(kind, (st.stx_mask & STATX_BTIME) != 0, st.stx_btime.tv_sec,
                      st.stx_mtime.tv_sec, st.stx_atime.tv_sec, &seconds))
    return false;
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // Zero seconds counts as no time at all and clears the output, whereas the earlier failures
  // leave it untouched.
  if (t == 0 || !localtime_r(&t, &tm)) {
    *out = TimeStamp{};
    return false;
  }
  // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  out->year = uint16_t(tm.tm_year + 1900);
  out->month = uint16_t(tm.tm_mon + 1);
  out->day = uint16_t(tm.tm_mday);
  out->hour = uint16_t(tm.tm_hour);
  out->minute = uint16_t(tm.tm_min);
  out->second = uint16_t(tm.tm_sec);
  return true;
}

}  // namespace Tessera
