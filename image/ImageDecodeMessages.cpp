// The message texts read back: the cells and value elements of the newer
// series' message-text area, and section C of the older series.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "blocks/BlockComm.h"
#include "document/FenraDoc.h"
#include "document/MessageElements.h"
#include "image/ImageBlockFields.h"
#include "image/ImageCodes.h"
#include "image/ImageDecoder.h"
#include "image/MessageTextCodes.h"
#include "messagetext/core/ParamCatalogue.h"
#include "messagetext/core/Widget.h"
#include "platform/core/CodePage.h"
#include "platform/core/CoreText.h"

namespace {

using namespace imagefields;

constexpr int kFirstFunctionBlock = FIRST_FUNCTION_BLOCK_NUMBER;

// The text of an element of the parameter, as the insertion gave it.
CString ParameterName(int nParamId) {
  if (nParamId < 0 || nParamId >= g_parameterNames.GetSize()) return CString();
  if (const char16_t* pszShort = ShortParameterText(nParamId)) return pszShort;
  return g_parameterNames[nParamId];
}

// The map key of a function code byte in a message text (no gate row).
WORD ParameterKey(BYTE c) {
  switch (c) {
    case 0x23: case 0x25: case 0x38: case 0x3B: case 0x3C: case 0x47: return static_cast<WORD>(c << 8);
    case 0x29: case 0x43: return static_cast<WORD>((c << 8) | 0xC0);
    default: return static_cast<WORD>((c << 8) | 0x40);
  }
}

// Position nPos of a type's graphic list, -1 outside it.
int GraphicEntry(int nType, int nPos) {
  const ParamCatalogueRow* r = FindParamCatalogueRow(nType);
  return r && nPos >= 0 && nPos < r->nGraphicCount && nPos < 5 ? r->anGraphics[nPos] : -1;
}

CString TypeTitle(int nType) {
  CString s;
  g_blockTypeTitles.Lookup(nType, s);
  return s;
}

// The values of a found block for a value code (bar, scope, pointer, time).
void SetValueFromCode(CWidget* w, int nType, int nCode) {
  w->m_nValueIndex = FindWidgetValueIndex(nType, nCode);
  w->m_nParamId = GraphicEntry(nType, w->m_nValueIndex);
  w->m_strText = ParameterName(w->m_nParamId);
}

// Whether a cell of a newer message text in character set nCharSet shows ch
// as the page would send it: in one cell (bTwoCells FALSE) or as a character
// of two cells.
BOOL CarriedAs(int nCharSet, WCHAR ch, BOOL bTwoCells) {
  return MessageSetCarries(nCharSet, ch) && MessageSetTakesTwoCells(nCharSet, ch) == static_cast<bool>(bTwoCells);
}

}  // namespace

BOOL CImageDecoder::NoCharacter(CBlockMSGTEXT* pMsg, int s, int l, int j, WORD w) {
  return Fail(CoreTextFormatted(coretext::UPLOAD_MSG_NO_CHARACTER, pMsg->m_nId - kFirstFunctionBlock,
                                CString::Formatted(u"0x%04X", w).GetString(), l, j + 1, s + 1),
              pMsg->m_nId);
}

