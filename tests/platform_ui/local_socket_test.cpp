// The local sockets the program's starts talk over: a listening socket's file
// is the user's alone and goes with it (only it), what either end writes
// arrives whole and in order however much the socket holds at once, a hang-up
// comes after what was sent before it, and a client's waits end in time.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/LocalSocket.h"
#include "platform/ui/WinApp.h"
#include "support/input/SyntheticInput.h"

namespace {
namespace fs = std::filesystem;

class LocalSocket : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxEnsureToolkit();
    std::string pattern = (fs::temp_directory_path() / "fenra-local-socket-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    m_dir = pattern;
  }
  void TearDown() override {
    m_listener.reset();
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }
  CString Name(const std::string& file) const { return CString::FromUtf8((m_dir / file).string()); }
  // The program's end: listening at `file`, with the connection of its first
  // caller once one came (the next one once m_connection is cleared), what
  // arrived on it and its hang-ups, watched from its start.
  void Listen(const std::string& file = "s.sock") {
    m_listener.reset(CLocalListener::Listen(Name(file), nullptr));
    ASSERT_NE(m_listener, nullptr);
    CLocalListener* listener = m_listener.get();
    QObject::connect(listener, &CLocalListener::NewConnection, listener, [this, listener] {
      while (CLocalConnection* c = listener->NextConnection(listener)) {
        if (m_connection) continue;
        m_connection = c;
        m_arrived.clear();
        m_hangUps = 0;
        QObject::connect(c, &CLocalConnection::ReadyRead, [this, c] { m_arrived += c->ReadAll(); });
        QObject::connect(c, &CLocalConnection::Disconnected, [this, c] {
          ++m_hangUps;
          m_bConnectedAtHangUp = c->IsConnected();
          m_arrived += c->ReadAll();
        });
      }
    });
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(m_dir)) names.push_back(e.path().filename().string());
    return names;
  }

  fs::path m_dir;
  std::unique_ptr<CLocalListener> m_listener;
  QPointer<CLocalConnection> m_connection;
  QByteArray m_arrived;
  int m_hangUps = 0;
  bool m_bConnectedAtHangUp = false;
};

