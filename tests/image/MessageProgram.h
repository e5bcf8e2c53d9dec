// A program whose message texts hold every kind of value element, special
// characters and Chinese characters, for the message-text tests and seeds.
#pragma once

#include "blocks/BlockComm.h"
#include "image/ImageBlockFields.h"
#include "ImageTestUtil.h"
#include "messagetext/core/Widget.h"

namespace imagetest {

inline CWidget* AddWidget(CBlockMSGTEXT* pMsg, int nSet, int nLine, int nColumn, CBlockObj* pBlock, int nKind,
                          int nParamId, int nWidth) {
  auto* w = new CWidget(20 * (nColumn - 1), 37 * (nLine - 1), 20 * nWidth, 37, 0x808080);
  w->m_nLine = nLine;
  w->m_nColumn = nColumn;
  w->m_pBlock = pBlock;
  w->m_nBlockId = pBlock ? pBlock->m_nId : -1;
  w->m_nKind = nKind;
  w->m_nParamId = nParamId;
  w->m_nWidth = nWidth;
  imagefields::Widgets(*pMsg, nSet, nLine).Add(w);
  return w;
}

inline void SetText(CBlockMSGTEXT* pMsg, int nSet, int nLine, int nColumn, const char16_t* psz) {
  for (int c = nColumn; *psz && c <= 24; ++c, ++psz) imagefields::Cell(*pMsg, nSet, nLine, c) = CString(*psz, 1);
}

// Newer series: B0 counter, B1 analog comparator, B2 and B3 message texts;
// AI1 and AM2 shown; Q1 driven by B0. Set 1 Simplified, set 2 Traditional
// Chinese.
inline void BuildNewerMessages(ImageDoc& d) {
  d.doc.m_nCharSet1 = 0;
  d.doc.m_nCharSet2 = 1;
  d.doc.m_nScopeTime = 25;
  CBlockObj* counter = d.Add(BLOCK_TYPE_COUNTER);
  CBlockObj* comp = d.Add(BLOCK_TYPE_ACOMP);
  auto* msg = static_cast<CBlockMSGTEXT*>(d.Add(BLOCK_TYPE_MSGTEXT));
  auto* msg2 = static_cast<CBlockMSGTEXT*>(d.Add(BLOCK_TYPE_MSGTEXT));
  CBlockObj* ai = d.Put(BLOCK_TYPE_ANALOGIN, 4001, 1);
  CBlockObj* am = d.Put(BLOCK_TYPE_ANALOGFLAG, 4289, 1);
  CBlockObj* q1 = d.Put(BLOCK_TYPE_OUT, 600, 0);
  CBlockObj* i1 = d.Put(BLOCK_TYPE_IN, 100, 0);
  d.Wire(counter, q1, 0);
  d.Wire(i1, msg, 0);
  d.Wire(ai, comp, 0);
  imagefields::CharSetEnabled(*msg, 1) = 1;
  imagefields::TickerMode(*msg, 0) = 1;
  imagefields::TickerLine(*msg, 2, 1) = 1;
  // Set 1: text with special characters and Chinese, a counter value, the
  // current time, an analog input and flag, a bar graph and an on/off text.
  SetText(msg, 0, 1, 1, u"T=\u2103\u20AC\u4E2D");  // 中 and 文 take two cells each
  imagefields::Cell(*msg, 0, 1, 7) = CString(u'\u6587', 1);
  AddWidget(msg, 0, 1, 9, counter, 0, 16, 6);  // "Counter" at position 0
  AddWidget(msg, 0, 1, 16, msg, WIDGET_PARAM, 34, 8);
  AddWidget(msg, 0, 2, 1, ai, WIDGET_PARAM, 131, 4);
  AddWidget(msg, 0, 2, 6, am, WIDGET_PARAM, 137, 7);
  CWidget* bar = AddWidget(msg, 0, 2, 14, comp, WIDGET_BAR, 29, 6);
  bar->m_nValueIndex = 1;
  bar->m_nMaxValue = 1000;
  bar->m_nMinValue = -50;
  CWidget* onoff = AddWidget(msg, 0, 3, 1, q1, WIDGET_ONOFF, 133, 8);
  for (int c = 1; c <= 8; ++c) {
    onoff->m_strStateText[1][c] = CString(static_cast<char16_t>('a' + c), 1);
    onoff->m_strStateText[2][c] = CString(static_cast<char16_t>('A' + c), 1);
  }
  CWidget* time = AddWidget(msg, 0, 4, 1, comp, WIDGET_TIME, 28, 11);
  time->m_nOption = 2;
  // Set 2: a scope and a pointer over three lines, Traditional Chinese text.
  CWidget* scope = AddWidget(msg, 1, 1, 1, counter, WIDGET_SCOPE, 16, 12);
  scope->m_nMaxValue = 500;
  scope->m_nMinValue = -500;
  scope->m_nOption = 25;
  CWidget* pointer = AddWidget(msg, 1, 2, 13, comp, WIDGET_POINTER, 30, 12);
  pointer->m_nValueIndex = 2;
  pointer->m_nMaxValue = 90;
  SetText(msg, 1, 4, 1, u"\u9AD4");
  // The second message: a graph picture and a text in "Others" style cells.
  CWidget* graph = AddWidget(msg2, 0, 1, 3, nullptr, WIDGET_GRAPH, -1, 12);
  graph->m_nOption = 5;
  SetText(msg2, 1, 1, 1, u"abc\u25B2");
}

// Older series: a message with a parameter element, the message's own time
// and a text line.
inline void BuildOlderMessages(ImageDoc& d) {
  CBlockObj* timer = d.Add(BLOCK_TYPE_DPR);
  auto* msg = static_cast<CBlockMSGTEXT*>(d.Add(BLOCK_TYPE_MSGTEXT));
  CBlockObj* rg = d.Add(BLOCK_TYPE_RG);
  SetText(msg, 0, 1, 1, u"AB");
  AddWidget(msg, 0, 1, 4, timer, 1, 4, 7);  // "On-Delay" at position 1
  SetText(msg, 0, 1, 11, u"s");
  AddWidget(msg, 0, 2, 2, msg, WIDGET_PARAM, 34, 8);
  SetText(msg, 0, 2, 11, u"OK");
  SetText(msg, 0, 3, 1, u"Pump (2)+x");
  AddWidget(msg, 0, 4, 1, rg, 0, 10, 7);
  SetText(msg, 0, 4, 8, u"end");
}

}  // namespace imagetest