BOOL CImageDecoder::DecodeMessageText(CBlockMSGTEXT* pMsg, int m) {
  if (m_nMessageBytes == 0) return TRUE;  // the image carries no texts
  if (static_cast<long long>(m) * MSGTEXT_IMAGE_SIZE > m_nMessageBytes)
    return Fail(CoreTextFormatted(coretext::UPLOAD_MSG_NO_TEXTS, pMsg->m_nId - kFirstFunctionBlock, m_nMessageBytes),
                pMsg->m_nId);
  const BYTE* pMessage = m_pMessages + static_cast<size_t>(m - 1) * MSGTEXT_IMAGE_SIZE;
  for (int s = 0; s < 2; ++s) {
    const UINT nCodePage = MessageSetCodePage(m_nCharSet[s]);
    const BYTE bySetCode = MessageSetCode(m_nCharSet[s]);
    for (int l = 1; l <= MSG_LINES; ++l) {
      const BYTE* rec = pMessage + 128 * s + MSG_LINE_RECORD * (l - 1);
      const BYTE* words = pMessage + MSG_CELL_WORDS + MSG_SET_WORDS * s + 48 * (l - 1);
      for (int j = 0; j < MSG_LINE_CELLS; ++j) {
        const BYTE t = rec[j];
        const WORD w = static_cast<WORD>(words[2 * j] | (words[2 * j + 1] << 8));
        // A character of two cells: its type byte, or a value element's
        // bytes laid over it (the cell then still holds the character's
        // two bytes, which no one-cell character is sent as).
        const BOOL bTwoCells = t == bySetCode || (t != MSG_CELL_SINGLE && w >= 0x8000);
        // On the last cell such a character has no second one: the page
        // keeps it in one cell there, the download sends its two bytes.
        if (nCodePage && bTwoCells) {
          const char bytes[2] = {static_cast<char>(w >> 8), static_cast<char>(w & 0xFF)};
          const CString ch = CodePageToWide(nCodePage, std::string_view(bytes, 2));
          if (ch.GetLength() == 1) {
            if (!CarriedAs(m_nCharSet[s], ch[0], TRUE)) return NoCharacter(pMsg, s, l, j, w);
            // The download writes a blank into the word of the second cell.
            if (j + 1 < MSG_LINE_CELLS && (words[2 * j + 2] != 0x20 || words[2 * j + 3] != 0))
              return Fail(CoreTextFormatted(coretext::UPLOAD_MSG_SECOND_CELL, pMsg->m_nId - kFirstFunctionBlock, l,
                                            j + 2),
                          pMsg->m_nId);
            Cell(*pMsg, s, l, j + 1) = ch;
            if (j + 1 < MSG_LINE_CELLS) Cell(*pMsg, s, l, j + 2).Empty();
            ++j;
            continue;
          }
        }
        const WCHAR special = SpecialCharOfCode(w);
        const WCHAR ch = special ? special : static_cast<WCHAR>(w);
        if (!CarriedAs(m_nCharSet[s], ch, FALSE)) return NoCharacter(pMsg, s, l, j, w);
        Cell(*pMsg, s, l, j + 1) = CString(ch, 1);
      }
      // Each setting is a check box or a choice of two, sent as 0 or 1: any
      // other byte is no setting the page could show.
      std::vector<std::pair<int*, BYTE>> settings{{&TickerLine(*pMsg, l, s), rec[28]}};
      if (l == 1) settings.push_back({&TickerMode(*pMsg, s), rec[27]});
      if (s == 0 && l == 1) {
        settings.push_back({&CharSetEnabled(*pMsg, 0), rec[29]});
        settings.push_back({&CharSetEnabled(*pMsg, 1), rec[30]});
      }
      for (const auto& [pSetting, by] : settings) {
        if (by > 1)
          return Fail(CoreTextFormatted(coretext::UPLOAD_MSG_SETTING, pMsg->m_nId - kFirstFunctionBlock, l, s + 1,
                                        static_cast<int>(by)),
                      pMsg->m_nId);
        *pSetting = by;
      }
    }
  }
  return DecodeMessageWidgets(pMsg, pMessage, 0) && DecodeMessageWidgets(pMsg, pMessage, 1);
}

