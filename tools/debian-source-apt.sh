# Sourced by the scripts that build Windows libraries from Debian's source packages.
#
#   begin_locked_build <cache-folder>
#
# One build at a time per cache folder: waits for the folder's lock, then ends the script
# (status 0) when the build that held it left what the caller's is_built wants; otherwise
# makes a fresh work folder ($work, removed when the script ends) and an empty log ($log)
# that run writes into. run <command...> fails the script through the caller's die, with the
# log's tail.
#
#   private_source_apt <folder>
#
# Debian has no deb-src entry by default, so apt runs on a private sources file, made from
# the machine's own archive entries, with private lists and cache in <folder>; the system's
# apt setup is untouched. Sets the array apt_opts, to pass to apt-get and apt-cache, and
# returns non-zero with a message on standard error when the machine names no archive.
private_source_apt() {
  local dir=$1 sources
  mkdir -p "$dir/lists/partial" "$dir/cache" "$dir/sources.list.d"
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    # Same archives, suites and keys as the machine's own entries, as source entries.
    awk '
      function flush() { if (have) printf "Types: deb-src\n%s\n", body; body = ""; have = 0 }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[^ \t]/ { key = $1; sub(/:$/, "", key) }
      key == "URIs" || key == "Suites" || key == "Components" || key == "Signed-By" || key == "Enabled" {
        body = body $0 "\n"; have = 1
      }
      END { flush() }
    ' /etc/apt/sources.list.d/debian.sources >"$dir/sources.sources"
    sources=$dir/sources.sources
  elif [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$dir/sources.list"
    sources=$dir/sources.list
  else
    echo "no Debian archive entry found in /etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list" >&2
    return 1
  fi
  if [[ ! -s $sources ]]; then
    echo "no archive entries to derive source entries from" >&2
    return 1
  fi

  apt_opts=(
    -o "Dir::Etc::SourceList=$sources" -o "Dir::Etc::SourceParts=$dir/sources.list.d"
    -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache"
  )
  # As root apt would download as _apt, which cannot write into the private folders.
  if [[ $(id -u) -eq 0 ]]; then apt_opts+=(-o APT::Sandbox::User=root); fi
}

begin_locked_build() {
  local cache=$1
  exec 9>"$cache/.lock"
  flock 9
  is_built && exit 0

  rm -rf "$cache"/work.*
  work=$(mktemp -d "$cache/work.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  log=$cache/build.log
  : >"$log"
}

run() {
  "$@" >>"$log" 2>&1 && return
  tail -n 15 "$log" >&2
  die "failed: $* (whole log: $log)"
}
