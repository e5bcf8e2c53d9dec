// Printing through the real commands: File/Print and Print Preview with the
// Print Setup dialog answered by the test, the pages written to a PDF file,
// rasterised (pdftoppm) and compared tile by tile with the view's own drawing
// of the sheet at zoom 1.0. With and without a printer installed.
#include <QtGui/QAction>
#include <QtGui/QFontInfo>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QLineEdit>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "editor/AppPrinting.h"
#include "editor/FenraView.h"
#include "editor/PrintSetupDlg.h"
#include "shell_fixture.h"
#include "support/process/Environment.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"

namespace {
using namespace shelltest;

constexpr int kPageWidth = 1024, kPageHeight = 768;
constexpr int kDpi = 40;   // rasterising resolution: small and fast
// Worst cell differences (grey levels): the page's own tile stays within
// kSameTile (thin lines scale a little differently); any other tile is
// further off than kOtherTile.
constexpr double kSameTile = 20.0, kOtherTile = 60.0;

struct Raster {
  std::vector<QImage> pages;
};

// The PDF's pages as images at kDpi.
Raster Rasterise(const fs::path& pdf, const fs::path& dir) {
  Raster r;
  const fs::path prefix = dir / "page";
  const std::string cmd = "pdftoppm -r " + std::to_string(kDpi) + " -png '" + pdf.string() + "' '" + prefix.string() + "'";
  if (std::system(cmd.c_str()) != 0) {
    ADD_FAILURE() << "pdftoppm failed (scripts/deps.sh installs poppler-utils): " << cmd;
    return r;
  }
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("page-", 0) == 0) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) r.pages.push_back(QImage(QString::fromStdString(f.string())).convertToFormat(QImage::Format_RGB32));
  return r;
}

// The view's drawing pass of the whole sheet at one unit per pixel, on white.
QImage ViewDrawing(CFenraView* view) {
  const CFenraDoc* doc = view->GetDocument();
  CBitmap bmp;
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  bmp.CreateCompatibleBitmap(&mem, doc->m_rcDiagram.right, doc->m_rcDiagram.bottom);
  mem.SelectObject(&bmp);
  CRect rc(0, 0, doc->m_rcDiagram.right, doc->m_rcDiagram.bottom);
  mem.FillSolidRect(&rc, RGB(255, 255, 255));
  view->DrawDiagram(&mem, FALSE);
  return bmp.GetImage()->copy();
}

