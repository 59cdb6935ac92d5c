#include "SCompHuffman.h"

#include <cstring>

#include "SCompHuffTables.h"
#include "SErr.h"

namespace {

const uint32_t SYM_END = 256;
const uint32_t SYM_ESCAPE = 257;
const uint32_t SYM_COUNT = 258;
// Every leaf pairs with one inner node, except the root.
const uint32_t MAX_NODES = 2 * SYM_COUNT - 1;
const uint32_t CACHE_BITS = 7;
const uint32_t CACHE_SIZE = 1u << CACHE_BITS;

struct HUFFNODE {
  HUFFNODE* m_prev;  // weight list, ascending
  HUFFNODE* m_next;
  HUFFNODE* m_parent;
  HUFFNODE* m_child;  // first child, null for a leaf; the second child is m_child->m_next
  uint32_t m_value;   // symbol of a leaf
  uint32_t m_weight;
};

// Decoding cache entry for one value of the next 7 input bits.
struct HUFFCACHE {
  uint32_t m_generation;  // 0: never made
  uint32_t m_length;      // code length; above 7 the walk goes on from m_node
  uint32_t m_symbol;
  HUFFNODE* m_node;  // node reached after 7 bits
};

// The coding tree of one encode or decode call.
class CHuffTree {
public:
  explicit CHuffTree(uint32_t type);

  HUFFNODE* Root() const { return m_last; }
  HUFFNODE* Leaf(uint32_t symbol) const { return m_leaf[symbol]; }
  bool Adaptive() const { return m_adaptive; }
  uint32_t Generation() const { return m_generation; }

  // Raises the weights from the symbol's leaf to the root, keeping the list ordered.
  void Strengthen(uint32_t symbol);
  // Splits the lightest leaf to take in a new symbol, then strengthens it once.
  void Add(uint32_t symbol);

private:
  HUFFNODE* NewNode(uint32_t value, uint32_t weight);
  void InsertBefore(HUFFNODE* pos, HUFFNODE* node);  // pos null: at the end
  void PushFront(HUFFNODE* node);
  void Unlink(HUFFNODE* node);
  void Exchange(HUFFNODE* a, HUFFNODE* b);

