// Table-driven checks of typed construction shared by the block family tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "blocks/BlockObj.h"

struct FamilyRow {
  int nType;
  std::function<CBlockObj*()> make;     // typed construction
  const CRuntimeClass* pClass;
  const char* szInKinds;                // kinds of inputs 0, 1, ...
  const char* szOutKinds;               // kinds of outputs 10, 11, ...
  std::vector<std::pair<int, int>> slots;  // m_nSrcId index : code
  int nSlotCount;
  int nMemSize;
  int nCaps;
  int nMin;
  int nMax;
  std::vector<std::pair<int CBlockObj::*, int>> defaults;  // further int fields
  double dAmp = 0.0;
};

inline void CheckFamilyRow(const FamilyRow& row) {
  SCOPED_TRACE("type " + std::to_string(row.nType) + " " + row.pClass->m_lpszClassName);
  CBlockObj* p = row.make();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetRuntimeClass(), row.pClass);
  EXPECT_EQ(row.pClass->GetSchema(), 1u);
  EXPECT_TRUE(row.pClass->IsVersionable());
  EXPECT_EQ(p->m_nType, row.nType);

  const int nInputs = static_cast<int>(std::string(row.szInKinds).size());
  const int nOutputs = static_cast<int>(std::string(row.szOutKinds).size());
  EXPECT_EQ(p->m_nInputs, nInputs);
  EXPECT_EQ(p->m_nOutputs, nOutputs);
  for (int i = 0; i < BLOCK_MAX_INPUTS; ++i) {
    const int expected = i < nInputs ? row.szInKinds[i] - '0' : PIN_NONE;
    EXPECT_EQ(p->m_nPinKind[i], expected) << "input kind " << i;
  }
  for (int i = 0; i < BLOCK_PIN_COUNT - BLOCK_FIRST_OUTPUT; ++i) {
    const int expected = i < nOutputs ? row.szOutKinds[i] - '0' : PIN_NONE;
    EXPECT_EQ(p->m_nPinKind[BLOCK_FIRST_OUTPUT + i], expected) << "output kind " << i;
  }

  // Every source entry: a listed slot code, an unconnected input, or 0.
  for (int i = 0; i < BLOCK_PIN_COUNT; ++i) {
    int expected = i < nInputs ? SRC_UNCONNECTED : 0;
    for (const auto& [pin, code] : row.slots)
      if (pin == i) expected = code;
    EXPECT_EQ(p->m_nSrcId[i], expected) << "source entry " << i;
  }
  EXPECT_EQ(p->m_nSlotCount, row.nSlotCount);
  EXPECT_EQ(p->m_wMemSize, row.nMemSize);
  EXPECT_EQ(p->m_byCaps, row.nCaps);
  EXPECT_EQ(p->m_nMinValue, row.nMin);
  EXPECT_EQ(p->m_nMaxValue, row.nMax);
  for (const auto& [field, value] : row.defaults) EXPECT_EQ(p->*field, value);
  EXPECT_DOUBLE_EQ(p->m_dAmp, row.dAmp);
  delete p;

  // The archive constructor sets the same capability bits (they are not stored).
  CObject* pObj = row.pClass->CreateObject();
  ASSERT_NE(pObj, nullptr);
  EXPECT_EQ(static_cast<CBlockObj*>(pObj)->m_byCaps, row.nCaps) << "archive constructor";
  delete pObj;
}
