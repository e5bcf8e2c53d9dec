// Reading and writing whole documents: program files (".qfb", ".qld") and
// undo snapshots share one format, written by CFenraDoc::Serialize.
//
// Reading is all or nothing: the document is loaded in place with its old
// contents set aside, and gets them back unless the whole file is sound.
#pragma once

#include <vector>

#include "blocks/BlockComm.h"
#include "document/FenraDoc.h"
#include "platform/core/File.h"

// A file that can be read but does not describe a sound document.
class CDocumentFileException : public CException {
 public:
  explicit CDocumentFileException(const CString& reason, BOOL bNotAProgram = FALSE)
      : m_strReason(reason), m_bNotAProgram(bNotAProgram) {}
  CString GetErrorMessage() const override { return m_strReason; }
  using CException::GetErrorMessage;

  CString m_strReason;
  // The data do not begin as a program does: it is some other file.
  BOOL m_bNotAProgram;
};

// Registers the stored classes (blocks, wires, comments, widgets) and lets
// message text blocks copy and free their widgets. Safe to call repeatedly.
void InitDocumentClasses();

// Reads entry i (from 0) of a list of records of class pClass whose places
// CoreText nPlaceText words ("the block in place %d of the list"). A record
// that fails to read, or an empty entry, is refused (CDocumentFileException)
// naming the entry: by the label of its block when the record gave its
// number and type, else by its place; the reason keeps what is damaged.
CObject* ReadListEntry(CArchive& ar, const CRuntimeClass* pClass, DWORD_PTR i, UINT nPlaceText);

// The value elements of both character sets of a message text, as a program
// file holds them: eight lists of widget records. Reading replaces the
// block's elements; the records find their blocks in the archive's document.
void StoreMessageWidgets(CBlockMSGTEXT* pText, CArchive& ar);
void ReadMessageWidgets(CArchive& ar, CBlockMSGTEXT* pText);

// Reads a document from a file or from bytes. On failure the document is
// unchanged and *pError (may be NULL) holds one message for the user.
BOOL ReadDocumentFile(CFenraDoc& doc, const CString& path, CString* pError);
// The same from a file opened by the caller, named by its path in messages.
BOOL ReadDocumentFile(CFenraDoc& doc, CFile& file, CString* pError);
BOOL ReadDocumentBytes(CFenraDoc& doc, const BYTE* pData, size_t nSize, CString* pError);

// Writes the document to an open file through a buffered archive. Throws
// CFileException or CArchiveException.
void WriteDocument(CFenraDoc& doc, CFile& file);
// Saves the document under path without ever leaving a damaged or partial
// file there. FALSE with the message in *pError on failure.
BOOL WriteDocumentFile(CFenraDoc& doc, const CString& path, CString* pError);

// The name Save proposes for a document never saved: its title up to the
// first space, '#', '%', ';', '/' or '\', with ".qfb" or, for a ladder
// diagram, ".qld" appended.
CString ProposedSaveName(const CString& title, int nLanguage);

// Shows a message to the user through the installed exception reporter.
void ReportDocumentError(const CString& message);
