#!/usr/bin/env bash
# scripts/build-qoci checks its inputs before building anything: an Instant
# Client folder without its library or SDK is refused with the reason, and
# --verificar says what would be built and where it would go. (No Oracle
# software exists here, so nothing is built.)
#   test_build_qoci.sh <source folder>
set -euo pipefail
script=$1/scripts/build-qoci
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect() { # expected-status expected-text command...
  local want=$1 text=$2
  shift 2
  local status=0 out
  out=$("$@" 2>&1) || status=$?
  [ "$status" = "$want" ] || { echo "status $status (esperado $want): $out"; exit 1; }
  grep -qF -- "$text" <<<"$out" || { echo "sem \"$text\" em: $out"; exit 1; }
}

expect 2 "uso: scripts/build-qoci" "$script"
expect 1 "pasta do Instant Client não encontrada" "$script" "$work/nada" --verificar
mkdir -p "$work/instantclient/sdk/include"
expect 1 "libclntsh.so não está em" "$script" "$work/instantclient" --verificar
touch "$work/instantclient/libclntsh.so.21.1"
expect 1 "falta o pacote SDK" "$script" "$work/instantclient" --verificar
touch "$work/instantclient/sdk/include/oci.h"
plugins=$(qtpaths6 --qt-query QT_INSTALL_PLUGINS)
expect 0 "Plugin:         $plugins/sqldrivers/libqsqloci.so" "$script" "$work/instantclient" --verificar
expect 1 "QT_SOURCE não é um código-fonte do qtbase" env QT_SOURCE="$work" "$script" "$work/instantclient" --verificar
test ! -e "$plugins/sqldrivers/libqsqloci.so"
echo ok
