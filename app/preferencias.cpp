#include "app/preferencias.h"

#include "app/inifile.h"
#include "net/protocolo.h"

namespace {
// The settings' keys, named here only.
const QString Secao = QString::fromLatin1(SecaoTruco);
const QString ChavePersonagem = QStringLiteral("Personagem");
const QString ChaveBaralho = QStringLiteral("Baralho");
const QString ChaveApelido = QStringLiteral("Apelido");
const QString ChaveMusica = QStringLiteral("Musica");
const QString ChaveSom = QStringLiteral("Som");
const QString ChaveAbrePorta = QStringLiteral("AbrePorta");
const QString ChaveSoProtegido = QStringLiteral("SoProtegido");
const QString ChaveNivelComputador = QStringLiteral("NivelComputador");
} // namespace

Preferencias lePreferencias(const TIniFile &ini, const QString &apelidoAtual)
{
    Preferencias p;
    p.personagem = ini.ReadInteger(Secao, ChavePersonagem, 1);
    p.baralho = ini.ReadInteger(Secao, ChaveBaralho, 1);
    p.apelido = ini.ReadString(Secao, ChaveApelido, apelidoAtual);
    p.musica = ini.ReadString(Secao, ChaveMusica, QStringLiteral("<Nenhuma>"));
    p.som = ini.ReadBool(Secao, ChaveSom, true);
    p.abrePorta = ini.ReadBool(Secao, ChaveAbrePorta, true);
    p.soProtegido = ini.ReadBool(Secao, ChaveSoProtegido, false);
    return p;
}

void gravaPersonagem(TIniFile &ini, int personagem)
{
    ini.WriteInteger(Secao, ChavePersonagem, personagem);
}

void gravaSom(TIniFile &ini, bool som)
{
    ini.WriteBool(Secao, ChaveSom, som);
}

QString leNivelComputador(const TIniFile &ini)
{
    // Empty stands for an absent key, an empty value and an unreadable file alike.
    return ini.ReadString(Secao, ChaveNivelComputador, QString());
}

void gravaNivelComputador(TIniFile &ini, const QString &nivel)
{
    ini.WriteString(Secao, ChaveNivelComputador, nivel);
}

void gravaEdicao(TIniFile &ini, const Preferencias &p, const Preferencias &atuais)
{
    ini.WriteInteger(Secao, ChavePersonagem, p.personagem);
    ini.WriteInteger(Secao, ChaveBaralho, p.baralho);
    ini.WriteString(Secao, ChaveApelido, p.apelido);
    ini.WriteString(Secao, ChaveMusica, p.musica);
    // Only a change is written: the file of a user who never touched it keeps its four keys.
    if (p.abrePorta != atuais.abrePorta)
        ini.WriteBool(Secao, ChaveAbrePorta, p.abrePorta);
    if (p.soProtegido != atuais.soProtegido)
        ini.WriteBool(Secao, ChaveSoProtegido, p.soProtegido);
}

void corrigePreferencias(Preferencias &p)
{
    // Out of range goes back to 1, not to the nearest limit: 9 becomes 1, not 8.
    if (p.personagem < 1 || p.personagem > 8)
        p.personagem = 1;
    if (p.baralho < 1 || p.baralho > 4)
        p.baralho = 1;
    p.apelido = protocolo::apelidoAteNulo(p.apelido);
    if (p.apelido.size() > 12)
        p.apelido.truncate(12);
    // Tested last, so a nickname left empty by the steps above also gets the default.
    if (p.apelido.isEmpty())
        p.apelido = QStringLiteral("Jogador1");
}
