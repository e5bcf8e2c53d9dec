// The headers most test programs include, compiled once per test program
// (fenra_test's precompiled header). Only stable library headers belong here:
// a change to one rebuilds every test source. The toolkit's headers are
// added only where the program sees them, so the model's tests stay free of
// them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#if __has_include(<QtWidgets/QApplication>)
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#endif
