// The KX library's list template: a growable contiguous list with eighteen
// virtual operations that derived lists override, an error value of its own
// (while it holds an error the list does not grow and does not sort), growth
// in fixed steps, a quicksort driven by the virtual compare, and an index
// from item names to positions.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "TXString.h"
#include "TXStringArray.h"
#include "kx/kxerror.h"

// One node of a chain of item numbers; owns the rest of its chain.
struct kx_hash_chain_node {
  int32_t m_item = -1;
  std::unique_ptr<kx_hash_chain_node> m_next;

  // True when the number is negative or already in the chain, or once it is
  // linked behind the last node.
  bool append(int32_t item);
  void free_chain();
};

// Item numbers by the hash of their names; the texts stay with the owner.
class kx_string_hash_index {
 public:
  kx_string_hash_index() = default;
  ~kx_string_hash_index() { clear(); }
  kx_string_hash_index(const kx_string_hash_index&) = delete;
  kx_string_hash_index& operator=(const kx_string_hash_index&) = delete;

  void clear();
  // n > 0: clear, then n empty buckets; always: not built.
  void resize(int32_t n);
  int32_t bucket_of(const TXString& text) const;
  bool add(const TXString& text, int32_t item) { return add_at(bucket_of(text), item); }
  bool add_at(int32_t bucket, int32_t item);
  bool is_built() const { return m_built != 0; }
  void set_built() { m_built = 1; }
  void clear_built() { m_built = 0; }
  int32_t bucket_count() const { return int32_t(m_buckets.size()); }
  // The first node of a bucket's chain, null when empty or out of range.
  const kx_hash_chain_node* chain(int32_t bucket) const;

 private:
  std::vector<std::unique_ptr<kx_hash_chain_node>> m_buckets;
  int32_t m_built = 0;
};

template <class T>
class kxarray {
 public:
  kxarray() {
    m_items.clear();
    m_error.clear();
    m_grow = 100;
  }
  kxarray(const kxarray&) = delete;
  kxarray& operator=(const kxarray&) = delete;

  // 0 to 17: the operations of every KX list, in their fixed order.
  virtual ~kxarray() {
    m_items.clear();
    m_error.reset_code();
  }
  // Slot 1, a spare operation: nothing.
  virtual void spare1() {}
  virtual int compare(const T* a, const T* b) { return 0; }
  virtual int spare3() { return 0; }
  virtual void spare4() {}
  virtual TXString& get_name(int index, TXString& name) {
    name.Clear();
    return name;
  }
  virtual void resize_items(int n) { m_items.resize(size_t(n)); }
  virtual void clear() { m_items.clear(); }
  virtual int size() const { return int(m_items.size()); }
  virtual void set_size(int n) {
    if (n < 0) return;
    if (ensure_capacity(n)) resize_items(n);
    m_name_index.clear_built();
  }
  virtual int capacity() const { return int(m_items.capacity()); }
  virtual void reserve(int n) {
    if (n > 0 && capacity() < n) m_items.reserve(size_t(n));
  }
  // The range is clamped to the list: entries past the end are never read.
  virtual bool remove_items(int index, int count) {
    if (count <= 0 || index < 0 || m_items.empty() || index >= size()) return true;
    m_name_index.clear_built();
    if (count > size() - index) count = size() - index;
    m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    return true;
  }
  virtual T* item_at(int index) {
    if (index < 0 || index >= size()) return nullptr;
    return &m_items[size_t(index)];
  }
  virtual void before_sort() {}
  virtual T* pivot_item() { return &m_pivot; }
  virtual void copy_item(const T* src, T* dst) {
    if (src && dst && src != dst) *dst = *src;
  }
  virtual void swap_items(int a, int b) {
    if (a < 0 || b < 0 || a == b || a >= size() || b >= size()) return;
    m_swap = m_items[size_t(a)];
    m_items[size_t(a)] = m_items[size_t(b)];
    m_items[size_t(b)] = m_swap;
  }

  const T* item_at(int index) const { return const_cast<kxarray*>(this)->item_at(index); }

