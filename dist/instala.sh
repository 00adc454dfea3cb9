#!/usr/bin/env bash
# The user install into ~/.local and its removal (./truco.sh calls this).
#   dist/instala.sh instalar BUILD_FOLDER
#   dist/instala.sh desinstalar [--preferencias]
# The install list, lib/truco/instalacao.txt, has one line per thing written,
# its kind, a check and its path, separated by tabs:
#   arquivo  SHA-256  path   a file
#   link     target   path   a symbolic link
#   pasta    -        path   a folder the install created
# Nothing is replaced that the install did not write, and nothing is removed
# that has changed since, lies outside the prefix or is reached through a link.
set -euo pipefail

case "$HOME" in
  *$'\n'* | *$'\t'*) echo "HOME com tabulação ou quebra de linha / HOME holds a tab or line break: não instalo / not installing" >&2; exit 1 ;;
esac
PREFIXO=$(realpath -m -s -- "$HOME/.local")
PASTA_JOGO="$PREFIXO/lib/truco"
LISTA="$PASTA_JOGO/instalacao.txt"
TAB=$'\t'

# The folders between the prefix (included) and a path inside it.
pastas_ate() {
  local p
  p=$(dirname -- "$1")
  while :; do
    printf '%s\n' "$p"
    [ "$p" = "$PREFIXO" ] && return
    p=$(dirname -- "$p")
  done
}

