#include "document/ClipboardRecords.h"

#include <algorithm>
#include <array>
#include <new>
#include <unordered_map>

#include "blocks/BlockComment.h"
#include "blocks/ConnectLine.h"
#include "blocks/PowerBus.h"
#include "document/DocFile.h"
#include "document/MessageElements.h"
#include "messagetext/core/Widget.h"
#include "platform/core/Archive.h"
#include "platform/core/CoreText.h"

CFenraDoc* g_pClipboardSourceDoc = nullptr;

namespace {

// The records of this program's last copy.
std::vector<BYTE> g_lastCopy;
BOOL g_bCopied = FALSE;

// The clipboard's archive buffer.
constexpr int kClipboardBufferSize = 4096;

void WriteRecords(CArchive& ar, const CObList& list) {
  ar.WriteCount(static_cast<DWORD_PTR>(list.GetCount()));
  for (CObject* p : list) ar.WriteObject(p);
}

void ReadRecords(CArchive& ar, CObList& list, const CRuntimeClass* pClass, UINT nPlaceText) {
  const DWORD_PTR n = ar.ReadCount();
  ar.CheckAvailable(static_cast<ULONGLONG>(n) * 2);
  for (DWORD_PTR i = 0; i < n; ++i) {
    CObject* p = ReadListEntry(ar, pClass, i, nPlaceText);
    list.AddTail(p);
    // The power bus is never one of the pasted blocks.
    if (p->IsKindOf(RUNTIME_CLASS(CPowerBusObj)))
      throw CDocumentFileException(u"the blocks hold a power bus");
  }
}

// Places and sizes stay within a sheet of a hundred screens each way, so
// that moving the pasted set cannot overflow.
constexpr LONG kMaxCoordinate = 100 * 0x8000;

void CheckPlace(POINT pt, SIZE size, const char16_t* what) {
  auto within = [](LONG v) { return v >= -kMaxCoordinate && v <= kMaxCoordinate; };
  if (!within(pt.x) || !within(pt.y) || size.cx < 0 || size.cy < 0 || size.cx > 0x8000 || size.cy > 0x8000)
    throw CDocumentFileException(CString::Formatted(u"a %s lies outside any sheet", what));
}

void CheckPlaces(const CObList& blocks, const CObList& lines, const CObList& comments) {
  for (CObject* p : blocks) {
    const auto* b = static_cast<CBlockObj*>(p);
    CheckPlace(b->m_ptPos, {b->m_nWidth, b->m_nHeight}, u"block");
  }
  for (CObject* p : lines) {
    const auto* w = static_cast<CConnectLineObj*>(p);
    for (int i = 0; i < w->m_route.GetSize(); ++i) CheckPlace(w->m_route[i], {0, 0}, u"wire");
  }
  for (CObject* p : comments) {
    const auto* c = static_cast<CBlockComment*>(p);
    CheckPlace(c->m_ptPos, c->m_size, u"comment");
  }
}

// A copied wire's ends are the copied blocks of its numbers; only an end
// that the copy does not hold is looked up in the program copied from. That
// program may have lost the copied blocks since (a Cut erases them), and a
// ladder would take such an end for its power rail.
void ResolveCopiedEnds(CFenraDoc* pSource, const CObList& blocks, const CObList& lines) {
  std::unordered_map<int, CBlockObj*> copied;
  for (CObject* p : blocks) copied.emplace(static_cast<CBlockObj*>(p)->m_nId, static_cast<CBlockObj*>(p));
  auto end = [&](int nId) -> CBlockObj* {
    if (const auto it = copied.find(nId); it != copied.end()) return it->second;
    return pSource ? pSource->FindBlockByNumber(nId) : nullptr;
  };
  for (CObject* p : lines) {
    auto* w = static_cast<CConnectLineObj*>(p);
    w->m_pSrcBlock = end(w->m_nSrcId);
    w->m_pDstBlock = end(w->m_nDstId);
  }
}

void DeleteBlocks(CObList& list) {
  for (CObject* p : list) {
    static_cast<CBlockObj*>(p)->m_pDoc = nullptr;
    delete p;
  }
  list.RemoveAll();
}

void DeleteObjects(CObList& list) {
  for (CObject* p : list) delete p;
  list.RemoveAll();
}

// A block that the value elements of the last copy name and the copy left
// behind: its number then, and which block it was (an undo or redo that
// brings it back keeps that).
struct NamedBlock {
  int nNumber;
  unsigned long long nSerial;
};
std::vector<NamedBlock> g_namedBlocks;

// Whether an element's number names a block of its program (a function
// block); a smaller one names an input, output, flag or other operand, the
// same in every program, and -1 nothing.
BOOL NamesProgramBlock(int n) { return n >= FIRST_FUNCTION_BLOCK_NUMBER; }

template <class Fn>
void ForEachWidget(CBlockMSGTEXT& text, Fn fn) {
  for (int i = 0; i < CBlockMSGTEXT::WIDGET_LINES; ++i)
    for (auto* list : {&text.m_aWidgets[i], &text.m_aWidgets2[i]})
      for (int k = 0; k < list->GetSize(); ++k)
        if ((*list)[k]) fn((*list)[k]);
}

}  // namespace

