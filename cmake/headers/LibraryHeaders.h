// The headers nearly every library source reads through the window layer's
// and the core's headers, compiled once per library (fenra_library's
// precompiled header). Only stable headers of the standard library and the
// toolkit belong here; the toolkit's are added only where the library sees
// them, so the model's libraries stay free of them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#if __has_include(<QtCore/QString>)
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>
#endif
