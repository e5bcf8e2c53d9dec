/*
 * Moves scalars, strings and object records between memory and a file through one buffer, m_buf.
 * Classes and objects share one sequence of indexes, starting at 1: storing looks them up by
 * address in m_storeMap, loading by position in m_loadArray. Both sides must therefore enter
 * classes and objects in exactly the same order, or later references point to the wrong entry. The
 * collections build on this by writing a count and then their elements.
 */
#include "platform/core/Archive.h"

#include <algorithm>

#include "platform/core/CodePage.h"
#include "platform/core/Collections.h"
#include "platform/core/CoreText.h"

namespace {

// A tag is 0 for no object, FFFF for a class described in place, and 7FFF when a DWORD index
// follows; other values are an index, with the top bit set for a class.
constexpr WORD kNullTag = 0x0000;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
// Keeps indexes clear of kBigClassTag, the bit that marks a class in the DWORD form.
constexpr DWORD kMaxMapCount = 0x3FFFFFFEu;
constexpr int kMaxClassName = 64;
// Reading an object recurses through its Serialize, so this bounds the stack that nested data can
// demand.
constexpr int kMaxNesting = 200;

// Code page of strings stored without the UTF-16 marker (older files).
constexpr UINT kEightBitCodePage = CP_GBK;

}  // namespace

// ---------------------------------------------------------------------------
// Exception

CString CArchiveException::GetErrorMessage() const {
  using namespace coretext;
  CString name = m_strFileName.IsEmpty() ? CoreText(ARCHIVE_UNNAMED) : u"\"" + m_strFileName + u"\"";
  UINT nText;
  switch (m_cause) {
    case none: nText = ARCHIVE_NONE; break;
    case readOnly: nText = ARCHIVE_READ_ONLY; break;
    case endOfFile: nText = ARCHIVE_END_OF_FILE; break;
    case writeOnly: nText = ARCHIVE_WRITE_ONLY; break;
    case badIndex: nText = ARCHIVE_BAD_INDEX; break;
    case badClass: nText = ARCHIVE_BAD_CLASS; break;
    case badSchema: nText = ARCHIVE_BAD_SCHEMA; break;
    case bufferFull: nText = ARCHIVE_BUFFER_FULL; break;
    default: nText = ARCHIVE_OTHER; break;
  }
  const CString fmt = CoreText(nText);
  // The name is formatted in only when the text has a place for it.
  CString msg = fmt.Find(u"%s") >= 0 ? CString::Formatted(fmt.GetString(), name) : fmt;
  if (!m_strDetail.IsEmpty()) msg += u" (" + m_strDetail + u")";
  return msg;
}

// ---------------------------------------------------------------------------
// Buffering

CArchive::CArchive(CFile* file, UINT mode, int bufSize, void* /*buf*/) : m_pFile(file), m_nMode(mode) {
  if (!file) throw CArchiveException(CArchiveException::genericException, CString(), u"no file");
  // The lower bound guarantees that a scalar of up to 8 bytes fits once the buffer has been
  // flushed.
  m_buf.resize(static_cast<size_t>(std::clamp(bufSize, 128, 1 << 20)));
  m_loadArray.push_back(LoadEntry{nullptr, nullptr, 0});  // index 0: no object
}

CArchive::~CArchive() {
  // A loading archive closes here too, which moves the file back over the bytes it buffered but
  // did not consume.
  if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
    try {
      Close();
    } catch (...) {
    }
  }
  m_pFile = nullptr;
}

void CArchive::Fail(int cause, const CString& detail) const {
  throw CArchiveException(cause, m_pFile ? m_pFile->GetFilePath() : CString(), detail);
}

void CArchive::MustLoad() const {
  if (!m_pFile) Fail(CArchiveException::genericException, u"the archive is closed");
  if (!IsLoading()) Fail(CArchiveException::writeOnly);
}

void CArchive::MustStore() const {
  if (!m_pFile) Fail(CArchiveException::genericException, u"the archive is closed");
  if (!IsStoring()) Fail(CArchiveException::readOnly);
}