  HUFFNODE m_pool[MAX_NODES];
  uint32_t m_used = 0;
  HUFFNODE* m_first = nullptr;
  HUFFNODE* m_last = nullptr;
  HUFFNODE* m_leaf[SYM_COUNT] = {};
  uint32_t m_generation = 1;
  bool m_adaptive;
};

CHuffTree::CHuffTree(uint32_t type) : m_adaptive(type == 0) {
  const uint8_t* weights = g_huffWeights[type];
  uint32_t largest = 0;
  for (uint32_t value = 0; value < 256; ++value) {
    if (!weights[value]) continue;
    HUFFNODE* leaf = NewNode(value, weights[value]);
    m_leaf[value] = leaf;
    if (weights[value] >= largest) {
      InsertBefore(nullptr, leaf);
      largest = weights[value];
    } else {
      HUFFNODE* pos = m_first;
      while (pos->m_weight < leaf->m_weight) pos = pos->m_next;
      InsertBefore(pos, leaf);
    }
  }
  // 256 goes in first and 257 in front of it: the list starts 257, 256.
  for (uint32_t symbol = SYM_END; symbol <= SYM_ESCAPE; ++symbol) {
    m_leaf[symbol] = NewNode(symbol, 1);
    PushFront(m_leaf[symbol]);
  }
  if (largest < 1) largest = 1;

  for (HUFFNODE* q = m_first; q->m_next; q = q->m_next->m_next) {
    HUFFNODE* r = q->m_next;
    HUFFNODE* parent = NewNode(0, q->m_weight + r->m_weight);
    parent->m_child = q;
    q->m_parent = parent;
    r->m_parent = parent;
    if (parent->m_weight >= largest) {
      InsertBefore(nullptr, parent);
      largest = parent->m_weight;
    } else {
      HUFFNODE* pos = r->m_next;
      while (pos && pos->m_weight < parent->m_weight) pos = pos->m_next;
      InsertBefore(pos, parent);
    }
  }
  m_generation = 1;
}

HUFFNODE* CHuffTree::NewNode(uint32_t value, uint32_t weight) {
  BRASK_ASSERT(m_used < MAX_NODES);
  HUFFNODE* node = &m_pool[m_used++];
  *node = HUFFNODE{nullptr, nullptr, nullptr, nullptr, value, weight};
  return node;
}

void CHuffTree::InsertBefore(HUFFNODE* pos, HUFFNODE* node) {
  node->m_next = pos;
  node->m_prev = pos ? pos->m_prev : m_last;
  if (node->m_prev)
    node->m_prev->m_next = node;
  else
    m_first = node;
  if (pos)
    pos->m_prev = node;
  else
    m_last = node;
}

void CHuffTree::PushFront(HUFFNODE* node) { InsertBefore(m_first, node); }

void CHuffTree::Unlink(HUFFNODE* node) {
  if (node->m_prev)
    node->m_prev->m_next = node->m_next;
  else
    m_first = node->m_next;
  if (node->m_next)
    node->m_next->m_prev = node->m_prev;
  else
    m_last = node->m_prev;
  node->m_prev = node->m_next = nullptr;
}

// a stands before b. Both keep their subtrees; they trade list places and parents.
void CHuffTree::Exchange(HUFFNODE* a, HUFFNODE* b) {
  if (a->m_next == b) {
    Unlink(a);
    InsertBefore(b->m_next, a);
  } else {
    HUFFNODE* afterA = a->m_next;
    Unlink(a);
    InsertBefore(b->m_next, a);
    Unlink(b);
    InsertBefore(afterA, b);
  }
  HUFFNODE* pa = a->m_parent;
  HUFFNODE* pb = b->m_parent;
  bool aFirst = pa && pa->m_child == a;
  bool bFirst = pb && pb->m_child == b;
  if (aFirst) pa->m_child = b;
  if (bFirst) pb->m_child = a;
  a->m_parent = pb;
  b->m_parent = pa;
}

void CHuffTree::Strengthen(uint32_t symbol) {
  for (HUFFNODE* node = m_leaf[symbol]; node; node = node->m_parent) {
    ++node->m_weight;
    // The last node of the old weight: all nodes after it are at least the new weight.
    HUFFNODE* last = nullptr;
    for (HUFFNODE* n = node->m_next; n && n->m_weight < node->m_weight; n = n->m_next) last = n;
    if (last) {
      Exchange(node, last);
      ++m_generation;
    }
  }
}

void CHuffTree::Add(uint32_t symbol) {
  HUFFNODE* old = m_first;  // the lightest node, always a leaf
  HUFFNODE* copy = NewNode(old->m_value, old->m_weight);
  HUFFNODE* added = NewNode(symbol, 0);
  PushFront(copy);
  PushFront(added);
  old->m_child = added;
  added->m_parent = old;
  copy->m_parent = old;
  m_leaf[copy->m_value] = copy;
  m_leaf[symbol] = added;
  // The old leaf's code now leads to an inner node: cached decodings of it must go,
  // even when the strengthening below exchanges no nodes.
  ++m_generation;
  Strengthen(symbol);
}

// Output bits, least significant first; bytes beyond the capacity are dropped.
class CBitWriter {
public:
  CBitWriter(uint8_t* out, uint32_t capacity) : m_out(out), m_capacity(capacity) {}

  void Put(uint32_t value, uint32_t bits) {
    for (uint32_t i = 0; i < bits; ++i) PutBit((value >> i) & 1);
  }
  void PutBit(uint32_t bit) {
    m_buffer |= bit << m_count;
    if (++m_count == 8) Emit();
  }
  void Flush() {
    if (m_count) Emit();
  }
  bool Full() const { return m_dropped; }
  uint32_t Stored() const { return m_pos; }

private:
  void Emit() {
    if (m_pos < m_capacity)
      m_out[m_pos++] = static_cast<uint8_t>(m_buffer);
    else
      m_dropped = true;
    m_buffer = 0;
    m_count = 0;
  }

  uint8_t* m_out;
  uint32_t m_capacity;
  uint32_t m_pos = 0;
  uint32_t m_buffer = 0;
  uint32_t m_count = 0;
  bool m_dropped = false;
};

void PutCode(CBitWriter* writer, const CHuffTree& tree, uint32_t symbol) {
  // Collected leaf to root, written root first.
  uint8_t path[MAX_NODES];
  uint32_t depth = 0;
  for (HUFFNODE* node = tree.Leaf(symbol); node->m_parent; node = node->m_parent)
    path[depth++] = node->m_parent->m_child == node ? 0 : 1;
  while (depth) writer->PutBit(path[--depth]);
}

// Input bits, least significant first. Past the last input byte the buffer fills with
// zero bits; Overrun() tells when any of them was consumed.
class CBitReader {
public:
  CBitReader(const uint8_t* in, uint32_t size) : m_in(in), m_size(size), m_limit(uint64_t(size) * 8) {}

  uint32_t Peek(uint32_t bits) {
    if (m_count < bits) Fill();
    return static_cast<uint32_t>(m_buffer & ((uint64_t(1) << bits) - 1));
  }
  void Drop(uint32_t bits) {
    m_buffer >>= bits;
    m_count -= bits;
    m_consumed += bits;
  }
  uint32_t Take(uint32_t bits) {
    uint32_t value = Peek(bits);
    Drop(bits);
    return value;
  }
  bool Overrun() const { return m_consumed > m_limit; }

private:
  void Fill() {
    while (m_count <= 56) {
      uint64_t byte = m_pos < m_size ? m_in[m_pos] : 0;
      ++m_pos;
      m_buffer |= byte << m_count;
      m_count += 8;
    }
  }

