#!/usr/bin/env bash
# Time of `aerolavra-rtv nmea` over a large log, as a ratio to `cat` of the same file in the same
# run, so that the figure does not depend on how busy the machine is. The log is the real
# receiver captures of tests/data/nmea repeated up to LINHAS lines; each command runs VEZES times
# and the fastest run of each counts. Its output goes to a file, as an office user would keep it.
# Several builds of the tool (an older one against this one) are measured in the same run.
#
#   [LINHAS=1000000] [VEZES=5] bash bench/nmea_medir.sh [AEROLAVRA_RTV...]
#
# AEROLAVRA_RTV defaults to build/tools/aerolavra-rtv.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -eq 0 ]; then
    set -- "$raiz/build/tools/aerolavra-rtv"
fi
linhas="${LINHAS:-1000000}"
vezes="${VEZES:-5}"

pasta="$(mktemp -d)"
trap 'rm -rf "$pasta"' EXIT
log="$pasta/nmea.log"

# The captures end their lines in LF or CR LF; a capture without a final break gets one, so that
# its last line does not run into the next capture's first.
: > "$log"
while [ "$(wc -l < "$log")" -lt "$linhas" ]; do
    for captura in "$raiz"/tests/data/nmea/*.log; do
        cat "$captura"
        [ -z "$(tail -c 1 "$captura")" ] || echo
    done >> "$log"
done
head -n "$linhas" "$log" > "$pasta/corte" && mv "$pasta/corte" "$log"

# The fastest of VEZES runs, in seconds.
melhor() {
    local melhor="" inicio fim tempo
    for _ in $(seq "$vezes"); do
        inicio=$(date +%s%N)
        "$@" < "$log" > "$pasta/saida"
        fim=$(date +%s%N)
        tempo=$((fim - inicio))
        if [ -z "$melhor" ] || [ "$tempo" -lt "$melhor" ]; then
            melhor=$tempo
        fi
    done
    echo "$melhor"
}

ns_cat=$(melhor cat)
printf 'linhas %d (%d bytes)\ncat    %.3f s\n' "$(wc -l < "$log")" "$(wc -c < "$log")" \
    "$(awk -v c="$ns_cat" 'BEGIN { print c / 1e9 }')"
for rtv in "$@"; do
    ns_nmea=$(melhor "$rtv" nmea)
    awk -v r="$rtv" -v c="$ns_cat" -v n="$ns_nmea" 'BEGIN { printf "nmea   %.3f s  razao %.1f  %s\n", n / 1e9, n / c, r }'
done
