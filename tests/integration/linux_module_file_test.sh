#!/usr/bin/env bash
# linux_module_file_test.sh <readelf> <module>: the module draws its text with FreeType and
# HarfBuzz alone; it needs none of pango, fontconfig or GLib, whose state outlives a module
# that a host unloads.
set -euo pipefail
readelf=$1
module=$2
needed=$("$readelf" -d "$module" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "$needed"
if grep -E '^lib(pango|fontconfig|glib|gobject|gio|gmodule|gthread)' <<<"$needed"; then
  echo "the module needs a library it must not" >&2
  exit 1
fi
