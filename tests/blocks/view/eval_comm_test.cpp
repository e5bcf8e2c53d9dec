// Message text, Modbus, data log and WiFi block steps: the message text's
// output with acknowledgement, the Modbus blocks passing their enable input
// under the reset, and the blocks that compute nothing on the PC.
#include <gtest/gtest.h>

#include <vector>

#include "blocks/BlockComm.h"
#include "sim_rig.h"

using simrig::At;
using simrig::SimRig;

namespace {

// A block of a type with inputs 0 and 1 wired to I1 and I2.
struct CommRig {
  explicit CommRig(int nType, int nLanguage = LANGUAGE_FBD) : rig(At(2026, 5, 4, 8, 0), nLanguage) {
    in[0] = rig.Input(0);
    in[1] = rig.Input(1);
    p = rig.Add(nType);
    SimRig::Wire(p, 0, in[0]);
    if (p->m_nSrcId[1] == SRC_UNCONNECTED) SimRig::Wire(p, 1, in[1]);
    rig.Start();
  }
  SimRig rig;
  CBlockObj* in[2] = {};
  CBlockObj* p = nullptr;
};

// One step of a message text: the enable input, whether the message is held
// active (set by the display when it needs acknowledging), and the output and
// the acknowledgement-pending flag after the step.
struct MsgRow {
  int nEnable, bActive;
  int nOutput, nOptA;
};

struct MsgCase {
  const char* pszName;
  int nAck;  // m_nOptL: the message needs acknowledging
  std::vector<MsgRow> rows;
};

TEST(MessageTextTest, OutputScripts) {
  const MsgCase cases[] = {
      {"FollowsEnable", 0, {{1, 0, 1, 0}, {1, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 1, 0}}},
      // Held active, it stays on after the enable input falls, until released.
      {"ActiveStaysOn", 1, {{1, 0, 1, 1}, {1, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}, {0, 0, 0, 1}}},
      // Without a change of the enable input an active message keeps its output.
      {"ActiveKeepsOutput", 0, {{0, 1, 0, 0}, {1, 1, 1, 0}, {1, 0, 1, 0}, {0, 0, 0, 0}}},
  };
  for (const MsgCase& c : cases) {
    CommRig r(BLOCK_TYPE_MSGTEXT);
    auto* pMsg = static_cast<CBlockMSGTEXT*>(r.p);
    pMsg->m_nOptL = c.nAck;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const MsgRow& row = c.rows[i];
      r.in[0]->m_nOutput = row.nEnable;
      pMsg->m_bActive = row.bActive;
      r.rig.Pass();
      EXPECT_EQ(pMsg->m_nOutput, row.nOutput) << c.pszName << " row " << i;
      EXPECT_EQ(pMsg->m_nOptA, row.nOptA) << c.pszName << " row " << i;
    }
  }
}

TEST(MessageTextTest, LadderContactsFollowTheOutput) {
  CommRig r(BLOCK_TYPE_MSGTEXT, LANGUAGE_LAD);
  CBlockObj* pContact = r.rig.Put(BLOCK_TYPE_MAKE, 12000);
  pContact->m_nLinkId = r.p->m_nId;
  r.in[0]->m_nOutput = 1;
  r.p->Simulate(r.rig.View());
  EXPECT_EQ(pContact->m_nContactState, 1);
}

// Pins: 0 enable, 1 reset. The reset holds the output at 0.
TEST(ModbusBlockTest, EnableUnderReset) {
  struct Row {
    int nEnable, nReset, nOutput;
  };
  const std::vector<Row> rows = {{1, 0, 1}, {1, 1, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 1}, {0, 0, 0}, {0, 1, 0}};
  for (int nType : {BLOCK_TYPE_MR, BLOCK_TYPE_MW}) {
    CommRig r(nType);
    for (size_t i = 0; i < rows.size(); ++i) {
      r.in[0]->m_nOutput = rows[i].nEnable;
      r.in[1]->m_nOutput = rows[i].nReset;
      r.rig.Pass();
      EXPECT_EQ(r.p->m_nOutput, rows[i].nOutput) << nType << " row " << i;
    }
  }
}

// The data log reads its trigger and nothing else; the WiFi blocks compute
// nothing.
TEST(PeripheralBlockTest, NoOutputOnThePc) {
  for (int nType : {BLOCK_TYPE_DATALOG, BLOCK_TYPE_WIFIIN, BLOCK_TYPE_WIFIOUT, BLOCK_TYPE_WIFIAI,
                    BLOCK_TYPE_WIFIAOUT}) {
    SimRig rig(At(2026, 5, 4, 8, 0));
    CBlockObj* pIn = rig.Input(0);
    CBlockObj* p = nType == BLOCK_TYPE_DATALOG ? rig.Put(nType, 8950) : rig.Add(nType);
    if (p->m_nInputs > 0 && p->m_nSrcId[0] == SRC_UNCONNECTED) SimRig::Wire(p, 0, pIn);
    rig.Start();
    pIn->m_nOutput = 1;
    rig.Run(100);
    EXPECT_EQ(p->m_nOutput, 0) << nType;
    if (nType == BLOCK_TYPE_DATALOG) {
      EXPECT_EQ(p->m_nPinValue[0], 1);
    }
  }
}

}  // namespace