double Grey(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

// The largest difference of the mean grey of any 12 x 12 cell between the
// printed page and the expected picture scaled to the page's printed area.
double WorstCellDifference(const QImage& page, const QImage& expectedTile, const QRect& printed) {
  const QImage want = expectedTile.scaled(printed.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (const char* dir = std::getenv("FENRA_PRINT_PNG_DIR")) {
    static int n = 0;
    ++n;
    want.save(QString("%1/want%2.png").arg(dir).arg(n));
    page.save(QString("%1/page%2.png").arg(dir).arg(n));
  }
  constexpr int kCell = 12;
  double worst = 0;
  for (int cy = 0; cy + kCell <= printed.height(); cy += kCell)
    for (int cx = 0; cx + kCell <= printed.width(); cx += kCell) {
      double a = 0, b = 0;
      for (int y = cy; y < cy + kCell; ++y)
        for (int x = cx; x < cx + kCell; ++x) {
          a += Grey(page.pixel(printed.left() + x, printed.top() + y));
          b += Grey(want.pixel(x, y));
        }
      worst = std::max(worst, std::abs(a - b) / (kCell * kCell));
    }
  return worst;
}

// A program whose pages all look different: a reference program of nBlocks
// function blocks, its blocks dealt round-robin onto the pages, each page's
// share shifted further down so that no two tiles are alike.
void BuildSpreadProgram(simtest::SimDoc& sim, int nBlocks, int nAcross, int nDown) {
  simtest::BuildReferenceFbd(sim, nBlocks);
  const int nPages = nAcross * nDown;
  int k = 0;
  for (CObject* p : sim.doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    const int page = k++ % nPages;
    b->m_ptPos.x = (page % nAcross) * kPageWidth + (b->m_ptPos.x % (kPageWidth - 80)) + 20;
    b->m_ptPos.y = (page / nAcross) * kPageHeight + ((b->m_ptPos.y + 37 * page) % (kPageHeight - 120)) + 40;
  }
  simtest::RouteWires(sim.doc);
}

class Printing : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    // Snapshots go to this test's own temporary folder.
    fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::replace);
    m_tmpdir = std::make_unique<environment::ScopedEnv>("TMPDIR", m_dir.string());
  }
  void TearDown() override {
    m_sim.reset();
    CPrinterSettings::OverrideSystemDefaultPrinter(nullptr);
    CPrinterSettings::OverrideCanPrintToFile(nullptr);
    Shell::TearDown();
    m_tmpdir.reset();
  }
  void InstallPrinter() {
    const CString name(u"Office Laser");
    CPrinterSettings::OverrideSystemDefaultPrinter(&name);
  }
  void NoPrinter() {
    const CString none;
    CPrinterSettings::OverrideSystemDefaultPrinter(&none);
  }
  // Saves the program laid out nAcross x nDown, starts the application and opens it.
  CFenraView* Open(simtest::SimDoc& sim, int nAcross, int nDown) {
    sim.doc.m_nPageLayout[0] = nAcross;
    sim.doc.m_nPageLayout[1] = nDown;
    sim.doc.m_rcDiagram = {0, 0, nAcross * kPageWidth, nDown * kPageHeight};
    const fs::path file = m_dir / "program.qfb";
    EXPECT_TRUE(sim.doc.OnSaveDocument(CString::FromUtf8(file.c_str())));
    Start();
    if (!m_app->OpenDocumentFile(CString::FromUtf8(file.c_str()))) return nullptr;
    Pump();
    m_app->RunIdle();
    CFrameWnd* child = Frame()->GetActiveFrame();
    return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  }
  // A program spread over nAcross x nDown pages, opened.
  CFenraView* OpenSpread(int nAcross, int nDown) {
    AfxEnsureToolkit();
    m_sim = std::make_unique<simtest::SimDoc>();
    BuildSpreadProgram(*m_sim, 120, nAcross, nDown);
    return Open(*m_sim, nAcross, nDown);
  }
  // Answers the print dialog: the pages (all, or from to to) go to this PDF file.
  static void AnswerPrintToPdf(const fs::path& pdf, UINT nFrom = 0, UINT nTo = 0) {
    CTestAnswers::PushDialog([pdf, nFrom, nTo](CDialog& d) {
      auto& dlg = static_cast<CPrintDialog&>(d);
      dlg.SetOutputFileName(CString::FromUtf8(pdf.c_str()));
      if (nFrom) dlg.SetPageRange(nFrom, nTo);
      return IDOK;
    });
  }
  static void AnswerSetup(int answer = IDOK) {
    CTestAnswers::PushDialog([answer](CDialog& d) {
      EXPECT_EQ(d.GetTemplateID(), IDD_PRINT_SETUP);
      return answer;
    });
  }
  static int SetupDialogsShown() {
    int n = 0;
    for (const CModalRecord& r : CTestAnswers::Shown(CModalRecord::Dialog)) n += r.type == IDD_PRINT_SETUP;
    return n;
  }
  static int NoPrinterMessages() {
    int n = 0;
    for (const CModalRecord& r : CTestAnswers::Shown(CModalRecord::MessageBox))
      n += r.text.Find(u"No printer installed!") == 0;
    return n;
  }
  // Prints through File/Print with Print Setup answered; the rasterised pages.
  Raster PrintToPdf(const std::string& name, bool bSetupAsked = true, UINT nFrom = 0, UINT nTo = 0) {
    const fs::path dir = m_dir / name;
    fs::create_directories(dir);
    if (bSetupAsked) AnswerSetup();
    AnswerPrintToPdf(dir / "out.pdf", nFrom, nTo);
    Command(ID_FILE_PRINT);
    EXPECT_EQ(CTestAnswers::Pending(), 0u);
    if (!fs::exists(dir / "out.pdf")) {
      ADD_FAILURE() << "no PDF written";
      return {};
    }
    return Rasterise(dir / "out.pdf", dir);
  }
  // Every page printed (from page nFirst on): landscape, and its picture the
  // tile of the view's drawing that belongs to it (left to right, top to bottom).
  void ExpectTiles(const Raster& r, CFenraView* view, int nAcross, int nDown, int nFirst = 1) {
    ASSERT_EQ(static_cast<int>(r.pages.size()), nAcross * nDown - (nFirst - 1));
    const QImage drawing = ViewDrawing(view);
    for (int p = nFirst - 1; p < nAcross * nDown; ++p) {
      const QImage& page = r.pages[static_cast<size_t>(p - (nFirst - 1))];
      EXPECT_GT(page.width(), page.height()) << "page " << p + 1 << " is not landscape";
      const QImage tile = drawing.copy((p % nAcross) * kPageWidth, (p / nAcross) * kPageHeight, kPageWidth, kPageHeight);
      EXPECT_LT(WorstCellDifference(page, tile, page.rect()), kSameTile) << "page " << p + 1;
      // The tile of another page does not match (the comparison tells them apart).
      if (nAcross * nDown > 1) {
        const int q = (p + 1) % (nAcross * nDown);
        const QImage other = drawing.copy((q % nAcross) * kPageWidth, (q / nAcross) * kPageHeight, kPageWidth, kPageHeight);
        EXPECT_GT(WorstCellDifference(page, other, page.rect()), kOtherTile) << "page " << p + 1 << " looks like page " << q + 1;
      }
    }
  }
  std::unique_ptr<simtest::SimDoc> m_sim;
  std::unique_ptr<environment::ScopedEnv> m_tmpdir;
};