void NoteOwnClipboardCopy(const std::vector<BYTE>& records) {
  g_lastCopy = records;
  g_bCopied = TRUE;
}

BOOL IsOwnClipboardCopy(const BYTE* pData, size_t nSize) {
  return g_bCopied && nSize == g_lastCopy.size() && (nSize == 0 || std::equal(pData, pData + nSize, g_lastCopy.begin()));
}

CString ClipboardDamagedText(const CString& reason) {
  const CString clause = AsClause(reason);  // the text ends the sentence itself
  if (clause.IsEmpty()) return CoreText(coretext::CLIP_DAMAGED);
  return CString::Formatted(CoreText(coretext::CLIP_DAMAGED_BECAUSE).GetString(), clause.GetString());
}

void NoteBlocksNamedFromCopy(const CFenraDoc& source, const CObList& blocks) {
  g_namedBlocks.clear();
  std::unordered_set<int> copied;
  for (CObject* p : blocks) copied.insert(static_cast<CBlockObj*>(p)->m_nId);
  for (CObject* p : blocks) {
    auto* pText = dynamic_cast<CBlockMSGTEXT*>(p);
    if (!pText) continue;
    ForEachWidget(*pText, [&](CWidget* w) {
      if (!NamesProgramBlock(w->m_nBlockId) || copied.count(w->m_nBlockId)) return;
      if (const CBlockObj* b = source.FindBlockByNumber(w->m_nBlockId))
        g_namedBlocks.push_back({w->m_nBlockId, b->m_nSerial});
    });
  }
}

void SettlePastedWidgets(CFenraDoc& target, BOOL bIntoSource, BOOL bOwnCopy, CBlockMSGTEXT& text,
                         const std::unordered_map<int, int>& renumbered, const std::unordered_set<int>& copied) {
  // The block an element names now, and its number; FALSE when the element
  // goes because the block it named stays behind.
  auto settle = [&](CWidget* w) -> BOOL {
    w->m_pDoc = &target;
    w->m_pBlock = nullptr;
    const int n = w->m_nBlockId;
    if (n < 0) return TRUE;  // nothing, or damaged: the rule below tells
    if (const auto it = renumbered.find(n); it != renumbered.end()) {
      w->m_nBlockId = it->second;
    } else if (copied.count(n)) {
      return FALSE;
    } else if (NamesProgramBlock(n)) {
      // A block left behind; of an unknown source, any other program, or
      // gone since the copy (its number may be another block's now): the
      // element goes.
      const auto named = std::find_if(g_namedBlocks.begin(), g_namedBlocks.end(),
                                      [n](const NamedBlock& b) { return b.nNumber == n; });
      if (!bOwnCopy || !bIntoSource || named == g_namedBlocks.end()) return FALSE;
      const CBlockObj* pFound = nullptr;
      for (CObject* p : target.m_blockList)
        if (static_cast<CBlockObj*>(p)->m_nSerial == named->nSerial) pFound = static_cast<CBlockObj*>(p);
      if (!pFound) return FALSE;
      w->m_nBlockId = pFound->m_nId;
    }
    w->m_pBlock = target.FindBlockByNumber(w->m_nBlockId);
    return TRUE;
  };
  for (int i = 0; i < CBlockMSGTEXT::WIDGET_LINES; ++i)
    for (auto* list : {&text.m_aWidgets[i], &text.m_aWidgets2[i]})
      for (int k = 0; k < list->GetSize();) {
        CWidget* w = (*list)[k];
        if (w && !settle(w)) {
          TellWidgetLeftOut(text, *w, coretext::IMAGE_ELEMENT_NO_BLOCK);
          list->RemoveAt(k);
          delete w;
        } else {
          ++k;
        }
      }
  LeaveOutUnsoundWidgets(target, text);
}

