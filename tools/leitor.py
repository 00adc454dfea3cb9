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
import select
import shutil
import socket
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
        self.aceitou = False  # the player accepted a raise of the robot
        self.encobrir_ouvido = None  # the face-down switch was said when pressed (None: never pressed)
        self.processos_restantes = []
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
        self._inicia_x()
        self._inicia_fala()
        self._lanca(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self._espera(self._barramento_a11y, 30, "o barramento de acessibilidade não respondeu")
        # Orca's full debug level asks the program about every object it logs,
        # which on a busy machine is what makes it stop answering: the lines
        # checked here are all of the info level. No braille display either:
        # Orca would try to reach one at every event.
        orca_dados = os.path.join(self.env["XDG_DATA_HOME"], "orca")
        os.makedirs(orca_dados)
        with open(os.path.join(orca_dados, "orca-customizations.py"), "w") as f:
            f.write("import orca.debug\norca.debug.debugLevel = orca.debug.LEVEL_INFO\n"
                    "import orca.settings\norca.settings.enableBraille = False\n")
        # Orca writes its debug file through a full buffer, so its last lines
        # would wait for more: a terminal makes it write line by line.
        mestre, escravo = os.openpty()
        tty.setraw(escravo)
        threading.Thread(target=self._copia_log, args=(mestre,), daemon=True).start()
        self.orca = self._lanca(["orca", "--replace", f"--debug-file={os.ttyname(escravo)}"])
        self._espera_log("ORCA: Startup complete", 90)
        self.jogo = self._lanca([self.programa], cwd=os.path.dirname(self.programa))
        self.janela = None

        def achou_janela():
            r = subprocess.run(["xdotool", "search", "--name", "Vortexa91"], env=self.env,
                               capture_output=True, text=True)
            ids = r.stdout.split()
            self.janela = ids[-1] if ids else None
            return self.janela
        self._espera(achou_janela, 60, "a janela do jogo não apareceu")
        self._espera_log("Mesa de jogo", 60)
        self.foca()

    def _inicia_x(self):
        # Xvfb picks a free display and writes its number once it listens.
        leitura, escrita = os.pipe()
        x = self._lanca(["Xvfb", "-displayfd", str(escrita), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                        pass_fds=(escrita,))
        os.close(escrita)
        lido = b""
        fim = time.time() + 60
        while not lido.endswith(b"\n") and time.time() < fim and x.poll() is None:
            pronto, _, _ = select.select([leitura], [], [], 0.5)
            if pronto:
                bloco = os.read(leitura, 64)
                if not bloco:
                    break
                lido += bloco
        os.close(leitura)
        if not lido.strip().isdigit():
            raise Falha("não foi possível abrir um Xvfb")
        self.env["DISPLAY"] = ":" + lido.decode().strip()

    def _inicia_fala(self):
        """A speech-dispatcher of this session alone, whose voice goes nowhere:
        with no sound device the default output can hang after an utterance,
        and Orca, waiting on it, stops answering the program's key events."""
        conf = os.path.join(self.pasta, "speechd")
        os.makedirs(os.path.join(conf, "modules"))
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write('LogLevel 3\nAudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                    'AddModule "nulo" "sd_generic" "nulo.conf"\nDefaultModule nulo\nDefaultLanguage "pt"\n')
        # Each utterance "ends" at once: no synthesis, no sound device.
        with open(os.path.join(conf, "modules", "nulo.conf"), "w") as f:
            f.write('GenericExecuteSynth "true"\nAddVoice "pt" "MALE1" "pt"\n')
        self.soquete_fala = os.path.join(self.env["XDG_RUNTIME_DIR"], "speechd.sock")
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + self.soquete_fala
        registro = os.path.join(self.pasta, "speechd-log")
        os.makedirs(registro)
        self.fala = self._lanca(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", conf,
                                 "--communication-method", "unix_socket", "--socket-path", self.soquete_fala,
                                 "--pid-file", os.path.join(self.pasta, "speechd.pid"), "--log-dir", registro])

        def atende():
            if self.fala.poll() is not None:
                raise Falha("o speech-dispatcher terminou ao começar (veja speech-dispatcher.err)")
            with socket.socket(socket.AF_UNIX) as c:
                try:
                    c.connect(self.soquete_fala)
                    return True
                except OSError:
                    return False
        self._espera(atende, 30, "o speech-dispatcher não abriu o seu soquete")

    def _barramento_a11y(self):
        r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                            "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, text=True)
        return r.returncode == 0

    def _espera(self, condicao, segundos, falha):
        fim = time.time() + segundos
        while time.time() < fim:
            if condicao():
                return
            time.sleep(0.1)
        raise Falha(falha)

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

    def _lanca(self, cmd, cwd=None, pass_fds=()):
        p = subprocess.Popen(cmd, env=self.env, cwd=cwd, stdout=subprocess.DEVNULL, pass_fds=pass_fds,
                             stderr=open(os.path.join(self.pasta, os.path.basename(cmd[0]) + ".err"), "ab"))
        self.processos.append(p)
        return p

    def _da_sessao(self):
        """PIDs of the processes this session started that outlived their
        parent: those whose environment carries its private run folder."""
        marca = ("XDG_RUNTIME_DIR=" + self.env.get("XDG_RUNTIME_DIR", "\0")).encode() + b"\0"
        proprios = {p.pid for p in self.processos}
        achados = []
        for nome in os.listdir("/proc"):
            if not nome.isdigit() or int(nome) in proprios or int(nome) == os.getpid():
                continue
            try:
                with open(f"/proc/{nome}/environ", "rb") as f:
                    if marca in f.read() + b"\0":
                        with open(f"/proc/{nome}/cmdline", "rb") as c:
                            achados.append((int(nome), c.read().split(b"\0")[0].decode(errors="replace")))
            except OSError:
                continue
        return achados

    def _termina(self, pid, espera=5):
        try:
            os.kill(pid, 15)
        except ProcessLookupError:
            return
        fim = time.time() + espera
        while time.time() < fim:
            if not os.path.exists(f"/proc/{pid}") or open(f"/proc/{pid}/stat").read().split()[2] == "Z":
                return
            time.sleep(0.05)
        try:
            os.kill(pid, 9)
        except ProcessLookupError:
            pass

    def encerra(self):
        """Ends exactly what this session started, and says if anything of it
        was still there afterwards (a speech-dispatcher Orca spawned itself)."""
        for p in reversed(self.processos):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        self.processos_restantes = []
        # A child on its way out (the speech module after its server) gets a moment.
        fim = time.time() + 3
        while self._da_sessao() and time.time() < fim:
            time.sleep(0.1)
        for pid, cmd in self._da_sessao():
            self.processos_restantes.append(cmd)
            self._termina(pid)
        if self.processos_restantes:
            print("AVISO processos da sessão que sobraram, encerrados: " + ", ".join(self.processos_restantes))

    def ultimas_falas(self, n=6):
        return self.falas()[-n:]

    def _espera_log(self, texto, segundos):
        fim = time.time() + segundos
        while time.time() < fim:
            if os.path.exists(self.log) and texto in open(self.log, encoding="utf-8", errors="replace").read():
                return
            if self.orca.poll() is not None:
                raise Falha("o Orca terminou (veja orca.err)")
            time.sleep(0.3)
        raise Falha(f"o Orca não escreveu \"{texto}\" no log")

    def _visivel(self, titulo):
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", titulo], env=self.env,
                           capture_output=True, text=True)
        ids = r.stdout.split()
        return ids[-1] if ids else None

    def foca(self, titulo=None):
        # Without a window manager a dialog has the keys only when given them;
        # a busy machine maps it a while after it was spoken.
        janela = self.janela
        if titulo:
            fim = time.time() + 20
            while not (janela := self._visivel(titulo)) and time.time() < fim:
                time.sleep(0.1)
            if not janela:
                raise Falha(f"a janela \"{titulo}\" não apareceu")
        subprocess.run(["xdotool", "windowfocus", "--sync", janela], env=self.env, capture_output=True)
        return janela

    def responde(self, titulo, tecla):
        """Gives the dialog its key, again if it was lost: a busy Orca can
        drop the program's key event. Orca's echo of the key, or the dialog
        gone, says it arrived."""
        for _ in range(3):
            self.foca(titulo)
            antes = len(self.falas())
            self.tecla(tecla)
            fim = time.time() + 30
            while time.time() < fim:
                if len(self.falas()) > antes or not self._visivel(titulo):
                    self.foca()
                    return
                time.sleep(0.1)
        raise Falha(f"a janela \"{titulo}\" não recebeu a tecla {tecla}")

    def tecla(self, *teclas):
        for t in teclas:
            subprocess.run(["xdotool", "key", t], env=self.env, capture_output=True)
            time.sleep(0.15)

    def falas(self):
        if not os.path.exists(self.log):
            return []
        linhas = open(self.log, encoding="utf-8", errors="replace").read().splitlines()
        return [l.split("SPEECH OUTPUT: ", 1)[1] for l in linhas if "SPEECH OUTPUT: " in l]

    def quieto(self, calmo, segundos):
        """Waits until nothing new has been spoken for `calmo` seconds."""
        fim = time.time() + segundos
        n, desde = len(self.falas()), time.time()
        while time.time() < fim:
            time.sleep(0.1)
            agora = len(self.falas())
            if agora != n:
                n, desde = agora, time.time()
            elif time.time() - desde >= calmo:
                return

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
    if s.espera([r"Entering flat review\."], 20)[0] is None:
        raise Falha("o Orca não entrou na revisão plana")
    # Next line, more times than the board has lines: the chat boxes' text wraps into many.
    for _ in range(60):
        s.tecla("KP_Page_Up")
    s.quieto(1.5, 30)
    s.tecla("KP_Subtract")
    if s.espera([r"Leaving flat review\."], 20)[0] is None:
        raise Falha("o Orca não saiu da revisão plana")
    falas = s.falas()[inicio:]
    s.lidas = len(s.falas())
    s.revisoes.append("\n".join(falas))
    return falas


def joga(s):
    """A whole match against the robot, by keyboard only."""
    # Arquivo > Jogar contra o Computador
    # F5 makes this copy the server, F2 listens; the robot joins as the client.
    s.tecla("F5", "F2")
    # A key Orca did not answer reaches the program only when the bus gives
    # up waiting (25 s): the bounds here are above that.
    if s.espera([r"Aguardando conexão\."], 60)[0] is None:
        raise Falha("o servidor não anunciou que aguarda a conexão")
    robo = os.path.join(os.path.dirname(s.programa), "truco-robo")
    s._lanca([robo, "--espera", "300", "127.0.0.1"])
    if s.espera([r"Conectado\."], 60)[0] is None:
        raise Falha("a conexão com o robô não foi anunciada")
    s.foca()

    inicio = time.time()
    mao = 0
    viu_vira = False
    encobriu = False
    while time.time() - inicio < LIMITE_PARTIDA:
        mao += 1
        s.foca()
        s.tecla("n")
        jogadas = []
        aumentou = False
        depois_da_1a = False
        comecou = False
        silencio = 0
        while True:
            i, linha = s.espera([r"Cortar o baralho", r"pediu (Truco|Seis|Nove|Doze)",
                                 r"ganhou a mão|Mão empatada", r"Sua vez", r"1ª rodada",
                                 r"corta o baralho|Nova mão"], 20)
            if i is None:
                silencio += 20
                # "n" reached the board before Novo Jogo was live again: once more.
                if not comecou and silencio < 40:
                    s.foca()
                    s.tecla("n")
                    continue
                if silencio < 60:
                    continue
                raise Falha(f"a mão {mao} parou: nada foi dito por 60 s")
            silencio = 0
            comecou = True
            if i == 5:
                continue
            if i == 4:
                depois_da_1a = True
                continue
            if i == 0:
                s.responde("^Cortar o Baralho$", "Return")
            elif i == 1:
                # The first hand accepts and later hands run, so every later hand is worth 1.
                resposta = "v" if mao <= MAOS_COM_AUMENTO else "c"
                s.responde("^Truco !!$", resposta)
                s.aceitou |= resposta == "v"
            elif i == 3:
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
                    viu_vira = s.espera([r"Vira: "], 10)[0] is not None
                    s.foca()
                if mao <= MAOS_COM_AUMENTO and not aumentou:
                    aumentou = True
                    s.tecla("t")
                    continue
                # Once in the match, a later trick's card goes face down.
                if mao > MAOS_COM_AUMENTO and re.search(r"\dª rodada", linha) and not encobriu:
                    encobriu = True
                    s.tecla("e")
                    s.encobrir_ouvido = s.espera([r"Encobrir ligado"], 15)[0] is not None
                carta = next(c for c in "123" if c not in jogadas)
                jogadas.append(carta)
                s.tecla(carta)
            else:
                if "venceu a partida" in linha:
                    s.foca()
                    s.tecla("F4")
                    s.espera([r"Desconectado\."], 20)
                    return mao
                # The next hand's dealer and cutter follow the score, in the same breath.
                if "Próxima mão: " not in linha:
                    s.espera([r"Próxima mão: "], 10)
                break
    raise Falha(f"a partida não terminou em {LIMITE_PARTIDA} s")


def confere(s):
    if not os.path.exists(s.log):
        open(s.log, "w").close()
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
        ("corte do adversário", rf"{ROBO} corta o baralho\."),
        ("quem dá e quem corta a próxima", rf"Próxima mão: você dá as cartas e (corta|{ROBO} corta)\."),
    ]
    if s.aceitou:
        momentos.append(("o próprio aceite com a aposta", r"Você aceitou o (Truco|Seis|Nove|Doze): a mão vale \d+ pontos\."))
    if s.encobrir_ouvido is not None:
        momentos.append(("encobrir ligado", r"Encobrir ligado: a próxima carta vai virada para baixo\."))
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
    # Orca drops showing events in a flood: the notifications would be lost.
    log = open(s.log, encoding="utf-8", errors="replace").read()
    depois = log[log.find("notification Conectado."):] if "notification Conectado." in log else ""
    podas = re.findall(r"EVENT MANAGER: (\d+) events pruned", depois)
    print(("FALTA" if podas else "ok   ") + f" nenhuma enchente de eventos durante a partida"
          + (f": {len(podas)} ({', '.join(podas)} eventos descartados)" if podas else ""))
    if podas:
        faltas.append("enchente de eventos")
    if s.processos_restantes:
        print("FALTA nada da sessão sobra: " + ", ".join(s.processos_restantes))
        faltas.append("processos restantes")
    else:
        print("ok    nada da sessão sobra (speech-dispatcher incluído)")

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
    for cmd in ("Xvfb", "xdotool", "orca", "speech-dispatcher", "dbus-send", "/usr/libexec/at-spi-bus-launcher"):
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
        print("Últimas falas: " + (" | ".join(s.ultimas_falas()) or "nenhuma"))
        s.encerra()
        confere(s)
        return 1
    finally:
        s.encerra()
    return 1 if confere(s) else 0


if __name__ == "__main__":
    sys.exit(main())
