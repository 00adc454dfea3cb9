#include "app/preferencias.h"

#include "app/inifile.h"
#include "net/protocolo.h"

Preferencias lePreferencias(const TIniFile &ini, const QString &apelidoAtual)
{
    const QString secao = QString::fromLatin1(SecaoTruco);
    Preferencias p;
    p.personagem = ini.ReadInteger(secao, QStringLiteral("Personagem"), 1);
    p.baralho = ini.ReadInteger(secao, QStringLiteral("Baralho"), 1);
    p.apelido = ini.ReadString(secao, QStringLiteral("Apelido"), apelidoAtual);
    p.musica = ini.ReadString(secao, QStringLiteral("Musica"), QStringLiteral("<Nenhuma>"));
    p.som = ini.ReadBool(secao, QStringLiteral("Som"), true);
    p.abrePorta = ini.ReadBool(secao, QStringLiteral("AbrePorta"), true);
    return p;
}

void corrigePreferencias(Preferencias &p)
{
    if (p.personagem < 1 || p.personagem > 8)
        p.personagem = 1;
    if (p.baralho < 1 || p.baralho > 4)
        p.baralho = 1;
    p.apelido = protocolo::apelidoAteNulo(p.apelido);
    if (p.apelido.size() > 12)
        p.apelido.truncate(12);
    if (p.apelido.isEmpty())
        p.apelido = QStringLiteral("Jogador1");
}
