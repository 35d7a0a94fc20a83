#!/usr/bin/env bash
# Sets up a plant office's database server on this machine (Debian), once:
# installs PostgreSQL when missing, makes the login role and the database,
# and creates the system's schemas and functions in it (and the demo data with
# --demo) through kolva-host init.
#
#   sudo scripts/setup-server.sh [--demo] [--role kolva] [--database kolva] [--host HOST_OR_SOCKET_DIR]
#
# The role's password is asked for (or taken from KOLVA_DB_PASSWORD); it is
# never written on a command line. --host names another server than the local
# one (its superuser is reached as the "postgres" user, or PGUSER).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
role=kolva database=kolva demo=() host=""
while [ $# -gt 0 ]; do
  case "$1" in
    --demo) demo=(--demo) ;;
    --role) role="$2"; shift ;;
    --database) database="$2"; shift ;;
    --host) host="$2"; shift ;;
    *) echo "setup-server: opção desconhecida: $1" >&2; exit 2 ;;
  esac
  shift
done
if ! [[ "$role" =~ ^[a-z_][a-z0-9_]*$ && "$database" =~ ^[a-z_][a-z0-9_]*$ ]]; then
  echo "setup-server: o papel e o banco usam letras minúsculas, algarismos e _" >&2
  exit 2
fi

if [ -z "$host" ] && ! command -v pg_ctlcluster >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq postgresql
fi

password="${KOLVA_DB_PASSWORD:-}"
if [ -z "$password" ]; then
  read -r -s -p "Senha do papel $role: " password; echo
  read -r -s -p "Repita a senha: " again; echo
  [ "$password" = "$again" ] || { echo "setup-server: as senhas não conferem" >&2; exit 1; }
fi
[ -n "$password" ] || { echo "setup-server: a senha não pode ser vazia" >&2; exit 1; }

admin() {
  local args=(-v ON_ERROR_STOP=1 -qtA -d postgres)
  [ -n "$host" ] && args+=(-h "$host")
  if [ "$(id -u)" -eq 0 ] && [ -z "${PGUSER:-}" ]; then runuser -u postgres -- psql "${args[@]}" "$@"
  else psql "${args[@]}" "$@"; fi
}

# The password goes to the server through psql's variables, on its input.
if [ "$(admin -c "SELECT 1 FROM pg_roles WHERE rolname = '$role'")" != "1" ]; then
  printf '%s\n' "CREATE ROLE $role LOGIN PASSWORD :'senha';" | admin -v senha="$password" -f -
fi
if [ "$(admin -c "SELECT 1 FROM pg_database WHERE datname = '$database'")" != "1" ]; then
  admin -c "CREATE DATABASE $database OWNER $role"
fi

host_kolva="${host:-localhost}"
if [[ "$host_kolva" == /* ]]; then uri="postgresql://$role@/$database?host=$host_kolva"
else uri="postgresql://$role@$host_kolva/$database"; fi
kolva_host="$top/build/bin/kolva-host"
[ -x "$kolva_host" ] || kolva_host="$(command -v kolva-host)"
KOLVA_DB_PASSWORD="$password" "$kolva_host" --batch --db "$uri" init "${demo[@]}"
echo "Estações de trabalho: kolva-host --db $uri (senha em KOLVA_DB_PASSWORD ou ~/.pgpass)"
