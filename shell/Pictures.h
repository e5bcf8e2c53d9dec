// The pictures of the tool bar buttons and menu items.
#pragma once

// Names each command's picture (theme icon or embedded drawing); called once at start.
void RegisterCommandPictures();