void CArchive::Flush() {
  if (!m_pFile) return;
  if (IsStoring()) {
    if (m_cur > 0) {
      size_t n = m_cur;
      // Reset before the write, so that a write that throws is not repeated with the same bytes by
      // a later Flush.
      m_cur = 0;
      m_pFile->Write(m_buf.data(), static_cast<UINT>(n));
    }
  } else if (m_max > m_cur) {
    // The file stands after the whole buffer: with 4096 bytes buffered and 100 consumed, it goes
    // back 3996.
    LONGLONG unread = static_cast<LONGLONG>(m_max - m_cur);
    m_cur = m_max = 0;
    m_pFile->Seek(-unread, CFile::current);
  }
}

void CArchive::Close() {
  if (!m_pFile) return;
  try {
    Flush();
  } catch (...) {
    // Detached on failure as well, so the destructor does not try to flush again.
    m_pFile = nullptr;
    throw;
  }
  m_pFile = nullptr;
}

void CArchive::Abort() {
  m_cur = m_max = 0;
  m_pFile = nullptr;
}

UINT CArchive::Read(void* buffer, UINT count) {
  MustLoad();
  if (count == 0) return 0;
  auto* out = static_cast<BYTE*>(buffer);
  UINT done = 0;
  size_t have = m_max - m_cur;
  if (have) {
    UINT n = static_cast<UINT>(std::min<size_t>(have, count));
    std::memcpy(out, m_buf.data() + m_cur, n);
    m_cur += n;
    done = n;
  }
  if (done == count) return done;
  // The buffer is used up by now, so bypassing it cannot put bytes out of order.
  if (count - done >= m_buf.size()) {
    // Large reads go straight to the file.
    while (done < count) {
      UINT n = m_pFile->Read(out + done, count - done);
      if (n == 0) break;
      done += n;
    }
    return done;
  }
  // Emptied before the refill, so a read that throws leaves no stale bytes marked as valid. For a
  // request of 10 with 4 buffered, 4 were copied above and 6 come from the new contents.
  m_cur = m_max = 0;
  UINT n = m_pFile->Read(m_buf.data(), static_cast<UINT>(m_buf.size()));
  m_max = n;
  UINT take = std::min(n, count - done);
  std::memcpy(out + done, m_buf.data(), take);
  m_cur = take;
  return done + take;
}

