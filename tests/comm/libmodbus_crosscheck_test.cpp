// The standard function codes 1, 2, 3, 4, 6 and 16 checked against an
// independent Modbus implementation (libmodbus):
//  - libmodbus as client of the simulated controller: its request frames must
//    equal CModBus's, and it must accept the controller's replies;
//  - libmodbus as server for the serial link: it must accept CModBus's
//    requests, and CModBus's checks must accept its replies.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "comm/SerialLink.h"
#include "support/comm/PtyBridge.h"
#include "support/comm/SimController.h"

#ifdef FENRA_HAVE_LIBMODBUS
#include <modbus/modbus.h>
#endif

namespace {

using Bytes = std::vector<BYTE>;

#ifdef FENRA_HAVE_LIBMODBUS

// Serves both directions. The simulated controller is built with its default settings, so its
// default address has to be this one for the reads to be answered.
constexpr BYTE kSlave = 1;

// BuildWriteMultiple takes its data as bytes in wire order, while libmodbus takes register values:
// 0x0D11 becomes 0x0D, 0x11.
Bytes BigEndianBytes(const std::vector<uint16_t>& regs) {
  Bytes out;
  for (uint16_t r : regs) {
    out.push_back(HIBYTE(r));
    out.push_back(LOBYTE(r));
  }
  return out;
}

TEST(LibModbusCrossCheck, ClientFramesMatchAndControllerRepliesAreAccepted) {
  simdev::SimController sim;
  if (!sim.IsReady()) {
    GTEST_SKIP() << "no pseudo-terminal";
  }
  // The values differ from register to register, so a reply shifted by one address or with swapped
  // bytes would not match.
  for (int i = 0; i < 32; ++i) {
    sim.SetHoldingRegister(static_cast<WORD>(564 + i), static_cast<WORD>(0x1100 * (i % 7) + i));
  }
  for (int i = 0; i < 64; ++i) {
    sim.SetInputRegister(static_cast<WORD>(500 + i), static_cast<WORD>(0xF000 - 3 * i));
  }
  for (int i = 0; i < 20; ++i) {
    sim.SetCoil(static_cast<WORD>(256 + i), i % 3 == 0);
  }
  for (int i = 0; i < 128; ++i) {
    sim.SetDiscreteInput(static_cast<WORD>(i), i % 5 == 1);
  }

  modbus_t* ctx = modbus_new_rtu(sim.SlavePath().c_str(), 115200, 'N', 8, 1);
  ASSERT_NE(ctx, nullptr);
  modbus_set_slave(ctx, kSlave);
  // The time-out is given as seconds and microseconds, so this is half a second.
  modbus_set_response_timeout(ctx, 0, 500000);
  ASSERT_EQ(modbus_connect(ctx), 0) << modbus_strerror(errno);

  CModBus mb;
  mb.SetSlaveAddress(kSlave);
  BYTE f[RTU_MAX_FRAME];
  // Returns a copy, which stays valid when the next request is recorded. It may be called only
  // after a request has arrived, since back() needs a list that is not empty.
  auto lastRequest = [&sim] { return sim.Requests().back(); };

  uint8_t bits[128];
  ASSERT_EQ(modbus_read_bits(ctx, 256, 20, bits), 20);
  // The builder fills f and returns the frame's length before the vector is constructed from f, so
  // the whole frame, check sum included, is compared. The calls below work the same way.
  EXPECT_EQ(lastRequest(), Bytes(f, f + mb.BuildRequest(256, 20, f, FC_READ_COILS)));
  // libmodbus unpacks the reply into one byte per coil, so there are no bits to shift here.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(bits[i], i % 3 == 0 ? 1 : 0) << i;
  }

  ASSERT_EQ(modbus_read_input_bits(ctx, 0, 128, bits), 128);
  EXPECT_EQ(lastRequest(), Bytes(f, f + mb.BuildRequest(0, 128, f, FC_READ_DISCRETE_INPUTS)));
  for (int i = 0; i < 128; ++i) {
    EXPECT_EQ(bits[i], i % 5 == 1 ? 1 : 0) << i;
  }

