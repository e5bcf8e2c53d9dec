// Lists, arrays and maps with the interface the program's code is written
// against (POSITION iteration, GetSize/SetAtGrow, Lookup/SetAt).
#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

// ---------------------------------------------------------------------------
// Doubly linked list; POSITION is a node. Nodes come from blocks of several
// at a time, and a removed node's room is kept for the next one added; the
// blocks are released by RemoveAll and the destructor.
template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CList {
  struct Node {
    Node* next;
    Node* prev;
    TYPE data;
  };
  struct FreeSlot {
    FreeSlot* next;
  };
  // Room for either a live node or a free-list link. The empty constructor and destructor are
  // needed because TYPE may have its own; NewNode and FreeNode start and end the lifetime of
  // whichever member is in use.
  union Slot {
    Slot() {}
    ~Slot() {}
    Node node;
    FreeSlot free;
  };
  struct Block {
    Block* next;
    size_t reserved;  // keeps the slots after the header 16-byte aligned
    // The slots begin directly behind the header, in the same allocation that Grow makes.
    Slot* Slots() { return reinterpret_cast<Slot*>(this + 1); }
  };
  static_assert(alignof(Slot) <= alignof(Block), "slots follow their block header");
  static Node* N(POSITION p) { return reinterpret_cast<Node*>(p); }
  static POSITION P(Node* n) { return reinterpret_cast<POSITION>(n); }

 public:
  CList() = default;
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;
  ~CList() { RemoveAll(); }

  int GetCount() const { return m_count; }
  int GetSize() const { return m_count; }
  BOOL IsEmpty() const { return m_count == 0; }

  // The list must not be empty. The assert is the only check, and it disappears when NDEBUG is
  // defined.
  TYPE& GetHead() { assert(m_head); return m_head->data; }
  const TYPE& GetHead() const { assert(m_head); return m_head->data; }
  TYPE& GetTail() { assert(m_tail); return m_tail->data; }
  const TYPE& GetTail() const { assert(m_tail); return m_tail->data; }

  POSITION AddHead(ARG_TYPE v) {
    // The node is built before any link changes, so if copying the value throws, the list is still
    // as it was.
    Node* n = NewNode(m_head, nullptr, v);
    if (m_head) m_head->prev = n; else m_tail = n;
    m_head = n;
    ++m_count;
    return P(n);
  }
  POSITION AddTail(ARG_TYPE v) {
    Node* n = NewNode(nullptr, m_tail, v);
    if (m_tail) m_tail->next = n; else m_head = n;
    m_tail = n;
    ++m_count;
    return P(n);
  }
  // Counted, so that a list can add a copy of itself.
  void AddHead(const CList* other) {
    // Walks the other list backwards so that its order survives: adding 1,2 in front of A,B puts
    // in 2, then 1, and gives 1,2,A,B.
    POSITION p = other->GetTailPosition();
    for (int n = other->GetCount(); n > 0; --n) AddHead(other->GetPrev(p));
  }
  void AddTail(const CList* other) {
    POSITION p = other->GetHeadPosition();
    for (int n = other->GetCount(); n > 0; --n) AddTail(other->GetNext(p));
  }
  TYPE RemoveHead() {
    assert(m_head);
    Node* n = m_head;
    // The value is moved out first because Unlink destroys the node. When TYPE is a pointer, the
    // object it points to is left alone and is the caller's to deal with.
    TYPE v = std::move(n->data);
    Unlink(n);
    return v;
  }
  TYPE RemoveTail() {
    assert(m_tail);
    Node* n = m_tail;
    TYPE v = std::move(n->data);
    Unlink(n);
    return v;
  }
  void RemoveAll() {
    Node* n = m_head;
    while (n) {
      Node* next = n->next;
      // Only live nodes need their destructor run; free slots hold nothing but a link.
      n->~Node();
      n = next;
    }
    m_head = m_tail = nullptr;
    m_count = 0;
    // The free list points into the blocks, so it has to be dropped along with them. Setting
    // m_nSlots to 0 below makes the next block a small one again.
    m_free = nullptr;
    while (m_blocks) {
      Block* next = m_blocks->next;
      ::operator delete(m_blocks);
      m_blocks = next;
    }
    m_nSlots = 0;
  }

  POSITION GetHeadPosition() const { return P(m_head); }
  POSITION GetTailPosition() const { return P(m_tail); }
  TYPE& GetNext(POSITION& pos) {
    Node* n = N(pos);
    // pos moves on before the value is returned, so the caller may remove the element just
    // obtained and carry on. pos must not be null on entry; it becomes null after the last
    // element.
    pos = P(n->next);
    return n->data;
  }
  const TYPE& GetNext(POSITION& pos) const {
    Node* n = N(pos);
    pos = P(n->next);
    return n->data;
  }
  TYPE& GetPrev(POSITION& pos) {
    Node* n = N(pos);
    pos = P(n->prev);
    return n->data;
  }
  const TYPE& GetPrev(POSITION& pos) const {
    Node* n = N(pos);
    pos = P(n->prev);
    return n->data;
  }
  TYPE& GetAt(POSITION pos) { return N(pos)->data; }
  const TYPE& GetAt(POSITION pos) const { return N(pos)->data; }
  void SetAt(POSITION pos, ARG_TYPE v) { N(pos)->data = v; }
  // The position is invalid afterwards. Its slot is the first to be reused, so an old POSITION may
  // come to denote a newly added element.
  void RemoveAt(POSITION pos) { Unlink(N(pos)); }
  POSITION InsertBefore(POSITION pos, ARG_TYPE v) {
    // A null position means the head here, and the tail in InsertAfter.
    if (!pos) return AddHead(v);
    Node* at = N(pos);
    Node* n = NewNode(at, at->prev, v);
    // The old predecessor is linked to n while at->prev still names it; the next line overwrites
    // that.
    if (at->prev) at->prev->next = n; else m_head = n;
    at->prev = n;
    ++m_count;
    return P(n);
  }
  POSITION InsertAfter(POSITION pos, ARG_TYPE v) {
    if (!pos) return AddTail(v);
    Node* at = N(pos);
    Node* n = NewNode(at->next, at, v);
    if (at->next) at->next->prev = n; else m_tail = n;
    at->next = n;
    ++m_count;
    return P(n);
  }
  POSITION Find(ARG_TYPE v, POSITION after = nullptr) const {
    // The search starts behind "after", so passing the last match back in finds the next one.
    Node* n = after ? N(after)->next : m_head;
    for (; n; n = n->next)
      if (n->data == v) return P(n);
    return nullptr;
  }
  POSITION FindIndex(int index) const {
    // An index outside 0 to m_count - 1 gives null; otherwise the nodes are walked from the head,
    // so the cost grows with the index.
    if (index < 0 || index >= m_count) return nullptr;
    Node* n = m_head;
    while (index--) n = n->next;
    return P(n);
  }

  // Range-for support over the values, in list order.
  class iterator {
   public:
    explicit iterator(Node* n) : m_n(n) {}
    TYPE& operator*() const { return m_n->data; }
    // Reads the link from the current node, so the element being visited must not be removed
    // inside a range-for loop. Use GetNext and RemoveAt for that.
    iterator& operator++() { m_n = m_n->next; return *this; }
    bool operator!=(const iterator& o) const { return m_n != o.m_n; }
    bool operator==(const iterator& o) const { return m_n == o.m_n; }
   private:
    Node* m_n;
  };
  iterator begin() const { return iterator(m_head); }
  iterator end() const { return iterator(nullptr); }

 private:
  void Unlink(Node* n) {
    if (n->prev) n->prev->next = n->next; else m_head = n->next;
    if (n->next) n->next->prev = n->prev; else m_tail = n->prev;
    // Must come after the relinking, because FreeNode destroys the node and reuses its memory for
    // the free-list link.
    FreeNode(n);
    --m_count;
  }
  Node* NewNode(Node* next, Node* prev, ARG_TYPE v) {
    if (!m_free) Grow();
    FreeSlot* f = m_free;
    // The link is read before the node is built over the same bytes.
    m_free = f->next;
    f->~FreeSlot();
    try {
      return new (static_cast<void*>(f)) Node{next, prev, v};
    } catch (...) {
      // Copying the value threw, so the slot goes back on the free list and the exception goes on
      // to the caller.
      m_free = new (static_cast<void*>(f)) FreeSlot{m_free};
      throw;
    }
  }
  void FreeNode(Node* n) {
    n->~Node();
    m_free = new (static_cast<void*>(n)) FreeSlot{m_free};
  }
  // A new block of slots: as many as the list already has, 8 at least and
  // 512 at most, so a long list costs few allocations and a short one little room.
  void Grow() {
    // A list that only grows gets blocks of 8, 8, 16, 32 and so on up to 512, then 512 each time.
    const size_t nSlots = m_nSlots < 8 ? 8 : (m_nSlots > 512 ? 512 : m_nSlots);
    auto* b = static_cast<Block*>(::operator new(sizeof(Block) + nSlots * sizeof(Slot)));
    b->next = m_blocks;
    m_blocks = b;
    m_nSlots += nSlots;
    Slot* pSlots = b->Slots();
    // Runs from the last slot to the first, so that slot 0 ends up at the front of the free list
    // and new nodes are taken in address order.
    for (size_t i = nSlots; i-- > 0;) m_free = new (static_cast<void*>(pSlots + i)) FreeSlot{m_free};
  }
  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  int m_count = 0;
  FreeSlot* m_free = nullptr;
  Block* m_blocks = nullptr;
  // Slots in all blocks, in use or free; Grow sizes the next block by it.
  size_t m_nSlots = 0;
};