void CArchive::ReadExact(void* buffer, UINT count) {
  MustLoad();
  if (m_max - m_cur >= count) {  // the common case: a scalar from the buffer
    std::memcpy(buffer, m_buf.data() + m_cur, count);
    m_cur += count;
    return;
  }
  if (Read(buffer, count) != count) Fail(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count) {
  MustStore();
  if (count == 0) return;
  const auto* in = static_cast<const BYTE*>(buffer);
  if (m_buf.size() - m_cur >= count) {
    std::memcpy(m_buf.data() + m_cur, in, count);
    m_cur += count;
    return;
  }
  // Earlier bytes must reach the file before these, whether these are then buffered or written
  // directly.
  Flush();
  if (count >= m_buf.size()) {
    m_pFile->Write(in, count);
    return;
  }
  std::memcpy(m_buf.data(), in, count);
  m_cur = count;
}

void CArchive::CheckAvailable(ULONGLONG bytes) {
  MustLoad();
  // Buffered bytes count as available, although the file position is already past them. With 20
  // buffered and 25 left in the file, a request for 50 fails because 30 > 25.
  ULONGLONG have = m_max - m_cur;
  if (bytes <= have) return;
  ULONGLONG length = m_pFile->GetLength();
  ULONGLONG position = m_pFile->GetPosition();
  ULONGLONG left = length > position ? length - position : 0;
  if (bytes - have > left) Fail(CArchiveException::endOfFile);
}

// ---------------------------------------------------------------------------
// Strings and counts

CArchive& CArchive::operator<<(const CString& s) {
  const size_t len = static_cast<size_t>(s.GetLength());
  *this << BYTE(0xFF) << WORD(0xFFFE);
  // Length 10 takes one byte, 300 takes FF and a WORD. FFFE and above need the DWORD form, since a
  // WORD of FFFE means the marker and FFFF announces the DWORD.
  if (len < 0xFF) {
    *this << static_cast<BYTE>(len);
  } else if (len < 0xFFFE) {
    *this << BYTE(0xFF) << static_cast<WORD>(len);
  } else {
    *this << BYTE(0xFF) << WORD(0xFFFF) << static_cast<DWORD>(len);
  }
  // UTF-16 code units, little-endian (the host order, checked in the header).
  const char16_t* p = s.GetString();
  size_t bytes = len * sizeof(char16_t);
  while (bytes > 0) {
    // Write takes a UINT count, so very long texts go in pieces; the piece size is even, so no
    // code unit is split.
    UINT chunk = static_cast<UINT>(std::min<size_t>(bytes, 0x40000000u));
    Write(p, chunk);
    p += chunk / sizeof(char16_t);
    bytes -= chunk;
  }
  return *this;
}

CArchive& CArchive::operator>>(CString& s) {
  bool wide = false;
  DWORD len;
  BYTE b;
  *this >> b;
  if (b < 0xFF) {
    len = b;
  } else {
    WORD w;
    *this >> w;
    // FFFE in the place of a length is the marker, and the real length follows in the same three
    // forms.
    if (w == 0xFFFE) {
      wide = true;
      *this >> b;
      if (b < 0xFF) {
        len = b;
      } else {
        *this >> w;
        len = w;
        if (w == 0xFFFF) *this >> len;
      }
    } else {
      len = w;
      if (w == 0xFFFF) *this >> len;
    }
  }
  // Computed in 64 bits, because doubling a large DWORD length would wrap and pass the check below
  // with too small a size.
  const ULONGLONG bytes = static_cast<ULONGLONG>(len) * (wide ? 2 : 1);
  if (wide && CanReadFromBuffer(bytes)) {
    // The common case: the text is in the buffer; it goes straight into the
    // string, whose storage is reused when it has room.
    std::u16string& text = s.str();
    text.resize(len);
    if (len) std::memcpy(text.data(), m_buf.data() + m_cur, static_cast<size_t>(bytes));
    m_cur += static_cast<size_t>(bytes);
    return *this;
  }
  CheckAvailable(bytes);
  if (wide) {
    std::u16string text(len, u'\0');
    ReadExact(text.data(), static_cast<UINT>(bytes));
    s = CString(std::move(text));
  } else {
    std::string text(len, '\0');
    ReadExact(text.data(), static_cast<UINT>(bytes));
    s = CodePageToWide(kEightBitCodePage, text);
  }
  return *this;
}

void CArchive::WriteCount(DWORD_PTR count) {
  if (count < 0xFFFF) {
    *this << static_cast<WORD>(count);
  } else {
    if (count > 0xFFFFFFFFu) Fail(CArchiveException::genericException, u"count too large");
    *this << WORD(0xFFFF) << static_cast<DWORD>(count);
  }
}

DWORD_PTR CArchive::ReadCount() {
  WORD w;
  *this >> w;
  if (w != 0xFFFF) return w;
  DWORD d;
  *this >> d;
  return d;
}

// ---------------------------------------------------------------------------
// Object records

void CArchive::NextMapIndex() {
  // Runs once for each class or object entered, storing and loading alike, which keeps m_nMapCount
  // equal to the next index on both sides.
  if (m_nMapCount >= kMaxMapCount) Fail(CArchiveException::badIndex, u"too many objects");
  ++m_nMapCount;
}

void CArchive::WriteTag(DWORD index, bool isClass) {
  // Class 5 becomes 8005. Index 7FFF is the first to take the long form, because as a WORD it
  // would read as kBigObjectTag, or as kNewClassTag with the class bit set.
  if (index < kBigObjectTag) {
    *this << static_cast<WORD>(isClass ? (kClassTag | index) : index);
  } else {
    *this << kBigObjectTag << (isClass ? (kBigClassTag | index) : index);
  }
}

void CArchive::WriteClass(const CRuntimeClass* cls) {
  MustStore();
  if (!cls || cls->m_wSchema == SCHEMA_NOT_SERIAL)
    Fail(CArchiveException::badClass, CString::FromUtf8(cls ? cls->m_lpszClassName : "no class") + u" is not serialisable");
  auto it = m_storeMap.find(cls);
  if (it != m_storeMap.end()) {
    WriteTag(it->second, true);
    return;
  }
  size_t nameLen = std::strlen(cls->m_lpszClassName);
  *this << kNewClassTag << static_cast<WORD>(cls->m_wSchema) << static_cast<WORD>(nameLen);
  Write(cls->m_lpszClassName, static_cast<UINT>(nameLen));
  m_storeMap[cls] = m_nMapCount;
  NextMapIndex();
}

void CArchive::WriteObject(const CObject* obj) {
  MustStore();
  if (!obj) {
    *this << kNullTag;
    return;
  }
  // The map goes by address, so a stored object must stay alive while the archive is storing;
  // another object created at its address would be written as a reference to it.
  auto it = m_storeMap.find(obj);
  if (it != m_storeMap.end()) {
    WriteTag(it->second, false);
    return;
  }
  WriteClass(obj->GetRuntimeClass());
  // Entered before Serialize runs, so an object that leads back to itself is written as a
  // reference instead of recursing without end.
  m_storeMap[obj] = m_nMapCount;
  NextMapIndex();
  const_cast<CObject*>(obj)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRequested, UINT* pSchema, DWORD* pObTag) {
  MustLoad();
  WORD tag;
  *this >> tag;
  const CRuntimeClass* cls;
  UINT schema;
  if (tag == kNewClassTag) {
    WORD storedSchema, nameLen;
    *this >> storedSchema >> nameLen;
    // A length below kMaxClassName leaves at least one zero after the name, which ends the string
    // for FromName.
    if (nameLen == 0 || nameLen >= kMaxClassName) Fail(CArchiveException::badClass, u"bad class name");
    char name[kMaxClassName] = {};
    ReadExact(name, nameLen);
    CString shownName = CodePageToWide(CP_WESTERN, std::string_view(name, nameLen));
    // An embedded zero would make the lookup match a shorter name than the one stored.
    if (std::memchr(name, 0, nameLen)) Fail(CArchiveException::badClass, u"bad class name");
    cls = CRuntimeClass::FromName(name);
    if (!cls || cls->m_wSchema == SCHEMA_NOT_SERIAL || !cls->m_pfnCreateObject)
      Fail(CArchiveException::badClass, u"unknown class " + shownName);
    schema = storedSchema;
    // A versionable class accepts a differing schema, and its Serialize can ask for the stored one
    // through GetObjectSchema.
    if (cls->GetSchema() != schema && !cls->IsVersionable())
      Fail(CArchiveException::badSchema, CString::Formatted(u"class %s, schema %u", shownName, schema));
    m_loadArray.push_back(LoadEntry{cls, nullptr, schema});
    NextMapIndex();
  } else {
    DWORD obTag;
    if (tag == kBigObjectTag) {
      *this >> obTag;
    } else {
      // Widens the short form to the long one, moving the class bit to the top: 8005 becomes
      // 80000005.
      obTag = (static_cast<DWORD>(tag & kClassTag) << 16) | (tag & ~kClassTag);
    }
    if (!(obTag & kBigClassTag)) {
      if (!pObTag) Fail(CArchiveException::badIndex, u"object where a class was expected");
      *pObTag = obTag;
      return nullptr;
    }
    DWORD index = obTag & ~kBigClassTag;
    // Object entries have no cls, so an object's index is refused here too.
    if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].cls)
      Fail(CArchiveException::badIndex, CString::Formatted(u"class index %u", index));
    cls = m_loadArray[index].cls;
    schema = m_loadArray[index].schema;
  }
  if (pClassRequested && !cls->IsDerivedFrom(pClassRequested))
    Fail(CArchiveException::badClass, CString::FromUtf8(cls->m_lpszClassName) + u" where " +
                                          CString::FromUtf8(pClassRequested->m_lpszClassName) + u" was expected");
  // ReadObjectImpl passes its own variable, so m_nObjectSchema still belongs to the enclosing
  // object until the new one is about to be read.
  if (pSchema) *pSchema = schema;
  else m_nObjectSchema = schema;
  if (pObTag) *pObTag = 0;
  return cls;
}

