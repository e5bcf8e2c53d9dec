// Everything of the window layer: include this in user-interface code.
#pragma once

#include "platform/core/Core.h"
#include "platform/core/Document.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PropSheet.h"
#include "platform/ui/Resource.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WinDef.h"
#include "platform/ui/Wnd.h"
