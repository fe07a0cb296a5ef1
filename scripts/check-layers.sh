#!/usr/bin/env bash
# Checks that the project's includes point only downwards through the layers:
#   platform     includes platform only
#   hospitaldb   includes hospitaldb and platform
#   core         includes core and platform
#   a subsystem  includes itself, core and platform, and of another
#                subsystem only its public headers: never a screen (frm*.h,
#                opened by name through the screen host) nor a private
#                header (*_p.h)
#   app          includes everything but the tests and benchmarks
# Prints each include that breaks a rule, with its file and line, and fails.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

subsystems=(patients charging nursing backlog cancellation results masterfiles formats histopath)
layers=(app core platform hospitaldb tests bench "${subsystems[@]}")

is_subsystem() {
  local s
  for s in "${subsystems[@]}"; do [ "$1" = "$s" ] && return 0; done
  return 1
}
is_layer() {
  local l
  for l in "${layers[@]}"; do [ "$1" = "$l" ] && return 0; done
  return 1
}

# Why from may not include path (empty when it may).
refusal() {
  local from=$1 path=$2 to=${2%%/*} name=${2##*/}
  case $from in
    platform) [ "$to" = platform ] || echo "platform includes only platform" ;;
    hospitaldb) [[ $to = hospitaldb || $to = platform ]] || echo "hospitaldb includes only hospitaldb and platform" ;;
    core) [[ $to = core || $to = platform ]] || echo "core includes only core and platform" ;;
    app) [[ $to != tests && $to != bench ]] || echo "the application includes no test or benchmark" ;;
    *)
      if [[ $to = "$from" || $to = core || $to = platform ]]; then
        return
      elif is_subsystem "$to"; then
        if [[ $name = frm* ]]; then
          echo "another subsystem's screen is opened by name through the screen host, not included"
        elif [[ $name = *_p.h ]]; then
          echo "another subsystem's private header"
        fi
      else
        echo "a subsystem includes only itself, core, platform and other subsystems' public headers"
      fi
      ;;
  esac
}

sources=()
for dir in platform hospitaldb core app "${subsystems[@]}"; do
  [ -d "$dir" ] && sources+=("$dir")
done

failures=0
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  [[ $text =~ include[[:space:]]*[\"\<]([^\">]+) ]] || continue
  path=${BASH_REMATCH[1]}
  is_layer "${path%%/*}" || continue
  why=$(refusal "${file%%/*}" "$path")
  if [ -n "$why" ]; then
    echo "$file:$line: includes \"$path\": $why"
    failures=$((failures + 1))
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' --include='*.h' --include='*.cpp' "${sources[@]}")

if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) point upwards or sideways through the layers." >&2
  exit 1
fi
echo "Every include points downwards through the layers."
