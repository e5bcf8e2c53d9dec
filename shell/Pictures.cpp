/*
 * Ties command ids to pictures in one pass at start: standard actions get names from the desktop's
 * icon theme, the program's own commands get embedded drawings. The renderings are handed over
 * before the embedded paths are registered. Nothing is kept here; the tables live behind the Set
 * functions.
 */
#include "shell/Pictures.h"

#include "platform/ui/CommandPictures.h"
#include "res/PictureRenderings.h"

void RegisterCommandPictures() {
  // Standard actions: the desktop's icon theme.
  SetCommandThemePicture(57600, {"document-new"});
  SetCommandThemePicture(57601, {"document-open"});
  SetCommandThemePicture(57603, {"document-save"});
  SetCommandThemePicture(57635, {"edit-cut"});
  SetCommandThemePicture(57634, {"edit-copy"});
  SetCommandThemePicture(57637, {"edit-paste"});
  SetCommandThemePicture(57632, {"edit-delete"});
  SetCommandThemePicture(57643, {"edit-undo"});
  SetCommandThemePicture(57644, {"edit-redo"});
  SetCommandThemePicture(6020, {"zoom-in", "list-add"});
  SetCommandThemePicture(6021, {"zoom-out", "list-remove"});
  SetCommandThemePicture(57667, {"help-contents", "help-browser"});
  // The program's own commands: pictures drawn for them, rendered when the
  // program was built at the sizes it draws them.
  SetPictureRenderings(FenraPictureRenderings());
  // The ids must stay those of the menu commands: 32807 and 32806, for example, are the ones the
  // main frame's transfer table maps to download and upload, and 3015 is its ladder conversion.
  const struct {
    UINT id;
    const char* path;
  } own[] = {
      {32801, ":/pictures/connect.svg"},        {32780, ":/pictures/cutjoin.svg"},
      {32816, ":/pictures/selection.svg"},      {32822, ":/pictures/comment.svg"},
      {32802, ":/pictures/simulation.svg"},     {32807, ":/pictures/download.svg"},
      {32806, ":/pictures/upload.svg"},         {32830, ":/pictures/iostatus.svg"},
      {6022, ":/pictures/pagelayout.svg"},      {3015, ":/pictures/ladtofbd.svg"},
      {32779, ":/pictures/properties.svg"},     {32854, ":/pictures/alignvertical.svg"},
      {32855, ":/pictures/alignhorizontal.svg"},
  };
  for (const auto& p : own) SetCommandEmbeddedPicture(p.id, p.path);
}