// Object collections are stored as a count and one object record per
// element. Loading appends to a list and replaces an array's contents; the
// container owns what it reads, so a record that refers back to an object
// read earlier is refused (CArchiveException::badIndex). Elements may be NULL.
class CObList : public CObject, public CList<CObject*, CObject*> {
 public:
  void Serialize(CArchive& ar) override;
};

class CPtrList : public CObject, public CList<void*, void*> {};

// Adds casts around the untyped list and stores nothing itself. The casts are static and
// unchecked, so only pointers convertible to TYPE may be put in. Values come back by copy, so an
// element is replaced with SetAt, not through GetHead or GetAt.
template <typename BASE, typename TYPE>
class CTypedPtrList : public BASE {
 public:
  TYPE GetHead() const { return static_cast<TYPE>(BASE::GetHead()); }
  TYPE GetTail() const { return static_cast<TYPE>(BASE::GetTail()); }
  TYPE GetNext(POSITION& p) const { return static_cast<TYPE>(BASE::GetNext(p)); }
  TYPE GetPrev(POSITION& p) const { return static_cast<TYPE>(BASE::GetPrev(p)); }
  TYPE GetAt(POSITION p) const { return static_cast<TYPE>(BASE::GetAt(p)); }
  TYPE RemoveHead() { return static_cast<TYPE>(BASE::RemoveHead()); }
  TYPE RemoveTail() { return static_cast<TYPE>(BASE::RemoveTail()); }
};

