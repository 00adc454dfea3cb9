// The private line between two copies of ours: both boards show the same
// code, nothing of the game crosses in clear, and a message changed,
// repeated, reordered, dropped or cut on the way ends the connection with a
// message instead of a wrong game; one cut short is never handled. A copy without it plays in clear.
// The mark on the board says which of these the match is. A relay in the
// middle cannot make the two codes agree: the dialer's key is committed
// before the listener's is seen, and the codes cover both announcements.
// What a copy writes before it knows whether the peer seals waits for the
// line; with "Jogar só protegido" a peer that does not seal and deal fairly
// is refused; a sealed record holds exactly one command.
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

// A relay that reads each side's commands in clear up to its key line, the
// last in clear, and from there on hands over the sealed bytes.
class PonteLeitora : public PonteLocal
{
protected:
    // One command in clear, without its terminator: the subclass passes it on, or not.
    virtual void comando(bool doCliente, const QByteArray &c) = 0;
    virtual void selado(bool doCliente, const QByteArray &b) { (doCliente ? FS : FC)->write(b); }
    void passa(bool doCliente, const QByteArray &c) { (doCliente ? FS : FC)->write(c + '\xFF'); }

private:
    struct Lado
    {
        QByteArray pendente;
        bool selado = false;
    };
    void chega(bool doCliente, const QByteArray &b)
    {
        Lado &l = doCliente ? FCliente : FServidor;
        if (l.selado) {
            selado(doCliente, b);
            return;
        }
        l.pendente += b;
        for (qsizetype fim; !l.selado && (fim = l.pendente.indexOf('\xFF')) >= 0;) {
            const QByteArray c = l.pendente.left(fim);
            l.pendente.remove(0, fim + 1);
            l.selado = c.startsWith("Privado;chave;");
            comando(doCliente, c);
        }
        if (l.selado && !l.pendente.isEmpty())
            selado(doCliente, std::exchange(l.pendente, {}));
    }
    void doServidorChegou(const QByteArray &b) override { chega(false, b); }
    void doClienteChegou(const QByteArray &b) override { chega(true, b); }

    Lado FCliente, FServidor;
};

// Changes one side's announcement on the way and passes the key lines as they are.
class PonteAnuncio : public PonteLeitora
{
public:
    bool doCliente = true;
    QByteArray de, para;

private:
    void comando(bool c, const QByteArray &cmd) override
    {
        QByteArray x = cmd;
        if (c == doCliente && x.startsWith("Extensoes;"))
            x.replace(de, para);
        passa(c, x);
    }
};

// A man in the middle: a line of its own with each side, the commands opened
// from one and sealed to the other. With `busca` it looks, once it knows the
// code of its line with the client, for a key of its own that gives the
// server's line the same code, and reveals that key instead of the committed one.
class PonteNoMeio : public PonteLeitora
{
public:
    bool busca = false;
    // Keeps searching instead: it answers no key line, waiting for keys that
    // could make the codes agree, which never come.
    bool semFim = false;
    int candidatos = 0;
    TLinhaPrivada comCliente{true}, comServidor{false};

private:
    void comando(bool doCliente, const QByteArray &c) override
    {
        if (c.startsWith("Extensoes;")) {
            comCliente.anotaAnuncio(!doCliente, c);
            comServidor.anotaAnuncio(doCliente, c);
            FAnuncios[doCliente] = c;
        }
        if (!TLinhaPrivada::ehLinha(c)) {
            passa(doCliente, c);
            return;
        }
        if (semFim)
            return;
        QByteArrayList resposta;
        QString erro;
        if (!doCliente) {
            FChaveServidor = c;
        } else if (c.startsWith("Privado;compromisso;")) {
            // As the server to the client; and its own commitment goes to the
            // server now, before the server's key can be known.
            comCliente.comeca();
            comCliente.recebe(c, resposta, erro);
            escreve(FC, resposta);
            escreve(FS, comServidor.comeca());
        } else {
            comCliente.recebe(c, resposta, erro);
        }
        revela();
    }

