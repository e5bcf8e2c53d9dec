// The diagram's block painter: how blocks are put on a device context.
#pragma once

class CBlockPainter;

// The one painter of the program's diagrams; the diagram view installs it
// (SetBlockPainter) when it is made.
CBlockPainter* DiagramPainter();
