/*
 * Turns resource script text, written much like Windows .rc files, into tables of strings, menus,
 * accelerators, toolbars, image file names and dialogs, and answers lookups by id. LoadScript runs
 * a Parser, which pulls tokens one at a time from a Lexer and fills the maps of a CResources
 * directly. Dialogs are the exception: loading keeps only their script text, and FindDialog parses
 * it the first time the dialog is asked for. Translated texts lie in tables keyed by language. The
 * free functions at the end work on one shared CResources.
 */
#include "platform/ui/Resource.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/ScrollBarStyles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace {

// The kind keeps the quoted text "END" apart from the word END, since IsId tests both kind and
// text. End is the default, so a token returned unfilled means the script is used up.
struct Tok {
  enum Kind { End, Num, Str, Id, Punct } kind = End;
  long long num = 0;
  std::string text;   // identifier, punctuation or UTF-8 string
  // Where the token starts, so a string that runs over several lines is reported at its first.
  int line = 0;
  size_t pos = 0;     // where it begins in the script
};

// The script's character classes, in ASCII whatever the locale: names,
// numbers and the space between them are ASCII; other bytes stand only in
// strings and comments.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsNameChar(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Holds a reference to the text, not a copy, so the string must outlive the lexer. LoadScript and
// FindDialog both keep theirs alive for as long as their Parser.
class Lexer {
 public:
  explicit Lexer(const std::string& s, int line = 1) : m_s(s), m_line(line) {}
  Tok Next() {
    Skip();
    Tok t;
    t.line = m_line;
    t.pos = m_i;
    if (m_i >= m_s.size()) return t;
    char c = m_s[m_i];
    if (c == '"') {
      t.kind = Tok::Str;
      ++m_i;
      while (m_i < m_s.size()) {
        char d = m_s[m_i++];
        if (d == '"') {
          // A doubled quote stands for one quote and does not end the string: "a""b" reads as a"b.
          if (m_i < m_s.size() && m_s[m_i] == '"') { t.text += '"'; ++m_i; continue; }
          return t;
        }
        if (d == '\\' && m_i < m_s.size()) {
          char e = m_s[m_i++];
          switch (e) {
            case 'n': t.text += '\n'; break;
            case 't': t.text += '\t'; break;
            case 'r': t.text += '\r'; break;
            case '0': t.text += '\0'; break;
            case 'a': t.text += '\b'; break;   // right-aligned menu texts: kept as a tab
            default: t.text += e; break;
          }
          continue;
        }
        if (d == '\n') ++m_line;
        t.text += d;
      }
      throw std::runtime_error("unterminated string");
    }
    // A minus belongs to the number only when a digit follows directly; otherwise it becomes
    // punctuation.
    if (IsDigit(c) || (c == '-' && m_i + 1 < m_s.size() && IsDigit(m_s[m_i + 1]))) {
      // Read in place: a copy of the rest of the script for each number made
      // the reading of the scripts at every start grow with their square.
      t.kind = Tok::Num;
      const char* begin = m_s.c_str() + m_i;
      char* end = nullptr;
      // strtoll sets errno on overflow but does not reset it on success, so a value left by an
      // earlier call could pass for ERANGE here.
      errno = 0;
      // Base 0 lets the prefix choose: 0x10 is 16, 010 is 8 and 10 is 10. The null that ends
      // c_str() stops the reading at the end of the script.
      t.num = std::strtoll(begin, &end, 0);
      if (errno == ERANGE) throw std::out_of_range("number out of range");
      m_i += static_cast<size_t>(end - begin);
      if (m_i < m_s.size() && (m_s[m_i] == 'L' || m_s[m_i] == 'l')) ++m_i;
      return t;
    }
    if (IsNameChar(c)) {   // not a digit: numbers are read above
      t.kind = Tok::Id;
      const size_t begin = m_i;
      while (m_i < m_s.size() && IsNameChar(m_s[m_i])) ++m_i;
      t.text.assign(m_s, begin, m_i - begin);
      return t;
    }
    t.kind = Tok::Punct;
    t.text = std::string(1, c);
    ++m_i;
    return t;
  }
  int Line() const { return m_line; }
  size_t Pos() const { return m_i; }
  const std::string& Text() const { return m_s; }
  // Passes over a block without reading its statements: up to its BEGIN
  // (or '{'), then past the next END (or '}'), strings and comments
  // skipped as Next() skips them. Blocks whose statements hold no block.
  void SkipBlock() {
    // Set once the opening BEGIN or brace has been met; an END or } before that is passed over
    // like other text.
    bool inside = false;
    for (;;) {
      Skip();
      // An unclosed string ends up here too: its loop runs out of text and the next Skip finds
      // nothing left.
      if (m_i >= m_s.size()) throw std::runtime_error("line " + std::to_string(m_line) + ": missing END");
      const char c = m_s[m_i];
      if (c == '"') {
        ++m_i;
        while (m_i < m_s.size()) {
          const char d = m_s[m_i++];
          if (d == '"') {
            if (m_i < m_s.size() && m_s[m_i] == '"') { ++m_i; continue; }
            break;
          }
          if (d == '\\' && m_i < m_s.size()) { ++m_i; continue; }
          if (d == '\n') ++m_line;
        }
        continue;
      }
      // Words are taken whole, so a name that merely contains END, such as VK_END, does not close
      // the block.
      if (IsNameChar(c)) {
        const size_t begin = m_i;
        while (m_i < m_s.size() && IsNameChar(m_s[m_i])) ++m_i;
        const std::string_view word(m_s.data() + begin, m_i - begin);
        if (!inside && word == "BEGIN") inside = true;
        else if (inside && word == "END") return;
        continue;
      }
      ++m_i;
      if (!inside && c == '{') inside = true;
      else if (inside && c == '}') return;
    }
  }

