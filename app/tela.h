#pragma once
// Whether the windows can be shown at all, asked before the toolkit starts:
// with no display the toolkit's own message only advises a reinstall.

#include <QString>

// Empty when a display looks reachable (or the platform is one Qt decides
// on alone, such as offscreen); otherwise why it is not, in Portuguese.
QString problemaDaTela(int argc, char **argv);

// Settings of the toolkit for this platform, made before it starts.
void preparaTela();
