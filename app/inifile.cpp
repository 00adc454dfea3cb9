#include "app/inifile.h"

#include "text/texto1252.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <optional>

EIniFileException::EIniFileException(const QString &mensagem)
    : std::runtime_error(mensagem.toStdString()), FMensagem(mensagem)
{
}

QString EIniFileException::mensagem() const
{
    return FMensagem;
}

namespace {

constexpr qsizetype TamanhoMaximoTexto = 2047;

// A byte range [inicio, fim) of the file.
struct Trecho
{
    qsizetype inicio = 0;
    qsizetype fim = 0;
};

enum class Tipo { Outra, Secao, Chave };

struct Linha
{
    qsizetype inicio = 0;
    qsizetype fimTexto = 0;   // before the line break
    qsizetype fim = 0;        // after the line break
    Tipo tipo = Tipo::Outra;
    Trecho nome;              // section name or key
    Trecho valor;             // key lines only
};

bool ehEspaco(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

Trecho apara(const QByteArray &b, qsizetype inicio, qsizetype fim)
{
    while (inicio < fim && ehEspaco(b[inicio]))
        ++inicio;
    while (fim > inicio && ehEspaco(b[fim - 1]))
        --fim;
    return {inicio, fim};
}

qsizetype procuraByte(const QByteArray &b, char c, qsizetype inicio, qsizetype fim)
{
    const qsizetype i = QByteArrayView(b).sliced(inicio, fim - inicio).indexOf(c);
    return i < 0 ? fim : inicio + i;
}

// The structural characters are ASCII, so the raw Windows-1252 bytes are
// parsed directly and only names and values get decoded.
void classifica(const QByteArray &b, Linha &l)
{
    const Trecho t = apara(b, l.inicio, l.fimTexto);
    if (t.inicio == t.fim || b[t.inicio] == ';')
        return;
    if (b[t.inicio] == '[') {
        l.tipo = Tipo::Secao;
        l.nome = apara(b, t.inicio + 1, procuraByte(b, ']', t.inicio + 1, t.fim));
        return;
    }
    const qsizetype igual = procuraByte(b, '=', t.inicio, t.fim);
    if (igual == t.fim)
        return;
    l.tipo = Tipo::Chave;
    l.nome = apara(b, t.inicio, igual);
    l.valor = apara(b, igual + 1, t.fim);
}

// Lines end in CR LF, LF or a lone CR.
QList<Linha> divide(const QByteArray &b)
{
    QList<Linha> linhas;
    const qsizetype n = b.size();
    qsizetype i = 0;
    while (i < n) {
        Linha l;
        l.inicio = i;
        qsizetype j = i;
        while (j < n && b[j] != '\n' && b[j] != '\r')
            ++j;
        l.fimTexto = j;
        if (j < n)
            j += (b[j] == '\r' && j + 1 < n && b[j + 1] == '\n') ? 2 : 1;
        l.fim = j;
        classifica(b, l);
        linhas.append(l);
        i = j;
    }
    return linhas;
}

QString texto(const QByteArray &b, Trecho t)
{
    return decodifica1252(QByteArrayView(b).sliced(t.inicio, t.fim - t.inicio));
}

bool mesmoNome(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

struct Busca
{
    QList<Linha> linhas;
    qsizetype secao = -1;         // first section of that name
    qsizetype chave = -1;         // first key of that name in it
    qsizetype ultimaChave = -1;   // last key line of that section
};

Busca procura(const QByteArray &b, const QString &secao, const QString &chave)
{
    Busca r;
    r.linhas = divide(b);
    for (qsizetype i = 0; i < r.linhas.size(); ++i) {
        const Linha &l = r.linhas.at(i);
        if (l.tipo == Tipo::Secao) {
            if (r.secao >= 0)
                break;
            if (mesmoNome(texto(b, l.nome), secao))
                r.secao = i;
        } else if (l.tipo == Tipo::Chave && r.secao >= 0) {
            r.ultimaChave = i;
            if (r.chave < 0 && mesmoNome(texto(b, l.nome), chave))
                r.chave = i;
        }
    }
    return r;
}

// The file's bytes; empty when there is no file; nothing when it exists but
// cannot be read (a write must not then replace it).
std::optional<QByteArray> leArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.exists())
        return QByteArray();
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray b = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return b;
}

std::optional<QString> leValor(const QString &caminho, const QString &secao, const QString &chave)
{
    const std::optional<QByteArray> b = leArquivo(caminho);
    if (!b)
        return std::nullopt;
    return ini::valor(*b, secao, chave);
}

std::optional<int> inteiroIni(QStringView s)
{
    int base = 10;
    if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        base = 16;
        s = s.sliced(2);
    } else if (s.startsWith(u'$')) {
        base = 16;
        s = s.sliced(1);
    }
    bool negativo = false;
    if (base == 10 && !s.isEmpty() && (s[0] == u'+' || s[0] == u'-')) {
        negativo = s[0] == u'-';
        s = s.sliced(1);
    }
    if (s.isEmpty())
        return std::nullopt;
    const qint64 limite = base == 16 ? 0xFFFFFFFFLL : (negativo ? 2147483648LL : 2147483647LL);
    qint64 v = 0;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        int digito;
        if (u >= u'0' && u <= u'9')
            digito = u - u'0';
        else if (base == 16 && u >= u'a' && u <= u'f')
            digito = u - u'a' + 10;
        else if (base == 16 && u >= u'A' && u <= u'F')
            digito = u - u'A' + 10;
        else
            return std::nullopt;
        v = v * base + digito;
        if (v > limite)
            return std::nullopt;
    }
    if (base == 16)
        return int(quint32(v));   // $FFFFFFFF is -1, as a 32-bit cast gives
    return int(negativo ? -v : v);
}

