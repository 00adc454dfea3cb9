#pragma once
// Whether the windows can be shown at all, asked before the toolkit starts:
// with no display the toolkit's own message only advises a reinstall.

#include <QString>

class ChecagemTela
{
public:
    ChecagemTela(int argc, char **argv);
    // Destroy it only once the toolkit holds its own connection: an X server
    // with no other client resets when its last client goes, and a toolkit
    // connecting during the reset fails.
    ~ChecagemTela();
    ChecagemTela(const ChecagemTela &) = delete;
    ChecagemTela &operator=(const ChecagemTela &) = delete;

    // Empty when a display looks reachable (or the platform is one Qt decides
    // on alone, such as offscreen); otherwise why it is not, in Portuguese.
    QString problema() const { return FProblema; }

private:
    QString FProblema;
    void *FConexao = nullptr;
    void (*FDesconecta)(void *) = nullptr;
};

// Settings of the toolkit for this platform, made before it starts.
void preparaTela();