QByteArray Pattern(qsizetype n) {
  QByteArray bytes(n, '\0');
  for (qsizetype i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// The socket file appears with the user's rights alone and nothing beside it
// (no folder it was made in); it goes with its listener, but a socket that
// took its place meanwhile (a later program's) stays.
TEST_F(LocalSocket, AListeningSocketIsTheUsersAloneAndGoesWithItsListenerOnly) {
  Listen();
  struct stat st {};
  ASSERT_EQ(::lstat((m_dir / "s.sock").c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "others may reach the socket";
  EXPECT_EQ(Entries(), std::vector<std::string>{"s.sock"});
  m_listener.reset();
  EXPECT_FALSE(fs::exists(fs::symlink_status(m_dir / "s.sock"))) << "the socket was left behind";

  // Another listener takes the place of the first: the first one's end
  // leaves it.
  Listen();
  std::unique_ptr<CLocalListener> first = std::move(m_listener);
  ::unlink((m_dir / "s.sock").c_str());
  Listen();
  first.reset();
  EXPECT_TRUE(fs::exists(fs::symlink_status(m_dir / "s.sock"))) << "a listener removed the socket of another";
  CLocalClient client;
  EXPECT_TRUE(client.Connect(Name("s.sock"), 1000));
}

// Where no socket can be made, nothing is made: no listener and no file.
TEST_F(LocalSocket, NoListenerWhereNoSocketCanBeMade) {
  struct Case {
    const char* what;
    CString name;
  };
  const Case cases[] = {
      {"a missing folder", Name("none/s.sock")},
      {"a name too long for a socket", Name(std::string(120, 'n'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(std::unique_ptr<CLocalListener>(CLocalListener::Listen(c.name, nullptr)), nullptr);
    EXPECT_TRUE(Entries().empty());
    CLocalClient client;
    EXPECT_FALSE(client.Connect(c.name, 200));
  }
}

// A name that is no absolute path lies in the temporary folder, for the
// listener and its callers alike.
TEST_F(LocalSocket, ANameThatIsNoPathLiesInTheTemporaryFolder) {
  const std::string name = "fenra-local-socket-" + std::to_string(::getpid());
  std::unique_ptr<CLocalListener> listener(CLocalListener::Listen(CString::FromUtf8(name), nullptr));
  ASSERT_NE(listener, nullptr);
  EXPECT_TRUE(fs::exists(fs::symlink_status(fs::temp_directory_path() / name)));
  CLocalClient client;
  EXPECT_TRUE(client.Connect(CString::FromUtf8(name), 1000));
  listener.reset();
  EXPECT_FALSE(fs::exists(fs::symlink_status(fs::temp_directory_path() / name)));
}

// Far more than a socket holds at once goes each way, whole and in order: the
// program's end never blocks (its writes wait on the event loop), a close
// asked with bytes still to go sends them first, and the client then reads
// the hang-up.
TEST_F(LocalSocket, WhatEitherEndWritesArrivesWholeAndInOrder) {
  Listen();
  const QByteArray up = Pattern(3 << 20), down = Pattern(5 << 20).right((5 << 20) - 3);
  std::atomic<bool> sent = false;
  QByteArray received, extra;
  std::thread client([&] {
    CLocalClient c;
    if (!c.Connect(Name("s.sock"), 3000)) return;
    sent = c.Write(up, 10000);
    received = c.Read(down.size(), 10000);
    extra = c.Read(1, 10000);   // the hang-up: nothing more
  });
  const QByteArray& arrived = m_arrived;
  const bool whole = input::WaitFor([&] { return arrived.size() >= up.size(); }, 10000);
  if (whole) {
    QElapsedTimer t;
    t.start();
    m_connection->Write(down);
    m_connection->Close();
    EXPECT_LT(t.elapsed(), 1000) << "the program's end waited for its caller to read";
    EXPECT_FALSE(m_connection->IsConnected()) << "a closing connection counts as connected";
  }
  const bool ended = input::WaitFor([&] { return m_hangUps > 0; }, 10000);
  client.join();
  ASSERT_TRUE(whole) << arrived.size() << " of " << up.size() << " bytes arrived";
  EXPECT_TRUE(sent);
  EXPECT_TRUE(arrived == up) << "the bytes sent up arrived changed";
  EXPECT_TRUE(ended) << "the close never ended the connection";
  EXPECT_EQ(received.size(), down.size()) << "the close dropped bytes still to go";
  EXPECT_TRUE(received == down) << "the bytes sent down arrived changed";
  EXPECT_TRUE(extra.isEmpty());
}

// A caller that writes and hangs up at once: what it wrote is read first,
// then the hang-up comes, once. An abort ends the connection at once; its
// caller reads the hang-up, not a wait.
TEST_F(LocalSocket, AHangUpComesAfterWhatWasSentBeforeIt) {
  Listen();
  {
    CLocalClient c;
    ASSERT_TRUE(c.Connect(Name("s.sock"), 1000));
    ASSERT_TRUE(c.Write("last words", 1000));
  }
  EXPECT_TRUE(input::WaitFor([&] { return m_hangUps > 0; }, 3000)) << "the hang-up was not seen";
  input::WaitFor([] { return false; }, 100);
  EXPECT_EQ(m_arrived, QByteArray("last words"));
  EXPECT_EQ(m_hangUps, 1);
  EXPECT_FALSE(m_bConnectedAtHangUp);

  m_connection = nullptr;
  CLocalClient c;
  ASSERT_TRUE(c.Connect(Name("s.sock"), 1000));
  ASSERT_TRUE(input::WaitFor([&] { return m_connection; }, 3000)) << "no connection";
  m_connection->Abort();
  EXPECT_EQ(m_hangUps, 1);
  EXPECT_EQ(m_connection->Descriptor(), -1);
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(c.Read(3, 5000).isEmpty());
  EXPECT_LT(t.elapsed(), 2000) << "the caller did not see the hang-up";
}

// A client's waits end when their time does: a program that never answers
// (its event loop busy) leaves the read short once the time is up, and where
// nothing listens the connection fails at once.
TEST_F(LocalSocket, AClientsWaitsEndInTime) {
  Listen();
  CLocalClient c;
  ASSERT_TRUE(c.Connect(Name("s.sock"), 1000));   // taken by the system before the program accepts
  ASSERT_TRUE(c.Write("anyone?", 1000));
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(c.Read(3, 300).isEmpty());
  EXPECT_GE(t.elapsed(), 250);
  EXPECT_LT(t.elapsed(), 2000);

  std::ofstream(m_dir / "plain") << "no socket";
  for (const char* file : {"missing.sock", "plain"}) {
    SCOPED_TRACE(file);
    t.restart();
    CLocalClient other;
    EXPECT_FALSE(other.Connect(Name(file), 3000));
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(other.Descriptor(), -1);
  }
}

}  // namespace
