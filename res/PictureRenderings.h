// The program's drawings rendered when it is built (res/tool/render_pictures.cpp).
#pragma once

#include "platform/ui/PictureRendering.h"

// Every drawing of res/pictures at every rendered size, ended by one of no resource.
const PictureRendering* FenraPictureRenderings();
