// CObject and run-time class records: class names, schemas, IsKindOf and
// creation by class name (used when reading archives).
#pragma once

#include "platform/core/Types.h"

class CObject;
class CArchive;
class CString;

// Schema flag: a record of an older schema is accepted and handed to the
// class's Serialize, which asks the archive for the schema it read.
constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;
constexpr UINT SCHEMA_NOT_SERIAL = 0xFFFFu;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;  // SCHEMA_NOT_SERIAL when the class is not serialisable
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
  UINT GetSchema() const { return m_wSchema & ~VERSIONABLE_SCHEMA; }
  BOOL IsVersionable() const { return (m_wSchema & VERSIONABLE_SCHEMA) != 0; }

  // Lookup of a registered class by its name; NULL when unknown.
  static const CRuntimeClass* FromName(const char* name);
  static const CRuntimeClass* FromName(const CString& name);
};

// Classes that can be created by name must be registered explicitly (static
// registrars would be dropped from static libraries). Registering twice is harmless.
void RegisterRuntimeClass(const CRuntimeClass* cls);

class CObject {
 public:
  static const CRuntimeClass classCObject;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;

  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const {}
  virtual void Dump() const {}

  BOOL IsKindOf(const CRuntimeClass* cls) const;
  BOOL IsSerializable() const;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                        \
 public:                                                   \
  static const CRuntimeClass class##class_name;            \
  virtual const CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
  DECLARE_DYNCREATE(class_name)    \
  friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define FENRA_IMPLEMENT_RUNTIMECLASS(class_name, base_name, schema, creator)                           \
  const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                       schema, creator, RUNTIME_CLASS(base_name)};        \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_name) \
  FENRA_IMPLEMENT_RUNTIMECLASS(class_name, base_name, SCHEMA_NOT_SERIAL, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_name)                     \
  CObject* class_name::CreateObject() { return new class_name; }       \
  FENRA_IMPLEMENT_RUNTIMECLASS(class_name, base_name, SCHEMA_NOT_SERIAL, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_name, schema)                                     \
  CObject* class_name::CreateObject() { return new class_name; }                            \
  FENRA_IMPLEMENT_RUNTIMECLASS(class_name, base_name, schema, class_name::CreateObject)    \
  CArchive& operator>>(CArchive& ar, class_name*& pOb) {                                    \
    pOb = static_cast<class_name*>(ArchiveReadObject(ar, RUNTIME_CLASS(class_name)));       \
    return ar;                                                                              \
  }

// Implemented by the archive: reads one object record and checks its class.
CObject* ArchiveReadObject(CArchive& ar, const CRuntimeClass* expected);