    void revela()
    {
        if (FRevelou || FChaveServidor.isEmpty() || !comCliente.ativa())
            return;
        FRevelou = true;
        QByteArrayList resposta;
        QString erro;
        if (!busca) {
            comServidor.recebe(FChaveServidor, resposta, erro);
            escreve(FS, resposta);
            for (const QByteArray &c : std::exchange(FEsperando, {}))
                FS->write(comServidor.sela(c));
            return;
        }
        for (candidatos = 1; candidatos <= 2000; ++candidatos) {
            TLinhaPrivada outra(false);
            outra.anotaAnuncio(true, FAnuncios[true]);
            outra.anotaAnuncio(false, FAnuncios[false]);
            outra.comeca();
            resposta.clear();
            outra.recebe(FChaveServidor, resposta, erro);
            if (outra.codigo() == comCliente.codigo())
                break;
        }
        escreve(FS, resposta);
    }

    void selado(bool doCliente, const QByteArray &b) override
    {
        QList<QByteArray> claros;
        QString erro;
        (doCliente ? comCliente : comServidor).abre(b, claros, erro);
        TLinhaPrivada &para = doCliente ? comServidor : comCliente;
        for (const QByteArray &c : claros) {
            if (para.ativa())
                (doCliente ? FS : FC)->write(para.sela(c));
            else
                FEsperando.append(c);
        }
    }

    static void escreve(QTcpSocket *s, const QByteArrayList &linhas)
    {
        for (const QByteArray &l : linhas)
            s->write(l + '\xFF');
    }

    QByteArray FAnuncios[2];
    QByteArray FChaveServidor;
    bool FRevelou = false;
    QList<QByteArray> FEsperando;   // from the client, before the line with the server is up
};

// Holds one side's key line, and what that side sends after it, until solta().
class PonteRetida : public PonteLeitora
{
public:
    bool doCliente = true;
    QByteArray selados[2];   // [1] from the client
    bool retida() const { return !FRetido.isEmpty(); }
    void solta()
    {
        FSolta = true;
        (doCliente ? FS : FC)->write(std::exchange(FRetido, {}));
    }

private:
    void comando(bool c, const QByteArray &cmd) override
    {
        if (c == doCliente && !FSolta && cmd.startsWith("Privado;chave;"))
            FRetido += cmd + '\xFF';
        else
            passa(c, cmd);
    }
    void selado(bool c, const QByteArray &b) override
    {
        selados[c] += b;
        if (c == doCliente && !FSolta)
            FRetido += b;
        else
            (c ? FS : FC)->write(b);
    }

    QByteArray FRetido;
    bool FSolta = false;
};

bool disse(const FechaCaixas &caixas, const QString &mensagem)
{
    return std::any_of(caixas.textos.begin(), caixas.textos.end(), [&](const QString &t) { return t.startsWith(mensagem); });
}

// Takes words out of both announcements, and may hold one side's
// announcement and all it writes after it until solta(). Keeps what each
// side wrote, as it wrote it.
class PonteDemora : public PonteLeitora
{
public:
    QByteArray tira;
    int segura = -1;           // 1: the client's announcement waits; 0: the server's; -1: neither
    QByteArray escrito[2];     // [1] by the client
    bool segurando() const { return FSegurando; }
    void solta()
    {
        FSegurando = false;
        (segura == 1 ? FS : FC)->write(std::exchange(FRetido, {}));
        segura = -1;
    }

private:
    void comando(bool c, const QByteArray &cmd) override
    {
        escrito[c] += cmd + '\xFF';
        QByteArray x = cmd;
        if (x.startsWith("Extensoes;")) {
            if (!tira.isEmpty())
                x.replace(tira, QByteArray());
            FSegurando = FSegurando || segura == int(c);
        }
        if (FSegurando && segura == int(c))
            FRetido += x + '\xFF';
        else
            passa(c, x);
    }
    void selado(bool c, const QByteArray &b) override
    {
        escrito[c] += b;
        if (FSegurando && segura == int(c))
            FRetido += b;
        else
            (c ? FS : FC)->write(b);
    }

    bool FSegurando = false;
    QByteArray FRetido;
};