struct LayoutCase {
  int nAcross, nDown;
};

class PrintLayouts : public Printing, public ::testing::WithParamInterface<LayoutCase> {};

// A small program over 1 x 1, 2 x 1 and 2 x 2 pages: one landscape page per
// page of the sheet, in order, each the view's drawing of its tile.
TEST_P(PrintLayouts, EachPageIsItsTileOfTheSheet) {
  InstallPrinter();
  const LayoutCase c = GetParam();
  CFenraView* view = OpenSpread(c.nAcross, c.nDown);
  ASSERT_NE(view, nullptr);
  const Raster r = PrintToPdf("pdf");
  ExpectTiles(r, view, c.nAcross, c.nDown);
  EXPECT_EQ(NoPrinterMessages(), 0);
  EXPECT_EQ(view->m_capture.m_nCapWidth, c.nAcross * kPageWidth);
  EXPECT_EQ(view->m_capture.m_nCapHeight, c.nDown * kPageHeight);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PrintLayouts,
                         ::testing::Values(LayoutCase{1, 1}, LayoutCase{2, 1}, LayoutCase{2, 2}),
                         [](const auto& info) {
                           return std::to_string(info.param.nAcross) + "x" + std::to_string(info.param.nDown);
                         });

// A page's picture goes into the PDF without loss: no JPEG smears the thin
// lines and small texts of the diagram.
TEST_F(Printing, PagesKeepThePicturesPixelsWithoutLoss) {
  InstallPrinter();
  CFenraView* view = OpenSpread(1, 1);
  ASSERT_NE(view, nullptr);
  PrintToPdf("lossless");
  std::ifstream in(m_dir / "lossless" / "out.pdf", std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(pdf.find("/Subtype /Image"), std::string::npos);
  EXPECT_EQ(pdf.find("/DCTDecode"), std::string::npos);
}

// Pages 3 to 4 of 2 x 2: the two pages printed are the bottom row's tiles,
// not the first two tiles of the sheet.
TEST_F(Printing, APageRangePrintsThoseTiles) {
  InstallPrinter();
  CFenraView* view = OpenSpread(2, 2);
  ASSERT_NE(view, nullptr);
  const Raster r = PrintToPdf("range", true, 3, 4);
  ExpectTiles(r, view, 2, 2, 3);
}

// The reference program (1024 function blocks) on the sheet that holds it,
// three pages across and two down: six pages, each the diagram's tile.
TEST_F(Printing, ReferenceProgramPrintsEveryPageOfItsSheet) {
  InstallPrinter();
  AfxEnsureToolkit();
  simtest::SimDoc sim;
  simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS);
  simtest::RouteWires(sim.doc);
  CFenraView* view = Open(sim, 3, 2);
  ASSERT_NE(view, nullptr);
  const Raster r = PrintToPdf("pdf");
  ExpectTiles(r, view, 3, 2);
}


QPrintPreviewDialog* OpenPreview() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible()) return d;
  return nullptr;
}

// Without a printer of the print service the PDF file printer prints: File/
// Print, Print Preview and Page Setup work without a "No printer" message.
TEST_F(Printing, WithoutAPrinterThePdfFilePrinterPrintsWithoutAMessage) {
  NoPrinter();
  CFenraView* view = OpenSpread(2, 1);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(m_app->HasDefaultPrinter());
  const Raster r = PrintToPdf("pdf");
  ExpectTiles(r, view, 2, 1);
  CTestAnswers::Reset();
  AnswerSetup();
  Command(ID_FILE_PRINT_PREVIEW);
  QPrintPreviewDialog* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  preview->close();
  Pump();
  CTestAnswers::Reset();
  CTestAnswers::PushDialog([](CDialog&) { return IDOK; });
  Command(ID_FILE_PAGE_SETUP);
  EXPECT_EQ(NoPrinterMessages(), 0);
}

