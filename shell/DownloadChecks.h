// What a download asks of the document, without windows: the checks that a
// diagram can be downloaded, the recount of the capability counters with the
// Modbus master test, and the program image with logo, checksums and wire
// order. The main frame's download shows what these report.
#pragma once

#include "comm/DeviceTransfer.h"
#include "image/FenraCoreRule.h"
#include "platform/core/Core.h"

class CBlockObj;
class CFenraDoc;

// 0 when the diagram can be downloaded; otherwise the string to show:
// 601 (no blocks besides connector pairs) or 607 (a block without
// connection to an output).
UINT CheckDiagramForDownload(const CFenraDoc* pDoc);

// Recounts m_nDownloadCounts and, newer series, the message texts
// (*pMessages). Returns 0, or the block number of a Modbus block whose COM
// port is not a master (nothing may then be downloaded).
int RecountDownloadCounts(CFenraDoc* pDoc, int* pMessages);

// The 960-byte start-up logo of a document: its logo file converted (and
// inverted when the document asks for it), else the logo an upload stored
// when the document names no file. TRUE with the logo in logo when the
// image carries one. A logo file that is not a 108 x 64 one-bit bitmap is
// reported and left out.
BOOL GetDownloadLogo(CFenraDoc* pDoc, BYTE logo[960]);

// Encodes the document into pRule, adds the logo and the checksums and
// makes the wire-order copies; then reads the image back as the upload reads
// it and holds that against the program drawn (pDrawn: the ladder whose
// conversion pDoc is, else NULL), with the parameter texts measured as the
// diagram draws them. FALSE, with the reason in pRule->GetResult(), when the
// encoder refused the document or the image reads back otherwise than drawn.
BOOL BuildDownloadImage(CFenraDoc* pDoc, CFenraCoreRule* pRule, const CFenraDoc* pDrawn = nullptr);

// Inserts pBlock before the first block of list with a higher number, else
// at the end (equal numbers keep their order of insertion).
void InsertBlockByNumber(CBlockObj* pBlock, CObList& list);
// Appends every element of src to dst, in order.
void AppendBlockList(CObList& dst, const CObList& src);
