#pragma once
// Test access to the board's private game state.

#include "app/frmprincipal.h"

struct EspiaPrincipal
{
    TfrmPrincipal &f;

    bool &jaTrucou() { return f.FJaTrucou; }
    bool &truco() { return f.FTruco; }
    bool &seis() { return f.FSeis; }
    bool &nove() { return f.FNove; }
    bool &doze() { return f.FDoze; }
    bool &identificado() { return f.FIdentificado; }
    bool &corteLocal() { return f.FCorteLocal; }
    bool &encobrir() { return f.FEncobrir; }
    bool &correu() { return f.FCorreu; }
    qint32 &ledFase() { return f.FLedFase; }
    qint32 &ledPasso() { return f.FLedPasso; }
    QString &tombo() { return f.FTombo; }
    std::array<QString, 4> &minhasCartas() { return f.FMinhasCartas; }
    std::array<QString, 4> &cartasOponente() { return f.FCartasOponente; }
    cartas::TabelaNomes &nomes() { return f.FNomeCarta; }
    cartas::TabelaValores &valores() { return f.FValorCarta; }
    std::array<TJogadaMesa, 3> &mesa() { return f.FMesa; }
    qint32 &personagem() { return f.FPersonagem; }
    qint32 &baralho() { return f.FBaralho; }
    QString &apelido() { return f.FApelido; }
    QString &apelidoOponente() { return f.FApelidoOponente; }
    QString &musica() { return f.FMusica; }
    bool &som() { return f.FSom; }
    QString &pastaPrograma() { return f.FPastaPrograma; }
    QString &pastaMusicas() { return f.FPastaMusicas; }
    TIniFile *ini() { return f.FIni.get(); }
    QList<QTcpSocket *> &conexoes() { return f.FConexoes; }
    std::deque<TarefaRede> &fila() { return f.FFila; }
    Anuncio *anuncio() { return f.FAnuncio; }
    quint16 &porta() { return f.FAmbiente.porta; }
};
