#!/usr/bin/env bash
# Whole-process benchmark of quintrel-boleto: makes the inputs, runs each
# command as its own process with the output going to a file, and prints
# the titles per second and the peak memory (maximum resident set) of each.
#
#   bench/cli/quintrel-boleto.sh [--programa CAMINHO] [--titulos N] [--pdf N] [--vezes N] [--pasta DIR]
#
# --programa  the quintrel-boleto to measure (default: build/release's)
# --titulos   titles of every command (default: 200,000 for codigo-barras,
#             100,000 for the others)
# --pdf       titles of the pdf --um-por-titulo runs, on one core and on
#             every core (default 400; 0 skips them)
# --vezes     runs of each command; the shortest time and the largest peak
#             are printed, as other work on the machine only slows a run
#             (default 3)
# --pasta     where the inputs and outputs go (default: a temporary folder,
#             removed at the end)
set -euo pipefail

raiz=$(cd "$(dirname "$0")/../.." && pwd)
programa="$raiz/build/release/src/cli/quintrel-boleto"
titulos=""
pdf=400
vezes=3
pasta=""
while [ $# -gt 0 ]; do
  case "$1" in
    --programa) programa=$2; shift 2 ;;
    --titulos) titulos=$2; shift 2 ;;
    --pdf) pdf=$2; shift 2 ;;
    --vezes) vezes=$2; shift 2 ;;
    --pasta) pasta=$2; shift 2 ;;
    *) echo "uso: $0 [--programa CAMINHO] [--titulos N] [--pdf N] [--vezes N] [--pasta DIR]" >&2; exit 2 ;;
  esac
done
[ -x "$programa" ] || { echo "$0: programa não encontrado: $programa" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "$0: falta /usr/bin/time (pacote time; scripts/setup)" >&2; exit 2; }
if [ -z "$pasta" ]; then
  pasta=$(mktemp -d)
  trap 'rm -rf "$pasta"' EXIT
fi
mkdir -p "$pasta"
barras=${titulos:-200000}
demais=${titulos:-100000}

# Titles of bank 341 as one JSON array, one per line; $2 picks the short
# title (what the barcode needs) or the full one (what a remittance needs).
gerar_titulos() {
  awk -v n="$1" -v forma="$2" 'BEGIN {
    printf "[\n"
    for (i = 1; i <= n; i++) {
      dia = 1 + i % 28
      valor = sprintf("%d.%02d", 10 + i % 9000, i % 100)
      if (forma == "curto")
        printf "{\"NossoNumero\": \"%08d\", \"Carteira\": \"109\", \"DataVencimento\": \"2026-12-%02d\", \"ValorDocumento\": %s, \"Cedente\": {\"CodigoCedente\": \"12345\", \"ContaBancaria\": {\"Banco\": {\"Codigo\": \"341\"}, \"CodigoAgencia\": \"1234\", \"NumeroConta\": \"56789\"}}}", i, dia, valor
      else
        printf "{\"NossoNumero\": \"%08d\", \"SeuNumero\": \"NF-%d\", \"NumeroDocumento\": \"%d\", \"Carteira\": \"109\", \"DataDocumento\": \"2026-12-01\", \"DataVencimento\": \"2026-12-%02d\", \"ValorDocumento\": \"%s\", \"EspecieDocumento\": \"edDuplicataMercantil\", \"Cedente\": {\"Nome\": \"Industria Exemplo Ltda\", \"TipoInscricao\": \"tiPessoaJuridica\", \"NumeroCPFCGC\": \"12345678000195\", \"CodigoCedente\": \"56789\", \"ContaBancaria\": {\"Banco\": {\"Codigo\": \"341\"}, \"CodigoAgencia\": \"1234\", \"NumeroConta\": \"56789\", \"DigitoConta\": \"0\"}}, \"Sacado\": {\"Nome\": \"Sacado numero %d\", \"NumeroCPFCGC\": \"98765432100\", \"Endereco\": {\"Rua\": \"Rua Sao Joao\", \"Numero\": \"%d\", \"Bairro\": \"Centro\", \"Cidade\": \"Sao Paulo\", \"Estado\": \"SP\", \"CEP\": \"01234567\"}}}", i, i, i, dia, valor, i, i
      printf "%s\n", (i < n ? "," : "")
    }
    printf "]\n"
  }' > "$3"
}

