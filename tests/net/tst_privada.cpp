// The private line between two copies of ours: both boards show the same
// code, nothing of the game crosses in clear, and a message changed,
// repeated, reordered, dropped or cut on the way ends the connection with a
// message instead of a wrong game; one cut short is never handled. A copy without it plays in clear.
// The mark on the board says which of these the match is.
#include "apoio/espia.h"
#include "apoio/partida.h"
#include "apoio/ponte.h"
#include "app/locutor.h"
#include "robo/par.h"

#include <QAction>
#include <QSignalSpy>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtEndian>

namespace {
const QString Marca = QStringLiteral("Protegida · código ");
const QStringList Roteiro{"3copas", "4copas", "3espada", "4espada", "Kouro", "2ouro", "Qzap"};

// Between the client and the server: passes every byte on and keeps them;
// once the client's line is sealed it can tamper with its next record.
class Ponte : public PonteLocal
{
public:
    enum class Truque { Nenhum, Troca, Repete, Reordena, Omite, Corta };

    QByteArray doCliente, doServidor;
    Truque truque = Truque::Nenhum;

private:
    void doServidorChegou(const QByteArray &b) override
    {
        doServidor += b;
        FC->write(b);
    }
    void doClienteChegou(const QByteArray &b) override { passaCliente(b); }

    // Clear up to the client's key line; then the header, then records.
    void passaCliente(const QByteArray &b)
    {
        doCliente += b;
        FPendente += b;
        if (!FSelado) {
            const qsizetype i = FPendente.indexOf("Privado;chave;");
            const qsizetype fim = i < 0 ? -1 : FPendente.indexOf('\xFF', i);
            if (fim < 0) {
                if (i < 0) {
                    FS->write(FPendente);
                    FPendente.clear();
                }
                return;
            }
            FS->write(FPendente.left(fim + 1));
            FPendente.remove(0, fim + 1);
            FSelado = true;
        }
        if (FCabecalho > 0) {
            const qsizetype n = std::min(FCabecalho, FPendente.size());
            FS->write(FPendente.left(n));
            FPendente.remove(0, n);
            FCabecalho -= n;
        }
        while (FPendente.size() >= 4) {
            const qsizetype n = 4 + qFromBigEndian<quint32>(FPendente.constData());
            if (FPendente.size() < n)
                return;
            QByteArray registro = FPendente.left(n);
            FPendente.remove(0, n);
            passaRegistro(registro);
        }
    }

    void passaRegistro(QByteArray registro)
    {
        switch (std::exchange(truque, Truque::Nenhum)) {
        case Truque::Nenhum:
            if (!FGuardado.isEmpty()) {
                FS->write(registro);
                registro = std::exchange(FGuardado, {});
            }
            break;
        case Truque::Troca:
            registro[registro.size() / 2] = char(registro[registro.size() / 2] ^ 0x01);
            break;
        case Truque::Repete:
            FS->write(registro);
            break;
        case Truque::Reordena:
            FGuardado = registro;
            return;
        case Truque::Omite:
            return;
        case Truque::Corta:
            FS->write(registro.left(registro.size() / 2));
            FS->flush();
            FS->disconnectFromHost();
            return;
        }
        FS->write(registro);
    }

    bool FSelado = false;
    qsizetype FCabecalho = 24;
    QByteArray FPendente, FGuardado;
};

// The code as the padlock shows it; the title says only that the line is private.
QString codigo(TfrmPrincipal *f)
{
    const QString t = f->lblProtecao->text();
    if (f->lblProtecao->isHidden() || !t.startsWith(Marca))
        return {};
    if (f->windowTitle() != TfrmPrincipal::Titulo + QStringLiteral(" — Partida protegida"))
        return {};
    return t.mid(Marca.size());
}

void conversa(TfrmPrincipal *f, const QString &texto)
{
    f->txtChat->setText(texto);
    QTest::keyClick(f->txtChat, Qt::Key_Return);
}

// One board of its own, shown and set up.
struct Mesa
{
    FechaCaixas caixas;
    PastaTeste pasta;
    std::unique_ptr<Programa> prog;
    TfrmPrincipal *f = nullptr;