// Where nothing can print, not even to a file: File/Print says so once and
// still offers the print dialog; Print Preview says so when it prepares and
// still shows the pages; Page Setup says so and still sets up the pages.
TEST_F(Printing, WhereNothingCanPrintTheUserIsToldOnce) {
  NoPrinter();
  const BOOL cannot = FALSE;
  CPrinterSettings::OverrideCanPrintToFile(&cannot);
  CFenraView* view = OpenSpread(2, 1);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(m_app->HasDefaultPrinter());
  const Raster r = PrintToPdf("pdf");
  EXPECT_EQ(NoPrinterMessages(), 1);
  ExpectTiles(r, view, 2, 1);

  CTestAnswers::Reset();
  AnswerSetup();
  Command(ID_FILE_PRINT_PREVIEW);
  EXPECT_EQ(NoPrinterMessages(), 1);
  QPrintPreviewDialog* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->findChild<QPrintPreviewWidget*>()->pageCount(), 2);
  preview->close();
  Pump();

  CTestAnswers::Reset();
  CTestAnswers::PushDialog([](CDialog& d) {
    EXPECT_NE(dynamic_cast<CPageSetupDialog*>(&d), nullptr);
    static_cast<CPageSetupDialog&>(d).SetMargins(RECT{500, 600, 700, 800});
    return IDOK;
  });
  Command(ID_FILE_PAGE_SETUP);
  EXPECT_EQ(NoPrinterMessages(), 1);
  EXPECT_EQ(CRect(view->GetDocument()->m_rcPrintMargins), CRect(500, 600, 700, 800));
}

// A printer installed: the program starts with its settings in landscape,
// and the Print Setup dialog shows the printer and the paper form.
TEST_F(Printing, StartsLandscapeAndSetupShowsPrinterAndForm) {
  InstallPrinter();
  CFenraView* view = OpenSpread(1, 1);
  ASSERT_NE(view, nullptr);
  // The start asks the print service nothing: the settings load at first use.
  EXPECT_FALSE(m_app->HasPrinterDeviceDefaults());
  EXPECT_TRUE(m_app->HasDefaultPrinter());
  EXPECT_TRUE(m_app->IsDefaultPrinterLandscape());
  EXPECT_TRUE(m_app->m_bPrintLandscape);
  CString printer, paper;
  CTestAnswers::PushDialog([&](CDialog& d) {
    printer = d.GetDlgItemText(IDC_PRINTER_NAME);
    paper = d.GetDlgItemText(IDC_PAPER_NAME);
    EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(IDC_HORIZONTAL))->GetCheck(), BST_CHECKED);
    EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(IDC_PAPER_A4))->GetCheck(), BST_CHECKED);
    EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(IDC_SCALE_PAGE))->GetCheck(), BST_CHECKED);
    // The parameters check box and the title block button are never shown.
    d.GetWidget()->show();
    EXPECT_FALSE(d.GetDlgItem(IDC_PRINT_PARAMS)->GetWidget()->isVisible());
    EXPECT_FALSE(d.GetDlgItem(IDC_TITLE_BLOCK)->GetWidget()->isVisible());
    EXPECT_TRUE(d.GetDlgItem(IDOK)->GetWidget()->isVisible());
    return IDCANCEL;
  });
  Command(ID_FILE_PRINT);
  EXPECT_EQ(printer, CString(u"Office Laser"));
  EXPECT_EQ(paper, CString(u"A4"));
  // Cancelled: nothing captured, nothing printed, the next Print asks again.
  EXPECT_TRUE(view->m_capture.IsNull());
  EXPECT_EQ(CTestAnswers::Shown(CModalRecord::Dialog).size(), 1u);
  EXPECT_TRUE(view->m_bAskPrintSetup);
}

// A printer installed after the start, before anything was printed, is the
// one the first print offers, in landscape as a start sets it.
TEST_F(Printing, APrinterInstalledAfterTheStartIsTheFirstPrintsOwn) {
  NoPrinter();
  CFenraView* view = OpenSpread(1, 1);
  ASSERT_NE(view, nullptr);
  InstallPrinter();
  CString printer;
  bool bLandscape = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    printer = d.GetDlgItemText(IDC_PRINTER_NAME);
    bLandscape = static_cast<CButton*>(d.GetDlgItem(IDC_HORIZONTAL))->GetCheck() == BST_CHECKED;
    return IDCANCEL;
  });
  Command(ID_FILE_PRINT);
  EXPECT_EQ(printer.ToUtf8(), "Office Laser");
  EXPECT_TRUE(bLandscape);
}

