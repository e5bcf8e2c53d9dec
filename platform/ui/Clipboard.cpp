/*
 * Carries data between the program and the Qt clipboard as byte vectors keyed by format number. A
 * COleDataSource collects them and CreateMimeData turns them into one QMimeData, with text as Qt
 * text and registered formats under a MIME type built from their name. COleDataObject goes the
 * other way, or reads straight from a source in the same program. The name table, the last owned
 * object and its ticket are shared by the whole process without a lock, so calls belong on one
 * thread.
 */
#include "platform/ui/Clipboard.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <cstring>

#include "platform/ui/QtBridge.h"

namespace {

std::map<CString, UINT>& FormatTable() {
  static std::map<CString, UINT> table;
  return table;
}

CString FormatName(UINT cf) {
  for (const auto& [name, id] : FormatTable())
    if (id == cf) return name;
  return CString();
}

// The data of the last SetClipboardOwned while the clipboard keeps them (the
// clipboard deletes data it lets go), and their ticket.
QPointer<QMimeData> g_ownData;
unsigned long long g_ownTicket = 0;

// The name travels, not the number, because numbers depend on the order of registration in each
// process.
QString MimeOf(UINT cf) { return QStringLiteral("application/x-fenra-format;name=") + ToQ(FormatName(cf)); }

}  // namespace

UINT RegisterClipboardFormat(const char16_t* lpszFormat) {
  if (!lpszFormat || !*lpszFormat) return 0;
  auto& table = FormatTable();
  auto it = table.find(CString(lpszFormat));
  if (it != table.end()) return it->second;
  // Entries are never removed, so the size yields a fresh number: the first format gets 0xC000,
  // the third 0xC002.
  const UINT id = 0xC000 + static_cast<UINT>(table.size());
  table.emplace(CString(lpszFormat), id);
  return id;
}

void COleDataSource::CacheText(const CString& text) {
  // The extra unit stays zero as the terminator: u"ab" takes 6 bytes.
  std::vector<BYTE> bytes((static_cast<size_t>(text.GetLength()) + 1) * sizeof(char16_t), 0);
  std::memcpy(bytes.data(), text.GetString(), static_cast<size_t>(text.GetLength()) * sizeof(char16_t));
  CacheData(CF_UNICODETEXT, std::move(bytes));
}

const std::vector<BYTE>* COleDataSource::Find(UINT cf) const {
  auto it = m_data.find(cf);
  return it == m_data.end() ? nullptr : &it->second;
}

QMimeData* COleDataSource::CreateMimeData() const {
  auto* mime = new QMimeData;
  for (const auto& [cf, bytes] : m_data) {
    if (cf == CF_UNICODETEXT) {
      CString text(reinterpret_cast<const char16_t*>(bytes.data()),
                   static_cast<int>(bytes.size() / sizeof(char16_t)));
      // The cached bytes include the terminator, which must not become part of the Qt text.
      const int nZero = text.Find(u'\0');
      mime->setText(ToQ(nZero >= 0 ? text.Left(nZero) : text));
    } else if (!FormatName(cf).IsEmpty()) {
      mime->setData(MimeOf(cf), QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    }
  }
  return mime;
}

void COleDataSource::SetClipboard() const { QGuiApplication::clipboard()->setMimeData(CreateMimeData()); }

unsigned long long COleDataSource::SetClipboardOwned() const {
  QMimeData* mime = CreateMimeData();
  QGuiApplication::clipboard()->setMimeData(mime);
  // The clipboard owns the object now; the QPointer turns null once it is deleted.
  g_ownData = mime;
  return ++g_ownTicket;
}

// A null g_ownData is ruled out before the comparison, or it would equal a clipboard that has no
// data object.
BOOL ClipboardHoldsOwnData(unsigned long long ticket) {
  // Another client's data read through the clipboard are another object, also
  // where they hold the same bytes.
  return ticket != 0 && ticket == g_ownTicket && g_ownData && QGuiApplication::clipboard()->mimeData() == g_ownData;
}

BOOL COleDataObject::AttachClipboard() {
  Release();
  m_bClipboard = TRUE;
  return TRUE;
}

const QMimeData* COleDataObject::Mime() const {
  if (m_pMime) return m_pMime;
  // Fetched anew at each call, because the clipboard may drop its object in between.
  return m_bClipboard ? QGuiApplication::clipboard()->mimeData() : nullptr;
}

BOOL COleDataObject::IsDataAvailable(UINT cf) const {
  if (m_pSource) return m_pSource->Find(cf) != nullptr;
  const QMimeData* mime = Mime();
  if (!mime) return FALSE;
  return cf == CF_UNICODETEXT ? mime->hasText() : mime->hasFormat(MimeOf(cf));
}

BOOL COleDataObject::GetData(UINT cf, std::vector<BYTE>& out) const {
  out.clear();
  if (m_pSource) {
    const std::vector<BYTE>* p = m_pSource->Find(cf);
    if (p) out = *p;
    return p != nullptr;
  }
  if (!IsDataAvailable(cf)) return FALSE;
  const QMimeData* mime = Mime();
  if (cf == CF_UNICODETEXT) {
    const QString text = mime->text();
    // One unit more than the text, so even an empty text gives 2 bytes.
    out.resize((static_cast<size_t>(text.size()) + 1) * sizeof(char16_t), 0);
    std::memcpy(out.data(), text.utf16(), static_cast<size_t>(text.size()) * sizeof(char16_t));
  } else {
    const QByteArray bytes = mime->data(MimeOf(cf));
    out.assign(bytes.begin(), bytes.end());
  }
  return TRUE;
}

BOOL COleDataObject::GetText(CString& text) const {
  std::vector<BYTE> bytes;
  if (!GetData(CF_UNICODETEXT, bytes)) return FALSE;
  text = CString(reinterpret_cast<const char16_t*>(bytes.data()), static_cast<int>(bytes.size() / sizeof(char16_t)));
  const int nZero = text.Find(u'\0');
  if (nZero >= 0) text = text.Left(nZero);
  return TRUE;
}
