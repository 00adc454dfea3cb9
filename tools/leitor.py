#!/usr/bin/env python3
"""Plays against the robot by keyboard as a blind player would, with Orca
reading, and checks in Orca's debug log that every moment of the table was
spoken and that no card the player may not know ever was.

Run inside a private D-Bus session (./truco.sh leitor does it):
    dbus-run-session -- python3 tools/leitor.py build/truco
Exits 0 when everything was heard, 1 on a miss, 2 when it could not run.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty

RANKS = ["ás", "dois", "três", "quatro", "cinco", "seis", "sete", "dama", "valete", "rei"]
NAIPES = ["paus", "copas", "espadas", "ouros"]
CARTAS = [f"{r} de {n}" for r in RANKS for n in NAIPES]
CARTA_RE = re.compile(r"\b(" + "|".join(RANKS) + r") de (" + "|".join(NAIPES) + r")\b")
ROBO = "Computador"
LIMITE_PARTIDA = 600  # seconds for the whole match
MAOS_COM_AUMENTO = 1  # the player raises only in the first hand, so a score passes through 11


class Falha(Exception):
    pass


class Sessao:
    def __init__(self, programa, pasta):
        self.programa = os.path.abspath(programa)
        self.pasta = pasta
        self.log = os.path.join(pasta, "orca.log")
        self.processos = []
        self.lidas = 0  # SPEECH OUTPUT lines already consumed by espera()
        self.revisoes = []  # what each flat review read
        self.jogadas_revistas = []  # the opponent's card each review had to find
        self.env = dict(os.environ)

    def inicia(self):
        home = os.path.join(self.pasta, "home")
        run = os.path.join(self.pasta, "run")
        os.makedirs(home)
        os.makedirs(run, mode=0o700)
        self.env.update(HOME=home, XDG_RUNTIME_DIR=run, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", GTK_MODULES="gail:atk-bridge",
                        NO_AT_BRIDGE="0")
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        for tentativa in range(20):
            numero = 40 + (os.getpid() + tentativa * 7) % 900
            if os.path.exists(f"/tmp/.X11-unix/X{numero}") or os.path.exists(f"/tmp/.X{numero}-lock"):
                continue
            x = self._lanca(["Xvfb", f":{numero}", "-screen", "0", "1024x768x24", "-nolisten", "tcp"])
            time.sleep(1)
            if x.poll() is None:
                self.env["DISPLAY"] = f":{numero}"
                break
        else:
            raise Falha("não foi possível abrir um Xvfb")
        self._lanca(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        time.sleep(1)
        # Orca writes its debug file through a full buffer, so its last lines
        # would wait for more: a terminal makes it write line by line.
        mestre, escravo = os.openpty()
        tty.setraw(escravo)
        threading.Thread(target=self._copia_log, args=(mestre,), daemon=True).start()
        self._lanca(["orca", "--replace", f"--debug-file={os.ttyname(escravo)}"])
        self._espera_log("ORCA: Startup complete", 90)
        time.sleep(2)
        self.jogo = self._lanca([self.programa], cwd=os.path.dirname(self.programa))
        self.janela = None
        fim = time.time() + 30
        while time.time() < fim and not self.janela:
            r = subprocess.run(["xdotool", "search", "--name", "Vortexa91"], env=self.env,
                               capture_output=True, text=True)
            ids = r.stdout.split()
            self.janela = ids[-1] if ids else None
            time.sleep(0.5)
        if not self.janela:
            raise Falha("a janela do jogo não apareceu")
        self._espera_log("Mesa de jogo", 30)
        time.sleep(2)
        self.foca()

    def _copia_log(self, mestre):
        with open(self.log, "ab") as saida:
            while True:
                try:
                    bloco = os.read(mestre, 65536)
                except OSError:
                    return
                if not bloco:
                    return
                saida.write(bloco.replace(b"\r\n", b"\n"))
                saida.flush()

    def _lanca(self, cmd, cwd=None):
        p = subprocess.Popen(cmd, env=self.env, cwd=cwd, stdout=subprocess.DEVNULL,
                             stderr=open(os.path.join(self.pasta, os.path.basename(cmd[0]) + ".err"), "ab"))
        self.processos.append(p)
        return p

    def encerra(self):
        for p in reversed(self.processos):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()

    def _espera_log(self, texto, segundos):
        fim = time.time() + segundos
        while time.time() < fim:
            if os.path.exists(self.log) and texto in open(self.log, encoding="utf-8", errors="replace").read():
                return
            time.sleep(0.3)
        raise Falha(f"o Orca não escreveu \"{texto}\" no log")

    def foca(self, titulo=None):
        # Without a window manager a dialog has the keys only when given them.
        janela = self.janela
        if titulo:
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", titulo], env=self.env,
                               capture_output=True, text=True)
            janela = (r.stdout.split() or [self.janela])[-1]
        subprocess.run(["xdotool", "windowfocus", "--sync", janela], env=self.env, capture_output=True)

    def tecla(self, *teclas):
        for t in teclas:
            subprocess.run(["xdotool", "key", t], env=self.env, capture_output=True)
            time.sleep(0.15)

    def falas(self):
        if not os.path.exists(self.log):
            return []
        linhas = open(self.log, encoding="utf-8", errors="replace").read().splitlines()
        return [l.split("SPEECH OUTPUT: ", 1)[1] for l in linhas if "SPEECH OUTPUT: " in l]

    def espera(self, padroes, segundos):
        """Waits for a new spoken line matching one of the patterns; returns (index, line)."""
        fim = time.time() + segundos
        while time.time() < fim:
            falas = self.falas()
            while self.lidas < len(falas):
                linha = falas[self.lidas]
                self.lidas += 1
                for i, p in enumerate(padroes):
                    if re.search(p, linha):
                        if os.environ.get("TRUCO_LEITOR_VERBOSO"):
                            print(f"  ouviu [{i}] {linha}", file=sys.stderr)
                        return i, linha
            time.sleep(0.1)
        return None, None


def revisao_plana(s):
    """What Orca's flat review reads of the window now, line by line."""
    inicio = len(s.falas())
    s.tecla("KP_Subtract")
    time.sleep(1)
    # Next line, more times than the board has lines: the chat boxes' text wraps into many.
    for _ in range(60):
        s.tecla("KP_Page_Up")
    time.sleep(1.5)
    s.tecla("KP_Subtract")
    time.sleep(1)
    falas = s.falas()[inicio:]
    s.lidas = len(s.falas())
    s.revisoes.append("\n".join(falas))
    return falas


