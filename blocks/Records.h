// Helpers shared by the archive records of blocks, wires and comments.
//
// Stored counts, indexes and lengths are untrusted: a damaged or crafted
// record ends in CArchiveException before anything is sized from it.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/core/Archive.h"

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