    explicit Mesa(const std::function<void(Ambiente &)> &ajusta = {})
    {
        Ambiente a = pasta.ambiente();
        if (ajusta)
            ajusta(a);
        prog = std::make_unique<Programa>(a);
        f = prog->frmPrincipal;
        f->show();
        f->FormActivate();
    }
};

// What the mark tells: "protegida", "original", "sem linha", or nothing.
QString marca(TfrmPrincipal *f)
{
    const TCadeado *m = f->lblProtecao;
    if (!m->isVisible())
        return {};
    if (m->forma() == TCadeado::Forma::Fechado)
        return m->text().startsWith(QStringLiteral("Protegida · código ")) ? QStringLiteral("protegida") : QString();
    if (m->text() != QStringLiteral("Sem proteção"))
        return {};
    if (m->accessibleDescription().contains(QStringLiteral("protocolo original")))
        return QStringLiteral("original");
    const bool semLinha = m->accessibleDescription().contains(QStringLiteral("linha privada"));
    return semLinha ? QStringLiteral("sem linha") : QString();
}

// What the screen reader said of the protection.
int falasDaMarca(const QSignalSpy &falou)
{
    int n = 0;
    for (const QList<QVariant> &f : falou)
        n += f.first().toString().contains(QStringLiteral("Partida protegida:"))
             + f.first().toString().contains(QStringLiteral("Partida sem proteção:"));
    return n;
}

// Sealed from the key lines on: no command, card or chat in clear.
bool selado(const QByteArray &b)
{
    const qsizetype i = b.indexOf("Privado;chave;");
    if (i < 0)
        return false;
    const QByteArray depois = b.mid(b.indexOf('\xFF', i) + 1);
    for (const char *claro : {"Carta", "Tombo", "Chat1", "SuaVez", "Retoma", "copas", "espada", "ouro", "zap"}) {
        if (depois.contains(claro))
            return false;
    }
    return depois.size() > 100;
}

} // namespace

class TstPrivada : public QObject
{
    Q_OBJECT

private slots:
    // Both boards show the mark and the same code; a new connection has a new one.
    void mesmoCodigo()
    {
        Partida p;
        QVERIFY(p.conecta());
        QVERIFY(espera([&] { return !codigo(p.s).isEmpty() && !codigo(p.c).isEmpty(); }));
        QCOMPARE(codigo(p.s), codigo(p.c));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{3} [0-9]{3} [0-9]{3}$")).match(codigo(p.s)).hasMatch());
        const QString primeiro = codigo(p.s);
        QVERIFY(p.novaMao(Roteiro));
        conversa(p.c, QStringLiteral("oi"));
        QVERIFY(espera([&] { return p.s->Chat2->toPlainText().contains(QStringLiteral("oi")); }));

        p.c->btnDesconectar->click();
        QVERIFY(espera([&] { return p.s->windowTitle() == TfrmPrincipal::Titulo; }));
        QCOMPARE(p.c->windowTitle(), TfrmPrincipal::Titulo);
        QVERIFY(conectaCliente(p.s, p.c));
        QVERIFY(espera([&] { return !codigo(p.s).isEmpty() && codigo(p.s) == codigo(p.c); }));
        QVERIFY(codigo(p.s) != primeiro);
    }

