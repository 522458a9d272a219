# A display of the calling script's own, for the run scripts that open a real window (sourced, not run).
#   start_display DIR [SCREEN] [--keep-screen]
# starts Xvfb (it picks a free display number and writes it to DIR/display) with one screen of SCREEN
# (default 600x1000x24), sets $xvfb to its pid (the caller kills it on exit) and exports DISPLAY.
# --keep-screen also keeps the screen's pixels in DIR/Xvfb_screen0 (XWD), for reading them back.
# Returns 1, with Xvfb's log on stderr, when no display came up within 10 s.
start_display() {
  local dir="$1" screen="${2:-600x1000x24}" keep=()
  [ "${3:-}" = "--keep-screen" ] && keep=(-fbdir "$dir")
  Xvfb -displayfd 3 -screen 0 "$screen" "${keep[@]}" -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  if [ ! -s "$dir/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$dir/display")"
}
