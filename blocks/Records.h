// Helpers shared by the archive records of blocks, wires and comments.
//
// Stored counts, indexes and lengths are untrusted: a damaged or crafted
// record ends in CArchiveException before anything is sized from it.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/core/Archive.h"
#include "platform/core/Collections.h"

// The largest sheet is this many pages across and down, each page at most a
// screen (below 0x8000 units a side): no diagram holds a coordinate beyond
// MAX_DIAGRAM_COORDINATE either way, so sums and differences of coordinates
// stay far inside an int.
constexpr int MAX_SHEET_PAGES = 100;
constexpr LONG MAX_DIAGRAM_COORDINATE = MAX_SHEET_PAGES * 0x8000;

// Largest number of points a stored wire route may have.
constexpr int MAX_ROUTE_POINTS = 4096;

// Name of the archive's file (empty for memory archives), for exception texts.
CString ArchiveFileName(CArchive& ar);

// Throws CArchiveException (genericException) naming what is wrong with the
// record and the value found, with the archive's file name.
[[noreturn]] void ThrowBadRecord(CArchive& ar, const char16_t* pszWhat, long long nValue);

// Throws unless nMin <= nValue <= nMax.
inline void CheckRecordRange(CArchive& ar, const char16_t* pszWhat, long long nValue, long long nMin,
                             long long nMax) {
  if (nValue < nMin || nValue > nMax) ThrowBadRecord(ar, pszWhat, nValue);
}

// Throws unless both coordinates of the point lie on the largest sheet.
inline void CheckRecordPoint(CArchive& ar, const char16_t* pszWhat, const POINT& pt) {
  CheckRecordRange(ar, pszWhat, pt.x, -MAX_DIAGRAM_COORDINATE, MAX_DIAGRAM_COORDINATE);
  CheckRecordRange(ar, pszWhat, pt.y, -MAX_DIAGRAM_COORDINATE, MAX_DIAGRAM_COORDINATE);
}

// Throws unless 0 <= cx, cy <= MAX_DIAGRAM_COORDINATE (the size of a block or comment).
inline void CheckRecordSize(CArchive& ar, const char16_t* pszWhat, long long cx, long long cy) {
  CheckRecordRange(ar, pszWhat, cx, 0, MAX_DIAGRAM_COORDINATE);
  CheckRecordRange(ar, pszWhat, cy, 0, MAX_DIAGRAM_COORDINATE);
}

// Reads a collection count; it must lie in nMin..nMax and the archive must
// still hold nBytesEach bytes per element.
int ReadCheckedCount(CArchive& ar, const char16_t* pszWhat, int nMin, int nMax, int nBytesEach);

// Point arrays in the collection form: a count, then x and y of each point.
void WritePointArray(CArchive& ar, const CArray<POINT, const POINT&>& aPoints);
void ReadPointArray(CArchive& ar, CArray<POINT, const POINT&>& aPoints, const char16_t* pszWhat, int nMin,
                    int nMax);

// Reads a run of 32-bit fields stored back to back, each as a scalar would
// be, with one read of the archive (one check of the bytes left) for the run.
template <typename... T>
  requires(sizeof...(T) > 0 && (std::is_same_v<T, std::int32_t> && ...))
void ReadIntRun(CArchive& ar, T&... fields) {
  constexpr size_t kBytes = sizeof...(T) * sizeof(std::int32_t);
  const BYTE* p = ar.TakeBuffered(kBytes);
  std::int32_t v[sizeof...(T)];
  if (!p) {
    ar.ReadExact(v, static_cast<UINT>(kBytes));
    p = reinterpret_cast<const BYTE*>(v);
  }
  size_t i = 0;
  ((std::memcpy(&fields, p + sizeof(std::int32_t) * i++, sizeof(std::int32_t))), ...);
}
