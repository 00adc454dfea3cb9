#include "net/arquivo.h"

#include "net/bibliotecas.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>

using bibliotecas::sodium;

namespace arquivo {

namespace {
constexpr int Resumo = 32;
constexpr int Cabecalho = int(sizeof Magica) + 2 + 4;

QByteArray resumo(const QByteArray &texto)
{
    QByteArray r(Resumo, Qt::Uninitialized);
    sodium().crypto_generichash(reinterpret_cast<unsigned char *>(r.data()), Resumo,
                                reinterpret_cast<const unsigned char *>(texto.constData()), quint64(texto.size()),
                                nullptr, 0);
    return r;
}
} // namespace

QByteArray empacota(const QByteArray &dados)
{
    QByteArray saida;
    QDataStream d(&saida, QIODevice::WriteOnly);
    d.writeRawData(Magica, int(sizeof Magica));
    d << Versao << quint32(dados.size());
    d.writeRawData(dados.constData(), int(dados.size()));
    saida += resumo(saida);
    return saida;
}

Leitura desempacota(const QByteArray &conteudo)
{
    Leitura l;
    l.estado = Estado::Danificado;
    if (conteudo.size() < Cabecalho + Resumo || !conteudo.startsWith(QByteArray::fromRawData(Magica, sizeof Magica)))
        return l;
    QDataStream d(conteudo);
    d.skipRawData(int(sizeof Magica));
    quint16 versao = 0;
    quint32 tamanho = 0;
    d >> versao >> tamanho;
    if (versao != Versao || qint64(tamanho) != conteudo.size() - Cabecalho - Resumo)
        return l;
    const QByteArray corpo = conteudo.first(conteudo.size() - Resumo);
    if (resumo(corpo) != conteudo.last(Resumo))
        return l;
    l.estado = Estado::Valido;
    l.dados = corpo.mid(Cabecalho);
    return l;
}

bool grava(const QString &caminho, const QByteArray &dados)
{
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The id and secret let whoever reads them take the seat.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray conteudo = empacota(dados);
    if (f.write(conteudo) != conteudo.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

Leitura le(const QString &caminho)
{
    QFile f(caminho);
    if (!f.exists())
        return {};
    if (f.size() > Limite || !f.open(QIODevice::ReadOnly))
        return {Estado::Danificado, {}};
    return desempacota(f.readAll());
}

void apaga(const QString &caminho)
{
    if (!caminho.isEmpty())
        QFile::remove(caminho);
}

QString avisoDanificado()
{
    return QStringLiteral("O arquivo da partida guardada estava danificado e foi ignorado.");
}

} // namespace arquivo