 private:
  // Moves to the next token or the end. Line comments and # lines stop in front of their newline,
  // so the newline test at the top of the loop counts it; block comments count their own.
  void Skip() {
    while (m_i < m_s.size()) {
      char c = m_s[m_i];
      if (c == '\n') { ++m_line; ++m_i; continue; }
      if (IsSpace(c)) { ++m_i; continue; }
      if (c == '/' && m_i + 1 < m_s.size() && m_s[m_i + 1] == '/') {
        while (m_i < m_s.size() && m_s[m_i] != '\n') ++m_i;
        continue;
      }
      if (c == '/' && m_i + 1 < m_s.size() && m_s[m_i + 1] == '*') {
        m_i += 2;
        while (m_i + 1 < m_s.size() && !(m_s[m_i] == '*' && m_s[m_i + 1] == '/')) {
          if (m_s[m_i] == '\n') ++m_line;
          ++m_i;
        }
        // For a comment that is never closed this steps past the end of the text, so positions
        // must be compared with < or >=, not with ==.
        m_i += 2;
        continue;
      }
      if (c == '#') {  // preprocessor lines are not used
        while (m_i < m_s.size() && m_s[m_i] != '\n') ++m_i;
        continue;
      }
      break;
    }
  }
  const std::string& m_s;
  size_t m_i = 0;
  int m_line = 1;
};

