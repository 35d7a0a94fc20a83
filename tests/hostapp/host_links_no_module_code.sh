#!/usr/bin/env bash
# The host program reaches the module only through the module: it must define
# no symbol of the module's own namespaces, and share no defined symbol with it
# beyond what every program and library of the toolchain defines.
# usage: host_links_no_module_code.sh KOLVA_HOST LIBKOLVAEXP
set -euo pipefail
host="$1"; module="$2"
defined() { nm -C --defined-only "$1" | awk '$2 ~ /^[TDBR]$/ { $1=""; $2=""; sub(/^  /, ""); print }' | sort -u; }

module_ns='kolva::(core|framework|purchasing|exportorders|labeltransfer|host)::'
own=$(defined "$host" | grep -E "^(const )?$module_ns|[ (]$module_ns" || true)
if [ -n "$own" ]; then
  echo "kolva-host defines $(echo "$own" | wc -l) symbol(s) of the module's code, e.g.:"
  echo "$own" | head -20
  exit 1
fi

# Symbols both define: only what the linker and compiler put in every object.
shared=$(comm -12 <(defined "$host") <(nm -C --defined-only "$module" | awk '$2 ~ /^[TDBR]$/ { $1=""; $2=""; sub(/^  /, ""); print }' | sort -u) \
         | grep -vE '^(_init|_fini|_edata|_end|__bss_start|__dso_handle|__TMC_END__|_GLOBAL_OFFSET_TABLE_|_DYNAMIC|__GNU_EH_FRAME_HDR|data_start|__data_start|_IO_stdin_used)$' \
         | grep -vE '^(typeinfo|vtable|typeinfo name|guard variable) for (std|Q[A-Za-z]*|QtPrivate|__gnu_cxx)|^(std|Q[A-Za-z]*|QtPrivate|__gnu_cxx)::|^q[A-Z][A-Za-z]*<|^operator|^Q[A-Z]' || true)
if [ -n "$shared" ]; then
  echo "kolva-host and the module both define $(echo "$shared" | wc -l) symbol(s), e.g.:"
  echo "$shared" | head -20
  exit 1
fi
echo "kolva-host defines no module code"