  uint16_t regs[64];
  ASSERT_EQ(modbus_read_registers(ctx, 564, 32, regs), 32);
  EXPECT_EQ(lastRequest(), Bytes(f, f + mb.BuildRequest(564, 32, f, FC_READ_HOLDING_REGISTERS)));
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(regs[i], 0x1100 * (i % 7) + i) << i;
  }

  ASSERT_EQ(modbus_read_input_registers(ctx, 500, 64, regs), 64);
  EXPECT_EQ(lastRequest(), Bytes(f, f + mb.BuildRequest(500, 64, f, FC_READ_INPUT_REGISTERS)));
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(regs[i], 0xF000 - 3 * i) << i;
  }

  // The return value is the number of registers written, and the high byte 0xA5 goes out first.
  ASSERT_EQ(modbus_write_register(ctx, REG_WIFI_CONFIG, 0xA55A), 1);
  const BYTE value[2] = {0xA5, 0x5A};
  EXPECT_EQ(lastRequest(), Bytes(f, f + mb.BuildWriteSingle(REG_WIFI_CONFIG, value, f, FC_WRITE_SINGLE_REGISTER)));
  EXPECT_EQ(sim.HoldingRegister(REG_WIFI_CONFIG), 0xA55A);

  std::vector<uint16_t> image(64);
  for (int i = 0; i < 64; ++i) {
    image[static_cast<size_t>(i)] = static_cast<uint16_t>(0x0D11 + 0x0101 * i);
  }
  ASSERT_EQ(modbus_write_registers(ctx, REG_IMAGE_PART1, 64, image.data()), 64);
  const Bytes data = BigEndianBytes(image);
  EXPECT_EQ(lastRequest(),
            Bytes(f, f + mb.BuildWriteMultiple(REG_IMAGE_PART1, 64, data.data(), f, FC_WRITE_MULTIPLE_REGISTERS)));
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(sim.HoldingRegister(static_cast<WORD>(REG_IMAGE_PART1 + i)), image[static_cast<size_t>(i)]);
  }

  // An exception of the controller reaches libmodbus as such.
  simdev::SimFaults faults;
  faults.exceptionCode = 2;
  sim.SetFaults(faults);
  // Address 564 was read without trouble above, so the refusal comes from the fault alone.
  // libmodbus returns -1 and turns exception code 2 into EMBXILADD.
  EXPECT_EQ(modbus_read_registers(ctx, 564, 1, regs), -1);
  EXPECT_EQ(errno, EMBXILADD);

  modbus_close(ctx);
  modbus_free(ctx);
}

// libmodbus serving a register map on the far side of a null-modem pair.
class LibModbusServer {
 public:
  // A step that fails leaves early with m_connected still false, which IsReady reports; the
  // destructor then frees whatever had been created.
  explicit LibModbusServer(const std::string& path) {
    // The sizes are for coils, discrete inputs, holding registers and input registers, each table
    // starting at address 0, so an address is also the index into its table.
    m_map = modbus_mapping_new(512, 512, 10000, 1024);
    m_ctx = modbus_new_rtu(path.c_str(), 115200, 'N', 8, 1);
    if (!m_map || !m_ctx) {
      return;
    }
    modbus_set_slave(m_ctx, kSlave);
    // modbus_receive gives up after 20 ms without a request, which lets the loop look at m_stop.
    // Without this limit it would wait on a silent line and the destructor's join would never
    // return.
    modbus_set_indication_timeout(m_ctx, 0, 20000);
    if (modbus_connect(m_ctx) != 0) {
      return;
    }
    m_connected = true;
    m_thread = std::thread([this] {
      uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
      while (!m_stop) {
        const int rc = modbus_receive(m_ctx, query);
        // A time-out or error gives -1 and a request for another slave gives 0; neither is
        // answered.
        if (rc > 0) {
          modbus_reply(m_ctx, query, rc, m_map);
        }
      }
    });
  }
  // The thread uses the context and the map, so it must have ended before either is released. A
  // thread that was never started is not joinable and is passed over.
  ~LibModbusServer() {
    m_stop = true;
    if (m_thread.joinable()) {
      m_thread.join();
    }
    if (m_ctx) {
      if (m_connected) {
        modbus_close(m_ctx);
      }
      modbus_free(m_ctx);
    }
    if (m_map) {
      modbus_mapping_free(m_map);
    }
  }
  bool IsReady() const { return m_connected; }
  // The map stays the server's property. It has no lock: the test fills it before the first
  // request and afterwards reads it only once the reply has come.
  modbus_mapping_t* Map() { return m_map; }

