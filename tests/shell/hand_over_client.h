// A later start's side of the hand-over written out step by step, for tests
// that stop the start between its steps (after the offer, before its
// confirmation) or end it in the middle.
#pragma once

#include <QtCore/QByteArray>
#include <QtNetwork/QLocalSocket>

#include <string>

namespace handoverclient {

// The request that hands over the one name.
inline QByteArray Request(const std::string& name) {
  QByteArray request;
  for (size_t n : {size_t{1}, name.size()})
    for (int shift = 24; shift >= 0; shift -= 8) request += static_cast<char>((n >> shift) & 0xFF);
  return request + QByteArray::fromStdString(name);
}

// The running program's next answer ("ok\n", "in\n", ...): what came in
// while the start wrote is read first. Shorter when the program hung up or
// `ms` passed.
inline QByteArray Reply(QLocalSocket& socket, int ms) {
  QByteArray answer = socket.read(3);
  while (answer.size() < 3 && socket.waitForReadyRead(ms)) answer += socket.read(3 - answer.size());
  return answer;
}

}  // namespace handoverclient