  const uint8_t* m_in;
  uint32_t m_size;
  uint64_t m_pos = 0;
  uint64_t m_limit;
  uint64_t m_buffer = 0;
  uint32_t m_count = 0;
  uint64_t m_consumed = 0;
};

// The decoding state of one call: the tree and the cache that goes with it.
struct HUFFDECODER {
  explicit HUFFDECODER(uint32_t type) : m_tree(type) {}
  CHuffTree m_tree;
  HUFFCACHE m_cache[CACHE_SIZE] = {};
};

uint32_t DecodeSymbol(HUFFDECODER* dec, CBitReader* reader) {
  uint32_t generation = dec->m_tree.Generation();
  uint32_t index = reader->Peek(CACHE_BITS);
  HUFFCACHE& entry = dec->m_cache[index];
  HUFFNODE* node = dec->m_tree.Root();
  if (entry.m_generation == generation) {
    if (entry.m_length <= CACHE_BITS) {
      reader->Drop(entry.m_length);
      return entry.m_symbol;
    }
    reader->Drop(CACHE_BITS);
    for (node = entry.m_node; node->m_child;) node = reader->Take(1) ? node->m_child->m_next : node->m_child;
    return node->m_value;
  }

  uint32_t length = 0;
  HUFFNODE* atCacheDepth = nullptr;
  while (node->m_child) {
    node = reader->Take(1) ? node->m_child->m_next : node->m_child;
    if (++length == CACHE_BITS) atCacheDepth = node;
  }
  if (length > CACHE_BITS) {
    entry = HUFFCACHE{generation, length, 0, atCacheDepth};
  } else {
    // Every index whose low bits are this code decodes to the same symbol.
    for (uint32_t i = index & ((1u << length) - 1); i < CACHE_SIZE; i += 1u << length)
      dec->m_cache[i] = HUFFCACHE{generation, length, node->m_value, nullptr};
  }
  return node->m_value;
}

}  // namespace

uint32_t SCompHuffmanEncode(void* out, uint32_t capacity, const void* data, uint32_t length, uint32_t type) {
  BRASK_ASSERT(type < HUFF_TYPE_COUNT);
  const uint8_t* src = static_cast<const uint8_t*>(data);
  CHuffTree* tree = new CHuffTree(type);
  CBitWriter writer(static_cast<uint8_t*>(out), capacity);
  writer.Put(type, 8);
  // Once a byte is dropped the result is the capacity whatever follows.
  for (uint32_t i = 0; i < length && !writer.Full(); ++i) {
    uint32_t byte = src[i];
    if (tree->Leaf(byte)) {
      PutCode(&writer, *tree, byte);
      if (tree->Adaptive()) tree->Strengthen(byte);
    } else {
      PutCode(&writer, *tree, SYM_ESCAPE);
      writer.Put(byte, 8);
      tree->Add(byte);
      tree->Strengthen(byte);
    }
  }
  PutCode(&writer, *tree, SYM_END);
  writer.Flush();
  delete tree;
  return writer.Stored();
}

uint32_t SCompHuffmanDecode(void* out, uint32_t capacity, const void* in, uint32_t inbytes) {
  if (capacity == 0) return 0;
  uint8_t* dst = static_cast<uint8_t*>(out);
  CBitReader reader(static_cast<const uint8_t*>(in), inbytes);
  uint32_t type = reader.Take(8);
  if (reader.Overrun() || type >= HUFF_TYPE_COUNT) return 0;
  HUFFDECODER* dec = new HUFFDECODER(type);
  CHuffTree& tree = dec->m_tree;
  uint32_t written = 0;
  bool ok = false;
  for (;;) {
    uint32_t symbol = DecodeSymbol(dec, &reader);
    if (reader.Overrun()) break;
    if (symbol == SYM_END) {
      ok = true;
      break;
    }
    if (symbol == SYM_ESCAPE) {
      symbol = reader.Take(8);
      // A byte already in the tree is never escaped; adding it twice would corrupt the
      // tree and run the node pool out.
      if (reader.Overrun() || tree.Leaf(symbol)) break;
      tree.Add(symbol);
      if (!tree.Adaptive()) tree.Strengthen(symbol);
    }
    dst[written++] = static_cast<uint8_t>(symbol);
    if (tree.Adaptive()) tree.Strengthen(symbol);
    if (written == capacity) {
      ok = true;
      break;
    }
  }
  delete dec;
  return ok ? written : 0;
}
