// The fuzzing entry of the I/O status monitor's replies, shared by the
// libFuzzer target and the replay test of the normal test suite. One poll
// cycle's replies as the monitor reads them: the device clock, then every
// request of the chosen view's areas, each reply the expected number of
// bytes as the link delivers it, through the same reply check, area
// assembly and grid placement as the monitor.
//
// The bytes: a control byte (bits 0-1 the view, bit 2: the check sum of each
// reply is made valid, so the fuzzer reaches what follows the check), the
// slave address, then the replies back to back. The run ends where the bytes
// do. Every value must land inside its view's grid, bits as 0 or 1, and no
// area may take more than its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "comm/IoMonitor.h"

namespace fuzzio {
inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace fuzzio

// A sound reply of n data bytes to (slave, function), each data byte fill.
inline std::vector<uint8_t> FuzzIoReply(uint8_t slave, uint8_t function, int n, uint8_t fill) {
  std::vector<uint8_t> r{slave, function, static_cast<uint8_t>(n)};
  r.insert(r.end(), static_cast<size_t>(n), fill);
  r.resize(r.size() + 2);
  CModBus::AppendCrc(r.data(), 3 + n);
  return r;
}

inline int FuzzIoPollReplies(const uint8_t* data, size_t size) {
  using fuzzio::Check;
  if (size < 2) return 0;
  const int view = data[0] & 3;
  const bool seal = (data[0] & 4) != 0;
  CModBus modbus;
  modbus.SetSlaveAddress(data[1]);
  size_t at = 2;
  // The next reply of n bytes; false when the bytes are used up.
  auto next = [&](int n, std::vector<BYTE>& reply) {
    if (size - at < static_cast<size_t>(n)) return false;
    reply.assign(data + at, data + at + n);
    at += static_cast<size_t>(n);
    if (seal && n >= 2) CModBus::AppendCrc(reply.data(), n - 2);
    return true;
  };
  std::vector<BYTE> reply;
  if (!next(17, reply)) return 0;
  if (modbus.CheckReadReply(reply.data(), 17, FC_READ_HOLDING_REGISTERS) != RTU_OK) return 0;
  int areas[4];
  const int nAreas = IoAreasOfView(view > 2 ? 0 : view, areas);
  const IoGridShape shape = IoGridLayout(view > 2 ? 0 : view);
  for (int a = 0; a < nAreas; ++a) {
    const IoPollBlock& block = kIoPollBlocks[areas[a]];
    std::vector<BYTE> values(static_cast<size_t>(block.nKeptBytes), 0);
    int received = 0;
    int requests = 0;
    while (received < block.nKeptBytes) {
      Check(++requests <= block.nKeptBytes);  // every taken reply adds bytes
      if (!next(block.replyLength, reply)) return 0;
      const int before = received;
      if (TakeAreaReply(modbus, block, reply.data(), block.replyLength, values, &received) != RTU_OK) {
        Check(received == before);
        return 0;
      }
      Check(received > before && received <= block.nKeptBytes);
    }
    std::vector<IoCellValue> cells;
    IoAreaCells(areas[a], values.data(), received, cells);
    const bool bits = block.function == FC_READ_COILS || block.function == FC_READ_DISCRETE_INPUTS;
    for (const IoCellValue& c : cells) {
      Check(c.row >= 1 && c.row < shape.nRows && c.col >= 1 && c.col < shape.nCols);
      Check(c.value <= (bits ? 1u : 0xFFFFu));
    }
  }
  return 0;
}

// The input of a sound cycle of a view (the seeds): every data byte fill.
inline std::vector<uint8_t> FuzzIoPollInput(int view, uint8_t slave, uint8_t fill) {
  std::vector<uint8_t> out{static_cast<uint8_t>(view), slave};
  auto add = [&](const std::vector<uint8_t>& r) { out.insert(out.end(), r.begin(), r.end()); };
  add(FuzzIoReply(slave, FC_READ_HOLDING_REGISTERS, 12, 1));
  int areas[4];
  const int n = IoAreasOfView(view, areas);
  for (int a = 0; a < n; ++a) {
    const IoPollBlock& b = kIoPollBlocks[areas[a]];
    for (int r = 0; r < b.nRequests; ++r) add(FuzzIoReply(slave, b.function, b.replyLength - 5, fill));
  }
  return out;
}
