#pragma once
// Test access to the board's private state, its session's and its match's.

#include "app/frmprincipal.h"

struct EspiaPrincipal
{
    // Not owned: the form must outlive this object and the references taken through it.
    TfrmPrincipal &f;

    bool &jaTrucou() { return f.FSessao->FPartida.FJaTrucou[Local]; }
    regras::Nivel &nivel() { return f.FSessao->FPartida.FNivel; }
    bool &identificado() { return f.FSessao->FConexao->FIdentificado; }
    bool &corteLocal() { return f.FSessao->FPartida.FCorteLocal; }
    // The hand on the table was dealt by the fair deal.
    bool maoJusta() const { return f.FSessao->FMaoJusta; }
    bool &encobrir() { return f.FSessao->FPartida.FEncobrir; }
    bool &correu() { return f.FSessao->FPartida.FCorreu; }
    qint32 &ledFase() { return f.FLed.fase; }
    qint32 &ledPasso() { return f.FLed.passo; }
    QString &tombo() { return f.FSessao->FPartida.FTombo; }
    std::array<QString, 4> &minhasCartas() { return f.FSessao->FPartida.FMinhasCartas; }
    std::array<QString, 4> &cartasOponente() { return f.FSessao->FPartida.FCartasOponente; }
    cartas::TabelaNomes &nomes() { return f.FSessao->FPartida.FNomeCarta; }
    cartas::TabelaValores &valores() { return f.FSessao->FPartida.FValorCarta; }
    std::array<TJogadaMesa, 3> &mesa() { return f.FSessao->FPartida.FMesa; }
    qint32 &personagem() { return f.FSessao->FRetrato; }
    qint32 &baralho() { return f.FAjustes.baralho; }
    QString &apelido() { return f.FSessao->FApelido; }
    QString &apelidoOponente() { return f.FSessao->FApelidoOponente; }
    QString &musica() { return f.FAjustes.musica; }
    bool &som() { return f.FAjustes.som; }
    QString &pastaPrograma() { return f.FAjustes.pastaPrograma; }
    QString &pastaMusicas() { return f.FAjustes.pastaMusicas; }
    TIniFile *ini() { return f.FIni.get(); }
    QList<QTcpSocket *> &conexoes() { return f.FSessao->FConexao->FConexoes; }
    QString idPartida() const { return f.FSessao->FRetomada->id(); }
    QString codigoPrivado() const { return f.FSessao->FConexao->codigoPrivado(); }
    // What the next line of the match binds to, kept from the last confirmed one.
    QByteArray vinculo() const { return f.FSessao->FConexao->FVinculo; }
    TConexao &conexao() { return *f.FSessao->FConexao; }
    TRetomada &retomada() { return *f.FSessao->FRetomada; }
    QString segredoPartida() const { return f.FSessao->FRetomada->FSegredo; }
    std::deque<TarefaRede> &fila() { return f.FSessao->FConexao->FFila; }
    Anuncio *anuncio() { return f.FSessao->anuncio(); }
    quint16 &porta() { return f.FAmbiente.porta; }
    TSessao &sessao() { return *f.FSessao; }
    // One side's score in the match, shown on the captions as a hand's end shows it.
    void definePontos(bool proprio, int pontos)
    {
        std::array<int, Equipes> placar = f.FSessao->FPartida.placar();
        placar[equipeDe(proprio ? Local : seguinte(Local))] = pontos;
        f.FSessao->FPartida.definePlacar(placar);
        f.mostraPlacar();
    }
};