// ---------------------------------------------------------------------------
// Growable array.
template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CArray {
 public:
  CArray() = default;
  CArray(const CArray& o) : m_v(o.m_v) {}
  CArray& operator=(const CArray& o) { m_v = o.m_v; return *this; }

  int GetSize() const { return static_cast<int>(m_v.size()); }
  int GetCount() const { return static_cast<int>(m_v.size()); }
  BOOL IsEmpty() const { return m_v.empty(); }
  // Gives -1 for an empty array, so a loop running up to and including it does nothing.
  int GetUpperBound() const { return GetSize() - 1; }
  // A negative size counts as 0. Added elements are TYPE(), which is zero for numbers and null for
  // pointers.
  void SetSize(int n, int /*growBy*/ = -1) { m_v.resize(n > 0 ? static_cast<size_t>(n) : 0, TYPE()); }
  void FreeExtra() { m_v.shrink_to_fit(); }
  void RemoveAll() { m_v.clear(); }

  // Indexes are not checked here or in the accessors below; i must be from 0 to GetSize() - 1.
  TYPE GetAt(int i) const { return m_v[static_cast<size_t>(i)]; }
  void SetAt(int i, ARG_TYPE v) { m_v[static_cast<size_t>(i)] = v; }
  TYPE& ElementAt(int i) { return m_v[static_cast<size_t>(i)]; }
  const TYPE& ElementAt(int i) const { return m_v[static_cast<size_t>(i)]; }
  TYPE& operator[](int i) { return m_v[static_cast<size_t>(i)]; }
  const TYPE& operator[](int i) const { return m_v[static_cast<size_t>(i)]; }
  TYPE* GetData() { return m_v.data(); }
  const TYPE* GetData() const { return m_v.data(); }

  void SetAtGrow(int i, ARG_TYPE v) {
    // With 2 elements and i = 5 the array grows to 6, and elements 2 to 4 are TYPE().
    if (i >= GetSize()) m_v.resize(static_cast<size_t>(i) + 1, TYPE());
    m_v[static_cast<size_t>(i)] = v;
  }
  int Add(ARG_TYPE v) {
    m_v.push_back(v);
    return GetSize() - 1;
  }
  int Append(const CArray& o) {
    // The old size is the index at which the first appended element lands.
    int first = GetSize();
    m_v.insert(m_v.end(), o.m_v.begin(), o.m_v.end());
    return first;
  }
  void Copy(const CArray& o) { m_v = o.m_v; }
  void InsertAt(int i, ARG_TYPE v, int count = 1) {
    // An index past the end is padded up to first: 2 elements and i = 4 give size 4, then v is
    // inserted as element 4.
    if (i > GetSize()) m_v.resize(static_cast<size_t>(i), TYPE());
    m_v.insert(m_v.begin() + i, static_cast<size_t>(count), v);
  }
  void RemoveAt(int i, int count = 1) {
    if (i < 0 || i >= GetSize() || count <= 0) return;
    // Trims the count to what is left: size 5, i = 3 and count = 10 remove 2 elements. Comparing
    // with the remainder avoids adding i and count, which could overflow.
    if (count > GetSize() - i) count = GetSize() - i;
    m_v.erase(m_v.begin() + i, m_v.begin() + i + count);
  }

  auto begin() { return m_v.begin(); }
  auto end() { return m_v.end(); }
  auto begin() const { return m_v.begin(); }
  auto end() const { return m_v.end(); }
  std::vector<TYPE>& vec() { return m_v; }
  const std::vector<TYPE>& vec() const { return m_v; }

 private:
  std::vector<TYPE> m_v;
};

