// The message texts of the image: 1280 bytes per message in the message-text
// area of the newer series (cells of both character sets and a descriptor
// per value element), 64 bytes per message in section C of the older series.
#include <algorithm>
#include <string>

#include "blocks/BlockComm.h"
#include "document/FenraDoc.h"
#include "document/MessageElements.h"
#include "image/FenraCoreRule.h"
#include "image/ImageBlockFields.h"
#include "image/ImageChecksum.h"
#include "image/ImageCodes.h"
#include "image/MessageTextCodes.h"
#include "messagetext/core/CellCharacters.h"
#include "messagetext/core/Widget.h"
#include "platform/core/CodePage.h"
#include "platform/core/CoreText.h"

namespace {

using namespace imagefields;

constexpr int kFirstFunctionBlock = FIRST_FUNCTION_BLOCK_NUMBER;

WCHAR FirstChar(const CString& s) { return s.IsEmpty() ? WCHAR(0x20) : s[0]; }

}  // namespace

// The direct pointer wins over the stored number. The result is null when neither leads to a
// block, which callers must check before using it.
CBlockObj* CFenraCoreRule::WidgetBlock(const CWidget* w) {
  if (w->m_pBlock) return w->m_pBlock;
  return w->m_nBlockId > 0 ? FindBlock(w->m_nBlockId) : nullptr;
}

// The element's line and column go into the text as the document holds them, counted from 1.
// Callers hand the result straight back, so the first faulty element ends the encoding.
BOOL CFenraCoreRule::FailWidget(CBlockMSGTEXT* pMsg, const CWidget* w, UINT nWhy) {
  return Fail(ImageError::MessageText, pMsg,
              CString::Formatted(CoreText(coretext::IMAGE_ELEMENT).GetString(), pMsg->m_nId - kFirstFunctionBlock,
                                 w->m_nLine, w->m_nColumn, CoreText(nWhy).GetString()));
}

BOOL CFenraCoreRule::EncodeMessageText(CBlockMSGTEXT* pMsg, int k) {
  // The whole slot must already exist in m_msgBuf: at 1280 bytes a message, k = 2 needs a buffer
  // of at least 3840 bytes.
  if ((k + 1) * MSGTEXT_IMAGE_SIZE > static_cast<int>(m_msgBuf.size())) return FALSE;
  BYTE* pMessage = m_msgBuf.data() + static_cast<size_t>(k) * MSGTEXT_IMAGE_SIZE;
  for (int s = 0; s < 2; ++s) {
    const int nCharSet = s == 0 ? m_pDoc->m_nCharSet1 : m_pDoc->m_nCharSet2;
    const BYTE bySetCode = MessageSetCode(nCharSet);
    for (int l = 1; l <= MSG_LINES; ++l) {
      BYTE* rec = pMessage + 128 * s + MSG_LINE_RECORD * (l - 1);
      BYTE* words = pMessage + MSG_CELL_WORDS + MSG_SET_WORDS * s + 48 * (l - 1);
      // Bytes 0-23 of a line record are the cell types, so the settings sit behind them: byte 27
      // once per set, byte 28 on each line, bytes 29 and 30 once per message.
      if (l == 1) rec[27] = static_cast<BYTE>(TickerMode(*pMsg, s));
      rec[28] = static_cast<BYTE>(TickerLine(*pMsg, l, s));
      if (s == 0 && l == 1) {
        rec[29] = static_cast<BYTE>(CharSetEnabled(*pMsg, 0));
        rec[30] = static_cast<BYTE>(CharSetEnabled(*pMsg, 1));
      }
      for (int j = 0; j < MSG_LINE_CELLS; ++j) {
        const WCHAR u = FirstChar(Cell(*pMsg, s, l, j + 1));
        const bool bPlain = IsPlainCellCharacter(u);
        // A character the set cannot carry would be shown as another one.
        if (!bPlain && !MessageSetCarries(nCharSet, u))
          return Fail(ImageError::MessageText, pMsg,
                      CString::Formatted(CoreText(coretext::IMAGE_MESSAGE_SET_CHARACTER).GetString(),
                                         pMsg->m_nId - kFirstFunctionBlock, l, j + 1, s + 1, CString(u).GetString()));
        // Zero means the character has no special code, and its own character value is then
        // written as the word.
        const int nSpecial = bPlain ? 0 : SpecialCharCode(u);
        if (bPlain || !MessageSetTakesTwoCells(nCharSet, u)) {
          rec[j] = MSG_CELL_SINGLE;
          StoreLE16(words + 2 * j, nSpecial ? static_cast<WORD>(nSpecial) : static_cast<WORD>(u));
          continue;
        }
        // The first byte of the code page form becomes the high half of the word: U+4E00 is D2 BB
        // in code page 936 and gives 0xD2BB. Both bytes are read unchecked, so this relies on
        // MessageSetTakesTwoCells selecting only characters that convert to two bytes.
        const std::string bytes = WideToCodePage(MessageSetCodePage(nCharSet), std::u16string_view(&u, 1));
        rec[j] = bySetCode;
        StoreLE16(words + 2 * j, static_cast<WORD>((static_cast<BYTE>(bytes[0]) << 8) | static_cast<BYTE>(bytes[1])));
        if (j + 1 < MSG_LINE_CELLS) StoreLE16(words + 2 * (j + 1), 0x0020);
        // Together with the loop's own step this passes over the next document cell, whose
        // character is neither checked nor written.
        ++j;  // the second cell of the character keeps its type byte
      }
    }
  }
  // Elements go last because they overwrite cell type bytes in the same line records; encoding the
  // text afterwards would wipe them out.
  return EncodeMessageWidgets(pMsg, pMessage, 0) && EncodeMessageWidgets(pMsg, pMessage, 1);
}