BOOL CImageDecoder::DecodeMessageWidgets(CBlockMSGTEXT* pMsg, const BYTE* pMessage, int s) {
  const BYTE* pOnOff = pMessage + MSG_ONOFF_TEXTS + MSG_ONOFF_SET * s;
  const BYTE* pBars = pMessage + MSG_BARS + MSG_BAR_SET * s;
  int nOnOff = 0, nBars = 0, nScopes = 0, nPointers = 0;
  const int nMsg = pMsg->m_nId - kFirstFunctionBlock;
  const BYTE bySetCode = MessageSetCode(m_nCharSet[s]);
  for (int l = 1; l <= MSG_LINES; ++l) {
    const BYTE* rec = pMessage + 128 * s + MSG_LINE_RECORD * (l - 1);
    int j = 0;
    while (j < MSG_LINE_CELLS) {
      // e[k]: the record's bytes from j; the element must fit the 24 cells.
      const BYTE* e = rec + j;
      const auto fits = [&](int n) { return j + n <= MSG_LINE_CELLS; };
      const auto damaged = [&]() {
        return Fail(CoreTextFormatted(coretext::UPLOAD_MSG_BROKEN_AT, nMsg, l, j + 1),
                    pMsg->m_nId);
      };
      // Cells [from, to) of the line that hold type bytes: a character of
      // one cell, or the first of a character of two cells in a Chinese set
      // with the fill in its second (which may begin before from, and end
      // after to). The cell after the last character; -1 for another byte.
      const auto cellTypes = [&](int from, int to) {
        to = std::min(to, MSG_LINE_CELLS);
        int k = from;
        for (; k < to; ++k) {
          const BYTE t = rec[k];
          if (t == MSG_CELL_SINGLE || (t == IMAGE_FILL && k == from)) continue;
          if (t != bySetCode || bySetCode == MSG_CELL_SINGLE) return -1;
          if (k + 1 < MSG_LINE_CELLS && rec[k + 1] != IMAGE_FILL) return -1;
          ++k;
        }
        return std::max(k, to);
      };
      // The lines below an element of nLines lines, from its column: each
      // its code (the first line's, 16 on a line, or a graph's row) and the
      // first line's bytes from 1 (a graph's option from 2) of nBytes.
      const auto chartLines = [&](int nLines, int nBytes) {
        for (int r = 1; r < nLines; ++r) {
          if (l + r > MSG_LINES) return false;
          const BYTE* q = e + MSG_LINE_RECORD * r;
          if (e[0] == 0xDD ? q[0] != 0xDD || q[1] != r || q[2] != e[2]
                           : q[0] != e[0] + 16 * r || !std::equal(e + 1, e + nBytes, q + 1))
            return false;
        }
        return true;
      };
      // The byte an analog input's or a scale time's record leaves at 1:
      // the type byte of its cell (the second half of a character, or the
      // first of one whose second lies under the record).
      const auto leftTypeByte = [&](BYTE t) { return t == MSG_CELL_SINGLE || t == IMAGE_FILL || t == bySetCode; };
      CWidget* pMade = nullptr;
      const auto make = [&](int nLeft, int nWidth, int nHeight, COLORREF crFill) {
        auto* w = new CWidget(20 * nLeft, 37 * (l - 1), nWidth, nHeight, crFill);
        w->m_nLine = l;
        w->m_nColumn = j + 1;
        Widgets(*pMsg, s, l).Add(w);
        pMade = w;
        return w;
      };
      // The block a widget names: found now or resolved after the walk.
      const auto attach = [&](CWidget* w, int nId) {
        w->m_nBlockId = nId;
        w->m_pBlock = Find(nId);
        if (!w->m_pBlock) pMsg->m_bVisited = 1;
        return w->m_pBlock;
      };
      // A value element of parameter x, nWidth cells wide.
      const auto param = [&](int x, int nKind, int nWidth) {
        CWidget* w = make(j, 20 * nWidth, 37, 0x808080);
        w->m_nParamId = x;
        w->m_strText = ParameterName(x);
        w->m_nKind = nKind;
        w->m_nWidth = nWidth;
        return w;
      };
      int nNext = 1;
      int nRecordBytes = 0;  // of an element: the cells after them hold type bytes
      switch (e[0]) {
        case 2: {
          if (!fits(lcdelement::kValueBytes)) return damaged();
          nRecordBytes = lcdelement::kValueBytes;
          int nType = 0;
          if (!LookupFunctionCodeType(ParameterKey(e[1]), &nType)) return damaged();
          const int p = e[3] >> 4;
          const int x = GetMessageTextParam(nType, TRUE, p);
          const int nWidth = GetParameterWidth(x);
          if (x < 0 || nWidth <= 0) return damaged();
          attach(param(x, p, nWidth), kFirstFunctionBlock + (e[3] & 0x0F) * 256 + e[2]);
          nNext = nWidth;
          break;
        }
        case 3: case 4: case 5: case 6: {
          nRecordBytes = lcdelement::kOwnValueBytes;
          const int x = GetMessageTextParam(BLOCK_TYPE_MSGTEXT, TRUE, e[0] - 3);
          const int nWidth = GetParameterWidth(x);
          CWidget* w = param(x, WIDGET_PARAM, nWidth);
          w->m_pBlock = pMsg;
          w->m_nBlockId = pMsg->m_nId;
          nNext = nWidth;
          break;
        }
        case 7: case 14: {
          const BOOL bInput = e[0] == 7;
          if (!fits(bInput ? lcdelement::kAnalogInputBytes : lcdelement::kAnalogFlagBytes)) return damaged();
          nRecordBytes = bInput ? lcdelement::kAnalogInputBytes : lcdelement::kAnalogFlagBytes;
          if (bInput && !leftTypeByte(e[1])) return damaged();
          const WORD wOperand = bInput ? static_cast<WORD>(e[2] | (e[3] << 8)) : static_cast<WORD>(e[1] | (e[2] << 8));
          if ((wOperand >> 12) != (bInput ? OPERAND_KIND_ANALOG_INPUT : OPERAND_KIND_ANALOG_FLAG)) return damaged();
          const int x = FirstMessageTextEntry(bInput ? BLOCK_TYPE_ANALOGIN : BLOCK_TYPE_ANALOGFLAG);
          const int nWidth = GetParameterWidth(x);
          attach(param(x, WIDGET_PARAM, nWidth), (bInput ? 4000 : 4288) + (wOperand & 0x3FF));
          nNext = nWidth;
          break;
        }
        case 8: {
          // Its text is the next of its set's: the record names that slot.
          if (!fits(lcdelement::kOnOffBytes) || nOnOff >= MSG_ONOFF_SET / MSG_ONOFF_TEXT || e[1] != nOnOff)
            return damaged();
          const WORD wOperand = static_cast<WORD>(e[2] | (e[3] << 8));
          nRecordBytes = lcdelement::kOnOffBytes;
          int nId = 0;
          if ((wOperand >> 12) == OPERAND_KIND_FUNCTION_BLOCK) {
            nId = kFirstFunctionBlock + (wOperand & 0x3FF);
          } else {
            CBlockObj probe;
            if (!DecodeElementOperand(&probe, 0, wOperand)) return FALSE;
            nId = probe.m_nSrcId[0];
          }
          CWidget* w = make(j, 160, 37, 0xC0C0C0);
          if (CBlockObj* pBlock = attach(w, nId)) {
            w->m_nParamId = FirstMessageTextEntry(pBlock->m_nType);
            w->m_strText = TypeTitle(pBlock->m_nType);
          } else {
            w->m_nParamId = 0;
          }
          w->m_nKind = WIDGET_ONOFF;
          w->m_nWidth = lcdelement::kOnOffCells;
          const BYTE* text = pOnOff + MSG_ONOFF_TEXT * nOnOff++;
          for (int c = 0; c < CWidget::STATE_COLUMNS; ++c) w->m_strStateText[0][c] = _T("W");
          for (int row = 1; row <= 2; ++row) {
            w->m_strStateText[row][0] = _T("W");
            for (int c = 1; c <= 8; ++c) {
              const BYTE by = text[8 * (row - 1) + c - 1];
              // The download sends nothing else: the page takes no other.
              if (by && !OnOffTextCarries(by))
                return Fail(CoreTextFormatted(coretext::UPLOAD_MSG_ONOFF_CHARACTER, pMsg->m_nId - kFirstFunctionBlock, l,
                                              j + 1, CString::Formatted(u"0x%02X", by).GetString()),
                            pMsg->m_nId);
              w->m_strStateText[row][c] = by ? CString(static_cast<WCHAR>(by), 1) : CString();
            }
          }
          nNext = lcdelement::kOnOffCells;
          break;
        }
        case 10: case 11: case 12: {
          const int nKind = e[0] == 10 ? WIDGET_TIME : e[0] == 11 ? WIDGET_SCOPE : WIDGET_POINTER;
          if (!fits(nKind == WIDGET_TIME    ? lcdelement::kTimeBytes
                    : nKind == WIDGET_SCOPE ? lcdelement::kScopeBytes
                                            : lcdelement::kPointerBytes))
            return damaged();
          if (nKind != WIDGET_TIME && l > MSG_LINES - lcdelement::kChartLines + 1) return damaged();
          nRecordBytes = nKind == WIDGET_TIME    ? lcdelement::kTimeBytes
                         : nKind == WIDGET_SCOPE ? lcdelement::kScopeBytes
                                                 : lcdelement::kPointerBytes;
          // A scope or a pointer names its place among those of its kind, and
          // the lines below carry its record again, each with its line's code.
          if (nKind != WIDGET_TIME && e[1] != (nKind == WIDGET_SCOPE ? nScopes++ : nPointers++)) return damaged();
          if (nKind != WIDGET_TIME && !chartLines(lcdelement::kChartLines, nRecordBytes)) return damaged();
          if (nKind == WIDGET_TIME && !leftTypeByte(e[1])) return damaged();
          CWidget* w = nKind == WIDGET_TIME ? make(j, 220, 37, 0xFF8080) : make(j, 240, 111, 0xFF8080);
          if (CBlockObj* pBlock = attach(w, kFirstFunctionBlock + e[2] + 256 * e[3]))
            SetValueFromCode(w, pBlock->m_nType, e[4]);
          else
            w->m_nParamId = e[4];
          m_valueFlags.emplace_back(w, e[5]);
          if (nKind == WIDGET_TIME) {
            w->m_nOption = e[6];
          } else {
            w->m_nMaxValue = static_cast<int16_t>(e[6] | (e[7] << 8));
            w->m_nMinValue = static_cast<int16_t>(e[8] | (e[9] << 8));
            if (nKind == WIDGET_SCOPE) {
              w->m_nOption = e[10] | (e[11] << 8);
              m_nScopeTime = w->m_nOption;
            }
          }
          w->m_nKind = nKind;
          w->m_nWidth = nKind == WIDGET_TIME ? lcdelement::kTimeCells : lcdelement::kChartCells;
          nNext = w->m_nWidth;
          break;
        }
        case 27: case 28: case 43: case 44:
          nNext = lcdelement::kChartCells;
          nRecordBytes = e[0] == 27 || e[0] == 43 ? lcdelement::kScopeBytes : lcdelement::kPointerBytes;
          break;
        case 0xA9: {
          if (!fits(lcdelement::kBarBytes) || nBars >= MSG_BAR_SET / MSG_BAR_RECORD || e[1] != nBars * 16)
            return damaged();
          const BYTE* bar = pBars + MSG_BAR_RECORD * nBars++;
          nRecordBytes = lcdelement::kBarBytes;
          const int nWidth = bar[9] + 1;
          CWidget* w = make(j, 20 * nWidth, 37, 0xFF8080);
          if (CBlockObj* pBlock = attach(w, kFirstFunctionBlock + bar[0] + 256 * bar[1]))
            SetValueFromCode(w, pBlock->m_nType, bar[2]);
          else
            w->m_nParamId = bar[2];
          m_valueFlags.emplace_back(w, bar[3]);
          w->m_nMaxValue = static_cast<int16_t>(bar[4] | (bar[5] << 8));
          w->m_nMinValue = static_cast<int16_t>(bar[6] | (bar[7] << 8));
          w->m_nKind = WIDGET_BAR;
          w->m_nWidth = nWidth;
          nNext = nWidth;
          break;
        }
        case 0xDD:
          if (!fits(lcdelement::kGraphBytes)) return damaged();
          nRecordBytes = lcdelement::kGraphBytes;
          if (e[1] == 0 && !chartLines(lcdelement::kGraphLines, 1)) return damaged();
          if (e[1] == 0) {
            CWidget* w = make(j, 240, 148, 0xFF8080);
            w->m_bSelected = FALSE;
            w->m_nParamId = -1;
            w->m_nOption = e[2];
            w->m_nKind = WIDGET_GRAPH;
            w->m_nWidth = lcdelement::kGraphCells;
          }
          nNext = lcdelement::kGraphCells;
          break;
        default:
          // A cell's type byte: a character of one cell, or the first of a
          // character of two cells in a Chinese set (the second keeps the fill;
          // on the last cell it has none).
          if (e[0] == bySetCode && bySetCode != MSG_CELL_SINGLE && (!fits(2) || e[1] == IMAGE_FILL))
            nNext = fits(2) ? 2 : 1;
          else if (e[0] != MSG_CELL_SINGLE)
            return damaged();
          break;
      }
      if (!m_result.IsOk()) return FALSE;
      // An element's record may reach past its cells (a bar graph of one
      // cell), a character under its last cell past them.
      if (nRecordBytes) {
        const int nEnd = cellTypes(j + nRecordBytes, j + nNext);
        if (nEnd < 0) return damaged();
        nNext = std::max({nNext, nRecordBytes, nEnd - j});
      }
      // An element whose cells or record bytes run past its line is left
      // out, as opening a file leaves it out: the page could not show it.
      if (pMade && !ElementKeptInItsLine(*pMade, TRUE, pMsg->m_nId)) {
        CArray<CWidget*, CWidget*>& list = Widgets(*pMsg, s, l);
        list.RemoveAt(list.GetSize() - 1);
        m_leftOut.emplace_back(pMsg, pMade);
      }
      j += nNext;
    }
  }
  return TRUE;
}