def joga(s):
    """A whole match against the robot, by keyboard only."""
    # Arquivo > Jogar contra o Computador
    # F5 makes this copy the server, F2 listens; the robot joins as the client.
    s.tecla("F5")
    time.sleep(0.5)
    s.tecla("F2")
    if s.espera([r"Aguardando conexão\."], 20)[0] is None:
        raise Falha("o servidor não anunciou que aguarda a conexão")
    robo = os.path.join(os.path.dirname(s.programa), "truco-robo")
    s._lanca([robo, "--espera", "300", "127.0.0.1"])
    if s.espera([r"Conectado\."], 20)[0] is None:
        raise Falha("a conexão com o robô não foi anunciada")
    s.foca()
    time.sleep(2)

    inicio = time.time()
    mao = 0
    viu_vira = False
    while time.time() - inicio < LIMITE_PARTIDA:
        mao += 1
        s.foca()
        s.tecla("n")
        jogadas = []
        aumentou = False
        depois_da_1a = False
        while True:
            i, linha = s.espera([r"Cortar o baralho", r"pediu (Truco|Seis|Nove|Doze)",
                                 r"ganhou a mão|Mão empatada", r"Sua vez", r"1ª rodada"], 60)
            if i is None:
                raise Falha(f"a mão {mao} parou: nada foi dito por 60 s")
            if i == 4:
                depois_da_1a = True
                continue
            if i == 0:
                time.sleep(0.3)
                s.foca("^Cortar o Baralho$")
                s.tecla("Return")
                time.sleep(0.5)
                s.foca()
            elif i == 1:
                # The first hand accepts and later hands run, so every later hand is worth 1.
                time.sleep(0.3)
                s.foca("^Truco !!$")
                s.tecla("v" if mao <= MAOS_COM_AUMENTO else "c")
                time.sleep(0.5)
                s.foca()
            elif i == 3:
                time.sleep(0.3)
                if re.search(r"1ª rodada", linha):
                    depois_da_1a = True
                # Once per hand in the later tricks, after the opponent's card.
                if depois_da_1a and len(s.revisoes) < 3 and re.search(rf"{ROBO} jogou", linha):
                    s.jogadas_revistas.append(re.search(rf"{ROBO} jogou (?:o|a|uma) ([^.]*)\.", linha).group(1))
                    revisao_plana(s)
                    depois_da_1a = False
                if not viu_vira:
                    # From the board Tab goes through the own cards to the turned card.
                    s.tecla("Tab", "Tab", "Tab", "Tab")
                    viu_vira = s.espera([r"Vira: "], 5)[0] is not None
                if mao <= MAOS_COM_AUMENTO and not aumentou:
                    aumentou = True
                    s.tecla("t")
                    continue
                carta = next(c for c in "123" if c not in jogadas)
                jogadas.append(carta)
                s.tecla(carta)
            else:
                if "venceu a partida" in linha:
                    time.sleep(1)
                    s.foca()
                    s.tecla("F4")
                    s.espera([r"Desconectado\."], 10)
                    time.sleep(2)
                    return mao
                time.sleep(1)
                break
    raise Falha(f"a partida não terminou em {LIMITE_PARTIDA} s")