BOOL CFenraCoreRule::EncodeMessageWidgets(CBlockMSGTEXT* pMsg, BYTE* pMessage, int nSet) {
  // The counters run over all four lines of one set and start again for the other, since each set
  // has its own bar and on/off areas.
  int nBars = 0, nScopes = 0, nPointers = 0, nOnOff = 0;
  BYTE* pOnOff = pMessage + MSG_ONOFF_TEXTS + MSG_ONOFF_SET * nSet;
  BYTE* pBars = pMessage + MSG_BARS + MSG_BAR_SET * nSet;
  const auto record = [&](int l) { return pMessage + 128 * nSet + MSG_LINE_RECORD * (l - 1); };
  // Checked before anything is written: elements share the record bytes of their line, so a later
  // one would silently replace part of an earlier one.
  if (const CWidget* w = OverlappingWidget(*m_pDoc, *pMsg, nSet))
    return FailWidget(pMsg, w, coretext::MSG_ELEMENT_OVERLAPS);
  for (int l = 1; l <= MSG_LINES; ++l) {
    const CArray<CWidget*, CWidget*>& list = Widgets(*pMsg, nSet, l);
    for (int i = 0; i < list.GetSize(); ++i) {
      const CWidget* w = list[i];
      if (!w) continue;
      // A nonzero fault is itself the number of the text that explains it, so it is passed on as
      // the reason.
      if (const UINT nFault = WidgetFault(*m_pDoc, *pMsg, *w, l)) return FailWidget(pMsg, w, nFault);
      const int c = w->m_nColumn - 1;
      if (c < 0 || c >= MSG_LINE_CELLS) return FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_OUTSIDE_LINE);
      // Writes n bytes at column c of the record of line nLine.
      BYTE* rec = nullptr;
      // Besides testing the space, this sets rec, which stays null until it succeeds. Each branch
      // must call it before writing through rec. An element of 6 bytes fits at c = 18 but not at c
      // = 19.
      const auto room = [&](int nLine, int n) {
        if (nLine > MSG_LINES || c + n > MSG_LINE_CELLS) return false;
        rec = record(nLine) + c;
        return true;
      };
      CBlockObj* pBlock = WidgetBlock(w);
      if (w->m_nKind == WIDGET_GRAPH && !pBlock) {
        if (!room(1, lcdelement::kGraphBytes)) return FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_NOT_FIT);
        for (int r = 0; r < MSG_LINES; ++r) {
          BYTE* p = record(r + 1) + c;
          p[0] = 0xDD;
          p[1] = static_cast<BYTE>(r);
          p[2] = static_cast<BYTE>(w->m_nOption);
        }
        continue;
      }
      if (!pBlock) return FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_NO_BLOCK);
      const int nIndex = pBlock->m_nId - kFirstFunctionBlock;
      BYTE byCode = 0, byFlag = 0;
      // This and wantFunction report their failure themselves, so their callers return a plain
      // FALSE instead of failing a second time.
      const auto valueCode = [&]() {
        if (!GetWidgetValueCode(pBlock->m_nType, w->m_nValueIndex, &byCode, &byFlag)) {
          FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_NO_VALUE);
          return false;
        }
        return true;
      };
      const auto wantFunction = [&]() {
        // The index is negative for blocks numbered below the function blocks, and a larger one
        // would lose its high bits in the 16-bit field.
        if (nIndex < 0 || nIndex > 0xFFFF) {
          FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_NOT_FUNCTION);
          return false;
        }
        return true;
      };
      // The order of these branches matters. An element on the message's own block is written by
      // its parameter, and one on an analog input or flag by its block type, before its kind is
      // looked at. Only on/off elements are kept out of this first branch.
      if (w->m_nKind != WIDGET_ONOFF && pBlock == pMsg) {
        if (!room(l, lcdelement::kOwnValueBytes)) return FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_NOT_FIT);
        switch (w->m_nParamId) {
          case 1: rec[0] = 4; break;
          case 2: rec[0] = 5; break;
          case 3: rec[0] = 6; break;
          case 34: rec[0] = 3; break;
          default: rec[0] = 0; break;
        }
      } else if (pBlock->m_nType == BLOCK_TYPE_ANALOGIN || pBlock->m_nType == BLOCK_TYPE_ANALOGFLAG) {
        WORD wOperand = 0;
        if (!GetOperandWord(&wOperand, pBlock, FALSE)) return FALSE;
        const BOOL bInput = pBlock->m_nType == BLOCK_TYPE_ANALOGIN;
        if (!room(l, bInput ? lcdelement::kAnalogInputBytes : lcdelement::kAnalogFlagBytes)) return FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_NOT_FIT);
        rec[0] = bInput ? 7 : 14;
        // The operand starts at byte 2 for an analog input but at byte 1 for an analog flag. For
        // the input, byte 1 keeps the cell type the text pass wrote.
        StoreLE16(rec + (bInput ? 2 : 1), wOperand);
      } else if (w->m_nKind == WIDGET_BAR) {
        if (!room(l, lcdelement::kBarBytes)) return FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_NOT_FIT);
        // 128 bytes in records of 16 give 8 bars per set; a ninth would run into the area behind
        // it.
        if (nBars >= MSG_BAR_SET / MSG_BAR_RECORD) return FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_BAR_TOO_MANY);
        if (!wantFunction() || !valueCode()) return FALSE;
        rec[0] = 0xA9;
        // The line record holds the byte offset of the descriptor within its set, so the third bar
        // stores 32. It must be taken before nBars is advanced below.
        rec[1] = static_cast<BYTE>(nBars * 16);
        BYTE* bar = pBars + MSG_BAR_RECORD * nBars++;
        StoreLE16(bar, static_cast<WORD>(nIndex));
        bar[2] = byCode;
        bar[3] = byFlag;
        StoreLE16(bar + 4, static_cast<WORD>(w->m_nMaxValue));
        StoreLE16(bar + 6, static_cast<WORD>(w->m_nMinValue));
        bar[8] = 0;
        bar[9] = static_cast<BYTE>(w->m_nWidth - 1);
      } else if (w->m_nKind == WIDGET_TIME) {
        if (!room(l, lcdelement::kTimeBytes)) return FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_NOT_FIT);
        if (!wantFunction() || !valueCode()) return FALSE;
        rec[0] = 10;
        StoreLE16(rec + 2, static_cast<WORD>(nIndex));
        rec[4] = byCode;
        rec[5] = byFlag;
        rec[6] = static_cast<BYTE>(w->m_nOption);
      } else if (w->m_nKind == WIDGET_ONOFF) {
        if (!room(l, lcdelement::kOnOffBytes)) return FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_NOT_FIT);
        // 192 bytes in texts of 16 give 12 per set. Unlike a bar, the line record stores the plain
        // number of the text, not its byte offset.
        if (nOnOff >= MSG_ONOFF_SET / MSG_ONOFF_TEXT) return FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_ONOFF_TOO_MANY);
        WORD wOperand = 0;
        if (!GetOperandWord(&wOperand, pBlock, FALSE)) return FALSE;
        rec[0] = 8;
        rec[1] = static_cast<BYTE>(nOnOff);
        StoreLE16(rec + 2, wOperand);
        BYTE* text = pOnOff + MSG_ONOFF_TEXT * nOnOff++;
        for (int row = 1; row <= 2; ++row)
          for (int col = 1; col <= 8; ++col) {
            const CString& s = w->m_strStateText[row][col];
            // Each character is stored as a single byte, so one the on/off text cannot carry is
            // refused here rather than cut down to its low byte.
            if (!s.IsEmpty() && !OnOffTextCarries(s[0]))
              return Fail(ImageError::MessageText, pMsg,
                          CString::Formatted(CoreText(coretext::IMAGE_ONOFF_CHARACTER).GetString(),
                                             pMsg->m_nId - kFirstFunctionBlock, w->m_nLine, w->m_nColumn,
                                             s.Left(1).GetString()));
            // Rows and columns count from 1, so row 2, column 3 goes to byte 10. An empty cell
            // becomes 0, not a blank.
            text[8 * (row - 1) + col - 1] = s.IsEmpty() ? 0 : static_cast<BYTE>(s[0]);
          }
      } else if (w->m_nKind == WIDGET_SCOPE || w->m_nKind == WIDGET_POINTER) {
        const BOOL bScope = w->m_nKind == WIDGET_SCOPE;
        int& nCount = bScope ? nScopes : nPointers;
        // A chart spans several lines, so the space is tested on its last one. That leaves rec on
        // the last line, which is why the loop addresses each line through record().
        if (!room(l + lcdelement::kChartLines - 1, bScope ? lcdelement::kScopeBytes : lcdelement::kPointerBytes)) return FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_NOT_FIT_LINES);
        if (!wantFunction() || !valueCode()) return FALSE;
        for (int r = 0; r < lcdelement::kChartLines; ++r) {
          BYTE* p = record(l + r) + c;
          // The high half of the byte is the line within the chart: a scope gives 0x0B, then 0x1B;
          // a pointer gives 0x0C, then 0x1C. The other fields repeat on each line.
          p[0] = static_cast<BYTE>((bScope ? 0x0B : 0x0C) + 16 * r);
          p[1] = static_cast<BYTE>(nCount);
          StoreLE16(p + 2, static_cast<WORD>(nIndex));
          p[4] = byCode;
          p[5] = byFlag;
          StoreLE16(p + 6, static_cast<WORD>(w->m_nMaxValue));
          StoreLE16(p + 8, static_cast<WORD>(w->m_nMinValue));
          if (bScope) StoreLE16(p + 10, static_cast<WORD>(m_pDoc->m_nScopeTime));
        }
        // Advanced only after all lines are written, so they share one number. Scopes and pointers
        // are counted apart.
        ++nCount;
      } else {
        if (!room(l, lcdelement::kValueBytes)) return FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_NOT_FIT);
        // Index and kind share one word, 12 bits and 4 bits: index 5 with kind 3 gives 0x3005. A
        // value outside these ranges would spill into the other field.
        if (nIndex < 0 || nIndex > 0x0FFF || w->m_nKind < 0 || w->m_nKind > 15)
          return FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_VALUE_RANGE);
        WORD wCode = 0;
        GetElementCode(&wCode, pBlock);
        rec[0] = 2;
        rec[1] = static_cast<BYTE>(wCode >> 8);
        StoreLE16(rec + 2, static_cast<WORD>(nIndex | (w->m_nKind << 12)));
      }
    }
  }
  return TRUE;
}

