# Sourced by the shell tests: missing_tool "what" ends the test for want of a tool or package,
# failing (exit 1) where the test command or CI installed everything first, else skipped (77).
missing_tool() {
  if [[ ${TONQUIL_REQUIRE_TOOLS:-} == 1 || ( -n ${CI:-} && ${CI} != 0 && ${CI} != false ) ]]; then
    echo "FAIL: missing $1 (tools/install-packages.sh installs it)"
    exit 1
  fi
  echo "skipped: missing $1"
  exit 77
}
