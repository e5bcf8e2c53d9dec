// The family table: which page class serves a block type's family. The one
// place a new family is added (pages/README.md).
#pragma once

class CBlockPage;
class CFenraDoc;

// A new page for the family of block type nType; NULL when the family has no
// page yet (its sheet holds the comment page only). Families whose page
// depends on the document's series (message texts) read it from pDoc.
CBlockPage* NewFamilyPage(int nType, const CFenraDoc* pDoc = nullptr);
