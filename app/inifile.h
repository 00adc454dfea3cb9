#pragma once
// One INI file read and written the way the Windows profile functions do it:
// every call goes straight to the file (no cache), sections and keys are found
// regardless of letter case, every other line is kept byte for byte, and the
// bytes are Windows-1252.

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

class EIniFileException : public std::runtime_error
{
public:
    explicit EIniFileException(const QString &mensagem);
    QString mensagem() const;

private:
    QString FMensagem;
};

// The rules on a file's bytes, apart from the file itself.
namespace ini {
// The value of `chave` in section `secao`, as a read finds it; nothing when absent.
std::optional<QString> valor(const QByteArray &conteudo, const QString &secao, const QString &chave);
// The bytes after `chave` = `valor` is written into section `secao`.
QByteArray grava(const QByteArray &conteudo, const QString &secao, const QString &chave, const QString &valor);
// An integer value: decimal with sign, or hexadecimal as 0x... or $...; nothing when it is not one.
std::optional<int> inteiro(QStringView texto);
} // namespace ini

class TIniFile
{
public:
    // `nome`: how the message of a refused write names the file; its path when empty.
    explicit TIniFile(const QString &caminho, const QString &nome = {});

    QString caminho() const;

    int ReadInteger(const QString &secao, const QString &chave, int padrao) const;
    QString ReadString(const QString &secao, const QString &chave, const QString &padrao) const;
    bool ReadBool(const QString &secao, const QString &chave, bool padrao) const;

    // Each write replaces the file atomically; a refused write throws
    // EIniFileException and leaves the file as it was.
    void WriteInteger(const QString &secao, const QString &chave, int valor);
    void WriteString(const QString &secao, const QString &chave, const QString &valor);
    void WriteBool(const QString &secao, const QString &chave, bool valor);

private:
    QString FCaminho;
    QString FNome;
};