// Print Preview always asks; the Print that follows it (also its own Print
// button) does not, and the Print after that asks again.
TEST_F(Printing, PreviewThenPrintAsksForSetupOnlyAgainAfterwards) {
  InstallPrinter();
  CFenraView* view = OpenSpread(2, 2);
  ASSERT_NE(view, nullptr);
  AnswerSetup();
  Command(ID_FILE_PRINT_PREVIEW);
  EXPECT_EQ(SetupDialogsShown(), 1);
  EXPECT_FALSE(view->m_bAskPrintSetup);
  QPrintPreviewDialog* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->findChild<QPrintPreviewWidget*>()->pageCount(), 4);
  if (const char* dir = std::getenv("FENRA_PRINT_PNG_DIR")) preview->grab().save(QString(dir) + "/preview.png");

  // The preview's Print button: the preview closes and the Print command
  // prints without asking for the setup.
  QAction* print = nullptr;
  for (QAction* a : preview->findChildren<QAction*>())
    if (a->text() == QPrintPreviewDialog::tr("Print")) print = a;
  ASSERT_NE(print, nullptr);
  const fs::path dir = m_dir / "from-preview";
  fs::create_directories(dir);
  AnswerPrintToPdf(dir / "out.pdf");
  print->trigger();
  Pump();
  EXPECT_EQ(OpenPreview(), nullptr);
  EXPECT_EQ(SetupDialogsShown(), 1);
  EXPECT_TRUE(view->m_bAskPrintSetup);
  ExpectTiles(Rasterise(dir / "out.pdf", dir), view, 2, 2);

  // The next Print asks again.
  PrintToPdf("again");
  EXPECT_EQ(SetupDialogsShown(), 2);
}

// A block selected before printing is not marked in the picture and stays
// unselected; a view at zoom 2.0 goes back to 1.0 and the picture is
// exactly the sheet.
TEST_F(Printing, PictureHasNoSelectionMarksAndIsTakenAtZoomOne) {
  InstallPrinter();
  CFenraView* view = OpenSpread(1, 1);
  ASSERT_NE(view, nullptr);
  CFenraDoc* doc = view->GetDocument();
  const QImage plain = ViewDrawing(view);
  view->SetZoom(2.0f);
  view->SelectObject(static_cast<CBlockObj*>(doc->m_blockList.GetAt(doc->m_blockList.FindIndex(30))));
  view->m_pCurBlock = static_cast<CBlockObj*>(doc->m_blockList.GetAt(doc->m_blockList.FindIndex(31)));
  const Raster r = PrintToPdf("pdf");
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_FLOAT_EQ(doc->m_fZoom, 1.0f);
  EXPECT_EQ(view->m_capture.GetSize(), CSize(kPageWidth, kPageHeight));
  EXPECT_EQ(view->m_selBlocks.GetCount(), 0);
  EXPECT_LT(WorstCellDifference(r.pages[0], plain, r.pages[0].rect()), kSameTile);
  // The captured picture is the plain drawing, pixel for pixel.
  EXPECT_EQ(view->m_capture.GetImage()->convertToFormat(QImage::Format_RGB32), plain.convertToFormat(QImage::Format_RGB32));
}

// Page Setup's margins reach every open program, and the printed tile
// keeps clear of them.
TEST_F(Printing, PageSetupMarginsReachEveryProgramAndFrameThePicture) {
  InstallPrinter();
  CFenraView* view = OpenSpread(1, 1);
  ASSERT_NE(view, nullptr);
  Command(ID_FILE_NEW);
  ASSERT_EQ(Children(), 2);
  const RECT margins{2540, 1270, 5080, 2540};   // 1, 0.5, 2 and 1 inch
  CTestAnswers::PushDialog([&](CDialog& d) {
    static_cast<CPageSetupDialog&>(d).SetMargins(margins);
    return IDOK;
  });
  Command(ID_FILE_PAGE_SETUP);
  for (CDocument* d : m_app->m_pFbdTemplate->GetDocuments())
    EXPECT_EQ(CRect(static_cast<CFenraDoc*>(d)->m_rcPrintMargins), CRect(margins));
  // Back to the program and print it.
  Frame()->MDIActivate(view->GetParentFrame());
  Pump();
  const Raster r = PrintToPdf("pdf");
  ASSERT_EQ(r.pages.size(), 1u);
  const QImage& page = r.pages[0];
  const QRect inside(kDpi * 1, kDpi / 2, page.width() - kDpi * 3, page.height() - kDpi * 3 / 2);
  EXPECT_LT(WorstCellDifference(page, ViewDrawing(view), inside), kSameTile);
  // The margins stay white.
  int nDark = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (!inside.adjusted(-1, -1, 1, 1).contains(x, y) && Grey(page.pixel(x, y)) < 200) ++nDark;
  EXPECT_EQ(nDark, 0);
}

