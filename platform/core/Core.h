// Everything of the platform core (no user interface).
#pragma once

#include "platform/core/Archive.h"
#include "platform/core/CodePage.h"
#include "platform/core/Collections.h"
#include "platform/core/File.h"
#include "platform/core/Geometry.h"
#include "platform/core/Locale.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/String.h"
#include "platform/core/SystemTime.h"
#include "platform/core/Types.h"
