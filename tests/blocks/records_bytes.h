// Byte builders and archive helpers for the record tests: expected records
// are written out item by item, and objects go through CMemFile + CArchive.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"

// Little-endian byte sequence built item by item.
class Bytes {
 public:
  Bytes& i32(int v) { return raw(&v, 4); }
  Bytes& u16(int v) {
    const WORD w = static_cast<WORD>(v);
    return raw(&w, 2);
  }
  Bytes& u8(int v) {
    m_b.push_back(static_cast<BYTE>(v));
    return *this;
  }
  Bytes& f64(double v) { return raw(&v, 8); }
  Bytes& pt(int x, int y) { return i32(x).i32(y); }
  Bytes& ints(int n, int v) {
    for (int i = 0; i < n; ++i) i32(v);
    return *this;
  }
  // The wide string form: FF, FFFE, a one-byte length, UTF-16 units.
  Bytes& str(const std::u16string& s) {
    u8(0xFF).u16(0xFFFE).u8(static_cast<int>(s.size()));
    for (char16_t c : s) u16(c);
    return *this;
  }
  // The new-class tag of the first object of a class.
  Bytes& newClass(int nSchema, const std::string& name) {
    u16(0xFFFF).u16(nSchema).u16(static_cast<int>(name.size()));
    for (char c : name) u8(c);
    return *this;
  }
  Bytes& append(const Bytes& o) {
    m_b.insert(m_b.end(), o.m_b.begin(), o.m_b.end());
    return *this;
  }
  Bytes& raw(const void* p, size_t n) {
    const BYTE* b = static_cast<const BYTE*>(p);
    m_b.insert(m_b.end(), b, b + n);
    return *this;
  }
  const std::vector<BYTE>& data() const { return m_b; }
  size_t size() const { return m_b.size(); }

 private:
  std::vector<BYTE> m_b;
};

// Stores objects as object records into bytes.
inline std::vector<BYTE> StoreObjects(std::initializer_list<const CObject*> objects, CDocument* pDoc = nullptr) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ar.m_pDocument = pDoc;
    for (const CObject* p : objects) ar.WriteObject(p);
    ar.Close();
  }
  return file.Detach();
}

inline std::vector<BYTE> StoreObject(const CObject* p, CDocument* pDoc = nullptr) { return StoreObjects({p}, pDoc); }

// Reads one object record (any class); the bytes must be used up exactly.
inline std::unique_ptr<CObject> LoadObject(const std::vector<BYTE>& bytes, CDocument* pDoc = nullptr,
                                           bool bExpectEnd = true) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  ar.m_pDocument = pDoc;
  std::unique_ptr<CObject> p(ar.ReadObject(nullptr));
  if (bExpectEnd) {
    BYTE extra;
    EXPECT_EQ(ar.Read(&extra, 1), 0u) << "record left bytes unread";
  }
  return p;
}

template <class T>
std::unique_ptr<T> LoadAs(const std::vector<BYTE>& bytes, CDocument* pDoc = nullptr) {
  std::unique_ptr<CObject> p = LoadObject(bytes, pDoc);
  T* pT = dynamic_cast<T*>(p.get());
  EXPECT_NE(pT, nullptr);
  if (!pT) return nullptr;
  p.release();
  return std::unique_ptr<T>(pT);
}

// Cause of the CArchiveException that loading the bytes raises; -1 when none.
inline int LoadFailure(const std::vector<BYTE>& bytes, CDocument* pDoc = nullptr) {
  try {
    LoadObject(bytes, pDoc, false);
  } catch (const CArchiveException& e) {
    return e.m_cause;
  }
  return -1;
}

// Every proper prefix of a record must fail with an archive exception.
inline void ExpectEveryTruncationFails(const std::vector<BYTE>& bytes) {
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
    EXPECT_NE(LoadFailure(cut), -1) << "prefix of " << n << " bytes loaded";
  }
}

class RecordsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterBlockClasses(); }
};