BOOL CImageDecoder::DecodeMessageTextOld(CBlockMSGTEXT* pMsg, int m) {
  int nSize = 0;
  const BYTE* pC = Section("C", &nSize);
  if (m * IMAGE_OLD_MESSAGE_BYTES > nSize)
    return Fail(CoreTextFormatted(coretext::UPLOAD_MSG_MORE_THAN_IMAGE, m), pMsg->m_nId);
  const BYTE* pMessage = pC + IMAGE_OLD_MESSAGE_BYTES * (m - 1);
  // A device code as a cell: a blank (0x5B) gives an empty cell, so that the
  // text comes back as it was written. The download sends no code without a
  // character: one marks the line.
  BOOL bNoCharacter = FALSE;
  const auto cell = [&](BYTE code) {
    const BYTE ch = code == 0x5B ? 0 : DeviceCharFromCode(code);
    if (code != 0x5B && !ch) bNoCharacter = TRUE;
    return ch ? CString(static_cast<WCHAR>(ch), 1) : CString();
  };
  const auto noCharacter = [&](int l) {
    return Fail(CoreTextFormatted(coretext::UPLOAD_MSG_NO_CHARACTER_IN_LINE, pMsg->m_nId - kFirstFunctionBlock, l),
                pMsg->m_nId);
  };
  for (int l = 1; l <= MSG_LINES; ++l) {
    const BYTE* r = pMessage + 16 * (l - 1);
    if (r[0] == 1) {
      for (int col = 1; col <= MSG_OLD_COLUMNS; ++col) Cell(*pMsg, 0, l, col) = cell(r[1 + col]);
      if (bNoCharacter) return noCharacter(l);
      continue;
    }
    if (r[0] < 2 || r[0] > 6) continue;
    const int c = r[1];
    int x = 0, nType = BLOCK_TYPE_MSGTEXT, nKind = WIDGET_PARAM, nId = pMsg->m_nId, nTextAt = 2, nTextEnd = 14;
    if (r[0] == 2) {
      if (!LookupFunctionCodeType(ParameterKey(r[4]), &nType))
        return Fail(CoreTextFormatted(coretext::UPLOAD_MSG_UNKNOWN_CODE, pMsg->m_nId - kFirstFunctionBlock,
                                      static_cast<int>(r[4])),
                    pMsg->m_nId);
      nKind = r[5] - (nType == BLOCK_TYPE_RG ? 1 : 0);
      x = GetMessageTextParam(nType, FALSE, nKind);
      nId = kFirstFunctionBlock + r[2] + 256 * r[3];
      nTextAt = 7;
    } else {
      x = GetMessageTextParam(BLOCK_TYPE_MSGTEXT, FALSE, r[0] - 3);
    }
    const int nWidth = GetParameterWidth(x);
    if (x < 0 || nWidth <= 0 || c + nWidth > MSG_OLD_COLUMNS)
      return Fail(CoreTextFormatted(coretext::UPLOAD_MSG_BROKEN_IN_LINE, pMsg->m_nId - kFirstFunctionBlock, l),
                  pMsg->m_nId);
    if (r[0] == 2) nTextEnd = std::min(16, nTextAt + MSG_OLD_COLUMNS - nWidth);
    // Past the text that fits beside the element the download writes 0.
    if (r[0] == 2 && std::any_of(r + nTextEnd, r + 16, [](BYTE by) { return by != 0; })) return noCharacter(l);
    CStringArray chars;
    for (int i = nTextAt; i < nTextEnd; ++i)
      if (r[i]) chars.Add(cell(r[i]));
    if (bNoCharacter) return noCharacter(l);
    int nNext = 0;
    for (int col = 1; col <= MSG_OLD_COLUMNS; ++col) {
      if (col > c && col <= c + nWidth) {
        Cell(*pMsg, 0, l, col).Empty();
        continue;
      }
      Cell(*pMsg, 0, l, col) = nNext < chars.GetSize() ? chars[nNext++] : CString();
    }
    auto* w = new CWidget(20 * c, 36 * (l - 1), 20 * nWidth, 36, 0x808080);
    w->m_nLine = l;
    w->m_nColumn = c + 1;
    w->m_nBlockId = nId;
    w->m_pBlock = nId == pMsg->m_nId ? pMsg : Find(nId);
    if (!w->m_pBlock) pMsg->m_bVisited = 1;
    w->m_nParamId = x;
    w->m_strText = ParameterName(x);
    w->m_nKind = nKind;
    w->m_nWidth = nWidth;
    Widgets(*pMsg, 0, l).Add(w);
  }
  return TRUE;
}

