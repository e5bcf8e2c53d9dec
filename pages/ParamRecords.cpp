/*
 * Sorts block type numbers into record kinds by testing fixed numbers and ranges, and the first
 * match wins.
 */
#include "pages/ParamRecords.h"

ParamRecordKind RecordKindOf(int nType) {
  auto in = [nType](int lo, int hi) { return nType >= lo && nType <= hi; };
  if (nType == 410) return ParamRecordKind::Weekly;
  if (in(803, 807) || in(815, 819)) return ParamRecordKind::Analog;
  if (nType == 810) return ParamRecordKind::Message;
  if (nType == 813 || nType == 814) return ParamRecordKind::Modbus;
  if (nType == 808 || nType == 809 || nType == 811 || nType == 812 || in(824, 827) || in(830, 833) || nType == 853 ||
      nType == 860 || nType == 861 || in(866, 868))
    return ParamRecordKind::Misc;
  if (in(400, 409) || in(411, 413) || in(800, 802) || in(820, 823) || in(834, 852) || in(854, 856) ||
      in(862, 865) || in(869, 879) || nType == 911)
    return ParamRecordKind::Block;
  // Whatever matched nothing above ends here: 828, for instance, lies between the Misc ranges
  // 824-827 and 830-833.
  return ParamRecordKind::Io;
}