class CObArray : public CObject, public CArray<CObject*, CObject*> {
 public:
  void Serialize(CArchive& ar) override;
};
class CPtrArray : public CObject, public CArray<void*, void*> {};
class CUIntArray : public CObject, public CArray<UINT, UINT> {};
// Stored as a count and the bytes.
class CByteArray : public CObject, public CArray<BYTE, BYTE> {
 public:
  void Serialize(CArchive& ar) override;
};
class CWordArray : public CObject, public CArray<WORD, WORD> {};
class CDWordArray : public CObject, public CArray<DWORD, DWORD> {};
class CStringArray : public CObject, public CArray<CString, const CString&> {};

// Both accessors return a cast copy, and this operator[] hides those of the base, so elements are
// assigned with SetAt or ElementAt.
template <typename BASE, typename TYPE>
class CTypedPtrArray : public BASE {
 public:
  TYPE GetAt(int i) const { return static_cast<TYPE>(BASE::GetAt(i)); }
  TYPE operator[](int i) const { return static_cast<TYPE>(BASE::GetAt(i)); }
};

// ---------------------------------------------------------------------------
// Hash map. Iteration runs bucket by bucket, newest entry of a bucket first.
template <typename KEY>
inline UINT HashKey(const KEY& key) {
  if constexpr (std::is_integral_v<KEY> || std::is_enum_v<KEY>) {
    // Dropping the low 4 bits puts 16 neighbouring numbers in one bucket: keys 0 to 15 hash to 0,
    // and 35 hashes to 2. The cast to UINT comes first, so the upper half of a 64-bit key plays no
    // part.
    return static_cast<UINT>(static_cast<std::uintptr_t>(key)) >> 4;
  } else if constexpr (std::is_pointer_v<KEY>) {
    return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(key) >> 4);
  } else if constexpr (std::is_same_v<KEY, CString>) {
    UINT h = 0;
    // Each step is h * 33 plus the next unit, wrapping on overflow: "AB" gives 65, then 65 * 33 +
    // 66 = 2211, which is bucket 1 of 17.
    for (const char16_t* p = key.GetString(); *p; ++p) h = (h << 5) + h + *p;
    return h;
  } else {
    return static_cast<UINT>(std::hash<KEY>()(key));
  }
}