void CImageDecoder::TellElementsLeftOut() const {
  for (const auto& [pMsg, w] : m_leftOut) TellWidgetLeftOut(*pMsg, *w, coretext::IMAGE_ELEMENT_NOT_FIT);
}

void CImageDecoder::ResolveMessageWidgets() {
  // By index: elements made here join the list.
  for (size_t k = 0; k < m_owned.size(); ++k) {
    CBlockObj* b = m_owned[k].get();
    auto* pMsg = b->m_nType == BLOCK_TYPE_MSGTEXT ? dynamic_cast<CBlockMSGTEXT*>(b) : nullptr;
    if (!pMsg || !pMsg->m_bVisited) continue;
    for (int l = 1; l <= MSG_LINES && m_result.IsOk(); ++l) {
      for (int s = 0; s < 2; ++s) {
        CArray<CWidget*, CWidget*>& list = Widgets(*pMsg, s, l);
        for (int i = 0; i < list.GetSize(); ++i) {
          CWidget* w = list[i];
          if (!w || w->m_pBlock || w->m_nKind == WIDGET_GRAPH) continue;
          w->m_pBlock = Find(w->m_nBlockId);
          if (!w->m_pBlock && w->m_nBlockId < kFirstFunctionBlock) {
            // An element that no operand of the program names still exists
            // on the device: it is made for the text that shows it.
            int nIndex = 0;
            const int nType = ImageElementTypeOfNumber(w->m_nBlockId, &nIndex);
            if (nType) w->m_pBlock = Create(nType, w->m_nBlockId, nIndex);
          }
          if (!w->m_pBlock) {
            // A number below the function blocks' names an element no kind has.
            const CString shown = w->m_nBlockId >= kFirstFunctionBlock
                                      ? CString::Formatted(u"B%d", w->m_nBlockId - kFirstFunctionBlock)
                                      : CoreTextFormatted(coretext::IMAGE_ELEMENT_LABEL, w->m_nBlockId);
            Fail(CoreTextFormatted(coretext::UPLOAD_MSG_SHOWS_NO_BLOCK, pMsg->m_nId - kFirstFunctionBlock,
                                   shown.GetString()),
                 pMsg->m_nId);
            return;
          }
          const int nType = w->m_pBlock->m_nType;
          if (w->m_nKind == WIDGET_BAR || w->m_nKind == WIDGET_SCOPE || w->m_nKind == WIDGET_POINTER ||
              w->m_nKind == WIDGET_TIME) {
            SetValueFromCode(w, nType, w->m_nParamId);
          } else if (w->m_nKind == WIDGET_ONOFF) {
            w->m_nParamId = FirstMessageTextEntry(nType);
            w->m_strText = TypeTitle(nType);
          }
        }
      }
    }
    pMsg->m_bVisited = 0;
  }
}

BOOL CImageDecoder::CheckValueFlags() {
  // A value element's flag byte is the one of its value, as the download writes it.
  for (const auto& [w, byFlag] : m_valueFlags) {
    BYTE byCode = 0, byExpected = 0;
    if (w->m_pBlock && GetWidgetValueCode(w->m_pBlock->m_nType, w->m_nValueIndex, &byCode, &byExpected) &&
        byExpected != byFlag)
      return Fail(CoreTextFormatted(coretext::UPLOAD_MSG_VALUE_FLAG, w->m_nLine, w->m_nColumn),
                  w->m_nBlockId);
  }
  return TRUE;
}