// The snapshot "123.bmp" goes to the program's private temporary folder as
// a 24-bit picture of the capture, replacing an earlier one; when it cannot
// be written the user is told and the printing goes on.
TEST_F(Printing, SnapshotFileInThePrivateTemporaryFolder) {
  InstallPrinter();
  CFenraView* view = OpenSpread(1, 1);
  ASSERT_NE(view, nullptr);
  const fs::path bmp = CCapBitmap::GetSnapshotPath().ToUtf8();
  ASSERT_EQ(bmp.parent_path(), m_dir / ("fenra-" + std::to_string(::getuid())));   // never the shared folder
  { std::ofstream(bmp) << "old"; }
  PrintToPdf("pdf");
  QImage saved(QString::fromStdString(bmp.string()));
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.depth(), 32);   // read back from 24 bits
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), view->m_capture.GetImage()->convertToFormat(QImage::Format_RGB32));
  std::ifstream in(bmp, std::ios::binary);
  char head[30] = {};
  in.read(head, sizeof(head));
  EXPECT_EQ(head[0], 'B');
  EXPECT_EQ(head[1], 'M');
  EXPECT_EQ(head[28], 24);
  EXPECT_EQ(static_cast<unsigned char>(head[10]), 54u);

  fs::remove(bmp);
  fs::create_directories(bmp);   // a folder in its place: the file cannot be written
  CTestAnswers::Reset();
  const Raster r = PrintToPdf("again");
  bool bTold = false;
  for (const CModalRecord& m : CTestAnswers::Shown(CModalRecord::MessageBox))
    bTold |= m.text == CString(u"Save print bitmap failed!");
  EXPECT_TRUE(bTold);
  EXPECT_EQ(r.pages.size(), 1u);
}

// The snapshot stays while the program runs (Print Direct prints it again)
// and goes with the program: an exit leaves none in the temporary folder.
TEST_F(Printing, TheSnapshotGoesWhenTheProgramEnds) {
  InstallPrinter();
  ASSERT_NE(OpenSpread(1, 1), nullptr);
  const fs::path bmp = CCapBitmap::GetSnapshotPath().ToUtf8();
  EXPECT_EQ(PrintToPdf("pdf").pages.size(), 1u);
  ASSERT_TRUE(fs::exists(bmp));
  TearDownApp();
  EXPECT_FALSE(fs::exists(bmp));
}

// A link left under the snapshot's name is replaced, never written through:
// the file it names stays as it was. The snapshot's writer itself never
// writes through a link, nor into a file that is under its name.
TEST_F(Printing, TheSnapshotIsNeverWrittenThroughALink) {
  InstallPrinter();
  CFenraView* view = OpenSpread(1, 1);
  ASSERT_NE(view, nullptr);
  const fs::path bmp = CCapBitmap::GetSnapshotPath().ToUtf8();
  const fs::path mine = m_dir / "mine.txt";
  auto read = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  { std::ofstream(mine) << "kept"; }
  fs::create_symlink(mine, bmp);
  EXPECT_EQ(PrintToPdf("pdf").pages.size(), 1u);
  EXPECT_EQ(read(mine), "kept");
  EXPECT_FALSE(fs::is_symlink(bmp));
  EXPECT_EQ(QImage(QString::fromStdString(bmp.string())).size(), view->m_capture.GetImage()->size());

  for (const bool link : {true, false}) {
    SCOPED_TRACE(link ? "a link" : "a file");
    fs::remove(bmp);
    if (link) fs::create_symlink(mine, bmp);
    else std::ofstream(bmp) << "theirs";
    EXPECT_FALSE(CCapBitmap::SaveBmpFile(&view->m_capture, CString::FromUtf8(bmp.string())));
    EXPECT_EQ(read(mine), "kept");
    EXPECT_EQ(read(bmp), link ? "kept" : "theirs");
  }
}

// Without a private temporary folder there is no snapshot, and nothing to
// tell of it: the pages print from the picture all the same.
TEST_F(Printing, WithoutAPrivateTemporaryFolderTheSnapshotIsLeftOutWithoutAWord) {
  InstallPrinter();
  { std::ofstream(m_dir / "plain") << "no folder"; }
  environment::ScopedEnv tmp("TMPDIR", (m_dir / "plain").string());
  CFenraView* view = OpenSpread(1, 1);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(CCapBitmap::GetSnapshotPath().IsEmpty());
  CTestAnswers::Reset();
  EXPECT_EQ(PrintToPdf("pdf").pages.size(), 1u);
  EXPECT_EQ(PrintToPdf("again").pages.size(), 1u);
  for (const CModalRecord& m : CTestAnswers::Shown(CModalRecord::MessageBox)) ADD_FAILURE() << m.text.ToUtf8();
}