// Archive form of one map key or value (see CMap::Serialize).
template <typename T>
constexpr ULONGLONG MinStoredSize() {
  // A lower bound only, as the length of a string is not known until it is read. CMap::Serialize
  // uses it to judge a stored count.
  if constexpr (std::is_same_v<T, CString>) return 1;
  else return sizeof(T);
}
template <typename ARCHIVE, typename T>
void SerializeMapElement(ARCHIVE& ar, T& x) {
  if constexpr (std::is_same_v<T, CString>) {
    if (ar.IsStoring()) ar << x;
    else ar >> x;
  } else {
    // Pointers are refused because an address has no meaning once it is read back.
    static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>, "stored as raw bytes");
    if (ar.IsStoring()) ar.Write(&x, static_cast<UINT>(sizeof(T)));
    else ar.ReadExact(&x, static_cast<UINT>(sizeof(T)));
  }
}

template <typename KEY, typename ARG_KEY, typename VALUE, typename ARG_VALUE>
class CMap {
  struct Assoc {
    Assoc* next;
    KEY key;
    VALUE value;
  };

 public:
  // The buckets are set up at once, since Find and operator[] index them without checking.
  // m_buckets must have m_hashSize entries at all times.
  explicit CMap(int /*blockSize*/ = 10) { m_buckets.assign(m_hashSize, nullptr); }
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;
  ~CMap() { RemoveAll(); }

  int GetCount() const { return m_count; }
  int GetSize() const { return m_count; }
  BOOL IsEmpty() const { return m_count == 0; }
  UINT GetHashTableSize() const { return m_hashSize; }
  void InitHashTable(UINT size) {
    // Entries are discarded, not rehashed, so set the size before filling the map. The table does
    // not grow by itself; more entries just make longer chains.
    RemoveAll();
    m_hashSize = size ? size : 17;
    m_buckets.assign(m_hashSize, nullptr);
  }

  BOOL Lookup(ARG_KEY key, VALUE& out) const {
    if (const Assoc* a = Find(key)) {
      out = a->value;
      return TRUE;
    }
    return FALSE;
  }
  // The pointer stays good while other keys are added or removed, because each entry is a separate
  // allocation. It ends with its own entry, RemoveAll or InitHashTable.
  const VALUE* PLookup(ARG_KEY key) const {
    const Assoc* a = Find(key);
    return a ? &a->value : nullptr;
  }
  VALUE* PLookup(ARG_KEY key) {
    Assoc* a = Find(key);
    return a ? &a->value : nullptr;
  }
  VALUE& operator[](ARG_KEY key) {
    // A missing key is inserted with VALUE(), so a plain query should use Lookup or PLookup
    // instead. An existing entry keeps its place in the chain.
    if (Assoc* a = Find(key)) return a->value;
    UINT b = HashKey<KEY>(key) % m_hashSize;
    Assoc* a = new Assoc{m_buckets[b], key, VALUE()};
    m_buckets[b] = a;
    ++m_count;
    return a->value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
  BOOL RemoveKey(ARG_KEY key) {
    UINT b = HashKey<KEY>(key) % m_hashSize;
    // pp is the address of the link that leads to the entry, so the first entry of a bucket is
    // unlinked just like a later one.
    for (Assoc** pp = &m_buckets[b]; *pp; pp = &(*pp)->next) {
      if ((*pp)->key == key) {
        Assoc* a = *pp;
        *pp = a->next;
        delete a;
        --m_count;
        return TRUE;
      }
    }
    return FALSE;
  }
  void RemoveAll() {
    for (auto& head : m_buckets) {
      while (head) {
        Assoc* n = head->next;
        delete head;
        head = n;
      }
    }
    m_count = 0;
  }

  POSITION GetStartPosition() const {
    // The sentinel lets GetNextAssoc look up the first entry itself; an empty map gives null, so a
    // while (pos) loop is skipped.
    return m_count == 0 ? nullptr : BEFORE_START_POSITION;
  }
  void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
    const Assoc* a;
    if (pos == BEFORE_START_POSITION) {
      a = FirstFrom(0);
    } else {
      a = reinterpret_cast<const Assoc*>(pos);
    }
    if (!a) {
      pos = nullptr;
      return;
    }
    key = a->key;
    value = a->value;
    // The following entry is found before returning, so the caller may remove the one just
    // delivered, but not the one pos now names.
    const Assoc* next = a->next;
    // At the end of a chain the search goes on in the next bucket: integer key 35 is in bucket 2
    // of 17, so it starts at 3. Past the last bucket FirstFrom gives null and iteration ends.
    if (!next) next = FirstFrom(HashKey<KEY>(a->key) % m_hashSize + 1);
    pos = next ? reinterpret_cast<POSITION>(const_cast<Assoc*>(next)) : nullptr;
  }

