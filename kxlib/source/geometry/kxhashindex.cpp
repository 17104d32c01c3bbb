// The string hash index of the KX lists.
#include "kx/kxarray.h"

#include <new>

bool kx_hash_chain_node::append(int32_t item) {
  kx_hash_chain_node* node = this;
  while (true) {
    if (item < 0 || node->m_item == item) return true;
    if (!node->m_next) break;
    node = node->m_next.get();
  }
  node->m_next.reset(new (std::nothrow) kx_hash_chain_node);
  if (!node->m_next) return false;
  node->m_next->m_item = item;
  return true;
}

void kx_hash_chain_node::free_chain() {
  if (!m_next) return;
  m_next->free_chain();
  m_next.reset();
}

void kx_string_hash_index::clear() {
  for (auto& bucket : m_buckets)
    if (bucket) bucket->free_chain();
  m_buckets.clear();
  m_built = 0;
}

void kx_string_hash_index::resize(int32_t n) {
  if (n > 0) {
    clear();
    m_buckets.resize(size_t(n));
  }
  m_built = 0;
}

int32_t kx_string_hash_index::bucket_of(const TXString& text) const {
  int32_t count = bucket_count();
  if (count <= 0) return 0;
  // Signed 32-bit arithmetic that wraps, done in unsigned to stay defined.
  uint32_t h = uint32_t(text.GetLength());
  for (size_t i = 0; i < text.GetLength(); ++i) {
    uint32_t u = text.GetAt(i);
    uint32_t s = u * u;
    int32_t t = int32_t(43u * s);
    if (t < 0) t = int32_t(uint32_t(-43) * s);
    if (t > 10000019) t %= 10000019;
    h += uint32_t(i + 1) * uint32_t(t);
  }
  int64_t value = int32_t(h);
  if (value < 0) value = -value;
  return int32_t(value % count);
}

// A negative item number is refused: no item stands under it, and an owner
// adding one learns that its index is incomplete. The chain's own append
// answers true for it instead (a negative number counts as already there),
// which is the chain's answer, not the index's.
bool kx_string_hash_index::add_at(int32_t bucket, int32_t item) {
  if (bucket < 0 || bucket >= bucket_count() || item < 0) return false;
  auto& head = m_buckets[size_t(bucket)];
  if (!head) {
    head.reset(new (std::nothrow) kx_hash_chain_node);
    if (!head) return false;
    head->m_item = item;
    return true;
  }
  return head->append(item);
}

const kx_hash_chain_node* kx_string_hash_index::chain(int32_t bucket) const {
  if (bucket < 0 || bucket >= bucket_count()) return nullptr;
  return m_buckets[size_t(bucket)].get();
}