// A line break would split the line and could forge other keys, so it is
// written as a space.
QByteArray codifica(QString t)
{
    t.replace(u'\r', u' ').replace(u'\n', u' ');
    return codifica1252(t);
}

void salva(const QString &caminho, const QByteArray &conteudo, const QString &erro)
{
    const QFileInfo info(caminho);
    const bool existia = info.exists();
    // Owner, group and other bits only: the "user" bits describe this process.
    const QFile::Permissions modo = info.permissions() & QFile::Permissions::fromInt(0x7077);
    QSaveFile f(caminho);
    // Unbuffered: a buffered write that fails in the final flush (a full disk)
    // would still be committed, cut short, over the old file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EIniFileException(erro);
    // QSaveFile copies the permissions as this process sees them, which for
    // root adds the owner's write bit; keep the file's own mode.
    if (existia)
        f.setPermissions(modo);
    if (f.write(conteudo) != conteudo.size() || !f.commit())
        throw EIniFileException(erro);
}

} // namespace

TIniFile::TIniFile(const QString &caminho, const QString &nome)
    : FCaminho(caminho), FNome(nome.isEmpty() ? QDir::toNativeSeparators(caminho) : nome)
{
}

QString TIniFile::caminho() const
{
    return FCaminho;
}

int TIniFile::ReadInteger(const QString &secao, const QString &chave, int padrao) const
{
    const std::optional<QString> v = leValor(FCaminho, secao, chave);
    if (!v)
        return padrao;
    return ini::inteiro(*v).value_or(padrao);
}

QString TIniFile::ReadString(const QString &secao, const QString &chave, const QString &padrao) const
{
    return leValor(FCaminho, secao, chave).value_or(padrao);
}

bool TIniFile::ReadBool(const QString &secao, const QString &chave, bool padrao) const
{
    return ReadInteger(secao, chave, padrao ? 1 : 0) != 0;
}

void TIniFile::WriteInteger(const QString &secao, const QString &chave, int valor)
{
    WriteString(secao, chave, QString::number(valor));
}

void TIniFile::WriteBool(const QString &secao, const QString &chave, bool valor)
{
    WriteString(secao, chave, valor ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteString(const QString &secao, const QString &chave, const QString &valor)
{
    const QString erro = QStringLiteral("Incapaz de gravar para %1").arg(FNome);
    const std::optional<QByteArray> atual = leArquivo(FCaminho);
    if (!atual)
        throw EIniFileException(erro);
    salva(FCaminho, ini::grava(*atual, secao, chave, valor), erro);
}

namespace ini {

std::optional<QString> valor(const QByteArray &b, const QString &secao, const QString &chave)
{
    const Busca r = procura(b, secao, chave);
    if (r.chave < 0)
        return std::nullopt;
    QString v = texto(b, r.linhas.at(r.chave).valor);
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v.left(TamanhoMaximoTexto);
}

QByteArray grava(const QByteArray &b, const QString &secao, const QString &chave, const QString &valor)
{
    const Busca r = procura(b, secao, chave);
    const QByteArray linhaNova = codifica(chave) + '=' + codifica(valor) + "\r\n";

    QByteArray novo;
    if (r.chave >= 0) {
        // Only the value changes: the key, its spacing and its place stay.
        const Linha &l = r.linhas.at(r.chave);
        novo = b.left(l.valor.inicio) + codifica(valor) + "\r\n" + b.mid(l.fim);
    } else if (r.secao >= 0) {
        const Linha &l = r.linhas.at(r.ultimaChave >= 0 ? r.ultimaChave : r.secao);
        novo = b.left(l.fim);
        if (l.fim == l.fimTexto)
            novo += "\r\n";
        novo += linhaNova + b.mid(l.fim);
    } else {
        novo = b;
        if (!novo.isEmpty() && !novo.endsWith('\n') && !novo.endsWith('\r'))
            novo += "\r\n";
        novo += '[' + codifica(secao) + "]\r\n" + linhaNova;
    }
    return novo;
}

std::optional<int> inteiro(QStringView texto)
{
    return inteiroIni(texto);
}

} // namespace ini