# A path of the list counts only when it is written normalised, lies inside
# the prefix and no folder on the way there is a link.
dentro() {
  local p="$1" pai
  [ "$p" = "$PREFIXO" ] && return 0
  case "$p" in "$PREFIXO"/*) ;; *) return 1 ;; esac
  [ "$(realpath -m -s -- "$p")" = "$p" ] || return 1
  pai=$(dirname -- "${p#"$PREFIXO"}")
  [ "$pai" = / ] && pai=
  [ "$(realpath -m -- "$(dirname -- "$p")")" = "$(realpath -m -- "$PREFIXO")$pai" ]
}

soma() {
  sha256sum <"$1" | cut -d' ' -f1
}

# Reads the list into TIPOS / CHECAGENS / CAMINHOS. A line without tabs comes
# from an older install (the bare path of a file).
declare -a TIPOS=() CHECAGENS=() CAMINHOS=()
le_lista() {
  [ -f "$LISTA" ] || return 0
  local linha tipo checagem caminho
  # The last line may have no line break.
  while IFS= read -r linha || [ -n "$linha" ]; do
    case "$linha" in
      *"$TAB"*"$TAB"*) IFS="$TAB" read -r tipo checagem caminho <<<"$linha" ;;
      *) tipo=antigo checagem=- caminho="$linha" ;;
    esac
    if ! dentro "$caminho"; then
      echo "Linha ignorada (fora de $PREFIXO) / Line ignored (outside $PREFIXO): $caminho" >&2
      continue
    fi
    TIPOS+=("$tipo") CHECAGENS+=("$checagem") CAMINHOS+=("$caminho")
  done <"$LISTA"
}

# Removes one entry of the list if it is still what the install wrote.
remove() {
  local tipo="$1" checagem="$2" caminho="$3"
  [ -e "$caminho" ] || [ -L "$caminho" ] || return 0
  case "$tipo" in
    arquivo) [ -f "$caminho" ] && [ ! -L "$caminho" ] && [ "$(soma "$caminho")" = "$checagem" ] ;;
    link) [ -L "$caminho" ] && [ "$(readlink -- "$caminho")" = "$checagem" ] ;;
    antigo) { [ -f "$caminho" ] || [ -L "$caminho" ]; } ;;
    *) false ;;
  esac && { rm -f -- "$caminho"; return 0; }
  echo "Mantido, mudou depois da instalação / Kept, changed since the install: $caminho" >&2
}

remove_pastas() {
  local p
  printf '%s\n' "$@" | sort -r -u | while IFS= read -r p; do
    [ -n "$p" ] && rmdir -- "$p" 2>/dev/null || true
  done
}

instalar() {
  local compilacao="$1"
  PALCO=$(mktemp -d)
  trap 'rm -rf -- "$PALCO"' EXIT
  DESTDIR="$PALCO" cmake --install "$compilacao" --prefix "$PREFIXO" --strip >/dev/null
  local raiz="$PALCO$PREFIXO"
  local -a novos=()
  local f
  while IFS= read -r -d '' f; do
    novos+=("${f#"$raiz"/}")
  done < <(find "$raiz" \( -type f -o -type l \) -print0 | sort -z)

  le_lista
  local -A nosso=() pasta_nossa=()
  local i
  for i in "${!CAMINHOS[@]}"; do
    if [ "${TIPOS[$i]}" = pasta ]; then pasta_nossa["${CAMINHOS[$i]}"]=1; else nosso["${CAMINHOS[$i]}"]=1; fi
  done

  # Everything is checked before anything is written.
  local -A criar=() novo=()
  local -a conflitos=()
  local rel destino p
  for rel in "${novos[@]}"; do
    destino="$PREFIXO/$rel"
    novo["$destino"]=1
    if { [ -e "$destino" ] || [ -L "$destino" ]; } && [ -z "${nosso[$destino]:-}" ]; then
      conflitos+=("$destino")
    fi
    while IFS= read -r p; do
      if { [ "$p" != "$PREFIXO" ] && [ -L "$p" ]; } || { [ -e "$p" ] && [ ! -d "$p" ]; }; then
        conflitos+=("$p")
      elif [ ! -e "$p" ]; then
        criar["$p"]=1
      fi
    done < <(pastas_ate "$destino")
  done
  if [ ${#conflitos[@]} -gt 0 ]; then
    {
      echo "Nada foi instalado: estes caminhos já existem e não foram postos ali por ./truco.sh instalar"
      echo "(ou são links). Mova-os ou apague-os e rode ./truco.sh instalar de novo."
      echo "Nothing was installed: these paths already exist and were not put there by ./truco.sh instalar"
      echo "(or they are links). Move them away or delete them, then run ./truco.sh instalar again."
      printf '  %s\n' "${conflitos[@]}" | sort -u
    } >&2
    exit 1
  fi

  local -a linhas=()
  for rel in "${novos[@]}"; do
    destino="$PREFIXO/$rel"
    mkdir -p -- "$(dirname -- "$destino")"
    cp -P --preserve=mode --remove-destination -- "$raiz/$rel" "$destino"
    if [ -L "$destino" ]; then
      linhas+=("link$TAB$(readlink -- "$destino")$TAB$destino")
    else
      linhas+=("arquivo$TAB$(soma "$destino")$TAB$destino")
    fi
  done
  # What an earlier install wrote and this one no longer does goes away.
  for i in "${!CAMINHOS[@]}"; do
    if [ "${TIPOS[$i]}" != pasta ] && [ -z "${novo[${CAMINHOS[$i]}]:-}" ]; then
      remove "${TIPOS[$i]}" "${CHECAGENS[$i]}" "${CAMINHOS[$i]}"
    fi
  done
  for p in "${!pasta_nossa[@]}" "${!criar[@]}"; do
    linhas+=("pasta$TAB-$TAB$p")
  done
  printf '%s\n' "${linhas[@]}" >"$LISTA.novo"
  mv -f -- "$LISTA.novo" "$LISTA"
}

desinstalar() {
  local ini="$PASTA_JOGO/Truco.ini"
  if [ ! -f "$LISTA" ] && { [ "${1:-}" != --preferencias ] || [ ! -f "$ini" ]; }; then
    echo "O jogo não está instalado em $PREFIXO / The game is not installed in $PREFIXO" >&2
    exit 1
  fi
  le_lista
  local -a pastas=()
  local i antigo=
  for i in "${!CAMINHOS[@]}"; do
    case "${TIPOS[$i]}" in
      pasta) pastas+=("${CAMINHOS[$i]}") ;;
      *) [ "${TIPOS[$i]}" = antigo ] && antigo=1
         remove "${TIPOS[$i]}" "${CHECAGENS[$i]}" "${CAMINHOS[$i]}" ;;
    esac
  done
  rm -f -- "$LISTA"
  [ "${1:-}" = --preferencias ] && rm -f -- "$ini"
  # An older install did not list its folders: its own ones only.
  [ -n "$antigo" ] && pastas+=("$PASTA_JOGO/Cartas" "$PASTA_JOGO/Musicas" "$PASTA_JOGO")
  remove_pastas "${pastas[@]}"
  # Kept settings keep the game's folder: the folders still there stay
  # listed, for a later --preferencias.
  if [ -d "$PASTA_JOGO" ]; then
    local p
    for p in "${pastas[@]}"; do
      [ -d "$p" ] && printf 'pasta\t-\t%s\n' "$p"
    done >"$LISTA"
  fi
  [ -f "$ini" ] && echo "Ficaram as preferências / Settings kept: $ini"
  echo "Desinstalado / Uninstalled."
}

case "${1:-}" in
  instalar) [ $# -eq 2 ] || exit 2; instalar "$2" ;;
  desinstalar) desinstalar "${2:-}" ;;
  *) echo "uso: $0 instalar PASTA_DE_COMPILACAO | desinstalar [--preferencias]" >&2; exit 2 ;;
esac
