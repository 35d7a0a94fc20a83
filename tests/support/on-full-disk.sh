#!/bin/sh
# Runs a command over a real small disk of its own: a 64 KB tmpfs mounted in a
# private user and mount namespace (no root needed), named to the command by
# KOLVA_FULL_DISK. The command puts its previous files there and fills it
# (tests/support/FullDisk.h). The mount goes away with the namespace.
#   on-full-disk.sh PROGRAM [ARGS...]
set -u
point="$(mktemp -d "${TMPDIR:-/tmp}/kolva-disco-cheio.XXXXXX")" || exit 1
unshare -rm sh -c '
    point="$1"; shift
    if ! mount -t tmpfs -o size=64k,mode=0700 tmpfs "$point"; then
        echo "on-full-disk.sh: não foi possível montar o tmpfs em $point" >&2
        exit 1
    fi
    KOLVA_FULL_DISK="$point" exec "$@"
' on-full-disk "$point" "$@"
status=$?
rmdir "$point"
exit $status