CObject* CArchive::ReadObjectImpl(const CRuntimeClass* pClass, bool allowReference) {
  UINT schema = 0;
  DWORD obTag = 0;
  const CRuntimeClass* cls = ReadClass(pClass, &schema, &obTag);
  if (!cls) {
    if (obTag == 0) return nullptr;
    // Refuses an index beyond the table, one that names a class, and one whose object was deleted
    // after a failed read.
    if (obTag >= m_loadArray.size() || m_loadArray[obTag].cls || !m_loadArray[obTag].obj)
      Fail(CArchiveException::badIndex, CString::Formatted(u"object index %u", obTag));
    CObject* obj = m_loadArray[obTag].obj;
    if (!allowReference) Fail(CArchiveException::badIndex, u"object stored twice");
    if (pClass && !obj->IsKindOf(pClass))
      Fail(CArchiveException::badClass, CString::FromUtf8(obj->GetRuntimeClass()->m_lpszClassName) +
                                            u" where " + CString::FromUtf8(pClass->m_lpszClassName) +
                                            u" was expected");
    return obj;
  }
  if (m_nDepth >= kMaxNesting) Fail(CArchiveException::genericException, u"objects nested too deeply");
  CObject* obj = cls->CreateObject();
  if (!obj) Fail(CArchiveException::badClass, CString::FromUtf8(cls->m_lpszClassName) + u" cannot be created");
  // An index is kept rather than a pointer to the entry, because nested reads grow m_loadArray and
  // may move it.
  const size_t entry = m_loadArray.size();
  try {
    NextMapIndex();
    // Entered before Serialize, matching WriteObject, so that the object's own contents can refer
    // back to it.
    m_loadArray.push_back(LoadEntry{nullptr, obj, 0});
  } catch (...) {
    delete obj;
    throw;
  }
  // Saved because nested objects overwrite the member; an outer object may still ask for its
  // schema after reading a child.
  const UINT outerSchema = m_nObjectSchema;
  m_nObjectSchema = schema;
  ++m_nDepth;
  try {
    obj->Serialize(*this);
  } catch (...) {
    --m_nDepth;
    m_nObjectSchema = outerSchema;
    // Cleared before the delete, so a later reference to this index is refused instead of yielding
    // a dangling pointer.
    m_loadArray[entry].obj = nullptr;
    if (m_onFailedObject) m_onFailedObject(obj);
    delete obj;
    throw;
  }
  --m_nDepth;
  m_nObjectSchema = outerSchema;
  return obj;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClass) { return ReadObjectImpl(pClass, true); }

