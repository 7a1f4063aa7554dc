# Shared start of the benchmark scripts; source it after cd to the project's root.

# require_tools SCRIPT TOOL...: stops with a message naming the first tool that is missing.
require_tools() {
  local script="$1"; shift
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$script: $tool is missing (scripts/build release; scripts/install-deps --bench)" >&2; exit 1; }
  done
}

# make_scratch: sets $work to a fresh folder in memory (/dev/shm) where it exists, removed on exit.
make_scratch() {
  work="$(mktemp -d -p "$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")")"
  trap 'rm -rf "$work"' EXIT
}
