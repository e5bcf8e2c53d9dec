/*
 * Answers kind checks by following base-class links between class records, creates objects through
 * a record's creator function, and finds records by name in a mutex-guarded map.
 * RegisterRuntimeClass must have run for a class before FromName can find it.
 */
#include "platform/core/Object.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/core/String.h"

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), SCHEMA_NOT_SERIAL,
                                             nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != SCHEMA_NOT_SERIAL; }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

// The walk starts at this record, so a class counts as derived from itself. Records are compared
// by address, not by name.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return TRUE;
  return FALSE;
}

namespace {
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
std::unordered_map<std::string, const CRuntimeClass*>& Registry() {
  static std::unordered_map<std::string, const CRuntimeClass*> r;
  return r;
}
}  // namespace

void RegisterRuntimeClass(const CRuntimeClass* cls) {
  if (!cls) return;
  std::lock_guard<std::mutex> lock(RegistryMutex());
  // The map keeps the pointer, so the record must outlive it; a later record with the same name
  // replaces the earlier one.
  Registry()[cls->m_lpszClassName] = cls;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* name) {
  if (!name) return nullptr;
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

const CRuntimeClass* CRuntimeClass::FromName(const CString& name) {
  return FromName(name.ToUtf8().c_str());
}