 private:
  modbus_t* m_ctx = nullptr;
  modbus_mapping_t* m_map = nullptr;
  bool m_connected = false;
  // Written by the test's thread and read by the server's, hence atomic.
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

TEST(LibModbusCrossCheck, LinkRequestsAndChecksAgainstALibModbusServer) {
  simdev::PtyBridge cable;
  if (!cable.IsReady()) {
    GTEST_SKIP() << "no pseudo-terminal";
  }
  // Declared after the cable, so the server's thread is stopped and its end closed before the
  // cable goes.
  LibModbusServer server(cable.PathB());
  ASSERT_TRUE(server.IsReady());
  modbus_mapping_t* map = server.Map();
  for (int i = 0; i < 20; ++i) {
    map->tab_bits[256 + i] = i % 4 == 1;
  }
  for (int i = 0; i < 128; ++i) {
    map->tab_input_bits[i] = i % 3 == 2;
  }
  for (int i = 0; i < 32; ++i) {
    map->tab_registers[564 + i] = static_cast<uint16_t>(0x1311 + i);
  }
  for (int i = 0; i < 64; ++i) {
    // The exclusive or changes the high byte alone: 0x0D0A for i = 0, 0x0C0A for i = 1.
    map->tab_input_registers[500 + i] = static_cast<uint16_t>(0x0D0A ^ (i << 8));
  }

  constexpr int kPortNumber = 40;
  RegisterSerialPortPath(kPortNumber, cable.PathA());
  CSerialLink link;
  link.m_nComPort = kPortNumber;
  ASSERT_TRUE(link.ConnectDevice());
  link.m_modbus.SetSlaveAddress(kSlave);

  BYTE frame[RTU_MAX_FRAME];
  BYTE reply[256];
  DWORD err = 0;
  // Clears the reply first, so that bytes of an earlier exchange cannot satisfy the checks. The
  // expected length is that of the whole reply, and both the write and the read must succeed
  // within the call.
  auto exchange = [&](int n, WORD expected) {
    std::fill(std::begin(reply), std::end(reply), 0);
    err = 0;
    WORD len = expected;
    return link.WriteComm(frame, static_cast<WORD>(n), &err) && link.ReadComm(reply, &len, &err, 1000);
  };

  // A read reply has five bytes around its data: slave, function, byte count and two of check sum.
  // 20 coils need 3 data bytes; the later reads expect 5 + 16 = 21, 5 + 64 = 69 and 5 + 128 = 133.
  ASSERT_TRUE(exchange(link.m_modbus.BuildRequest(256, 20, frame, FC_READ_COILS), 5 + 3)) << err;
  EXPECT_EQ(link.m_modbus.CheckReadReply(reply, 8, FC_READ_COILS), RTU_OK);
  for (int i = 0; i < 20; ++i) {
    // Data starts at byte 3 with the lowest bit first: coil 9 is bit 1 of reply[4], and it is on
    // because 9 % 4 is 1.
    EXPECT_EQ((reply[3 + i / 8] >> (i % 8)) & 1, i % 4 == 1 ? 1 : 0) << i;
  }

  ASSERT_TRUE(exchange(link.m_modbus.BuildRequest(0, 128, frame, FC_READ_DISCRETE_INPUTS), 21)) << err;
  EXPECT_EQ(link.m_modbus.CheckReadReply(reply, 21, FC_READ_DISCRETE_INPUTS), RTU_OK);
  for (int i = 0; i < 128; ++i) {
    EXPECT_EQ((reply[3 + i / 8] >> (i % 8)) & 1, i % 3 == 2 ? 1 : 0) << i;
  }

  ASSERT_TRUE(exchange(link.m_modbus.BuildRequest(564, 32, frame, FC_READ_HOLDING_REGISTERS), 69)) << err;
  EXPECT_EQ(link.m_modbus.CheckReadReply(reply, 69, FC_READ_HOLDING_REGISTERS), RTU_OK);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ((reply[3 + 2 * i] << 8) | reply[4 + 2 * i], 0x1311 + i) << i;
  }