    // The mark: the same code on both copies of ours; against a peer of the
    // original protocol or a copy without the line, "Sem proteção" on ours
    // and nothing on the other; said once to readers; gone with the connection.
    void marcaNaMesa_data()
    {
        QTest::addColumn<bool>("servidorExtensoes");
        QTest::addColumn<bool>("servidorPrivado");
        QTest::addColumn<bool>("clienteExtensoes");
        QTest::addColumn<bool>("clientePrivado");
        QTest::addColumn<QString>("noServidor");
        QTest::addColumn<QString>("noCliente");
        QTest::newRow("duas cópias") << true << true << true << true << "protegida" << "protegida";
        QTest::newRow("servidor original") << false << true << true << true << "" << "original";
        QTest::newRow("cliente original") << true << true << false << true << "original" << "";
        QTest::newRow("servidor sem linha") << true << false << true << true << "" << "sem linha";
        QTest::newRow("cliente sem linha") << true << true << true << false << "sem linha" << "";
    }
    void marcaNaMesa()
    {
        QFETCH(bool, servidorExtensoes);
        QFETCH(bool, servidorPrivado);
        QFETCH(bool, clienteExtensoes);
        QFETCH(bool, clientePrivado);
        QFETCH(QString, noServidor);
        QFETCH(QString, noCliente);
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [&](Ambiente &a, bool servidor) {
            a.extensoes = servidor ? servidorExtensoes : clienteExtensoes;
            a.privado = servidor ? servidorPrivado : clientePrivado;
        });
        for (TfrmPrincipal *f : {p.s, p.c})
            EspiaPrincipal{*f}.retomada().definePrazoAnuncio(300);
        QSignalSpy falouS(p.s->Locutor, &TLocutor::falou), falouC(p.c->Locutor, &TLocutor::falou);
        QCOMPARE(marca(p.s), QString());
        QVERIFY(p.conecta());
        QVERIFY(espera([&] { return marca(p.s) == noServidor && marca(p.c) == noCliente; }));
        QVERIFY(p.novaMao(Roteiro));
        QTest::qWait(TLocutor::IntervaloMs * 2);
        QCOMPARE(marca(p.s), noServidor);
        QCOMPARE(marca(p.c), noCliente);
        QCOMPARE(falasDaMarca(falouS), int(!noServidor.isEmpty()));
        QCOMPARE(falasDaMarca(falouC), int(!noCliente.isEmpty()));
        if (noServidor == QStringLiteral("protegida")) {
            QVERIFY(p.s->lblProtecao->text().endsWith(codigo(p.s)));
            QCOMPARE(p.s->lblProtecao->text(), p.c->lblProtecao->text());
            QVERIFY(p.s->lblProtecao->toolTip().contains(codigo(p.s)));
            // Two copies of ours also deal fairly, and the mark says so.
            for (TfrmPrincipal *f : {p.s, p.c})
                QVERIFY(f->lblProtecao->accessibleDescription().contains(QStringLiteral("embaralhadas pelos dois")));
        } else {
            QCOMPARE(p.s->windowTitle(), TfrmPrincipal::Titulo);
            QCOMPARE(p.c->windowTitle(), TfrmPrincipal::Titulo);
        }
        // Nothing of the board lies under it.
        const QRect area = p.s->lblProtecao->geometry();
        for (QWidget *w : p.s->AreaCliente->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w != p.s->lblProtecao && w->isVisible() && !w->inherits("TAviso"))
                QVERIFY2(!w->geometry().intersects(area), qPrintable(w->objectName()));
        }

        p.c->btnDesconectar->click();
        QVERIFY(espera([&] { return marca(p.s).isEmpty() && !p.s->lblProtecao->isVisible(); }));
        QVERIFY(!p.c->lblProtecao->isVisible());
        QCOMPARE(p.s->windowTitle(), TfrmPrincipal::Titulo);
    }

    // A drop: the mark goes while the seat is kept, and comes back with the
    // rejoin's new code.
    void marcaNaRetomada()
    {
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [](Ambiente &a, bool) { a.rediscaMs = 30; });
        QVERIFY(p.conecta());
        QVERIFY(espera([&] {
            return marca(p.s) == QStringLiteral("protegida") && !EspiaPrincipal{*p.c}.idPartida().isEmpty();
        }));
        const QString antes = codigo(p.s);
        QVERIFY(p.novaMao(Roteiro));
        p.c->Client->abort();
        QVERIFY(espera([&] { return p.s->SB->texto(0).startsWith(QStringLiteral("Conexão perdida.")); }));
        QVERIFY(!p.s->lblProtecao->isVisible());
        QVERIFY(espera([&] {
            return !p.caiu() && marca(p.s) == QStringLiteral("protegida") && marca(p.c) == QStringLiteral("protegida");
        }, 5000));
        QCOMPARE(p.s->lblProtecao->text(), p.c->lblProtecao->text());
        QCOMPARE(codigo(p.s), codigo(p.c));
        QVERIFY(codigo(p.s) != antes);
    }

    // A peer that plays before any announcement speaks the original protocol:
    // no need to wait to say so.
    void originalSemEsperar()
    {
        Mesa mesa;
        TfrmPrincipal *f = mesa.f;
        EspiaPrincipal{*f}.retomada().definePrazoAnuncio(60 * 1000);
        QTcpSocket peer;
        QVERIFY(peerIdentificado(f, peer));
        peer.write("Perso;3\xFF" "Apelido;Velho\xFF");
        QVERIFY(espera([&] { return f->lblJogador2->text() == QStringLiteral("Velho"); }));
        QTest::qWait(200);
        QCOMPARE(marca(f), QString());
        peer.write("Chat1;boa noite\xFF");
        QVERIFY(espera([&] { return marca(f) == QStringLiteral("original"); }));
        peer.disconnectFromHost();
        QVERIFY(espera([&] { return marca(f).isEmpty(); }));
    }

    // The robot of the command line against the board: the line is sealed both
    // ways and a whole match is played to its end over it.
    void partidaContraRobo()
    {
        // The same deals every run.
        Mesa mesa([](Ambiente &a) {
            a.sorteio = std::make_shared<robo::SorteioSemente>(3);
            a.embaralhamento = [s = a.sorteio] { return embaralhamentoDoSorteio(*s); };
        });
        TfrmPrincipal *s = mesa.f;
        tornaServidor(s);
        s->btnConectar->click();
        Ponte ponte;
        QVERIFY(ponte.abre(s->Servidor->serverPort()));

        robo::OpcoesPar opcoes;
        opcoes.semente = 7;
        opcoes.esperaMs = 0;
        opcoes.embaralhamento = mesmaOrdem;
        robo::ParRobo r(opcoes);
        r.conecta(QHostAddress::LocalHost, ponte.porta());
        QVERIFY(espera([&] { return marca(s) == QStringLiteral("protegida"); }, 5000));

        const auto acabou = [&] {
            return std::max(regras::lePlacar(s->lblPontos1->text()), regras::lePlacar(s->lblPontos2->text()))
                   >= regras::PontosPartida;
        };
        // The dialogs a hand opens are answered by the timer, inside their own loops.
        QTimer pessoa;
        pessoa.setInterval(2);
        connect(&pessoa, &QTimer::timeout, this, [&] { jogaComoPessoa(*mesa.prog); });
        pessoa.start();
        QVERIFY(espera([&] {
            if (!acabou() && s->btnNovoJogo->isEnabled())
                s->btnNovoJogo->click();
            return acabou() && r.partidasJogadas() == 1;
        }, 60 * 1000));
        pessoa.stop();
        QCOMPARE(s->lblPontos1->text(), regras::placar(r.placar()[1]));
        QCOMPARE(s->lblPontos2->text(), regras::placar(r.placar()[0]));
        QVERIFY(r.maos() >= 4);   // the board never raises: at most 3 points a hand
        QVERIFY(selado(ponte.doServidor));
        QVERIFY(selado(ponte.doCliente));
        QCOMPARE(marca(s), QStringLiteral("protegida"));
        s->btnDesconectar->click();
        QVERIFY(marca(s).isEmpty());
        QVERIFY(mesa.caixas.textos.isEmpty());
    }

    // A raw peer that names the line and sends a key that cannot be used.
    void chaveInvalida_data()
    {
        QTest::addColumn<QByteArray>("chave");
        QTest::newRow("curta") << QByteArray(62, 'a');
        QTest::newRow("maiusculas") << QByteArray(64, 'A');
        QTest::newRow("ponto nulo") << QByteArray(64, '0');
    }
    void chaveInvalida()
    {
        QFETCH(QByteArray, chave);
        Mesa mesa;
        TfrmPrincipal *f = mesa.f;
        QTcpSocket peer;
        QVERIFY(peerIdentificado(f, peer));
        peer.write(QByteArray("Extensoes;retoma,privado\xFF") + "Privado;chave;" + chave + "\xFF");
        QVERIFY(espera([&] {
            return mesa.caixas.textos.contains(QStringLiteral("O adversário enviou uma chave inválida para a linha privada."));
        }));
        QVERIFY(espera([&] { return f->SB->texto(0) == QStringLiteral("Aguardando Conexão..."); }));
        QCOMPARE(f->windowTitle(), TfrmPrincipal::Titulo);
    }

    // The robot of the menu speaks it too, but a code no one can compare is not shown.
    void robo()
    {
        Mesa mesa;
        TfrmPrincipal *s = mesa.f;
        s->Computador1->trigger();
        QVERIFY(espera([&] { return s->lblJogador2->text().startsWith(QStringLiteral("Computador (")); }, 5000));
        QVERIFY(espera([&] { return !EspiaPrincipal{*s}.codigoPrivado().isEmpty(); }));
        QTest::qWait(50);
        QCOMPARE(codigo(s), QString());
        QCOMPARE(marca(s), QString());
        s->btnDesconectar->click();
        QCOMPARE(s->windowTitle(), TfrmPrincipal::Titulo);
    }

    // A copy without the line (either side): the game in clear, no mark.
    void semLinha_data()
    {
        QTest::addColumn<bool>("servidorSem");
        QTest::newRow("servidor sem") << true;
        QTest::newRow("cliente sem") << false;
    }
    void semLinha()
    {
        QFETCH(bool, servidorSem);
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0,
                  [&](Ambiente &a, bool servidor) {
                      a.privado = servidor != servidorSem;
                      // The cards in clear show that the match goes on without the line.
                      a.justo = false;
                  });
        Ponte ponte;
        QVERIFY(conectaPelaPonte(p, ponte));
        QVERIFY(p.novaMao(Roteiro));
        QVERIFY(espera([&] { return ponte.doServidor.contains("suaCarta1;"); }));
        QVERIFY(!ponte.doServidor.contains("Privado;") && !ponte.doCliente.contains("Privado;"));
        QCOMPARE(p.s->windowTitle(), TfrmPrincipal::Titulo);
        QCOMPARE(p.c->windowTitle(), TfrmPrincipal::Titulo);
    }

    // On the bytes: after the key lines, no command, card or chat in clear.
    void nadaEmClaro()
    {
        Partida p;
        Ponte ponte;
        QVERIFY(conectaPelaPonte(p, ponte));
        QVERIFY(espera([&] { return !codigo(p.c).isEmpty(); }));
        QVERIFY(p.novaMao(Roteiro));
        conversa(p.c, QStringLiteral("segredo do cliente"));
        conversa(p.s, QStringLiteral("segredo do servidor"));
        QVERIFY(espera([&] { return p.s->Chat2->toPlainText().contains(QStringLiteral("segredo do cliente"))
                                    && p.c->Chat2->toPlainText().contains(QStringLiteral("segredo do servidor")); }));
        for (const QByteArray *b : {&ponte.doServidor, &ponte.doCliente}) {
            const qsizetype i = b->indexOf("Privado;chave;");
            QVERIFY(i >= 0);
            const QByteArray selado = b->mid(b->indexOf('\xFF', i) + 1);
            QVERIFY(selado.size() > 100);
            for (const char *claro : {"Carta", "Tombo", "Chat1", "segredo", "copas", "espada", "ouro", "zap", "Retoma"})
                QVERIFY2(!selado.contains(claro), claro);
        }
        // The match's secret too.
        QVERIFY(!ponte.doServidor.contains("Retoma;partida;"));
    }

    // A record of the client's changed, repeated, reordered, dropped or cut:
    // the server says so and drops the connection for good.
    void adulterado_data()
    {
        QTest::addColumn<int>("truque");
        QTest::addColumn<QString>("mensagem");
        const QString naoConfere = QStringLiteral("Uma mensagem da linha privada não confere");
        QTest::newRow("byte trocado") << int(Ponte::Truque::Troca) << naoConfere;
        QTest::newRow("repetida") << int(Ponte::Truque::Repete) << naoConfere;
        QTest::newRow("fora de ordem") << int(Ponte::Truque::Reordena) << naoConfere;
        QTest::newRow("omitida") << int(Ponte::Truque::Omite) << naoConfere;
        // A cut is a drop: the half message is never handled, the seat is kept.
        QTest::newRow("cortada") << int(Ponte::Truque::Corta) << QString();
    }
    void adulterado()
    {
        QFETCH(int, truque);
        QFETCH(QString, mensagem);
        Partida p;
        Ponte ponte;
        QVERIFY(conectaPelaPonte(p, ponte));
        QVERIFY(espera([&] { return !codigo(p.s).isEmpty(); }));
        QVERIFY(p.novaMao(Roteiro));
        ponte.truque = Ponte::Truque(truque);
        conversa(p.c, QStringLiteral("um"));
        conversa(p.c, QStringLiteral("dois"));
        if (mensagem.isEmpty()) {
            QVERIFY(espera([&] { return p.s->SB->texto(0).startsWith(QStringLiteral("Conexão perdida.")); }));
            QVERIFY(!p.s->lblProtecao->isVisible());
            QVERIFY(!p.s->Chat2->toPlainText().contains(QStringLiteral("um")));
            QVERIFY(p.caixas->textos.isEmpty());
            return;
        }
        QVERIFY(espera([&] {
            return std::any_of(p.caixas->textos.begin(), p.caixas->textos.end(),
                               [&](const QString &t) { return t.startsWith(mensagem); });
        }));
        QVERIFY(espera([&] { return p.s->SB->texto(0) == QStringLiteral("Aguardando Conexão..."); }));
        QVERIFY(!p.s->Chat2->toPlainText().contains(QStringLiteral("dois")));
        QCOMPARE(p.s->windowTitle(), TfrmPrincipal::Titulo);
    }
};

QTEST_MAIN(TstPrivada)
#include "tst_privada.moc"