  // Copies another map, preserving its iteration order.
  void CopyFrom(const CMap& other) {
    // Without this, copying a map to itself would empty it.
    if (&other == this) return;
    RemoveAll();
    InitHashTable(other.m_hashSize);
    std::vector<std::pair<KEY, VALUE>> items;
    POSITION p = other.GetStartPosition();
    while (p) {
      KEY k{};
      VALUE v{};
      other.GetNextAssoc(p, k, v);
      items.emplace_back(k, v);
    }
    // New entries go to the front of their bucket, so they are inserted last to first: a bucket
    // read as C,B,A is refilled with A, B, C and reads C,B,A again. This relies on both tables
    // having the same size.
    for (auto it = items.rbegin(); it != items.rend(); ++it) SetAt(it->first, it->second);
  }

  // Stored as a count, then the key and the value of each entry in iteration
  // order: numbers and plain records as their raw bytes, CString in its
  // archive form. Loading inserts the entries in file order. (A template on
  // the archive so that this header needs no archive.)
  template <typename ARCHIVE>
  void Serialize(ARCHIVE& ar) {
    if (ar.IsStoring()) {
      ar.WriteCount(static_cast<DWORD_PTR>(m_count));
      for (POSITION p = GetStartPosition(); p;) {
        KEY k;
        VALUE v;
        GetNextAssoc(p, k, v);
        SerializeMapElement(ar, k);
        SerializeMapElement(ar, v);
      }
    } else {
      DWORD_PTR n = ar.ReadCount();
      // Passes the fewest bytes that n entries can take before any are read: a UINT key with a
      // CString value needs at least 4 + 1, so 100 entries need 500.
      ar.CheckAvailable(n * (MinStoredSize<KEY>() + MinStoredSize<VALUE>()));
      for (DWORD_PTR i = 0; i < n; ++i) {
        KEY k{};
        VALUE v{};
        SerializeMapElement(ar, k);
        SerializeMapElement(ar, v);
        // Entries already in the map stay, and an equal key gets the loaded value. As each new key
        // goes to the front, keys sharing a bucket iterate in the reverse of their file order.
        SetAt(k, v);
      }
    }
  }

 private:
  const Assoc* FirstFrom(UINT bucket) const {
    for (UINT b = bucket; b < m_hashSize; ++b)
      if (m_buckets[b]) return m_buckets[b];
    return nullptr;
  }
  Assoc* Find(ARG_KEY key) const {
    UINT b = HashKey<KEY>(key) % m_hashSize;
    // Walks one chain only, so KEY needs an operator== under which equal keys also have equal
    // hashes.
    for (Assoc* a = m_buckets[b]; a; a = a->next)
      if (a->key == key) return a;
    return nullptr;
  }
  UINT m_hashSize = 17;
  std::vector<Assoc*> m_buckets;
  int m_count = 0;
};