  // Grows by the grow step (or to n when that is more); false while the list
  // error holds an error.
  bool ensure_capacity(int n) {
    bool failed = m_error.failed();
    int c = capacity();
    if (!failed && n > 0 && c < n) {
      c += int(m_grow);
      reserve(c < n ? n : c);
    }
    return !failed;
  }
  bool add_item(const T* item) {
    m_name_index.clear_built();
    if (!item) return false;
    int k = size();
    bool ok = ensure_capacity(k + 1);
    if (ok) {
      set_size(k + 1);
      m_items[size_t(k)] = *item;
    }
    return ok;
  }
  bool set_item(int index, const T* item) {
    if (!item || index < 0) return false;
    bool ok = ensure_capacity(index + 1);
    if (ok) {
      if (size() < index + 1) set_size(index + 1);
      m_items[size_t(index)] = *item;
    }
    return ok;
  }
  // Inserts before index: room for max(count, index) + 1, the count one
  // more, the items from index on one place up. An index past the end would
  // leave the item beyond the count, lost while true is answered; it is
  // stored at its index as set_item stores, the places between holding
  // default items.
  bool insert_item(int index, const T* item) {
    if (!item || index < 0) return false;
    if (index >= size()) return set_item(index, item);
    m_name_index.clear_built();
    bool ok = ensure_capacity(size() + 1);
    if (ok) m_items.insert(m_items.begin() + index, *item);
    return ok;
  }
  bool get_item(int index, T* out) const {
    if (index < 0 || index >= size() || !out) return false;
    *out = m_items[size_t(index)];
    return true;
  }
  void clear_and_reset() {
    clear();
    m_error.reset_code();
  }
  void reinit() {
    clear();
    m_error.reset_code();
    m_grow = 100;
  }
  void clear_all() {
    m_items.clear();
    m_name_index.clear();
  }
  void sort() {
    if (m_error.failed()) return;
    before_sort();
    quicksort(0, size() - 1);
  }
  void quicksort(int first, int last) {
    while (first < last) {
      T* pivot = pivot_item();
      int mid = (first + last) / 2;
      if (mid < first || mid > last) mid = first;
      T* p = item_at(mid);
      if (!p || !pivot) return;
      copy_item(p, pivot);
      int i = first, j = last;
      while (j >= i) {
        while (i < last && compare(item_at(i), pivot) < 0) ++i;
        while (first < j && compare(item_at(j), pivot) > 0) --j;
        if (j < i) break;
        swap_items(i, j);
        ++i;
        --j;
      }
      quicksort(first, j);
      first = i;
    }
  }
  bool is_less(const T* a, const T* b) { return compare(a, b) < 0; }

  bool build_name_index() {
    int n = size();
    if (n < 1) return false;
    int b = int(2.0 * double(n));
    if (b > 100049) b = 100049;
    if (b < 32) b = 31;
    m_name_index.resize(b);
    bool all = true;
    for (int i = 0; i < n; ++i) {
      get_name(i, m_name_scratch);
      if (!m_name_index.add(m_name_scratch, i)) all = false;
    }
    if (!all) return false;
    m_name_index.set_built();
    return true;
  }
  // The first item of that name: through the index when it is built (its
  // chains keep the items in list order), else by a search in order. An
  // empty name finds nothing.
  int find_by_name(const TXString& name) {
    if (name.IsEmpty()) return -1;
    if (!m_name_index.is_built()) {
      for (int i = 0; i < size(); ++i)
        if (get_name(i, m_name_scratch).Equal(name)) return i;
      return -1;
    }
    int k = m_name_index.bucket_of(name);
    if (k < 0 || k >= m_name_index.bucket_count()) return -1;
    for (const kx_hash_chain_node* node = m_name_index.chain(k); node; node = node->m_next.get()) {
      get_name(node->m_item, m_name_scratch);
      if (m_name_scratch.Equal(name)) return node->m_item;
    }
    return -1;
  }

  kxerror& list_error() { return m_error; }
  const kxerror& list_error() const { return m_error; }
  bool name_index_built() const { return m_name_index.is_built(); }
  void invalidate_name_index() { m_name_index.clear_built(); }
  uint32_t grow_step() const { return m_grow; }

 protected:
  std::vector<T> m_items;
  T m_pivot{};
  T m_swap{};
  uint32_t m_grow = 100;
  TXString m_text1;
  TXString m_text2;
  kxerror m_error;
  kx_string_hash_index m_name_index;
  TXString m_name_scratch;
};