CObject* CArchive::ReadNewObject(const CRuntimeClass* pClass) { return ReadObjectImpl(pClass, false); }

UINT CArchive::GetObjectSchema() {
  UINT s = m_nObjectSchema;
  m_nObjectSchema = static_cast<UINT>(-1);
  return s;
}

CArchive& operator<<(CArchive& ar, const CObject* obj) {
  ar.WriteObject(obj);
  return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& obj) {
  // Passing no class accepts an object of whatever class was stored.
  obj = ar.ReadObject(nullptr);
  return ar;
}

CObject* ArchiveReadObject(CArchive& ar, const CRuntimeClass* expected) { return ar.ReadObject(expected); }

// ---------------------------------------------------------------------------
// Collections

namespace {
// The smallest record of one element: a WORD tag.
constexpr ULONGLONG kMinObjectRecord = 2;
}  // namespace

void CObList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
    for (POSITION p = GetHeadPosition(); p;) ar.WriteObject(GetNext(p));
  } else {
    DWORD_PTR n = ar.ReadCount();
    // A count of 1000 needs at least 2000 more bytes, so an impossible count fails before any
    // element is read.
    ar.CheckAvailable(n * kMinObjectRecord);
    // Elements are appended to whatever the list holds already, and those read before a failure
    // stay in it.
    for (DWORD_PTR i = 0; i < n; ++i) AddTail(ar.ReadNewObject(nullptr));
  }
}

void CObArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
    for (int i = 0; i < GetSize(); ++i) ar.WriteObject(GetAt(i));
  } else {
    DWORD_PTR n = ar.ReadCount();
    ar.CheckAvailable(n * kMinObjectRecord);
    // The full size is set first, so after a failure the array still has n slots, with only those
    // before the failing one read.
    SetSize(static_cast<int>(n));
    for (DWORD_PTR i = 0; i < n; ++i) SetAt(static_cast<int>(i), ar.ReadNewObject(nullptr));
  }
}

void CByteArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
    ar.Write(GetData(), static_cast<UINT>(GetSize()));
  } else {
    DWORD_PTR n = ar.ReadCount();
    // Elements are single bytes, so the count is also the number of bytes needed.
    ar.CheckAvailable(n);
    SetSize(static_cast<int>(n));
    if (n) ar.ReadExact(GetData(), static_cast<UINT>(n));
  }
}