# A CNAB 400 return of bank 341: header, $1 details (settled, with credit
# date, amounts and payer), trailer; CR LF line ends.
gerar_retorno() {
  awk -v n="$1" '
  # The text s at position p (1-based) of a record.
  function em(r, p, s) { return substr(r, 1, p - 1) s substr(r, p + length(s)) }
  BEGIN {
    brancos = sprintf("%400s", "")
    r = em(brancos, 1, "02RETORNO01COBRANCA")
    r = em(r, 47, "EMPRESA EXEMPLO"); r = em(r, 77, "341"); r = em(r, 95, "131226")
    r = em(r, 109, "00001"); r = em(r, 395, "000001")
    printf "%s\r\n", r
    fixo = em(brancos, 1, "10212345678000195123400567890")
    fixo = em(fixo, 83, "109"); fixo = em(fixo, 109, "06"); fixo = em(fixo, 174, "01")
    fixo = em(fixo, 176, "0000000000250")
    for (p = 215; p <= 280; p += 13) if (p != 254) fixo = em(fixo, p, "0000000000000")
    fixo = em(fixo, 296, "151226")
    for (i = 1; i <= n; i++) {
      r = em(fixo, 38, "NF-" i); r = em(r, 63, sprintf("%08d", i))
      r = em(r, 153, sprintf("%013d", 1000 + i % 90000)); r = em(r, 325, "SACADO " i)
      printf "%s\r\n", em(r, 395, sprintf("%06d", i + 1))
    }
    printf "%s\r\n", em(em(brancos, 1, "9"), 395, sprintf("%06d", n + 2))
  }' > "$2"
}

echo "entradas em $pasta"
gerar_titulos "$barras" curto "$pasta/titulos-barras.json"
gerar_titulos "$demais" completo "$pasta/titulos-remessa.json"
gerar_retorno "$demais" "$pasta/retorno341.ret"

# medir <nome> <títulos> <comando...>: $vezes runs, output to a file.
medir() {
  local nome=$1 quantos=$2
  shift 2
  local melhor="" pico=0 segundos kb
  for ((vez = 0; vez < vezes; vez++)); do
    # What earlier runs wrote goes to disk first, or the system would make
    # this run wait for it.
    sync
    if ! /usr/bin/time -f '%e %M' -o "$pasta/tempo" "$@" > "$pasta/saida" 2> "$pasta/erros"; then
      echo "$nome: falhou" >&2
      cat "$pasta/erros" >&2
      return 1
    fi
    read -r segundos kb < "$pasta/tempo"
    if [ -z "$melhor" ] || awk -v a="$segundos" -v b="$melhor" 'BEGIN { exit !(a < b) }'; then
      melhor=$segundos
    fi
    [ "$kb" -gt "$pico" ] && pico=$kb
  done
  tempo_medido=$melhor
  awk -v nome="$nome" -v n="$quantos" -v s="$melhor" -v kb="$pico" 'BEGIN {
    taxa = s > 0 ? n / s : 0
    printf "%-34s %9d títulos %7.2f s %10.0f títulos/s %7.1f MB pico\n", nome, n, s, taxa, kb / 1024
  }'
}

echo "programa: $programa"
echo "carga: $(uptime | sed 's/.*load average/load average/')"
medir "codigo-barras" "$barras" "$programa" codigo-barras "$pasta/titulos-barras.json"
medir "retorno (CNAB 400 do 341)" "$demais" "$programa" retorno "$pasta/retorno341.ret"
medir "relatorio --retorno" "$demais" "$programa" relatorio --retorno "$pasta/retorno341.ret"
medir "remessa (CNAB 400 do 341)" "$demais" \
  "$programa" remessa --saida "$pasta/remessa.rem" --data 2026-12-13 "$pasta/titulos-remessa.json"

if [ "$pdf" -gt 0 ]; then
  gerar_titulos "$pdf" completo "$pasta/titulos-pdf.json"
  tempos=()
  for nucleos in 0 0-$(($(nproc) - 1)); do
    rm -rf "$pasta/pdfs" && mkdir "$pasta/pdfs"
    medir "pdf --um-por-titulo (CPUs $nucleos)" "$pdf" taskset -c "$nucleos" \
      "$programa" pdf --um-por-titulo --pasta "$pasta/pdfs" "$pasta/titulos-pdf.json"
    tempos+=("$tempo_medido")
  done
  awk -v um="${tempos[0]}" -v todos="${tempos[1]}" -v n="$(nproc)" \
    'BEGIN { printf "pdf --um-por-titulo: %.2fx o ritmo de um núcleo com %d núcleos\n", um / todos, n }'
fi