def confere(s):
    falas = s.falas()
    texto = "\n".join(falas)
    faltas = []
    momentos = [
        ("conexão feita", r"Conectado\."),
        ("carta do adversário", rf"{ROBO} jogou (o|a|uma) "),
        ("resultado da rodada", r"ganhou a \dª rodada|\dª rodada empatou"),
        ("a vez", r"Sua vez\."),
        ("aposta do adversário, aceite ou fuga", rf"{ROBO} (pediu (Truco|Seis|Nove|Doze)|aceitou o \w+: a mão vale \d+ pontos|correu)"),
        ("fim da mão com o placar", r"(ganhou a mão: \d+ pontos?\.|Mão empatada: ninguém pontua\.) Placar: você \d\d, "),
        ("mão de onze", r"Mão de onze"),
        ("partida vencida", r"venceu a partida"),
        ("chat recebido", rf"{ROBO}: "),
        ("conexão perdida", r"Desconectado\."),
        ("a vira pelo Tab", r"Vira: "),
        ("diálogo de corte", r"Cortar o baralho: Enter ou Espaço corta"),
    ]
    for nome, padrao in momentos:
        achado = re.search(padrao, texto)
        print(f"{'ok   ' if achado else 'FALTA'} {nome}" + (f": {achado.group(0)}" if achado else ""))
        if not achado:
            faltas.append(nome)

    # Flat review: the opponent's card of a later trick is on the board as
    # soon as it is down, with whose score is whose, and no decoration.
    if not s.revisoes:
        print("FALTA revisão plana: nenhuma feita")
        faltas.append("revisão plana")
    for revisao, carta in zip(s.revisoes, s.jogadas_revistas):
        procurada = "carta virada para baixo" if carta.startswith("carta virada") else carta
        achou = re.search(rf"Mesa, \w+ carta: {procurada}", revisao)
        placar = "Seus pontos: " in revisao and f"Pontos de {ROBO}: " in revisao
        enfeite = re.search(r"LED|Linha|Separador|Créditos", revisao)
        ok = achou and placar and not enfeite
        print(f"{'ok   ' if ok else 'FALTA'} revisão plana: {procurada} na mesa" + ("" if achou else " (não achada)")
              + ("" if placar else ", placar sem dono") + (f", decoração: {enfeite.group(0)}" if enfeite else ""))
        if not ok:
            faltas.append("revisão plana")
            print("      lido: " + " | ".join(revisao.splitlines()))

    # Incoming chat never moves Orca's focus.
    todas_linhas = open(s.log, encoding="utf-8", errors="replace").read()
    roubo = re.search(r"Changing locusOfFocus from .* to \[text \| Mensagens do adversário\]", todas_linhas)
    print(("FALTA" if roubo else "ok   ") + " o chat não toma o foco")
    if roubo:
        faltas.append("foco do chat")

    # Hands, by the spoken start of each; what the player may know of each.
    todas = open(s.log, encoding="utf-8", errors="replace").read().splitlines()
    trechos, atual = [], []
    for linha in todas:
        if "SPEECH OUTPUT: " in linha and "Nova mão. Vira:" in linha:
            trechos.append(atual)
            atual = []
        atual.append(linha)
    trechos.append(atual)

    def conhecidas(trecho):
        k = set()
        for linha in trecho:
            if "SPEECH OUTPUT: " not in linha:
                continue
            fala = linha.split("SPEECH OUTPUT: ", 1)[1]
            m = re.search(r"Nova mão\. Vira: ([^.]*)\. Suas cartas: ([^.]*)\.", fala)
            if m:
                k.add(m.group(1))
                k.update(CARTA_RE.search(c).group(0) for c in m.group(2).split(";") if CARTA_RE.search(c))
            for m in re.finditer(rf"{ROBO} jogou (?:o|a) ({CARTA_RE.pattern})", fala):
                k.add(m.group(1))
        return k

    # What the player may know grows hand by hand; a hand's own cards get
    # their names just before its start is spoken.
    vazadas = set()
    sabidas = set()
    for n, trecho in enumerate(trechos):
        sabidas |= conhecidas(trecho) | (conhecidas(trechos[n + 1]) if n + 1 < len(trechos) else set())
        for linha in trecho:
            for m in CARTA_RE.finditer(linha):
                if m.group(0) not in sabidas:
                    vazadas.add(m.group(0))
    if vazadas:
        print("FALTA nenhuma carta desconhecida: o log nomeia " + ", ".join(sorted(vazadas)))
        faltas.append("carta desconhecida")
    else:
        print(f"ok    nenhuma carta desconhecida em {len(trechos) - 1} mãos")
    return faltas


def main():
    if len(sys.argv) != 2:
        print("uso: leitor.py <programa>", file=sys.stderr)
        return 2
    for cmd in ("Xvfb", "xdotool", "orca", "/usr/libexec/at-spi-bus-launcher"):
        if not shutil.which(cmd):
            print(f"falta {cmd}", file=sys.stderr)
            return 2
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("rode dentro de dbus-run-session", file=sys.stderr)
        return 2
    pasta = tempfile.mkdtemp(prefix="truco-leitor-")
    s = Sessao(sys.argv[1], pasta)
    try:
        s.inicia()
        maos = joga(s)
        print(f"Partida jogada pelo teclado em {maos} mãos; log do Orca: {s.log}")
    except Falha as e:
        print(f"FALHA: {e}; log do Orca: {s.log}")
        s.encerra()
        confere(s)
        return 1
    finally:
        s.encerra()
    return 1 if confere(s) else 0


if __name__ == "__main__":
    sys.exit(main())
