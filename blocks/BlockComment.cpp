/*
 * Registers the comment box for archives and gives a new one its default text and font.
 */
#include "blocks/BlockComment.h"

IMPLEMENT_SERIAL(CBlockComment, CObject, VERSIONABLE_SCHEMA | 1)

CBlockComment::CBlockComment() : m_strText(_T("Comment")), m_lf{} {
  m_lf.lfHeight = 12;
  static const char16_t kFace[] = u"Arial";
  // Stops before the terminator, which m_lf{} has already zeroed.
  for (int i = 0; kFace[i]; ++i) m_lf.lfFaceName[i] = kFace[i];
}

CBlockComment::~CBlockComment() = default;

// Draw and DrawSelected: DrawLines.cpp.