// What a side wrote in clear after its announcement, up to its own key line,
// but the key agreement itself.
QByteArrayList claroAposAnuncio(const QByteArray &b)
{
    qsizetype i = b.indexOf("Extensoes;");
    if (i < 0)
        return {"(sem anúncio)"};
    QByteArrayList claros;
    for (i = b.indexOf('\xFF', i) + 1; i > 0 && i < b.size();) {
        const qsizetype fim = b.indexOf('\xFF', i);
        const QByteArray c = b.mid(i, fim < 0 ? -1 : fim - i);
        if (c.startsWith("Privado;chave;"))
            break;
        if (!c.startsWith("Privado;"))
            claros << c;
        i = fim + 1;
    }
    return claros;
}

// Only protected matches, as the Preferences dialog leaves it.
void soProtegido(TfrmPrincipal *f, PastaTeste &pasta)
{
    QFile ini(pasta.caminho(QStringLiteral("Truco.ini")));
    const bool novo = !ini.exists();
    QVERIFY(ini.open(QIODevice::Append));
    ini.write(novo ? "[Truco]\r\nSoProtegido=1\r\n" : "SoProtegido=1\r\n");
    ini.close();
    f->FormActivate();
    QVERIFY(EspiaPrincipal{*f}.sessao().soProtegido());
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
    // code of before: the rejoin's line is bound to the last one.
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
        QCOMPARE(codigo(p.s), antes);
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

    // A raw dialer's key lines that cannot be used: the board says why and
    // drops the connection, and the line never comes up.
    void chaveDoCliente_data()
    {
        QTest::addColumn<QByteArrayList>("antes");    // right after its announcement
        QTest::addColumn<QByteArrayList>("depois");   // once the board's key has come
        QTest::addColumn<QString>("mensagem");
        const TLinhaPrivada a(false), b(false);
        const QByteArray pa = a.chavePublica(), pb = b.chavePublica();
        const QByteArray compromisso = TLinhaPrivada::linhaCompromisso(pa);
        const QString invalida = QStringLiteral("O adversário enviou uma chave inválida para a linha privada.");
        const QString foraDeHora = QStringLiteral("O adversário enviou a chave da linha privada fora de hora.");
        const QString naoConfere = QStringLiteral("A chave do adversário não confere com o compromisso");
        QTest::newRow("chave curta") << QByteArrayList{compromisso} << QByteArrayList{"Privado;chave;" + QByteArray(62, 'a')}
                                     << invalida;
        QTest::newRow("maiusculas") << QByteArrayList{compromisso}
                                    << QByteArrayList{"Privado;chave;" + pa.toHex().toUpper()} << invalida;
        QTest::newRow("ponto nulo") << QByteArrayList{TLinhaPrivada::linhaCompromisso(QByteArray(32, '\0'))}
                                    << QByteArrayList{"Privado;chave;" + QByteArray(64, '0')} << invalida;
        QTest::newRow("outra chave") << QByteArrayList{compromisso} << QByteArrayList{TLinhaPrivada::linhaChave(pb)}
                                     << naoConfere;
        QTest::newRow("sem compromisso") << QByteArrayList{TLinhaPrivada::linhaChave(pa)} << QByteArrayList{}
                                         << foraDeHora;
        QTest::newRow("compromisso curto") << QByteArrayList{"Privado;compromisso;" + QByteArray(63, 'a')}
                                           << QByteArrayList{} << invalida;
        QTest::newRow("dois compromissos") << QByteArrayList{compromisso, TLinhaPrivada::linhaCompromisso(pb)}
                                           << QByteArrayList{} << foraDeHora;
    }
    void chaveDoCliente()
    {
        QFETCH(QByteArrayList, antes);
        QFETCH(QByteArrayList, depois);
        QFETCH(QString, mensagem);
        Mesa mesa;
        TfrmPrincipal *f = mesa.f;
        QTcpSocket peer;
        QVERIFY(peerIdentificado(f, peer));
        QByteArray linhas = Anuncio;
        for (const QByteArray &l : antes)
            linhas += l + '\xFF';
        peer.write(linhas);
        QByteArray recebido;
        if (!depois.isEmpty()) {
            // The board's key answers the commitment.
            QVERIFY(espera([&] {
                recebido += peer.readAll();
                const qsizetype i = recebido.indexOf("Privado;chave;");
                return i >= 0 && recebido.indexOf('\xFF', i) >= 0;
            }));
            for (const QByteArray &l : depois)
                peer.write(l + '\xFF');
        }
        QVERIFY(espera([&] { return disse(mesa.caixas, mensagem); }));
        QVERIFY(espera([&] { return f->SB->texto(0) == QStringLiteral("Aguardando Conexão..."); }));
        QCOMPARE(f->windowTitle(), TfrmPrincipal::Titulo);
        QVERIFY(EspiaPrincipal{*f}.codigoPrivado().isEmpty());
    }

    // Key lines that never come: each side gives up at its limit (shortened
    // here), with nothing of the game said. The listener never sends its key
    // before the commitment, nor the dialer its own before the listener's:
    // neither key can be chosen after the other is seen.
    void prazo_data()
    {
        QTest::addColumn<bool>("servidor");
        QTest::newRow("o servidor espera o compromisso") << true;
        QTest::newRow("o cliente espera a chave") << false;
    }
    void prazo()
    {
        QFETCH(bool, servidor);
        Mesa mesa;
        TfrmPrincipal *f = mesa.f;
        EspiaPrincipal{*f}.conexao().definePrazoLinha(300);
        QTcpSocket peer;
        QTcpServer ouvinte;
        QTcpSocket *lado = &peer;
        if (servidor)
            QVERIFY(peerIdentificado(f, peer));
        else
            QVERIFY((lado = servidorIdentificado(f, ouvinte)));
        lado->write(Anuncio);
        QByteArray recebido;
        QVERIFY(espera([&] {
            recebido += lado->readAll();
            return disse(mesa.caixas, QStringLiteral("O adversário não completou a linha privada a tempo."));
        }));
        QVERIFY(espera([&] {
            recebido += lado->readAll();
            return lado->state() == QAbstractSocket::UnconnectedState;
        }));
        QVERIFY(!recebido.contains("Privado;chave;"));
        QCOMPARE(QRegularExpression(QStringLiteral("Privado;compromisso;[0-9a-f]{64}\xFF")).match(QString::fromLatin1(recebido)).hasMatch(),
                 !servidor);
        QCOMPARE(f->windowTitle(), TfrmPrincipal::Titulo);
    }

    // A relay that changes a word of an announcement and passes the key lines
    // as they are: the codes differ. One that takes "privado2" away leaves
    // the other side waiting for key lines, which then gives up.
    void anuncioAlterado_data()
    {
        QTest::addColumn<bool>("doCliente");
        QTest::addColumn<QByteArray>("de");
        QTest::addColumn<QByteArray>("para");
        QTest::addColumn<QString>("mensagem");   // empty: both show a code
        const QString tempo = QStringLiteral("O adversário não completou a linha privada a tempo.");
        QTest::newRow("sem justo do cliente") << true << QByteArray(",justo2") << QByteArray() << QString();
        QTest::newRow("sem justo do servidor") << false << QByteArray(",justo2") << QByteArray() << QString();
        QTest::newRow("retoma trocada") << false << QByteArray("retoma") << QByteArray("futuro") << QString();
        QTest::newRow("sem privado2 do cliente") << true << QByteArray(",privado2") << QByteArray() << tempo;
        QTest::newRow("sem privado2 do servidor") << false << QByteArray(",privado2") << QByteArray() << tempo;
    }
    void anuncioAlterado()
    {
        QFETCH(bool, doCliente);
        QFETCH(QByteArray, de);
        QFETCH(QByteArray, para);
        QFETCH(QString, mensagem);
        Partida p;
        // Shortened only where it is what the row waits for.
        for (TfrmPrincipal *f : {p.s, p.c})
            if (!mensagem.isEmpty())
                EspiaPrincipal{*f}.conexao().definePrazoLinha(300);
        PonteAnuncio ponte;
        ponte.doCliente = doCliente;
        ponte.de = de;
        ponte.para = para;
        QVERIFY(conectaPelaPonte(p, ponte));
        if (mensagem.isEmpty()) {
            QVERIFY(espera([&] { return !codigo(p.s).isEmpty() && !codigo(p.c).isEmpty(); }));
            QVERIFY(codigo(p.s) != codigo(p.c));
        } else {
            QVERIFY(espera([&] { return disse(*p.caixas, mensagem); }));
            QVERIFY(codigo(p.s).isEmpty() && codigo(p.c).isEmpty());
        }
    }

    // Leaving on purpose while the key lines are still crossing: the leaving
    // copy finishes them on its own, then seals its leaving and closes; the
    // other hears that it left, and keeps no seat.
    void saidaAntesDaLinha_data()
    {
        QTest::addColumn<bool>("servidorSai");
        QTest::newRow("o servidor sai esperando a chave do cliente") << true;
        QTest::newRow("o cliente sai esperando a chave do servidor") << false;
    }
    void saidaAntesDaLinha()
    {
        QFETCH(bool, servidorSai);
        Partida p;
        PonteRetida ponte;
        // The key the leaving copy waits for.
        ponte.doCliente = servidorSai;
        QVERIFY(conectaPelaPonte(p, ponte));
        QVERIFY(espera([&] { return ponte.retida(); }));
        TfrmPrincipal *sai = servidorSai ? p.s : p.c, *fica = servidorSai ? p.c : p.s;
        sai->btnDesconectar->click();
        ponte.solta();
        const QString esperado = servidorSai ? QStringLiteral("Desconectado...") : QStringLiteral("Aguardando Conexão...");
        QVERIFY2(espera([&] { return fica->SB->texto(0) == esperado; }), qPrintable(fica->SB->texto(0)));
        QTest::qWait(100);
        QCOMPARE(fica->SB->texto(0), esperado);
        QVERIFY(p.caixas->textos.isEmpty());
        // Its leaving went sealed: the stream's header and at least one record.
        QVERIFY(ponte.selados[!servidorSai].size() > 24 + 4 + 17);
    }

    // A man in the middle with a line of its own to each side. Revealing the
    // key it committed to, the two codes differ; searching, once it knows the
    // client's code, for a key that gives the server's line the same code is
    // of no use: the server refuses any key but the committed one.
    void noMeio_data()
    {
        QTest::addColumn<bool>("busca");
        QTest::newRow("chave comprometida") << false;
        QTest::newRow("chave buscada") << true;
    }
    void noMeio()
    {
        QFETCH(bool, busca);
        Partida p;
        PonteNoMeio ponte;
        ponte.busca = busca;
        QVERIFY(conectaPelaPonte(p, ponte));
        QVERIFY(espera([&] { return !codigo(p.c).isEmpty(); }));
        QCOMPARE(codigo(p.c), ponte.comCliente.codigo());
        if (!busca) {
            QVERIFY(espera([&] { return !codigo(p.s).isEmpty(); }));
            QCOMPARE(codigo(p.s), ponte.comServidor.codigo());
            QVERIFY(codigo(p.s) != codigo(p.c));
            // The relay does carry the match: it reads and seals every command.
            conversa(p.c, QStringLiteral("oi"));
            QVERIFY(espera([&] { return p.s->Chat2->toPlainText().contains(QStringLiteral("oi")); }));
            return;
        }
        QVERIFY(espera([&] { return disse(*p.caixas, QStringLiteral("A chave do adversário não confere com o compromisso")); }));
        QVERIFY(ponte.candidatos > 0);
        QVERIFY(codigo(p.s).isEmpty());
        QVERIFY(espera([&] { return p.s->SB->texto(0) == QStringLiteral("Aguardando Conexão..."); }));
    }

    // A relay that, having seen the commitment, holds every key line back
    // while it searches for keys whose codes would agree: the copy whose
    // limit comes first (shortened here) gives up with its message, nothing
    // of the game said, and the other sees the connection end.
    void buscaSemFim_data()
    {
        QTest::addColumn<bool>("servidorDesiste");
        QTest::newRow("o servidor desiste") << true;
        QTest::newRow("o cliente desiste") << false;
    }
    void buscaSemFim()
    {
        QFETCH(bool, servidorDesiste);
        Partida p;
        EspiaPrincipal{*(servidorDesiste ? p.s : p.c)}.conexao().definePrazoLinha(300);
        PonteNoMeio ponte;
        ponte.semFim = true;
        QVERIFY(conectaPelaPonte(p, ponte));
        const QString tempo = QStringLiteral("O adversário não completou a linha privada a tempo.");
        QVERIFY(espera([&] { return disse(*p.caixas, tempo); }));
        // The one that gave up keeps no seat; the other may wait for a rejoin.
        const QString ok = QStringLiteral("Conectado... Ok!");
        QVERIFY(espera([&] { return p.s->SB->texto(0) != ok && p.c->SB->texto(0) != ok; }));
        if (servidorDesiste)
            QCOMPARE(p.s->SB->texto(0), QStringLiteral("Aguardando Conexão..."));
        else
            QCOMPARE(p.c->SB->texto(0), QStringLiteral("Desconectado..."));
        QCOMPARE(p.caixas->textos, QStringList{tempo});
        QVERIFY(codigo(p.s).isEmpty() && codigo(p.c).isEmpty());
        QVERIFY(!ponte.comCliente.ativa() && !ponte.comServidor.ativa());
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
            // Long enough that random sealed bytes never hold one by chance.
            for (const char *claro : {"JogaCarta", "suaCarta", "opCarta", "Tombo;", "Chat1;", "segredo", "copas\xFF",
                                      "espada\xFF", "ouro\xFF", "zap\xFF", "Retoma;"})
                QVERIFY2(!selado.contains(claro), claro);
        }
        // The match's secret too.
        QVERIFY(!ponte.doServidor.contains("Retoma;partida;"));
    }

    // Two robots: the dealer asks for its first cut as soon as it is
    // identified, before the client's announcement has come; it goes sealed.
    void robosSemNadaEmClaro()
    {
        robo::OpcoesPar opcoes;
        opcoes.esperaMs = 0;
        opcoes.partidas = 1;
        // A slow announcement is not what this is about.
        opcoes.retencaoMs = 60 * 1000;
        robo::ParRobo servidor(opcoes), cliente(opcoes);
        QVERIFY(servidor.escuta(QHostAddress::LocalHost, 0));
        Ponte ponte;
        QVERIFY(ponte.abre(servidor.portaEscuta()));
        cliente.conecta(QHostAddress::LocalHost, ponte.porta());
        // The first hand played to its end: its cut, deal and plays went sealed.
        QVERIFY(espera([&] { return cliente.maos() >= 1 && servidor.maos() >= 1; }, 20000));
        QCOMPARE(claroAposAnuncio(ponte.doServidor), QByteArrayList());
        QCOMPARE(claroAposAnuncio(ponte.doCliente), QByteArrayList());
        QVERIFY(selado(ponte.doServidor) && selado(ponte.doCliente));
    }

    // What a copy writes after its announcement, before it has read the
    // other's, waits: both named the line, so it goes sealed once the line is
    // up. The dealer's first cut asked for before the client's announcement
    // came, and either side's early chat.
    void nadaEmClaroAntesDoAnuncio_data()
    {
        QTest::addColumn<bool>("seguraCliente");   // whose announcement the relay holds back
        QTest::addColumn<bool>("novoJogo");        // the server deals; otherwise the other side chats
        QTest::newRow("o servidor dá antes do anúncio do cliente") << true << true;
        QTest::newRow("o servidor conversa antes do anúncio do cliente") << true << false;
        QTest::newRow("o cliente conversa antes do anúncio do servidor") << false << false;
    }
    void nadaEmClaroAntesDoAnuncio()
    {
        QFETCH(bool, seguraCliente);
        QFETCH(bool, novoJogo);
        Partida p;
        // A slow announcement is not what this is about.
        for (TfrmPrincipal *f : {p.s, p.c}) {
            EspiaPrincipal{*f}.conexao().defineRetencao(60 * 1000);
            EspiaPrincipal{*f}.retomada().definePrazoAnuncio(60 * 1000);
        }
        PonteDemora ponte;
        ponte.segura = seguraCliente;
        QVERIFY(conectaPelaPonte(p, ponte));
        QVERIFY(espera([&] { return ponte.segurando(); }));
        TfrmPrincipal *cedo = seguraCliente ? p.s : p.c, *outro = seguraCliente ? p.c : p.s;
        const int cortes = p.cortes;
        if (novoJogo)
            p.s->btnNovoJogo->click();
        else
            conversa(cedo, QStringLiteral("antes de tudo"));
        QTest::qWait(50);
        ponte.solta();
        if (novoJogo)
            QVERIFY(espera([&] { return p.cortes > cortes; }));
        else
            QVERIFY(espera([&] { return outro->Chat2->toPlainText().contains(QStringLiteral("antes de tudo")); }));
        QVERIFY(espera([&] { return !codigo(p.s).isEmpty() && codigo(p.s) == codigo(p.c); }));
        QCOMPARE(claroAposAnuncio(ponte.escrito[0]), QByteArrayList());
        QCOMPARE(claroAposAnuncio(ponte.escrito[1]), QByteArrayList());
        QVERIFY(p.caixas->textos.isEmpty());
    }

    // A relay that takes words out of both announcements. With the option
    // off the match is played as the words left allow; with it on, the copy
    // whose peer does not name both the line and the fair deal refuses it,
    // and has written nothing in clear after its announcement.
    void anuncioSemProtecao_data()
    {
        QTest::addColumn<QByteArray>("tira");
        QTest::addColumn<int>("opcao");   // 1: on the server, 0: on the client, -1: on neither
        QTest::newRow("sem linha nem justo, sem a opção") << QByteArray(",privado2,justo2") << -1;
        QTest::newRow("sem linha nem justo, opção no servidor") << QByteArray(",privado2,justo2") << 1;
        QTest::newRow("sem linha nem justo, opção no cliente") << QByteArray(",privado2,justo2") << 0;
        QTest::newRow("sem linha, opção no cliente") << QByteArray(",privado2") << 0;
        QTest::newRow("sem justo, opção no servidor") << QByteArray(",justo2") << 1;
    }
    void anuncioSemProtecao()
    {
        QFETCH(QByteArray, tira);
        QFETCH(int, opcao);
        Partida p;
        if (opcao >= 0)
            soProtegido(opcao ? p.s : p.c, opcao ? *p.pastaS : *p.pastaC);
        for (TfrmPrincipal *f : {p.s, p.c}) {
            EspiaPrincipal{*f}.conexao().defineRetencao(60 * 1000);
            EspiaPrincipal{*f}.retomada().definePrazoAnuncio(60 * 1000);
        }
        PonteDemora ponte;
        ponte.tira = tira;
        // The copy with the option has something to say while it waits for
        // the other's announcement: the server deals, the client chats.
        ponte.segura = opcao != 0;
        QVERIFY(conectaPelaPonte(p, ponte));
        QVERIFY(espera([&] { return ponte.segurando(); }));
        if (opcao != 0)
            p.s->btnNovoJogo->click();
        else
            conversa(p.c, QStringLiteral("antes de tudo"));
        QTest::qWait(50);
        ponte.solta();
        if (opcao < 0) {
            QVERIFY(espera([&] { return marca(p.s) == QStringLiteral("sem linha") && marca(p.c) == QStringLiteral("sem linha"); }));
            QVERIFY(espera([&] { return p.c->suaCarta1->isEnabled() || p.s->suaCarta1->isEnabled(); }));
            QVERIFY(ponte.escrito[0].contains("suaCarta1;"));
            QVERIFY(p.caixas->textos.isEmpty());
            return;
        }
        QVERIFY(espera([&] { return disse(*p.caixas, TSessao::RecusaSemProtecao); }));
        TfrmPrincipal *recusa = opcao ? p.s : p.c;
        const QString fora = opcao ? QStringLiteral("Aguardando Conexão...") : QStringLiteral("Desconectado...");
        QVERIFY(espera([&] { return recusa->SB->texto(0) == fora; }));
        QCOMPARE(claroAposAnuncio(ponte.escrito[!opcao]), QByteArrayList());
        QVERIFY(!ponte.escrito[0].contains("suaCarta") && !ponte.escrito[0].contains("Tombo;"));
        QVERIFY(!p.s->Chat2->toPlainText().contains(QStringLiteral("antes de tudo")));
        QCOMPARE(codigo(recusa), QString());
    }

    // A peer of the original protocol, with the option on: refused once it
    // is known (a match command before any announcement, or the wait over),
    // nothing of it handled, nothing written to it after the announcement.
    void originalSoProtegido_data()
    {
        QTest::addColumn<bool>("servidor");
        QTest::addColumn<QByteArray>("doPeer");   // right after its identification
        QTest::newRow("servidor, o peer conversa") << true << QByteArray("Chat1;boa noite\xFF");
        QTest::newRow("servidor, o peer cala") << true << QByteArray();
        QTest::newRow("cliente, o peer pede o corte") << false << QByteArray("CortaBaralho;\xFF");
        QTest::newRow("cliente, o peer cala") << false << QByteArray();
    }
    void originalSoProtegido()
    {
        QFETCH(bool, servidor);
        QFETCH(QByteArray, doPeer);
        Mesa mesa;
        TfrmPrincipal *f = mesa.f;
        soProtegido(f, mesa.pasta);
        EspiaPrincipal{*f}.retomada().definePrazoAnuncio(doPeer.isEmpty() ? 300 : 60 * 1000);
        EspiaPrincipal{*f}.conexao().defineRetencao(60 * 1000);
        QTcpSocket peer;
        QTcpServer ouvinte;
        QTcpSocket *lado = &peer;
        if (servidor)
            QVERIFY(peerIdentificado(f, peer));
        else
            QVERIFY((lado = servidorIdentificado(f, ouvinte)));
        // Whatever the board has to say now waits, and never goes.
        if (servidor)
            f->btnNovoJogo->click();
        else
            conversa(f, QStringLiteral("olá"));
        lado->write("Perso;3\xFF" "Apelido;Velho\xFF" + doPeer);
        QByteArray recebido;
        QVERIFY(espera([&] {
            recebido += lado->readAll();
            return disse(mesa.caixas, TSessao::RecusaOriginal);
        }));
        QVERIFY(espera([&] {
            recebido += lado->readAll();
            return lado->state() == QAbstractSocket::UnconnectedState;
        }));
        QCOMPARE(recebido, QByteArray());
        QVERIFY(!f->Chat2->toPlainText().contains(QStringLiteral("boa noite")));
        QVERIFY(!mesa.prog->frmCorta->isVisible());
    }

    // One command a sealed record, as ours seal them: a record holding two,
    // or a command without its end, is refused as a forged one, and none of
    // its commands is handled.
    void umComandoPorRegistro_data()
    {
        QTest::addColumn<QByteArray>("registro");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("um comando") << QByteArray("Chat1;um\xFF") << true;
        QTest::newRow("dois comandos") << QByteArray("Chat1;um\xFF" "Chat1;dois\xFF") << false;
        QTest::newRow("sem terminador") << QByteArray("Chat1;um") << false;
        QTest::newRow("vazio") << QByteArray() << false;
        QTest::newRow("terminador no meio") << QByteArray("Chat1;um\xFF" "Chat1;") << false;
    }
    void umComandoPorRegistro()
    {
        QFETCH(QByteArray, registro);
        QFETCH(bool, aceito);
        Mesa mesa;
        TfrmPrincipal *f = mesa.f;
        QTcpSocket peer;
        QVERIFY(peerIdentificado(f, peer));
        // A dialer of the test's own: the key agreement, then the record.
        TLinhaPrivada linha(false);
        const QByteArray anuncio = Anuncio.chopped(1);
        linha.anotaAnuncio(true, anuncio);
        linha.anotaAnuncio(false, anuncio);
        peer.write(Anuncio + linha.comeca().value(0) + '\xFF');
        QByteArray recebido;
        QVERIFY(espera([&] {
            recebido += peer.readAll();
            const qsizetype i = recebido.indexOf("Privado;chave;");
            return i >= 0 && recebido.indexOf('\xFF', i) >= 0;
        }));
        const qsizetype i = recebido.indexOf("Privado;chave;");
        QByteArrayList resposta;
        QString erro;
        QCOMPARE(linha.recebe(recebido.mid(i, recebido.indexOf('\xFF', i) - i), resposta, erro), TLinhaPrivada::Passo::Ativa);
        peer.write(resposta.value(0) + '\xFF' + linha.sela(registro));
        if (aceito) {
            QVERIFY(espera([&] { return f->Chat2->toPlainText().contains(QStringLiteral("um")); }));
            QVERIFY(mesa.caixas.textos.isEmpty());
            return;
        }
        QVERIFY(espera([&] { return disse(mesa.caixas, QStringLiteral("O adversário enviou pela linha privada uma mensagem que não é exatamente um comando.")); }));
        QVERIFY(espera([&] { return f->SB->texto(0) == QStringLiteral("Aguardando Conexão..."); }));
        QVERIFY(!f->Chat2->toPlainText().contains(QStringLiteral("um")));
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
