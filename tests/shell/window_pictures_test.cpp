// Every document window shows its own program after a window command, also
// the windows that are not active: two programs handed over at once (the
// first never came forward to be drawn) and then tiled.
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockTypes.h"
#include "editor/FenraView.h"
#include "shell_fixture.h"
#include "support/input/SyntheticInput.h"

namespace {
using shelltest::Shell;

class WindowPictures : public Shell {
 protected:
  CString PathOf(const std::string& name) { return CString::FromUtf8((m_dir / name).string()); }
};

// How many pixels of the image have the colour.
int CountColour(const QImage& img, QRgb rgb) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) ++n;
  return n;
}

TEST_F(WindowPictures, TiledWindowsThatWereNeverActiveShowTheirPrograms) {
  Start();
  // Two programs, each with one block, saved and closed.
  for (const char* name : {"first.qfb", "second.qfb"}) {
    Command(ID_FILE_NEW);
    CFenraDoc* doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    CBlockObj* b = CreateBlockByType(BLOCK_TYPE_AND);
    ASSERT_TRUE(doc->AddBlock(b));
    SetNewBlockSize(b);
    b->m_ptPos = {40, 40};
    CTestAnswers::PushFileDialog({PathOf(name)});
    Command(ID_FILE_SAVE_AS);
    Command(ID_FILE_CLOSE);
  }
  ASSERT_EQ(Children(), 0);
  // Both come at once: the first is covered before it is ever drawn.
  m_app->OpenHandedOverFiles({PathOf("first.qfb"), PathOf("second.qfb")});
  Pump();
  m_app->RunIdle();
  ASSERT_EQ(Children(), 2);
  Command(ID_WINDOW_TILE_HORZ);
  for (int i = 0; i < 20; ++i) Pump();
  const QRgb kSheet = qRgb(180, 180, 180), kBody = qRgb(255, 222, 140), kBlack = qRgb(0, 0, 0);
  for (CMDIChildWnd* child : Frame()->GetChildFrames()) {
    auto* view = dynamic_cast<CFenraView*>(child->GetActiveView());
    ASSERT_NE(view, nullptr);
    SCOPED_TRACE(view->GetDocument()->GetTitle().ToUtf8());
    QWidget* client = view->GetClientWidget();
    ASSERT_TRUE(client && client->isVisible());
    const QImage shown = input::ShownImage(client);
    const int area = shown.width() * shown.height();
    ASSERT_GT(area, 0);
    EXPECT_GT(CountColour(shown, kSheet), area / 2) << "the sheet does not show";
    EXPECT_GT(CountColour(shown, kBody), 100) << "the block does not show";
    EXPECT_LT(CountColour(shown, kBlack), area / 10) << "the window is black";
  }
}

}  // namespace