// Enter in the setup dialog's radio buttons and scale field does nothing;
// Enter on OK closes it. "Vertical " sets the printer to portrait at once,
// kept after Cancel; "A4" leaves the other two sets as they were.
TEST_F(Printing, SetupDialogKeysAndRadioSets) {
  InstallPrinter();
  CFenraView* view = OpenSpread(1, 1);
  ASSERT_NE(view, nullptr);
  auto key = [](QWidget* w) {
    w->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
  };
  // Cancel after "Vertical ": the printer stays portrait.
  CTestAnswers::PushDialog([](CDialog& d) {
    static_cast<QAbstractButton*>(d.GetDlgItem(IDC_HORIZONTAL)->GetWidget())->click();
    static_cast<QAbstractButton*>(d.GetDlgItem(IDC_VERTICAL)->GetWidget())->click();
    return IDCANCEL;
  });
  Command(ID_FILE_PRINT);
  EXPECT_FALSE(AppPrinting()->IsDefaultPrinterLandscape());
  EXPECT_FALSE(m_app->m_bPrintLandscape);

  // The dialog opens on OK: Enter at once closes it as OK.
  CTestAnswers::PushDialog([&](CDialog& d) {
    d.GetWidget()->show();
    QWidget* focus = d.GetWidget()->focusWidget();
    EXPECT_EQ(focus, d.GetDlgItem(IDOK)->GetWidget());
    if (focus) key(focus);
    EXPECT_EQ(d.GetModalResult(), IDOK) << "Enter as the dialog opened did not press OK";
    return IDCANCEL;
  });
  Command(ID_FILE_PRINT);
  EXPECT_EQ(CTestAnswers::Pending(), 0u);
  CTestAnswers::Reset();

  // The next dialog opens on "Vertical "; Enter on its radio buttons and
  // scale field does nothing, on OK it closes the dialog.
  bool bSeen = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    bSeen = true;
    EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(IDC_VERTICAL))->GetCheck(), BST_CHECKED);
    EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(IDC_HORIZONTAL))->GetCheck(), BST_UNCHECKED);
    d.GetWidget()->show();
    key(d.GetDlgItem(IDC_VERTICAL)->GetWidget());
    key(d.GetDlgItem(IDC_PAPER_A4)->GetWidget());
    EXPECT_EQ(d.GetModalResult(), -1) << "Enter on a radio button closed the dialog";
    d.GetDlgItem(IDC_SCALE_FACTOR)->EnableWindow(TRUE);
    key(d.GetDlgItem(IDC_SCALE_FACTOR)->GetWidget());
    EXPECT_EQ(d.GetModalResult(), -1) << "Enter in the scale field closed the dialog";
    // "A4" leaves the scale and orientation buttons as they were.
    static_cast<QAbstractButton*>(d.GetDlgItem(IDC_PAPER_A4)->GetWidget())->click();
    EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(IDC_VERTICAL))->GetCheck(), BST_CHECKED);
    EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(IDC_SCALE_PAGE))->GetCheck(), BST_CHECKED);
    EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(IDC_PAPER_A4))->GetCheck(), BST_CHECKED);
    key(d.GetDlgItem(IDOK)->GetWidget());
    EXPECT_EQ(d.GetModalResult(), IDOK) << "Enter on OK did not close the dialog";
    return IDCANCEL;
  });
  const fs::path dir = m_dir / "portrait";
  fs::create_directories(dir);
  AnswerPrintToPdf(dir / "out.pdf");
  Command(ID_FILE_PRINT);
  EXPECT_TRUE(bSeen);
  EXPECT_EQ(view->m_capture.m_nOrientation, 0);
  // The page follows the printer's orientation.
  const Raster r = Rasterise(dir / "out.pdf", dir);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_LT(r.pages[0].width(), r.pages[0].height());
  EXPECT_EQ(CTestAnswers::Pending(), 0u);
}

// Print Setup is written in the font of every other dialog.
TEST_F(Printing, SetupDialogUsesTheDialogFont) {
  InstallPrinter();
  CFenraView* view = OpenSpread(1, 1);
  ASSERT_NE(view, nullptr);
  QString family, other;
  CTestAnswers::PushDialog([&](CDialog& d) {
    family = QFontInfo(d.GetDlgItem(IDOK)->GetWidget()->font()).family();
    return IDCANCEL;
  });
  Command(ID_FILE_PRINT);
  // Another dialog of the program: the program properties.
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto& sheet = static_cast<CPropertySheet&>(d);
    other = QFontInfo(sheet.GetActivePage()->GetWidget()->findChild<QLabel*>()->font()).family();
    return IDCANCEL;
  });
  Command(ID_FILE_PROPERTIES);
  EXPECT_FALSE(family.isEmpty());
  EXPECT_EQ(family, other);
}

