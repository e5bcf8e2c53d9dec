#include "platform/ui/StandardIcons.h"

#include <QtCore/QPointer>
#include <QtGui/QIconEngine>
#include <QtGui/private/qicon_p.h>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>
#include <memory>

namespace {

// A copy of the options a standard picture is asked with, of the kinds the
// toolkit asks with (plain, a document window's title bar, a docking bar's);
// none of another kind.
std::shared_ptr<const QStyleOption> Copied(const QStyleOption* option) {
  if (auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option))
    return std::make_shared<QStyleOptionTitleBar>(*bar);
  if (auto* dock = qstyleoption_cast<const QStyleOptionDockWidget*>(option))
    return std::make_shared<QStyleOptionDockWidget>(*dock);
  if (option && option->type == QStyleOption::SO_Default) return std::make_shared<QStyleOption>(*option);
  return nullptr;
}

// A standard picture asked of a style, made by it when first used in any way;
// from then on everything is the made picture's.
class DeferredEngine : public QIconEngine {
 public:
  DeferredEngine(const QStyle* style, QStyle::StandardPixmap which, std::shared_ptr<const QStyleOption> option,
                 const QWidget* widget)
      : m_style(style), m_which(which), m_widget(widget), m_option(std::move(option)) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    if (QIconEngine* e = Made()) e->paint(painter, rect, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QIconEngine* e = Made();
    return e ? e->actualSize(size, mode, state) : QSize();
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QIconEngine* e = Made();
    return e ? e->pixmap(size, mode, state) : QPixmap();
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    QIconEngine* e = Made();
    return e ? e->scaledPixmap(size, mode, state, scale) : QPixmap();
  }
  void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
    Made();
    m_icon.addPixmap(pixmap, mode, state);
  }
  void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    Made();
    m_icon.addFile(fileName, size, mode, state);
  }
  QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
  QIconEngine* clone() const override { return new DeferredEngine(*this); }
  bool read(QDataStream& in) override {
    QIconEngine* e = Made();
    return e && e->read(in);
  }
  bool write(QDataStream& out) const override {
    QIconEngine* e = const_cast<DeferredEngine*>(this)->Made();
    return e && e->write(out);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    QIconEngine* e = Made();
    return e ? e->availableSizes(mode, state) : QList<QSize>();
  }
  QString iconName() override {
    QIconEngine* e = Made();
    return e ? e->iconName() : QString();
  }
  bool isNull() override { return !Made() || Made()->isNull(); }
  void virtual_hook(int id, void* data) override {
    if (QIconEngine* e = Made()) e->virtual_hook(id, data);
  }

 private:
  // The picture's own engine, made once; none for a null picture.
  QIconEngine* Made() {
    if (!m_bMade) {
      m_bMade = true;
      const QStyle* style = m_style ? m_style.data() : QApplication::style();
      if (auto* proxy = qobject_cast<const QProxyStyle*>(style)) style = proxy->baseStyle();
      m_icon = style->standardIcon(m_which, m_option.get(), m_widget);
    }
    return m_icon.data_ptr() ? m_icon.data_ptr()->engine : nullptr;
  }
  QPointer<const QStyle> m_style;
  QStyle::StandardPixmap m_which;
  QPointer<const QWidget> m_widget;
  std::shared_ptr<const QStyleOption> m_option;   // as it was when asked
  bool m_bMade = false;
  QIcon m_icon;
};

class DeferringStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    std::shared_ptr<const QStyleOption> copy = Copied(option);
    // A picture asked for with options of another kind is made at once.
    if (option && !copy) return QProxyStyle::standardIcon(which, option, widget);
    return QIcon(new DeferredEngine(this, which, std::move(copy), widget));
  }
};

}  // namespace

void DeferStandardIcons() {
  QStyle* current = QApplication::style();
  if (!current || dynamic_cast<DeferringStyle*>(current)) return;
  if (QStyle* base = QStyleFactory::create(current->name())) QApplication::setStyle(new DeferringStyle(base));
}
