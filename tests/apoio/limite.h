#pragma once
// Writes to regular files fail beyond a number of bytes while one of these
// lives, as on a full disk or a write cut short (Unix only).

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>

class LimiteDeArquivo
{
public:
    explicit LimiteDeArquivo(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FAntes);
        FSinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit novo = FAntes;
        novo.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~LimiteDeArquivo()
    {
        setrlimit(RLIMIT_FSIZE, &FAntes);
        std::signal(SIGXFSZ, FSinal);
    }
    LimiteDeArquivo(const LimiteDeArquivo &) = delete;
    LimiteDeArquivo &operator=(const LimiteDeArquivo &) = delete;

private:
    rlimit FAntes{};
    void (*FSinal)(int) = nullptr;
};
#endif
