// Simulation steps and value display of the segment display, word-to-bit,
// UDC communication and CRC blocks.
#include <array>

#include "blocks/BlockDocument.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockMisc.h"
#include "blocks/EvalValue.h"
#include "comm/ModBus.h"

using namespace valueblock;

namespace {

// Seven-segment codes of the hexadecimal digits, bit 0 segment a .. bit 6 segment g.
constexpr std::array<int, 16> kSegmentCodes = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07,
                                               0x7F, 0x67, 0x77, 0x7C, 0x39, 0x5E, 0x79, 0x71};

// The CRC block reads at most the whole analog flag area.
constexpr int kAnalogFlagFirst = 4288;
constexpr int kAnalogFlagCount = 512;

}  // namespace

BOOL CBlockSEG::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  m_bPinChanged[0] = 0;
  const int nCode = m_nPinValue[0] == 1 ? kSegmentCodes[ReadWordInput(this, 1, pView) & 15] : 0;
  if (nCode != m_dValue) m_dValue = nCode;
  return TRUE;
}

// A constant bit number outside 0..15 (possible only from a file) is held
// within that range like a referenced one.
BOOL CBlockWORD2BIT::Simulate(CSimContext* pView) {
  m_nValueTextState = -1;
  const int w = ReadWordInput(this, 0, pView);
  double d = 0.0;
  const int n = ReadRefValue(this, 0, &d) ? ClampRefValue(d, 0, 15) : ClampParam(m_nTime1High, 0, 15);
  CompareOperands(this, w, n);
  SetOutput(this, (static_cast<unsigned>(w) & 0xFFFFu) >> n & 1u);
  return m_nValueTextState;
}

// On the PC the block only follows its enable input; no frame is sent.
BOOL CBlockUDC::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  if (m_bPinChanged[0]) {
    SetOutput(this, m_nPinValue[0]);
    m_bPinChanged[0] = 0;
  }
  return TRUE;
}

// The count is held within 0..512 words: a negative count (from a file, or a
// start beyond its area) reads no data, and no area holds more than 512.
BOOL CBlockCRC16::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  int nResult = 0;
  if (m_nPinValue[0] != 0) {
    long long nFirst = 0, nLimit = 0;
    if (m_nTime1Low == 0) {
      nFirst = static_cast<long long>(m_nTime2Low) + kAnalogFlagFirst;
      nLimit = kAnalogFlagCount;
    }
    const long long nLast = nFirst + m_nTime2High - 1;
    long long nCount = m_nTime2High;
    if (static_cast<long long>(m_nTime2Low) + m_nTime2High > nLimit) nCount = nLimit - m_nTime2Low;
    nCount = nCount < 0 ? 0 : (nCount > kAnalogFlagCount ? kAnalogFlagCount : nCount);

    std::array<BYTE, 2 * kAnalogFlagCount> data{};
    int nWords = 0;
    CBlockDocument* pDoc = GetDocument();
    if (pDoc && nCount > 0) {
      const CObList& list = pDoc->GetBlockList();
      for (POSITION pos = list.GetHeadPosition(); pos && nWords < nCount;) {
        CBlockObj* pBlock = static_cast<CBlockObj*>(list.GetNext(pos));
        if (!pBlock || pBlock->m_nId < nFirst || pBlock->m_nId > nLast) continue;
        if (!pBlock->IsKindOf(RUNTIME_CLASS(CBlockAnalogFlag))) continue;
        data[2 * nWords] = static_cast<BYTE>(pBlock->m_nAnalogValue & 0xFF);
        data[2 * nWords + 1] = static_cast<BYTE>((pBlock->m_nAnalogValue >> 8) & 0xFF);
        ++nWords;
      }
    }
    nResult = CModBus::Crc16(data.data(), static_cast<int>(2 * nCount));
  }
  if (nResult != m_dValue) m_dValue = nResult;
  return TRUE;
}

// The segment display is drawn in its on/off colours, the CRC block in black.
void CBlockSEG::SimulateAndDraw(CSimContext* pView, CDC* pDC) { SimulateAndDrawValueOnOff(this, pView, pDC); }
void CBlockSEG::DrawValue(CDC* pDC, CSimContext* pView) { DrawValueBox(this, pDC); }

FENRA_VALUE_BLOCK_DISPLAY(CBlockCRC16)