// Each line is a record of 16 bytes: a code, then the fields that code needs, then text. Only the
// first character set is written.
BOOL CFenraCoreRule::EncodeMessageTextOld(CBlockMSGTEXT* pMsg, BYTE* pMessage) {
  if (const CWidget* w = OverlappingWidget(*m_pDoc, *pMsg, 0)) return FailWidget(pMsg, w, coretext::MSG_ELEMENT_OVERLAPS);
  for (int l = 1; l <= MSG_LINES; ++l) {
    BYTE* rec = pMessage + 16 * (l - 1);
    BYTE codes[MSG_OLD_COLUMNS];
    for (int col = 1; col <= MSG_OLD_COLUMNS; ++col) {
      const CString& s = Cell(*pMsg, 0, l, col);
      // A blank is given its code directly; for other characters a result of 0 means there is no
      // code, which failCharacter reports.
      codes[col - 1] = (s.IsEmpty() || s == _T(" ")) ? 0x5B : DeviceShownCharCode(s[0]);
    }
    // A character sent without a code would end the line's text there.
    const auto failCharacter = [&](int nFrom, int nTo) {
      for (int i = nFrom; i < nTo; ++i)
        if (codes[i] == 0)
          return Fail(ImageError::MessageText, pMsg,
                      CString::Formatted(CoreText(coretext::IMAGE_MESSAGE_CHARACTER).GetString(),
                                         pMsg->m_nId - kFirstFunctionBlock, l, i + 1));
      return TRUE;
    };
    const CArray<CWidget*, CWidget*>& list = Widgets(*pMsg, 0, l);
    const CWidget* w = nullptr;
    // The record has room for one element, so the first entry that is not null is taken.
    for (int i = 0; i < list.GetSize() && !w; ++i) w = list[i];
    // Copies the text up to its first 0 code, zeros after it.
    const auto copyText = [&](const BYTE* pText, int nText, int nAt, int nMax) {
      bool bEnded = false;
      // The limit of 16 keeps the copy inside the line's record even when nMax asks for more.
      for (int i = 0; i < nMax && nAt + i < 16; ++i) {
        const BYTE b = i < nText && !bEnded ? pText[i] : 0;
        if (b == 0) bEnded = true;
        rec[nAt + i] = bEnded ? 0 : b;
      }
    };
    if (!w) {
      if (!failCharacter(0, MSG_OLD_COLUMNS)) return FALSE;
      rec[0] = 1;
      copyText(codes, MSG_OLD_COLUMNS, 2, MSG_OLD_COLUMNS);
      continue;
    }
    if (const UINT nFault = WidgetFault(*m_pDoc, *pMsg, *w, l)) return FailWidget(pMsg, w, nFault);
    const int nWidth = w->m_nWidth;
    const int c = w->m_nColumn - 1;
    if (c < 0 || nWidth < 0 || c + nWidth > MSG_OLD_COLUMNS)
      return FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_NOT_FIT);
    // Only the text on either side of the element is checked, as the characters beneath it are not
    // sent.
    if (!failCharacter(0, c) || !failCharacter(c + nWidth, MSG_OLD_COLUMNS)) return FALSE;
    BYTE text[MSG_OLD_COLUMNS];
    int nText = 0;
    // The text closes up around the element: at c = 4 with width 5, codes 0-3 and 9-11 are joined
    // into 7. Byte 1 of the record keeps c, the place where they were parted.
    for (int i = 0; i < MSG_OLD_COLUMNS; ++i)
      if (i < c || i >= c + nWidth) text[nText++] = codes[i];
    int nCode = 2;
    switch (w->m_nParamId) {
      case 34: nCode = 3; break;
      case 1: nCode = 4; break;
      case 2: nCode = 5; break;
      case 3: nCode = 6; break;
      case -1: nCode = 1; break;
      default: break;
    }
    rec[0] = static_cast<BYTE>(nCode);
    rec[1] = static_cast<BYTE>(c);
    const int nMax = MSG_OLD_COLUMNS - nWidth;
    // Code 2 is the default and the only one that names a block, which must be a function block so
    // that the stored index is not negative.
    if (nCode == 2) {
      CBlockObj* pBlock = WidgetBlock(w);
      if (!pBlock || pBlock->m_nId < kFirstFunctionBlock)
        return FailWidget(pMsg, w, coretext::IMAGE_ELEMENT_NO_BLOCK);
      WORD wCode = 0;
      GetElementCode(&wCode, pBlock);
      StoreLE16(rec + 2, static_cast<WORD>(pBlock->m_nId - kFirstFunctionBlock));
      rec[4] = static_cast<BYTE>(wCode >> 8);
      rec[5] = static_cast<BYTE>(w->m_nKind + (pBlock->m_nType == BLOCK_TYPE_RG ? 1 : 0));
      // Seven bytes of fields leave 9 for text in the 16-byte record, so anything longer is cut
      // there.
      copyText(text, nText, 7, std::min(nMax, 9));
    } else if (nCode == 3 || nCode == 4) {
      copyText(text, nText, 2, std::min(nMax, 14));
    } else if (nCode == 5 || nCode == 6) {
      // The text starts nWidth bytes later than for codes 3 and 4: with width 5 it begins at byte
      // 7, and its 7 codes end at byte 13.
      copyText(text, nText, 2 + nWidth, std::min(nMax, 14 - nWidth));
    }
  }
  return TRUE;
}
