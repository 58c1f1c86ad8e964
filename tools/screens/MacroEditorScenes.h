#pragma once

#include <QString>

namespace t3orb::tools {

// The macro creator's three steps, the editor with every kind of cell, recording, the insert
// menu, the exit question and the move dialog, over the button screen of the virtual mouse.
// Returns the number of pictures written.
int renderMacroEditorScenes(const QString &folder, const QString &language, int scale);

} // namespace t3orb::tools