std::vector<BYTE> WriteClipboardRecords(const CObList& blocks, const CObList& lines, const CObList& comments) {
  InitDocumentClasses();
  CMemFile file(4096);
  CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, kClipboardBufferSize);
  WriteRecords(ar, blocks);
  WriteRecords(ar, lines);
  WriteRecords(ar, comments);
  for (CObject* p : blocks)
    if (auto* pText = dynamic_cast<CBlockMSGTEXT*>(p)) StoreMessageWidgets(pText, ar);
  ar.Close();
  return file.Detach();
}

BOOL ReadClipboardRecords(CFenraDoc* pSource, const BYTE* pData, size_t nSize, CObList& blocks, CObList& lines,
                          CObList& comments, CString* pError) {
  InitDocumentClasses();
  CString message;
  if (nSize > 0x7FFFFFFFu) {
    message = u"The clipboard data are too large.";
  } else {
    try {
      CMemFile file(pData, static_cast<UINT>(nSize));
      CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, kClipboardBufferSize);
      ar.m_pDocument = pSource;
      ReadRecords(ar, blocks, RUNTIME_CLASS(CBlockObj), coretext::RECORD_BLOCK_AT);
      ReadRecords(ar, lines, RUNTIME_CLASS(CConnectLineObj), coretext::RECORD_WIRE_AT);
      ReadRecords(ar, comments, RUNTIME_CLASS(CBlockComment), coretext::RECORD_COMMENT_AT);
      // Records of a copy without value elements end here.
      if (!ar.IsBufferEmpty() || file.GetPosition() < file.GetLength())
        for (CObject* p : blocks)
          if (auto* pText = dynamic_cast<CBlockMSGTEXT*>(p)) ReadMessageWidgets(ar, pText);
      ResolveCopiedEnds(pSource, blocks, lines);
      CheckPlaces(blocks, lines, comments);
      ar.Flush();
      const ULONGLONG nLeft = file.GetLength() - std::min(file.GetLength(), file.GetPosition());
      ar.Abort();
      if (nLeft != 0)
        throw CDocumentFileException(CString::Formatted(u"%d bytes are left after the last item",
                                                        static_cast<int>(std::min<ULONGLONG>(nLeft, 0x7FFFFFFF))));
      return TRUE;
    } catch (const CDocumentFileException& e) {
      message = ClipboardDamagedText(e.m_strReason);
    } catch (const CArchiveException& e) {
      message = ClipboardDamagedText(e.GetErrorMessage());
    } catch (const CException& e) {
      message = e.GetErrorMessage();
    } catch (const std::bad_alloc&) {
      message = CoreText(coretext::CLIP_NO_MEMORY);
    } catch (const std::exception&) {
      message = ClipboardDamagedText(CString());
    }
  }
  DeleteBlocks(blocks);
  DeleteObjects(lines);
  DeleteObjects(comments);
  if (pError) *pError = message;
  return FALSE;
}