  ASSERT_TRUE(exchange(link.m_modbus.BuildRequest(500, 64, frame, FC_READ_INPUT_REGISTERS), 133)) << err;
  EXPECT_EQ(link.m_modbus.CheckReadReply(reply, 133, FC_READ_INPUT_REGISTERS), RTU_OK);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ((reply[3 + 2 * i] << 8) | reply[4 + 2 * i], 0x0D0A ^ (i << 8)) << i;
  }

  const BYTE value[2] = {0x11, 0x13};
  const int n6 = link.m_modbus.BuildWriteSingle(REG_WIFI_CONFIG, value, frame, FC_WRITE_SINGLE_REGISTER);
  ASSERT_TRUE(exchange(n6, 8)) << err;
  EXPECT_TRUE(std::equal(frame, frame + 8, reply));  // the echo
  EXPECT_EQ(map->tab_registers[REG_WIFI_CONFIG], 0x1113);

  BYTE data[128];
  for (int i = 0; i < 128; ++i) {
    data[i] = static_cast<BYTE>(0xFF - i);
  }
  const int n16 = link.m_modbus.BuildWriteMultiple(100, 64, data, frame, FC_WRITE_MULTIPLE_REGISTERS);
  ASSERT_TRUE(exchange(n16, 8)) << err;
  // The reply repeats only the head of the request and carries its own check sum, so that is
  // verified separately.
  EXPECT_TRUE(std::equal(frame, frame + 6, reply));  // slave, function, address, count
  EXPECT_TRUE(CModBus::HasValidCrc(reply, 8));
  for (int i = 0; i < 64; ++i) {
    // Two bytes make one register, high byte first: register 100 gets 0xFFFE.
    EXPECT_EQ(map->tab_registers[100 + i], (data[2 * i] << 8) | data[2 * i + 1]) << i;
  }

  // Outside the map: libmodbus answers with an exception, which the link
  // recognises once the time-out has passed.
  WORD len = 7;
  // The map ends at holding register 9999, so 20000 is refused. A normal reply for one register
  // would be 7 bytes, but the exception has only 5, so the read cannot finish by length and runs
  // its full 150 ms.
  const int bad = link.m_modbus.BuildRequest(20000, 1, frame, FC_READ_HOLDING_REGISTERS);
  ASSERT_TRUE(link.WriteComm(frame, static_cast<WORD>(bad), &err));
  EXPECT_FALSE(link.ReadComm(reply, &len, &err, 150));
  EXPECT_EQ(err, COMM_ERR_EXCEPTION);

  // The link is closed before its port number loses its path.
  link.DisconnectDevice();
  RegisterSerialPortPath(kPortNumber, "");
}

#else

// Keeps the same test names, so a build without the library reports these tests as skipped instead
// of lacking them.
TEST(LibModbusCrossCheck, ClientFramesMatchAndControllerRepliesAreAccepted) {
  GTEST_SKIP() << "libmodbus not found";
}
TEST(LibModbusCrossCheck, LinkRequestsAndChecksAgainstALibModbusServer) { GTEST_SKIP() << "libmodbus not found"; }

#endif

}  // namespace
