#pragma once
// Qt's own texts (the edit boxes' context menus, the standard buttons of the
// message boxes) in Brazilian Portuguese, like the rest of the board.

// Loads the translation that comes with Qt, from Qt's translations folder or
// from a "translations" folder beside the program (where a copy of Qt is
// shipped with it); without either, Qt's texts stay in English. Once, after
// the application object exists and before the windows.
void instalaTraducaoDoQt();
