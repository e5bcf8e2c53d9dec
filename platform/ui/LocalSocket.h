// Local stream sockets (AF_UNIX, a name in the file system) between this
// user's programs: a listening end and the connections it accepts, served on
// the event loop, and a client's end that waits within time limits. The
// program's starts talk over them (ShellOpen.cpp); nothing else needs more.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>

#include <string>

#include "platform/core/String.h"

class QSocketNotifier;

// The socket file a name stands for: an absolute path as it is, any other
// name in the temporary folder (QDir::tempPath()).
CString LocalSocketPath(const CString& name);

// A connection a listener accepted. What arrives is read as it comes
// (ReadyRead, then ReadAll); what is written goes out as the socket takes it,
// without blocking. Disconnected comes once, when the other end hung up (what
// it sent before is read first), a write failed, or Close/Abort ended it.
class CLocalConnection : public QObject {
  Q_OBJECT

 public:
  // Takes over the connected socket `fd` (it is closed with the object).
  explicit CLocalConnection(int fd, QObject* parent = nullptr);
  ~CLocalConnection() override;
  CLocalConnection(const CLocalConnection&) = delete;
  CLocalConnection& operator=(const CLocalConnection&) = delete;

  // -1 once it has ended.
  int Descriptor() const { return m_fd; }
  bool IsConnected() const { return m_fd >= 0 && !m_bClosing; }
  // What has arrived and was not read yet.
  QByteArray ReadAll();
  void Write(const QByteArray& bytes);
  // Ends it once what was written has gone out.
  void Close();
  // Ends it now; what was not sent yet is dropped.
  void Abort();

 signals:
  void ReadyRead();
  void Disconnected();

 private:
  void Receive();
  void Send();
  void End();

  int m_fd;
  bool m_bClosing = false;
  QByteArray m_in;
  QByteArray m_out;
  QSocketNotifier* m_pReadable = nullptr;
  QSocketNotifier* m_pWritable = nullptr;
};

// A socket listening at a name. Its file is readable and writable by this
// user alone from the moment it appears (made in a private folder, then moved
// to its place); it goes with the object, unless another socket has taken its
// place meanwhile.
class CLocalListener : public QObject {
  Q_OBJECT

 public:
  // nullptr when it cannot listen there (no such folder, a name too long,
  // a file in the way).
  static CLocalListener* Listen(const CString& name, QObject* parent);
  ~CLocalListener() override;
  CLocalListener(const CLocalListener&) = delete;
  CLocalListener& operator=(const CLocalListener&) = delete;

  // The next caller waiting, accepted, a child of `parent`; nullptr when none
  // waits.
  CLocalConnection* NextConnection(QObject* parent);

 signals:
  // Callers wait: NextConnection takes them.
  void NewConnection();

 private:
  CLocalListener(int fd, const std::string& path, QObject* parent);

  int m_fd;
  std::string m_path;
  unsigned long long m_dev = 0, m_ino = 0;   // the socket file made, to remove only it
  QSocketNotifier* m_pWaiting = nullptr;
};

// A client's end, with no event loop: each call waits at most `ms`
// milliseconds (-1: without limit).
class CLocalClient {
 public:
  CLocalClient() = default;
  ~CLocalClient() { Close(); }
  CLocalClient(const CLocalClient&) = delete;
  CLocalClient& operator=(const CLocalClient&) = delete;

  // Whether a program listening at the name took the connection in time.
  bool Connect(const CString& name, int ms);
  int Descriptor() const { return m_fd; }
  // Whether all of it was sent in time.
  bool Write(const QByteArray& bytes, int ms);
  // Up to `n` bytes: fewer when the other end hung up first or the time ran
  // out (*pTimedOut, if given, says which).
  QByteArray Read(qsizetype n, int ms, bool* pTimedOut = nullptr);
  // Hangs up (what was written is still delivered).
  void Close();

 private:
  int m_fd = -1;
};
