// CArchive: the binary stream of program files, undo snapshots and the
// clipboard. Little-endian scalars, strings with the UTF-16 marker, counts,
// and object records with class tags, schemas and back-references.
//
// Reading treats the data as untrusted: every length and count is checked
// against the bytes that remain before anything is allocated, and a bad tag,
// index, class name or schema throws CArchiveException, never crashes.
#pragma once

#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/File.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

static_assert(std::endian::native == std::endian::little, "the archive writes the host's bytes as they are");

class CDocument;

class CArchiveException : public CException {
 public:
  enum Cause {
    none = 0,
    genericException = 1,
    readOnly = 2,   // write to an archive that is loading
    endOfFile = 3,  // the data end early
    writeOnly = 4,  // read from an archive that is storing
    badIndex = 5,   // an object or class reference that does not exist
    badClass = 6,   // an unknown class name, or an object of the wrong class
    badSchema = 7,  // a stored schema the class does not accept
    bufferFull = 8,
  };

  explicit CArchiveException(int cause = none, const CString& fileName = CString(),
                             const CString& detail = CString())
      : m_cause(cause), m_strFileName(fileName), m_strDetail(detail) {}

  CString GetErrorMessage() const override;
  using CException::GetErrorMessage;

  int m_cause;
  CString m_strFileName;  // the archive's file, when it has a name
  CString m_strDetail;    // e.g. the unknown class name
};