// "Setup..." opens Page Setup with the dialog's orientation; what is chosen
// there comes back into the dialog, and its margins reach the program.
TEST_F(Printing, SetupButtonRunsPageSetupAndReadsItBack) {
  InstallPrinter();
  CFenraView* view = OpenSpread(1, 1);
  ASSERT_NE(view, nullptr);
  bool bVertical = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    static_cast<QAbstractButton*>(d.GetDlgItem(IDC_PRINT_SETUP_BUTTON)->GetWidget())->click();
    bVertical = static_cast<CButton*>(d.GetDlgItem(IDC_VERTICAL))->GetCheck() == BST_CHECKED;
    return IDCANCEL;
  });
  CTestAnswers::PushDialog([](CDialog& d) {
    // It opens with the setup dialog's orientation.
    EXPECT_TRUE(AppPrinting()->IsDefaultPrinterLandscape());
    auto& setup = static_cast<CPageSetupDialog&>(d);
    setup.SetOrientation(DMORIENT_PORTRAIT);
    setup.SetMargins(RECT{1000, 1000, 1000, 1000});
    return IDOK;
  });
  Command(ID_FILE_PRINT);
  EXPECT_EQ(CTestAnswers::Pending(), 0u);
  EXPECT_TRUE(bVertical);
  EXPECT_EQ(CRect(view->GetDocument()->m_rcPrintMargins), CRect(1000, 1000, 1000, 1000));
}

// Print direct prints the last picture again without any dialog, to where
// the last print went; before anything was captured it captures first.
TEST_F(Printing, PrintDirectReprintsTheLastPictureWithoutAsking) {
  InstallPrinter();
  CFenraView* view = OpenSpread(2, 1);
  ASSERT_NE(view, nullptr);
  Command(ID_FILE_PRINT_DIRECT);   // nowhere to print yet: the print dialog asks
  EXPECT_FALSE(view->m_capture.IsNull());
  EXPECT_EQ(CTestAnswers::Shown(CModalRecord::Dialog).size(), 1u);
  const Raster first = PrintToPdf("pdf");
  ASSERT_EQ(first.pages.size(), 2u);
  const fs::path pdf = m_dir / "pdf" / "out.pdf";
  fs::remove(pdf);
  CTestAnswers::Reset();
  Command(ID_FILE_PRINT_DIRECT);
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::Dialog).empty());
  ASSERT_TRUE(fs::exists(pdf));
  const fs::path dir = m_dir / "direct";
  fs::create_directories(dir);
  ExpectTiles(Rasterise(pdf, dir), view, 2, 1);
}

// A ladder diagram's picture has its power bus, in black.
TEST_F(Printing, LadderPictureShowsThePowerBus) {
  InstallPrinter();
  AfxEnsureToolkit();
  m_sim = std::make_unique<simtest::SimDoc>(LANGUAGE_LAD);
  simtest::BuildReferenceLadder(*m_sim, 40);
  CFenraView* view = Open(*m_sim, 1, 1);
  ASSERT_NE(view, nullptr);
  PrintToPdf("pdf");
  const QImage* pic = view->m_capture.GetImage();
  ASSERT_NE(pic, nullptr);
  int nBlack = 0;
  for (int y = POWER_BUS_Y + 2; y < kPageHeight - 10; ++y) nBlack += pic->pixel(POWER_BUS_X, y) == qRgb(0, 0, 0);
  // Rung joins cross it here and there.
  EXPECT_GT(nBlack, (kPageHeight - 12 - POWER_BUS_Y) * 9 / 10);
}

// Writes the reference program laid out two pages across and one down to
// $FENRA_PRINT_PROGRAM, to try printing by hand.
TEST(PrintPrograms, DISABLED_WriteReferenceTwoPagesAcross) {
  AfxEnsureToolkit();
  const char* path = std::getenv("FENRA_PRINT_PROGRAM");
  ASSERT_NE(path, nullptr);
  simtest::SimDoc sim;
  simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS);
  simtest::RouteWires(sim.doc);
  sim.doc.m_nPageLayout[0] = 2;
  sim.doc.m_nPageLayout[1] = 1;
  sim.doc.m_rcDiagram = {0, 0, 2 * kPageWidth, kPageHeight};
  ASSERT_TRUE(sim.doc.OnSaveDocument(CString::FromUtf8(path)));
}

}  // namespace
