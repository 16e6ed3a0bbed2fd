#!/usr/bin/env bash
# The example StatefulSet gives its pods the partitions 0/N ... (N-1)/N of
# quintrel-monitor, with N its replica count: each pod's own --particao,
# worked out by the manifest's shell line from the pod's name, is accepted
# by the program and every partition is served once.
#   test_kubernetes.sh <manifest> <quintrel-monitor>
set -euo pipefail
manifest=$1
monitor=$2
replicas=$(sed -n 's/^  replicas: \([0-9]*\)$/\1/p' "$manifest")
particoes=$(sed -n '/name: PARTICOES/{n;s/.*value: "\([0-9]*\)".*/\1/p}' "$manifest")
linha=$(sed -n 's/^ *- exec \(.*\)$/\1/p' "$manifest")
[ -n "$replicas" ] && [ "$replicas" = "$particoes" ] || { echo "réplicas $replicas, partições $particoes"; exit 1; }
vistas=""
for ((i = 0; i < replicas; i++)); do
  # The container's line, with the program replaced by a printer of its --particao.
  particao=$(POD_NAME="quintrel-monitor-$i" PARTICOES=$particoes QUINTREL_BANCO=B QUINTREL_EMPRESA=1 \
             QUINTREL_USUARIO=U sh -c "set -- ${linha#/usr/bin/quintrel-monitor }; \
               while [ \$# -gt 0 ]; do [ \"\$1\" = --particao ] && echo \"\$2\"; shift; done")
  [ "$particao" = "$i/$replicas" ] || { echo "pod $i: --particao $particao"; exit 1; }
  # The program takes it (a usage error would exit 2 before any login).
  status=0
  QUINTREL_ERP_PASSWORD=x QUINTREL_ERP_CONFIG=/nonexistent timeout 20 \
    "$monitor" --banco NENHUM --empresa 1 --usuario U --particao "$particao" >/dev/null 2>&1 || status=$?
  [ "$status" -ne 2 ] || { echo "quintrel-monitor recusou --particao $particao"; exit 1; }
  vistas="$vistas $particao"
done
echo "partições:$vistas"
