#pragma once
// A display the windows cannot be shown on is told in one line of our own:
// the toolkit's message only advises a reinstall.

class GuardaTela
{
public:
    // Until it is destroyed (once the toolkit has started) the toolkit's
    // messages wait; when it cannot open the display, the program ends
    // saying "Não foi possível abrir a tela: " and why.
    GuardaTela(int argc, char **argv);
    // Passes on the messages that waited.
    ~GuardaTela();
    GuardaTela(const GuardaTela &) = delete;
    GuardaTela &operator=(const GuardaTela &) = delete;
};

// Settings of the toolkit for this platform, made before it starts.
void preparaTela();
