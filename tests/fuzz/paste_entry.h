// The fuzzing entry of paste, shared by the libFuzzer target and the replay
// test of the normal test suite. The first byte chooses the languages (bit 0:
// the copied program is a ladder diagram, bit 1: the target is; bit 2: the
// copied program has been closed since; bit 3: the target is of the older
// series; bit 4: a click came before; bit 5: the records come from another
// running program); the rest is the clipboard record data. A paste that is
// accepted leaves a program with every pasted block on its sheet, that saves,
// reads back and undoes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "blocks/BlockFactory.h"
#include "document/ActiveDocument.h"
#include "document/ClipboardRecords.h"
#include "document/DocFile.h"
#include "editor/FenraView.h"
#include "platform/ui/WinApp.h"

inline std::vector<BYTE> FuzzPasteInput(int nSourceLanguage, int nTargetLanguage, const std::vector<BYTE>& records) {
  std::vector<BYTE> out(records.size() + 1);
  out[0] = static_cast<BYTE>((nSourceLanguage == LANGUAGE_LAD ? 1 : 0) | (nTargetLanguage == LANGUAGE_LAD ? 2 : 0));
  std::copy(records.begin(), records.end(), out.begin() + 1);
  return out;
}

// The program's window side, offscreen, once: blocks, the toolkit, and
// questions answered without a window.
inline void FuzzWindowsReady() {
  static const bool bReady = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    AfxEnsureToolkit();
    InitDocumentClasses();
    SetExceptionReporter([](const CString&, UINT) { return 1; });
    return true;
  }();
  (void)bReady;
  // Every box is answered, whatever a test run before in the same program
  // left set: a box waiting for a click would hold the run for ever.
  CTestAnswers::Enable(true);
}

inline int FuzzPaste(const uint8_t* data, size_t size) {
  FuzzWindowsReady();
  if (size < 1) return 0;
  CTestAnswers::Reset();
  const BYTE flags = data[0];
  CFenraDoc source;
  source.m_bAutoDelete = FALSE;
  source.m_nLanguage = (flags & 1) ? LANGUAGE_LAD : LANGUAGE_FBD;
  for (int nType : {BLOCK_TYPE_AND, BLOCK_TYPE_OR}) source.AddBlock(CreateBlockByType(nType));
  g_pClipboardSourceDoc = (flags & 4) ? nullptr : &source;

  CFenraDoc target;
  target.m_bAutoDelete = FALSE;
  target.m_nLanguage = (flags & 2) ? LANGUAGE_LAD : LANGUAGE_FBD;
  target.m_hardware.SetModel((flags & 8) ? 0x1188 : 0x5188);
  CActiveDocumentScope scope(&target);
  CFenraView view;
  view.SetDocument(&target);
  // A block of the target's own language: a ladder holds no gate.
  target.AddBlock(CreateBlockByType((flags & 2) ? BLOCK_TYPE_RELAYCOIL : BLOCK_TYPE_NOT));
  view.m_ptLastClick = {(flags & 16) ? 300 : 0, (flags & 16) ? 200 : 0};
  if (view.PasteRecords(data + 1, size - 1, !(flags & 32))) {
    // Every pasted block lies on the sheet, where it can be dragged.
    const RECT& area = target.m_rcDiagram;
    for (CObject* o : view.m_selBlocks) {
      const auto* b = static_cast<const CBlockObj*>(o);
      const long long x = b->m_ptPos.x, y = b->m_ptPos.y;
      if (x < area.left || y < area.top || x + b->m_nWidth >= area.right || y + b->m_nHeight >= area.bottom)
        __builtin_trap();
    }
    CMemFile file;
    WriteDocument(target, file);
    const std::vector<BYTE> bytes = file.Detach();
    CFenraDoc again;
    again.m_bAutoDelete = FALSE;
    // What was saved reads back, with every block and wire.
    if (!ReadDocumentBytes(again, bytes.data(), bytes.size(), nullptr) ||
        again.m_blockList.GetCount() != target.m_blockList.GetCount() ||
        again.m_lineList.GetCount() != target.m_lineList.GetCount())
      __builtin_trap();
    view.OnEditUndo();
    view.OnEditRedo();
  }
  view.SetDocument(nullptr);
  g_pClipboardSourceDoc = nullptr;
  return 0;
}
