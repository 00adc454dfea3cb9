#pragma once
// Test access to the board's private state and its match's.

#include "app/frmprincipal.h"

struct EspiaPrincipal
{
    TfrmPrincipal &f;

    bool &jaTrucou() { return f.FPartida.FJaTrucou[Local]; }
    bool &truco() { return f.FPartida.FTruco; }
    bool &seis() { return f.FPartida.FSeis; }
    bool &nove() { return f.FPartida.FNove; }
    bool &doze() { return f.FPartida.FDoze; }
    bool &identificado() { return f.FConexao->FIdentificado; }
    bool &corteLocal() { return f.FPartida.FCorteLocal; }
    // The hand on the table was dealt by the fair deal.
    bool maoJusta() const { return f.FMaoJusta; }
    bool &encobrir() { return f.FPartida.FEncobrir; }
    bool &correu() { return f.FPartida.FCorreu; }
    qint32 &ledFase() { return f.FLedFase; }
    qint32 &ledPasso() { return f.FLedPasso; }
    QString &tombo() { return f.FPartida.FTombo; }
    std::array<QString, 4> &minhasCartas() { return f.FPartida.FMinhasCartas; }
    std::array<QString, 4> &cartasOponente() { return f.FPartida.FCartasOponente; }
    cartas::TabelaNomes &nomes() { return f.FPartida.FNomeCarta; }
    cartas::TabelaValores &valores() { return f.FPartida.FValorCarta; }
    std::array<TJogadaMesa, 3> &mesa() { return f.FPartida.FMesa; }
    qint32 &personagem() { return f.FPersonagem; }
    qint32 &baralho() { return f.FBaralho; }
    QString &apelido() { return f.FApelido; }
    QString &apelidoOponente() { return f.FApelidoOponente; }
    QString &musica() { return f.FMusica; }
    bool &som() { return f.FSom; }
    QString &pastaPrograma() { return f.FPastaPrograma; }
    QString &pastaMusicas() { return f.FPastaMusicas; }
    TIniFile *ini() { return f.FIni.get(); }
    QList<QTcpSocket *> &conexoes() { return f.FConexao->FConexoes; }
    QString idPartida() const { return f.FRetomada->id(); }
    QString codigoPrivado() const { return f.FConexao->codigoPrivado(); }
    TConexao &conexao() { return *f.FConexao; }
    TRetomada &retomada() { return *f.FRetomada; }
    QString segredoPartida() const { return f.FRetomada->FSegredo; }
    std::deque<TarefaRede> &fila() { return f.FConexao->FFila; }
    Anuncio *anuncio() { return f.FAnuncio; }
    quint16 &porta() { return f.FAmbiente.porta; }
};