// Archive byte layout (all little-endian):
//   BYTE/char 1, WORD/SHORT/char16_t 2, int/LONG/UINT/DWORD/float 4,
//   LONGLONG/ULONGLONG/double 8; POINT 8, SIZE 8, RECT 16.
//   C++ bool has no archive form (store a BOOL, 4 bytes).
//   CString: FF, FEFF marker, length (BYTE < 255 | FF + WORD < FFFE |
//   FF FFFF + DWORD), UTF-16 units. Without the marker: 8-bit characters in
//   code page 936.
//   Count: WORD, or WORD FFFF + DWORD from 0xFFFF up.
class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

  // The archive does not own the file. bufSize is the I/O buffer size.
  CArchive(CFile* file, UINT mode, int bufSize = 4096, void* buf = nullptr);
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;
  // Closes (flushes) a storing archive unless bNoFlushOnDelete; errors are
  // swallowed here, so call Close() to learn about them.
  ~CArchive();

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  // Loading: no read-ahead bytes are left in the buffer.
  BOOL IsBufferEmpty() const { return m_cur == m_max; }
  CFile* GetFile() const { return m_pFile; }

  // Storing: writes the buffered bytes to the file. Loading: gives back the
  // unread buffered bytes (the file is positioned after the last byte read).
  void Flush();
  // Flushes and detaches from the file (the file stays open).
  void Close();
  // Detaches without writing anything still buffered.
  void Abort();

  // Raw bytes. Read answers the count read (fewer only at the end).
  UINT Read(void* buffer, UINT count);
  // Reads exactly `count` bytes or throws CArchiveException::endOfFile.
  void ReadExact(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  // Throws CArchiveException::endOfFile unless at least `bytes` more bytes
  // can be read. Use it before sizing anything from a count in the data.
  void CheckAvailable(ULONGLONG bytes);
  // Loading: the next `count` bytes, consumed, when they are all in the
  // buffer already; NULL (and nothing consumed) otherwise.
  const BYTE* TakeBuffered(size_t count) {
    if (!CanReadFromBuffer(count)) return nullptr;
    const BYTE* p = m_buf.data() + m_cur;
    m_cur += count;
    return p;
  }

  // Scalars.
  template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, wchar_t>)
  CArchive& operator<<(T v) {
    if (CanWriteInBuffer(sizeof(T))) {
      std::memcpy(m_buf.data() + m_cur, &v, sizeof(T));
      m_cur += sizeof(T);
    } else {
      Write(&v, sizeof(T));
    }
    return *this;
  }
  template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, wchar_t>)
  CArchive& operator>>(T& v) {
    if (CanReadFromBuffer(sizeof(T))) {
      std::memcpy(&v, m_buf.data() + m_cur, sizeof(T));
      m_cur += sizeof(T);
    } else {
      ReadExact(&v, sizeof(T));
    }
    return *this;
  }
  template <typename E>
    requires std::is_enum_v<E>
  CArchive& operator<<(E v) {
    return *this << static_cast<std::underlying_type_t<E>>(v);
  }
  template <typename E>
    requires std::is_enum_v<E>
  CArchive& operator>>(E& v) {
    std::underlying_type_t<E> u;
    *this >> u;
    v = static_cast<E>(u);
    return *this;
  }
  CArchive& operator<<(bool) = delete;
  CArchive& operator>>(bool&) = delete;
  CArchive& operator<<(const char*) = delete;  // narrow texts: convert to CString first

  CArchive& operator<<(const POINT& p) { return *this << p.x << p.y; }
  CArchive& operator<<(const SIZE& s) { return *this << s.cx << s.cy; }
  CArchive& operator<<(const RECT& r) { return *this << r.left << r.top << r.right << r.bottom; }
  CArchive& operator>>(POINT& p) { return *this >> p.x >> p.y; }
  CArchive& operator>>(SIZE& s) { return *this >> s.cx >> s.cy; }
  CArchive& operator>>(RECT& r) { return *this >> r.left >> r.top >> r.right >> r.bottom; }

  // Strings.
  CArchive& operator<<(const CString& s);
  CArchive& operator<<(const char16_t* s) { return *this << CString(s); }
  CArchive& operator>>(CString& s);

  // Counts of collections.
  void WriteCount(DWORD_PTR count);
  DWORD_PTR ReadCount();

  // Object records. WriteObject writes NULL as "no object", an object seen
  // before in this archive as a reference to it, else its class (name and
  // schema the first time) and its Serialize record. The class must be
  // serialisable.
  void WriteObject(const CObject* obj);
  // Reads one object record: NULL, a new object (created by class name and
  // read through its Serialize) or an object read before. When pClass is
  // given, the object must be of that class or derived from it (else
  // badClass). A new object whose Serialize throws is deleted.
  CObject* ReadObject(const CRuntimeClass* pClass);
  // As ReadObject, for containers that own what they read: a reference to an
  // object read before is refused (badIndex), so no object gets two owners.
  CObject* ReadNewObject(const CRuntimeClass* pClass);

  void WriteClass(const CRuntimeClass* cls);
  // Reads a class tag. With obTag given, an object tag is answered there
  // (and NULL returned) instead of being refused.
  const CRuntimeClass* ReadClass(const CRuntimeClass* pClassRequested = nullptr, UINT* pSchema = nullptr,
                                 DWORD* pObTag = nullptr);

  // The schema stored with the object being read. It can be asked once per
  // object: afterwards (and when storing) it answers (UINT)-1.
  UINT GetObjectSchema();
  void SetObjectSchema(UINT schema) { m_nObjectSchema = schema; }

  // The document being read or written; objects use it to find their blocks.
  CDocument* m_pDocument = nullptr;
  // Called with a new object whose record failed to read, before it is
  // deleted (the innermost first): the reader of a list names by it the
  // entry it refuses.
  std::function<void(const CObject*)> m_onFailedObject;

 private:
  struct LoadEntry {
    const CRuntimeClass* cls;  // set for a class entry
    CObject* obj;              // set for an object entry (NULL once deleted)
    UINT schema;               // a class entry's stored schema
  };

  // The fast paths of the scalars: the bytes are already in the buffer (or
  // fit into it), so neither the file nor the checks of Read/Write are needed.
  bool CanReadFromBuffer(size_t count) const {
    return (m_nMode & load) != 0 && m_pFile != nullptr && m_max - m_cur >= count;
  }
  bool CanWriteInBuffer(size_t count) const {
    return (m_nMode & load) == 0 && m_pFile != nullptr && m_buf.size() - m_cur >= count;
  }

  void WriteTag(DWORD index, bool isClass);
  void NextMapIndex();
  CObject* ReadObjectImpl(const CRuntimeClass* pClass, bool allowReference);
  [[noreturn]] void Fail(int cause, const CString& detail = CString()) const;
  void MustLoad() const;
  void MustStore() const;

  CFile* m_pFile;
  UINT m_nMode;
  std::vector<BYTE> m_buf;
  size_t m_cur = 0;  // next byte to read / first free byte when storing
  size_t m_max = 0;  // end of the valid bytes when loading
  UINT m_nObjectSchema = static_cast<UINT>(-1);
  DWORD m_nMapCount = 1;  // next class/object index
  int m_nDepth = 0;
  std::unordered_map<const void*, DWORD> m_storeMap;
  std::vector<LoadEntry> m_loadArray;
};

CArchive& operator<<(CArchive& ar, const CObject* obj);
CArchive& operator>>(CArchive& ar, CObject*& obj);