// The names Number() can turn into values, built at the first call. Lookups are case-sensitive.
// Lines starting with # are skipped by the lexer, so a script cannot define names itself; a new
// one has to be added here.
const std::map<std::string, long long>& Symbols() {
  static const std::map<std::string, long long> s = {
      {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD}, {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED},
      {"WS_CAPTION", WS_CAPTION}, {"WS_BORDER", WS_BORDER}, {"WS_VSCROLL", WS_VSCROLL}, {"WS_HSCROLL", WS_HSCROLL},
      {"WS_SYSMENU", WS_SYSMENU}, {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_GROUP", WS_GROUP}, {"WS_TABSTOP", WS_TABSTOP},
      {"ES_LEFT", ES_LEFT}, {"ES_CENTER", ES_CENTER}, {"ES_RIGHT", ES_RIGHT}, {"ES_MULTILINE", ES_MULTILINE},
      {"ES_PASSWORD", ES_PASSWORD}, {"ES_AUTOVSCROLL", ES_AUTOVSCROLL}, {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
      {"ES_READONLY", ES_READONLY}, {"ES_WANTRETURN", ES_WANTRETURN}, {"ES_NUMBER", ES_NUMBER},
      {"ES_UPPERCASE", ES_UPPERCASE},
      {"CBS_SIMPLE", CBS_SIMPLE}, {"CBS_DROPDOWN", CBS_DROPDOWN}, {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
      {"CBS_SORT", CBS_SORT}, {"LBS_NOTIFY", LBS_NOTIFY}, {"LBS_SORT", LBS_SORT}, {"LBS_MULTIPLESEL", LBS_MULTIPLESEL},
      {"LBS_EXTENDEDSEL", LBS_EXTENDEDSEL}, {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
      {"BS_CHECKBOX", BS_CHECKBOX}, {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON},
      {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON}, {"BS_GROUPBOX", BS_GROUPBOX}, {"BS_3STATE", BS_3STATE},
      {"BS_AUTO3STATE", BS_AUTO3STATE}, {"BS_OWNERDRAW", BS_OWNERDRAW}, {"SS_LEFT", SS_LEFT}, {"SS_CENTER", SS_CENTER},
      {"SS_RIGHT", SS_RIGHT}, {"SS_ICON", SS_ICON}, {"SS_BLACKRECT", SS_BLACKRECT}, {"SS_ETCHEDHORZ", SS_ETCHEDHORZ},
      {"SBS_SIZEGRIP", SBS_SIZEGRIP}, {"SBS_SIZEBOXBOTTOMRIGHTALIGN", SBS_SIZEBOXBOTTOMRIGHTALIGN},
      {"SS_SUNKEN", SS_SUNKEN}, {"IDOK", IDOK}, {"IDCANCEL", IDCANCEL}, {"IDC_STATIC", -1}, {"IDYES", IDYES}, {"IDNO", IDNO},
      {"VK_F1", VK_F1}, {"VK_F2", VK_F2}, {"VK_F3", VK_F3}, {"VK_F4", VK_F4}, {"VK_F5", VK_F5}, {"VK_F6", VK_F6},
      {"VK_F7", VK_F7}, {"VK_F8", VK_F8}, {"VK_F9", VK_F9}, {"VK_F10", VK_F10}, {"VK_F11", VK_F11}, {"VK_F12", VK_F12},
      {"VK_DELETE", VK_DELETE}, {"VK_INSERT", VK_INSERT}, {"VK_ESCAPE", VK_ESCAPE}, {"VK_RETURN", VK_RETURN},
      {"VK_BACK", VK_BACK}, {"VK_TAB", VK_TAB}, {"VK_LEFT", VK_LEFT}, {"VK_RIGHT", VK_RIGHT}, {"VK_UP", VK_UP},
      {"VK_DOWN", VK_DOWN}, {"VK_PRIOR", VK_PRIOR}, {"VK_NEXT", VK_NEXT}, {"VK_HOME", VK_HOME}, {"VK_END", VK_END},
      {"VK_ADD", VK_ADD}, {"VK_SUBTRACT", VK_SUBTRACT},
      // Common controls.
      {"UDS_WRAP", UDS_WRAP}, {"UDS_SETBUDDYINT", UDS_SETBUDDYINT}, {"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT},
      {"UDS_ALIGNLEFT", UDS_ALIGNLEFT}, {"UDS_AUTOBUDDY", UDS_AUTOBUDDY}, {"UDS_ARROWKEYS", UDS_ARROWKEYS},
      {"UDS_HORZ", UDS_HORZ}, {"UDS_NOTHOUSANDS", UDS_NOTHOUSANDS}, {"SS_BITMAP", SS_BITMAP},
      {"SS_ETCHEDVERT", SS_ETCHEDVERT}, {"SS_ETCHEDFRAME", SS_ETCHEDFRAME}, {"SS_CENTERIMAGE", SS_CENTERIMAGE},
      {"LVS_REPORT", 0x1}, {"LVS_SINGLESEL", 0x4}, {"LVS_SHOWSELALWAYS", 0x8}, {"LVS_NOSORTHEADER", 0x8000},
      {"LVS_NOCOLUMNHEADER", 0x4000}, {"WS_EX_CLIENTEDGE", 0x200}, {"WS_EX_STATICEDGE", 0x20000},
      {"BS_PUSHLIKE", BS_PUSHLIKE}, {"BS_ICON", BS_ICON}, {"BS_BITMAP", BS_BITMAP}, {"BS_FLAT", BS_FLAT},
      {"BS_CENTER", BS_CENTER}, {"BS_VCENTER", BS_VCENTER}};
  return s;
}

// Recursive descent with one token of lookahead: m_tok is the next token not yet consumed, and a
// reading method leaves it on the first token after what it read. Errors travel as exceptions up
// to LoadScript or FindDialog.
class Parser {
 public:
  explicit Parser(const std::string& s, int line = 1) : m_lex(s, line) { Advance(); }
  // A dialog's script from its position to its END (kept aside when the
  // scripts were read).
  CDlgTemplate ParseDialog(UINT id) { return Dialog(id); }

  // Reports the line of the token now in m_tok, so call it before advancing past the token at
  // fault.
  [[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("line " + std::to_string(m_tok.line) + ": " + what);
  }
  void Advance() { m_tok = m_lex.Next(); }
  bool IsId(const char* id) const { return m_tok.kind == Tok::Id && m_tok.text == id; }
  bool IsPunct(char c) const { return m_tok.kind == Tok::Punct && m_tok.text[0] == c; }
  void Expect(char c) {
    if (!IsPunct(c)) Fail(std::string("expected '") + c + "'");
    Advance();
  }
  bool Accept(char c) {
    if (!IsPunct(c)) return false;
    Advance();
    return true;
  }
  void Begin() {
    if (IsId("BEGIN") || IsPunct('{')) { Advance(); return; }
    Fail("expected BEGIN");
  }
  // Consumes the END or } it finds, so a loop calls it once before each statement and needs no
  // closing step. The two spellings mix freely: a block opened by BEGIN may be closed by }.
  bool AtEnd() {
    if (IsId("END") || IsPunct('}')) { Advance(); return true; }
    if (m_tok.kind == Tok::End) Fail("missing END");
    return false;
  }
  // A number or an expression of numbers and symbols joined by '|' over a
  // default value (NOT x clears x, also from the default).
  long long Number(long long v = 0) {
    // NOT covers just the term after it. With WS_CHILD | WS_VISIBLE as the default, the text NOT
    // WS_VISIBLE | WS_TABSTOP first clears WS_VISIBLE, then adds WS_TABSTOP, and leaves WS_CHILD |
    // WS_TABSTOP.
    do {
      bool neg = false;
      if (IsId("NOT")) { neg = true; Advance(); }
      long long term = 0;
      if (m_tok.kind == Tok::Num) term = m_tok.num;
      else if (m_tok.kind == Tok::Id) {
        auto it = Symbols().find(m_tok.text);
        // An unknown name counts as 0: it neither sets nor clears a bit, and no error is raised.
        term = it != Symbols().end() ? it->second : 0;
      } else Fail("expected a number");
      Advance();
      v = neg ? (v & ~term) : (v | term);
    } while (Accept('|'));
    return v;
  }
  CString String() {
    if (m_tok.kind != Tok::Str) Fail("expected a string");
    CString s = CString::FromUtf8(m_tok.text);
    Advance();
    return s;
  }
  bool AtStatementStart() const { return m_tok.kind == Tok::Id || m_tok.kind == Tok::Num; }

  void Run(CResources& res, std::map<std::string, std::map<UINT, CString>>& strings,
           std::map<std::string, std::map<CString, CString>>& pairs, std::map<UINT, CDlgTemplate>& dialogs,
           std::map<UINT, CResources::DialogScript>& dialogScripts,
           std::map<UINT, CMenuTemplateItem>& menus, std::map<UINT, std::vector<ACCEL>>& accels,
           std::map<UINT, CToolBarTemplate>& toolbars, std::map<UINT, CString>& bitmaps,
           std::map<UINT, CString>& icons,
           std::map<std::string, std::map<UINT, std::map<UINT, CString>>>& dialogTexts) {
    // The tag in force until the next LANGUAGE statement. Being local, it starts at the default
    // for each script and carries nothing over from the one loaded before.
    std::string language;
    while (m_tok.kind != Tok::End) {
      if (IsId("LANGUAGE")) {
        Advance();
        if (m_tok.kind != Tok::Id) Fail("expected a language tag");
        // en_US and neutral share the default table; other tags become keys exactly as written,
        // and lookups must spell them the same way.
        language = m_tok.text == "en_US" || m_tok.text == "neutral" ? std::string() : m_tok.text;
        Advance();
        while (Accept(',')) Advance();
        continue;
      }
      if (IsId("STRINGTABLE")) {
        Advance();
        while (!IsId("BEGIN") && !IsPunct('{')) Advance();
        Begin();
        auto& table = strings[language];
        while (!AtEnd()) {
          const int line = m_tok.line;
          UINT id = static_cast<UINT>(Number());
          Accept(',');
          // A repeated id is noted, not refused, and the later text wins. The table outlives a
          // single script, so an id from a script loaded earlier counts as well.
          if (table.count(id)) res.NoteRedefinition("line " + std::to_string(line) + ": string " + std::to_string(id) +
                                                    (language.empty() ? std::string() : " (" + language + ")") +
                                                    " is defined again");
          table[id] = String();
        }
        continue;
      }
      if (IsId("DIALOGTEXTS")) {
        Advance();
        const UINT dialog = static_cast<UINT>(Number());
        SkipOptions();
        Begin();
        // Kept apart from the dialog templates, so these texts may be loaded before or after their
        // dialog and can be read without parsing it.
        auto& table = dialogTexts[language][dialog];
        while (!AtEnd()) {
          const int line = m_tok.line;
          UINT id = static_cast<UINT>(Number());
          Accept(',');
          if (table.count(id))
            res.NoteRedefinition("line " + std::to_string(line) + ": text " + std::to_string(id) + " of dialog " +
                                 std::to_string(dialog) + " is defined again");
          table[id] = String();
        }
        continue;
      }
      if (IsId("MENUTEXTS")) {
        Advance();
        Begin();
        // Here the first text itself is the key, not an id. A repeated one is replaced without a
        // note.
        auto& table = pairs[language];
        while (!AtEnd()) {
          CString en = String();
          Accept(',');
          table[en] = String();
        }
        continue;
      }
      // "<id> KIND ..."
      if (m_tok.kind != Tok::Num) Fail("expected a resource id or STRINGTABLE");
      const int line = m_tok.line;
      UINT id = static_cast<UINT>(Number());
      if (m_tok.kind != Tok::Id) Fail("expected a resource kind");
      std::string kind = m_tok.text;
      // A dialog sits in one of two maps, depending on whether FindDialog has parsed it yet, so
      // both are asked. Images are not checked: a repeated id just takes the later file name.
      const bool again = ((kind == "MENU" || kind == "MENUEX") && menus.count(id)) ||
                         ((kind == "DIALOG" || kind == "DIALOGEX") && (dialogs.count(id) || dialogScripts.count(id))) ||
                         (kind == "ACCELERATORS" && accels.count(id)) || (kind == "TOOLBAR" && toolbars.count(id));
      if (again) res.NoteRedefinition("line " + std::to_string(line) + ": " + kind + " " + std::to_string(id) +
                                      " is defined again");
      Advance();
      if (kind == "MENU" || kind == "MENUEX") {
        CMenuTemplateItem bar;
        // The bar is the root of the item tree and counts as a popup, so MenuBody fills it the way
        // it fills a submenu.
        bar.flags = MF_POPUP;
        SkipOptions();
        MenuBody(bar);
        menus[id] = std::move(bar);
      } else if (kind == "DIALOG" || kind == "DIALOGEX") {
        // Read when the dialog is first made: most are not at a start.
        const size_t begin = m_tok.pos;
        const int first = m_tok.line;
        // m_tok already holds the first token after the kind, so the kept text begins at that
        // token's position, while the lexer runs on to just behind the END. The old token stays in
        // m_tok until the Advance below.
        m_lex.SkipBlock();
        // A template parsed from an earlier definition has to go, because FindDialog looks there
        // first and would keep returning it. Pointers to that template become invalid here.
        dialogs.erase(id);
        dialogScripts[id] = {std::string(m_lex.Text(), begin, m_lex.Pos() - begin), first};
        Advance();
      } else if (kind == "ACCELERATORS") {
        SkipOptions();
        Begin();
        // Keys are appended, so a second table under the same id extends the first, while menus
        // and toolbars are replaced.
        auto& table = accels[id];
        while (!AtEnd()) table.push_back(Accel());
      } else if (kind == "TOOLBAR") {
        CToolBarTemplate tb;
        tb.cx = static_cast<int>(Number());
        Expect(',');
        tb.cy = static_cast<int>(Number());
        Begin();
        while (!AtEnd()) {
          // Separators go into the same list as the buttons, which keeps the order of the script.
          if (IsId("SEPARATOR")) { Advance(); tb.buttons.push_back(ID_SEPARATOR); continue; }
          if (!IsId("BUTTON")) Fail("expected BUTTON or SEPARATOR");
          Advance();
          tb.buttons.push_back(static_cast<UINT>(Number()));
        }
        toolbars[id] = std::move(tb);
      } else if (kind == "BITMAP" || kind == "CURSOR" || kind == "ICON") {
        // The file name must follow the kind directly. A cursor's name is read to get past the
        // statement but is not stored.
        CString file = String();
        if (kind == "BITMAP") bitmaps[id] = file;
        if (kind == "ICON") icons[id] = file;
      } else {
        Fail("unknown resource kind " + kind);
      }
    }
  }

 private:
  // Passes over words between the kind and the block. It also stops at the end of the script,
  // where Begin then reports the missing block.
  void SkipOptions() {
    while (!IsId("BEGIN") && !IsPunct('{') && m_tok.kind != Tok::End) Advance();
  }
  // Reads one block and calls itself for each POPUP. A submenu is filled completely before it is
  // moved into its parent, so no reference into the children vector is held while that vector
  // grows.
  void MenuBody(CMenuTemplateItem& parent) {
    Begin();
    while (!AtEnd()) {
      CMenuTemplateItem item;
      if (IsId("POPUP")) {
        Advance();
        item.text = String();
        // The options stand between the text and the submenu's block, so they are read first;
        // Flags stops at the BEGIN that MenuBody expects.
        item.flags = MF_POPUP | Flags();
        MenuBody(item);
      } else if (IsId("MENUITEM")) {
        Advance();
        if (IsId("SEPARATOR")) {
          Advance();
          item.flags = MF_SEPARATOR;
        } else {
          item.text = String();
          Expect(',');
          item.id = static_cast<UINT>(Number());
          item.flags = Flags();
        }
      } else {
        Fail("expected POPUP or MENUITEM");
      }
      parent.children.push_back(std::move(item));
    }
  }
  // Commas between options may be left out. A word that is no option, such as END or the next
  // MENUITEM, ends the loop and stays in m_tok for the caller. GRAYED, CHECKED gives MF_GRAYED |
  // MF_CHECKED.
  UINT Flags() {
    UINT f = 0;
    while (Accept(',') || m_tok.kind == Tok::Id) {
      if (IsId("GRAYED")) f |= MF_GRAYED;
      else if (IsId("INACTIVE")) f |= MF_DISABLED;
      else if (IsId("CHECKED")) f |= MF_CHECKED;
      else if (IsId("MENUBARBREAK") || IsId("MENUBREAK") || IsId("HELP")) {}
      else break;
      Advance();
    }
    return f;
  }
  ACCEL Accel() {
    ACCEL a{0, 0, 0};
    bool ascii = false;
    bool fromString = m_tok.kind == Tok::Str;
    if (fromString) {
      std::string k = m_tok.text;
      Advance();
      // "^c" means Ctrl+C: the key becomes the capital C, 67, with FCONTROL and FVIRTKEY set.
      if (k.size() == 2 && k[0] == '^') { a.key = static_cast<WORD>(std::toupper(k[1])); a.fVirt |= FCONTROL | FVIRTKEY; }
      else { a.key = static_cast<WORD>(k.empty() ? 0 : static_cast<unsigned char>(k[0])); ascii = true; }
    } else {
      a.key = static_cast<WORD>(Number());
    }
    Expect(',');
    a.cmd = static_cast<WORD>(Number());
    while (Accept(',')) {
      if (IsId("VIRTKEY")) a.fVirt |= FVIRTKEY;
      else if (IsId("ASCII")) ascii = true;
      else if (IsId("CONTROL")) a.fVirt |= FCONTROL;
      else if (IsId("SHIFT")) a.fVirt |= FSHIFT;
      else if (IsId("ALT")) a.fVirt |= FALT;
      else if (IsId("NOINVERT")) {}
      else Fail("unknown accelerator option " + m_tok.text);
      Advance();
    }
    // Virtual key codes of letters equal their capitals, so "a" with VIRTKEY becomes 97 - 97 + 65
    // = 65. This has to wait until the options are read, as VIRTKEY comes after the key.
    if (fromString && (a.fVirt & FVIRTKEY) && a.key >= 'a' && a.key <= 'z') a.key = static_cast<WORD>(a.key - 'a' + 'A');
    (void)ascii;
    return a;
  }
  // Reads the text Run kept, which begins at the x coordinate because Run has already consumed the
  // id and the kind.
  CDlgTemplate Dialog(UINT id) {
    CDlgTemplate d;
    d.id = id;
    d.x = static_cast<int>(Number()); Expect(',');
    d.y = static_cast<int>(Number()); Expect(',');
    d.cx = static_cast<int>(Number()); Expect(',');
    d.cy = static_cast<int>(Number());
    while (!IsId("BEGIN") && !IsPunct('{')) {
      // Starts from 0, so STYLE replaces the template's default style as a whole, whereas a
      // control's style builds on its base.
      if (IsId("STYLE")) { Advance(); d.style = static_cast<DWORD>(Number()); }
      else if (IsId("EXSTYLE")) { Advance(); Number(); }
      else if (IsId("CAPTION")) { Advance(); d.caption = String(); }
      else if (IsId("FONT")) {
        Advance();
        d.fontSize = static_cast<int>(Number());
        Expect(',');
        d.fontFace = String();
        while (Accept(',')) Number();
      } else if (IsId("LANGUAGE")) { Advance(); Advance(); while (Accept(',')) Advance(); }
      else if (IsId("MENU") || IsId("CLASS")) { Advance(); Advance(); }
      else Fail("unexpected " + m_tok.text + " in dialog header");
    }
    Begin();
    while (!AtEnd()) d.items.push_back(Control());
    return d;
  }
  // The keyword decides the class, the order of the fields and the base style; the lambdas read
  // the pieces that several statements share. Set c.style before calling style(), which combines
  // the script's terms with it and leaves it alone when no style is given.
  CDlgItemTemplate Control() {
    if (m_tok.kind != Tok::Id) Fail("expected a control statement");
    std::string k = m_tok.text;
    Advance();
    CDlgItemTemplate c;
    // Every control is a visible child unless its style says NOT WS_VISIBLE.
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    auto rect = [&] {
      c.x = static_cast<int>(Number()); Expect(',');
      c.y = static_cast<int>(Number()); Expect(',');
      c.cx = static_cast<int>(Number()); Expect(',');
      c.cy = static_cast<int>(Number());
    };
    auto textIdRect = [&] {
      c.text = String(); Expect(',');
      c.id = static_cast<UINT>(Number()); Expect(',');
      rect();
    };
    auto idRect = [&] {
      c.id = static_cast<UINT>(Number()); Expect(',');
      rect();
    };
    auto style = [&] {
      if (Accept(',')) c.style = static_cast<DWORD>(Number(c.style));
      if (Accept(',')) Number();  // extended style
    };
    if (k == "LTEXT" || k == "RTEXT" || k == "CTEXT") {
      c.cls = u"STATIC";
      textIdRect();
      c.style = kChild | (k == "RTEXT" ? SS_RIGHT : k == "CTEXT" ? SS_CENTER : SS_LEFT);
      style();
    } else if (k == "PUSHBUTTON" || k == "DEFPUSHBUTTON" || k == "CHECKBOX" || k == "AUTOCHECKBOX" ||
               k == "RADIOBUTTON" || k == "AUTORADIOBUTTON" || k == "GROUPBOX" || k == "STATE3" || k == "AUTO3STATE") {
      c.cls = u"BUTTON";
      textIdRect();
      c.style = kChild | (k == "DEFPUSHBUTTON" ? BS_DEFPUSHBUTTON : k == "CHECKBOX" ? BS_CHECKBOX
                          : k == "AUTOCHECKBOX" ? BS_AUTOCHECKBOX : k == "RADIOBUTTON" ? BS_RADIOBUTTON
                          : k == "AUTORADIOBUTTON" ? BS_AUTORADIOBUTTON : k == "GROUPBOX" ? BS_GROUPBOX
                          : k == "STATE3" ? BS_3STATE : k == "AUTO3STATE" ? BS_AUTO3STATE : BS_PUSHBUTTON);
      style();
    } else if (k == "EDITTEXT" || k == "COMBOBOX" || k == "LISTBOX") {
      c.cls = k == "EDITTEXT" ? u"EDIT" : k == "COMBOBOX" ? u"COMBOBOX" : u"LISTBOX";
      idRect();
      c.style = kChild;
      style();
    } else if (k == "ICON") {
      c.cls = u"STATIC";
      if (m_tok.kind == Tok::Str) String(); else Number();
      Expect(',');
      c.id = static_cast<UINT>(Number()); Expect(',');
      c.x = static_cast<int>(Number()); Expect(',');
      c.y = static_cast<int>(Number());
      // The size is optional, but a style can follow only after it, because the first comma behind
      // y is taken to start the size.
      if (Accept(',')) { c.cx = static_cast<int>(Number()); Expect(','); c.cy = static_cast<int>(Number()); }
      c.style = kChild | SS_ICON;
      style();
    } else if (k == "CONTROL") {
      // The text of a static bitmap or icon may be the image's resource number.
      if (m_tok.kind == Tok::Num) {
        // The value is written out in decimal, whatever its spelling: 0x80 in the script becomes
        // the text 128.
        c.text = CString::Formatted(u"%lld", m_tok.num);
        Advance();
      } else {
        c.text = String();
      }
      Expect(',');
      c.id = static_cast<UINT>(Number()); Expect(',');
      c.cls = String(); Expect(',');
      // CONTROL has its style before the rectangle and must give one, so style() does not fit
      // here.
      c.style = static_cast<DWORD>(Number(kChild)); Expect(',');
      rect();
      if (Accept(',')) Number();
      // Scripts may spell the class in any case; capitals match the names the other statements
      // set, so Button becomes BUTTON.
      c.cls.MakeUpper();
    } else {
      Fail("unknown control " + k);
    }
    return c;
  }

  Lexer m_lex;
  Tok m_tok;
};

}  // namespace

// Adds to what is already loaded. Reading stops at the first error, and entries read before it
// stay. A mistake inside a dialog's statements shows up only at its first FindDialog. The Parser
// is made inside the try because its constructor already reads a token.
BOOL CResources::LoadScript(const std::string& utf8, CString* error) {
  try {
    Parser p(utf8);
    p.Run(*this, m_strings, m_pairs, m_dialogs, m_dialogScripts, m_menus, m_accels, m_toolbars, m_bitmaps, m_icons, m_dialogTexts);
  } catch (const std::exception& e) {
    if (error) *error = CString::FromUtf8(e.what());
    return FALSE;
  }
  return TRUE;
}

// Pointers and references into these maps, as handed out by the Find functions, StringTable and
// TextPairs, become invalid here.
void CResources::Clear() {
  m_strings.clear();
  m_dialogTexts.clear();
  m_redefinitions.clear();
  m_pairs.clear();
  m_dialogs.clear();
  m_dialogScripts.clear();
  m_menus.clear();
  m_accels.clear();
  m_toolbars.clear();
  m_bitmaps.clear();
  m_icons.clear();
}

// Does not fall back from a missing language to the default table: the result is FALSE and out
// keeps its value, so the caller decides what to use instead.
BOOL CResources::LoadString(UINT id, CString& out, const char* language) const {
  auto t = m_strings.find(language ? language : "");
  if (t == m_strings.end()) return FALSE;
  auto it = t->second.find(id);
  if (it == t->second.end()) return FALSE;
  out = it->second;
  return TRUE;
}

// An unknown language gives a shared empty map, so the result can always be iterated. That map
// stays empty even if the language is loaded later, so ask again after loading.
const std::map<UINT, CString>& CResources::StringTable(const char* language) const {
  static const std::map<UINT, CString> empty;
  auto t = m_strings.find(language ? language : "");
  return t == m_strings.end() ? empty : t->second;
}

const std::map<CString, CString>& CResources::TextPairs(const char* language) const {
  static const std::map<CString, CString> empty;
  auto t = m_pairs.find(language ? language : "");
  return t == m_pairs.end() ? empty : t->second;
}

// A gap at any of the three levels, language, dialog or text id, gives FALSE and leaves out as it
// was.
BOOL CResources::LoadDialogText(UINT dialog, UINT id, CString& out, const char* language) const {
  auto t = m_dialogTexts.find(language ? language : "");
  if (t == m_dialogTexts.end()) return FALSE;
  auto d = t->second.find(dialog);
  if (d == t->second.end()) return FALSE;
  auto it = d->second.find(id);
  if (it == d->second.end()) return FALSE;
  out = it->second;
  return TRUE;
}

// Moves a dialog from the script map to the template map at its first request, so it changes both
// although it is const. The pointer survives the adding of other dialogs, since map nodes do not
// move, and lasts until the id is redefined or Clear runs.
const CDlgTemplate* CResources::FindDialog(UINT id) const {
  if (auto it = m_dialogs.find(id); it != m_dialogs.end()) return &it->second;
  auto script = m_dialogScripts.find(id);
  if (script == m_dialogScripts.end()) return nullptr;
  const DialogScript text = std::move(script->second);
  // The local copy owns the text the lexer refers to, so the entry can go before parsing. A script
  // that fails is therefore not tried again: the message appears once and later requests return
  // null.
  m_dialogScripts.erase(script);
  try {
    Parser p(text.text, text.line);
    // The right side is evaluated first, so a parse that throws leaves no empty template under the
    // id.
    return &(m_dialogs[id] = p.ParseDialog(id));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "resources: dialog %u: %s\n", id, e.what());
    return nullptr;
  }
}

std::vector<UINT> CResources::DialogIds() const {
  std::vector<UINT> ids;
  for (const auto& [id, d] : m_dialogs) ids.push_back(id);
  for (const auto& [id, d] : m_dialogScripts) ids.push_back(id);
  // The ids come from two maps, each in order by itself: 100 and 300 already parsed and 200 still
  // waiting arrive as 100, 300, 200. No id is in both, so none appears twice.
  std::sort(ids.begin(), ids.end());
  return ids;
}
const CMenuTemplateItem* CResources::FindMenu(UINT id) const {
  auto it = m_menus.find(id);
  return it == m_menus.end() ? nullptr : &it->second;
}
// Comes out in ascending order without a sort, since the ids are the keys of one ordered map.
std::vector<UINT> CResources::MenuIds() const {
  std::vector<UINT> ids;
  for (const auto& [id, menu] : m_menus) ids.push_back(id);
  return ids;
}
const std::vector<ACCEL>* CResources::FindAccelerators(UINT id) const {
  auto it = m_accels.find(id);
  return it == m_accels.end() ? nullptr : &it->second;
}
const CToolBarTemplate* CResources::FindToolBar(UINT id) const {
  auto it = m_toolbars.find(id);
  return it == m_toolbars.end() ? nullptr : &it->second;
}
// An unknown id gives an empty name, not an error.
CString CResources::BitmapFile(UINT id) const {
  auto it = m_bitmaps.find(id);
  return it == m_bitmaps.end() ? CString() : it->second;
}

CString CResources::IconFile(UINT id) const {
  auto it = m_icons.find(id);
  return it == m_icons.end() ? CString() : it->second;
}

// Made at the first call, so code that runs during static initialisation can use it too.
CResources& AfxGetResources() {
  static CResources res;
  return res;
}

// A missing string comes back empty; use LoadResString where the caller has to tell the two apart.
CString AfxLoadString(UINT id) {
  CString s;
  AfxGetResources().LoadString(id, s);
  return s;
}

namespace {
// Null until a source is set, and AfxLoadUiString then reads the default strings.
CString (*g_uiStringSource)(UINT) = nullptr;
}  // namespace

CString AfxLoadUiString(UINT id) { return g_uiStringSource ? g_uiStringSource(id) : AfxLoadString(id); }

// Passing null restores the default. The source may call AfxLoadString, but calling
// AfxLoadUiString for the same id would lead straight back into it.
void AfxSetUiStringSource(CString (*source)(UINT)) { g_uiStringSource = source; }

BOOL LoadResString(CString& out, UINT id) { return AfxGetResources().LoadString(id, out); }
